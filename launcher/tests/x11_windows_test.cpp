// The X11 window service against a real X server (run under xvfb-run): the
// probe's window found by title and by process, its class, and its close.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "launcher/platform/linux_services.h"

namespace vx::launcher {
namespace {

template <class F>
bool WaitFor(F done, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(50);
  }
  return true;
}

TEST(X11Windows, FindsReadsAndClosesTheProbeWindow) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
  auto ws = MakeWindowSystem();
  ASSERT_EQ(dynamic_cast<NullWindowSystem*>(ws.get()), nullptr);

  const QString title = QStringLiteral("Probe Fenster äöü");
  QProcess probe;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  probe.setProcessEnvironment(env);
  probe.start(QStringLiteral(VX_BINARY_DIR "/tests/launcher_probe"), {"--window", title});
  ASSERT_TRUE(probe.waitForStarted(5000));

  std::vector<WindowInfo> found;
  ASSERT_TRUE(WaitFor([&] {
    found = ws->FindByTitle(title);
    return !found.empty() && found[0].visible;
  })) << "the probe's window did not appear";
  const WindowInfo w = found[0];
  EXPECT_EQ(w.pid, probe.processId());
  EXPECT_EQ(w.windowClass.toStdString(), "launcher_probe");
  EXPECT_FALSE(w.minimised);
  EXPECT_TRUE(ws->FindByTitle("Probe Fenster").empty());

  const auto mine = ws->WindowsOf(probe.processId());
  ASSERT_FALSE(mine.empty());
  EXPECT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const WindowInfo& m) { return m.id == w.id; }));
  EXPECT_TRUE(ws->Exists(w.id));

  ws->Activate(w.id);
  ws->RequestClose(w.id);
  EXPECT_TRUE(WaitFor([&] { return !ws->Exists(w.id); }));
  EXPECT_TRUE(probe.waitForFinished(5000));
  EXPECT_EQ(probe.exitCode(), 0);
}

// Sets lamp `led` (1-based) of the server's keyboard on or off.
void SetLed(xcb_connection_t* c, uint32_t led, bool on) {
  const uint32_t values[] = {led, on ? uint32_t{XCB_LED_MODE_ON} : uint32_t{XCB_LED_MODE_OFF}};
  xcb_request_check(c, xcb_change_keyboard_control_checked(c, XCB_KB_LED | XCB_KB_LED_MODE, values));
}

// The server follows Caps Lock and Num Lock from the lock modifiers and
// refuses to switch their lamps by request; the Scroll Lock lamp (LED 3)
// belongs to no modifier and can be switched.
TEST(X11Keyboard, ReadsTheScrollLockLamp) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
  // The server may be resetting after the previous test's last client left.
  xcb_connection_t* c = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    if (c) xcb_disconnect(c);
    c = xcb_connect(nullptr, nullptr);
    return !xcb_connection_has_error(c);
  }));
  auto keyboard = MakeKeyboardIndicators();
  ASSERT_EQ(dynamic_cast<NoKeyboardIndicators*>(keyboard.get()), nullptr);
  for (const bool on : {true, false}) {
    SetLed(c, 3, on);
    const std::optional<KeyLocks> read = keyboard->Read();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->scroll, on);
    EXPECT_FALSE(read->caps);
    EXPECT_FALSE(read->num);
  }
  xcb_disconnect(c);
}

TEST(X11Keyboard, NoDisplayGivesNoIndicators) {
  const QByteArray display = qgetenv("DISPLAY");
  qunsetenv("DISPLAY");
  auto keyboard = MakeKeyboardIndicators();
  qputenv("DISPLAY", display);
  EXPECT_EQ(keyboard->Read(), std::nullopt);
}

}  // namespace
}  // namespace vx::launcher

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
