// The X11 window service against a real X server (run under xvfb-run): the
// probe's window found by title and by process, its class, and its close.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdlib>
#include <cstring>
#include <vector>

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

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

void SetProperty(xcb_connection_t* c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, uint8_t format,
                 uint32_t count, const void* data) {
  xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, w, prop, type, format, count, data));
}

// A window manager's client list on the root (32-bit window ids), and on each
// client its name, process and state: every 32-bit property is read at its
// own length, so each window is found once with its own process and state
// (a reply read past its end shows under AddressSanitizer).
TEST(X11Windows, ReadsThirtyTwoBitPropertiesAtTheirLength) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) GTEST_SKIP() << "no X display";
  xcb_connection_t* c = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    if (c) xcb_disconnect(c);
    c = xcb_connect(nullptr, nullptr);
    return !xcb_connection_has_error(c);
  }));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t clientList = InternAtom(c, "_NET_CLIENT_LIST");
  const xcb_atom_t wmPid = InternAtom(c, "_NET_WM_PID");
  const xcb_atom_t netState = InternAtom(c, "_NET_WM_STATE");
  const xcb_atom_t hidden = InternAtom(c, "_NET_WM_STATE_HIDDEN");
  const xcb_atom_t above = InternAtom(c, "_NET_WM_STATE_ABOVE");

  struct Client {
    const char* title;
    uint32_t pid;
    bool hidden;
    xcb_window_t id = 0;
  };
  Client clients[] = {{"Fenster eins", 424201, false}, {"Fenster zwei", 424202, true}, {"Fenster drei", 424203, false}};
  std::vector<xcb_window_t> ids;
  for (Client& cl : clients) {
    cl.id = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, cl.id, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    SetProperty(c, cl.id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(std::strlen(cl.title)), cl.title);
    SetProperty(c, cl.id, wmPid, XCB_ATOM_CARDINAL, 32, 1, &cl.pid);
    const xcb_atom_t state = cl.hidden ? hidden : above;
    SetProperty(c, cl.id, netState, XCB_ATOM_ATOM, 32, 1, &state);
    ids.push_back(cl.id);
  }
  SetProperty(c, root, clientList, XCB_ATOM_WINDOW, 32, static_cast<uint32_t>(ids.size()), ids.data());

  auto ws = MakeWindowSystem();
  for (const Client& cl : clients) {
    const auto byPid = ws->WindowsOf(cl.pid);
    ASSERT_EQ(byPid.size(), 1u) << cl.title;
    EXPECT_EQ(byPid[0].id, cl.id);
    EXPECT_EQ(byPid[0].title.toStdString(), cl.title);
    EXPECT_EQ(byPid[0].minimised, cl.hidden) << cl.title;
    const auto byTitle = ws->FindByTitle(QString::fromLatin1(cl.title));
    ASSERT_EQ(byTitle.size(), 1u) << cl.title;
    EXPECT_EQ(byTitle[0].pid, cl.pid);
  }

  // The next test runs without a window manager.
  xcb_request_check(c, xcb_delete_property_checked(c, root, clientList));
  for (xcb_window_t w : ids) xcb_destroy_window(c, w);
  xcb_flush(c);
  xcb_disconnect(c);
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
