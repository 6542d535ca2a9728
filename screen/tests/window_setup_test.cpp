/*
 * Opens the program window on a temporary suite folder and checks what the start leaves behind:
 * ini and bconf text, frame, menu, font, timer, clock and help. Tests feed a script of events to a
 * wait loop, through Open or RunScripted directly, and then inspect the returned result, the
 * current console and the recorded Tessera calls; one test drives a real Qt window by hand. The
 * console, qwmeta() and maske() are shared state that outlives a single test, so a case that
 * changes them must not rely on a fresh start.
 */
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/console/qt_window.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "runtime/atomic_file.h"
#include "runtime/ini.h"
#include "screen/screen_state.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

class WindowSetupTest : public ::testing::Test {
 protected:
  // Every bconf line carries its own number, so a test can find a line by its text and tell which
  // ones were rewritten. The recorder is registered last, once the folder is known to be usable.
  void SetUp() override {
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    std::string bconf;
    for (int i = 1; i <= 35; ++i) bconf += "Zeile " + std::to_string(i) + " der Konfiguration\r\n";
    ASSERT_EQ(WriteFileAtomic(Folder() / "bconf", bconf), "");
    tessera::SetTessera(&tessera_);
  }
  // The recorder is a member of the fixture, so its pointer must be withdrawn before the fixture
  // is destroyed. Dropping the library makes the next test load it again under its own failure
  // setting.
  void TearDown() override {
    tessera::SetTessera(nullptr);
    resources::SetResourceLoadFailure(false);
    qwmeta().library.reset();
  }
  fs::path Folder() const { return suite_->suiteFolder(); }
  std::string Read(const std::string& name) const {
    std::string s;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(ReadFile(Folder() / name, s));
    return s;
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on with the old ini
  // value.
  void SetIni(const char* section, const char* key, const char* value) {
    ASSERT_EQ(IniWriteString(Folder() / "vendrix.ini", section, key, value), "");
  }
  // Opens the window as a program does and then waits for events, drawing
  // the clock at every tick.
  console::ScriptedResult Open(const std::string& script, const std::string& code = "K.734",
                               WindowStart start = {}) {
    // The loop has no exit of its own: the run ends when the script is used up or when the program
    // ends itself, and the status tells which.
    return console::RunScripted(script, [&] {
      iniqwwin("Mauerwerk", code, start);
      char text[81] = {};
      for (;;) {
        std::int32_t s, c, k;
        if (WaitForEvent(s, c, k, text) && k == kEventTimer) Lmtime();
      }
      return 0;
    });
  }

  std::unique_ptr<console::TempSuite> suite_;
  tessera::RecordingTessera tessera_;
};

TEST_F(WindowSetupTest, SmallerScreenRewritesTheIniAndTheConfiguration) {
  SetIni("Graphic", "Res", "3");
  {
    // Trailing blanks are cut; a long line and a line after the 35 stay.
    std::string bconf = Read("bconf");
    // Both replacements count exact lengths: "Zeile 7 der Konfiguration" has 25 characters and
    // "Zeile 12 der Konfiguration" 26, so the CRLF after each stays in place.
    bconf.replace(bconf.find("Zeile 7 der Konfiguration"), 25, "Zeile 7 der Konfiguration    ");
    bconf.replace(bconf.find("Zeile 12 der Konfiguration"), 26, "Zeile 12 " + std::string(90, 'L'));
    bconf += "Zeile 36\r\n";
    ASSERT_EQ(WriteFileAtomic(Folder() / "bconf", bconf), "");
  }
  const std::string iniBefore = Read("vendrix.ini");
  const std::string bconfBefore = Read("bconf");
  const auto r = Open("screen 1024 768\n");
  EXPECT_EQ(r.status, console::kScriptUsedUp) << r.reason;

  const IniFile ini = IniFile::Load(Folder() / "vendrix.ini");
  EXPECT_EQ(ini.get("Graphic", "Res"), "2");
  for (const char* k : {"xpixels", "x"}) EXPECT_EQ(ini.get("Graphic", k), "800") << k;
  for (const char* k : {"ypixels", "y"}) EXPECT_EQ(ini.get("Graphic", k), "600") << k;
  // Every other line stays as it was.
  IniFile expected = IniFile::FromText(iniBefore);
  // Only Res is changed in the expected text, so the comparison also demands that the size keys
  // read 800 and 600 before the start.
  expected.set("Graphic", "Res", "2");
  EXPECT_EQ(Read("vendrix.ini"), expected.text());

  std::string bconf = Read("bconf");
  std::string expectedBconf = bconfBefore;
  expectedBconf.replace(expectedBconf.find("Konfiguration    "), 17, "Konfiguration");
  expectedBconf.replace(expectedBconf.find("Zeile 3 "), std::string("Zeile 3 der Konfiguration").size(), "0 599 799 0");
  expectedBconf.replace(expectedBconf.find("Zeile 4 "), std::string("Zeile 4 der Konfiguration").size(), "   1.000");
  EXPECT_EQ(bconf, expectedBconf);
}

TEST_F(WindowSetupTest, LargerOrUnlistedScreensChangeNothing) {
  SetIni("Graphic", "Res", "3");
  const std::string iniBefore = Read("vendrix.ini");
  const std::string bconfBefore = Read("bconf");
  // One screen is larger and one has an unusual height; both files must stay byte for byte the
  // same in either case.
  for (const char* screen : {"screen 1280 1024\n", "screen 1280 720\n"}) {
    Open(screen);
    EXPECT_EQ(Read("vendrix.ini"), iniBefore) << screen;
    EXPECT_EQ(Read("bconf"), bconfBefore) << screen;
  }
}

TEST_F(WindowSetupTest, WindowOpensGreyWithTitleMenuTimerAndClock) {
  int x = 0, y = 0;
  const auto r = console::RunScripted("time 1999-03-05 09:05:07\ntick\n", [&] {
    iniqwwin("Mauerwerk", "K.734");
    maske()[kClockMode] = 1;
    // A shown value of -1 is set before the first tick, so that the clock has no earlier state to
    // match.
    maske()[kClockShown] = -1;
    char text[81] = {};
    for (;;) {
      std::int32_t s, c, k;
      if (WaitForEvent(s, c, k, text) && k == kEventTimer) Lmtime();
      // The position is read inside the loop because control never gets past it; the last values
      // written are the ones checked below.
      x = console::Current().frame().x;
      y = console::Current().frame().y;
    }
    return 0;
  });
  console::Console& c = console::Current();
  int w, h;
  c.childSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(c.surface().pixel(400, 300), 0xC0C0C0u);
  EXPECT_EQ(r.frame.caption(), "Vendrix Tragwerksplanung - [Mauerwerk]");
  EXPECT_TRUE(r.frame.shown);
  // The frame is centred with its borders included: 806 by 644 around the 800 by 600 child gives x
  // = 109 and y = 62.
  EXPECT_EQ(x, (1024 - 806) / 2);
  EXPECT_EQ(y, (768 - 644) / 2);
  ASSERT_TRUE(r.frame.menu);
  EXPECT_TRUE(r.frame.menu->has(121));
  // Clock mode 1 shows the date; the text is compared from the second column of row 25.
  EXPECT_EQ(c.surface().rowText(25).substr(1, 10), "05.03.1999");
  EXPECT_EQ(qwmeta().font.trimmed(), "t'Terminal'h18w10b");
  EXPECT_EQ(c.surface().font().height, 18);
  EXPECT_EQ(qwmeta().childWidth, 800);
}

// The window stays hidden only when three things meet: the print action, exactly one argument and
// program K.734. The later runs change the program and then the argument count, and the frame is
// shown again.
TEST_F(WindowSetupTest, PrintChainingHandsTheWindowToTheInputList) {
  WindowStart start;
  start.printAction = true;
  start.args = {"WAND-17-OBERGESCHOSS"};
  auto r = Open("", "K.734", start);
  EXPECT_FALSE(r.frame.shown);
  const auto calls = tessera_.calls("Create_Listen_der_Eingabe_Dialog");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[0], "734");
  // The 20 characters of the argument are cut to 16, and the program is passed as 734 without its
  // "K." prefix.
  EXPECT_EQ(calls[0].args[2], "WAND-17-OBERGESC");

  tessera_.Clear();
  r = Open("", "K.513", start);
  EXPECT_TRUE(r.frame.shown);
  EXPECT_TRUE(tessera_.calls("Create_Listen_der_Eingabe_Dialog").empty());
  start.args.push_back("ZWEI");  // two arguments: placed normally
  r = Open("", "K.734", start);
  EXPECT_TRUE(r.frame.shown);
}

// Since the loop in Open never returns, status 0 means the start itself ended the run, without a
// frame or a message.
TEST_F(WindowSetupTest, SecondInstanceEndsSilently) {
  tessera_.Script("Is_Another_APP_Runing", 1);
  const auto r = Open("key a\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.frame.shown);
  EXPECT_TRUE(r.dialogs.empty());
}

TEST_F(WindowSetupTest, MissingWindowSizeIsNamedAndEndsTheProgram) {
  SetIni("Graphic", "ypixels", "0");
  const auto r = Open("key a\n");
  EXPECT_NE(r.status, 0);
  // The script still holds a key, so this line tells a deliberate end with an error from a run
  // that merely ran out of events.
  EXPECT_NE(r.status, console::kScriptUsedUp);
  ASSERT_EQ(r.dialogs.size(), 1u);
  EXPECT_NE(r.dialogs[0].texts[0].find("ypixels"), std::string::npos);
  EXPECT_NE(r.dialogs[0].texts[0].find("vendrix.ini"), std::string::npos);
  EXPECT_FALSE(r.frame.shown);
}

// A failed library load costs the title and the menu but not the keyboard: the scripted key must
// still come through as one event.
TEST_F(WindowSetupTest, WithoutResourceLibraryTheKeysStillArrive) {
  resources::SetResourceLoadFailure(true);
  std::vector<testing::Ev> seen;
  const auto r = console::RunScripted("key a\n", [&] {
    iniqwwin("Mauerwerk", "K.734");
    char text[81] = {};
    for (;;) {
      std::int32_t s, c, k;
      if (WaitForEvent(s, c, k, text)) seen.push_back({s, c, k});
    }
    return 0;
  });
  EXPECT_EQ(r.frame.frameTitle, "");
  EXPECT_FALSE(r.frame.menu);
  EXPECT_EQ(seen, (std::vector<testing::Ev>{{30, 'a', 1}}));
}

TEST_F(WindowSetupTest, UnusableFontOfClassTwoFallsBackToHeight18) {
  // The height is missing between h and w; the width 9 is valid and must survive the fallback.
  SetIni("SVGAFont", "Font_32", "t'Terminal'hw9b");
  Open("");
  EXPECT_EQ(qwmeta().font.trimmed(), "t'Terminal'h18w9b");
  EXPECT_EQ(qwmeta().font3.trimmed(), "t'Terminal'h18w9b");
  EXPECT_EQ(console::Current().surface().font().width, 9);
}

TEST_F(WindowSetupTest, EndmskStopsTheTimerAndFreesTheLibrary) {
  bool released = false;
  // The callback captures a local variable by reference, so it has to be removed again before the
  // test returns.
  SetScreenImageRelease([&] { released = true; });
  int timerBefore = 0;
  console::RunScripted("", [&] {
    iniqwwin("Mauerwerk", "K.734");
    // Read before Endmsk, which sets the period to 0.
    timerBefore = console::Current().timerPeriod();
    Endmsk();
    return 0;
  });
  SetScreenImageRelease(nullptr);
  EXPECT_EQ(timerBefore, 500);
  EXPECT_EQ(console::Current().timerPeriod(), 0);
  EXPECT_TRUE(console::Current().frame().closeWithoutPrompt);
  EXPECT_TRUE(released);
  EXPECT_FALSE(qwmeta().library);
  EXPECT_EQ(GetColourDepth(), 32);
  EXPECT_EQ(GetWindowsPlatform(), 0);
}

// Runs without a script: the front end is attached before iniqwwin so that the start acts on the
// real window, and Lmtime is called by hand in place of a tick.
TEST_F(WindowSetupTest, RealWindowShowsTheGreyChildTheMenuAndTheClock) {
  testing::App();
  console::Console& c = console::Current();
  c.reset();
  console::FakeServices fake;
  fake.setTime({1999, 3, 5, 9, 5, 7, 0});
  c.setServices(&fake);
  {
    console::FrameWindow w(c);
    c.setFrontEnd(&w);
    iniqwwin("Mauerwerk", "K.734");
    maske()[kClockMode] = 0;
    maske()[kBottomRow] = 25;
    maske()[kClockShown] = -1;
    Lmtime();
    // Showing and laying out widgets is done through Qt's event queue, so visibility and sizes are
    // checked only after some rounds of it.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Vendrix Tragwerksplanung - [Mauerwerk]");
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_EQ(w.menuBar()->actions().size(), 5);
    EXPECT_EQ(w.view()->size(), QSize(800, 600));
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString((fs::path(::testing::TempDir()) / "vx_window.png").string())));
    // The child's centre is first mapped into window coordinates, past menu and borders, then
    // scaled, because a grabbed image is measured in device pixels.
    const QPoint centre = w.view()->mapTo(&w, QPoint(400, 300));
    EXPECT_EQ(shot.pixelColor(centre * shot.devicePixelRatio()), QColor(192, 192, 192));
    EXPECT_EQ(c.surface().rowText(25).substr(1, 10), " 09:05:07 ");
    // The window is destroyed at the end of this block, so the console must let go of it first;
    // the fake services live on until they are detached below.
    c.setFrontEnd(nullptr);
  }
  c.setServices(nullptr);
}

// Program number 70 reaches the dialog as 70 - 64 = 6. The second half repeats the command without
// a library and expects no dialog.
TEST_F(WindowSetupTest, AboutBoxTakesTheProgramNumberLess64AndNeedsTheLibrary) {
  SetAboutProgramNumber(70);
  Open("menu 127\n");
  auto calls = tessera_.calls("AboutVendrixQuickWinDlg");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args[1], "6");
  tessera_.Clear();
  Endmsk();  // a new process: the library is loaded anew, and fails
  resources::SetResourceLoadFailure(true);
  Open("menu 127\n");
  EXPECT_TRUE(tessera_.calls("AboutVendrixQuickWinDlg").empty());
  // The number is not part of the fixture, so it is put back by hand.
  SetAboutProgramNumber(0);
}

class HelpTest : public WindowSetupTest {};

// Three commands give two opened files and one message, because onld0012.hlp is the one that is
// not created here.
TEST_F(HelpTest, HelpCommandsOpenFilesOfTheHelpDirectoryAndNameMissingOnes) {
  std::ofstream(Folder() / "hilfe" / "Onld0104.hlp") << "x";
  std::ofstream(Folder() / "hilfe" / "onld0734.hlp") << "x";
  const auto r = Open("key Ctrl+i\nmenu 115\nmenu 112\n");
  ASSERT_EQ(r.helpFiles.size(), 2u);
  EXPECT_EQ(r.helpFiles[0].filename(), "Onld0104.hlp");
  EXPECT_EQ(r.helpFiles[1].filename(), "onld0734.hlp");  // from helpvend.ini, section K.734
  ASSERT_EQ(r.dialogs.size(), 1u);
  EXPECT_NE(r.dialogs[0].texts[0].find("onld0012.hlp"), std::string::npos);
}

TEST_F(HelpTest, GreyKeyboardHelpIgnoresCtrlI) {
  const auto r = console::RunScripted("key Ctrl+i\n", [&] {
    iniqwwin("Mauerwerk", "K.734");
    // Must follow iniqwwin, which sets up the menu; the key is then ignored without even a message
    // about a missing file.
    EnableMenuCommand(0, kCmdKeyboardHelp);
    char text[81] = {};
    for (;;) {
      std::int32_t s, c, k;
      WaitForEvent(s, c, k, text);
    }
    return 0;
  });
  EXPECT_TRUE(r.helpFiles.empty());
  EXPECT_TRUE(r.dialogs.empty());
}

TEST_F(HelpTest, CalculatorComesFromTheIniOrAMessageSaysWhy) {
  const fs::path calc = Folder() / "rechner";
  std::ofstream(calc) << "#!/bin/sh\n";
  // A null message marks the case where the calculator starts. An empty ini value must be reported
  // by its key, Rechner, and an unknown program by the value itself.
  struct Case { std::string value; bool started; const char* message; };
  const Case cases[] = {
      {calc.string(), true, nullptr},
      {"", false, "Rechner"},
      {"kein-solcher-rechner-xyz", false, "kein-solcher-rechner-xyz"},
  };
  for (const Case& c : cases) {
    SetIni("Programme", "Rechner", c.value.c_str());
    const auto r = Open("menu 113\n");
    EXPECT_EQ(r.calculators.size(), c.started ? 1u : 0u) << c.value;
    if (c.message) {
      ASSERT_EQ(r.dialogs.size(), 1u) << c.value;
      EXPECT_NE(r.dialogs[0].texts[0].find(c.message), std::string::npos) << r.dialogs[0].texts[0];
    }
  }
}

}  // namespace
}  // namespace vx
