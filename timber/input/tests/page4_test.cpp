// Page 4 of the column input: the lengths the loads ask for, whether the
// page is shown, and the final checks of its lengths.
#include "timber/input/page4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace vx::timber::input {
namespace {

// Stands in for the project's bindings, so the cases need no shared table. It answers for a whole
// column, without a row, as AskedLengths asks.
struct Bound {
  std::set<std::pair<int, int>> cells;  // (list, column)
  bool operator()(int list, int column) const { return cells.count({list, column}) != 0; }
};

TEST(Page4, TheLoadsDecideWhichLengthsAreAsked) {
  struct Case {
    const char* what;
    float sh1, sh5, sz1, sz5;
    // Goes into N(7); 1 switches the HZ sums on.
    int hz;
    Bound bound;
    bool y, lateral, shown;
  };
  // The cases come in contrasts: -30 asks for buckling lengths but +10 only shows the page, and
  // the same -30 in HZ counts only when HZ is on. Bound cells have sums of 0, so the binding alone
  // decides.
  const Case cases[] = {
      {"compression in H", -30, 0, 0, 0, 0, {}, true, false, true},
      {"only a moment", 0, 5, 0, 0, 0, {}, false, true, true},
      {"no load at all", 0, 0, 0, 0, 0, {}, false, false, false},
      {"tension only: shown, no buckling length", 10, 0, 0, 0, 0, {}, false, false, true},
      {"a bound axial force in H", 0, 0, 0, 0, 0, {{{1, 1}}}, true, false, true},
      {"a bound moment in HZ", 0, 0, 0, 0, 1, {{{2, 5}}}, false, true, true},
      {"HZ off: its compression does not count", 0, 0, -30, 0, 0, {}, false, false, false},
      {"HZ on: its compression counts", 0, 0, -30, 0, 1, {}, true, false, true},
      {"opposite moments in H and HZ", 0, 5, 0, -5, 1, {}, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnRecord rec;
    rec.SH(1) = c.sh1;
    rec.SH(5) = c.sh5;
    rec.SZ(1) = c.sz1;
    rec.SZ(5) = c.sz5;
    rec.N(7) = c.hz;
    const Page4Questions q = AskedLengths(rec, c.bound);
    EXPECT_TRUE(q.memberLength);
    EXPECT_TRUE(q.spacing);
    EXPECT_EQ(q.bucklingY, c.y);
    // Both axes are compared with the same expectation, since one compression answer sets both.
    EXPECT_EQ(q.bucklingZ, c.y);
    EXPECT_EQ(q.lateral, c.lateral);
    EXPECT_EQ(q.shown, c.shown);
  }
}

TEST(Page4, FinalChecksOfTheLengths) {
  struct Case {
    const char* what;
    char type;
    float h, c, b;         // R(24), R(25), R(27) in cm
    float l, s14, s15, s1; // R(8), R(14) = R(16), R(15), R(9) in m
    bool lateral;
    // 0 means that every check is expected to pass.
    int word;
    std::int32_t message;
  };
  // For a part 8 cm high the radius is 0.08 / sqrt(12) = 0.0231 m, so 1.38 m gives 59.8 and 1.40 m
  // gives 60.6, either side of 60. The 20 cm sections stay far below that limit (1.4 m gives
  // 24.2), so only the third of the buckling length can refuse them: 4 / 3 = 1.333.
  const Case cases[] = {
      {"s1 1.38 m: slenderness 59.8", 'A', 8, 0, 16, 6, 6, 0, 1.38f, false, 0, 0},
      {"s1 1.40 m: slenderness 60.6", 'A', 8, 0, 16, 6, 6, 0, 1.40f, false, 9, -39},
      {"6 x 12 cm, s1 1.0 m: 57.7", 'C', 6, 0, 12, 4, 4, 0, 1.0f, false, 0, 0},
      {"6 x 12 cm, s1 1.1 m: 63.5", 'C', 6, 0, 12, 4, 4, 0, 1.1f, false, 9, -39},
      {"s1 above a third of the buckling length", 'C', 20, 0, 20, 4, 4, 0, 1.4f, false, 9, -40},
      {"s1 1.333 with buckling length 4", 'C', 20, 0, 20, 4, 4, 0, 1.333f, false, 0, 0},
      {"member length 0", 'C', 20, 0, 20, 0, 4, 0, 1.0f, false, 8, -4},
      {"lateral length asked and 0", 'C', 20, 0, 20, 4, 4, 0, 1.0f, true, 15, -4},
      {"spacing 0", 'C', 20, 0, 20, 4, 4, 0, 0, false, 9, -4},
      {"type H: b from R(25)", 'H', 10, 8, 0, 4, 4, 0, 1.0f, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnRecord rec;
    rec.C(83) = c.type;
    rec.R(24) = c.h;
    rec.R(25) = c.c;
    rec.R(27) = c.b;
    rec.R(8) = c.l;
    rec.R(14) = rec.R(16) = c.s14;
    rec.R(15) = c.s15;
    rec.R(9) = c.s1;
    // The member length and the spacing are asked by default, so only the other three are set.
    Page4Questions q;
    q.bucklingY = q.bucklingZ = true;
    q.lateral = c.lateral;
    const auto f = CheckPage4(rec, q);
    if (c.word == 0) {
      // The text after the check is evaluated only when it fails, and then f holds a value.
      EXPECT_FALSE(f.has_value()) << f->word << " " << f->message;
    } else {
      // Ends the test here on an empty result, before f is dereferenced below.
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->word, c.word);
      EXPECT_EQ(f->message, c.message);
    }
  }
}

TEST(Page4, SinglePartSlendernessOfTypeH) {
  ColumnRecord rec;
  rec.C(83) = 'H';
  rec.R(24) = 10;
  rec.R(25) = 8;
  rec.R(9) = 1;
  const PartSlenderness s = SinglePartSlenderness(rec);
  // b = 0.16 m, A = 0.016 m2, Iy = b h^3 / 12, Iz = c^3 h / 6.
  EXPECT_NEAR(s.y, 1 / std::sqrt(0.01 / 12), 1e-6);
  // About 43.3, against 34.6 about y: the single 8 cm part governs, not the joint width of 16 cm.
  EXPECT_NEAR(s.z, 1 / std::sqrt(0.000512 * 0.1 / 6 / 0.016), 1e-6);
}

}  // namespace
}  // namespace vx::timber::input
