/*
 * Checks how keys, menu commands, the close box, the timer, the mouse and the clipboard turn into
 * the three event words that WaitForEvent returns. Input comes in two ways: as a script run
 * without a window through Events, or as Qt events sent to a RealWindow and read back with Drain.
 * One key table feeds both ways, so they are held to the same words. The console and its store are
 * shared by the whole process, and the procedures are installed anew for each run before any input
 * is read.
 */
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>

#include "runtime/text.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

using testing::Ev;
using testing::Events;

// One key in both notations, with the events that either way must produce. An empty list means
// that the key is swallowed without an event.
struct KeyCase {
  const char* script;  // the key as the script names it
  Qt::Key qtKey;       // the same key as the window gets it
  Qt::KeyboardModifiers qtMods;
  const char* qtText;  // UTF-8
  std::vector<Ev> expected;
};

const std::vector<KeyCase>& KeyCases() {
  // The third word sorts the keys: 1 for characters, Enter and Esc, 2 for a character with Alt, 3
  // for Tab, cursor keys, Del and F1. Characters are code page 850 bytes, so ä is 0x84. Ctrl+Alt
  // counts as AltGr and gives a plain character, whereas Ctrl+x gives nothing.
  static const std::vector<KeyCase> cases = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", {{9, 0, 3}}},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", {{9, 0, 3}}},
      {"Up", Qt::Key_Up, Qt::NoModifier, "", {{72, 38, 3}}},
      {"Del", Qt::Key_Delete, Qt::NoModifier, "", {{83, 46, 3}}},
      {"F1", Qt::Key_F1, Qt::NoModifier, "", {{59, 112, 3}}},
      {"F5", Qt::Key_F5, Qt::NoModifier, "", {}},
      {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", {{28, 13, 1}}},
      {"Esc", Qt::Key_Escape, Qt::NoModifier, "\x1b", {{1, 27, 1}}},
      {"KPEnter", Qt::Key_Enter, Qt::KeypadModifier, "\r", {{28, 13, 1}}},
      {"KPDivide", Qt::Key_Slash, Qt::KeypadModifier, "/", {{8, 47, 1}}},
      {"KP3", Qt::Key_3, Qt::KeypadModifier, "3", {{81, '3', 1}}},
      {"a", Qt::Key_A, Qt::NoModifier, "a", {{30, 'a', 1}}},
      {"ä", Qt::Key_Adiaeresis, Qt::NoModifier, "ä", {{40, 0x84, 1}}},
      {"Alt+y", Qt::Key_Y, Qt::AltModifier, "y", {{21, 'y', 2}}},
      {"Alt+z", Qt::Key_Z, Qt::AltModifier, "z", {{44, 'z', 2}}},
      {"Alt+1", Qt::Key_1, Qt::AltModifier, "1", {{120, '1', 2}}},
      {"Alt+ß", Qt::Key_ssharp, Qt::AltModifier, "ß", {{130, 0xE1, 2}}},
      {"Alt+KP7", Qt::Key_7, Qt::AltModifier | Qt::KeypadModifier, "7", {{126, '7', 2}}},
      {"Alt+KP0", Qt::Key_0, Qt::AltModifier | Qt::KeypadModifier, "0", {{129, '0', 2}}},
      {"Alt+Up", Qt::Key_Up, Qt::AltModifier, "", {}},
      {"Ctrl+x", Qt::Key_X, Qt::ControlModifier, "\x18", {}},
      {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, "\n", {}},
      {"@", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", {{3, '@', 1}}},  // AltGr+Q
  };
  return cases;
}

TEST(KeyTableTest, HeadlessScriptGivesTheEventWords) {
  for (const KeyCase& c : KeyCases())
    EXPECT_EQ(Events(std::string("key ") + c.script + "\n"), c.expected) << c.script;
}

TEST(KeyTableTest, RealWindowGivesTheSameEventWords) {
  for (const KeyCase& c : KeyCases()) {
    // A new window for each key resets the console, so no event of an earlier key is left in the
    // queue.
    testing::RealWindow real;
    real.window().show();
    // Click sends a press and a release; as one event at most is expected, the release must add
    // none.
    QTest::sendKeyEvent(QTest::Click, real.window().view(), c.qtKey, QString::fromUtf8(c.qtText), c.qtMods);
    EXPECT_EQ(real.Drain(), c.expected) << c.script;
  }
}

TEST(KeyTableTest, RealWindowRepeatsCursorKeysOnly) {
  testing::RealWindow real;
  for (auto [key, text] : {std::pair{Qt::Key_Down, ""}, std::pair{Qt::Key_A, "a"}})
    for (bool repeat : {false, true, true}) {
      // Built by hand because the repeat flag has to be set: one true press and two repeats, of
      // which Down yields three events and the letter one.
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
      QApplication::sendEvent(real.window().view(), &press);
    }
  EXPECT_EQ(real.Drain(), (std::vector<Ev>{{80, 40, 3}, {80, 40, 3}, {80, 40, 3}, {30, 'a', 1}}));
}

// Every item of the real window's menu, and one by its text.
std::vector<QAction*> MenuItems(console::FrameWindow& w) {
  std::vector<QAction*> items;
  // Goes one level deep and relies on every entry of the menu bar having a popup.
  for (QAction* popup : w.menuBar()->actions())
    for (QAction* a : popup->menu()->actions()) items.push_back(a);
  return items;
}
void Trigger(console::FrameWindow& w, const char* text) {
  // Compares the start of the text only and triggers each match; if nothing matches, nothing
  // happens and the test notices it by the missing event.
  for (QAction* a : MenuItems(w))
    if (a->text().startsWith(QString::fromUtf8(text))) a->trigger();
}

TEST(KeyTableTest, RealWindowMenuHasNoShortcutsAndItsCommandsCloseAndTimerGiveEvents) {
  testing::RealWindow real;
  console::FrameWindow& w = real.window();
  ASSERT_FALSE(MenuItems(w).empty());
  for (QAction* a : MenuItems(w)) {
    // Qt would hand a shortcut's key to the menu instead of the view, and the window procedure
    // would never see it. An ampersand would likewise create an Alt key.
    EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
    EXPECT_FALSE(a->text().contains('&')) << a->text().toStdString();
  }
  Trigger(w, "Beenden");
  w.close();
  console::Current().startTimer(20);
  // At 20 ms about six ticks fall due in this time, yet only one event may be waiting.
  QTest::qWait(120);  // ticks that wait in the queue are one
  // Stopped before the queue is read, so that no further tick can arrive while it is drained.
  console::Current().stopTimer();
  EXPECT_EQ(real.Drain(), (std::vector<Ev>{{27, 0, 1}, {27, 0, 1}, {0, 0, 20111}}));
}

TEST(KeyTableTest, RealWindowPastesCopiesAndClicks) {
  testing::RealWindow real;
  console::FrameWindow& w = real.window();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Maß"));
  Trigger(w, "Einfügen");
  // The literal is split because b and e are hex digits and would be read as part of the escape.
  console::Current().store().setFieldText("\x9A" "bersicht");
  Trigger(w, "Kopieren");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "Übersicht");
  QTest::mouseClick(w.view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 28));
  std::vector<std::array<int, 3>> mouse;
  std::string pasted;
  const auto seen = real.Drain([&](const Ev& e, const char* text) {
    if (e.kind == -99) pasted = text;
    if (e.kind != 31300) return;
    // The mouse state is read between two waits, while it still belongs to the event just
    // delivered.
    std::int32_t x, y, b;
    ReadMouseState(x, y, b);
    mouse.push_back({x, y, b});
  });
  // One click gives two mouse events, press and release, whose button words are 1 and 0.
  EXPECT_EQ(seen, (std::vector<Ev>{{13, 0, -99}, {0, 0, 31300}, {0, 0, 31300}}));
  EXPECT_EQ(pasted, "Ma\xE1");
  EXPECT_EQ(mouse, (std::vector<std::array<int, 3>>{{20, 28, 1}, {20, 28, 0}}));
}

// The script's 5 counts the repeats after the first press, so Down gives 1 + 5 = 6 events.
TEST(EventWordsTest, CharacterKeysRepeatOnceAndCursorKeysOnEveryRepeat) {
  EXPECT_EQ(Events("repeat a 5\n"), (std::vector<Ev>{{30, 'a', 1}}));
  EXPECT_EQ(Events("repeat Down 5\n"), std::vector<Ev>(6, Ev{80, 40, 3}));
}

// Both ways out give the same words, so the reader cannot tell the close box from command 108.
TEST(EventWordsTest, CloseBoxAndExitCommandGiveEscape) {
  EXPECT_EQ(Events("close\nmenu 108\n"), (std::vector<Ev>{{27, 0, 1}, {27, 0, 1}}));
}

TEST(EventWordsTest, F11FollowsTheSaveCommandAndF12AlwaysAsksForTheProject) {
  console::ScriptedResult r;
  // With the save command off F11 gives nothing, while F12 still opens dialog 113; cancelling that
  // adds no event.
  EXPECT_EQ(Events("key F11\nkey F12\nanswer 113 cancel\n", &r, [] { EnableSaveCommand(0); }), std::vector<Ev>{});
  ASSERT_EQ(r.dialogs.size(), 1u);
  EXPECT_EQ(r.dialogs[0].resource, 113);
  // Switched off and on again, so that the return to the enabled state is tested and not just the
  // starting state.
  EXPECT_EQ(Events("key F11\nmenu 118\n", nullptr, [] { EnableSaveCommand(0); EnableSaveCommand(1); }),
            (std::vector<Ev>{{0, 0, 20113}, {0, 0, 20113}}));
  EXPECT_EQ(Events("menu 118\nmenu 114\n", nullptr, [] { EnableSaveCommand(0); }), std::vector<Ev>{});
}

TEST(EventWordsTest, CharacterOutsideTheCodePageBeepsAndGivesNothing) {
  console::ScriptedResult r;
  // Neither the euro sign nor the Cyrillic letter exists in code page 850, which makes two beeps;
  // the letter a between them still gets through.
  EXPECT_EQ(Events("key €\ntype aЖ\n", &r), (std::vector<Ev>{{30, 'a', 1}}));
  EXPECT_EQ(r.beeps, 2);
}

TEST(ClipboardTest, PasteDeliversTheFirst80Characters) {
  std::string text;
  // The cut falls after 60 + 9 + 11 characters. The umlauts lie before it, so counting UTF-8 bytes
  // instead of characters would cut too early.
  const std::string clip = std::string(60, 'x') + "Übergröße" + std::string(31, 'y');  // 100 characters
  EXPECT_EQ(Events("clipboard " + clip + "\nmenu 110\n", nullptr, {}, "", &text), (std::vector<Ev>{{13, 0, -99}}));
  EXPECT_EQ(text, Utf8ToCp850(clip).substr(0, 80));
  // An empty clipboard gives no event; Ctrl+V is the same command.
  EXPECT_EQ(Events("menu 110\n"), std::vector<Ev>{});
  EXPECT_EQ(Events("clipboard ab\nkey Ctrl+v\n").size(), 1u);
}

TEST(ClipboardTest, CopyConvertsTheFieldTextAndCutsIt) {
  struct Case { std::string field, clipboard; };
  // Events already limits the field to 80 bytes, and of those the copy passes on 79.
  const Case cases[] = {
      {"\x9A" "bersicht", "Übersicht"},
      {std::string(90, 'w'), std::string(79, 'w')},
  };
  for (const Case& c : cases) {
    console::ScriptedResult r;
    Events("menu 109\n", &r, {}, c.field);
    EXPECT_EQ(r.clipboard, c.clipboard);
    Events("key Ctrl+c\n", &r, {}, c.field);
    EXPECT_EQ(r.clipboard, c.clipboard);
  }
}

TEST(MenuStatesTest, GreyCommandsStayGreyAfterMinimiseAndRestore) {
  bool grey118 = false, grey120 = false, grey119 = true;
  bool menuBack = false;
  const console::ScriptedResult r = console::RunScripted("minimise\nrestore\n", [&] {
    testing::InstallProcedures();
    EnableMenuCommand(0, 118);
    EnableMenuCommand(0, 120);
    EnableMenuCommand(0, 119);
    // 119 is made grey and enabled again, so it must end up enabled, and the 7 that follows must
    // not alter that.
    EnableMenuCommand(1, 119);
    EnableMenuCommand(7, 119);  // neither 0 nor 1: nothing
    char text[81] = {};
    std::int32_t s, c, k;
    // The wait loop ends by an exception once the script is used up. The states are read at that
    // moment, and the exception is thrown on so that RunScripted can finish the run.
    try {
      for (;;) WaitForEvent(s, c, k, text);
    } catch (...) {
      auto& store = console::Current().store();
      grey118 = store.commandGrey(118);
      grey120 = store.commandGrey(120);
      grey119 = store.commandGrey(119);
      menuBack = console::Current().frame().menu.has_value();
      throw;
    }
    return 0;
  });
  EXPECT_TRUE(grey118);
  EXPECT_TRUE(grey120);
  EXPECT_FALSE(grey119);
  EXPECT_TRUE(menuBack);
  EXPECT_FALSE(r.frame.minimised);
  MenuStates states{};
  SaveMenuStates(states);  // the order of the seven commands
  // The two ones are the grey commands 118 and 120.
  EXPECT_EQ(states, (MenuStates{1, 0, 0, 0, 1, 0, 0}));
}

// Stands in for the project store: it always reports C, HAUS, 17 as current and records the
// directory asked for and each project set.
class FakeProjects : public ProjectService {
 public:
  bool ReadProjectOfPath(const std::string& dir, ProjectChoice& current) override {
    directory = dir;
    current = ProjectChoice{'C', "HAUS", 17};
    return true;
  }
  void SetCurrentProject(const ProjectChoice& chosen) override { set.push_back(chosen); }
  std::string directory;
  std::vector<ProjectChoice> set;
};

TEST(ChangeProjectTest, OnlyAnotherProjectIsSetAndPosted) {
  struct Case { const char* script; bool locked; std::vector<Ev> events; std::size_t sets; };
  // In the first case the drive is typed as a small c and still counts as the current project, so
  // nothing is set or posted.
  const Case cases[] = {
      {"key F12\nanswer 113 ok 1=c 2=17\n", false, {}, 0},                 // the current one
      {"menu 119\nanswer 113 ok 1=D 2=3 3=NEU\n", false, {{27, 0, 20112}}, 1},
      {"menu 119\nanswer 113 ok 1=D 2=3\n", true, {}, 0},                  // the lock word holds it
      {"menu 119\nanswer 113 cancel\n", false, {}, 0},
  };
  for (const Case& c : cases) {
    FakeProjects projects;
    SetProjectService(&projects);
    // Set in the callback, because InstallProcedures clears the lock at the start of the run.
    const auto events = Events(c.script, nullptr, [&] { console::Current().store().setChangeProjectLock(c.locked); });
    // The service is a local object of this pass, so the pointer must be taken back before it goes
    // out of scope.
    SetProjectService(nullptr);
    EXPECT_EQ(events, c.events) << c.script;
    // Must hold before set[0] is read below.
    ASSERT_EQ(projects.set.size(), c.sets) << c.script;
    if (c.sets) {
      EXPECT_EQ(projects.set[0].drive, 'D');
      EXPECT_EQ(projects.set[0].number, 3);
      EXPECT_EQ(projects.set[0].name, "NEU");
      EXPECT_EQ(projects.directory, "C:\\PROJ\\17");
    }
  }
}

TEST(MouseTest, ClickGivesMouseEventsAndReadMouseStateTellsTheButtons) {
  std::vector<std::array<int, 3>> states;
  console::RunScripted("click 3 2\nclick 3 2 right\nmove 7 9\n", [&] {
    testing::InstallProcedures();
    char text[81] = {};
    for (;;) {
      std::int32_t s, c, k, x, y, b;
      // A wait may return without an event; its words are then not to be used.
      if (!WaitForEvent(s, c, k, text)) continue;
      EXPECT_EQ(k, 31300);
      ReadMouseState(x, y, b);
      states.push_back({x, y, b});
    }
    return 0;
  });
  // 640 x 480 pixels, cells of 8 x 19.2: the centre of row 2, column 3 is (20, 28).
  const std::vector<std::array<int, 3>> expected = {
      {20, 28, 1}, {20, 28, 0}, {20, 28, 0}, {20, 28, 2}, {7, 9, -1}};
  EXPECT_EQ(states, expected);
}

}  // namespace
}  // namespace vx
