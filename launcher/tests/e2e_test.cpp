// The launcher's core end to end on a throw-away suite tree: start with the
// real process services, the cards of the current group, the start-up list
// starting the probe program, a new card, the defaults restored, and the
// settings written at exit.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include "launcher/launcherapp.h"
#include "launcher/platform/linux_services.h"
#include "launcher/tests/fixtures.h"
#include "launcher/tests/standins.h"

namespace vx::launcher {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Polls every 20 ms for up to 10 s, because the probe runs as a separate process. A half-written
// file is not accepted: the text must end in a newline and contain the last expected argument.
// After the time limit it returns whatever is there, so the caller's comparison shows what was
// missing.
std::string WaitForFile(const fs::path& p) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    const std::string s = ReadText(p);
    if (!s.empty() && s.back() == '\n' && s.find("arg=a b\n") != std::string::npos) return s;
    QThread::msleep(20);
  }
  return ReadText(p);
}

TEST(LauncherEndToEnd, StartNewCardDefaultsAndExit) {
  QTemporaryDir tmp;
  const fs::path root = tmp.path().toStdString();
  // The launcher directory is a sibling of "p1w". The environment variable below names "p1w", and
  // the setup must arrive here from it.
  const fs::path sys = root / "suite/progdesk";
  const fs::path work = root / "work";
  fs::create_directories(root / "suite/p1w");
  fs::create_directories(work);
  fs::create_directories(root / "mirabo");
  const std::string probe = VX_BINARY_DIR "/tests/launcher_probe";
  const std::string profile =
      "[Deskbay-Settings]\r\nStartup=DeskStart.ini\r\nModulNum=1\r\nModul1=launcher_probe\r\n"
      "[Deskbay-Groups]\r\nCurGroup=6\r\nMirabo-Group=1\r\nVendrix-Group=1\r\n"
      "[Mirabo-Group]\r\nHomeDir=" + (root / "mirabo").string() + "\r\nPageNum=1\r\nPage1-1=M.MDL\r\n"
      "[Vendrix-Group]\r\nPageNum=2\r\nPage6-1=Vendrix.MDL\r\nPage6-2=Extra.MDL\r\n"
      "DefNum=1\r\nDef6-1=VendrixStd.MDL\r\nCurPage=Extra.MDL\r\n";
  // Only the profile, Extra.MDL and the start-up list are written. Vendrix.MDL and VendrixStd.MDL
  // are named in the profile but left for the setup to supply.
  WriteText(sys / "progdesk.ini", profile);
  WriteText(sys / "Extra.MDL", "[PAGE]\r\nTITLE=Extra\r\n");
  // The first number of ITEM is one more than the count of items: "2;1" lists the single item 1,
  // and an empty list is "1". The quotes in PARAMETER must keep "a b" together as one argument.
  WriteText(sys / "DeskStart.ini", "[PAGE]\r\nITEM=2;1\r\n[ITEM_1]\r\nDESCRIPTION=Probe\r\nCOMMAND_LINE=" + probe +
                                       "\r\nWORKING_DIRECTORY=" + work.string() + "\r\nPARAMETER=-f \"a b\"\r\n");

  // The user's launcher directory is completed from the bundled one.
  qputenv("VENDRIX_SUITE", QByteArray::fromStdString((root / "suite/p1w").string()));
  // Set in this process before the start, since the probe inherits the environment and learns its
  // output file from it.
  qputenv("LAUNCHER_PROBE_OUT", QByteArray::fromStdString((root / "probe.out").string()));
  QString error;
  const QString dir = SetupLauncherDirectory(QStringLiteral(VX_SOURCE_DIR "/suite"), &error);
  // Needed only by the setup call, and removed so that later tests in this process do not see it.
  qunsetenv("VENDRIX_SUITE");
  // Everything below works in this directory, so the test stops here with the setup's error text
  // if it differs.
  ASSERT_EQ(dir.toStdString(), sys.string()) << error.toStdString();
  // Files already present keep their content; the next two checks show that absent ones were
  // added.
  EXPECT_EQ(ReadText(sys / "progdesk.ini"), profile);
  EXPECT_TRUE(fs::exists(sys / "Durwin.ini"));
  EXPECT_TRUE(fs::exists(sys / "VendrixStd.MDL"));

  FixedSystemDirectory sysDir(dir);
  FakePrompter prompter;
  ProcProcessTable processes;
  DetachedProcessLauncher launcher;
  XdgDocumentOpener opener(launcher);
  NullWindowSystem windowSystem;
  NoVersionInfo versions;
  FileIconProvider icons;
  // The services are passed as pointers to locals declared before the app, so they are destroyed
  // after it. Processes are really started, while questions go to the fake prompter.
  LauncherServices services{&sysDir, &prompter, &processes, &launcher, &opener, &windowSystem, &versions, &icons, {}};
  StandInWindowFactory windows;
  StandInLogin login;
  StandInCardDialog dialog;
  // The app receives ownership of the frame; this plain pointer only observes it and stays null
  // until InitInstance has called the factory.
  StandInFrame* frame = nullptr;
  LauncherUi ui{[&frame]() -> std::unique_ptr<LauncherFrame> {
                  auto f = std::make_unique<StandInFrame>();
                  frame = f.get();
                  return f;
                },
                &windows, &login, &dialog};

  CLauncherApp app(services, ui);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.m_bToolhelp, 1);
  EXPECT_EQ(frame->title, "Tarvisco-Manager - Vendrix");
  EXPECT_EQ(frame->Titles(), QStringList({"Vendrix", "Extra"}));
  // CurPage in the profile selects the second card, not the first.
  EXPECT_EQ(frame->ActiveTitle(), "Extra");
  EXPECT_EQ(frame->cards[0]->Document()->m_items.size(), 4u);
  EXPECT_EQ(login.asked, 0);
  // The whole text is compared, so the working directory and the order of arguments count. The two
  // parts of PARAMETER arrive last, with "a b" unsplit and without its quotes.
  EXPECT_EQ(WaitForFile(root / "probe.out"), "cwd=" + work.string() + "\narg=$_\narg=-f\narg=a b\n");

  dialog.answers = {{"Neue Karte", QColor(1, 2, 3), QColor(200, 210, 220)}};
  app.NewCardAndReopen();
  EXPECT_EQ(frame->Titles(), QStringList({"Vendrix", "Extra", "Neue Karte"}));
  EXPECT_TRUE(fs::exists(sys / "Extra3.MDL"));

  // The group returns to its default list: VendrixStd.MDL is the content for Vendrix.MDL, the
  // other two card files are deleted, and the start-up list is emptied.
  app.OnRestoreDefaults();
  EXPECT_EQ(frame->Titles(), QStringList({"Vendrix"}));
  EXPECT_FALSE(fs::exists(sys / "Extra.MDL"));
  EXPECT_FALSE(fs::exists(sys / "Extra3.MDL"));
  EXPECT_EQ(ReadText(sys / "Vendrix.MDL"), ReadText(sys / "VendrixStd.MDL"));
  ASSERT_NE(app.GetStartupDoc(), nullptr);
  EXPECT_TRUE(app.GetStartupDoc()->m_items.empty());
  // Covers the whole session so far, so neither the start nor the new card may have asked
  // anything.
  EXPECT_EQ(prompter.Ids(), std::vector<unsigned>{61468});

  // Documents are saved before the exit, and the files of both are compared below.
  ASSERT_TRUE(app.SaveAllModified());
  app.ExitInstance();
  // Groups that were absent are written with 0, the page lists anew with
  // their sections, the home of Mirabo kept; the current group is not written.
  const std::string expected =
      "[Deskbay-Settings]\r\nStartup=DeskStart.ini\r\nModulNum=1\r\nModul1=launcher_probe\r\nWindowTitle=\r\n"
      "[Deskbay-Groups]\r\nCurGroup=6\r\nMirabo-Group=1\r\nVendrix-Group=1\r\nKastor-Group=0\r\n"
      "Durwin-Group=0\r\nPelko-Group=0\r\nSolvatic-Group=0\r\n"
      "[Mirabo-Group]\r\nPageNum=1\r\nPage1-1=M.MDL\r\nHomeDir=" + (root / "mirabo").string() + "\r\n\r\n"
      "[Vendrix-Group]\r\nPageNum=1\r\nPage6-1=Vendrix.MDL\r\nDefNum=1\r\nDef6-1=VendrixStd.MDL\r\n"
      "CurPage=Extra3.MDL\r\n";
  // Compared byte for byte, so key order and blank lines matter. HomeDir now follows the page
  // list, and Page6-2 is gone because one card remains.
  EXPECT_EQ(ReadText(sys / "progdesk.ini"), expected);
  EXPECT_EQ(IniFile::FromText(ReadText(sys / "DeskStart.ini")).get("PAGE", "ITEM"), "1");
}

}  // namespace
}  // namespace vx::launcher
