/*
 * Tests scripted runs without a window, then the program runner with and without a script. The
 * first tests check the script and key parsers alone. The later ones pass a logic function to
 * RunScripted() or runProgram() and judge the run by its exit status, the events seen, the dialogs
 * logged and the files left behind. InstallEcho() stands in for the program's window procedures by
 * turning key and timer messages into queue events.
 */
#include "platform/console/headless.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

#include "platform/console/run.h"

namespace vx::console {
namespace {

// One script holds all the actions, with both line endings. The comment line yields no action, so
// 19 remain, and the indices below follow script order.
TEST(ScriptTest, ParsesEveryActionAndNamesTheBadLine) {
  std::string error;
  auto s = ParseScript(
      "# comment\r\n"
      "screen 800 600\n"
      "time 1999-03-05 08:07:06\n"
      "key Alt+Y\n"
      "repeat Down 5\n"
      "type Äb c\n"
      "click 10 3 right\n"
      "press 1 1\nrelease\nmove 5 6\ntick\ntick 4\n"
      "clipboard  two  blanks\n"
      "menu 110\nclose\nminimise\nrestore\n"
      "answer 113 ok 1=C 2=17\nanswer box no\n"
      "dump after\n",
      &error);
  ASSERT_TRUE(s) << error;
  ASSERT_EQ(s->size(), 19u);
  const auto& v = *s;
  EXPECT_EQ(v[0].a, 800);
  EXPECT_EQ(v[1].time.day, 5);
  EXPECT_EQ(v[1].time.second, 6);
  EXPECT_TRUE(v[2].key.alt);
  EXPECT_EQ(v[2].key.ch, U'Y');
  EXPECT_EQ(v[3].key.key, Key::kDown);
  EXPECT_EQ(v[3].a, 5);
  EXPECT_EQ(v[4].text, "Äb c");
  EXPECT_TRUE(v[5].right);
  EXPECT_EQ(v[5].a, 10);
  // A tick without a number counts as one.
  EXPECT_EQ(v[9].a, 1);
  EXPECT_EQ(v[10].a, 4);
  // One blank after the word separates it from the text; the second belongs to the text.
  EXPECT_EQ(v[11].text, " two  blanks");
  EXPECT_EQ(v[16].dialog, 113);
  EXPECT_EQ(v[16].result, 1);
  ASSERT_EQ(v[16].fields.size(), 2u);
  EXPECT_EQ(v[16].fields[1].second, "17");
  // An answer to a message box has dialog 0, and "no" becomes result 7.
  EXPECT_EQ(v[17].dialog, 0);
  EXPECT_EQ(v[17].result, 7);

  const char* bad[] = {"key Hyper", "screen 0 600", "time 1999-13-01 00:00:00", "tick -1", "tick 2147483647",
                       "answer 113", "dump ../x", "jump 3"};
  for (const char* line : bad) {
    error.clear();
    EXPECT_FALSE(ParseScript(std::string("tick\n") + line, &error)) << line;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(ScriptTest, KeyNames) {
  struct Case { const char* name; Key key; char32_t ch; bool alt, ctrl, shift; };
  // Shift turns a letter into its capital and stays set, while Ctrl leaves the letter as it is.
  // Named keys carry no character.
  const Case cases[] = {
      {"Enter", Key::kEnter, 0, false, false, false}, {"F12", Key::kF12, 0, false, false, false},
      {"KP7", Key::kKP7, 0, false, false, false},     {"Ctrl+c", Key::kChar, U'c', false, true, false},
      {"Shift+Tab", Key::kTab, 0, false, false, true}, {"Alt+KP0", Key::kKP0, 0, true, false, false},
      {"ß", Key::kChar, U'ß', false, false, false},   {"Shift+a", Key::kChar, U'A', false, false, true},
  };
  for (const Case& c : cases) {
    auto k = ParseKeyName(c.name);
    ASSERT_TRUE(k) << c.name;
    EXPECT_EQ(k->key, c.key) << c.name;
    EXPECT_EQ(k->ch, c.ch) << c.name;
    EXPECT_EQ(k->alt, c.alt) << c.name;
    EXPECT_EQ(k->ctrl, c.ctrl) << c.name;
    EXPECT_EQ(k->shift, c.shift) << c.name;
  }
  EXPECT_FALSE(ParseKeyName("F13"));
  EXPECT_FALSE(ParseKeyName("ab"));
}

// A logic that reads the raw events of the queue, with a child procedure that
// posts one event per key press (the program's procedures come with the screen layer).
void InstallEcho() {
  // Key repeats are dropped, so a held key counts once. The capture-less lambda reaches the
  // running program through Current().
  Current().installProcedures(nullptr, [](const WindowMessage& m) {
    if (m.type == WindowMessage::kKey && !m.key.repeat)
      Current().queue().post(EventRecord{static_cast<int>(m.key.ch), 0, 1, 258, {}, {}, {}});
    if (m.type == WindowMessage::kTimer) Current().queue().post(EventRecord{0, 0, kKindTimer, 0, {}, {}, {}});
    return true;
  });
}

// The clock starts at 10:00:00 and is read after the first tick, when it must show 500 ms: one
// tick moves it by half a second.
TEST(HeadlessRunTest, ActionsComeOnlyWhenTheLogicWaitsAndAUsedUpScriptEndsTheRun) {
  std::vector<int> seen;
  LocalTime timeAtSecond;
  const ScriptedResult r = RunScripted("time 2001-02-03 10:00:00\nkey a\ntick 2\nkey b\n", [&] {
    InstallEcho();
    // Has no exit of its own; the run ends it when the script is used up, so the return below is
    // not reached.
    for (;;) {
      auto e = Current().queue().wait(std::chrono::seconds(5));
      if (!e) continue;
      seen.push_back(e->kind == kKindTimer ? -1 : e->scan);
      if (seen.size() == 2) timeAtSecond = Current().services().now();
    }
    return 0;
  });
  EXPECT_EQ(r.status, kScriptUsedUp);
  // Both ticks arrive although queued ticks merge, which shows that the second was held back until
  // the logic waited again.
  EXPECT_EQ(seen, (std::vector<int>{'a', -1, -1, 'b'}));  // ticks one by one, not coalesced
  EXPECT_EQ(timeAtSecond.second, 0);
  EXPECT_EQ(timeAtSecond.minute, 0);
  EXPECT_EQ(timeAtSecond.millisecond, 500);
  std::ifstream final(std::filesystem::temp_directory_path() / "final.txt");
  EXPECT_TRUE(final.good());
}

// Two of the four dialogs take their answers from the script, the single-button box needs none,
// and the last has none and ends the run.
TEST(HeadlessRunTest, ResponderAnswersFromTheScriptAndLogsWhatWasShown) {
  int first = 0, second = 0;
  tessera::DialogResult chosen;
  const ScriptedResult r = RunScripted("answer box no\nanswer 113 ok 2=D\n", [&] {
    auto& host = tessera::CurrentDialogHost();
    first = static_cast<int>(host.MessageBox({nullptr, "Frage", "Speichern?", tessera::Buttons::kYesNo}));
    // The literal is split because a hex escape would otherwise swallow the b. Byte 9A is Ü in
    // code page 850, and the log below holds it as UTF-8.
    second = static_cast<int>(host.MessageBox({nullptr, "Hinweis", "\x9A" "bersicht fehlt", tessera::Buttons::kOk}));
    chosen = host.ModalDialog({nullptr, 113, "Projekt", {"Laufwerk"}, {"C", "C"}});
    host.ModalDialog({nullptr, 114, "Auswahl", {}, {}});  // no answer: the run ends here
    return 0;
  });
  EXPECT_EQ(first, 7);
  EXPECT_EQ(second, 1);  // a box with one button needs no answer
  EXPECT_EQ(chosen.button, tessera::Button::kOk);
  // Field numbers in the script start at 1: "2=D" changes the second field and the first keeps its
  // initial C.
  EXPECT_EQ(chosen.fields, (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(r.status, kDialogUnanswered);
  // The unanswered dialog is logged as well, so there are four entries.
  ASSERT_EQ(r.dialogs.size(), 4u);
  EXPECT_EQ(r.dialogs[1].texts[0], "Übersicht fehlt");
  EXPECT_EQ(r.dialogs[2].resource, 113);
  EXPECT_EQ(r.dialogs[2].answerFields[1], "D");
  EXPECT_EQ(r.dialogs[3].resource, 114);
}

TEST(HeadlessRunTest, ResponderRecordsThePictureOfADialogThatPaintsOne) {
  SetDialogRenderer(109, [](const tessera::DialogRequest& r) {
    QImage img(40, 20, QImage::Format_RGB32);
    // Red appears only if the request reached the renderer with its text, which the pixel check
    // below relies on.
    img.fill(r.texts.empty() ? Qt::white : Qt::red);
    return img;
  });
  const ScriptedResult r = RunScripted("answer 109 ok\n", [] {
    tessera::CurrentDialogHost().ModalDialog({nullptr, 109, "Hilfe", {"Bild"}, {}});
    return 0;
  });
  // The renderer is registered outside the run, so it is removed here to keep it from later tests.
  SetDialogRenderer(109, nullptr);
  ASSERT_EQ(r.dialogs.size(), 1u);
  ASSERT_EQ(r.dialogs[0].picture.size(), QSize(40, 20));
  EXPECT_EQ(r.dialogs[0].picture.pixelColor(5, 5), QColor(Qt::red));
}

TEST(HeadlessRunTest, ProgramEndGivesTheExitStatusAndABadScriptDoesNotRun) {
  // The logic ends before it waits, so its own status 9 counts and not that of a used-up script.
  EXPECT_EQ(RunScripted("", [] () -> int { throw ProgramEnd(9, "Ende"); }).status, 9);
  bool ran = false;
  // The misspelt action is found while parsing: the status is 2 and the logic is not called.
  const ScriptedResult bad = RunScripted("kee a\n", [&] { ran = true; return 0; });
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(ran);
  EXPECT_NE(bad.reason.find("line 1"), std::string::npos);
}

}  // namespace
}  // namespace vx::console

namespace vx::console {
namespace {

// Points the runner at a script file and a dump directory through the environment. Both variables
// are removed afterwards, as later tests need a run in the window.
TEST(RunProgramTest, ScriptNamedByTheEnvironmentRunsHeadless) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vx_run_program";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "run.txt") << "# two keys\nkey a\nkey b\n";
  ::setenv("VENDRIX_SCRIPT", (dir / "run.txt").c_str(), 1);
  ::setenv("VENDRIX_DUMP_DIR", dir.c_str(), 1);
  int keys = 0;
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  const int status = runProgram(1, argv, [&](int argc, char**) {
    EXPECT_EQ(argc, 1);
    InstallEcho();
    // Ends when the script is used up; the comment line in the file adds no key, so two are
    // counted.
    for (;;)
      if (Current().queue().wait(std::chrono::seconds(5))) ++keys;
    return 0;
  });
  ::unsetenv("VENDRIX_SCRIPT");
  ::unsetenv("VENDRIX_DUMP_DIR");
  EXPECT_EQ(status, kScriptUsedUp);
  EXPECT_EQ(keys, 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "final.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "final.txt"));
}

}  // namespace
}  // namespace vx::console

namespace vx::console {
namespace {

// Without a script the program runs in the window: the logic's ticks come
// from the window's timer, and its end closes the window and the event loop
// although the window refuses the close box.
TEST(RunProgramTest, WindowRunEndsWithTheLogicAndGivesItsStatus) {
  ::unsetenv("VENDRIX_SCRIPT");
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  int ticks = 0;
  const int status = runProgram(1, argv, [&](int, char**) -> int {
    InstallEcho();
    Current().setChildSize(320, 200);
    Current().showFrame(0, 0);
    // A tick every 20 ms comes from the window's timer, not from a script.
    Current().startTimer(20);
    while (ticks < 3) {
      auto e = Current().queue().wait(std::chrono::seconds(5));
      // Five seconds without an event make the test fail with status 1 instead of hanging.
      if (!e) return 1;
      if (e->kind == kKindTimer) ++ticks;
    }
    // Thrown on the logic thread, yet runProgram() must return its status to the caller.
    throw ProgramEnd(7, "Ende");
  });
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(status, 7);
}

}  // namespace
}  // namespace vx::console


namespace vx::console {
namespace {

// Dialogs asked for by the logic run modal on the window thread while the
// logic waits; here a timer of the window thread answers them.
TEST(RunProgramTest, WindowRunsTheLogicsDialogsOnTheWindowThread) {
  ::unsetenv("VENDRIX_SCRIPT");
  char name[] = "prog";
  char* argv[] = {name, nullptr};
  tessera::Button box = tessera::Button::kOk;
  tessera::DialogResult dialog;
  const int status = runProgram(1, argv, [&](int, char**) -> int {
    // Has to be called before the dialog is opened, because that call blocks the logic until an
    // answer comes. The lambdas capture by copy since they run after this function has returned;
    // the text pointer stays valid because it refers to a string literal.
    auto answerNext = [](int result, const char* field) {
      Current().frontEnd()->post([=] {
        // The delay lets the dialog open first; the timer then fires inside the dialog's own event
        // loop.
        QTimer::singleShot(50, [=] {
          auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
          if (!d) return;
          // Null for the message box, which has no field to fill.
          if (field)
            for (QLineEdit* e : d->findChildren<QLineEdit*>()) e->setText(QString::fromUtf8(field));
          // Closes the dialog with the given result, as a pressed button would.
          d->done(result);
        });
      });
    };
    answerNext(QMessageBox::No, nullptr);
    box = tessera::CurrentDialogHost().MessageBox({nullptr, "Frage", "Speichern?", tessera::Buttons::kYesNo});
    answerNext(QDialog::Accepted, "Maß");
    dialog = tessera::CurrentDialogHost().ModalDialog({nullptr, 113, "Projekt", {"Name"}, {"alt"}});
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(box, tessera::Button::kNo);
  EXPECT_EQ(dialog.button, tessera::Button::kOk);
  // The text goes in as UTF-8 and comes back in code page 850, where ß is the byte E1.
  EXPECT_EQ(dialog.fields, (std::vector<std::string>{"Ma\xE1"}));
}

}  // namespace
}  // namespace vx::console
