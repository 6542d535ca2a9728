// The card view under a real X server (run under xvfb-run): a double click as
// the window system delivers it (press, release, press, release within the
// double-click time) right after the start, and again after a message box,
// starts exactly the item under the pointer; on the empty space beside the
// items it starts nothing.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "launcher/cards/mainframe.h"
#include "launcher/tests/fixtures.h"

namespace vx::launcher {
namespace {

using namespace testing;

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// One button event of the pointer's first button at (x, y) of the window,
// sent to the program that made the window, as the server would deliver it.
void SendButton(xcb_window_t window, QPoint at, QPoint global, bool press, xcb_timestamp_t time) {
  xcb_button_press_event_t ev{};
  ev.response_type = press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
  ev.detail = 1;
  ev.time = time;
  ev.root = 0;
  ev.event = window;
  ev.child = XCB_NONE;
  ev.root_x = static_cast<int16_t>(global.x());
  ev.root_y = static_cast<int16_t>(global.y());
  ev.event_x = static_cast<int16_t>(at.x());
  ev.event_y = static_cast<int16_t>(at.y());
  ev.state = press ? 0 : XCB_BUTTON_MASK_1;
  ev.same_screen = 1;
  xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(Connection());
}

void DoubleClick(QWidget* viewport, QPoint at) {
  static xcb_timestamp_t time = 100000;
  QWidget* top = viewport->window();
  const xcb_window_t window = static_cast<xcb_window_t>(top->winId());
  const QPoint inTop = viewport->mapTo(top, at);
  const QPoint global = viewport->mapToGlobal(at);
  time += 5000;  // far from the clicks before
  SendButton(window, inTop, global, true, time);
  SendButton(window, inTop, global, false, time + 20);
  SendButton(window, inTop, global, true, time + 120);
  SendButton(window, inTop, global, false, time + 140);
  QTest::qWait(300);
}

TEST(X11Cards, ADoubleClickStartsTheItemUnderThePointer) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") || !Connection()) GTEST_SKIP() << "no X display";
  FakeServices fx;
  WriteText(fx.Sys("prog/CALC.EXE"), "#!/bin/sh\n");
  WriteText(fx.Sys("prog/LIST.EXE"), "#!/bin/sh\n");
  std::filesystem::create_directories(fx.Sys("mirabo"));
  WriteText(fx.Sys("mirabo/M.MDL"),
            "[PAGE]\r\nTITLE=Mirabo\r\nITEM=3;1;2\r\n[ITEM_1]\r\nDESCRIPTION=Eins\r\nCOMMAND_LINE=" +
                fx.Sys("prog/CALC.EXE").string() + "\r\nRECTANGLE=0,5,100,105\r\nFOCUS=1\r\n" +
                "[ITEM_2]\r\nDESCRIPTION=Listen\r\nCOMMAND_LINE=" + fx.Sys("prog/LIST.EXE").string() +
                "\r\nRECTANGLE=100,5,200,105\r\nFOCUS=0\r\n");
  WriteText(fx.Sys("progdesk.ini"), "[Deskbay-Groups]\r\nCurGroup=1\r\nMirabo-Group=1\r\n[Mirabo-Group]\r\nHomeDir=" +
                                        fx.Sys("mirabo").string() + "\r\nPageNum=1\r\nPage1-1=M.MDL\r\nCurPage=M.MDL\r\n");
  ScriptedDialogRunner dialogs;
  FakeHelp help;
  FakeFileChooser files;
  FakeColorChooser colors;
  FakeKeyboardIndicators keyboard;
  LauncherWindows windows(fx.services, UiServices{&dialogs, &help, &files, &colors, &keyboard});
  CLauncherApp app(fx.services, windows.Ui());
  ASSERT_TRUE(app.InitInstance(1));
  CMainFrame* frame = windows.Frame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  CPropView* view = frame->ActiveChild()->View();
  ASSERT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  const auto started = [&] {
    QStringList names;
    for (const auto& s : fx.launcher.started) names << QFileInfo(s.program).fileName();
    return names;
  };

  // Right after the start: the view has not the focus.
  ASSERT_FALSE(view->hasFocus());
  DoubleClick(view->viewport(), QPoint(150, 50));
  EXPECT_EQ(started(), QStringList{"LIST.EXE"});

  // A message box takes the focus and gives it back when it closes.
  QTimer::singleShot(200, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QMessageBox::information(frame, "Tarvisco-Manager", "Hinweis");
  DoubleClick(view->viewport(), QPoint(50, 50));
  EXPECT_EQ(started(), (QStringList{"LIST.EXE", "CALC.EXE"}));

  // The empty space right of the last item: a double click there selects
  // and starts nothing.
  DoubleClick(view->viewport(), QPoint(250, 50));
  EXPECT_EQ(started(), (QStringList{"LIST.EXE", "CALC.EXE"}));
  EXPECT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  app.ExitInstance();
}

}  // namespace
}  // namespace vx::launcher

int main(int argc, char** argv) {
  // Without a server the test is skipped (offscreen has no X connection).
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
