// The application object: settings, card pages, new cards, the defaults,
// starting programs and the single running instance.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher/launcherapp.h"
#include "launcher/platform/instance_guard.h"
#include "launcher/strings.h"
#include "launcher/tests/fixtures.h"
#include "launcher/tests/standins.h"

namespace vx::launcher {
namespace {

using namespace testing;
namespace fs = std::filesystem;

class LauncherAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ownership of the frame goes to the caller while the fixture keeps a raw pointer for its
    // checks. That pointer is overwritten by each later frame and is valid only as long as the
    // receiver keeps the frame alive.
    ui.createFrame = [this]() -> std::unique_ptr<LauncherFrame> {
      // Lets a test play a main window that cannot be created.
      if (frameFails) return nullptr;
      auto f = std::make_unique<StandInFrame>();
      frame = f.get();
      return f;
    };
    ui.cardWindows = &windows;
    ui.login = &login;
    ui.cardProperties = &dialog;
  }
  // Must run before the settings are loaded, since it replaces the whole file. Inside the tests
  // this name hides the class vx::launcher::Profile.
  void Profile(const std::string& text) { WriteText(fx.Sys("progdesk.ini"), text); }
  // Parses the file anew at each call, so it shows what is on disk at that moment and not what the
  // app holds in memory.
  IniFile Saved() const { return IniFile::FromText(ReadText(fx.Sys("progdesk.ini"))); }
  QString Sys(const std::string& name = {}) const { return QString::fromStdString(fx.Sys(name).string()); }
  // The new app is constructed before the assignment destroys the previous one. A test that needs
  // the old one gone first calls app.reset().
  CLauncherApp& Make(InstanceGuard* guard = nullptr) {
    app = std::make_unique<CLauncherApp>(fx.services, ui, guard);
    return *app;
  }
  CLauncherApp& Start(const std::string& profile) {
    Profile(profile);
    Make();
    // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void. A
    // failed start is therefore recorded, but the test goes on.
    EXPECT_TRUE(app->InitInstance());
    return *app;
  }
  // Saves the modified cards before the app winds up. The app object itself stays alive, and the
  // tests read the profile afterwards.
  void Exit() {
    app->SaveAllModified();
    app->ExitInstance();
  }

  FakeServices fx;
  StandInWindowFactory windows;
  StandInLogin login;
  StandInCardDialog dialog;
  StandInFrame* frame = nullptr;
  bool frameFails = false;
  LauncherUi ui;
  std::unique_ptr<CLauncherApp> app;
};

// --- settings ---------------------------------------------------------------

TEST_F(LauncherAppTest, EmptyProfileGivesTheDefaults) {
  CLauncherApp& a = Make();
  ASSERT_TRUE(a.InitInstance());
  EXPECT_EQ(a.m_strStartup, Sys() + "/DeskStart.ini");
  EXPECT_EQ(a.m_nCurGroup, 0);
  for (int g = 0; g < kGroupCount; ++g) {
    // No group is present without a profile entry, yet every group has a home: the system
    // directory, with a closing slash.
    EXPECT_EQ(a.m_wGroupPresent[g], 0) << g;
    EXPECT_EQ(a.m_strHomeDir[g], Sys() + "/") << g;
  }
  EXPECT_EQ(a.m_nVersionMajor, 4);
  EXPECT_EQ(a.m_nVersionMinor, 50);
  EXPECT_EQ(a.m_strVersionYears, "1997-1998");
  EXPECT_EQ(a.m_strUserDbPath, Sys() + "/z2_user.dbf");
  EXPECT_EQ(a.m_strHelpDefault, Sys() + "/progdesk.hlp");
  EXPECT_EQ(frame->title, "Tarvisco-Manager - Mirabo");
  EXPECT_EQ(frame->toolbarMenuText, "Symbolleiste &groß");
  EXPECT_EQ(frame->productMenu, 0);
  EXPECT_EQ(frame->showCommand, 1);
  // The title is in the file as soon as the start is over. Exit then leaves the key with an empty
  // value, which is not the same as a missing key: for that, get returns no value at all, as for
  // CurGroup below.
  EXPECT_EQ(Saved().get("Deskbay-Settings", "WindowTitle"), "Tarvisco-Manager - Mirabo");
  EXPECT_EQ(login.asked, 0);
  Exit();
  const IniFile p = Saved();
  EXPECT_EQ(p.get("Deskbay-Settings", "WindowTitle"), "");
  // In memory this is a full path; a file in the system directory is stored by its bare name.
  EXPECT_EQ(p.get("Deskbay-Settings", "Startup"), "DeskStart.ini");
  for (const auto& g : kGroups) EXPECT_EQ(p.get("Deskbay-Groups", g.section), "0") << g.section;
  EXPECT_FALSE(p.get("Deskbay-Groups", "CurGroup"));
}

TEST_F(LauncherAppTest, VersionFromInfo) {
  // Info holds major, minor and years, divided by points, blanks or semicolons. A major of 0 falls
  // back to 4 while the minor 7 is kept. Years of "99" fall back to 1997-1998, and "1999 - 2001"
  // is kept whole, blanks included.
  struct Case {
    const char* info;
    int major, minor;
    const char* years;
  } cases[] = {
      {"5.1.1999", 5, 1, "1999"},
      {"5.1.99", 5, 1, "1997-1998"},
      {"0.7.1998", 4, 7, "1998"},
      {"6 2;1999 - 2001", 6, 2, "1999 - 2001"},
  };
  for (const auto& c : cases) {
    Profile(std::string("[Deskbay-Settings]\nInfo=") + c.info + "\n");
    CLauncherApp& a = Make();
    // LoadSettings is called here without InitInstance, so the test sets the directory by hand.
    a.m_strWinDir = Sys();
    a.LoadSettings();
    EXPECT_EQ(a.m_nVersionMajor, c.major) << c.info;
    EXPECT_EQ(a.m_nVersionMinor, c.minor) << c.info;
    EXPECT_EQ(a.m_strVersionYears, c.years) << c.info;
  }
}

TEST_F(LauncherAppTest, GroupsHomesAndStartupAreWrittenBack) {
  // Has to exist before the start. Kastor's home does not exist, and that group counts as not
  // present although its entry says 1.
  fs::create_directories(fx.Sys("mirabo"));
  Start("[Deskbay-Settings]\nStartup=BOOT.INI\n"
        "[Deskbay-Groups]\nCurGroup=9\nMirabo-Group=1\nKastor-Group=1\nPelko-Group=1\n"
        "[Mirabo-Group]\nHomeDir=" + fx.Sys("mirabo").string() + "\n"
        "[Kastor-Group]\nHomeDir=/nonexistent/kastor\n"
        "[Pelko-Group]\nHomeDir=" + fx.Sys().string() + "/\n");
  EXPECT_EQ(app->m_nCurGroup, 0);  // 9 counts as 1
  EXPECT_EQ(app->m_strStartup, Sys() + "/BOOT.INI");
  EXPECT_EQ(app->m_strHomeDir[0], Sys("mirabo") + "/");
  EXPECT_EQ(app->m_wGroupPresent[1], 0);
  EXPECT_EQ(app->m_wGroupPresent[3], 1);
  Exit();
  const IniFile p = Saved();
  EXPECT_EQ(p.get("Deskbay-Settings", "Startup"), "BOOT.INI");
  // Reading 9 as group 1 changes the field only; the number in the file stays as it was.
  EXPECT_EQ(p.get("Deskbay-Groups", "CurGroup"), "9");
  EXPECT_EQ(p.get("Deskbay-Groups", "Mirabo-Group"), "1");
  // The missing home turns the entry to 0 for good, but the HomeDir line below is kept, so the
  // path is not lost.
  EXPECT_EQ(p.get("Deskbay-Groups", "Kastor-Group"), "0");
  // The slash added in memory is taken off again before the path is written.
  EXPECT_EQ(p.get("Mirabo-Group", "HomeDir"), fx.Sys("mirabo").string());
  EXPECT_EQ(p.get("Kastor-Group", "HomeDir"), "/nonexistent/kastor");
  EXPECT_FALSE(p.get("Pelko-Group", "HomeDir"));  // the system directory itself
}

TEST_F(LauncherAppTest, StartOrderArrangesEachCardOnce) {
  // The first number of ITEM is the item count plus one, so "3;1;2" names two items, sections 1
  // and 2. The rectangle at 300,300 lies far from the place that arranging gives the first item.
  WriteText(fx.Sys("A.MDL"), "[PAGE]\nITEM=3;1;2\n[ITEM_1]\nRECTANGLE=300,300,400,400\n[ITEM_2]\n");
  WriteText(fx.Sys("B.MDL"), "[PAGE]\n");
  Start("[Deskbay-Settings]\nStartOrder=1\n[Deskbay-Groups]\nMirabo-Group=1\n"
        "[Mirabo-Group]\nPageNum=2\nPage1-1=A.MDL\nPage1-2=B.MDL\n");
  ASSERT_EQ(windows.windows.size(), 2u);
  for (const auto& w : windows.windows) EXPECT_EQ(w->arranged, 1);
  // Arranging moved the first item from 300,300 to 0,5.
  EXPECT_EQ(windows.windows[0]->Document()->m_items[0]->m_rect.topLeft(), QPoint(0, 5));
  // The request is used up by the start itself: the flag is 0 on disk before any exit, so the next
  // start leaves the cards as they are.
  EXPECT_EQ(Saved().get("Deskbay-Settings", "StartOrder"), "0");
}

TEST_F(LauncherAppTest, ModuleListComparesFileNames) {
  CLauncherApp& a = Start("[Deskbay-Settings]\nModulNum=2\nModul1=MASWIN\nModul2=C:\\P1W\\ZEDE\n");
  // Directories and letter case don't count, but the whole name does: "maswin2" is no match for
  // MASWIN. The entry for ZEDE shows that backslashes divide directories too.
  EXPECT_TRUE(a.IsInModuleList("/opt/vendrix/bin/maswin"));
  EXPECT_FALSE(a.IsInModuleList("/opt/vendrix/bin/maswin2"));
  EXPECT_TRUE(a.IsInModuleList("zede"));
  EXPECT_FALSE(a.IsInModuleList("timwin"));
}

TEST_F(LauncherAppTest, StringListKeepsOneOfEachAndSkipsEmptyEntries) {
  // The qualified name is needed because the fixture's own Profile method hides the class.
  vx::launcher::Profile profile(fx.Sys("list.ini"));
  WriteText(fx.Sys("list.ini"), "[S]\nOld=1\nN=5\nK1=x\nK2=y\nK3=\nK4=z\n");
  CProfileStringList list(profile, "S", "N", "K%d");
  list.Load();
  EXPECT_EQ(list.Entries(), QStringList({"x", "y"}));  // the first empty value ends loading
  // "x" is already there and case is ignored, so this adds nothing.
  list.Add("X", false);
  // True puts the entry at the front, false at the end.
  list.Add("a", true);
  list.Add("", false);
  list.Add("b", false);
  // The moved entry takes the spelling of the argument: "y" becomes "Y".
  list.MoveToEnd("Y");
  EXPECT_EQ(list.Entries(), QStringList({"a", "x", "", "b", "Y"}));
  EXPECT_EQ(list.Find("B"), 3);
  // Leaves four entries: "a", the empty one, "b" and "Y".
  list.Remove("X");
  list.Save(true);
  const IniFile saved = IniFile::FromText(ReadText(fx.Sys("list.ini")));
  // The empty entry gets no key and the others close up, so "Y" lands in K3. Old and K4 are gone,
  // since nothing of the section's earlier content survives this save.
  EXPECT_EQ(saved.keys("S"), (std::vector<std::string>{"N", "K1", "K2", "K3"}));
  // Counts the list with its empty entry, hence 4 although three keys are written.
  EXPECT_EQ(saved.get("S", "N"), "4");
  EXPECT_EQ(saved.get("S", "K3"), "Y");
}

TEST_F(LauncherAppTest, SaveSettingsCommands) {
  WriteText(fx.Sys("A.MDL"), "[PAGE]\nTITLE=A\n");
  CLauncherApp& a = Start("[Deskbay-Groups]\nMirabo-Group=1\n[Mirabo-Group]\nPageNum=1\nPage1-1=A.MDL\n");
  CommandState state;
  a.OnUpdateSaveSettingsAtExit(state);
  EXPECT_TRUE(state.checked);
  // Each call flips the setting, which is on when the profile says nothing.
  a.OnSaveSettingsAtExit();
  a.OnUpdateSaveSettingsAtExit(state);
  EXPECT_FALSE(state.checked);
  CPropDoc* doc = windows.windows.at(0)->Document();
  // Gives the card an unsaved change, so a save that does happen shows in its file.
  doc->AddNewItem("x", "x", "", "", "", 0, 0, 1);
  const std::string before = ReadText(fx.Sys("A.MDL"));
  const std::string profileBefore = ReadText(fx.Sys("progdesk.ini"));
  // With the setting off, this command writes neither the card nor the profile.
  a.OnSaveSettingsNow();
  EXPECT_EQ(ReadText(fx.Sys("A.MDL")), before);
  EXPECT_EQ(ReadText(fx.Sys("progdesk.ini")), profileBefore);
  a.OnSaveSettingsAtExit();
  a.OnSaveSettingsNow();
  // With the setting on again, the card is written: "2;1" is one item, section 1. The profile
  // still stays untouched, as the next check shows.
  EXPECT_EQ(IniFile::FromText(ReadText(fx.Sys("A.MDL"))).get("PAGE", "ITEM"), "2;1");
  EXPECT_EQ(ReadText(fx.Sys("progdesk.ini")), profileBefore);
}

TEST_F(LauncherAppTest, LoginAtStartInTheRightsGroup) {
  // CurGroup counts from 1, the field m_nCurGroup from 0, so 3 means Durwin, whose index is 2.
  // This is the group that asks for a login.
  const std::string profile = "[Deskbay-Groups]\nCurGroup=3\nDurwin-Group=1\nPelko-Group=1\n";
  login.succeed = false;
  Start(profile);
  EXPECT_EQ(login.asked, 1);
  // Index 3 is Pelko: after the refused login the start moved on to the other present group. That
  // the number equals CurGroup=3 is chance.
  EXPECT_EQ(app->m_nCurGroup, 3);
  EXPECT_EQ(app->m_bLoggedIn, 0);
  app.reset();

  // Refused, and no other group: the launcher ends and writes nothing.
  const std::string alone = "[Deskbay-Groups]\nCurGroup=3\nDurwin-Group=1\n";
  Profile(alone);
  EXPECT_FALSE(Make().InitInstance());
  // Compares the whole text, so not even the window title was written before the start gave up.
  EXPECT_EQ(ReadText(fx.Sys("progdesk.ini")), alone);
  app.reset();

  login.succeed = true;
  Start(alone);
  EXPECT_EQ(app->m_nCurGroup, 2);
  EXPECT_EQ(app->m_bLoggedIn, 1);
  EXPECT_EQ(frame->title, "Tarvisco-Manager - Durwin");
}

TEST_F(LauncherAppTest, FailedFrameEndsWithoutWriting) {
  // InitInstance gets no frame and has to return false with the profile unchanged to the byte.
  frameFails = true;
  Profile("[Deskbay-Groups]\nMirabo-Group=1\n");
  EXPECT_FALSE(Make().InitInstance());
  EXPECT_EQ(ReadText(fx.Sys("progdesk.ini")), "[Deskbay-Groups]\nMirabo-Group=1\n");
}

TEST_F(LauncherAppTest, Latin1ProfileIsReadAndWrittenAsUtf8) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "be"
  // would become part of it. The byte DC followed by "b" is not valid UTF-8, so the text is read
  // as Latin-1; saved as UTF-8, the letter becomes the two bytes C3 9C.
  Start("[Deskbay-Groups]\nMirabo-Group=1\n[Mirabo-Group]\nPageNum=1\nPage1-1=\xDC" "bersicht.MDL\n");
  EXPECT_EQ(app->GetPageList()->Entries(), QStringList({"Übersicht.MDL"}));
  Exit();
  EXPECT_EQ(Saved().get("Mirabo-Group", "Page1-1"), std::string("\xC3\x9C" "bersicht.MDL"));
}

TEST_F(LauncherAppTest, UnreadableProfileIsNeverWrittenOver) {
  // A directory in the place of the profile can be neither read nor replaced as a file. The start
  // must still succeed.
  fs::create_directories(fx.Sys("progdesk.ini"));
  Make();
  ASSERT_TRUE(app->InitInstance());
  Exit();
  EXPECT_TRUE(fs::is_directory(fx.Sys("progdesk.ini")));
  // Two saves fail in this run, and each one reports itself.
  ASSERT_EQ(fx.prompter.Ids(), (std::vector<unsigned>{IDS_SAVE_FAILED, IDS_SAVE_FAILED}));
  EXPECT_NE(fx.prompter.shown[0].detail.indexOf("progdesk.ini"), -1);
}

// --- pages ------------------------------------------------------------------

TEST_F(LauncherAppTest, OpenAndClosePages) {
  WriteText(fx.Sys("A.MDL"), "[PAGE]\n");
  WriteText(fx.Sys("B.MDL"), "[PAGE]\n");
  // The first directory of an entry is dropped, so sub/A.MDL opens A.MDL in the group's home. In
  // "Page1-2" the 1 is the group, counted from 1, and the 2 is the page. CurPage selects B.
  CLauncherApp& a = Start("[Deskbay-Groups]\nMirabo-Group=1\n"
                          "[Mirabo-Group]\nPageNum=2\nPage1-1=sub/A.MDL\nPage1-2=B.MDL\nCurPage=B.MDL\n");
  EXPECT_EQ(frame->Titles(), QStringList({"A", "B"}));
  EXPECT_EQ(frame->ActiveTitle(), "B");
  EXPECT_EQ(frame->cards[0]->Document()->GetPathName(), Sys() + "/A.MDL");
  // Compares file names without directory and letter case.
  EXPECT_TRUE(a.IsInPageList("/x/b.mdl"));
  EXPECT_FALSE(a.IsInPageList("/x/c.mdl"));
  // ClosePages has to note the active card before the windows go. When Exit runs no card is left,
  // yet CurPage is then A.MDL.
  frame->active = frame->cards[0];
  a.ClosePages();
  EXPECT_TRUE(frame->cards.empty());
  EXPECT_TRUE(windows.windows.empty());
  EXPECT_EQ(frame->tabResets, 1);
  EXPECT_EQ(a.DocTemplate()->Documents().size(), 1u);  // the start-up card stays
  Exit();
  EXPECT_EQ(Saved().get("Mirabo-Group", "CurPage"), "A.MDL");
}

TEST_F(LauncherAppTest, PageNamingADirectoryStaysInTheList) {
  fs::create_directories(fx.Sys("DIR.MDL"));
  WriteText(fx.Sys("B.MDL"), "[PAGE]\n");
  Start("[Deskbay-Groups]\nMirabo-Group=1\n[Mirabo-Group]\nPageNum=2\nPage1-1=DIR.MDL\nPage1-2=B.MDL\n");
  EXPECT_EQ(frame->Titles(), QStringList({"B"}));
  // One message for the page that failed; the page after it still opens.
  ASSERT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_OPEN_FAILED});
  EXPECT_NE(fx.prompter.shown[0].detail.indexOf("DIR.MDL"), -1);
  Exit();
  // A page that cannot be opened keeps its entry, so it is back once the cause is gone.
  EXPECT_EQ(Saved().get("Mirabo-Group", "Page1-1"), "DIR.MDL");
  EXPECT_TRUE(fs::is_directory(fx.Sys("DIR.MDL")));
}

// --- new cards --------------------------------------------------------------

TEST_F(LauncherAppTest, NewCardsNeverOverwriteACard) {
  const std::string three = "[PAGE]\r\nTITLE=Drei\r\n";
  // This file takes number 3, so the new cards become 4 and 5. KARTE12 in the page list does not
  // push the numbering on to 13.
  WriteText(fx.Sys("KARTE3.MDL"), three);
  CLauncherApp& a = Start("[Deskbay-Groups]\nMirabo-Group=1\n"
                          "[Mirabo-Group]\nPageNum=2\nPage1-1=KARTE3.MDL\nPage1-2=KARTE12.MDL\nDefNum=1\nDef1-1=D.MDL\n");
  // One answer is used up by each OnNewCard call, in this order.
  dialog.answers = {{"Vier", QColor(1, 2, 3), QColor(4, 5, 6)}, {"Fünf", QColor(7, 8, 9), QColor(10, 11, 12)}};
  a.OnNewCard();
  a.OnNewCard();
  EXPECT_EQ(ReadText(fx.Sys("KARTE3.MDL")), three);
  const IniFile four = IniFile::FromText(ReadText(fx.Sys("KARTE4.MDL")));
  EXPECT_EQ(four.get("PAGE", "TITLE"), "Vier");
  EXPECT_EQ(four.get("PAGE", "COLOR_TITLE"), "1,2,3");
  EXPECT_EQ(four.get("PAGE", "COLOR_PAGE"), "4,5,6");
  EXPECT_EQ(IniFile::FromText(ReadText(fx.Sys("KARTE5.MDL"))).get("PAGE", "TITLE"), "Fünf");
  EXPECT_EQ(a.GetPageList()->Entries(), QStringList({"KARTE3.MDL", "KARTE12.MDL", "KARTE4.MDL", "KARTE5.MDL"}));
  // KARTE12.MDL has no file, so its tab shows the file name without extension in place of a title.
  EXPECT_EQ(frame->Titles(), QStringList({"Drei", "KARTE12", "Vier", "Fünf"}));
  EXPECT_EQ(frame->ActiveTitle(), "Fünf");
}

TEST_F(LauncherAppTest, NewCardNameHasNoDirectory) {
  CLauncherApp& a = Start("[Deskbay-Groups]\nMirabo-Group=1\n"
                          "[Mirabo-Group]\nPageNum=1\nPage1-1=sub/KARTE1.MDL\nDefNum=1\nDef1-1=D.MDL\n");
  dialog.answers = {{"Zwei", QColor(), QColor()}};
  a.NewCardAndReopen();
  // The name is built from KARTE1 without its "sub", so the file lies directly in the group's
  // home.
  EXPECT_TRUE(fs::exists(fx.Sys("KARTE2.MDL")));
  EXPECT_EQ(frame->Titles(), QStringList({"KARTE1", "Zwei"}));
}

TEST_F(LauncherAppTest, FirstNewCardAndMissingDescription) {
  CLauncherApp& a = Start("[Deskbay-Groups]\nKastor-Group=1\n");
  dialog.answers = {{"", QColor(), QColor()}};
  a.OnNewCard();
  // An empty description is answered with a message and no card is made.
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_NEED_DESCRIPTION});
  EXPECT_TRUE(frame->cards.empty());
  a.OnNewCard();  // cancelled
  EXPECT_TRUE(frame->cards.empty());
  dialog.answers = {{"Erste", QColor(), QColor()}};
  a.NewCardAndReopen();
  // With no page to take a name from, the file is named after the group and the page: Kastor is
  // group 2 and this is its first page.
  EXPECT_TRUE(fs::exists(fx.Sys("Page2-1.MDL")));  // no default list: ".MDL"
  EXPECT_EQ(frame->Titles(), QStringList({"Erste"}));
  // The two calls that made no card did not touch the tabs; reopening the pages resets them once.
  EXPECT_EQ(frame->tabResets, 1);
}

// --- defaults ---------------------------------------------------------------

class LauncherRestoreTest : public LauncherAppTest {
 protected:
  void SetUp() override {
    // Must come first, because Start needs the ui that the base fills in.
    LauncherAppTest::SetUp();
    // Two levels deep on purpose: with its first directory dropped, the entry a/../../x.MDL
    // becomes ../../x.MDL, which from here leads to x.MDL in the system directory. The two x.MDL
    // files have different titles, so the tab tells which one was opened.
    home = fx.Sys("g/h");
    WriteText(home / "x.MDL", "[PAGE]\nTITLE=Gezeigt\n");
    WriteText(fx.Sys("x.MDL"), outside);
    WriteText(home / "D1.MDL", c1);
    WriteText(home / "D2.MDL", c2);
    WriteText(fx.Sys("DeskStart.ini"), "[PAGE]\nITEM=2;1\n[ITEM_1]\nCOMMAND_LINE=/bin/true\n");
    Start("[Deskbay-Groups]\nMirabo-Group=1\n[Mirabo-Group]\nHomeDir=" + home.string() +
          "\nPageNum=2\nPage1-1=a/../../x.MDL\nPage1-2=D1.MDL\nDefNum=2\nDef1-1=D1.MDL\nDef1-2=D2.MDL\n");
    // Forgets what the start itself launched, so that later entries can come only from the
    // restore.
    fx.launcher.started.clear();
  }
  fs::path home;
  const std::string outside = "[PAGE]\nTITLE=Draussen\n";
  // The line ends and the rectangle would differ if a file were written anew instead of copied.
  const std::string c1 = "[PAGE]\r\nTITLE=Eins\r\nITEM=2;1\r\n[ITEM_1]\r\nRECTANGLE=300,300,400,400\r\n";
  const std::string c2 = "[PAGE]\r\nTITLE=Zwei\r\n";
};

// Page n is refilled from default n: x.MDL from D1 and D1.MDL from D2.
TEST_F(LauncherRestoreTest, FreshCopiesOnlyInsideHome) {
  ASSERT_EQ(frame->Titles(), QStringList({"Gezeigt", "Eins"}));
  ASSERT_EQ(app->GetStartupDoc()->m_items.size(), 1u);
  app->OnRestoreDefaults();
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_RESTORE_DEFAULTS});
  // The file that the entry's path points to outside the home is left alone.
  EXPECT_EQ(ReadText(fx.Sys("x.MDL")), outside);
  // D1.MDL is both the source for page 1 and the target of page 2. Page 1 must get D1's old text
  // before D2 replaces it, or both pages would end up as "Zwei". The text is also unchanged by the
  // arranging checked below, which happens in memory.
  EXPECT_EQ(ReadText(home / "x.MDL"), c1);
  EXPECT_EQ(ReadText(home / "D1.MDL"), c2);
  EXPECT_EQ(ReadText(home / "D2.MDL"), c2);
  EXPECT_EQ(app->GetPageList()->Entries(), QStringList({"a/../../x.MDL", "D1.MDL"}));
  EXPECT_EQ(frame->Titles(), QStringList({"Eins", "Zwei"}));
  for (CardWindow* w : frame->cards) EXPECT_EQ(static_cast<StandInCardWindow*>(w)->arranged, 1);
  EXPECT_EQ(frame->cards[0]->Document()->m_items.at(0)->m_rect.topLeft(), QPoint(0, 5));
  ASSERT_NE(app->GetStartupDoc(), nullptr);
  // The start-up card is open again but empty, and its file is gone, so nothing is launched.
  EXPECT_TRUE(app->GetStartupDoc()->m_items.empty());
  EXPECT_FALSE(fs::exists(fx.Sys("DeskStart.ini")));
  EXPECT_TRUE(fx.launcher.started.empty());
}

TEST_F(LauncherRestoreTest, NoChangesNothing) {
  // Set before the call, since the question is asked inside it.
  fx.prompter.answers = {IDNO};
  app->OnRestoreDefaults();
  EXPECT_EQ(ReadText(home / "D1.MDL"), c1);
  EXPECT_EQ(ReadText(home / "x.MDL"), "[PAGE]\nTITLE=Gezeigt\n");
  EXPECT_TRUE(fs::exists(fx.Sys("DeskStart.ini")));
  EXPECT_EQ(frame->Titles(), QStringList({"Gezeigt", "Eins"}));
}

// --- starting programs ------------------------------------------------------

class LauncherRunTest : public LauncherAppTest {
 protected:
  void SetUp() override {
    LauncherAppTest::SetUp();
    Start("[Deskbay-Settings]\nModulNum=1\nModul1=MODPROG\n");
    card = app->DocTemplate()->OpenDocumentFile({}, true, "Karte", true);
    bin = fx.Sys("bin");
    work = fx.Sys("work");
    fs::create_directories(work);
    // Set after the start, so it replaces whatever directory the start had chosen.
    app->m_strProgramDir = QString::fromStdString(bin.string());
    // These get no execute permission here, unlike runme and MODPROG, which have no extension to
    // tell them as programs.
    for (const char* f : {"tool.exe", "notes.TXT", "GRATHEL.EXE"}) WriteText(bin / f, "x");
    for (const char* f : {"runme", "MODPROG"}) {
      WriteText(bin / f, "#!/bin/sh\n");
      fs::permissions(bin / f, fs::perms::owner_all);
    }
  }
  // Adds another item to the same card at each call, with `work` as its working directory.
  CItemInfo* Item(const std::string& cmd, const QString& param = {}) {
    return card->AddNewItem(QString::fromStdString(cmd), "x", QString::fromStdString(work.string()), param, "", 0, 0, 1);
  }
  QString Bin(const std::string& f) const { return QString::fromStdString((bin / f).string()); }
  CPropDoc* card = nullptr;
  fs::path bin, work;
};

TEST_F(LauncherRunTest, ProgramsDocumentsAndMissingFiles) {
  Item((bin / "missing.exe").string())->Run();
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_FILE_NOT_FOUND});
  EXPECT_EQ(fx.prompter.shown[0].detail, "Gesucht: " + Bin("missing.exe"));
  Item((bin / "notes.TXT").string(), "-x")->Run();
  ASSERT_EQ(fx.opener.opened.size(), 1u);
  // A document goes to the opener with its working directory; the parameter "-x" is not passed on.
  EXPECT_EQ(fx.opener.opened[0], std::make_pair(Bin("notes.TXT"), QString::fromStdString(work.string())));
  Item((bin / "tool.exe").string(), "-f \"a b\"")->Run();
  Item("runme")->Run();  // a bare name lies in the program directory
  ASSERT_EQ(fx.launcher.started.size(), 2u);
  EXPECT_EQ(fx.launcher.started[0].program, Bin("tool.exe"));
  // Quotes hold an argument together and are removed, so two arguments arrive.
  EXPECT_EQ(fx.launcher.started[0].arguments, QStringList({"-f", "a b"}));
  EXPECT_EQ(fx.launcher.started[0].workDir, QString::fromStdString(work.string()));
  EXPECT_EQ(fx.launcher.started[1].program, Bin("runme"));
  EXPECT_EQ(fx.prompter.shown.size(), 1u);
}

TEST_F(LauncherRunTest, ModuleProgramsGetTheUserOnlyAfterALogin) {
  // A name left over from an earlier user must not reach the program while nobody is logged in:
  // the first argument is then a bare "$_". After a login it is "$_user1", ahead of the item's own
  // parameters.
  app->m_strUserName = "stale";
  app->m_bLoggedIn = 0;
  Item("MODPROG", "/x")->Run();
  app->m_strUserName = "user1";
  app->m_bLoggedIn = 1;
  Item("MODPROG", "/x")->Run();
  ASSERT_EQ(fx.launcher.started.size(), 2u);
  EXPECT_EQ(fx.launcher.started[0].arguments, QStringList({"$_", "/x"}));
  EXPECT_EQ(fx.launcher.started[1].arguments, QStringList({"$_user1", "/x"}));
}

TEST_F(LauncherRunTest, FailedStartIsReported) {
  fx.launcher.fail = true;
  Item("tool.exe")->Run();
  ASSERT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_START_FAILED});
  // The message names both the program and the reason for the failure.
  EXPECT_NE(fx.prompter.shown[0].detail.indexOf(Bin("tool.exe")), -1);
  EXPECT_NE(fx.prompter.shown[0].detail.indexOf("Zugriff verweigert"), -1);
}

TEST_F(LauncherRunTest, RunningProgramIsBroughtForward) {
  const qint64 pid = 4242;
  fx.processes.processes = {{1, 1000, "/usr/bin/other"}, {pid, 1000, Bin("tool.exe")}};
  // The two flags after the window class say whether a window is visible and whether it is
  // minimized. Window 1 is minimized and gets restored, window 2 is shown normally because of its
  // class, window 3 is just activated, and window 4 belongs to another process and is left alone.
  fx.windows.windows = {{1, "a", "Any", true, true, pid},
                        {2, "b", "qxmanwclass", true, false, pid},
                        {3, "c", "Any", true, false, pid},
                        {4, "d", "Any", true, true, 99}};
  ASSERT_EQ(app->m_bToolhelp, 1);
  Item("tool.exe")->Run();
  EXPECT_TRUE(fx.launcher.started.empty());
  EXPECT_EQ(fx.windows.log, QStringList({"restore 1", "activate 1", "shownormal 2", "activate 2", "activate 3"}));

  // The same program under another user ID does not count as running, so a new one is started.
  fx.processes.processes[1].uid = 1001;  // another user's
  Item("tool.exe")->Run();
  EXPECT_EQ(fx.launcher.started.size(), 1u);
  fx.processes.processes[1].uid = 1000;
  // Without this flag no running program is looked for, and the item starts again.
  app->m_bToolhelp = 0;
  Item("tool.exe")->Run();
  EXPECT_EQ(fx.launcher.started.size(), 2u);
}

TEST_F(LauncherRunTest, GrathelIsRestartedWithNewParameters) {
  const qint64 pid = 77;
  fx.processes.processes = {{pid, 1000, Bin("GRATHEL.EXE")}};
  fx.windows.windows = {{1, "g", "G", true, false, pid}, {2, "hidden", "G", false, false, pid}};
  // Equal to "/a" but for its case, which does not count as a change: the running program comes
  // forward, hidden window included.
  app->m_szLastArgs = "/A";
  Item("GRATHEL.EXE", "/a")->Run();
  EXPECT_TRUE(fx.launcher.started.empty());
  EXPECT_EQ(fx.windows.log, QStringList({"activate 1", "activate 2"}));

  fx.windows.log.clear();
  // Window 1 now ignores the request to close.
  fx.windows.stubborn = {1};
  Item("GRATHEL.EXE", "/b")->Run();
  EXPECT_EQ(fx.windows.log, QStringList({"close 1"}));
  EXPECT_TRUE(fx.launcher.started.empty());
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_CLOSE_FAILED});
  // Keeping the old parameters matters: the next run with "/b" still counts as a change and tries
  // the close again.
  EXPECT_EQ(app->m_szLastArgs, "/A");

  fx.windows.log.clear();
  fx.windows.stubborn.clear();
  Item("GRATHEL.EXE", "/b")->Run();
  // Just the visible window is asked to close; the hidden one is not.
  EXPECT_EQ(fx.windows.log, QStringList({"close 1"}));
  ASSERT_EQ(fx.launcher.started.size(), 1u);
  EXPECT_EQ(fx.launcher.started[0].arguments, QStringList({"/b"}));
  EXPECT_EQ(app->m_szLastArgs, "/b");
}

TEST_F(LauncherRunTest, CopyToTheStartupCardBelongsToIt) {
  CPropDoc* startup = app->GetStartupDoc();
  ASSERT_NE(startup, nullptr);
  CItemInfo* item = Item("tool.exe");
  CItemInfo* copy = startup->AddItemCopy(*item);
  EXPECT_EQ(copy->m_pDoc, startup);
  // One deletion on the card empties both lists, so the copy leaves the start-up card together
  // with its item.
  card->DeleteFocusItem();
  EXPECT_TRUE(startup->m_items.empty());
  EXPECT_TRUE(card->m_items.empty());
}

// --- one instance -----------------------------------------------------------

TEST_F(LauncherAppTest, SecondStartEndsAndBringsTheFirstForward) {
  const QString dir = Sys("run");
  InstanceGuard first(dir, "progdesk");
  // A window of a foreign process that bears the login caption must not be taken for a running
  // launcher; the first start below has to succeed.
  fx.windows.windows = {{9, "Willkommen", "Foreign", true, false, 1}};
  Profile("[Deskbay-Groups]\nMirabo-Group=1\n");
  CLauncherApp& a = Make(&first);
  ASSERT_TRUE(a.InitInstance());
  // Kept apart because both apps share `ui`, and a second frame would overwrite `frame`.
  StandInFrame* firstFrame = frame;
  const std::string profile = ReadText(fx.Sys("progdesk.ini"));

  InstanceGuard second(dir, "progdesk");
  CLauncherApp other(fx.services, ui, &second);
  EXPECT_FALSE(other.InitInstance());
  EXPECT_EQ(ReadText(fx.Sys("progdesk.ini")), profile);

  // A second process as well.
  QProcess probe;
  probe.start(QStringLiteral(VX_BINARY_DIR "/tests/launcher_probe"), {"--guard", dir});
  ASSERT_TRUE(probe.waitForFinished(5000));
  EXPECT_EQ(probe.exitCode(), 4);

  QElapsedTimer t;
  t.start();
  // The requests to come forward arrive through the event loop, which has to be run by hand here.
  // Two are expected, one from `other` and one from the probe process; the time limit keeps a lost
  // request from hanging the test.
  while (firstFrame->comeForward < 2 && t.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  EXPECT_EQ(firstFrame->comeForward, 2);
}


TEST_F(LauncherAppTest, ALockFolderThatOthersMayWriteEndsTheStartWithAMessage) {
  const QString dir = Sys("shared-run");
  QDir().mkpath(dir);
  // Hexadecimal, not octal: Qt keeps owner, user, group and others in one hex digit each, and 7
  // means read, write and execute. The folder is thus open to everyone, and the start must refuse
  // it and name it in the message.
  QFile::setPermissions(dir, QFileDevice::Permissions(0x7777));
  InstanceGuard guard(dir, "progdesk");
  CLauncherApp& a = Make(&guard);
  EXPECT_FALSE(a.InitInstance());
  ASSERT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_INSTANCE_LOCK});
  EXPECT_NE(fx.prompter.shown[0].detail.indexOf(dir), -1);
}

}  // namespace
}  // namespace vx::launcher
