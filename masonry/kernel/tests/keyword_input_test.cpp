/*
 * Feeds keyword texts to the kernel's input parser and checks the resulting model, or the error
 * record with its detail code and line number. Four valid texts serve as the base, and small
 * helpers replace, insert or cut single lines, so each bad case differs from a good text in one
 * place. Line numbers in the expectations count from 1 through those base lists, which means that
 * adding a line to a base text shifts them. The last tests cover the kernel's sorting,
 * interpolation and status text helpers, which need no input text.
 */
#include "masonry/kernel/keyword_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_util.h"

namespace vx::masonry {
namespace {

using test::Lines;

// A wall system of one wall, whose order entry names it.
const std::vector<std::string> kSystemOne = {
    "AL", "1 1 1", "WA   WALL A", "GE", "1 5.0 2.75 0.24 0 0 0 0 0", "AN",
    "100 0 100 1 60 2.0 2.5 0", "NA", "0.0 0.0 2 25", "LA",
    "WALL A      0.0 0.0 J J 0.5 0 0 0.0", "EN"};

// A separate basement wall.
const std::vector<std::string> kSeparate = {
    "AL", "0 1 0", "WA   KW 1", "GE", "1 3.5 2.6 0.365 0 0 0 0 0", "AN",
    "4 0 3 1 60 2.0 2.5 1", "KE", "-18.0 27.5 3.0 1.5", "OB",
    "5 0 4 35 0.0 0.0 0.0 S G 2.5 0.24 0.18", "3.5 4.2 4.5 1.5 4.5 2.0", "NA",
    "0.0 0.0 4 08 50", "EN"};

// A separate wall that is no basement wall: with its foot block.
const std::vector<std::string> kSeparateWithFoot = {
    "AL", "0 1 0", "WA   EG 2", "GE", "0 4.0 2.5 0.24 0 0 0 1 1", "AN",
    "2 0 2 5 60 2.0 2.5 0", "OB", "3 0 2 25 12.5 8.0 0.0 K S 2.5 0.24 0.16",
    "4.0 0.0 5.0 2.0 0.0 0.0", "NA", "0.05 0.0 2 100 0", "UN",
    "3 0 2 15 0.0 0.0 0.0 G K 2.75 0.3 0.2", "5.0 3.0 5.5 2.0 4.5 1.5", "BE",
    "L wS 0.5 0.0 2.0 1.0 1.5 0.5 0.75", "EN"};

// A wall system of two storeys with every block of a wall.
const std::vector<std::string> kSystemTwo = {
    "AL", "1 2 2", "WA   OG", "GE", "2 6.0 2.5 0.24 1 1 2 1 0", "QU", "R 3.0 0.24 4.5 3.0", "OE",
    "1.0 0.0 1.01 2.01 0.115", "AN", "100 0 200 5 60 2.0 2.5 0", "NA", "0.1 0.2 3 40", "BE",
    "E iL 2.5 0.0 0.2 10.0 0.0 5.0 0.0", "DE", "L 0.18 35 5.5 2.0 S G N S 0.0 6.0 4.2",
    "R 0.20 45 5.0 1.5 G G S N 0.0 6.0 3.9", "WA   KG", "GE", "0 6.0 2.6 0.365 0 0 0 0 1", "AN",
    "4 0 3 13 45 2.0 2.5 1", "KE", "18.0 30.0 5.0 2.0", "NA", "0.0 0.0 4 0", "LA",
    "OG          0.0 0.1 J N 0.5 30 70 0.01", "KG          -0.2 0.0 N J 1.0 0 0 0.0", "EN"};

// Puts the line ending after every line, including the last; an empty list gives an empty text.
std::string Join(const std::vector<std::string>& lines, std::string_view eol = "\n") {
  std::string s;
  for (const auto& l : lines) s += l + std::string(eol);
  return s;
}
// The text with line `number` (1-based) replaced.
std::vector<std::string> With(std::vector<std::string> lines, std::size_t number, std::string line) {
  // The call to `at` throws for a number outside the list, so a wrong line number in a case stops
  // the test instead of silently changing nothing.
  lines.at(number - 1) = std::move(line);
  return lines;
}
// The new line goes in front of the old line `number` and takes over that number; later lines move
// down by one.
std::vector<std::string> Inserted(std::vector<std::string> lines, std::size_t number, std::string line) {
  lines.insert(lines.begin() + static_cast<long>(number - 1), std::move(line));
  return lines;
}
// Keeps the first `count` lines, to imitate a text that breaks off. `count` should not exceed the
// list, as resizing would then add empty lines.
std::vector<std::string> Head(std::vector<std::string> lines, std::size_t count) {
  lines.resize(count);
  return lines;
}

struct BadText {
  const char* what;
  std::string text;
  // The detail code as the cases use it: 2 for a value that is missing, malformed or out of range,
  // 3 for the number of walls, 4 for a wrong keyword, 5 for a bad letter, 6 for an unknown order
  // name and 7 for too large a magnitude.
  std::int16_t detail;
  std::int16_t line;
};

TEST(KeywordInput, BadTextsGiveTheirErrorRecord) {
  const std::string eighty = "WA   KW 1" + std::string(80 - 9, ' ');
  const std::vector<BadText> cases = {
      {"empty text", "", 4, 1},
      {"text ends after the header values", Join(Head(kSeparate, 2)), 4, 3},
      {"mode 2", Join(With(kSeparate, 2, "2 1 0")), 2, 2},
      {"no walls", Join(With(kSeparate, 2, "0 0 0")), 3, 2},
      {"eleven walls", Join(With(kSeparate, 2, "0 11 0")), 3, 2},
      {"eleven order entries", Join(With(kSystemOne, 2, "1 1 11")), 2, 2},
      {"negative order count", Join(With(kSystemOne, 2, "1 1 -1")), 2, 2},
      {"header with two fields", Join(With(kSeparate, 2, "0 1")), 2, 2},
      {"load count -1", Join(With(kSeparate, 5, "1 3.5 2.6 0.365 0 0 0 -1 0")), 2, 5},
      {"21 loads", Join(With(kSeparate, 5, "1 3.5 2.6 0.365 0 0 0 21 0")), 2, 5},
      {"13 ceilings", Join(With(kSystemOne, 5, "1 5.0 2.75 0.24 0 0 13 0 0")), 2, 5},
      {"10 cross walls", Join(With(kSystemOne, 5, "1 5.0 2.75 0.24 10 0 0 0 0")), 2, 5},
      {"10 openings", Join(With(kSystemOne, 5, "1 5.0 2.75 0.24 0 10 0 0 0")), 2, 5},
      {"count too large for 16 bits", Join(With(kSeparate, 5, "1 3.5 2.6 0.365 0 0 0 70000 0")), 2, 5},
      {"short line with a bad letter counts as short",
       Join(With(kSeparate, 11, "5 0 4 35 0.0 0.0 0.0 X G 2.5")), 2, 11},
      {"bad slab letter", Join(With(kSeparate, 11, "5 0 4 35 0.0 0.0 0.0 X G 2.5 0.24 0.18")), 5, 11},
      {"lower-case slab letter", Join(With(kSeparate, 11, "5 0 4 35 0.0 0.0 0.0 s G 2.5 0.24 0.18")), 5, 11},
      {"hex integer", Join(With(kSeparate, 14, "0.0 0.0 4 0x8 50")), 2, 14},
      {"inf", Join(With(kSeparate, 14, "inf 0.0 4 08 50")), 2, 14},
      {"nan", Join(With(kSeparate, 14, "0.0 nan 4 08 50")), 2, 14},
      {"real with trailing text", Join(With(kSeparate, 14, "0.0 2.5x 4 08 50")), 2, 14},
      {"real where an integer belongs", Join(With(kSeparate, 14, "0.0 0.0 4.0 08 50")), 2, 14},
      {"cross walls in a separate-wall text", Join(Inserted(kSeparate, 6, "QU")), 4, 6},
      {"unknown order name", Join(With(kSystemOne, 11, "WALL B      0.0 0.0 J J 0.5 0 0 0.0")), 6, 11},
      {"order name differs in case", Join(With(kSystemOne, 11, "wall a      0.0 0.0 J J 0.5 0 0 0.0")), 6, 11},
      {"bad check letter", Join(With(kSystemOne, 11, "WALL A      0.0 0.0 j J 0.5 0 0 0.0")), 5, 11},
      {"foot block after a basement wall", Join(Inserted(kSeparate, 15, "UN")), 4, 15},
      {"missing EN keeps the line before", Join(Head(kSeparate, 14)), 4, 15},
      {"missing foot block", Join(Head(kSeparateWithFoot, 12)), 4, 13},
      {"line of 80 bytes gives an empty piece", Join(With(kSeparate, 3, eighty)), 4, 4},
      {"bad load code", Join(With(kSeparateWithFoot, 17, "L wX 0.5 0.0 2.0 1.0 1.5 0.5 0.75")), 5, 17},
      {"load code of one letter", Join(With(kSeparateWithFoot, 17, "L w 0.5 0.0 2.0 1.0 1.5 0.5 0.75")), 5, 17},
      {"bad load kind", Join(With(kSeparateWithFoot, 17, "P wS 0.5 0.0 2.0 1.0 1.5 0.5 0.75")), 5, 17},
      {"bad cross-wall side", Join(With(kSystemTwo, 7, "M 3.0 0.24 4.5 3.0")), 5, 7},
      {"bad ceiling edge", Join(With(kSystemTwo, 17, "L 0.18 35 5.5 2.0 S G K S 0.0 6.0 4.2")), 5, 17},
      {"ceiling line short", Join(With(kSystemTwo, 17, "L 0.18 35 5.5 2.0 S G N S 0.0 6.0")), 2, 17},
      // The stale first ceiling line passes as the second; the next keyword fails.
      {"second ceiling line missing", Join(Head(kSystemTwo, 17)), 4, 19},
      {"order entry shorter than its values", Join(With(kSystemTwo, 29, "OG")), 2, 29},
      {"wrong keyword", Join(With(kSystemTwo, 4, "GX")), 4, 4},
      {"head load of 1.0E30 kN/m", Join(With(kSeparate, 11, "5 0 4 35 1.0E30 0.0 0.0 S G 2.5 0.24 0.18")), 7, 11},
      {"span beyond a million", Join(With(kSeparate, 12, "3.5 -2.0E6 4.5 1.5 4.5 2.0")), 7, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Model and error record are new for each case, so no earlier failure can supply the expected
    // values.
    WallModel model;
    ErrorRecord error;
    EXPECT_EQ(parse_kernel_text(model, error, c.text), -1);
    EXPECT_EQ(error, (ErrorRecord{1001, 1, c.detail, c.line}));
  }
  // The largest magnitude still reads; the message of one beyond it names the line and the bound.
  WallModel model;
  ErrorRecord error;
  // The bound itself is allowed: 1.0E6 reads, while 1.0E30 and -2.0E6 in the cases above fail, so
  // it is the magnitude that counts.
  EXPECT_EQ(parse_kernel_text(model, error, Join(With(kSeparate, 11, "5 0 4 35 1.0E6 0.0 0.0 S G 2.5 0.24 0.18"))), 0);
  // The literal is split after \x81, since the "be" behind it would otherwise be taken as further
  // hex digits.
  EXPECT_EQ(input_error_text(ErrorRecord{1001, 1, 7, 11}),
            "Zeile 11: Betrag eines Wertes \x81" "ber 1.0E6, nicht bemessbar");
}

TEST(KeywordInput, BadCountsAllocateNothing) {
  WallModel model;
  ErrorRecord error;
  // The wall count is tested before the lists are sized, so eleven walls leave both lists empty.
  ASSERT_EQ(parse_kernel_text(model, error, Join(With(kSeparate, 2, "0 11 0"))), -1);
  EXPECT_TRUE(model.walls.empty());
  EXPECT_TRUE(model.work.empty());
  // Here the header is good and the single wall already exists when its load count of -1 is
  // refused. The load list must still be empty, because a negative count turned into a size would
  // be huge.
  ASSERT_EQ(parse_kernel_text(model, error, Join(With(kSeparate, 5, "1 3.5 2.6 0.365 0 0 0 -1 0"))), -1);
  ASSERT_EQ(model.walls.size(), 1u);
  EXPECT_TRUE(model.walls[0].loads.empty());
}

TEST(KeywordInput, MissingFileIsSubCodeOne) {
  test::WorkDir dir;
  WallModel model;
  ErrorRecord error;
  EXPECT_EQ(parse_kernel_input(model, error, dir / "arb1"), -1);
  // No line was read, so the line number is 0.
  EXPECT_EQ(error, (ErrorRecord{1001, 1, 1, 0}));
}

TEST(KeywordInput, WallSystemOfOneWall) {
  // The same text has to give the same model with either line ending; a carriage return left in
  // place would otherwise end up in the fields.
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    test::WorkDir dir;
    test::WriteFile(dir / "arb1", Join(kSystemOne, eol));
    WallModel m;
    ErrorRecord error;
    ASSERT_EQ(parse_kernel_input(m, error, dir / "arb1"), 0);
    EXPECT_EQ(error, ErrorRecord{});
    EXPECT_EQ(m.mode, 1);
    EXPECT_EQ(m.n_walls, 1);
    EXPECT_EQ(m.n_order, 1);
    ASSERT_EQ(m.order.size(), 1u);
    EXPECT_EQ(m.work.size(), 1u);
    // Names are stored with eleven characters, so the six of "WALL A" are followed by five blanks.
    EXPECT_EQ(m.walls[0].name.view(), "WALL A     ");
    // The order entry refers to its wall by index, found by comparing names.
    EXPECT_EQ(m.order[0].wall, 0);
    EXPECT_EQ(m.order[0].check_flag, 1);
    EXPECT_EQ(m.order[0].second_flag, 1);
    EXPECT_FLOAT_EQ(m.order[0].strip_width, 0.5f);
    // The support code is stored one lower than it is written: 2 becomes 1 here, and the 3 and 4
    // of the other texts become 2 and 3.
    EXPECT_EQ(m.walls[0].support_code, 1);
    // In a wall system the fourth NA value is this share. A separate wall has the two fixities
    // there instead.
    EXPECT_EQ(m.walls[0].side_load_share, 25);
    EXPECT_EQ(m.walls[0].stone_class, 100);
  }
}

TEST(KeywordInput, SeparateBasementWall) {
  WallModel m;
  ErrorRecord error;
  ASSERT_EQ(parse_kernel_text(m, error, Join(kSeparate)), 0);
  ASSERT_EQ(m.walls.size(), 1u);
  const WallRecord& w = m.walls[0];
  EXPECT_EQ(m.mode, 0);
  EXPECT_EQ(m.n_order, 0);
  // A separate wall has no order entry, but it still gets a work record.
  EXPECT_EQ(m.work.size(), 1u);
  EXPECT_EQ(w.name.view(), "KW 1       ");
  EXPECT_FLOAT_EQ(w.length, 3.5f);
  EXPECT_FLOAT_EQ(w.height, 2.6f);
  EXPECT_FLOAT_EQ(w.thickness, 0.365f);
  EXPECT_EQ(w.basement_flag, 1);
  EXPECT_FLOAT_EQ(w.soil_weight, -18.0f);
  EXPECT_FLOAT_EQ(w.friction_angle, 27.5f);
  // The surcharge takes the sign of the soil weight: 3.0 is written, and with a weight of -18.0 it
  // becomes -3.0. The basement wall in `kSystemTwo` has +18.0 and keeps its +5.0.
  EXPECT_FLOAT_EQ(w.surcharge, -3.0f);
  EXPECT_FLOAT_EQ(w.fill_height, 1.5f);
  EXPECT_EQ(w.above_stone_class, 5);
  EXPECT_EQ(w.above_mortar_group, 4);
  // The text gives the slab grade as 35, and the model stores its index 4.
  EXPECT_EQ(w.above_slab_grade, 4);
  // The slab letters become numbers: S is 0 and G is 1; K, used in the text with a foot block, is
  // 2.
  EXPECT_EQ(w.above_left_code, 0);
  EXPECT_EQ(w.above_right_code, 1);
  EXPECT_FLOAT_EQ(w.above_height, 2.5f);
  EXPECT_FLOAT_EQ(w.above_slab_thickness, 0.18f);
  EXPECT_FLOAT_EQ(w.above_left_span, 3.5f);
  EXPECT_FLOAT_EQ(w.above_right_live, 2.0f);
  EXPECT_EQ(w.support_code, 3);
  // Written as 08 in the text. The leading zero must not switch to octal, where 8 is no digit.
  EXPECT_EQ(w.top_fixity, 8);
  EXPECT_EQ(w.foot_fixity, 50);
}

TEST(KeywordInput, SeparateWallWithFootAndLoad) {
  WallModel m;
  ErrorRecord error;
  ASSERT_EQ(parse_kernel_text(m, error, Join(kSeparateWithFoot)), 0);
  const WallRecord& w = m.walls[0];
  EXPECT_EQ(w.above_slab_grade, 3);
  EXPECT_EQ(w.above_left_code, 2);
  EXPECT_EQ(w.above_right_code, 0);
  EXPECT_FLOAT_EQ(w.top_total_load, 12.5f);
  EXPECT_FLOAT_EQ(w.top_dead_load, 8.0f);
  // The UN block has the same layout as OB but fills the `below_` fields. Its values differ from
  // those of OB, so a mix-up of the two blocks would show: grade 15 gives 2 here, while 25 gave 3
  // above.
  EXPECT_EQ(w.below_slab_grade, 2);
  EXPECT_EQ(w.below_left_code, 1);
  EXPECT_EQ(w.below_right_code, 2);
  EXPECT_FLOAT_EQ(w.below_height, 2.75f);
  EXPECT_FLOAT_EQ(w.below_thickness, 0.3f);
  EXPECT_FLOAT_EQ(w.below_right_live, 1.5f);
  EXPECT_FLOAT_EQ(w.na_first, 0.05f);
  EXPECT_EQ(w.top_fixity, 100);
  ASSERT_EQ(w.loads.size(), 1u);
  // The line "L wS" gives kind 0 and code 3; "E iL" in the wall system gives kind 1 and code 2.
  EXPECT_EQ(w.loads[0].kind, 0);
  EXPECT_EQ(w.loads[0].code, 3);
  EXPECT_FLOAT_EQ(w.loads[0].p_end, 0.75f);
  // This is the last number of the GE line, behind the load count.
  EXPECT_EQ(w.category_code, 1);
}

TEST(KeywordInput, WallSystemWithEveryBlock) {
  WallModel m;
  ErrorRecord error;
  // On failure the message prints the detail code and the line, which is enough to find the place
  // in the text.
  ASSERT_EQ(parse_kernel_text(m, error, Join(kSystemTwo)), 0) << error.error_detail << " " << error.extra_value;
  ASSERT_EQ(m.walls.size(), 2u);
  const WallRecord& og = m.walls[0];
  ASSERT_EQ(og.cross_walls.size(), 1u);
  // Sides are stored as 0 for L and 1 for R, for cross walls and ceilings alike.
  EXPECT_EQ(og.cross_walls[0].side, 1);
  EXPECT_FLOAT_EQ(og.cross_walls[0].value4, 3.0f);
  ASSERT_EQ(og.openings.size(), 1u);
  EXPECT_FLOAT_EQ(og.openings[0].height, 2.01f);
  EXPECT_FLOAT_EQ(og.openings[0].lintel_bearing, 0.115f);
  EXPECT_EQ(og.mortar_group, 200);
  EXPECT_EQ(og.support_code, 2);
  EXPECT_EQ(og.side_load_share, 40);
  ASSERT_EQ(og.loads.size(), 1u);
  EXPECT_EQ(og.loads[0].kind, 1);
  EXPECT_EQ(og.loads[0].code, 2);
  ASSERT_EQ(og.ceilings.size(), 2u);
  EXPECT_EQ(og.ceilings[0].side, 0);
  EXPECT_EQ(og.ceilings[1].side, 1);
  // Ceiling edges use S, G and N for 0, 1 and 2. K, which means 2 for the slabs of a separate
  // wall, is refused here.
  EXPECT_EQ(og.ceilings[0].edge_codes, (std::array<std::int16_t, 4>{0, 1, 2, 0}));
  EXPECT_EQ(og.ceilings[1].edge_codes, (std::array<std::int16_t, 4>{1, 1, 0, 2}));
  EXPECT_FLOAT_EQ(og.ceilings[1].span, 3.9f);
  // The last ceiling line decides the grade: 45 after 35.
  EXPECT_EQ(og.above_slab_grade, 5);
  const WallRecord& kg = m.walls[1];
  EXPECT_EQ(kg.basement_flag, 1);
  EXPECT_FLOAT_EQ(kg.surcharge, 5.0f);
  ASSERT_EQ(m.order.size(), 2u);
  // The order entries name OG and then KG, which are the walls at index 0 and 1.
  EXPECT_EQ(m.order[0].wall, 0);
  EXPECT_EQ(m.order[0].check_flag, 1);
  EXPECT_EQ(m.order[0].second_flag, 0);
  EXPECT_EQ(m.order[0].percent_a, 30);
  EXPECT_EQ(m.order[0].percent_b, 70);
  EXPECT_FLOAT_EQ(m.order[0].eccentricity, 0.01f);
  EXPECT_EQ(m.order[1].wall, 1);
  // The letters are N and J here and J and N in the first entry, so swapping the two flags would
  // be noticed.
  EXPECT_EQ(m.order[1].check_flag, 0);
  EXPECT_EQ(m.order[1].second_flag, 1);
  EXPECT_FLOAT_EQ(m.order[1].offset, -0.2f);
  EXPECT_EQ(m.work.size(), 2u);
}

TEST(KeywordInput, GradeNumbersTruncate) {
  // The index is the whole part of (grade + 5) / 10: 24 gives 2.9 and so 2, 25 gives exactly 3,
  // and 5 gives 1.
  for (auto [grade, index] : {std::pair{15, 2}, {24, 2}, {25, 3}, {45, 5}, {5, 1}}) {
    SCOPED_TRACE(grade);
    WallModel m;
    ErrorRecord error;
    const auto text = With(kSystemTwo, 18,
                           "R 0.20 " + std::to_string(grade) + " 5.0 1.5 G G S N 0.0 6.0 3.9");
    ASSERT_EQ(parse_kernel_text(m, error, Join(text)), 0);
    EXPECT_EQ(m.walls[0].above_slab_grade, index);
  }
}

TEST(KeywordInput, LineFormsThatRead) {
  struct Case {
    const char* what;
    std::string text;
  };
  // One byte shorter than the line that fails among the bad texts, so this is the longest line
  // that is read in one piece.
  const std::string long79 = "WA   KW 1" + std::string(79 - 9, ' ');
  // Only the first two letters of a keyword line count, so GEOMETRIE passes as GE, and text behind
  // the last field of a line is ignored.
  const std::vector<Case> cases = {
      {"end-of-file mark on the last line", Join(kSeparate) + "\x1a"},
      {"CR LF endings", Join(kSeparate, "\r\n")},
      {"no ending on the last line", Join(kSeparate).substr(0, Join(kSeparate).size() - 1)},
      {"line of 79 bytes", Join(With(kSeparate, 3, long79))},
      {"further text after the fields", Join(With(kSeparate, 14, "0.0 0.0 4 08 50 rest of line"))},
      {"signs, exponents and bare points", Join(With(kSeparate, 14, "+0. -.5E+1 +4 08 50"))},
      {"keyword with text behind it", Join(With(kSeparate, 4, "GEOMETRIE"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WallModel m;
    ErrorRecord error;
    EXPECT_EQ(parse_kernel_text(m, error, c.text), 0)
        << error.error_detail << " at line " << error.extra_value;
    ASSERT_EQ(m.walls.size(), 1u);
    // Name and fixity come from the third and the second last line but one ending, so together
    // they show that the reader stayed in step with the lines through the whole text.
    EXPECT_EQ(m.walls[0].name.view(), "KW 1       ");
    EXPECT_EQ(m.walls[0].top_fixity, 8);
  }
}

TEST(KeywordInput, ShortWallNameIsBlankPadded) {
  WallModel m;
  ErrorRecord error;
  // A wall line without a name is no error; the name becomes eleven blanks.
  ASSERT_EQ(parse_kernel_text(m, error, Join(With(kSeparate, 3, "WA"))), 0);
  EXPECT_EQ(m.walls[0].name.view(), std::string(11, ' '));
}

TEST(KeywordInput, ReleaseFreesEveryList) {
  WallModel m;
  ErrorRecord error;
  ASSERT_EQ(parse_kernel_text(m, error, Join(kSystemTwo)), 0);
  // Gives a work record a list of its own, so that releasing has something nested to free. The
  // count is set along with the list to keep the two consistent.
  m.work[0].segments.resize(3);
  m.work[0].n_segments = 3;
  // The input lists and the work records are released by separate calls; walls and order entries
  // go with the first, work records with the second.
  release_input_lists(m);
  release_work_records(m);
  EXPECT_TRUE(m.walls.empty());
  EXPECT_TRUE(m.order.empty());
  EXPECT_TRUE(m.work.empty());
  EXPECT_EQ(m.mode, 1);  // the root stays
}

TEST(KernelHelpers, SortsKeepTheExchangeOrder) {
  struct Case {
    std::vector<float> values;
    std::vector<std::int16_t> codes;
    std::vector<float> sorted;
    std::vector<std::int16_t> moved;
  };
  // Equal values do not keep their input order, and the exact result is fixed here. For 2a 2b 1c
  // the codes come out as c b a, where a stable sort would give c a b; for 3a 1b 3c they come out
  // as b c a.
  const std::vector<Case> cases = {
      {{2, 2, 1}, {'a', 'b', 'c'}, {1, 2, 2}, {'c', 'b', 'a'}},
      {{3, 1, 3}, {'a', 'b', 'c'}, {1, 3, 3}, {'b', 'c', 'a'}},
      {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
      {{}, {}, {}, {}},
  };
  // Copied on purpose, as the sort works in place on the values and codes of the case.
  for (auto c : cases) {
    // Saved before the first sort, so that `sort_values` also starts from unsorted values and has
    // to reach the same order.
    std::vector<float> plain = c.values;
    sort_with_codes(static_cast<int>(c.values.size()), c.values.data(), c.codes.data());
    EXPECT_EQ(c.values, c.sorted);
    EXPECT_EQ(c.codes, c.moved);
    sort_values(static_cast<int>(plain.size()), plain.data());
    EXPECT_EQ(plain, c.sorted);
  }
}

TEST(KernelHelpers, InterpolateLinear) {
  // The arguments are x0, x1, y0, y1 and x, so this is 0 + 10 * 0.5 / 2 = 2.5.
  EXPECT_FLOAT_EQ(interpolate_linear(0, 2, 0, 10, 0.5f), 2.5f);
  // With both x values equal there is no slope, and the first y value is returned instead of a
  // division by zero.
  EXPECT_FLOAT_EQ(interpolate_linear(1, 1, 5, 7, 1), 5.0f);
  EXPECT_FLOAT_EQ(interpolate_linear(1, 1.0000001f, 5, 7, 1), 5.0f);
  // Outside the interval the line is continued: 4 - 4 * 3 / 2 = -2.
  EXPECT_FLOAT_EQ(interpolate_linear(1, 3, 4, 0, 4), -2.0f);
}

TEST(KernelHelpers, StatusTexts) {
  std::vector<std::pair<std::string, std::string>> shown;
  const StatusSink sink = [&](const StatusText& a, const StatusText& b) { shown.emplace_back(a.str(), b.str()); };
  show_kernel_status(sink, "Nachweis .... Wand : 3");
  show_kernel_status(sink, std::string(30, 'x'));
  ASSERT_EQ(shown.size(), 2u);
  // The first line is the same for each call. Both lines are brought to 25 characters: the 16 of
  // this text get nine blanks, the 22 of the wall text get three, and the 30 letters x are cut.
  EXPECT_EQ(shown[0].first, "Berechnung l\x84uft         ");
  EXPECT_EQ(shown[0].first.size(), 25u);
  EXPECT_EQ(shown[0].second, "Nachweis .... Wand : 3   ");
  EXPECT_EQ(shown[1].second, std::string(25, 'x'));
  show_kernel_status(StatusSink{}, "no sink");  // nothing connected: nothing happens
}

}  // namespace
}  // namespace vx::masonry
