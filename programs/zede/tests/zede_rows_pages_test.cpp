// The storage-mat and list-mat pages on rows the test lays out: appending,
// removing and numbering rows, the edits of a list row's bars, type and
// designation, the scrolling of the designation lists and the designation
// check at the page end.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mesh/quantities.h"
#include "mesh/screen/zede_rows.h"
#include "runtime/le.h"
#include "programs/zede/tests/zede_page_fixture.h"

namespace vx {
namespace {

using zede_testing::Keys;
using zede_testing::Then;

mesh::Stahlco& R() { return mesh::SharedRecord(); }

// Storage row `row` with number, quantity and the series mat named, filled
// as the page fills it when the designation is typed.
void StorageRow(int row, float number, float quantity, const std::string& name, int n) {
  mesh::Stahlco& r = R();
  const int k = mesh::FindDesignation(n, r.seriesIndex.storageCount, name, r.SeriesTable);
  ASSERT_GT(k, 0) << name;
  r.MatRows.at(row, 1) = number;
  r.MatRows.at(row, 2) = quantity;
  mesh::TakeStorageMat(r, row, k, n);
  r.StorageCount = std::max(r.StorageCount, row);
}

// List row `row` from series mat k.
void ListRow(int row, int k, float number, float quantity) {
  mesh::Stahlco& r = R();
  mesh::Malib(r.MatRows, row, r.SeriesTable.values, k);
  r.MatRows.at(row, 1) = number;
  r.MatRows.at(row, 2) = quantity;
  r.MatRows.at(row, 6) = 0.0f;
  r.MatRowNames[row] = r.SeriesTable.names[k];
  r.RowSeriesIndex[static_cast<std::size_t>(row)] = k;
  r.ListCount = std::max(r.ListCount, row);
}

// List series 1: row 1 " Liste" L6-150/6-250 (6.0 m, "ueAn" 125, "aQ"
// 250), row 5 "FeMa-L" FL10-150/8-250, row 7 "FeMa-LQ" FLQ12-150/10-200.
constexpr int kListe = 1, kFeMaL = 5, kFeMaLQ = 7;

class ZedeRowPages : public zede_testing::PageFixture {
 protected:
  // The storage page on the rows setup lays out; its code.
  std::int32_t Storage(const std::vector<std::string>& actions, const std::function<void(int n)>& setup,
                       console::ScriptedResult* result = nullptr) {
    std::int32_t code = -1;
    const auto r = Page(zede_testing::DumpedScript(actions), [&] {
      const int n = LoadSeries('M');
      setup(n);
      std::array<float, mesh::kMaxRows> listNos{};
      lastStorageLeft_ = -1;
      mesh::Zede4m(n, listNos, code, 1.0f, lastStorageLeft_, lastList_);
    });
    if (result) *result = r;
    return code;
  }
  std::int32_t List(const std::vector<std::string>& actions, const std::function<void(int n)>& setup,
                    console::ScriptedResult* result = nullptr) {
    std::int32_t code = -1;
    const auto r = Page(zede_testing::DumpedScript(actions), [&] {
      const int n = LoadSeries('L');
      setup(n);
      std::int32_t lastList = 0;
      mesh::Zede4l(n, R().StoragePosNos, code, 1.0f, lastStorage_, lastList);
    });
    if (result) *result = r;
    return code;
  }
  std::int32_t lastList_ = 0, lastStorage_ = 0;
  std::int32_t lastStorageLeft_ = -1;  // the last storage number the storage page left
};

// Appending after the last row and removing a row by its quantity: the
// numbers, quantities and mats the rows are left with (leaving with Esc,
// which keeps every row as it stands, sorted by number).
TEST_F(ZedeRowPages, StorageRowsAppendedAndRemoved) {
  struct Case {
    const char* name;
    int autoNumbering;
    std::vector<float> numbers;
    std::vector<std::string> actions;
    std::vector<float> wantNumbers;
    std::vector<float> wantQuantities;
    std::vector<std::string> wantNames;
    int listRows = 0, lastList = 0;  // the plan's list rows and last list number
    std::int32_t wantCode = 3;
  };
  const std::vector<std::string> mats = {"Q188A", "R257A", "Q335A", "Q424A", "R524A"};
  const Case cases[] = {
      // Free numbering, rows 1, 3, 2: moving past the third row (five fields
      // each) appends a fourth with quantity 0, the third row's mat and the
      // next free number, 4.
      {"free numbering after 1, 3, 2", 0, {1, 3, 2}, Then(Keys({}, "key Enter", 15), {"key Esc"}), {1, 2, 3, 4},
       {1, 1, 1, 0}, {"Q188A", "Q335A", "R257A", "Q335A"}},
      // Quantity 0 on row 3 of 5 (four fields a row) removes it.
      {"quantity 0 on row 3 of 5", 1, {1, 2, 3, 4, 5},
       Then(Keys({}, "key Enter", 8), {"type 0", "key Enter", "key Esc"}), {1, 2, 4, 5}, {1, 1, 1, 1},
       {"Q188A", "R257A", "Q424A", "R524A"}},
      // Automatic numbering in a plan with list rows up to number 12: the
      // first row appended after row 5 follows the list rows, the next one
      // that row.
      {"automatic numbering after the list rows", 1, {1, 2, 3, 4, 5},
       Then(Keys({}, "key Enter", 20), {"type 1", "key Enter", "key Enter", "key Enter", "key Enter", "key Esc"}),
       {1, 2, 3, 4, 5, 13, 14}, {1, 1, 1, 1, 1, 1, 0}, {"Q188A", "R257A", "Q335A", "Q424A", "R524A", "R524A", "R524A"},
       2, 12},
      // A plan without rows shows one empty row; back from its quantity (code
      // 5) leaves the page with no row and last storage number 0.
      {"back from the only row of an empty plan", 1, {}, {"key PgUp"}, {}, {}, {}, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lastList_ = c.lastList;
    const std::int32_t code = Storage(c.actions, [&](int n) {
      R().AutoNumbering = c.autoNumbering;
      R().ListCount = c.listRows;
      for (std::size_t i = 0; i < c.numbers.size(); ++i)
        StorageRow(static_cast<int>(i) + 1, c.numbers[i], 1.0f, mats[i], n);
    });
    EXPECT_EQ(code, c.wantCode);
    const mesh::Stahlco& r = R();
    ASSERT_EQ(r.StorageCount, static_cast<std::int32_t>(c.wantNumbers.size()));
    // "arbL.dat" holds the rows as they were left, sorted, those without a
    // quantity too: ten reals and the designation a row.
    const std::string file = Bytes(suite_->suiteFolder() / "work/arbL.dat");
    if (r.StorageCount > 0) {
      ASSERT_EQ(file.size(), c.wantNumbers.size() * 56u);
    }
    for (int row = 1; row <= r.StorageCount; ++row) {
      const auto i = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(r.MatRows.at(row, 1), c.wantNumbers[i]) << row;
      EXPECT_EQ(r.MatRows.at(row, 2), c.wantQuantities[i]) << row;
      EXPECT_EQ(std::string(r.MatRowNames[row].trimmed()), c.wantNames[i]) << row;
      EXPECT_EQ(DecodeF32(file.data() + i * 56), c.wantNumbers[i]) << row;
      EXPECT_EQ(DecodeF32(file.data() + i * 56 + 4), c.wantQuantities[i]) << row;
    }
    EXPECT_EQ(lastStorageLeft_, c.wantNumbers.empty() ? 0 : static_cast<std::int32_t>(c.wantNumbers.back()));
    Reset();
  }
}

// The edits of a list row, each on one row laid out from the series.
TEST_F(ZedeRowPages, ListRowEdits) {
  // Fields of a row with automatic numbering: quantity, designation, length,
  // "DL2", "DS", "GL2", "nl", "nr", "ueAn", "ueEn", width, "DQ2", "DS",
  // "GQ2", "mA", "mE", "ueli", "uere", then the core values by type.
  struct Case {
    const char* name;
    std::function<void(int n)> setup;
    std::vector<std::string> actions;
    std::function<void(ZedeRowPages&, const mesh::Stahlco&)> check;
  };
  const Case cases[] = {
      // "DL2" of a double bar from 8 to 10 stays a double bar; "GL2" follows.
      {"DL2 of a double bar",
       [](int) {
         ListRow(1, kFeMaL, 1, 1);
         R().MatRows.at(1, 9) = -8.0f;
       },
       {"key Enter", "key Enter", "key Enter", "type 10", "key Enter", "key Esc"},
       [](ZedeRowPages&, const mesh::Stahlco& r) {
         EXPECT_EQ(r.MatRows.at(1, 9), -10.0f);
         EXPECT_NEAR(r.MatRows.at(1, 8), 0.617f, 1e-4f);
       }},
      // A designation typed back right after a change restores the row with
      // its edited length and "DL2".
      {"designation typed back",
       [](int) {
         ListRow(1, kFeMaL, 1, 1);
         R().MatRows.at(1, 4) = 10.0f;
         R().MatRows.at(1, 9) = 12.0f;
       },
       {"key Enter", "type FLQ12-150/10-200", "key Enter", "key Up", "type fl10-150/8-250", "key Enter", "key Esc"},
       [](ZedeRowPages& t, const mesh::Stahlco& r) {
         // After the change the row was the other mat.
         EXPECT_NE(t.Dump("s03").find("FLQ12-150/10-200 10.000"), std::string::npos) << t.Dump("s03");
         EXPECT_EQ(r.MatRows.at(1, 3), 3.0f);
         EXPECT_EQ(r.MatRows.at(1, 4), 10.0f);
         EXPECT_EQ(r.MatRows.at(1, 9), 12.0f);
         EXPECT_EQ(std::string(r.MatRowNames[1].trimmed()), "FL10-150/8-250");
         EXPECT_EQ(r.RowSeriesIndex[1], kFeMaL);
       }},
      // "ueEn" 200 does not fit 6.0 m, "ueAn" 125 and "aQ" 250: the field
      // shows 375 and is edited again; Enter takes 375.
      {"ueEn replaced by the fitting value",
       [](int) { ListRow(1, kListe, 1, 1); },
       Then(Keys({}, "key Enter", 9), {"type 200", "key Enter", "key Enter", "key Esc"}),
       [](ZedeRowPages& t, const mesh::Stahlco& r) {
         EXPECT_EQ(t.DumpRow("s11", 6).substr(63, 4), " 375") << t.Dump("s11");
         EXPECT_EQ(r.MatRows.at(1, 12), 375.0f);
       }},
      // ... and a value that fits is taken after it.
      {"ueEn that fits after the replacement",
       [](int) { ListRow(1, kListe, 1, 1); },
       Then(Keys({}, "key Enter", 9), {"type 200", "key Enter", "type 125", "key Enter", "key Esc"}),
       [](ZedeRowPages&, const mesh::Stahlco& r) { EXPECT_EQ(r.MatRows.at(1, 12), 125.0f); }},
      // A "FeMa-LQ" row turned into " Liste" from its last core field (the
      // hot key of the " Typ " button): both core areas are blanked and the
      // length is edited next.
      {"FeMa-LQ to Liste",
       [](int) { ListRow(1, kFeMaLQ, 1, 1); },
       Then(Keys({}, "key Enter", 21), {"key Alt+T", "type 1", "key Enter", "type 9", "key Enter", "key Esc"}),
       [](ZedeRowPages& t, const mesh::Stahlco& r) {
         EXPECT_NE(t.DumpRow("s20", 6).substr(68, 11), std::string(11, ' ')) << t.Dump("s20");
         EXPECT_EQ(t.DumpRow("s24", 6).substr(68, 11), std::string(11, ' ')) << t.Dump("s24");
         EXPECT_EQ(t.DumpRow("s24", 7).substr(68, 11), std::string(11, ' ')) << t.Dump("s24");
         EXPECT_NE(t.DumpRow("s24", 7).find("Liste"), std::string::npos) << t.Dump("s24");
         EXPECT_EQ(r.MatRows.at(1, 3), 2.0f);
         // The edit went on at the length.
         EXPECT_EQ(r.MatRows.at(1, 4), 9.0f);
       }},
      // With storage rows up to number 20, the first list row appended under
      // automatic numbering after list row 8 is 21.
      {"first appended list row after the storage rows",
       [](int) {
         R().StorageCount = 3;
         ListRow(1, kListe, 8, 1);
       },
       Then(Keys({}, "key Enter", 18), {"key Esc"}),
       [](ZedeRowPages&, const mesh::Stahlco& r) {
         ASSERT_EQ(r.ListCount, 2);
         EXPECT_EQ(r.MatRows.at(2, 1), 21.0f);
         EXPECT_EQ(r.MatRows.at(2, 2), 0.0f);
         EXPECT_EQ(std::string(r.MatRowNames[2].trimmed()), "L6-150/6-250");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lastStorage_ = 20;
    const std::int32_t code = List(c.actions, [&](int n) {
      R().AutoNumbering = 1;
      c.setup(n);
    });
    EXPECT_EQ(code, 3);
    c.check(*this, R());
    Reset();
  }
}

// A row with quantity 0 goes when the page is left by its key bar, and the
// weights are computed; leaving at once (Esc) keeps it and computes none.
TEST_F(ZedeRowPages, ListRowWithoutQuantityOnLeaving) {
  struct Case {
    std::vector<std::string> actions;
    std::int32_t code, rows;
    bool weighed;
  };
  for (const Case& c : {Case{{"key PgDn", "key Enter"}, 0, 1, true}, Case{{"key Esc"}, 3, 2, false}}) {
    SCOPED_TRACE(c.code);
    const std::int32_t code = List(c.actions, [](int) {
      R().AutoNumbering = 1;
      ListRow(1, kListe, 1, 1);
      ListRow(2, kListe, 2, 0);
    });
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(R().ListCount, c.rows);
    EXPECT_EQ(R().MatRows.at(1, 6) > 0.0f, c.weighed) << R().MatRows.at(1, 6);
    Reset();
  }
}

// A storage series of 60 mats, Q01 to Q60 with R mats in the even rows:
// the designation list (19 shown) and the pop-up of "Q*" (19 of 30 matches
// shown) scroll past the shown entries and are filled again.
class ZedeScrolledLists : public ZedeRowPages {
 protected:
  static void SixtyMats(int) {
    mesh::Stahlco& r = R();
    for (int k = 2; k <= 60; ++k) {
      for (int c = 1; c <= 13; ++c) r.SeriesTable.values.at(k, c) = r.SeriesTable.values.at(1, c);
    }
    for (int k = 1; k <= 60; ++k) {
      char name[8];
      std::snprintf(name, sizeof name, "%c%02d", k % 2 == 1 ? 'Q' : 'R', k);
      r.SeriesTable.names[k] = mesh::Name(name);
    }
    r.seriesIndex.storageCount = 60;
    r.AutoNumbering = 1;
    StorageRow(1, 1, 1, "Q01", 3);
  }
  static std::string Click(int column, int row) {
    return "click " + std::to_string(column) + " " + std::to_string(row);
  }
};

TEST_F(ZedeScrolledLists, DesignationListAndPopUp) {
  struct Case {
    const char* name;
    std::vector<std::string> actions;
    std::string dump;  // after the scrolls
    std::vector<std::pair<int, std::string>> shown;  // screen row, entry from column 42
    std::string chosen;
  };
  // The designation list at column 42 from row 5, 13 wide: its scroll bar
  // in column 55. The pop-up at the same place is 18 wide: bar in column 60.
  const Case cases[] = {
      // Down twice, up once: the list shows series rows 2 to 20; its last
      // entry is taken.
      {"designation list", {"key Enter", Click(55, 23), Click(55, 23), Click(55, 5), Click(45, 23), "key Esc"},
       "s04", {{5, " R02"}, {6, " Q03"}, {23, " R20"}}, "R20"},
      // "Q*": the matches Q01 to Q37 first; down twice and up once shows Q03
      // to Q39, the freed places filled with the next matches in series
      // order both ways.
      {"pop-up of a pattern",
       {"key Enter", "type Q*", "key Enter", Click(60, 23), Click(60, 23), Click(60, 5), Click(45, 23), "key Esc"},
       "s06", {{5, " Q03"}, {6, " Q05"}, {22, " Q37"}, {23, " Q39"}}, "Q39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Storage(c.actions, SixtyMats);
    for (const auto& [row, text] : c.shown)
      EXPECT_EQ(DumpRow(c.dump, row).substr(41, text.size()), text) << row << "\n" << Dump(c.dump);
    EXPECT_EQ(std::string(R().MatRowNames[1].trimmed()), c.chosen) << Dump(c.dump);
    Reset();
  }
}

// The designation check at the page end: a row with a quantity and a mat
// that is not in the series gives message 69 and its designation is edited;
// a page end from a mouse press elsewhere on the page than on the key bar's
// forward button skips the check.
TEST_F(ZedeRowPages, DesignationCheckAtThePageEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> actions;
    bool message;
  };
  const Case cases[] = {
      {"page end by key", {"key PgDn", "answer 116 ok", "key Esc"}, true},
      {"a press on the key bar's forward button", {"click 78 25", "answer 116 ok", "key Esc"}, true},
      {"a press elsewhere", {"click 10 12", "key Esc"}, false},
      // The press is over once a key ends the page.
      {"a key after a press elsewhere", {"click 10 12", "key PgDn", "answer 116 ok", "key Esc"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::ScriptedResult result;
    Storage(c.actions, [](int n) {
      R().AutoNumbering = 1;
      StorageRow(1, 1, 1, "Q188A", n);
      StorageRow(2, 2, 1, "Q257A", n);
      R().MatRowNames[2] = mesh::Name("XYZ");
    }, &result);
    EXPECT_EQ(Texts(result).find("keine g\xc3\xbcltige Bezeichnung") != std::string::npos, c.message) << Texts(result);
    Reset();
  }
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

class ZedeListScreen : public zede_testing::PageFixture {};

// Through the built program: a new list-mat plan whose "FeMa-LQ" row is
// turned into " Liste" with the " Typ " button's hot key from its last core
// field, then its "ueEn" typed as 200, which does not fit 10.0 m with "ueAn"
// 100 and "aQ" 200. The screen shows the core values gone and the fitting
// 300; the plan keeps the row as shown.
TEST_F(ZedeListScreen, TypeChangedToListeAndAnEndOverhangThatDoesNotFit) {
  std::vector<std::string> a = {"type 1", "key Enter", "type PTYP", "key Enter", "key Enter", "key Enter",
                                "type 0", "key Enter"};
  a = zede_testing::Keys(a, "key Enter", 6);
  a = zede_testing::Then(a, {"type 1", "key Enter", "type FLQ12*", "key Enter", "key Enter"});
  a = zede_testing::Keys(a, "key Enter", 19);  // length to "Bk"
  const std::size_t beforeChoice = a.size();   // the dump on "Rk"
  a = zede_testing::Then(a, {"key Alt+T", "type 1", "key Enter"});
  const std::size_t afterChoice = a.size();
  a = zede_testing::Keys(a, "key Enter", 7);  // length to "ueAn"
  a = zede_testing::Then(a, {"type 200", "key Enter"});
  const std::size_t fitted = a.size();
  a = zede_testing::Then(a, {"key Enter", "key PgDn", "key Enter", "key Esc"});
  auto dump = [](std::size_t n) {
    char name[8];
    std::snprintf(name, sizeof name, "s%02zu", n);
    return std::string(name);
  };
  std::string output;
  ASSERT_EQ(StartProcess(zede_testing::DumpedScript(a), {}, &output), 0) << output;

  // Row 1 stands on screen rows 6 and 7; the core values from column 69.
  const std::string lq = DumpRow(dump(beforeChoice), 6), lq2 = DumpRow(dump(beforeChoice), 7);
  EXPECT_NE(lq.find("FLQ12-150/10-200"), std::string::npos) << Dump(dump(beforeChoice));
  EXPECT_NE(lq.substr(68), std::string(lq.size() - 68, ' ')) << Dump(dump(beforeChoice));
  EXPECT_NE(lq2.substr(68), std::string(lq2.size() - 68, ' '));
  const std::string liste = DumpRow(dump(afterChoice), 6), liste2 = DumpRow(dump(afterChoice), 7);
  EXPECT_EQ(liste.substr(68).find_first_not_of(' '), std::string::npos) << Dump(dump(afterChoice));
  EXPECT_EQ(liste2.substr(68).find_first_not_of(' '), std::string::npos) << Dump(dump(afterChoice));
  EXPECT_NE(liste2.find("Liste"), std::string::npos) << Dump(dump(afterChoice));
  // The row drawn again shows its double-bar flags as yes/no.
  EXPECT_EQ(liste.substr(43, 1), "N") << Dump(dump(afterChoice));
  EXPECT_EQ(liste2.substr(43, 1), "N");
  EXPECT_EQ(DumpRow(dump(fitted), 6).substr(63, 4), " 300") << Dump(dump(fitted));

  const std::string arb1 = Bytes(PlanFile(1));
  ASSERT_GE(arb1.size(), 102u + 12u * 4u) << output;
  const char* row = arb1.data() + 102;
  EXPECT_EQ(DecodeF32(row + 8), 2.0f);     // type " Liste"
  EXPECT_EQ(DecodeF32(row + 44), 300.0f);  // "ueEn"
}

}  // namespace
}  // namespace vx
