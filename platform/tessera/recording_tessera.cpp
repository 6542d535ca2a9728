/*
 * Implements the services without windows, files or processes: a call is first noted as text in
 * calls_, then any result comes from the script, a preset field or FrameOffsets. Script fills one
 * queue of answers per operation, Answer empties it from the front, and calls() lets a test read
 * what happened. The log, the script and the two page values are guarded by mu_, which Record and
 * Answer each take for themselves.
 */
#include "platform/tessera/recording_tessera.h"

#include <algorithm>
#include <cstdio>

namespace vx::tessera {

namespace {

// Padding is cut before a text is logged, so "ABC  " is compared as "ABC". The result is a copy,
// because the caller's buffer may be gone when the log is read.
std::string T(std::string_view s) { return std::string(CallerText(s)); }
std::string N(std::int64_t n) { return std::to_string(n); }
// The form of %p depends on the C library, so expected values are best made with the same format
// rather than written out.
std::string W(WindowHandle w) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", w);
  return buf;
}

}  // namespace

// The name is not checked against the operations: answers under a name that no operation asks for
// stay in the queue until Clear.
void RecordingTessera::Script(std::string_view operation, std::int32_t answer) {
  std::lock_guard lock(mu_);
  auto it = script_.find(operation);
  if (it == script_.end()) it = script_.emplace(std::string(operation), std::deque<std::int32_t>{}).first;
  it->second.push_back(answer);
}

// Returns a copy made under the lock, so calls recorded later do not change what the test holds.
std::vector<TesseraCall> RecordingTessera::calls() const {
  std::lock_guard lock(mu_);
  return calls_;
}

std::vector<TesseraCall> RecordingTessera::calls(std::string_view operation) const {
  std::lock_guard lock(mu_);
  std::vector<TesseraCall> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
               [&](const TesseraCall& c) { return c.operation == operation; });
  return out;
}

// The user name, date, separator and page values survive; a test that needs their defaults again
// must set them or use a new object.
void RecordingTessera::Clear() {
  std::lock_guard lock(mu_);
  calls_.clear();
  script_.clear();
}

void RecordingTessera::Record(std::string_view operation, std::vector<std::string> args) {
  std::lock_guard lock(mu_);
  calls_.push_back({std::string(operation), std::move(args)});
}

// Takes one answer out of the queue. After a single Script("copyf", 5) the first copy reports 5
// and the second 0; an operation that was never scripted gives 0 at once.
std::int32_t RecordingTessera::Answer(std::string_view operation) {
  std::lock_guard lock(mu_);
  const auto it = script_.find(operation);
  if (it == script_.end() || it->second.empty()) return 0;
  const std::int32_t a = it->second.front();
  it->second.pop_front();
  return a;
}

std::int32_t RecordingTessera::Is_Another_APP_Runing() {
  Record("Is_Another_APP_Runing", {});
  return Answer("Is_Another_APP_Runing");
}

void RecordingTessera::Create_Listen_der_Eingabe_Dialog(std::string_view programNumber,
                                                        WindowHandle frame,
                                                        std::string_view positionName) {
  Record("Create_Listen_der_Eingabe_Dialog", {T(programNumber), W(frame), T(positionName)});
}

void RecordingTessera::AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) {
  Record("AboutVendrixQuickWinDlg", {W(owner), N(programRecord)});
}

void RecordingTessera::Center_Window(WindowHandle dialog) { Record("Center_Window", {W(dialog)}); }

void RecordingTessera::Error_Message(std::string_view text) { Record("Error_Message", {T(text)}); }

void RecordingTessera::Error_Message_Openan(std::string_view fullName, std::int32_t code,
                                            std::string_view reason) {
  // The reason is logged as it stands, so trailing blanks in it count in a comparison, unlike in
  // the file name.
  Record("Error_Message_Openan", {T(fullName), N(code), std::string(reason)});
}

void RecordingTessera::mesbox(std::string_view text) { Record("mesbox", {T(text)}); }

void RecordingTessera::Message_LockPosition(WindowHandle frame) {
  Record("Message_LockPosition", {W(frame)});
}

void RecordingTessera::Message_Temporary_Speichern(WindowHandle frame) {
  Record("Message_Temporary_Speichern", {W(frame)});
}

std::int32_t RecordingTessera::TemporarySpeichernDlg(WindowHandle owner) {
  Record("TemporarySpeichernDlg", {W(owner)});
  return Answer("TemporarySpeichernDlg");
}

void RecordingTessera::IsPositionLocked(std::int32_t position, std::int32_t& locked,
                                        std::string_view projectDirectory) {
  // Only the inputs are logged; what locked held before the call is ignored and overwritten.
  Record("IsPositionLocked", {N(position), T(projectDirectory)});
  locked = Answer("IsPositionLocked");
}

std::int32_t RecordingTessera::LockPosition(std::int32_t position, std::string_view userName,
                                            std::string_view projectDirectory) {
  // No lock state is kept: taking the same position twice gives 0 both times unless a refusal is
  // scripted.
  Record("LockPosition", {N(position), T(userName), T(projectDirectory)});
  return Answer("LockPosition");
}

void RecordingTessera::UnLockPosition(std::int32_t position, std::string_view projectDirectory) {
  Record("UnLockPosition", {N(position), T(projectDirectory)});
}

std::int32_t RecordingTessera::Is_Projekt_Schreibgeschuzt(std::string_view positionListPath) {
  Record("Is_Projekt_Schreibgeschuzt", {T(positionListPath)});
  return Answer("Is_Projekt_Schreibgeschuzt");
}

void RecordingTessera::get_name(Text<50>& name) {
  Record("get_name", {});
  name.assign(userName_);
}

void RecordingTessera::modify_date(std::string_view path, Text<25>& date) {
  Record("modify_date", {T(path)});
  date.assign(modifyDate_);
}

void RecordingTessera::copyf(std::string_view source, std::string_view target, std::int32_t& status) {
  Record("copyf", {T(source), T(target)});
  status = Answer("copyf");
}

void RecordingTessera::punkt_line(std::span<char> text) {
  Record("punkt_line", {});
  // The whole text is blanked before the separator goes into its first place; the other order
  // would wipe it out. An empty span is left alone.
  std::fill(text.begin(), text.end(), ' ');
  if (!text.empty()) text[0] = separator_;
}

std::int32_t RecordingTessera::Run_Next_Program(std::string_view code) {
  Record("Run_Next_Program", {T(code)});
  return Answer("Run_Next_Program");
}

std::int32_t RecordingTessera::Run_Next_Windows_Program(std::string_view commandLine) {
  Record("Run_Next_Windows_Program", {T(commandLine)});
  return Answer("Run_Next_Windows_Program");
}

std::int32_t RecordingTessera::Run_Next_Windows_Program_Argv(const std::vector<std::string>& argv) {
  // The elements are logged untrimmed, one argument each, so a test can see blanks inside or after
  // an argument.
  Record("Run_Next_Windows_Program_Argv", argv);
  // Shares the queue of Run_Next_Windows_Program, so one script serves both forms of the start and
  // each call of either uses up an answer.
  return Answer("Run_Next_Windows_Program");
}

std::int32_t RecordingTessera::Run_MDI_Window(std::string_view listPath) {
  Record("Run_MDI_Window", {T(listPath)});
  return Answer("Run_MDI_Window");
}

void RecordingTessera::SetForeground_VendrixQXManager() {
  Record("SetForeground_VendrixQXManager", {});
}

void RecordingTessera::Aktualisieren_VendrixQXManager() {
  Record("Aktualisieren_VendrixQXManager", {});
}

void RecordingTessera::Run_Solvatic_Rechenkern(std::string_view commandLine) {
  Record("Run_Solvatic_Rechenkern", {T(commandLine)});
}

void RecordingTessera::RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) {
  // Logged before the lock is taken, since Record locks mu_ itself and the mutex is not recursive.
  // In mode 1 the log holds the values the caller brought along, not those it gets back.
  Record("RW_Page_dbs", {N(mode), N(value1), N(value2)});
  std::lock_guard lock(mu_);
  // Storing 3 and 7 with mode 0 makes a later mode 1 return 3 and 7; before any store it returns 0
  // and 0. Other modes are logged but change nothing.
  if (mode == 0) {
    page1_ = value1;
    page2_ = value2;
  } else if (mode == 1) {
    value1 = page1_;
    value2 = page2_;
  }
}

void RecordingTessera::TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  // The offsets come from the shared FrameOffsets table, not from the script, so frame lines get
  // the same positions from that table in a test.
  Record("TAB_N1", {N(resolutionClass)});
  offsets = FrameOffsets(1, resolutionClass);
}

void RecordingTessera::TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) {
  Record("TAB_N2", {N(resolutionClass)});
  const auto o = FrameOffsets(2, resolutionClass);
  // FrameOffsets fills four places for every kind of line; for this one it gives {1, -1, 0, 0}, of
  // which the two x offsets are kept.
  offsets = {o[0], o[1]};
}

void RecordingTessera::TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  Record("TAB_N3", {N(resolutionClass)});
  // Class 1 has an inset of 3, giving {1, 3, 1, 3}: the top line moves down into the frame.
  offsets = FrameOffsets(3, resolutionClass);
}

void RecordingTessera::TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) {
  Record("TAB_N4", {N(resolutionClass)});
  // The inset is negative here, as the bottom line moves up: class 2 gives {1, -4, 1, -4}.
  offsets = FrameOffsets(4, resolutionClass);
}

}  // namespace vx::tessera
