// Fields with pull-down lists headless: scripts of keys and clicks against a
// number or text field whose list opens beside it, with the chosen value,
// the marks of a multiple-choice list and the cells of the field checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/pulldown.h"
#include "input/field_services.h"
#include "platform/console/run.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"

namespace vx::input {
namespace {

using vx::testing::CellAt;

std::string Cells(int row, int column, int length) {
  std::string s;
  for (int c = column; c < column + length; ++c) s += static_cast<char>(CellAt(row, c).ch);
  return s;
}

// Field at column 10, row 5; its list of three entries at column 30 from
// row 5: "STEEL" 1.5, "TIMBER" 2.5, "BRICK" 3.5.
constexpr int kListColumn = 30, kListRow = 5;
void ThreeEntries(std::int32_t definedKind) {
  Mpull& p = mpull();
  p = Mpull{};
  p.definedKind = definedKind;
  p.count = 3;
  p.width = 8;
  p.listColumn = kListColumn;
  p.listRow = kListRow;
  const char* texts[] = {"STEEL", "TIMBER", "BRICK"};
  for (std::size_t i = 0; i < 3; ++i) {
    p.entryTexts[i] = texts[i];
    p.valueTexts[i] = texts[i];
    p.values[i] = static_cast<float>(i) + 1.5f;
  }
  list::MarkBits().assign(4, 0);
}

class ListFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera_.SetDecimalSeparator(',');
    tessera::SetTessera(&tessera_);
    fieldSourceNumber() = 0;
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    mpull() = Mpull{};
  }

  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    return console::RunScripted(script, [&] {
      vx::testing::UseClassOnRunningConsole(0);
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
  }

  tessera::RecordingTessera tessera_;
};

// A number field's list: a click takes the entry's value, typing stays
// possible where the kind allows it, and kind 5 takes nothing from the list.
TEST_F(ListFieldTest, NumberFieldChoosesFromItsList) {
  struct Case {
    std::int32_t kind;
    const char* script;
    float value;
    const char* cells;
    int beeps;
  };
  const Case cases[] = {
      {1, "click 31 6", 2.5f, " 2.500", 0},
      {1, "click 31 7", 3.5f, " 3.500", 0},
      {1, "type 3,5\nkey enter", 3.5f, " 3.500", 0},
      {2, "click 31 7", 3.5f, " 3.500", 0},
      {2, "type 3,5\nkey enter", 1.5f, " 1.500", 3},  // only the list's entries
      {5, "click 31 6", 1.5f, " 1.500", 0},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float value = -7;
    std::string field;
    const auto r = Run(c.script, [&] {
      ThreeEntries(c.kind);
      Numein(10, 5, 4, "F6.3", 1.5f, 0, code, 0, value, -1e30f, 1e30f);
      field = Cells(5, 10, 6);
    });
    ASSERT_EQ(r.status, 0) << c.kind << " " << c.script << ": " << r.reason;
    EXPECT_EQ(code, 0) << c.kind << " " << c.script;
    EXPECT_FLOAT_EQ(value, c.value) << c.kind << " " << c.script;
    EXPECT_EQ(field, c.cells) << c.kind << " " << c.script;
    EXPECT_EQ(r.beeps, c.beeps) << c.kind << " " << c.script;
  }
}

// A list serves the one field it was activated for: the field after it,
// edited without a list, takes any number typed.
TEST_F(ListFieldTest, NextFieldHasNoList) {
  std::int32_t code1 = -7, code2 = -7;
  float value1 = -7, value2 = -7;
  const auto r = Run("click 31 6\ntype 7,25\nkey enter", [&] {
    ThreeEntries(2);
    Numein(10, 5, 4, "F6.3", 1.5f, 0, code1, 0, value1, -1e30f, 1e30f);
    Numein(10, 7, 4, "F6.3", 1.5f, 0, code2, 0, value2, -1e30f, 1e30f);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(code1, 0);
  EXPECT_FLOAT_EQ(value1, 2.5f);
  EXPECT_EQ(code2, 0);
  EXPECT_FLOAT_EQ(value2, 7.25f);
  EXPECT_EQ(r.beeps, 0);
}

// A text field's single-choice list: the cursor keys walk the entries past
// disabled ones (a list defined negative wraps around at its ends, a
// positive one is left upwards), typed key letters select, and Enter or a
// click takes the entry's value text.
TEST_F(ListFieldTest, TextFieldChoosesFromItsList) {
  struct Case {
    std::int32_t kind;
    bool secondDisabled;
    const char* script;
    std::int32_t code;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "key down\nkey down\nkey enter", 0, "BRICK "},
      {1, false, "key down\nkey down\nkey down\nkey enter", 4, "STEEL "},  // Down from the last entry leaves
      {1, false, "key up", 2, "STEEL "},                                     // Up from the first one leaves
      {-1, false, "key up\nkey enter", 0, "BRICK "},                         // wraps to the last entry
      {-1, false, "key down\nkey down\nkey down\nkey enter", 0, "STEEL "},  // and back to the first
      {1, true, "key down\nkey enter", 0, "BRICK "},                         // entry 2 is passed over
      {1, true, "click 31 6\nkey esc", 3, "STEEL "},                         // and cannot be clicked
      {1, false, "type ti\nkey enter", 0, "TIMBER"},                         // by its key letters
      {1, false, "type br\nkey enter", 0, "BRICK "},
      {1, false, "click 31 6", 0, "TIMBER"},
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    std::string field;
    const auto r = Run(c.script, [&] {
      ThreeEntries(c.kind);
      Mpull& p = mpull();
      // Keyed by their first two letters: key position 1, length 2.
      for (std::size_t i = 0; i < 3; ++i) p.values[i] = 102;
      if (c.secondDisabled) p.disabled[1] = 1;
      char text[6];
      Alfein(10, 5, 6, "STEEL", "", code, 0, text);
      field = std::string(text, 6);
    });
    ASSERT_EQ(r.status, 0) << c.kind << " " << c.script << ": " << r.reason;
    EXPECT_EQ(code, c.code) << c.kind << " " << c.script;
    EXPECT_EQ(field, c.text) << c.kind << " " << c.script;
    EXPECT_EQ(r.beeps, 0) << c.kind << " " << c.script;
  }
}

// Kind 3: the list names its entries by digits. The digit of an enabled
// entry accepts the field at once; any other digit, or that of a disabled
// entry, is passed over without a beep; a click takes the entry's value.
TEST_F(ListFieldTest, KindThreeTakesTheDigitOfAnEnabledEntry) {
  struct Case {
    const char* script;
    float value;
  };
  const Case cases[] = {
      {"type 3", 3},
      {"type 2\ntype 5\ntype 0\ntype 1", 1},  // entry 2 disabled, no entries 5 and 0
      {"type 3,5", 3},                           // the 3 already accepted the field
      {"click 31 7", 3},
      {"type 5\nkey enter", 1},  // nothing typed: the value stays
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    float value = -7;
    const auto r = Run(c.script, [&] {
      ThreeEntries(3);
      Mpull& p = mpull();
      for (std::size_t i = 0; i < 3; ++i) p.values[i] = static_cast<float>(i + 1);
      p.disabled[1] = 1;
      Numein(10, 5, 2, "I1", 1, 0, code, 0, value, -1e30f, 1e30f);
    });
    ASSERT_EQ(r.status, 0) << c.script << ": " << r.reason;
    EXPECT_EQ(code, 0) << c.script;
    EXPECT_FLOAT_EQ(value, c.value) << c.script;
    EXPECT_EQ(r.beeps, 0) << c.script;
  }
}

// A multiple-choice list on a text field: each click or Enter toggles an
// entry's mark; a list defined as 4 or -4 stays open until ESC, which
// accepts the marks, kind 6 ends the field after one toggle. The marks are
// kept as bits, the first entry in the most significant bit.
TEST_F(ListFieldTest, MultipleChoiceTogglesMarks) {
  struct Case {
    std::int32_t kind;
    const char* script;
    unsigned marks;
    const char* listCells;  // row 5 of the list after the field
  };
  const Case cases[] = {
      {4, "click 31 7\nkey esc", 0x20, "        "},
      {4, "click 31 6\nclick 31 7\nclick 31 6\nkey esc", 0x20, "        "},  // entry 2 twice: unmarked
      // Enter marks the cursor entry and moves the cursor to the next one.
      {4, "key down\nkey enter\nkey enter\nkey esc", 0xC0, "        "},
      {4, "key down\nkey enter\nkey enter\nkey enter\nkey esc", 0xE0, "        "},
      {6, "click 31 6", 0x40, "        "},
      {6, "key down\nkey enter", 0x80, "        "},  // Enter on the cursor entry
      {-4, "click 31 7\nkey esc", 0x20, "STEEL   "},  // a negative kind leaves the list shown
  };
  for (const Case& c : cases) {
    std::int32_t code = -7;
    std::string field, list;
    const auto r = Run(c.script, [&] {
      ThreeEntries(c.kind);
      char text[6];
      Alfein(10, 5, 6, "STEEL", "", code, 0, text);
      field = std::string(text, 6);
      list = Cells(5, kListColumn, 8);
    });
    ASSERT_EQ(r.status, 0) << c.kind << " " << c.script << ": " << r.reason;
    EXPECT_EQ(code, 0) << c.kind << " " << c.script;
    EXPECT_EQ(field, "STEEL ") << c.kind << " " << c.script;
    EXPECT_EQ(list::MarkBits().front(), c.marks) << c.kind << " " << c.script;
    EXPECT_EQ(list, c.listCells) << c.kind << " " << c.script;
  }
}

// The marks of a multiple-choice list on a number field survive the reset
// after the field (its entry words are cleared there).
TEST_F(ListFieldTest, MultipleChoiceMarksOfANumberFieldAreKept) {
  std::int32_t code = -7;
  float value = -7;
  const auto r = Run("click 31 7\nkey esc", [&] {
    ThreeEntries(4);
    Numein(10, 5, 4, "F6.3", 1.5f, 0, code, 0, value, -1e30f, 1e30f);
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(list::MarkBits().front(), 0x20u);
}

// Defined as 4 the list keeps the field after a toggle: the script used up
// while it waits ends the run, nothing is returned.
TEST_F(ListFieldTest, MultipleChoiceWaitsAfterAToggle) {
  std::int32_t code = -7;
  const auto r = Run("click 31 6", [&] {
    ThreeEntries(4);
    char text[6];
    Alfein(10, 5, 6, "STEEL", "", code, 0, text);
  });
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(code, -7);
}

}  // namespace
}  // namespace vx::input
