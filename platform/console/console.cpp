/*
 * Implements the console that joins a logic thread to the window side: frame state, window
 * procedures, timer period and system services. Setters change the state under one mutex, release
 * it and then tell the front end, which reads the new state back through the getters. Messages
 * from the window side go through deliver to an installed procedure, and frame messages that it
 * leaves over reach the console's own procedure. The fake services keep their clock as
 * milliseconds since 2000, so the calendar conversions here serve them in both directions.
 */
#include "platform/console/console.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <thread>

extern char** environ;

namespace vx::console {

// Separators carry command 0, so asking for 0 finds any separator.
bool Menu::has(int command) const {
  for (const auto& p : popups)
    for (const auto& i : p.items)
      if (i.command == command) return true;
  return false;
}

std::string FrameState::caption() const {
  if (windowTitle.empty()) return frameTitle;
  return frameTitle + " - [" + windowTitle + "]";
}

namespace {

// Days since 1970-01-01 of a civil date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and the leap
  // day falls at its end. Month lengths then follow the 153-days-in-five-months formula below
  // without a special case.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Worked through: 2000-01-01 becomes year 1999 of era 4, with yoe 399, doy 306 and doe 146037. 4 *
// 146097 + 146037 - 719468 gives 10957 days.
const long long kDays2000 = DaysFromCivil(2000, 1, 1);

// Starts a program with an argument vector, without waiting for it; a
// detached reaper collects it.
bool Spawn(const std::vector<std::string>& args) {
  // The pointers refer to the strings in args, which must stay unchanged until the spawn call
  // returns. The list needs a null pointer at its end.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Without a wait the ended child would stay as a zombie for as long as this process runs. The
  // result true says only that the child was started, not that it did its work.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

}  // namespace

long long ToMs(const LocalTime& t) {
  const long long days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) - kDays2000;
  // The sum runs in 64 bits because days is long long. 2000-01-02 01:00 gives (1 * 24 + 1) * 60 *
  // 60000 = 90000000.
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000LL + t.second * 1000LL + t.millisecond;
}

LocalTime FromMs(long long ms) {
  long long days = ms / 86400000LL;
  long long rest = ms % 86400000LL;
  // Division truncates towards zero, so times before 2000 need a borrowed day: -1 ms gives day 0
  // and rest -1, corrected to day -1 and 86399999, which is 1999-12-31 23:59:59.999.
  if (rest < 0) rest += 86400000LL, --days;
  // Undoes DaysFromCivil: z counts days from 1 March of year 0, in eras of 400 years or 146097
  // days.
  long long z = days + kDays2000 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index 0 is March and 11 is February; an index of 10 or more therefore lies in the next
  // civil year, which the year below adds back.
  const unsigned mp = (5 * doy + 2) / 153;
  LocalTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

void SystemServices::screenSize(int& width, int& height) {
  width = screenWidth;
  height = screenHeight;
}

LocalTime SystemServices::now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime l;
  l.year = tm.tm_year + 1900;
  l.month = tm.tm_mon + 1;
  l.day = tm.tm_mday;
  l.hour = tm.tm_hour;
  l.minute = tm.tm_min;
  l.second = tm.tm_sec;
  // Taken from the same clock reading as the seconds, so the two parts belong together.
  l.millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return l;
}

void SystemServices::sleepMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SystemServices::beep() {
  if (beeper) beeper();
}

bool SystemServices::startCalculator(const std::filesystem::path& program) {
  return Spawn({program.string()});
}

bool SystemServices::openHelpFile(const std::filesystem::path& file) {
  return Spawn({"xdg-open", file.string()});
}

void FakeServices::screenSize(int& width, int& height) {
  std::lock_guard lock(mu_);
  width = width_;
  height = height_;
}
LocalTime FakeServices::now() {
  std::lock_guard lock(mu_);
  return FromMs(ms_);
}
void FakeServices::sleepMs(int ms) {
  // advanceMs takes the mutex itself; locking here as well would deadlock, since it is not
  // recursive.
  if (ms > 0) advanceMs(ms);
}
void FakeServices::beep() {
  std::lock_guard lock(mu_);
  ++beeps_;
}
bool FakeServices::startCalculator(const std::filesystem::path& program) {
  std::lock_guard lock(mu_);
  calculators_.push_back(program);
  return true;
}
bool FakeServices::openHelpFile(const std::filesystem::path& file) {
  std::lock_guard lock(mu_);
  helpFiles_.push_back(file);
  return true;
}
void FakeServices::setScreen(int width, int height) {
  std::lock_guard lock(mu_);
  width_ = width;
  height_ = height;
}
void FakeServices::setTime(const LocalTime& t) {
  std::lock_guard lock(mu_);
  ms_ = ToMs(t);
}
void FakeServices::advanceMs(long long ms) {
  std::lock_guard lock(mu_);
  ms_ += ms;
}
int FakeServices::beeps() const {
  std::lock_guard lock(mu_);
  return beeps_;
}
std::vector<std::filesystem::path> FakeServices::calculatorStarts() const {
  std::lock_guard lock(mu_);
  return calculators_;
}
std::vector<std::filesystem::path> FakeServices::helpFiles() const {
  std::lock_guard lock(mu_);
  return helpFiles_;
}

Console::Console() { surface_.resize(childW_, childH_); }

// The reference is used after the lock is gone, so a service set by setServices must outlive its
// users. The system services are built at the first call and shared by all consoles.
Services& Console::services() {
  static SystemServices system;
  std::lock_guard lock(mu_);
  return services_ ? *services_ : system;
}
void Console::setServices(Services* s) {
  std::lock_guard lock(mu_);
  services_ = s;
}
FrontEnd* Console::frontEnd() {
  std::lock_guard lock(mu_);
  return frontEnd_;
}
void Console::setFrontEnd(FrontEnd* f) {
  std::lock_guard lock(mu_);
  frontEnd_ = f;
}

bool Console::setChildSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
  {
    std::lock_guard lock(mu_);
    childW_ = width;
    childH_ = height;
  }
  // The lock has ended here because frontEnd() takes it again, and the front end may read the size
  // back during frameChanged.
  surface_.resize(width, height);
  if (FrontEnd* f = frontEnd()) f->frameChanged();
  return true;
}
void Console::childSize(int& width, int& height) const {
  std::lock_guard lock(mu_);
  width = childW_;
  height = childH_;
}

FrameState Console::frame() const {
  std::lock_guard lock(mu_);
  return frame_;
}

// Expands to a block and a separate if, so it serves as a whole function body. The statements may
// contain semicolons, but a comma outside parentheses would split the macro argument.
#define VX_FRAME_SET(stmt)            \
  {                                   \
    std::lock_guard lock(mu_);        \
    stmt;                             \
  }                                   \
  if (FrontEnd* f = frontEnd()) f->frameChanged();

void Console::setFrameTitle(std::string utf8) { VX_FRAME_SET(frame_.frameTitle = std::move(utf8)) }
void Console::setWindowTitle(std::string utf8) { VX_FRAME_SET(frame_.windowTitle = std::move(utf8)) }
void Console::setMenu(std::optional<Menu> m) { VX_FRAME_SET(frame_.menu = std::move(m)) }
void Console::showFrame(int x, int y) { VX_FRAME_SET(frame_.shown = true; frame_.x = x; frame_.y = y) }
void Console::setCloseWithoutPrompt(bool f) {
  // Sets the flag without notifying the front end, which sees it the next time it calls frame().
  std::lock_guard lock(mu_);
  frame_.closeWithoutPrompt = f;
}
#undef VX_FRAME_SET

void Console::installProcedures(WindowProc frame, WindowProc child) {
  std::lock_guard lock(mu_);
  frameProc_ = std::move(frame);
  childProc_ = std::move(child);
}

void Console::deliver(const WindowMessage& m) {
  // Recorded before any procedure runs, so a pointer query is up to date even when the procedure
  // consumes the message.
  if (m.type == WindowMessage::kMouse) store_.updatePointer(m.mouse);
  WindowProc proc;
  const bool toFrame = m.type == WindowMessage::kCommand || m.type == WindowMessage::kClose ||
                       m.type == WindowMessage::kMinimise || m.type == WindowMessage::kRestore;
  {
    std::lock_guard lock(mu_);
    // The procedure is copied under the lock and called without it, so it can call back into the
    // console or install other procedures while it runs.
    proc = toFrame ? frameProc_ : childProc_;
  }
  if (proc && proc(m)) return;
  // A message for the child that no procedure consumes is dropped; only frame messages have a
  // default.
  if (toFrame) defaultFrameProc(m);
}

void Console::defaultFrameProc(const WindowMessage& m) {
  if (m.type == WindowMessage::kMinimise) {
    {
      std::lock_guard lock(mu_);
      frame_.minimised = true;
    }
    if (FrontEnd* f = frontEnd()) f->frameChanged();
  } else if (m.type == WindowMessage::kRestore) {
    {
      std::lock_guard lock(mu_);
      frame_.minimised = false;
    }
    if (FrontEnd* f = frontEnd()) f->frameChanged();
  }
}

void Console::startTimer(int periodMs) {
  {
    std::lock_guard lock(mu_);
    // Only the period is kept here; the front end learns of it through frameChanged and reads
    // timerPeriod().
    timerMs_ = periodMs;
  }
  if (FrontEnd* f = frontEnd()) f->frameChanged();
}
void Console::stopTimer() {
  {
    std::lock_guard lock(mu_);
    timerMs_ = 0;
  }
  if (FrontEnd* f = frontEnd()) f->frameChanged();
}
int Console::timerPeriod() const {
  std::lock_guard lock(mu_);
  return timerMs_;
}

// The services and the front end stay installed, and the front end is not notified.
void Console::reset() {
  {
    std::lock_guard lock(mu_);
    frame_ = FrameState{};
    frameProc_ = nullptr;
    childProc_ = nullptr;
    timerMs_ = 0;
    childW_ = 640;
    childH_ = 480;
  }
  // Removed before the resize, so that a callback left from earlier use is not called by it.
  surface_.setOnChange(nullptr);
  surface_.resize(640, 480);
  queue_.reset();
  store_.reset();
}

Console& Current() {
  static Console c;
  return c;
}

}  // namespace vx::console
