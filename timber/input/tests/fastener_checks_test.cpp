// The checks of the fastener pages on records: the automatic nail, the
// least timber thickness, the nail and connector page checks with the field
// each failure points at; and the removal of empty load cases with their
// bindings.
#include <gtest/gtest.h>

#include <string>

#include "project/load_bindings.h"
#include "timber/input/fastener_pages.h"
#include "timber/input/loads_page.h"

namespace vx::timber::input {
namespace {

// Battens (type D) 2.4 cm thick, 3 rows of 6 nails "31 x  80", spacings
// 5 and 4 cm, a grade for the connecting members, governing thickness
// 10 cm: a complete nail page.
ColumnRecord Battens() {
  // Every value is one that the page checks accept, so a test that changes a single word sees the
  // fault of that word alone.
  ColumnRecord rec;
  rec.C(83) = 'D';
  rec.N(12) = 6;
  rec.N(6) = 3;
  rec.R(28) = 2.4f;
  rec.R(33) = 0.05f;
  rec.R(34) = 0.04f;
  rec.SetC(84, 93, "31 x  80  ");
  rec.R(36) = 31;
  rec.R(37) = rec.R(38) = 80;
  rec.N(23) = 1;
  rec.N(2) = 3;
  rec.R(44) = 0.1f;
  return rec;
}

TEST(NailPage, AutomaticChoiceTakesTheFirstLongEnoughNail) {
  ColumnRecord rec = Battens();
  rec.N(17) = 0;
  // The 1.86 cm are six diameters of 3.1 mm that must remain behind the batten. The need is 7.86
  // cm, which 7.0 cm misses and 8.0 cm meets.
  rec.R(28) = 6.0f;  // 8.0 cm >= 6.0 + 1.86; "31 x  70" gives 7.0 cm
  ChooseNail(rec);
  EXPECT_EQ(rec.C(84, 93), "31 x  80  ");
  EXPECT_EQ(rec.N(24), 1);
  EXPECT_EQ(rec.N(17), 0);
  EXPECT_FLOAT_EQ(rec.R(37), 80);
  rec.R(28) = 24.0f;  // no nail is long enough: the own nail, the last size
  // Clears the mark that the first choice left, so the second choice starts from the same state.
  rec.N(24) = 0;
  ChooseNail(rec);
  // Even 260 mm fails here: only 20 mm remain behind 240 mm, while six diameters of 8.8 mm are
  // 52.8 mm. N(17) therefore changes to 1.
  EXPECT_EQ(rec.N(17), 1);
  EXPECT_FLOAT_EQ(rec.R(36), 88);
  EXPECT_FLOAT_EQ(rec.R(37), 260);
}

TEST(NailPage, LeastTimberThickness) {
  struct Case {
    float d;
    int predrilled;
    float mm;
  };
  // d(3 + 0.8d) with d in mm, at least 24 mm; predrilled from 4.2 mm on 6d.
  const Case cases[] = {{31, 0, 24.0f}, {55, 0, 40.7f}, {46, 1, 27.6f}, {42, 1, 25.2f}, {38, 1, 24.0f}, {42, 0, 26.71f}};
  for (const Case& c : cases) {
    ColumnRecord rec = Battens();
    // R(36) holds tenths of a millimetre, so 31 stands for 3.1 mm, while the result is in
    // millimetres.
    rec.R(36) = c.d;
    rec.N(18) = c.predrilled;
    EXPECT_NEAR(MinWoodThickness(rec), c.mm, 0.01f) << c.d << " " << c.predrilled;
  }
}

TEST(NailPage, ChecksPointAtTheFaultyField) {
  // Each case changes the complete page and names the expected message, column and row; an empty
  // fault means that the page passes.
  struct Case {
    const char* what;
    void (*change)(ColumnRecord&);
    PageFault fault;
  };
  // The two batten cases fail for different reasons: 5 nails do not divide evenly into 3 rows, and
  // 3 nails leave just one in each row. The 6 nails of the base record pass.
  const Case cases[] = {
      {"complete", [](ColumnRecord&) {}, {}},
      {"battens: 5 nails for 3 rows", [](ColumnRecord& r) { r.N(12) = 5; }, {-17, 55, 7}},
      {"battens: 3 nails for 3 rows", [](ColumnRecord& r) { r.N(12) = 3; }, {-17, 55, 7}},
      {"no rows", [](ColumnRecord& r) { r.N(6) = 0; }, {-4, 55, 8}},
      {"lattice H: nails at the post negative",
       [](ColumnRecord& r) {
         // For type H a negative N(11) is refused with -15, a different message from the -4 for a
         // missing row count.
         r.C(83) = 'H';
         r.N(11) = -1;
       },
       {-15, 55, 8}},
      {"one row: row spacing 0 taken",
       [](ColumnRecord& r) {
         // With a single row there is no neighbouring row to keep a distance from, so 0 is
         // accepted. The next case keeps 3 rows and is refused.
         r.N(6) = 1;
         r.R(34) = 0;
       },
       {}},
      {"two rows: row spacing 0", [](ColumnRecord& r) { r.R(34) = 0; }, {-4, 50, 22}},
      {"spacing along the grain 0", [](ColumnRecord& r) { r.R(33) = 0; }, {-4, 50, 21}},
      {"table nail too short",
       [](ColumnRecord& r) { r.R(28) = 7.0f; },  // 8.0 < 7.0 + 1.86
       {-28, 45, 14}},
      {"own nail: penetration 36 mm of 60 mm length",
       [](ColumnRecord& r) {
         // 60 - 24 = 36 mm remain behind the batten, more than the 18.6 mm that a 3.1 mm nail
         // needs.
         r.N(17) = 1;
         r.R(37) = 60;
         r.R(38) = 40;
       },
       {}},
      {"own nail 40 mm long: 16 mm behind 24 mm battens",
       [](ColumnRecord& r) {
         // Only 40 - 24 = 16 mm remain, below 18.6 mm, so an own nail gets the same message as a
         // table nail.
         r.N(17) = 1;
         r.R(37) = 40;
         r.R(38) = 40;
       },
       {-28, 45, 14}},
      {"own nail without diameter",
       [](ColumnRecord& r) {
         r.N(17) = 1;
         r.R(36) = 0;
       },
       {-4, 45, 14}},
      {"31 x 80 needs 24 mm: 22 mm", [](ColumnRecord& r) { r.R(44) = 0.022f; }, {-27, 45, 14}},
      {"no grade of the connecting members: thickness not checked",
       [](ColumnRecord& r) {
         // The same 22 mm as in the case before, which was refused; N(2) = 0 alone makes the
         // difference.
         r.R(44) = 0.022f;
         r.N(2) = 0;
       },
       {}},
      {"predrilled 46 x 130: 27 mm below 27.6 mm",
       [](ColumnRecord& r) {
         // The text, the diameter and both lengths change together so that the record keeps
         // describing one nail.
         r.SetC(84, 93, "46 x 130  ");
         r.R(36) = 46;
         r.R(37) = r.R(38) = 130;
         r.N(18) = 1;
         r.R(44) = 0.027f;
       },
       {-27, 45, 14}},
      {"predrilled 46 x 130: 28 mm",
       [](ColumnRecord& r) {
         r.SetC(84, 93, "46 x 130  ");
         r.R(36) = 46;
         r.R(37) = r.R(38) = 130;
         r.N(18) = 1;
         // R(44) is in metres: 28 mm clears the 27.6 mm that refused 27 mm in the case before.
         r.R(44) = 0.028f;
       },
       {}},
      {"predrilled 38 x 100: 23 mm below 24 mm",
       [](ColumnRecord& r) {
         r.SetC(84, 93, "38 x 100  ");
         r.R(36) = 38;
         r.R(37) = r.R(38) = 100;
         r.N(18) = 1;
         // 23 mm would satisfy six diameters (22.8 mm) and also the formula without predrilling
         // (22.95 mm). Only the lower bound of 24 mm refuses it.
         r.R(44) = 0.023f;
       },
       {-27, 45, 14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case keeps one change from leaking into the next.
    ColumnRecord rec = Battens();
    c.change(rec);
    const PageFault f = NailPageFault(rec);
    EXPECT_EQ(f.message, c.fault.message);
    EXPECT_EQ(f.column, c.fault.column);
    EXPECT_EQ(f.row, c.fault.row);
  }
}

TEST(NailPage, NailTextsReadAsDiameterAndLength) {
  float d = 0, l = 0;
  // Every table text must be readable, because the diameter and length are taken from the text
  // itself.
  for (std::string_view t : NailSizeTable()) EXPECT_TRUE(ReadNailText(t, d, l)) << t;
  ASSERT_TRUE(ReadNailText("88 x 260  ", d, l));
  EXPECT_FLOAT_EQ(d, 88);
  EXPECT_FLOAT_EQ(l, 260);
  EXPECT_FALSE(ReadNailText("xx x 260  ", d, l));
  // Pins the boundary: 13 against 14 gives 0, while equal values already give the third argument.
  EXPECT_EQ(FirstIfNotAbove(13, 14, 10), 0);
  EXPECT_EQ(FirstIfNotAbove(14, 14, 10), 10);
}

TEST(ConnectorPage, TypesSizesAndChecks) {
  EXPECT_EQ(ConnectorTypeIndex('A'), 1);
  EXPECT_EQ(ConnectorTypeIndex('E'), 5);
  // A letter after E has no connector type and yields 0, which is why the valid indices start at
  // 1.
  EXPECT_EQ(ConnectorTypeIndex('F'), 0);
  EXPECT_EQ(ConnectorSizeTable()[0].sizes[0], 65);
  EXPECT_EQ(ConnectorSizeTable()[2].count, 9);
  // Sizes count from 0, so with a count of 9 the last one is sizes[8].
  EXPECT_EQ(ConnectorSizeTable()[2].sizes[8], 130);
  ColumnRecord rec;
  rec.N(12) = 4;
  rec.N(6) = 1;
  rec.R(33) = 0.2f;
  rec.R(34) = 0;
  EXPECT_EQ(ConnectorPageFault(rec).message, 0);  // one row: row spacing 0
  // A second row makes the spacing of 0, accepted just above, a fault in row 22.
  rec.N(6) = 2;
  const PageFault f = ConnectorPageFault(rec);
  EXPECT_EQ(f.message, -4);
  EXPECT_EQ(f.row, 22);
  // A negative spacing is refused even with one row, where 0 passes.
  rec.R(34) = -0.1f;
  rec.N(6) = 1;
  EXPECT_EQ(ConnectorPageFault(rec).message, -15);
}

// The bound-load table of the column: 2 lists x 11 rows x 5 columns.
void BindingTable() {
  // The table is shared by the whole program, so it is rebuilt from empty. The three vectors run
  // in parallel, 2 * 11 * 5 = 110 cells each, addressed by the same Cell index.
  project::BoundLoadTable& t = project::boundLoads();
  t = project::BoundLoadTable{};
  t.ni = 2;
  t.nj = 11;
  t.nk = 5;
  t.allocated = true;
  t.records.assign(2 * 11 * 5, project::BindRecordFields{});
  t.texts.assign(2 * 11 * 5, project::SourceText());
  t.kinds.assign(2 * 11 * 5, 0);
}
void Bind(int list, int row, int column, const char* source) {
  project::BoundLoadTable& t = project::boundLoads();
  const std::ptrdiff_t c = t.Cell(list, row, column);
  t.records[static_cast<std::size_t>(c)].source = 1;
  // The record repeats its own list, row and column, so moving a binding must update these as well
  // as the cell.
  t.records[static_cast<std::size_t>(c)].i = list;
  t.records[static_cast<std::size_t>(c)].j = row;
  t.records[static_cast<std::size_t>(c)].k = column;
  t.texts[static_cast<std::size_t>(c)] = project::SourceText(source);
}

TEST(LoadLists, EmptyLoadCasesAreRemovedWithTheirBindings) {
  BindingTable();
  ColumnRecord rec;
  rec.N(8) = 4;
  // A name does not keep a load case: rows 1 and 3 are named but carry neither loads nor bindings,
  // and go.
  rec.NamH(1) = Text<25>("leer");
  rec.NamH(2) = Text<25>("Moment gebunden");
  // All loads of row 2 are 0; the binding alone keeps it.
  Bind(1, 2, 5, "QUELLE");
  rec.NamH(3) = Text<25>("leer 2");
  rec.NamH(4) = Text<25>("Druck");
  rec.H(4, 1) = -20;
  Rup_2k(rec, kListH);
  // Rows 2 and 4 move up to 1 and 2 in their old order.
  EXPECT_EQ(rec.N(8), 2);
  EXPECT_EQ(rec.NamH(1).trimmed(), "Moment gebunden");
  EXPECT_NE(project::GetBoundLoad(1, 1, 5), 0);
  // The moved binding must carry its new row 1, not the 2 it was created with.
  EXPECT_EQ(project::boundLoads().records[static_cast<std::size_t>(project::boundLoads().Cell(1, 1, 5))].j, 1);
  EXPECT_EQ(project::GetBoundLoad(1, 2, 5), 0);
  EXPECT_EQ(rec.NamH(2).trimmed(), "Druck");
  EXPECT_FLOAT_EQ(rec.H(2, 1), -20);
  // The rows freed at the end must be blank, or old loads would reappear when the list grows.
  EXPECT_EQ(rec.NamH(3).trimmed(), "");
  EXPECT_FLOAT_EQ(rec.H(4, 1), 0);

  // List HZ: row 1 is the load case H and stays even when it is 0.
  rec.N(9) = 3;
  rec.NamZ(1) = Text<25>("Lastfall H");
  rec.NamZ(2) = Text<25>("leer");
  Bind(2, 2, 1, "QUELLE");
  // Binding and then clearing leaves row 2 without a reference, so it must count as empty again.
  project::ClearBoundLoad(2, 2, 1);
  rec.NamZ(3) = Text<25>("Wind");
  rec.HZ(3, 3) = 2;
  Bind(2, 3, 3, "QUELLE");
  Rup_2k(rec, kListHZ);
  EXPECT_EQ(rec.N(9), 2);
  EXPECT_EQ(rec.NamZ(1).trimmed(), "Lastfall H");
  EXPECT_EQ(rec.NamZ(2).trimmed(), "Wind");
  EXPECT_NE(project::GetBoundLoad(2, 2, 3), 0);
  EXPECT_EQ(project::GetBoundLoad(2, 3, 3), 0);
  // Empties the shared table so that later tests do not find these bindings.
  project::boundLoads() = project::BoundLoadTable{};
}

}  // namespace
}  // namespace vx::timber::input
