// The load rows of the loads page: the area loads a wall of the simplified
// method cannot carry are dropped with their bound-load cells moving up, and
// the kinds and codes that belong together.
#include <gtest/gtest.h>

#include "masonry/input/draw/load_pages.h"
#include "project/load_bindings.h"

namespace vx::masonry {
namespace {

// An empty table of bound loads, 10 walls x 20 loads x 2 cells.
void EmptyBindings() {
  project::BoundLoadTable& t = project::boundLoads();
  t.ni = kWalls;
  t.nj = kLoadRows;
  t.nk = 2;
  t.allocated = true;
  const std::size_t n = static_cast<std::size_t>(kWalls * kLoadRows * 2);
  t.records.assign(n, project::BindRecordFields{});
  t.texts.assign(n, project::SourceText());
  t.kinds.assign(n, 0);
}

void Bind(int j, int k, int source, const char* text, std::int16_t kind) {
  project::BoundLoadTable& t = project::boundLoads();
  const auto c = t.Cell(1, j, k);
  ASSERT_GE(c, 0);
  t.records[static_cast<std::size_t>(c)].source = source;
  t.records[static_cast<std::size_t>(c)].i = 1;
  t.records[static_cast<std::size_t>(c)].j = j;
  t.records[static_cast<std::size_t>(c)].k = k;
  t.texts[static_cast<std::size_t>(c)] = project::SourceText(text);
  project::SetCellKind(1, j, k, kind);
}

TEST(DropAreaLoads, RowsMoveUpWithTheirBoundCells) {
  EmptyBindings();
  Mwein rec;
  rec.WallCount() = 1;
  rec.WallType(1) = -1;
  const char kinds[] = {'L', 'F', 'E', 'F'};
  rec.LoadCount(1) = 4;
  for (int j = 1; j <= 4; ++j) {
    rec.LoadKind(j, 1) = kinds[j - 1];
    rec.LoadCode(j, 1) = Text<2>(kinds[j - 1] == 'F' ? "sW" : "vG");
    rec.LoadPosition(j, 1) = static_cast<float>(j);
    rec.LoadValue4(j, 1) = 10.0f * static_cast<float>(j);
    rec.LoadValue7(j, 1) = 100.0f * static_cast<float>(j);
  }
  Bind(3, 1, 2, "Decke D1", 1);
  Bind(4, 2, -1, "", 0);

  ASSERT_TRUE(DropAreaLoads(rec, 1));
  EXPECT_EQ(rec.LoadCount(1), 2);
  EXPECT_EQ(rec.LoadKind(1, 1), 'L');
  EXPECT_EQ(rec.LoadKind(2, 1), 'E');
  EXPECT_EQ(rec.LoadPosition(2, 1), 3.0f);
  EXPECT_EQ(rec.LoadValue4(2, 1), 30.0f);
  EXPECT_EQ(rec.LoadValue7(2, 1), 300.0f);
  // The point load's binding came up with it, naming its new row.
  EXPECT_EQ(project::GetBoundLoad(1, 2, 1), 2);
  EXPECT_EQ(project::CellKind(1, 2, 1), 1);
  const project::BoundLoadTable& t = project::boundLoads();
  EXPECT_EQ(t.texts[static_cast<std::size_t>(t.Cell(1, 2, 1))].trimmed(), "Decke D1");
  EXPECT_EQ(t.records[static_cast<std::size_t>(t.Cell(1, 2, 1))].j, 2);
  // The freed rows are preset and hold no binding.
  for (int j : {3, 4}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(rec.LoadKind(j, 1), 'L');
    EXPECT_EQ(rec.LoadCode(j, 1).view(), "vG");
    EXPECT_EQ(rec.LoadValue4(j, 1), 0.0f);
    for (int k : {1, 2}) {
      EXPECT_EQ(project::GetBoundLoad(1, j, k), 0);
      EXPECT_EQ(project::CellKind(1, j, k), 0);
    }
  }
  EXPECT_FALSE(DropAreaLoads(rec, 1));
  EXPECT_FALSE(DropAreaLoads(rec, 0));
}

TEST(LoadKinds, CodesThatBelongToAKindAndItsText) {
  struct Case {
    const char* code;
    char kind;
    bool mismatch;
  };
  const Case cases[] = {{"vG", 'E', false}, {"iL", 'L', false}, {"wI", 'E', false}, {"sW", 'L', true},
                        {"wS", 'E', true},  {"sW", 'F', false}, {"wS", 'F', false}, {"vG", 'F', true},
                        {"wI", 'F', true},  {"vG", 'X', false}};
  for (const Case& c : cases) EXPECT_EQ(LoadCodeMismatch(c.code, c.kind), c.mismatch) << c.code << c.kind;

  Mwein rec;
  rec.inputTexts.text[11] = "Einzellast ";
  rec.inputTexts.text[12] = "Linienlast ";
  rec.inputTexts.text[13] = "Flaechenl. ";
  std::string text = "before";
  LoadKindText(rec, text, 'L');
  EXPECT_EQ(text, "Linienlast ");
  LoadKindText(rec, text, 'F');
  EXPECT_EQ(text, "Flaechenl. ");
  LoadKindText(rec, text, '?');
  EXPECT_EQ(text, "Flaechenl. ");
}

}  // namespace
}  // namespace vx::masonry
