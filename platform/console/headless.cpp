/*
 * Plays a parsed script against the console in place of a window. The constructor splits ticks and
 * typed text into single actions and carries out the leading settings. run() makes its caller the
 * window thread and works off a task queue, and deliverNext() sends one script step there and
 * waits for it. Message boxes and dialogs go the same way through invoke(), take their answers
 * from the script and are logged. mu_ guards the task queue, the stop flag, the thread id, the
 * clipboard, the wait cursor and the log; script position, pending answers and mouse state have no
 * lock and belong to the window thread.
 */
#include "platform/console/headless.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "runtime/program_end.h"
#include "runtime/text.h"

namespace vx::console {

namespace {

std::vector<std::string> ToUtf8(const std::vector<std::string>& cp850) {
  std::vector<std::string> o;
  for (const auto& s : cp850) o.push_back(Cp850ToUtf8(s));
  return o;
}

std::mutex gRenderMu;
std::map<int, DialogRenderer> gRenderers;

// The renderer is copied out under the lock and called after it is released, so a renderer may
// itself use the registry without deadlocking on gRenderMu. A resource without a renderer gives a
// null image.
QImage Render(const tessera::DialogRequest& r) {
  DialogRenderer f;
  {
    std::lock_guard lock(gRenderMu);
    auto it = gRenderers.find(r.resource);
    if (it != gRenderers.end()) f = it->second;
  }
  return f ? f(r) : QImage();
}

// Dialogs of the resource library that have only their OK button.
bool SingleButton(int resource) { return resource == tessera::kAboutDialog; }

}  // namespace

QImage RenderDialog(const tessera::DialogRequest& request) { return Render(request); }

// A later renderer replaces the earlier one for the same resource, and an empty function removes
// the entry.
void SetDialogRenderer(int resource, DialogRenderer renderer) {
  std::lock_guard lock(gRenderMu);
  if (renderer) gRenderers[resource] = std::move(renderer);
  else gRenderers.erase(resource);
}

HeadlessFrontEnd::HeadlessFrontEnd(Console& console, std::vector<ScriptAction> script,
                                   FakeServices& services, std::filesystem::path dumpDir)
    : console_(console), services_(services), dumpDir_(std::move(dumpDir)) {
  // One step per tick and per typed character, so that each is delivered
  // only when the program waits.
  for (ScriptAction& a : script) {
    // A tick action with a count of 3 becomes three actions with a = 1; a count of zero or less
    // adds none.
    if (a.verb == ScriptAction::kTick) {
      ScriptAction one = a;
      one.a = 1;
      // The script reader bounds the count; a script built otherwise too.
      const int steps = std::min(a.a, kMaxScriptTicks);
      for (int i = 0; i < steps; ++i) script_.push_back(one);
    } else if (a.verb == ScriptAction::kType) {
      std::size_t i = 0;
      // The text is split by code point, not by byte: "aé" is three bytes but gives two key
      // actions. Each keeps the script line it came from.
      while (i < a.text.size()) {
        ScriptAction k;
        k.verb = ScriptAction::kKey;
        k.line = a.line;
        k.key.key = Key::kChar;
        k.key.ch = NextUtf8(a.text, i);
        script_.push_back(k);
      }
    } else {
      script_.push_back(std::move(a));
    }
  }
  // Until run() is entered the constructing thread counts as the window thread, so an invoke()
  // from it runs at once instead of waiting for a loop that has not started.
  windowThread_ = std::this_thread::get_id();
  // The settings at the head of the script (screen, clock, clipboard) hold
  // from the program's start, before it first waits.
  while (next_ < script_.size() && (script_[next_].verb == ScriptAction::kScreen ||
                                    script_[next_].verb == ScriptAction::kTime ||
                                    script_[next_].verb == ScriptAction::kClipboard))
    execute(script_[next_++]);
}

HeadlessFrontEnd::~HeadlessFrontEnd() = default;

void HeadlessFrontEnd::run() {
  {
    std::lock_guard lock(mu_);
    windowThread_ = std::this_thread::get_id();
  }
  std::unique_lock lock(mu_);
  for (;;) {
    cv_.wait(lock, [&] { return stop_ || !tasks_.empty(); });
    // Tasks queued before stop() are still run, because the loop ends only on an empty queue. An
    // invoke() that is already waiting therefore gets its signal.
    if (tasks_.empty() && stop_) return;
    auto f = std::move(tasks_.front());
    tasks_.pop_front();
    // The lock is dropped while the task runs, since tasks call functions such as onWindowThread()
    // and record() that take mu_ themselves.
    lock.unlock();
    f();
    lock.lock();
  }
}

void HeadlessFrontEnd::stop() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
}

void HeadlessFrontEnd::post(std::function<void()> f) {
  {
    std::lock_guard lock(mu_);
    tasks_.push_back(std::move(f));
  }
  cv_.notify_all();
}

// Runs f on the window thread, waits for it to finish and rethrows its exception in the caller. On
// the window thread itself f is called directly, because waiting there for the own loop would
// deadlock.
void HeadlessFrontEnd::invoke(std::function<void()> f) {
  if (onWindowThread()) {
    f();
    return;
  }
  std::mutex doneMu;
  std::condition_variable doneCv;
  bool done = false;
  std::exception_ptr error;
  // Capturing the locals by reference holds because this function does not return before done is
  // set.
  post([&] {
    try {
      f();
    } catch (...) {
      error = std::current_exception();
    }
    // The signal is given with doneMu held: the caller cannot leave its wait, and so destroy
    // doneCv and doneMu on its stack, until the lock is released.
    std::lock_guard lock(doneMu);
    done = true;
    doneCv.notify_all();
  });
  std::unique_lock lock(doneMu);
  doneCv.wait(lock, [&] { return done; });
  if (error) std::rethrow_exception(error);
}

// Takes mu_ because run() can change the id, so it must not be called with mu_ held.
bool HeadlessFrontEnd::onWindowThread() const {
  std::lock_guard lock(mu_);
  return std::this_thread::get_id() == windowThread_;
}

// Empty text counts as text here: the store's flag is set and clipboardText() returns an empty
// string, not nullopt.
bool HeadlessFrontEnd::setClipboardText(const std::string& utf8) {
  std::lock_guard lock(mu_);
  clipboard_ = utf8;
  console_.store().setClipboardHasText(true);
  return true;
}

std::optional<std::string> HeadlessFrontEnd::clipboardText() {
  std::lock_guard lock(mu_);
  return clipboard_;
}

void HeadlessFrontEnd::setWaitCursor(bool wait) {
  std::lock_guard lock(mu_);
  waitCursor_ = wait;
}

std::vector<DialogLogEntry> HeadlessFrontEnd::dialogLog() const {
  std::lock_guard lock(mu_);
  return log_;
}
std::string HeadlessFrontEnd::clipboard() const {
  std::lock_guard lock(mu_);
  return clipboard_.value_or("");
}
bool HeadlessFrontEnd::waitCursor() const {
  std::lock_guard lock(mu_);
  return waitCursor_;
}

// Blocks until the step has run. Its result is dropped, since a used-up script shows as an ended
// event queue.
bool HeadlessFrontEnd::deliverNext() {
  invoke([this] { step(); });
  return true;
}

bool HeadlessFrontEnd::step() {
  if (console_.queue().ended()) return false;
  if (next_ >= script_.size()) {
    endRun(kScriptUsedUp, "the script is used up while the program waits for input");
    return false;
  }
  // next_ moves on before the action is carried out, so a takeAnswer() that follows starts reading
  // at the next action.
  execute(script_[next_++]);
  return true;
}

// The first ending counts; later calls return at once. The screen is dumped as "final" before the
// queue ends, and a failed write is reported without changing the status.
void HeadlessFrontEnd::endRun(int status, const std::string& message) {
  if (console_.queue().ended()) return;
  if (!console_.surface().dump((dumpDir_ / "final").string()))
    std::fprintf(stderr, "headless run: cannot write %s\n", (dumpDir_ / "final").c_str());
  std::fprintf(stderr, "headless run: %s\n", message.c_str());
  console_.queue().end(status, message);
}

// The key state comes from buttons_, so callers change that first: a left press is sent with
// kStateLeft set, its release with the bit cleared. The position is kept for a later kRelease.
void HeadlessFrontEnd::mouse(int message, int x, int y) {
  WindowMessage m;
  m.type = WindowMessage::kMouse;
  m.mouse.message = message;
  m.mouse.keyState = buttons_;
  m.mouse.x = x;
  m.mouse.y = y;
  mouseX_ = x;
  mouseY_ = y;
  console_.deliver(m);
}

void HeadlessFrontEnd::execute(const ScriptAction& a) {
  WindowMessage m;
  switch (a.verb) {
    case ScriptAction::kScreen:
      services_.setScreen(a.a, a.b);
      break;
    case ScriptAction::kTime:
      services_.setTime(a.time);
      break;
    case ScriptAction::kKey:
    case ScriptAction::kRepeat:
      m.type = WindowMessage::kKey;
      m.key = a.key;
      // A kRepeat with a count of 3 delivers four messages: the first press, then three with the
      // repeat flag set.
      console_.deliver(m);
      m.key.repeat = true;
      for (int i = 0; a.verb == ScriptAction::kRepeat && i < a.a; ++i) console_.deliver(m);
      break;
    case ScriptAction::kType:
      break;  // split into keys at the start
    case ScriptAction::kClick:
    case ScriptAction::kPress: {
      int x, y;
      // The action's second number is passed first; x and y receive the pixel position that mouse
      // messages carry.
      console_.surface().cellCentre(a.b, a.a, x, y);
      buttons_ |= a.right ? kStateRight : kStateLeft;
      mouse(a.right ? kRightDown : kLeftDown, x, y);
      // A click releases at the same point at once, while a press leaves its bit in buttons_ until
      // a kRelease.
      if (a.verb == ScriptAction::kClick) {
        buttons_ &= a.right ? ~kStateRight : ~kStateLeft;
        mouse(a.right ? kRightUp : kLeftUp, x, y);
      }
      break;
    }
    case ScriptAction::kRelease:
      // Each held button is released at the last mouse position, left before right; with none held
      // nothing is sent.
      if (buttons_ & kStateLeft) {
        buttons_ &= ~kStateLeft;
        mouse(kLeftUp, mouseX_, mouseY_);
      }
      if (buttons_ & kStateRight) {
        buttons_ &= ~kStateRight;
        mouse(kRightUp, mouseX_, mouseY_);
      }
      break;
    case ScriptAction::kMove:
      mouse(kMouseMove, a.a, a.b);
      break;
    case ScriptAction::kTick:
      // The clock moves before the timer message, so the program sees the new time when it handles
      // it. Four ticks make 2000 ms.
      services_.advanceMs(500);
      m.type = WindowMessage::kTimer;
      console_.deliver(m);
      break;
    case ScriptAction::kClipboard:
      setClipboardText(a.text);
      break;
    case ScriptAction::kMenu: {
      // As in the window: only a command of the menu that is not grey.
      const FrameState f = console_.frame();
      if (!f.menu || !f.menu->has(a.a) || console_.store().commandGrey(a.a)) {
        std::fprintf(stderr, "headless run: script line %d: menu command %d is %s\n", a.line, a.a,
                     f.menu && f.menu->has(a.a) ? "grey" : "not in the menu");
        break;
      }
      m.type = WindowMessage::kCommand;
      m.command = a.a;
      console_.deliver(m);
      break;
    }
    case ScriptAction::kClose:
      m.type = WindowMessage::kClose;
      console_.deliver(m);
      break;
    case ScriptAction::kMinimise:
      m.type = WindowMessage::kMinimise;
      console_.deliver(m);
      break;
    case ScriptAction::kRestore:
      m.type = WindowMessage::kRestore;
      console_.deliver(m);
      break;
    case ScriptAction::kAnswer:
      // An answer reached in the normal course waits here until a dialog with its number asks.
      answers_.push_back(a);
      break;
    case ScriptAction::kDump:
      if (!console_.surface().dump((dumpDir_ / a.text).string()))
        std::fprintf(stderr, "headless run: cannot write %s\n", (dumpDir_ / a.text).c_str());
      break;
  }
}

void HeadlessFrontEnd::record(DialogLogEntry e) {
  if (echo_) {
    std::string line = e.resource ? "dialog " + std::to_string(e.resource) : std::string("message box");
    line += " \"" + e.caption + "\"";
    for (const std::string& t : e.texts) line += " | " + t;
    std::fprintf(stderr, "headless run: %s -> %d\n", line.c_str(), e.answer);
  }
  std::lock_guard lock(mu_);
  log_.push_back(std::move(e));
}

// Takes the oldest pending answer for this dialog and leaves the others in order. With answers for
// 5, 0 and 5 waiting, a request for 0 takes the middle one.
std::optional<ScriptAction> HeadlessFrontEnd::takeAnswer(int dialog) {
  auto find = [&]() -> std::optional<ScriptAction> {
    for (auto it = answers_.begin(); it != answers_.end(); ++it)
      if (it->dialog == dialog) {
        ScriptAction a = *it;
        answers_.erase(it);
        return a;
      }
    return std::nullopt;
  };
  if (auto a = find()) return a;
  // Answers written just after the action that led to the dialog.
  while (next_ < script_.size() && script_[next_].verb == ScriptAction::kAnswer)
    answers_.push_back(script_[next_++]);
  // Reading ahead stopped at the first action that is not an answer, so answers behind a later key
  // or click are not used up early.
  return find();
}

// A scripted answer comes first, then the default for a box with just OK; otherwise the run is
// ended and the box counts as cancelled.
tessera::Button HeadlessFrontEnd::MessageBox(const tessera::MessageBoxRequest& request) {
  bool unanswered = false;
  tessera::Button button = tessera::Button::kCancel;
  invoke([&] {
    DialogLogEntry e;
    e.caption = Cp850ToUtf8(request.caption);
    e.texts = {Cp850ToUtf8(request.text)};
    if (auto a = takeAnswer(0)) {
      button = static_cast<tessera::Button>(a->result);
    } else if (request.buttons == tessera::Buttons::kOk) {
      button = tessera::Button::kOk;
    } else {
      unanswered = true;
      endRun(kDialogUnanswered, "message box \"" + e.caption + "\" (" + e.texts[0] +
                                    ") has no answer in the script");
    }
    e.answer = static_cast<int>(button);
    record(std::move(e));
  });
  // Thrown after invoke() has returned, so it unwinds the calling logic thread and not the window
  // loop. A call on the window thread gets Cancel back instead.
  if (unanswered && !onWindowThread()) throw ProgramEnd(kDialogUnanswered, "message box without an answer");
  return button;
}

tessera::DialogResult HeadlessFrontEnd::ModalDialog(const tessera::DialogRequest& request) {
  bool unanswered = false;
  tessera::DialogResult result;
  invoke([&] {
    DialogLogEntry e;
    e.resource = request.resource;
    e.caption = Cp850ToUtf8(request.caption);
    e.texts = ToUtf8(request.texts);
    e.fields = ToUtf8(request.fields);
    e.picture = Render(request);
    // The fields start as the program filled them, so an answer needs to name just those it
    // changes.
    result.fields = request.fields;
    if (auto a = takeAnswer(request.resource)) {
      result.button = static_cast<tessera::Button>(a->result);
      for (const auto& [name, value] : a->fields) {
        int index = 0;
        try {
          index = std::stoi(name);
        } catch (...) {
        }
        // Field names are numbers from 1: "3" sets fields[2], and a list of one field first grows
        // to three with an empty one between. A name that is no number leaves index at 0 and is
        // skipped.
        if (index < 1) continue;
        if (result.fields.size() < static_cast<std::size_t>(index)) result.fields.resize(index);
        result.fields[index - 1] = Utf8ToCp850(value);
      }
    } else if (SingleButton(request.resource)) {
      result.button = tessera::Button::kOk;
    } else {
      unanswered = true;
      result.button = tessera::Button::kCancel;
      endRun(kDialogUnanswered, "dialog " + std::to_string(request.resource) + " \"" + e.caption +
                                    "\" has no answer in the script");
    }
    e.answer = static_cast<int>(result.button);
    // The log gets the fields after the script's changes and in UTF-8, while the program gets them
    // in code page 850.
    e.answerFields = ToUtf8(result.fields);
    record(std::move(e));
  });
  if (unanswered && !onWindowThread())
    throw ProgramEnd(kDialogUnanswered, "dialog " + std::to_string(request.resource) + " without an answer");
  return result;
}

}  // namespace vx::console
