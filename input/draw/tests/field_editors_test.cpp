// The field editors headless: scripts of keys, clicks and pastes against
// fields placed by code as a mask step places them, with the values, texts
// and codes handed back, the cells of each field and the beeps checked.
#include "input/draw/field_editors.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "input/draw/page_end.h"
#include "input/field_services.h"
#include "platform/console/run.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/window_layer.h"

namespace vx::input {
namespace {

using vx::testing::CellAt;

std::string Cells(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

// The load part's calls, with the numbers the test chooses.
struct FakeLoads final : LoadBindingService {
  std::vector<std::int32_t> loadbind;
  std::int32_t own = 3, taken = 8;
  std::int32_t dialogAnswer = 0;  // the number the dialog leaves
  int dialogs = 0, enabled = 0;
  void Loadbind(std::int32_t mode) override { loadbind.push_back(mode); }
  void FreeLoadNumbers(std::int32_t& o, std::int32_t& t) override {
    o = own;
    t = taken;
  }
  void ShowLoadReferenceDialog(std::int32_t& source) override {
    ++dialogs;
    source = dialogAnswer;
  }
  std::int32_t Lmlast(std::span<char>) override { return 0; }
  void EnableLoadCommands() override { ++enabled; }
};

// The grid of resolution class 0 on the run's console (as UseClass sets it
// up, without starting the console afresh: the script drives this one).
void UseGrid() { vx::testing::UseClassOnRunningConsole(0); }

class FieldEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera_.SetDecimalSeparator(',');
    tessera::SetTessera(&tessera_);
    SetLoadBindingService(&loads_);
    SetKeyBarEditor({});
    fieldSourceNumber() = 0;
    keyBarField() = Text<1>();
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    SetLoadBindingService(nullptr);
    SetSaveHook({});
    SetHelpHook({});
    fieldSourceNumber() = 0;
  }

  // Runs logic on a 640 x 350 grid with the window procedures and the mouse.
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    console::ScriptedResult r = console::RunScripted(script, [&] {
      UseGrid();
      vx::testing::InstallProcedures();
      Maske& m = maske();
      m[kMouseFlag] = 1;
      m[kInputState] = 1;
      m[kMouseX] = 320;
      m[kMouseY] = 175;
      for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
      logic();
      return 0;
    });
    return r;
  }

  // A save hook that records the cells of a field at the moment of F11 and
  // leaves the given save status.
  void ProbeOnSave(int row, int column, int length, std::int32_t status = 1) {
    SetSaveHook([=, this] {
      probes_.push_back(Cells(row, column, length));
      saveStatus() = status;
    });
  }

  tessera::RecordingTessera tessera_;
  FakeLoads loads_;
  std::vector<std::string> probes_;
};

// One number field by kind letter and format, left by the script.
TEST_F(FieldEditorTest, NumberFieldsByFormat) {
  struct Case {
    const char* format;
    float value, defaultValue;
    const char* script;
    std::int32_t code;
    float result;
    const char* cells;  // the field after it was left
  };
  const Case cases[] = {
      {"f2.0", 12.6f, 0, "key enter", 0, 13, "13"},
      {"f3.0", -12.5f, 0, "key enter", 0, -13, "-13"},
      {"f6.3", 2, 0, "type 1,5\nkey enter", 0, 1.5f, " 1.500"},
      {"f6.3", 2, 0, "type 7\nkey down", 4, 2, " 2.000"},
      {"f6.3", 2, 0, "type 7\nkey enter", 0, 7, " 7.000"},
      {"f6.3", 2, 4.25f, "type 7\nkey tab", 0, 4.25f, " 4.250"},
      {"f6.3", 2, 4.25f, "type +", 0, 4.25f, " 4.250"},
      {"f3.0", 12, 0, "type 5\nkey up", 2, 12, " 12"},
      {"f3.0", 12, 0, "key pgdn", 1, 12, " 12"},
      {"f3.0", 12, 0, "key pgup", 5, 12, " 12"},
      {"f3.0", 12, 0, "type 5\nkey esc", 3, 12, " 12"},
      {"f3.0", 12, 0, "type 5\nclick 40 12 right", 0, 5, "  5"},
      {"f6.3", 2, 0, "type -1e0\nkey enter", 0, -1, "-1.000"},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = -7;
    const std::string fmt = c.format;
    const auto r = Run(c.script, [&] {
      char text[8] = {};
      Fne(10, 5, static_cast<std::int32_t>(fmt.size()), fmt, c.value, 'N', c.defaultValue, "", code, 0, result, text);
    });
    ASSERT_EQ(r.status, 0) << c.format << " " << c.script << ": " << r.reason;
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_FLOAT_EQ(result, c.result) << c.script;
    EXPECT_EQ(Cells(5, 10, static_cast<int>(std::string(c.cells).size())), c.cells) << c.script;
    EXPECT_EQ(r.beeps, 0) << c.script;
  }
}

// Shown only (mode 1): the display of E-fields and yes/no fields.
TEST_F(FieldEditorTest, ShownFields) {
  struct Case {
    const char* format;
    float value;
    bool yesNo;
    const char* cells;
  };
  const Case cases[] = {
      {"E10.3", 1234.5f, false, "  1234.500"},
      {"E10.3", 123456.0f, false, " 0.123E+06"},
      {"E10.3", -123456.0f, false, "-0.123E+06"},
      {"E10.3", -1234.5f, false, " -1234.500"},
      {"I1", 1, true, "J"},
      {"I1", 0, true, "N"},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = 0;
    const std::string fmt = c.format;
    const std::string cells = c.cells;
    const auto r = Run("", [&] {
      mpull().yesNo = c.yesNo ? 1 : 0;
      Numein(10, 5, static_cast<std::int32_t>(fmt.size()), fmt, c.value, 0, code, 1, result, -1e30f, 1e30f);
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 4);
    EXPECT_EQ(Cells(5, 10, static_cast<int>(cells.size())), cells) << c.value;
    EXPECT_EQ(mpull().yesNo, 0);  // the per-field settings end with the field
  }
}

// Refused entries beep once and bring the old text and value back; the
// field goes on being edited (here until ESC).
TEST_F(FieldEditorTest, RefusedEntries) {
  struct Case {
    const char* format;
    float lower, upper;
    const char* typed;
    const char* cells;
  };
  const Case cases[] = {
      {"I5", -1e30f, 1e30f, "1E99", "   12"},      // too large for an integer
      {"I5", -1e30f, 1e30f, "-2E9", "   12"},
      {"I5", -1e30f, 1e30f, "--5", "   12"},      // no number
      {"F10.3", -1e30f, 1e30f, "1E99", "    12.000"},  // too large for a real
      {"F6.3", -1e30f, 1e30f, "12345", "12.000"},  // does not fit the format
      {"F6.3", 0, 20, "21", "12.000"},             // above the upper limit
      {"F6.3", 0, 20, "-1", "12.000"},             // below the lower limit
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = -7;
    std::string afterRefusal;
    const std::string fmt = c.format;
    const std::string cells = c.cells;
    ProbeOnSave(5, 10, static_cast<int>(cells.size()));
    const auto r = Run(std::string("type ") + c.typed + "\nkey enter\nkey F11\nkey esc", [&] {
      Numein(10, 5, static_cast<std::int32_t>(fmt.size()), fmt, 12, 0, code, 0, result, c.lower, c.upper);
    });
    ASSERT_EQ(r.status, 0) << c.typed << ": " << r.reason;
    EXPECT_EQ(r.beeps, 1) << c.format << " " << c.typed;
    EXPECT_EQ(code, 3) << c.typed;
    EXPECT_FLOAT_EQ(result, 12) << c.typed;
    ASSERT_EQ(probes_.size(), 1u);
    EXPECT_EQ(probes_.back(), cells) << c.typed;  // the old text is back in the field
    probes_.clear();
  }
}

// Numbers are typed from the right; a space deletes the last character; a
// full field beeps and takes the new digit as its last.
TEST_F(FieldEditorTest, CalculatorTyping) {
  ProbeOnSave(5, 10, 5);
  std::int32_t code = -7;
  float result = 0;
  const auto r = Run("type 3\nkey F11\ntype 4\nkey F11\nkey space\nkey F11\ntype 2456\nkey F11\ntype 7\nkey F11\n"
                     "key enter",
                     [&] { Numein(10, 5, 2, "I5", 12, 0, code, 0, result, -1e30f, 1e30f); });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(probes_, (std::vector<std::string>{"    3", "   34", "    3", "32456", "32457"}));
  EXPECT_EQ(r.beeps, 1);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(result, 32457);
}

// Yes/no fields: J and N typed, any other key refused with a beep.
TEST_F(FieldEditorTest, YesNoField) {
  struct Case {
    float value;
    const char* script;
    float result;
    int beeps;
    const char* cell;
  };
  const Case cases[] = {
      {0, "type j\nkey enter", 1, 0, "J"},
      {1, "type n\nkey enter", 0, 0, "N"},
      {1, "type x\ntype 5\nkey enter", 1, 2, "J"},
      {0, "type 1\nkey enter", 1, 0, "J"},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = -7;
    const auto r = Run(c.script, [&] {
      mpull().yesNo = 1;
      Numein(10, 5, 2, "I1", c.value, 0, code, 0, result, -1e30f, 1e30f);
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 0) << c.script;
    EXPECT_FLOAT_EQ(result, c.result) << c.script;
    EXPECT_EQ(r.beeps, c.beeps) << c.script;
    EXPECT_EQ(Cells(5, 10, 1), c.cell) << c.script;
  }
}

// The editing keys of a text field: cursor moves, Backspace, Insert and
// Delete, and the overwrite after them.
TEST_F(FieldEditorTest, TextFieldEditingKeys) {
  ProbeOnSave(3, 10, 8);
  std::int32_t code = -7;
  char result[8];
  const auto r = Run("type WAND\nkey F11\nkey left\nkey backspace\nkey F11\nkey ins\nkey F11\ntype N\nkey F11\n"
                     "key del\nkey F11\nkey home\ntype K\nkey enter",
                     [&] { Alfein(10, 3, 8, "MAUER", "", code, 0, result); });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(probes_, (std::vector<std::string>{"WAND    ", "WAD     ", "WA D    ", "WAND    ", "WAN     "}));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(std::string(result, 8), "KAN     ");
  EXPECT_EQ(Cells(3, 10, 8), "KAN     ");
  EXPECT_EQ(r.beeps, 0);
}

// Text fields by a kind letter other than "N". One of one character: the
// cursor stays on it without a beep; Tab gives the default text; a code
// other than 0 redraws the old text.
TEST_F(FieldEditorTest, TextFieldEnds) {
  struct Case {
    int length;
    const char* script;
    std::int32_t code;
    const char* result;
    const char* cells;
    int beeps;
  };
  const Case cases[] = {
      {1, "type a\ntype b\nkey enter", 0, "b", "b", 0},
      {3, "type abcd\nkey enter", 0, "abd", "abd", 2},  // at the end: a beep each, last character replaced
      {5, "type xy\nkey tab", 0, "VORG ", "VORG ", 0},
      {5, "type xy\nkey down", 4, "xy   ", "ALT  ", 0},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    char result[8] = {};
    float unused = 0;
    const auto r = Run(c.script, [&] {
      Fne(10, 3, c.length, "ALT", 0, 'S', 0, "VORG", code, 0, unused, std::span<char>(result, 8));
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_EQ(std::string(result, static_cast<std::size_t>(c.length)), c.result) << c.script;
    EXPECT_EQ(Cells(3, 10, c.length), c.cells) << c.script;
    EXPECT_EQ(r.beeps, c.beeps) << c.script;
  }
}

// Paste with the user's comma: a number field reads it and is accepted; a
// text that is no number leaves the field as it was; a text field takes the
// text cut to its length.
TEST_F(FieldEditorTest, Paste) {
  {
    std::int32_t code = -7;
    float result = 0;
    const auto r = Run("clipboard 1,5\nmenu 110", [&] { Numein(10, 5, 4, "F6.3", 2, 0, code, 0, result, -1e30f, 1e30f); });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(result, 1.5f);
    EXPECT_EQ(Cells(5, 10, 6), " 1.500");
  }
  {
    std::int32_t code = -7;
    float result = 0;
    const auto r = Run("clipboard zwei\nmenu 110", [&] { Numein(10, 5, 2, "I3", 12, 0, code, 0, result, -1e30f, 1e30f); });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(result, 12);
    EXPECT_EQ(r.beeps, 0);
  }
  {
    std::int32_t code = -7;
    char result[6] = {};
    const auto r = Run("clipboard Kalksandstein\nmenu 110", [&] { Alfein(10, 3, 6, "ALT", "", code, 0, result); });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::string(result, 6), "Kalksa");
  }
}

// F11 runs the save hook once and then writes the bindings, but only when
// the position was saved; either way the field keeps what was typed and goes
// on being edited.
TEST_F(FieldEditorTest, SaveRequestDuringInput) {
  for (std::int32_t status : {0, 1}) {
    loads_.loadbind.clear();
    probes_.clear();
    ProbeOnSave(5, 10, 3, status);
    std::int32_t code = -7;
    float result = 0;
    const auto r = Run("type 7\nkey F11\ntype 8\nkey enter",
                       [&] { Numein(10, 5, 2, "I3", 12, 0, code, 0, result, -1e30f, 1e30f); });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(probes_, std::vector<std::string>{"  7"});
    EXPECT_EQ(loads_.loadbind, status == 0 ? std::vector<std::int32_t>{3} : std::vector<std::int32_t>{});
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(result, 78);
  }
}

// F1 calls the field help when the field has a help number, and the field
// goes on.
TEST_F(FieldEditorTest, FieldHelp) {
  for (std::int32_t message : {0, 412}) {
    std::vector<std::int32_t> calls;
    SetHelpHook([&](std::int32_t n) { calls.push_back(n); });
    // The commands during the wait: help only with a help number, copy
    // always in a field of the page.
    bool helpGrey = false, copyGrey = true;
    SetSaveHook([&] {
      helpGrey = console::Current().store().commandGrey(kCmdFieldHelp);
      copyGrey = console::Current().store().commandGrey(kCmdCopy);
    });
    std::int32_t code = -7;
    float result = 0;
    const auto r = Run("key F11\nkey F1\ntype 4\nkey enter", [&] {
      mpull().MessageNumber = message;
      Numein(10, 5, 2, "I3", 12, 0, code, 0, result, -1e30f, 1e30f);
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(calls, message ? std::vector<std::int32_t>{-1} : std::vector<std::int32_t>{});
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(result, 4);
    EXPECT_EQ(mpull().MessageNumber, 0);
    EXPECT_EQ(helpGrey, message == 0);
    EXPECT_FALSE(copyGrey);
    // Grey again once the field is left.
    EXPECT_TRUE(console::Current().store().commandGrey(kCmdFieldHelp));
    EXPECT_TRUE(console::Current().store().commandGrey(kCmdCopy));
  }
}

// An E-field keeps exactly the number it shows: a value below 100000 in
// magnitude with three decimals, a larger one in its E format.
TEST_F(FieldEditorTest, EFieldStoresTheNumberShown) {
  struct Case {
    const char* typed;
    float result;
    const char* cells;
  };
  const Case cases[] = {
      {"1234,5", 1234.5f, "  1234.500"},
      {"123456", 123000.0f, " 0.123E+06"},
      {"-123456", -123000.0f, "-0.123E+06"},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = 0;
    const auto r = Run(std::string("type ") + c.typed + "\nkey enter",
                       [&] { Numein(10, 5, 5, "E10.3", 0, 0, code, 0, result, -1e30f, 1e30f); });
    ASSERT_EQ(r.status, 0) << c.typed << ": " << r.reason;
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(result, c.result) << c.typed;
    EXPECT_EQ(Cells(5, 10, 10), c.cells) << c.typed;
  }
}

// A list kind above 10 takes only the values of its entries: a text field
// one of the value texts, a number field a value within 0.001 of one.
TEST_F(FieldEditorTest, ListKindAboveTenTakesOnlyItsEntries) {
  auto twoEntries = [] {
    Mpull& p = mpull();
    p.definedKind = 11;
    p.count = 2;
    p.valueTexts[0] = "KS";
    p.valueTexts[1] = "HLZ";
    p.values[0] = 2.5f;
    p.values[1] = 4.0f;
  };
  std::int32_t textCode = -7, numberCode = -7;
  char text[4];
  float value = 0;
  const auto r = Run("type MZ\nkey enter\ntype HLZ\nkey enter\ntype 3\nkey enter\ntype 2,5\nkey enter", [&] {
    twoEntries();
    Alfein(10, 3, 3, "KS", "", textCode, 0, text);
    twoEntries();
    Numein(10, 5, 4, "F6.3", 4, 0, numberCode, 0, value, -1e30f, 1e30f);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(r.beeps, 2);
  EXPECT_EQ(textCode, 0);
  EXPECT_EQ(std::string(text, 3), "HLZ");
  EXPECT_EQ(numberCode, 0);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_EQ(mpull().workingKind, 0);
  EXPECT_EQ(mpull().valueTexts[0].view().substr(0, 2), "  ");  // the list is reset after the field
}

// The wait of whole seconds sleeps on the clock, also across an hour.
TEST(FieldWaits, DelaySleepsUntilTheSecondsHavePassed) {
  for (const console::LocalTime start : {console::LocalTime{2026, 3, 4, 10, 20, 30, 400},
                                         console::LocalTime{2026, 3, 4, 10, 59, 59, 0}}) {
    long long before = 0, after = 0;
    console::ScriptedOptions o;
    o.prepare = [&](console::FakeServices& f) { f.setTime(start); };
    const auto r = console::RunScripted(
        "",
        [&] {
          before = console::ToMs(console::Current().services().now());
          wdelay(2);
          after = console::ToMs(console::Current().services().now());
          return 0;
        },
        o);
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_GE(after - before, 1000 * 2 - start.millisecond);
    EXPECT_LT(after - before, 3000);
  }
}

// The wait for a button's release: a click is released within the first
// wait of two seconds; a button still down after five waits is held (later
// calls answer at once, and the release is seen after the next event).
TEST(FieldWaits, ReleaseOfTheMouseButton) {
  struct Step {
    std::int32_t button, held;
    long long waitedMs;
  };
  struct Case {
    const char* script;
    std::vector<Step> steps;  // one Lmtast after each event
  };
  const Case cases[] = {
      {"click 10 10", {{0, 0, 2000}}},
      {"press 10 10\ntick\nrelease", {{1, 1, 10000}, {1, 1, 0}, {0, 1, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<Step> got;
    const auto r = console::RunScripted(c.script, [&] {
      vx::testing::UseClassOnRunningConsole(0);
      vx::testing::InstallProcedures();
      maske()[kMouseFlag] = 1;
      console::Services& clock = console::Current().services();
      for (std::size_t i = 0; i < c.steps.size(); ++i) {
        std::int32_t scan, character, kind;
        std::array<char, 2> text{};
        while (WaitForEvent(scan, character, kind, text) == 0) {
        }
        const long long before = console::ToMs(clock.now());
        std::int32_t button = -7;
        Lmtast(button);
        got.push_back({button, maske()[kButtonHeld], console::ToMs(clock.now()) - before});
      }
      return 0;
    });
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
    ASSERT_EQ(got.size(), c.steps.size()) << c.script;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].button, c.steps[i].button) << c.script << " step " << i;
      EXPECT_EQ(got[i].held, c.steps[i].held) << c.script << " step " << i;
      EXPECT_GE(got[i].waitedMs, c.steps[i].waitedMs) << c.script << " step " << i;
      EXPECT_LT(got[i].waitedMs, c.steps[i].waitedMs + 1000) << c.script << " step " << i;
    }
  }
}

// A push button's hot key leaves the field towards the button; a change of
// project leaves it as ESC does.
TEST_F(FieldEditorTest, HotKeyAndChangeOfProject) {
  struct Case {
    const char* script;
    std::int32_t code, inputState, pending;
    bool projectChanged;
  };
  const Case cases[] = {
      {"type 4\nkey alt+y", 4, 2, 21, false},
      {"type 4\nkey F12\nanswer 113 ok 1=D 2=3 3=NEU", 3, 1, 1, true},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float result = 0;
    std::int32_t state = 0, pending = 0, cursorRow = 0, cursorColumn = 0;
    bool changed = false;
    const auto r = Run(c.script, [&] {
      Numein(10, 5, 2, "I3", 12, 0, code, 0, result, -1e30f, 1e30f);
      state = maske()[kInputState];
      pending = maske()[kPendingHotKey];
      cursorRow = maske()[kCursorRow];
      cursorColumn = maske()[kCursorColumn];
      changed = console::Current().store().projectChanged();
    });
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_FLOAT_EQ(result, 12) << c.script;
    EXPECT_EQ(state, c.inputState) << c.script;
    EXPECT_EQ(pending, c.pending) << c.script;
    EXPECT_EQ(cursorRow, 5);
    EXPECT_EQ(cursorColumn, 10);
    EXPECT_EQ(changed, c.projectChanged) << c.script;
    EXPECT_EQ(Cells(5, 10, 3), " 12") << c.script;
  }
}

// The stop texts of a calling program's faults end the program.
TEST_F(FieldEditorTest, FaultsOfTheCallerEndTheProgram) {
  struct Case {
    std::function<void()> call;
    const char* text;
  };
  std::int32_t code;
  float result;
  char text[4];
  const Case cases[] = {
      {[&] { Numein(1, 1, 4, "I123", 0, 0, code, 0, result, 0, 1); }, "*F*NUMEIN: NCH>3"},
      {[&] { Numein(1, 1, 4, "G6.3", 0, 0, code, 0, result, 0, 1); }, "NUMEIN: F/I-FMT"},
      {[&] { Numein(1, 1, 5, "F20.3", 0, 0, code, 0, result, 0, 1); }, "*F*NUMEIN: NFW>19"},
      {[&] { Alfein(1, 1, 0, "", "", code, 0, text); }, "*F*ALFEIN: NCH<0"},
      {[&] { Alfein(-1, 1, 3, "", "", code, 0, text); }, "*F*ALFEIN: NSPALT<0"},
      {[&] { Alfein(1, -1, 3, "", "", code, 0, text); }, "*F*ALFEIN: NZEIL<0"},
  };
  for (const Case& c : cases) {
    const auto r = Run("answer box ok", c.call);
    EXPECT_NE(r.status, 0) << c.text;
    EXPECT_EQ(r.reason, c.text);
    ASSERT_EQ(r.dialogs.size(), 1u) << c.text;
    EXPECT_EQ(r.dialogs[0].texts.at(0), c.text);
  }
}

// A page as a mask step runs it: its fields in order, then the page end.
struct PageField {
  enum Kind { kText, kNumber, kYesNo, kLoad } kind;
  int row;
  std::string format;  // number fields; the length of a text field
  float value = 0, defaultValue = 0;
  std::string text = {};
  std::int32_t source = 0;
  std::int32_t help = 0;   // the field's help number
  std::int32_t code = -7;  // the last code of the field
  std::vector<std::int32_t> codes = {};
};
constexpr int kColumn = 10;

std::int32_t RunPage(std::vector<PageField>& fields, std::int32_t mode = 0) {
  std::int32_t pageState = 1, code = 0;
  std::size_t i = fields.size();
  for (int guard = 0; guard < 100; ++guard) {
    if (i >= fields.size()) {
      Endc(pageState, code);
      if (code != kPageToFields) return code;
      i = 0;
      continue;
    }
    PageField& f = fields[i];
    std::int32_t c = 0;
    mpull().MessageNumber = f.help;
    if (f.kind == PageField::kText) {
      std::string buffer(f.format.size(), ' ');
      Alfein(kColumn, f.row, static_cast<std::int32_t>(f.format.size()), f.text, "", c, mode, buffer);
      if (c == 0) f.text = buffer;
    } else {
      if (f.kind == PageField::kYesNo) mpull().yesNo = 1;
      fieldSourceNumber() = f.source;
      float result = f.value;
      Numein(kColumn, f.row, static_cast<std::int32_t>(f.format.size()), f.format, f.value, f.defaultValue, c,
             mode, result, -1e30f, 1e30f);
      f.value = result;
      f.source = fieldSourceNumber();
      fieldSourceNumber() = 0;
    }
    f.code = c;
    f.codes.push_back(c);
    if (c == 0 || c == 4) ++i;
    else if (c == 2) i = i > 0 ? i - 1 : 0;
    else if (c == 1 || c == 5) i = fields.size();
    else if (c == 3) return kPageEscape;
  }
  return -1;
}

std::vector<PageField> TestPage() {
  return {
      {PageField::kText, 3, "12345678", 0, 0, "MAUER"},
      {PageField::kNumber, 5, "I2", 12, 0, "", 0, 301},
      {PageField::kNumber, 7, "F6.3", 2},
      {PageField::kNumber, 9, "E10.3", 1234.5f, 50},
      {PageField::kYesNo, 11, "I1", 1},
      {PageField::kLoad, 13, "F6.3", 3, 0, "", 7},
  };
}

TEST_F(FieldEditorTest, ScriptedPage) {
  std::vector<PageField> page = TestPage();
  std::int32_t pageCode = -7;
  const std::string script =
      // text field: typed, then Backspace, Ins and Del
      "type WAND\nkey left\nkey backspace\nkey ins\ntype N\nkey del\nkey enter\n"
      // I2: calculator, a full field beeps; its help; a save; the clock
      "type 73\nkey F1\nkey F11\nclick 5 25\ntype 9\nkey enter\n"
      // F6.3: pasted with the user's comma
      "clipboard 1,5\nkey ctrl+v\n"
      // E10.3: reset to the default
      "key tab\n"
      // yes/no: a refused key, then N
      "type x\ntype n\nkey enter\n"
      // the load-bound field is passed; the key bar stores a key and waits
      "type q\nkey enter\n";
  std::vector<std::int32_t> help;
  SetHelpHook([&](std::int32_t n) { help.push_back(n); });
  ProbeOnSave(5, kColumn, 2, 0);
  std::int32_t clockMode = -1;
  const auto r = Run(script, [&] {
    pageCode = RunPage(page);
    clockMode = maske()[kClockMode];
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(pageCode, kPageForward);
  EXPECT_EQ(help, std::vector<std::int32_t>{-1});
  EXPECT_EQ(probes_, std::vector<std::string>{"73"});  // the save left the field as it was
  EXPECT_EQ(loads_.loadbind, std::vector<std::int32_t>{3});
  EXPECT_EQ(clockMode, 1);
  EXPECT_EQ(page[0].text, "WAN     ");
  EXPECT_FLOAT_EQ(page[1].value, 79);
  EXPECT_FLOAT_EQ(page[2].value, 1.5f);
  EXPECT_FLOAT_EQ(page[3].value, 50);
  EXPECT_FLOAT_EQ(page[4].value, 0);
  EXPECT_FLOAT_EQ(page[5].value, 3);
  EXPECT_EQ(page[5].source, 7);
  for (const PageField& f : page) EXPECT_EQ(f.codes, std::vector<std::int32_t>{0}) << f.row;
  EXPECT_EQ(Cells(3, kColumn, 8), "WAN     ");
  EXPECT_EQ(Cells(5, kColumn, 2), "79");
  EXPECT_EQ(Cells(7, kColumn, 6), " 1.500");
  EXPECT_EQ(Cells(9, kColumn, 10), "    50.000");
  EXPECT_EQ(Cells(11, kColumn, 1), "N");
  EXPECT_EQ(Cells(13, kColumn, 6), " V7   ");
  EXPECT_EQ(keyBarField().view(), "q");
  EXPECT_EQ(r.beeps, 2);  // the full I2 field and the refused key
  EXPECT_EQ(loads_.dialogs, 0);
}

// Clicks: another field is reached through the fields between, which show
// their own text again; a yes/no field clicked toggles and is accepted; the
// status line's buttons end the field.
TEST_F(FieldEditorTest, ClicksOnThePage) {
  {
    std::vector<PageField> page = TestPage();
    std::int32_t pageCode = -7;
    // In the text field, then a click on F6.3 (row 7) from I2 after typing
    // into it; the yes/no field clicked from F6.3 toggles.
    const auto r = Run("key enter\ntype 55\nclick 11 7\ntype 8\nclick 10 11\nkey enter\nkey enter\nkey enter",
                       [&] { pageCode = RunPage(page); });
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(pageCode, kPageForward);
    EXPECT_EQ(page[1].codes.front(), 4);  // left by the click
    EXPECT_FLOAT_EQ(page[1].value, 12);
    EXPECT_EQ(Cells(5, kColumn, 2), "12");  // its shown text again, not "55"
    EXPECT_EQ(page[2].codes.front(), 4);
    EXPECT_FLOAT_EQ(page[2].value, 2);
    EXPECT_EQ(page[3].codes.front(), 4);   // passed over on the way
    EXPECT_EQ(page[4].codes.front(), 0);   // toggled and accepted at once
    EXPECT_FLOAT_EQ(page[4].value, 0);
    EXPECT_EQ(Cells(11, kColumn, 1), "N");
    EXPECT_EQ(r.beeps, 0);
  }
  {
    // The status line: 1-10 switches the clock; 71-75 acts as PgUp (5);
    // 76-80 ends the field with 1, and the page end then returns 0 without
    // waiting.
    struct Case {
      const char* script;
      std::vector<std::int32_t> codes;  // of the first field
      std::int32_t page, clock;
    };
    const Case cases[] = {
        {"click 5 25\nclick 78 25", {1}, kPageForward, 1},
        {"click 73 25\nkey esc", {5}, kPageEscape, 0},
    };
    for (const Case& c : cases) {
      std::vector<PageField> page = TestPage();
      std::int32_t pageCode = -7, clockMode = -1;
      const auto r = Run(c.script, [&] {
        pageCode = RunPage(page);
        clockMode = maske()[kClockMode];
      });
      ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
      EXPECT_EQ(clockMode, c.clock) << c.script;
      EXPECT_EQ(page[0].codes, c.codes) << c.script;
      EXPECT_EQ(pageCode, c.page) << c.script;
    }
  }
}

// The key bar of the page end with the text-field editor.
TEST_F(FieldEditorTest, KeyBarCodes) {
  struct Case {
    const char* script;
    std::int32_t code;
    char stored;
  };
  const Case cases[] = {
      {"key enter", 0, ' '}, {"key esc", 3, ' '}, {"key up", 2, ' '},        {"key down", 4, ' '},
      {"key pgdn", 1, ' '},  {"key pgup", 5, ' '}, {"type z\nkey enter", 0, 'z'},
  };
  for (const Case& c : cases) {
    keyBarField() = Text<1>();
    std::int32_t code = -7;
    const auto r = Run(c.script, [&] {
      std::int32_t state = 2;
      Endc(state, code);
    });
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
    EXPECT_EQ(code, c.code) << c.script;
    EXPECT_EQ(keyBarField().view()[0], c.stored) << c.script;
  }
}

// A load-bound field: a click opens the load-reference dialog; a changed
// number takes the lowest free one of its kind, a removed one makes the
// field a plain number field again.
TEST_F(FieldEditorTest, LoadBoundField) {
  struct Case {
    std::int32_t source, answer;
    const char* script;
    std::int32_t newSource;
    float value;
    int enabled;
  };
  const Case cases[] = {
      {7, 7, "key enter\nclick 11 5\nkey enter", 7, 3, 0},    // unchanged
      {7, -2, "key enter\nclick 11 5\nkey enter", -3, 3, 0},  // own: minus the lowest free own number
      {-4, 9, "key enter\nclick 11 5\nkey enter", 8, 3, 0},   // taken over: the lowest free one
      {7, 0, "key enter\nclick 11 5\ntype 6\nkey enter\nkey enter", 0, 6, 1},  // removed
  };
  for (const Case& c : cases) {
    loads_.dialogs = loads_.enabled = 0;
    loads_.dialogAnswer = c.answer;
    std::vector<PageField> page = {
        {PageField::kText, 3, "123", 0, 0, "ABC"},
        {PageField::kLoad, 5, "F6.3", 3, 0, "", c.source},
    };
    std::int32_t pageCode = -7;
    const auto r = Run(c.script, [&] { pageCode = RunPage(page); });
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
    EXPECT_EQ(pageCode, kPageForward) << c.answer;
    EXPECT_EQ(loads_.dialogs, 1) << c.answer;
    EXPECT_EQ(page[1].source, c.newSource) << c.answer;
    EXPECT_FLOAT_EQ(page[1].value, c.value) << c.answer;
    EXPECT_EQ(loads_.enabled, c.enabled) << c.answer;
  }
}

// In mode 2 a load-bound field reached in input state 1 is only drawn: no
// dialog, no wait, value and number as they were.
TEST_F(FieldEditorTest, LoadBoundFieldShownInModeTwo) {
  std::int32_t code = -7, source = 0;
  float result = 0;
  const auto r = Run("", [&] {
    fieldSourceNumber() = -12;
    mskcom().exitCode = 0;
    Numein(10, 5, 4, "F6.3", 3, 0, code, 2, result, -1e30f, 1e30f);
    source = fieldSourceNumber();
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(result, 3);
  EXPECT_EQ(source, -12);
  EXPECT_EQ(loads_.dialogs, 0);
  EXPECT_EQ(Cells(5, 10, 6), " \x9a" "12  ");
}

// A load reference chosen in the load-transfer dialog binds the field being
// edited: an own value takes minus the lowest free own number, a taken-over
// one the lowest free taken-over number, and the field becomes a button.
TEST_F(FieldEditorTest, LoadReferenceChosenDuringInput) {
  struct Transfer final : LoadTransferService {
    std::int32_t chosen = 0;
    int RunDialog() override { return 1; }
    std::int32_t SourceNumber() override { return chosen; }
    void SetSourceNumber(std::int32_t) override {}
    std::int32_t PresetNumber() override { return 0; }
    void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) override { own = taken = 1; }
  };
  for (std::int32_t chosen : {-5, 5}) {
    Transfer transfer;
    transfer.chosen = chosen;
    SetLoadTransferService(&transfer);
    std::int32_t code = -7, source = 0;
    float result = 0;
    const auto r = Run("type 4\nmenu 120", [&] {
      Numein(10, 5, 4, "F6.3", 2, 0, code, 0, result, -1e30f, 1e30f);
      source = fieldSourceNumber();
    });
    SetLoadTransferService(nullptr);
    ASSERT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(source, chosen < 0 ? -loads_.own : loads_.taken);
    EXPECT_EQ(Cells(5, 10, 4), chosen < 0 ? " \x9a" "3" " " : " V8 ");
    fieldSourceNumber() = 0;
  }
}

// The copy of one field into another: the pick-up in input state 3 fills
// the copy buffer, the drop in input state 4 takes it into a field of the
// same kind; a field of the other kind refuses it with a beep.
TEST_F(FieldEditorTest, CopyIntoAnotherField) {
  std::int32_t codeA = -7, codeB = -7, codeC = -7, copiedKind = -1, copiedLength = -1;
  char a[6], b[6];
  float c = 0;
  std::string copy;
  const auto r = Run("key enter\nkey enter\nkey enter", [&] {
    Maske& m = maske();
    m[kInputState] = 3;
    m[kCursorRow] = 3;
    m[kCursorColumn] = 10;
    m[kTargetRow] = 7;
    m[kTargetColumn] = 10;
    Alfein(10, 3, 6, "ZIEGEL", "", codeA, 0, a);
    copy = std::string(mskcom().copyBuffer.view().substr(0, 6));
    copiedKind = m[kCopiedFieldKind];
    copiedLength = m[kCopiedLength];
    m[kInputState] = 4;
    m[kCursorRow] = 7;
    m[kCursorColumn] = 10;
    Numein(10, 7, 2, "I3", 12, 0, codeC, 0, c, -1e30f, 1e30f);  // a number field refuses the text
    m[kInputState] = 4;
    Alfein(10, 7, 6, "BETON", "", codeB, 0, b);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(copy, "ZIEGEL");
  EXPECT_EQ(copiedKind, 1);
  EXPECT_EQ(copiedLength, 6);
  EXPECT_EQ(codeA, 0);
  EXPECT_EQ(std::string(a, 6), "ZIEGEL");
  EXPECT_EQ(codeC, 0);
  EXPECT_FLOAT_EQ(c, 12);
  EXPECT_EQ(r.beeps, 1);
  EXPECT_EQ(codeB, 0);
  EXPECT_EQ(std::string(b, 6), "ZIEGEL");
  EXPECT_EQ(Cells(7, 10, 6), "ZIEGEL");
}

}  // namespace
}  // namespace vx::input
