/*
 * Runs a program's logic either behind the Qt window or against a scripted headless front end, and
 * turns its end into an exit status. Both scripted entry points parse the script first and then
 * share one routine, which runs the logic on a second thread while the calling thread runs the
 * front end. The two threads share the console from Current(), so it is wired up before the second
 * thread starts and unwired only after the join. The window path checks for a display first.
 */
#include "platform/console/run.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/atomic_file.h"
#include "runtime/program_end.h"

namespace vx::console {

// ProgramEnd is caught first, so its own status and reason win even if it is also a
// std::exception. On a normal return *reason is left untouched.
int RunLogic(const std::function<int()>& logic, std::string* reason) {
  try {
    return logic();
  } catch (const ProgramEnd& e) {
    if (reason) *reason = e.reason();
    return e.status();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "internal error: %s\n", e.what());
    if (reason) *reason = e.what();
    return 70;
  }
}

namespace {

ScriptedResult RunParsed(std::vector<ScriptAction> actions, const std::function<int()>& logic,
                         const ScriptedOptions& options) {
  Console& c = Current();
  c.reset();
  FakeServices fake;
  if (options.prepare) options.prepare(fake);
  const std::filesystem::path dumpDir =
      options.dumpDir.empty() ? std::filesystem::temp_directory_path() : options.dumpDir;
  HeadlessFrontEnd front(c, std::move(actions), fake, dumpDir);
  front.setEcho(options.echoDialogs);
  // From here the console, the dialog host and the queue's hook refer to locals of this function,
  // so they are set before the logic thread can use them.
  c.setServices(&fake);
  c.setFrontEnd(&front);
  tessera::SetDialogHost(&front);
  c.queue().setHungerHook([&front] { return front.deliverNext(); });

  ScriptedResult r;
  std::thread logicThread([&] {
    // The status and reason are stored before stop() is called, and this function reads them only
    // after the join.
    r.status = RunLogic(logic, &r.reason);
    front.stop();
  });
  front.run();
  logicThread.join();

  // Detach everything before fake and front go out of scope, or the console would keep dangling
  // pointers.
  c.queue().setHungerHook(nullptr);
  tessera::SetDialogHost(nullptr);
  c.setFrontEnd(nullptr);
  c.setServices(nullptr);
  r.dialogs = front.dialogLog();
  r.beeps = fake.beeps();
  r.clipboard = front.clipboard();
  r.helpFiles = fake.helpFiles();
  r.calculators = fake.calculatorStarts();
  r.frame = c.frame();
  return r;
}

}  // namespace

ScriptedResult RunScripted(std::string_view script, std::function<int()> logic,
                           const ScriptedOptions& options) {
  std::string error;
  auto actions = ParseScript(script, &error);
  // A script that does not parse gives status 2 without starting the logic or resetting the
  // console.
  if (!actions) {
    ScriptedResult r;
    r.status = 2;
    r.reason = error;
    return r;
  }
  return RunParsed(std::move(*actions), logic, options);
}

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// One platform of QT_QPA_PLATFORM (a name, perhaps with ":options") finds
// what it draws on.
bool PlatformHasDisplay(std::string platform) {
  platform = platform.substr(0, platform.find(':'));
  if (platform == "xcb") return !Env("DISPLAY").empty();
  // The prefix match also takes names such as "wayland-egl". Without WAYLAND_DISPLAY the default
  // socket name wayland-0 is tried, and the error_code overload makes a failed lookup count as no
  // display instead of throwing.
  if (platform.rfind("wayland", 0) == 0) {
    if (!Env("WAYLAND_DISPLAY").empty()) return true;
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    std::error_code ec;
    return !runtime.empty() && std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
  }
  return !platform.empty();  // offscreen, minimal, vnc, linuxfb...: no display needed
}

}  // namespace

std::string MissingDisplay() {
  const std::string platforms = Env("QT_QPA_PLATFORM");
  if (platforms.empty()) {
    if (!Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty()) return {};
  } else {
    std::size_t from = 0;
    // One usable entry of the list is enough: "xcb;offscreen" without DISPLAY fails on "xcb" and
    // then succeeds on "offscreen".
    while (from <= platforms.size()) {
      const std::size_t end = std::min(platforms.find(';', from), platforms.size());
      if (PlatformHasDisplay(platforms.substr(from, end - from))) return {};
      from = end + 1;
    }
  }
  const std::string what = platforms.empty() ? "weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt"
                                             : "QT_QPA_PLATFORM=" + platforms + " findet keine Anzeige";
  return "keine Anzeige (" + what +
         "); die Programme brauchen eine X11- oder Wayland-Anzeige, ohne Bildschirm laufen sie mit "
         "QT_QPA_PLATFORM=offscreen oder mit einem Skript in VENDRIX_SCRIPT";
}

bool CheckDisplay(const char* argv0) {
  const std::string missing = MissingDisplay();
  if (missing.empty()) return true;
  const std::string program = argv0 ? std::filesystem::path(argv0).filename().string() : std::string();
  std::fprintf(stderr, "%s: %s\n", program.c_str(), missing.c_str());
  return false;
}

int runProgram(int argc, char** argv, Logic logic) {
  const char* script = std::getenv("VENDRIX_SCRIPT");
  if (!script || !*script) {
    if (!CheckDisplay(argc > 0 ? argv[0] : nullptr)) return kNoDisplay;
    return RunWithWindow(argc, argv, std::move(logic));
  }

  std::string text, why;
  if (!ReadFile(script, text, &why)) {
    std::fprintf(stderr, "%s: cannot read the script %s: %s\n", argv[0], script, why.c_str());
    return 2;
  }
  std::string error;
  auto actions = ParseScript(text, &error);
  if (!actions) {
    std::fprintf(stderr, "%s: %s: %s\n", argv[0], script, error.c_str());
    return 2;
  }
  ScriptedOptions options;
  options.echoDialogs = true;
  const char* dumpDir = std::getenv("VENDRIX_DUMP_DIR");
  // absolute() matters for a bare script name: the parent path of "a.txt" is empty, and RunParsed
  // would take that as the temporary directory.
  options.dumpDir = dumpDir && *dumpDir ? std::filesystem::path(dumpDir)
                                        : std::filesystem::absolute(script).parent_path();
  ScriptedResult r = RunParsed(std::move(*actions), [&] { return logic(argc, argv); }, options);
  return r.status;
}

}  // namespace vx::console
