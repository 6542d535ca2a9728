// The cutting-sketch layout: the layout tool on the fixtures beside this
// file (each .txt with its expected .dump), and the invariants of every
// layout over seeded generated plans.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mesh/output/layout.h"
#include "runtime/atomic_file.h"

namespace vx::mesh {
namespace {

namespace fs = std::filesystem;

// Runs the layout tool through the shell and returns what it prints, with error output merged in
// so that messages can be checked too. status receives the raw value of pclose, of which only zero
// or nonzero is used here. If the pipe cannot be opened, status keeps the caller's value, so each
// caller presets the value that fails its own check.
std::string RunTool(const fs::path& fixture, int& status) {
  const std::string command = std::string(VX_BINARY_DIR) + "/bin/mat-layout '" + fixture.string() + "' 2>&1";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  // The output has been read to its end before this waits for the tool; a tool still writing into
  // a full pipe would otherwise not finish.
  status = pclose(p);
  return out;
}

TEST(LayoutTool, FixturesGiveTheirSheetPlans) {
  const fs::path dir = fs::path(VX_TEST_DATA) / "tests" / "cases";
  int cases = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    ++cases;
    fs::path expectedFile = entry.path();
    expectedFile.replace_extension(".dump");
    std::string expected;
    ASSERT_TRUE(ReadFile(expectedFile, expected)) << expectedFile;
    int status = -1;
    EXPECT_EQ(RunTool(entry.path(), status), expected) << entry.path().filename();
    EXPECT_EQ(status, 0) << entry.path().filename();
  }
  // Without this, a directory holding no .txt files would pass with nothing compared.
  EXPECT_GT(cases, 0);
}

TEST(LayoutTool, BadFixtureIsRefusedWithItsLine) {
  const fs::path file = fs::temp_directory_path() / "mat-layout-bad.txt";
  ASSERT_EQ(WriteFileAtomic(file, "stock Q257A 6000 2300\npiece Q257A 1 x 3000 2000\n"), "");
  // Preset to the success value, so a tool that could not be started fails the check below.
  int status = 0;
  const std::string out = RunTool(file, status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("Zeile 2"), std::string::npos) << out;
  fs::remove(file);
}

// What a sheet plan must be, whatever the pieces.
struct Rect {
  // Edges in mm: x runs along the sheet's length, y across its width.
  double x0, x1, y0, y1;
};

// Checks a finished plan against its input without knowing how it was found: known designations,
// strips inside the sheet and clear of each other, quantities placed exactly, and no fewer sheets
// than the area demands. An ASSERT here leaves only this function, so a caller that loops must
// look at HasFailure itself.
void CheckInvariants(const std::vector<StockRow>& series, const std::vector<LayoutPiece>& pieces,
                     const SheetPlan& plan, bool special, const std::string& where) {
  std::map<float, double> placed;  // by position number (unique in the generated plans)
  for (const Sheet& s : plan.sheets) {
    const auto row = std::find_if(series.begin(), series.end(),
                                  [&](const StockRow& r) { return r.designation == s.designation; });
    ASSERT_NE(row, series.end()) << where;
    EXPECT_EQ(s.width, row->width) << where;
    ASSERT_LE(s.stripCount(), kStripsPerSheet) << where;
    std::vector<Rect> rects;
    for (int t = 0; t < s.stripCount(); ++t) {
      const SheetStrip& st = s.strips[static_cast<std::size_t>(t)];
      // A sheet entry stands for count equal sheets: a strip of 2 by 1 pieces on a sheet with
      // count 3 places 6. The total is taken before the skip below; a strip with a zero count adds
      // nothing and covers no area.
      placed[st.position] += double(st.countAlong) * st.countAcross * s.count;
      if (st.countAlong <= 0 || st.countAcross <= 0) continue;
      const Rect r{st.offsetAlong, st.offsetAlong + double(st.countAlong) * st.length, st.offsetAcross,
                   st.offsetAcross + double(st.countAcross) * st.width};
      EXPECT_GE(r.y0, 0) << where;
      EXPECT_LE(r.y1, s.width) << where << " strip " << t + 1;
      // Beyond the length the sheet is cut from only as its oversize first strip.
      if (t > 0) {
        EXPECT_LE(r.x1, std::max<double>(s.length, s.strips[0].length)) << where << " strip " << t + 1;
      }
      // Compares with every earlier strip of the sheet. The comparisons are strict, so strips that
      // merely share an edge, one ending at 5000 and the next starting there, do not overlap.
      for (const Rect& o : rects)
        EXPECT_FALSE(r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1)
            << where << " strip " << t + 1 << " overlaps";
      rects.push_back(r);
    }
  }
  for (const LayoutPiece& p : pieces) {
    if (!p.mat) continue;
    // A piece reported as longer than the stock is still placed, so it does not count as uncut
    // here and its full quantity is expected. The other reasons mean that none of it may appear on
    // a sheet.
    const bool uncut = std::any_of(plan.uncut.begin(), plan.uncut.end(), [&](const UncutPiece& u) {
      return u.position == p.position && u.reason != UncutPiece::Reason::kLongerThanStock;
    });
    // Negative quantities count as 0. The comparison is exact, so both a missing and a surplus
    // piece fail; a position never placed reads as 0 from the map.
    const double expected = uncut ? 0.0 : std::max(0.0f, p.quantity);
    EXPECT_EQ(placed[p.position], expected) << where << " position " << p.position;
  }
  // The area bound catches plans that use fewer sheets than the material requires, which the
  // checks on single sheets might not show.
  std::int64_t used = 0;
  for (const Sheet& s : plan.sheets) used += s.count;
  EXPECT_GE(used, AreaLowerBound(series, pieces, special)) << where;
}

// Padded to 16 characters, because designations of stock and pieces are compared in full, trailing
// blanks included.
std::string Designation(int n) {
  std::string d = "Q" + std::to_string(n) + "A";
  d.resize(16, ' ');
  return d;
}

// A plan of `mats` pieces over two designations, lengths 0.3 to 6.0 m and
// widths 0.2 to 2.3 m, from a fixed seed.
void Generate(std::mt19937& rng, int mats, bool special, std::vector<StockRow>& series,
              std::vector<LayoutPiece>& pieces) {
  series.clear();
  pieces.clear();
  // The standard fixes the sequence of mt19937 but not that of the distributions, so a seed
  // repeats the same plans only with the same standard library.
  std::uniform_int_distribution<int> length(300, 6000), width(200, 2300), quantity(1, 6), sizes(1, 4);
  for (int d = 0; d < 2; ++d) {
    StockRow r;
    r.designation = Designation(d);
    r.length = d == 0 ? 6000 : 5000;
    r.width = d == 0 ? 2300 : 2150;
    // One special length lies above its stock length (6500 over 6000) and one below (4000 under
    // 5000), so both directions are exercised.
    r.special = special ? (d == 0 ? 6500 : 4000) : 0;
    r.sectionLong = d == 0 ? 1.88f : 2.57f;
    r.sectionCross = 1.88f;
    series.push_back(r);
  }
  // A few piece sizes per designation, repeated, so that blocks, columns
  // and stacks all occur.
  std::array<std::vector<std::pair<float, float>>, 2> kinds;
  for (auto& k : kinds) {
    const int n = sizes(rng);
    for (int i = 0; i < n; ++i)
      k.emplace_back(static_cast<float>(length(rng)), static_cast<float>(width(rng)));
  }
  for (int i = 0; i < mats; ++i) {
    const int d = static_cast<int>(rng() % 2);
    const auto& k = kinds[static_cast<std::size_t>(d)];
    const auto [l, w] = k[rng() % k.size()];
    LayoutPiece p;
    p.designation = Designation(d);
    // Positions run from 1 without repeats. CheckInvariants sums by position and would mix up
    // pieces that shared one.
    p.position = static_cast<float>(i + 1);
    p.quantity = static_cast<float>(quantity(rng));
    // The sizes are drawn for the larger mat, so they are cut down to the stock: 5600 by 2250 for
    // the second designation becomes 5000 by 2150.
    p.length = std::min(l, series[static_cast<std::size_t>(d)].length);
    p.width = std::min(w, series[static_cast<std::size_t>(d)].width);
    pieces.push_back(p);
  }
}

TEST(LayoutProperty, SeededPlansKeepEveryInvariant) {
  std::mt19937 rng(20261227);
  std::vector<StockRow> series;
  std::vector<LayoutPiece> pieces;
  for (int plan = 0; plan < 5000; ++plan) {
    // Every third plan uses special lengths. As the number of mats repeats every 12 plans, those
    // plans have 2, 5, 8 or 11 mats.
    const bool special = plan % 3 == 1;
    Generate(rng, 1 + plan % 12, special, series, pieces);
    const SheetPlan result = LayOutSheets(series, pieces, special);
    CheckInvariants(series, pieces, result, special, "plan " + std::to_string(plan));
    // Stops at the first bad plan, whose number is in the message; going on would bury it under
    // later failures.
    if (HasFailure()) break;
  }
}

TEST(LayoutProperty, LargePlansGrowPastOneHundredFortySheets) {
  std::mt19937 rng(7);
  std::vector<StockRow> series;
  std::vector<LayoutPiece> pieces;
  Generate(rng, 1000, false, series, pieces);
  const SheetPlan result = LayOutSheets(series, pieces, false);
  CheckInvariants(series, pieces, result, false, "1000 mats");
  EXPECT_GT(result.sheets.size(), 140u);
}

TEST(LayoutRegression, WiderPieceEndsAndIsNamed) {
  StockRow row{Designation(0), true, 6000, 2300, 0, 0, 0};
  // 2400 mm is wider than the 2300 mm mat, so position 12 must be reported. It must not stop the
  // layout either: position 13 still gets the first strip of the only sheet.
  std::vector<LayoutPiece> pieces = {{Designation(0), true, 12, 2, 3000, 2400},
                                     {Designation(0), true, 13, 1, 3000, 1000}};
  const SheetPlan plan = LayOutSheets({row}, pieces, false);
  ASSERT_EQ(plan.uncut.size(), 1u);
  EXPECT_EQ(UncutPieceLine(plan.uncut[0]), "Pos.   12  nicht geschnitten: breiter als die Lagermatte");
  ASSERT_EQ(plan.sheets.size(), 1u);
  EXPECT_EQ(plan.sheets[0].strips[0].position, 13);
}

TEST(LayoutRegression, CrosswiseStripsStayWithinTheLengthCutFrom) {
  // Special length 6500 above the stock length 6000: the sheet that takes
  // crosswise pieces beyond 6000 mm is cut from the special length.
  StockRow row{Designation(0), true, 6000, 2300, 6500, 1.88f, 1.88f};
  // The first piece takes the whole width, so others can lie only behind it: 1500 mm remain on a
  // 6500 mm sheet, but 1000 mm on a 6000 mm one.
  std::vector<LayoutPiece> pieces = {{Designation(0), true, 1, 1, 5000, 2300},
                                     {Designation(0), true, 2, 4, 1500, 400}};
  const SheetPlan plan = LayOutSheets({row}, pieces, true);
  CheckInvariants({row}, pieces, plan, true, "special 6500");
  for (const Sheet& s : plan.sheets)
    for (int t = 0; t < s.stripCount(); ++t) {
      const SheetStrip& st = s.strips[static_cast<std::size_t>(t)];
      // Stricter than CheckInvariants, which lets strips reach the end of an oversize first strip:
      // here every strip, the first included, must end within the length its sheet is cut from.
      EXPECT_LE(st.offsetAlong + st.countAlong * st.length, s.length) << "strip " << t + 1;
    }
  ASSERT_FALSE(plan.sheets.empty());
  EXPECT_EQ(plan.sheets[0].length, 6500);
}

TEST(LayoutRegression, StackBehindASecondBlockLiesBesideIt) {
  // Two blocks beside the first strip, each followed by a shorter piece
  // stacked behind it: the stack takes the offset of its own block.
  StockRow row{Designation(0), true, 6000, 2300, 0, 2.57f, 1.88f};
  // Across the sheet, 800 + 600 + 500 = 1900 mm fit into 2300. Behind the two 4000 mm blocks, the
  // 900 by 450 and 800 by 400 pieces fit the block widths of 600 and 500. Stacks sharing one
  // offset would fail the overlap check.
  std::vector<LayoutPiece> pieces = {{Designation(0), true, 1, 1, 5000, 800},
                                     {Designation(0), true, 2, 1, 4000, 600},
                                     {Designation(0), true, 3, 1, 4000, 500},
                                     {Designation(0), true, 4, 1, 900, 450},
                                     {Designation(0), true, 5, 1, 800, 400}};
  const SheetPlan plan = LayOutSheets({row}, pieces, false);
  CheckInvariants({row}, pieces, plan, false, "two stacks");
}

TEST(LayoutRegression, StackTakesNoMorePiecesThanOrdered) {
  StockRow row{Designation(0), true, 6000, 2300, 0, 2.57f, 1.88f};
  // Beside the first strip: a block of piece 2; behind it, room for 2 x 2 of
  // piece 3, of which only 3 are ordered.
  std::vector<LayoutPiece> pieces = {{Designation(0), true, 1, 1, 5000, 1300},
                                     {Designation(0), true, 2, 1, 3000, 1000},
                                     {Designation(0), true, 3, 3, 1000, 500}};
  const SheetPlan plan = LayOutSheets({row}, pieces, false);
  CheckInvariants({row}, pieces, plan, false, "stack count");
}

}  // namespace
}  // namespace vx::mesh
