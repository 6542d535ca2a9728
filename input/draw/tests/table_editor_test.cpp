// The table editor driven as its owning program drives it: position, show
// or edit the current record, pass the answer back; the window over the
// records, the current record's row, the scroll bar and the moved rows are
// checked.
#include "input/draw/table_editor.h"

#include <gtest/gtest.h>

#include <QImage>

#include <map>
#include <string>
#include <vector>

#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "platform/tessera/recording_tessera.h"
#include "screen/screen_records.h"
#include "screen/tests/grid_fixture.h"
#include "screen/text_grid.h"

namespace vx::input {
namespace {

using namespace vx::testing;

// A table at row 3, column 2, two header lines, 40 columns wide.
void LoadTable(std::int32_t visible, std::int32_t noScroll = 0) {
  LoadedMask& mask = loadedMask();
  mask = LoadedMask{};
  const std::int32_t p[8] = {3, 2, 2, 40, visible, 0, 0, noScroll};
  for (int i = 0; i < 8; ++i) mask.params[static_cast<std::size_t>(i)] = p[i];
  mask.lines[0].assign(" Wall    Length    Height");
  mask.lines[1].assign(" Nr.     [m]       [m]");
}

// The owning program: the records shown in each window row, and the record
// and row where editing stops.
struct Owner {
  std::int32_t page = 0, q = 0, r = 0, s = 0, code = 0;
  std::map<std::int32_t, std::int32_t> shown;  // window row -> record

  void Call(std::int32_t mode) { tabelle(page, mode, q, r, s, code); }
  std::int32_t Row() const { return r - tableState().g.B; }
  // Positions and shows records (display mode 1 answers 4) until a record
  // is to be edited.
  void Settle() {
    for (int i = 0; i < 200; ++i) {
      Call(3);
      shown[Row()] = q;
      if (s == 2) return;
      Call(4);
    }
    ADD_FAILURE() << "the table never came to a record to edit";
  }
  void SetUp(std::int32_t total) {
    q = total;
    r = 0;
    Call(0);
    Settle();
  }
  // From the current record down by n, editing each one.
  void Next(int n) {
    for (int i = 0; i < n; ++i) {
      Call(4);
      Settle();
    }
  }
  void ExpectWindow(std::int32_t firstRecord) const {
    const std::int32_t V = tableState().g.V;
    for (std::int32_t row = 1; row <= V; ++row) {
      auto it = shown.find(row);
      ASSERT_NE(it, shown.end()) << "row " << row;
      EXPECT_EQ(it->second, firstRecord + row - 1) << "row " << row;
    }
  }
};

void ClickAt(std::int32_t row, std::int32_t column) {
  Maske& m = maske();
  m[kInputState] = 2;
  m[kTargetRow] = row;
  m[kTargetColumn] = column;
  m[kCursorRow] = 10;
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessera::SetTessera(&tessera_);
    UseClass(0);
    maske()[kBottomRow] = 25;
    maske()[kInputState] = 1;
    SetKeyBarEditor([this](std::int32_t, Text<1>&) {
      ++keyBar_;
      return keyBarAnswer_;
    });
  }
  void TearDown() override {
    SetKeyBarEditor({});
    tessera::SetTessera(nullptr);
  }
  tessera::RecordingTessera tessera_;
  int keyBar_ = 0;
  std::int32_t keyBarAnswer_ = kPageDown;
};

TEST(TableGeometry, RowsColumnsAndFrameFromTheParameters) {
  struct Case {
    const char* name;
    std::int32_t p[8];
    std::int32_t B, S, F1, F2, V, top, bottom;
  };
  const Case cases[] = {
      {"header lines", {3, 2, 2, 40, 10, 0, 0, 0}, 6, 40, 3, 17, 10, 0, 0},
      {"no header lines", {3, 2, 0, 40, 10, 0, 0, 0}, 4, 40, 4, 15, 10, 0, 0},
      {"extra top line", {3, 2, 2, 40, 1010, 0, 0, 0}, 6, 40, 2, 17, 10, 1, 0},
      {"extra bottom line", {3, 2, 2, 40, 110, 0, 0, 0}, 6, 40, 3, 18, 10, 0, 1},
      {"both lines", {3, 2, 2, 40, 1110, 0, 0, 0}, 6, 40, 2, 18, 10, 1, 1},
      {"no visible row is one", {3, 2, 0, 40, 0, 0, 0, 0}, 4, 40, 4, 6, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableGeometry g = TableGeometryOf(c.p);
    EXPECT_EQ(g.B, c.B);
    EXPECT_EQ(g.S, c.S);
    EXPECT_EQ(g.F1, c.F1);
    EXPECT_EQ(g.F2, c.F2);
    EXPECT_EQ(g.V, c.V);
    EXPECT_EQ(g.top, c.top);
    EXPECT_EQ(g.bottom, c.bottom);
  }
}

TEST(TableHelpers, TabparIrzVypis) {
  struct Case {
    std::int32_t visible, rowsLess, column, first, last;
  };
  // B = R + H + 1 = 6; the last data row is B + V.
  const Case cases[] = {{10, 2, 2, 7, 16}, {1010, 2, 2, 7, 16}, {110, 2, 2, 7, 16}, {1110, 2, 2, 7, 16},
                        {10, 3, 2, 7, 15}};
  for (const Case& c : cases) {
    LoadTable(c.visible);
    std::int32_t column = 0, first = 0, last = 0;
    Tabpar(column, first, last, c.rowsLess);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last) << c.visible;
  }
  EXPECT_EQ(Irz(1), 1);
  EXPECT_EQ(Irz(2), 1);
  EXPECT_EQ(Irz(7), 6);
  for (std::int32_t sw : {1, 2, 3}) {
    std::int32_t w = sw, code = 4;
    EXPECT_EQ(Vypis(w, code), sw);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(code, 2);
  }
  std::int32_t w = 0, code = 4;
  EXPECT_EQ(Vypis(w, code), 0);
  EXPECT_EQ(code, 4);
}

TEST_F(TableTest, SetUpDrawsFrameHeaderAndScrollBar) {
  LoadTable(10);
  Owner o;
  o.q = 50;
  o.Call(0);
  const TableGeometry& g = tableState().g;
  EXPECT_EQ(o.q, 1);
  EXPECT_EQ(o.s, 1);
  EXPECT_EQ(o.code, 4);
  EXPECT_EQ(tableState().total, 50);
  // Raised buttons (face in slot 8) for the arrows and the thumb at F1 + 1;
  // the track between them in slot 9.
  const auto count = [&](std::uint8_t index, std::int32_t row) {
    std::int32_t x1, x2, y1, y2;
    Lmxypi(g.S, 2, x1, x2, row, y1, y2);
    return CountOf(index, x1 + 2, x2 - 2, y1 + 2, y2 - 2);
  };
  const std::uint8_t face = static_cast<std::uint8_t>(maske()[8]);
  EXPECT_GT(count(face, g.F1), 0);
  EXPECT_GT(count(face, g.F2), 0);
  EXPECT_GT(count(face, g.F1 + 1), 0);
  EXPECT_EQ(count(face, g.F1 + 2), 0);
  EXPECT_GT(count(kDark, g.F1 + 2), 0);
  // Header lines at R + 1 and R + 2 from column C + 1.
  EXPECT_EQ(CellAt(4, 4).ch, 'W');
  EXPECT_EQ(CellAt(5, 4).ch, 'N');
}

TEST_F(TableTest, AllRecordsVisible) {
  // T = V = 10: the thumb stays at F1 + 1 and page forward is the page end.
  LoadTable(10);
  Owner o;
  o.SetUp(10);
  o.ExpectWindow(1);
  EXPECT_EQ(tableState().thumb, tableState().g.F1 + 1);
  o.Next(9);
  EXPECT_EQ(tableState().thumb, tableState().g.F1 + 1);
  EXPECT_EQ(keyBar_, 0);
  o.Call(1);
  EXPECT_EQ(keyBar_, 1);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(tableState().offset, 0);
}

TEST_F(TableTest, PageForwardAndBackKeepTheRow) {
  LoadTable(10);
  Owner o;
  o.SetUp(50);
  o.ExpectWindow(1);
  o.Next(2);
  ASSERT_EQ(o.q, 3);
  ASSERT_EQ(o.Row(), 3);

  o.shown.clear();
  o.Call(1);
  o.Settle();
  o.ExpectWindow(10);
  EXPECT_EQ(o.q, 12);
  EXPECT_EQ(o.Row(), 3);
  const TableGeometry& g = tableState().g;
  ASSERT_GT(tableState().thumb, g.F1 + 1);

  // A click in the track above the thumb pages back.
  o.shown.clear();
  ClickAt(g.F1 + 1, g.S);
  o.Call(4);
  o.Settle();
  o.ExpectWindow(1);
  EXPECT_EQ(o.q, 3);
  EXPECT_EQ(o.Row(), 3);
}

TEST_F(TableTest, NextRecordAtTheLastRowScrollsOneRowUp) {
  LoadTable(10);
  Owner o;
  o.SetUp(12);
  o.Next(9);
  ASSERT_EQ(o.Row(), 10);
  const TableGeometry& g = tableState().g;
  std::int32_t x1, x2, y1, y2, y3, y4;
  Lmxypi(g.C + 2, g.W - 5, x1, x2, g.B + 2, y1, y2);
  Lmxypi(g.C + 2, g.W - 5, x1, x2, g.B + 1, y3, y4);
  Fnw(g.C + 2, g.B + 2, 6, "Wall 2");
  const QImage second = console::Current().surface().toImage().copy(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1);
  o.Call(4);
  EXPECT_EQ(tableState().offset, 1);
  const QImage first = console::Current().surface().toImage().copy(x1 + 1, y3 + 1, x2 - x1 - 1, y4 - y3 - 1);
  EXPECT_EQ(first, second) << "the second data row moved into the first";
  o.Settle();
  EXPECT_EQ(o.q, 11);
  EXPECT_EQ(o.Row(), 10);
  // Back from the first row moves the rows down and answers 2.
  for (int i = 0; i < 9; ++i) {
    o.Call(2);
    o.Settle();
  }
  ASSERT_EQ(o.Row(), 1);
  o.Call(2);
  o.Settle();
  EXPECT_EQ(o.q, 1);
  EXPECT_EQ(o.Row(), 1);
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(tableState().offset, 0);
}

TEST_F(TableTest, DownArrowScrollsOneRowPerStepUntilTheLastRecordIsInTheLastRow) {
  LoadTable(10);
  Owner o;
  o.SetUp(13);
  o.Next(2);
  const TableGeometry& g = tableState().g;
  for (std::int32_t step = 1; step <= 3; ++step) {
    o.shown.clear();
    ClickAt(g.F2, g.S + 1);
    o.Call(4);
    EXPECT_EQ(tableState().scrollRequest, 2);
    o.Settle();
    EXPECT_EQ(tableState().offset, step);
    EXPECT_EQ(o.shown[10], 10 + step) << "the record that came into the last row is shown";
    EXPECT_EQ(o.Row(), 3) << "the current record stays in its row";
    EXPECT_EQ(o.q, 3 + step);
  }
  EXPECT_EQ(tableState().thumb, g.F2 - 1);
  // Nothing below the window: the arrow does not scroll.
  ClickAt(g.F2, g.S);
  o.Call(4);
  o.Settle();
  EXPECT_EQ(tableState().offset, 3);
  // The up arrow scrolls back by one and shows the record in the first row.
  o.shown.clear();
  ClickAt(g.F1, g.S);
  o.Call(4);
  o.Settle();
  EXPECT_EQ(tableState().offset, 2);
  EXPECT_EQ(o.shown[1], 3);
}

TEST_F(TableTest, ThumbDragWithNoTrackLeavesTheWindow) {
  // One visible row and no header lines: F2 - F1 - 2 is 0.
  LoadedMask& mask = loadedMask();
  mask = LoadedMask{};
  const std::int32_t p[8] = {3, 2, 0, 40, 1, 0, 0, 0};
  for (int i = 0; i < 8; ++i) mask.params[static_cast<std::size_t>(i)] = p[i];
  Owner o;
  o.SetUp(5);
  const TableGeometry& g = tableState().g;
  ASSERT_EQ(g.F2 - g.F1 - 2, 0);
  o.Next(2);
  ASSERT_EQ(tableState().offset, 2);
  ASSERT_EQ(tableState().thumb, g.F1 + 1);
  ClickAt(tableState().thumb, g.S);
  o.Call(4);
  EXPECT_EQ(tableState().offset, 2);
  o.Settle();
  EXPECT_EQ(o.q, 3);
}

TEST_F(TableTest, AppendInsertDelete) {
  LoadTable(10);
  Owner o;
  o.SetUp(10);
  o.Next(9);
  // Appended after the last row: the window moves up by one.
  o.q = 11;
  o.Call(11);
  o.Settle();
  EXPECT_EQ(tableState().total, 11);
  EXPECT_EQ(tableState().offset, 1);
  EXPECT_EQ(o.q, 11);
  EXPECT_EQ(o.Row(), 10);

  // Inserted at row 3 of the window.
  o.Call(5);
  o.Settle();
  o.Next(2);
  ASSERT_EQ(o.Row(), 3);
  o.shown.clear();
  o.q = 12;
  o.Call(10);
  o.Settle();
  EXPECT_EQ(tableState().total, 12);
  EXPECT_EQ(o.q, 3);
  EXPECT_EQ(o.Row(), 3);
  EXPECT_EQ(o.shown[3], 3);

  // Deleted at row 3 of a full window: the new last row is shown, editing
  // goes on at row 3.
  o.shown.clear();
  o.q = 11;
  o.Call(10);
  o.Settle();
  EXPECT_EQ(tableState().total, 11);
  EXPECT_EQ(o.shown[10], 10);
  EXPECT_EQ(o.q, 3);
  EXPECT_EQ(o.Row(), 3);
}

TEST_F(TableTest, DeletingTheOnlyRecordOfTheWindowMovesItBack) {
  LoadTable(10);
  Owner o;
  o.SetUp(11);
  // Earlier deletions at the end have left record 11 alone in the first row.
  tableState().offset = 10;
  o.q = 11;
  o.Call(3);
  ASSERT_EQ(o.Row(), 1);
  o.q = 10;
  o.Call(10);
  EXPECT_EQ(tableState().offset, 9);
  o.Settle();
  EXPECT_EQ(o.q, 10);
  EXPECT_EQ(o.Row(), 1);
}

}  // namespace
}  // namespace vx::input
