// The real main frame on a test launcher directory, driven by a script:
// login, bars and tabs, a program item made through the dialogs, run,
// copied and pasted, run at start; a card deleted from the strip; a group
// switch; the card order; the About box; the close and the files written.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "launcher/cards/dialogs.h"
#include "launcher/cards/mainframe.h"
#include "launcher/strings.h"
#include "launcher/tests/fixtures.h"
#include "launcher/users/userfile.h"

namespace vx::launcher {
namespace {

using namespace testing;
namespace fs = std::filesystem;

int Accept(QDialog&) { return QDialog::Accepted; }

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string users = users::NewUserFile(users::StandardFields());
    ASSERT_TRUE(users::AddUser(users, {"MAX", "max-code", 0, {}}, nullptr));
    WriteText(fx.Sys("z2_user.dbf"), users);
    fs::create_directories(fx.Sys("mirabo"));
    WriteText(fx.Sys("A.MDL"), "[PAGE]\r\nTITLE=Alpha\r\n");
    WriteText(fx.Sys("B.MDL"), "[PAGE]\r\nTITLE=Beta\r\n");
    WriteText(fx.Sys("C.MDL"), "[PAGE]\r\nTITLE=Gamma\r\n");
    WriteText(fx.Sys("mirabo/M.MDL"), "[PAGE]\r\nTITLE=Mirabo\r\n");
    WriteText(fx.Sys("DeskStart.ini"), "[PAGE]\r\nTITLE=DeskStart\r\n");
    WriteText(fx.Sys("prog/CALC.EXE"), "#!/bin/sh\n");
  }
  void Profile(const std::string& groups) {
    WriteText(fx.Sys("progdesk.ini"),
              "[Deskbay-Settings]\r\nStartup=DeskStart.ini\r\n[Deskbay-Groups]\r\n" + groups +
                  "[Mirabo-Group]\r\nHomeDir=" + fx.Sys("mirabo").string() +
                  "\r\nPageNum=1\r\nPage1-1=M.MDL\r\n"
                  "[Durwin-Group]\r\nPageNum=3\r\nPage3-1=A.MDL\r\nPage3-2=B.MDL\r\nPage3-3=C.MDL\r\n");
  }
  CMainFrame& Start() {
    windows = std::make_unique<LauncherWindows>(fx.services, UiServices{&dialogs, &help, &files, &colors, &keyboard});
    app = std::make_unique<CLauncherApp>(fx.services, windows->Ui());
    EXPECT_TRUE(app->InitInstance(1));
    CMainFrame* f = windows->Frame();
    QApplication::setActiveWindow(f);
    return *f;
  }
  std::string Saved() { return ReadText(fx.Sys("progdesk.ini")); }
  static std::string Value(const std::string& ini, const std::string& key) {
    const auto at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return "<none>";
    const auto from = at + key.size() + 2;
    return ini.substr(from, ini.find_first_of("\r\n", from) - from);
  }

  FakeServices fx;
  ScriptedDialogRunner dialogs;
  FakeHelp help;
  FakeFileChooser files;
  FakeColorChooser colors;
  FakeKeyboardIndicators keyboard;
  std::unique_ptr<LauncherWindows> windows;
  std::unique_ptr<CLauncherApp> app;
};

ScriptedDialogRunner::Step Login(QString name, QString code) {
  return [=](QDialog& d) {
    d.findChild<QComboBox*>("ctl1004")->setEditText(name);
    d.findChild<QLineEdit*>("ctl1003")->setText(code);
    return int(QDialog::Accepted);
  };
}

TEST_F(FrameTest, ScriptedSession) {
  Profile("CurGroup=3\r\nMirabo-Group=1\r\nDurwin-Group=1\r\nVendrix-Group=1\r\n");
  // 1. The login comes first.
  dialogs.steps = {Login("MAX", "max-code")};
  CMainFrame& f = Start();
  EXPECT_EQ(dialogs.shown, QStringList{"dlg133"});
  EXPECT_TRUE(app->m_bLoggedIn);
  EXPECT_EQ(f.windowTitle(), "Tarvisco-Manager - Durwin");

  // 2. Bars, menus and tabs.
  EXPECT_EQ(f.ProductBar()->Commands(), (std::vector<unsigned>{32791, 32793, 32796}));
  EXPECT_EQ(f.ProductBar()->Button(32796)->property("image").toInt(), 5);
  EXPECT_FALSE(f.ProductBar()->Button(32796)->icon().isNull());
  EXPECT_EQ(f.ToolBar()->Commands(),
            (std::vector<unsigned>{57600, 32785, 32775, 32772, 32776, 32771, 32774, 57664, 57669}));
  EXPECT_EQ(f.MenuTitles(), (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Einstellungen", "D&urwin",
                                         "&Fenster", "&Hilfe"}));
  ASSERT_NE(f.Tabs(), nullptr);
  EXPECT_EQ(f.Tabs()->Texts(), (QStringList{"Alpha", "Beta", "Gamma"}));

  // 3. A click on the second tab, then Ctrl+Tab twice: third, then first.
  const Rect second = f.Tabs()->Tabs()[1].rect;
  QTest::mouseClick(f.Tabs(), Qt::LeftButton, {}, QPoint(second.left + 3, second.top + 3));
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 1);
  EXPECT_EQ(f.ActiveChild()->Document()->GetCardTitle(), "Beta");
  QTest::keyClick(f.Tabs(), Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClick(f.Tabs(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 0);
  EXPECT_EQ(f.ActiveChild()->Document()->GetCardTitle(), "Alpha");

  // 4. A program item through 134 and 138; run, copy, paste, run at start.
  CPropView* view = f.ActiveChild()->View();
  view->setFocus();
  const QString calc = QString::fromStdString(fx.Sys("prog/CALC.EXE").string());
  files.answers = {calc};
  QString described, workDir;
  dialogs.steps = {Accept, [&](QDialog& d) {
                     d.findChild<QPushButton*>("ctl1002")->click();
                     described = d.findChild<QLineEdit*>("ctl1004")->text();
                     workDir = d.findChild<QLineEdit*>("ctl1008")->text();
                     return int(QDialog::Accepted);
                   }};
  EXPECT_TRUE(f.Execute(ID_FILE_NEW));
  EXPECT_EQ(dialogs.shown.mid(1), (QStringList{"dlg134", "dlg138"}));
  EXPECT_EQ(described, "CALC.EXE");
  EXPECT_EQ(workDir, QString::fromStdString(fx.Sys("prog").string()));
  ASSERT_EQ(view->GetDocument()->m_items.size(), 1u);
  ASSERT_NE(view->m_pFocusItem, nullptr);
  EXPECT_TRUE(f.Execute(ID_RUN_ITEM));
  ASSERT_EQ(fx.launcher.started.size(), 1u);
  EXPECT_EQ(fx.launcher.started[0].program, calc);
  EXPECT_FALSE(f.UpdateCommand(ID_EDIT_PASTE).enabled);
  EXPECT_TRUE(f.Execute(ID_EDIT_COPY));
  EXPECT_TRUE(f.Execute(ID_EDIT_PASTE));
  EXPECT_EQ(view->GetDocument()->m_items.size(), 2u);
  EXPECT_FALSE(f.UpdateCommand(ID_EDIT_PASTE).enabled);
  EXPECT_FALSE(f.Execute(ID_EDIT_PASTE));
  EXPECT_TRUE(f.Execute(ID_RUN_AT_START));
  EXPECT_TRUE(f.UpdateCommand(ID_RUN_AT_START).checked);
  EXPECT_EQ(app->GetStartupDoc()->m_items.size(), 1u);
  // Delete asks; "Nein" keeps the item.
  fx.prompter.answers = {IDNO};
  EXPECT_TRUE(f.Execute(ID_EDIT_DELETE));
  EXPECT_EQ(fx.prompter.Ids().back(), IDS_DELETE_ITEM);
  EXPECT_EQ(view->GetDocument()->m_items.size(), 2u);

  // 5. The strip deletes the current card (Gamma) after its question.
  QTest::mouseClick(f.Tabs(), Qt::LeftButton, {},
                    QPoint(f.Tabs()->Tabs()[2].rect.left + 3, f.Tabs()->Tabs()[2].rect.top + 3));
  ASSERT_EQ(f.Tabs()->CurrentIndex(), 2);
  fx.prompter.answers = {IDYES};
  QTest::keyClick(f.Tabs(), Qt::Key_Delete);
  EXPECT_EQ(fx.prompter.Ids().back(), IDS_DELETE_CARD);
  EXPECT_FALSE(fs::exists(fx.Sys("C.MDL")));
  EXPECT_EQ(f.Tabs()->Texts(), (QStringList{"Alpha", "Beta"}));
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 0);

  // 7 (before leaving the group). The card order: Beta to the top.
  dialogs.steps = {[](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("ctl1049");
    list->setCurrentRow(1);
    d.findChild<QPushButton*>("ctl1057")->click();
    return int(QDialog::Accepted);
  }};
  EXPECT_TRUE(f.Execute(ID_CARD_ORDER));
  EXPECT_EQ(f.Tabs()->Texts(), (QStringList{"Beta", "Alpha"}));

  // 6. The product bar switches to Vendrix: its pop-up replaces Durwin's.
  f.ProductBar()->Button(32796)->trigger();
  EXPECT_EQ(app->GetCurGroup(), 5);
  EXPECT_EQ(f.windowTitle(), "Tarvisco-Manager - Vendrix");
  EXPECT_EQ(f.MenuTitles(), (QStringList{"&Datei", "&Einstellungen", "&Ansicht", "&Vendrix", "&Hilfe"}));

  // 8. The About box.
  QString version;
  dialogs.steps = {[&](QDialog& d) {
    version = d.findChild<QLabel*>("ctl1065")->text();
    return int(QDialog::Rejected);
  }};
  EXPECT_TRUE(f.Execute(ID_APP_ABOUT));
  EXPECT_EQ(version, QStringLiteral("Tarvisco-Manager Version %1.%2").arg(app->m_nVersionMajor).arg(app->m_nVersionMinor));

  // 9. Closing writes the placement; the exit writes the settings.
  f.close();
  app->SaveAllModified();
  app->ExitInstance();
  const std::string ini = Saved();
  EXPECT_EQ(Value(ini, "CurGroup"), "6");
  EXPECT_EQ(QString::fromStdString(Value(ini, "WindowPos")).split(',').size(), 10);
  EXPECT_EQ(Value(ini, "WindowPos").substr(0, 2), "0,");
  EXPECT_EQ(Value(ini, "Page3-1"), "B.MDL");
  EXPECT_EQ(Value(ini, "Page3-2"), "A.MDL");
  EXPECT_EQ(Value(ini, "Page3-3"), "<none>");
  EXPECT_EQ(Value(ini, "User1"), "MAX");
  const std::string start = ReadText(fx.Sys("DeskStart.ini"));
  EXPECT_NE(start.find("COMMAND_LINE=" + calc.toStdString()), std::string::npos) << start;
  const std::string alpha = ReadText(fx.Sys("A.MDL"));
  EXPECT_NE(alpha.find("ITEM=3;1;2\r\n"), std::string::npos) << alpha;
  EXPECT_NE(alpha.find("[ITEM_2]\r\nDESCRIPTION=CALC.EXE"), std::string::npos) << alpha;
}

TEST_F(FrameTest, ProductBarOfPresentGroupsOrAllDisabled) {
  Profile("CurGroup=1\r\nMirabo-Group=1\r\n");
  CMainFrame& f = Start();
  EXPECT_EQ(f.ProductBar()->Commands(), std::vector<unsigned>{32791});
  f.close();

  fx.prompter.shown.clear();
  Profile("CurGroup=1\r\n");
  app.reset();
  windows.reset();
  windows = std::make_unique<LauncherWindows>(fx.services, UiServices{&dialogs, &help, &files, &colors});
  app = std::make_unique<CLauncherApp>(fx.services, windows->Ui());
  app->InitInstance(1);
  CMainFrame* g = windows->Frame();
  ASSERT_NE(g, nullptr);
  {
    EXPECT_EQ(g->ProductBar()->Commands(), (std::vector<unsigned>{32791, 32792, 32793, 32794, 32795, 32796}));
    g->UpdateCommandUI();
    for (unsigned id = 32791; id <= 32796; ++id) EXPECT_FALSE(g->ProductBar()->Button(id)->isEnabled()) << id;
  }
}

TEST_F(FrameTest, BigBarAlwaysOnTopAndMaximisedClose) {
  Profile("CurGroup=1\r\nMirabo-Group=1\r\n");
  CMainFrame& f = Start();
  EXPECT_TRUE(f.Execute(ID_TOGGLE_BIGBAR));
  EXPECT_EQ(Value(Saved(), "BigBar"), "1");
  EXPECT_EQ(f.ToolBar()->iconSize(), QSize(32, 32));
  const auto flags = f.windowFlags();
  f.Execute(ID_ALWAYS_ON_TOP);
  EXPECT_TRUE(f.UpdateCommand(ID_ALWAYS_ON_TOP).checked);
  f.Execute(ID_ALWAYS_ON_TOP);
  EXPECT_EQ(f.windowFlags(), flags);
  EXPECT_EQ(Value(Saved(), "AlwaysOnTop"), "<none>");
  f.showMaximized();
  f.close();
  EXPECT_EQ(Value(Saved(), "WindowPos").substr(0, 4), "2,3,");
}

TEST_F(FrameTest, DurwinButtonWithoutLoginAndCancel) {
  Profile("CurGroup=1\r\nMirabo-Group=1\r\nDurwin-Group=1\r\n");
  CMainFrame& f = Start();
  const QStringList tabs = f.Tabs()->Texts();
  dialogs.steps = {[](QDialog&) { return int(QDialog::Rejected); }};
  f.ProductBar()->Button(32793)->trigger();
  EXPECT_EQ(dialogs.shown, QStringList{"dlg133"});
  EXPECT_EQ(app->GetCurGroup(), 0);
  EXPECT_EQ(f.windowTitle(), "Tarvisco-Manager - Mirabo");
  EXPECT_EQ(f.Tabs()->Texts(), tabs);
  // With the start-up card and one card open, the card order is enabled.
  EXPECT_TRUE(f.UpdateCommand(ID_CARD_ORDER).enabled);
  // A copy in group 0 cannot be pasted after a switch to group 2.
  dialogs.steps = {Login("MAX", "max-code")};
  f.ProductBar()->Button(32793)->trigger();
  EXPECT_EQ(app->GetCurGroup(), 2);
  EXPECT_FALSE(f.UpdateCommand(ID_EDIT_PASTE).enabled);
}

TEST_F(FrameTest, LockPanesFollowTheKeyboard) {
  Profile("CurGroup=1\r\nMirabo-Group=1\r\n");
  CMainFrame& f = Start();
  auto panes = [&] {
    QStringList texts;
    for (const char* name : {"indicator59137", "indicator59138", "indicator59139"}) {
      auto* pane = f.findChild<QLabel*>(name);
      texts << (pane ? pane->text() : QStringLiteral("<missing>"));
    }
    return texts;
  };
  const struct {
    std::optional<KeyLocks> locks;
    QStringList shown;
  } cases[] = {
      {std::nullopt, {"", "", ""}},
      {KeyLocks{true, false, false}, {"UF", "", ""}},
      {KeyLocks{false, true, true}, {"", "NUM", "RF"}},
      {KeyLocks{}, {"", "", ""}},
  };
  for (const auto& c : cases) {
    keyboard.locks = c.locks;
    f.UpdateCommandUI();
    EXPECT_EQ(panes(), c.shown);
  }
  // A blank pane keeps the width of its text.
  auto* caps = f.findChild<QLabel*>("indicator59137");
  ASSERT_NE(caps, nullptr);
  EXPECT_GE(caps->minimumWidth(), caps->fontMetrics().horizontalAdvance("UF"));
}

// F1 on the frame shows the help of the dialog in front at its context, and
// the index when no dialog is open.
TEST_F(FrameTest, F1ShowsTheActiveDialogsHelp) {
  Profile("CurGroup=1\r\nMirabo-Group=1\r\n");
  CMainFrame& f = Start();
  QTest::keyClick(&f, Qt::Key_F1);
  ASSERT_EQ(help.shown.size(), 1u);
  EXPECT_EQ(help.shown.back(), std::make_pair(app->m_strHelpDefault, 0));

  const QString file = QStringLiteral("/sys/Kelvhelp.HLP");
  std::unique_ptr<QDialog> opened[] = {
      std::make_unique<CCardOrderDlg>(QStringList{"Alpha", "Beta"}, &help, file, &f),
      std::make_unique<CLoginDlg>(QStringList{"MAX"}, &help, file, &f),
  };
  const int contexts[] = {kHelpCardOrder, kHelpLogin};
  for (int i = 0; i < 2; ++i) {
    QDialog& d = *opened[i];
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    QApplication::setActiveWindow(&d);
    help.shown.clear();
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(help.shown, (std::vector<std::pair<QString, int>>{{file, contexts[i]}})) << d.objectName().toStdString();
    d.hide();
  }
  QApplication::setActiveWindow(&f);
  help.shown.clear();
  f.Execute(ID_HELP);
  EXPECT_EQ(help.shown, (std::vector<std::pair<QString, int>>{{app->m_strHelpDefault, 0}}));
}

TEST_F(FrameTest, ViewClicksAndStripKeys) {
  WriteText(fx.Sys("mirabo/M.MDL"),
            "[PAGE]\r\nTITLE=Mirabo\r\nITEM=3;1;2\r\n[ITEM_1]\r\nDESCRIPTION=Eins\r\nCOMMAND_LINE=" +
                fx.Sys("prog/CALC.EXE").string() + "\r\nRECTANGLE=0,5,100,105\r\nFOCUS=1\r\n" +
                "[ITEM_2]\r\nDESCRIPTION=Zwei\r\nCOMMAND_LINE=x\r\nRECTANGLE=100,5,200,105\r\nFOCUS=0\r\n");
  WriteText(fx.Sys("mirabo/N.MDL"), "[PAGE]\r\nTITLE=Zweite\r\n");
  WriteText(fx.Sys("progdesk.ini"), "[Deskbay-Groups]\r\nCurGroup=1\r\nMirabo-Group=1\r\n[Mirabo-Group]\r\nHomeDir=" +
                                        fx.Sys("mirabo").string() +
                                        "\r\nPageNum=2\r\nPage1-1=M.MDL\r\nPage1-2=N.MDL\r\nCurPage=M.MDL\r\n");
  CMainFrame& f = Start();
  ASSERT_EQ(f.Tabs()->Texts(), (QStringList{"Mirabo", "Zweite"}));
  ASSERT_EQ(f.Tabs()->CurrentIndex(), 0);
  CPropView* view = f.ActiveChild()->View();
  f.Tabs()->setFocus();
  ASSERT_NE(view->m_pFocusItem, nullptr);
  ASSERT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  // The first click into the unfocused view selects nothing; the second does.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(150, 50));
  EXPECT_TRUE(view->hasFocus());
  EXPECT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(150, 50));
  ASSERT_NE(view->m_pFocusItem, nullptr);
  EXPECT_EQ(view->m_pFocusItem->m_strDescription, "Zwei");
  // Alt + double click: the program's properties, or the card's without a focus item.
  dialogs.steps.clear();
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(50, 50));
  EXPECT_EQ(dialogs.shown.mid(dialogs.shown.size() - 1), QStringList{"dlg138"});
  view->m_pFocusItem = nullptr;
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(300, 300));
  EXPECT_EQ(dialogs.shown.mid(dialogs.shown.size() - 1), QStringList{"dlg131"});

  // Strip keys wrap around; Delete with "Nein" keeps the card.
  f.Tabs()->setFocus();
  QTest::keyClick(f.Tabs(), Qt::Key_Left);
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 1);
  EXPECT_EQ(f.ActiveChild()->Document()->GetCardTitle(), "Zweite");
  QTest::keyClick(f.Tabs(), Qt::Key_Right);
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 0);
  fx.prompter.answers = {IDNO};
  QTest::keyClick(f.Tabs(), Qt::Key_Delete);
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_DELETE_CARD});
  EXPECT_EQ(f.Tabs()->Count(), 2);
  EXPECT_TRUE(fs::exists(fx.Sys("mirabo/M.MDL")));
  // "&Entfernen" while the strip has the focus deletes the card, not an item.
  fx.prompter.answers = {IDNO};
  EXPECT_TRUE(f.Execute(ID_EDIT_DELETE));
  EXPECT_EQ(fx.prompter.Ids(), (std::vector<unsigned>{IDS_DELETE_CARD, IDS_DELETE_CARD}));
  // A plain double click on a tab only selects it; with Alt it opens 131 for that card.
  const Rect second = f.Tabs()->Tabs()[1].rect;
  const qsizetype before = dialogs.shown.size();
  QTest::mouseDClick(f.Tabs(), Qt::LeftButton, {}, QPoint(second.left + 4, second.top + 4));
  EXPECT_EQ(dialogs.shown.size(), before);
  EXPECT_EQ(f.Tabs()->CurrentIndex(), 1);
  QString shownTitle;
  dialogs.steps = {[&](QDialog& d) {
    shownTitle = d.findChild<QLineEdit*>("ctl1004")->text();
    d.findChild<QLineEdit*>("ctl1004")->setText("Umbenannt");
    return int(QDialog::Accepted);
  }};
  QTest::mouseDClick(f.Tabs(), Qt::LeftButton, Qt::AltModifier, QPoint(second.left + 4, second.top + 4));
  EXPECT_EQ(shownTitle, "Zweite");
  EXPECT_EQ(f.Tabs()->Texts(), (QStringList{"Mirabo", "Umbenannt"}));
  EXPECT_NE(ReadText(fx.Sys("mirabo/N.MDL")).find("TITLE=Umbenannt"), std::string::npos);
}

// A double click as the window system gives it: press, release, double
// click, release (the second press arrives as the double click).
void RealDoubleClick(QWidget* w, QPoint at) {
  QTest::mousePress(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
  QTest::mouseDClick(w, Qt::LeftButton, {}, at);
  QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// Right after the start the card view has no focus: the first press of a
// double click only brings it; the item under the pointer runs all the
// same, never the one selected before. After a message box the same.
// Empty space right of the last item selects and runs nothing.
TEST_F(FrameTest, DoubleClickRunsTheItemUnderThePointer) {
  WriteText(fx.Sys("prog/LIST.EXE"), "#!/bin/sh\n");
  WriteText(fx.Sys("mirabo/M.MDL"),
            "[PAGE]\r\nTITLE=Mirabo\r\nITEM=3;1;2\r\n[ITEM_1]\r\nDESCRIPTION=Eins\r\nCOMMAND_LINE=" +
                fx.Sys("prog/CALC.EXE").string() + "\r\nRECTANGLE=0,5,100,105\r\nFOCUS=1\r\n" +
                "[ITEM_2]\r\nDESCRIPTION=Listen\r\nCOMMAND_LINE=" + fx.Sys("prog/LIST.EXE").string() +
                "\r\nRECTANGLE=100,5,200,105\r\nFOCUS=0\r\n");
  WriteText(fx.Sys("progdesk.ini"), "[Deskbay-Groups]\r\nCurGroup=1\r\nMirabo-Group=1\r\n[Mirabo-Group]\r\nHomeDir=" +
                                        fx.Sys("mirabo").string() + "\r\nPageNum=1\r\nPage1-1=M.MDL\r\nCurPage=M.MDL\r\n");
  CMainFrame& f = Start();
  CPropView* view = f.ActiveChild()->View();
  ASSERT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  const auto programs = [&] {
    QStringList names;
    for (const auto& s : fx.launcher.started) names << QFileInfo(s.program).fileName();
    return names;
  };
  f.Tabs()->setFocus();
  ASSERT_FALSE(view->hasFocus());
  RealDoubleClick(view->viewport(), QPoint(150, 50));
  EXPECT_EQ(programs(), QStringList{"LIST.EXE"});
  EXPECT_EQ(view->m_pFocusItem->m_strDescription, "Listen");

  // The focus went elsewhere (a message box, the strip); then a double click
  // on the first item.
  f.Tabs()->setFocus();
  RealDoubleClick(view->viewport(), QPoint(50, 50));
  EXPECT_EQ(programs(), (QStringList{"LIST.EXE", "CALC.EXE"}));

  // Empty space right of the last item: nothing selected, nothing run.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(250, 50));
  EXPECT_EQ(view->m_pFocusItem->m_strDescription, "Eins");
  RealDoubleClick(view->viewport(), QPoint(250, 50));
  EXPECT_EQ(programs(), (QStringList{"LIST.EXE", "CALC.EXE"}));
}

}  // namespace
}  // namespace vx::launcher
