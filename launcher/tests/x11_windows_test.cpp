// The X11 window service against a real X server (run under xvfb-run): the
// probe's window found by title and by process, its class, and its close.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vx::launcher

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
