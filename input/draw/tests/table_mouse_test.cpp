// The table's scroll bar under the mouse, headless: an owning program that
// edits one number field per record with the field editors, and scripts
// that click, hold and drag on the bar. The window over the records, the
// records shown in each row, the thumb and the waits of the held button are
// checked.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "platform/console/run.h"
#include "platform/tessera/recording_tessera.h"
#include "platform/tessera/tessera.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/tests/test_support.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

using vx::testing::CellAt;

// A table at row 3, column 2, two header lines, 40 columns wide, 10 rows:
// base row 6, data rows 7 to 16, scroll bar in columns 40 and 41 from row 3
// (up arrow) to row 17 (down arrow).
constexpr std::int32_t kBarColumn = 40, kUpRow = 3, kDownRow = 17;

void LoadTable() {
  LoadedMask& mask = loadedMask();
  mask = LoadedMask{};
  const std::int32_t p[8] = {3, 2, 2, 40, 10, 0, 0, 0};
  for (int i = 0; i < 8; ++i) mask.params[static_cast<std::size_t>(i)] = p[i];
}

// The number field of a row (column 4, six cells), blanks dropped.
std::string Cells(std::int32_t row) {
  std::string s;
  for (int c = 4; c < 10; ++c)
    if (const char ch = static_cast<char>(CellAt(row, c).ch); ch != ' ') s += ch;
  return s;
}

long long Seconds(const console::LocalTime& t) { return (t.day * 24LL + t.hour) * 3600 + t.minute * 60 + t.second; }

// The owning program: positions the table, shows or edits the current
// record's field and passes the field's answer back, until ESC.
struct Owner {
  std::int32_t page = 0, q = 0, r = 0, s = 0, code = 0;
  std::map<std::int32_t, std::int32_t> shown;  // window row -> record
  long long waited = 0;                        // seconds of the fake clock
  std::string firstRow, lastRow;               // the field's cells at the end

  void Call(std::int32_t mode) { tabelle(page, mode, q, r, s, code); }
  void Run(std::int32_t total) {
    console::Services& clock = console::Current().services();
    const long long start = Seconds(clock.now());
    q = total;
    r = 0;
    Call(0);
    for (int i = 0; i < 500; ++i) {
      Call(3);
      shown[r - tableState().g.B] = q;
      std::int32_t answer = -7;
      float value = 0;
      Numein(4, r, 4, "F6.0", static_cast<float>(q), 0, answer, s, value, -1e30f, 1e30f);
      if (answer == kFieldEscape) break;
      Call(answer == kFieldAccepted ? 4 : answer);
    }
    waited = Seconds(clock.now()) - start;
    const TableGeometry& g = tableState().g;
    firstRow = Cells(g.B + 1);
    lastRow = Cells(g.B + g.V);
  }
};

class TableMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera::SetTessera(&tessera_);
    SetKeyBarEditor([](std::int32_t, Text<1>&) { return kPageDown; });
  }
  void TearDown() override {
    SetKeyBarEditor({});
    tessera::SetTessera(nullptr);
  }
  console::ScriptedResult Run(const std::string& script, const std::function<void()>& logic) {
    return console::RunScripted(script, [&] {
      vx::testing::UseClassOnRunningConsole(0);
      vx::testing::InstallProcedures();
      InstallTableEditor();
      Maske& m = maske();
      m[kMouseFlag] = 1;
      m[kInputState] = 1;
      m[kBottomRow] = 25;
      LoadTable();
      logic();
      return 0;
    });
  }
  tessera::RecordingTessera tessera_;
};

std::string At(std::int32_t column, std::int32_t row) {
  return std::to_string(column) + " " + std::to_string(row);
}

// A click on an arrow scrolls one row; an arrow held down repeats, one row
// per step, until the last record is in the last row (13 records, 10 rows),
// after the wait of the held button.
TEST_F(TableMouseTest, HeldArrowRepeatsUntilTheEnd) {
  struct Case {
    std::string script;
    std::int32_t offset;
    bool waited;
  };
  const Case cases[] = {
      {"click " + At(kBarColumn, kDownRow) + "\nkey esc", 1, false},
      {"press " + At(kBarColumn + 1, kDownRow) + "\ntick 2\nrelease\nkey esc", 3, true},
  };
  for (const Case& c : cases) {
    Owner o;
    const auto result = Run(c.script, [&] { o.Run(13); });
    ASSERT_EQ(result.status, 0) << c.script << ": " << result.reason;
    EXPECT_EQ(tableState().offset, c.offset) << c.script;
    // The rows moved as an image; only the record that came into the last
    // row is drawn.
    EXPECT_EQ(o.shown[10], c.offset + 10) << c.script;
    EXPECT_EQ(o.firstRow, std::to_string(c.offset + 1) + ".") << c.script;
    EXPECT_EQ(o.lastRow, std::to_string(c.offset + 10) + ".") << c.script;
    EXPECT_EQ(o.q, c.offset + 1) << c.script << ": the current record stays in its row";
    // The held button is waited for once (five waits of two seconds); a
    // click is not waited for.
    if (c.waited) EXPECT_GE(o.waited, 10) << c.script;
    else EXPECT_LT(o.waited, 10) << c.script;
  }
}

// Holding the up arrow of a window at the top does not scroll; the current
// record goes back to the first.
TEST_F(TableMouseTest, UpArrowAtTheTopScrollsNothing) {
  Owner o;
  const auto result = Run("key enter\nkey enter\npress " + At(kBarColumn, kUpRow) + "\nrelease\nkey esc",
                          [&] { o.Run(13); });
  ASSERT_EQ(result.status, 0) << result.reason;
  EXPECT_EQ(tableState().offset, 0);
  EXPECT_EQ(o.q, 2) << "back one record from record 3";
}

// The thumb dragged with the mouse: it follows the pointer row by row, stays
// one row inside the arrows, and the window goes to the records of its row.
TEST_F(TableMouseTest, ThumbDrag) {
  // The pixel centre of a cell in resolution class 0.
  auto centre = [](std::int32_t row, std::int32_t column) {
    vx::testing::UseClass(0);
    int x = 0, y = 0;
    console::Current().surface().cellCentre(row, column, x, y);
    return std::to_string(x) + " " + std::to_string(y);
  };
  struct Case {
    std::string to;
    std::int32_t thumb, offset;
  };
  // O = truncate((thumb - 1 - F1) x (T - V) / (F2 - F1 - 2) + 0.5) with
  // F1 = 3, F2 = 17, T = 50, V = 10.
  const Case cases[] = {
      {centre(9, kBarColumn), 9, 17},
      {centre(25, kBarColumn), 16, 40},  // below the bar: one row above the down arrow
  };
  for (const Case& c : cases) {
    Owner o;
    std::int32_t thumbFace = 0, oldThumbFace = 0;
    const auto result =
        Run("press " + At(kBarColumn, 4) + "\nmove " + c.to + "\nrelease\nkey esc", [&] {
          o.Run(50);
          // The button face of the thumb (slot 8) at its new row, the track
          // at the row it left.
          auto faces = [](std::int32_t row) {
            std::int32_t x1, x2, y1, y2;
            Lmxypi(kBarColumn, 2, x1, x2, row, y1, y2);
            return vx::testing::CountOf(static_cast<std::uint8_t>(maske()[8]), x1 + 2, x2 - 2, y1 + 2, y2 - 2);
          };
          thumbFace = faces(c.thumb);
          oldThumbFace = faces(4);
        });
    ASSERT_EQ(result.status, 0) << c.to << ": " << result.reason;
    EXPECT_EQ(tableState().thumb, c.thumb) << c.to;
    EXPECT_EQ(tableState().offset, c.offset) << c.to;
    EXPECT_EQ(o.q, c.offset + 1) << c.to;
    EXPECT_EQ(o.shown[1], c.offset + 1) << c.to;
    EXPECT_EQ(o.shown[10], c.offset + 10) << c.to;
    EXPECT_GT(thumbFace, 0) << c.to;
    EXPECT_EQ(oldThumbFace, 0) << c.to;
  }
}

}  // namespace
}  // namespace vx::input
