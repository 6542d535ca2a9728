// The keyword text of the kernel from the masonry input: codes, positions,
// blocks of the two input modes, bound loads, and the text read back by the
// kernel's own reader.
#include "masonry/calc/keyword_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "masonry/calc/tests/fixtures/positions.h"
#include "masonry/input/arb1.h"
#include "masonry/kernel/keyword_input.h"
#include "runtime/atomic_file.h"
#include "runtime/textfile.h"

namespace vx::masonry {
namespace {

// The mask file is read from the source tree on the first call and kept for later ones. The lambda
// returns a value, so a fatal ASSERT cannot stand in it: a file that cannot be read is reported by
// EXPECT_TRUE, and the run goes on with whatever masks the empty text gives.
const KeywordMasks& Masks() {
  static const KeywordMasks masks = [] {
    std::string data;
    EXPECT_TRUE(ReadFile(std::string(VX_SOURCE_DIR) + "/suite/p1w/mwaus.msk", data));
    const std::vector<std::string> lines = SplitTextLines(data);
    return KeywordMasks{MaskTextLines(lines, kKeywordMask), MaskTextLines(lines, kWallBlockMask)};
  }();
  return masks;
}

// The record comes in by value, so a test can write it, change one field and write again without
// the first call having touched its copy. Without a bound source, the loads keep the values of the
// record.
KeywordText Write(Mwein rec, const BoundValueSource& bound = {}) {
  return WriteKeywordText(rec, Masks(), bound);
}

// The lines that follow the first line beginning with key (up to count).
std::vector<std::string> After(const KeywordText& t, const std::string& key, std::size_t count) {
  // The key is compared as a prefix and the search stops at the first hit, so for a block that
  // occurs per wall this returns the lines of the first wall that has it. The result is shorter
  // than count when the text ends early and empty when the key is missing, so callers check the
  // size or use at() before they index.
  std::vector<std::string> out;
  for (std::size_t i = 0; i < t.lines.size(); ++i)
    if (t.lines[i].rfind(key, 0) == 0) {
      for (std::size_t k = i + 1; k < t.lines.size() && out.size() < count; ++k) out.push_back(t.lines[k]);
      break;
    }
  return out;
}

// Unlike After, this compares the whole line: "OB" counts a line that holds just the keyword, and
// a line with data behind the keyword does not count.
std::size_t CountKey(const KeywordText& t, const std::string& key) {
  std::size_t n = 0;
  for (const auto& l : t.lines) n += l == key;
  return n;
}

// Splits at blanks and keeps one entry per word, so a place in the result is a place on the line.
// Letters in front of the numbers must be cut off by the caller, since they take up a place too.
std::vector<float> Reals(const std::string& line) {
  std::vector<float> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) {
      try {
        // stof accepts a word that merely begins with a number and throws when there is none or it
        // is out of range. The NAN pushed in that case holds the place and compares unequal to
        // everything, so a later check on it fails.
        out.push_back(std::stof(line.substr(i, j - i)));
      } catch (...) {
        out.push_back(NAN);
      }
    }
    i = j;
  }
  return out;
}

// The first two rows differ just in the column of the 5: "M  5 " gives class 4, "M 5  " gives 100,
// so the text counts by position and not by its number. The fourth row repeats the first with
// byClass 0, and the class drops to 0. Stone class 12 becomes code 5, while 7 becomes 100.
TEST(KeywordWriter, MaterialCodesAndCategory) {
  struct Case {
    int type, byClass;
    const char* text;
    int stoneClass, group;
    int stone, mortar, cls;
  } cases[] = {
      {2, 1, "M  5 ", 12, 2, 5, 2, 4},   {2, 1, "M 5  ", 12, 2, 5, 2, 100},
      {2, 1, "M 25 ", 60, 3, 10, 3, 12}, {2, 0, "M  5 ", 12, 2, 5, 2, 0},
      {1, 1, "M  5 ", 0, 0, 100, 200, 0}, {-1, 0, "     ", 6, -1, 3, 100, 0},
      {1, 0, "     ", 7, 2, 100, 2, 0},
  };
  for (const Case& c : cases) {
    // No row expects -5, so an output that ClassifyMaterial leaves unset shows up as a failure and
    // cannot pass with the value of the row before.
    int stone = -5, mortar = -5, cls = -5;
    ClassifyMaterial(stone, mortar, cls, c.type, c.byClass, c.text, c.stoneClass, c.group);
    EXPECT_EQ(stone, c.stone) << c.text << " " << c.stoneClass;
    EXPECT_EQ(mortar, c.mortar) << c.group;
    EXPECT_EQ(cls, c.cls) << c.type << " " << c.text;
  }
  EXPECT_EQ(WallCategory(-1, 'I'), 1);
  EXPECT_EQ(WallCategory(-1, 'e'), 2);
  EXPECT_EQ(WallCategory(-1, 'z'), 3);
  EXPECT_EQ(WallCategory(-1, 'x'), 0);
  EXPECT_EQ(WallCategory(-1, '\0'), 0);
  // The letters that give 2 and 3 under type -1 give 0 here: the category depends on the wall type
  // as well as on the letter.
  EXPECT_EQ(WallCategory(1, 'e'), 0);
  EXPECT_EQ(WallCategory(2, 'z'), 0);
}

TEST(KeywordWriter, GeLineCarriesTypeAndCategory) {
  Mwein r = fixtures::SeparateWalls();
  const KeywordText t = Write(r);
  ASSERT_TRUE(t.ok) << t.message;
  const auto ge = After(t, "GE", 1);
  ASSERT_EQ(ge.size(), 1u);
  const std::vector<float> v = Reals(ge[0]);
  ASSERT_EQ(v.size(), 9u) << ge[0];
  EXPECT_EQ(v[0], 0);  // type -1: the simplified method
  EXPECT_EQ(v[8], 2);  // code "e"
  EXPECT_FLOAT_EQ(v[1], 4.0f);
  EXPECT_FLOAT_EQ(v[3], 0.24f);
  // Changing the type alone moves two places of the line: the first goes from 0 to 1, and the last
  // falls from 2 to 0 although the category letter is still there, as WallCategory(1, 'e') gives.
  r.WallType(1) = 1;
  const auto ge1 = After(Write(r), "GE", 1);
  EXPECT_EQ(Reals(ge1.at(0)).at(0), 1);
  EXPECT_EQ(Reals(ge1.at(0)).at(8), 0);
}

TEST(KeywordWriter, OpeningsAndCrossWallsRunAlongTheWall) {
  Mwein r = fixtures::WallSystem();
  const float gaps[3] = {0.5f, 1.0f, 0.3f}, widths[3] = {1.0f, 0.8f, 1.2f};
  r.OpeningCount(1) = 3;
  for (int j = 1; j <= 3; ++j) {
    r.OpeningPier(j, 1) = gaps[j - 1];
    r.OpeningWidth(j, 1) = widths[j - 1];
    r.OpeningSill(j, 1) = 0.9f;
    r.OpeningHeight(j, 1) = 1.1f;
  }
  // Two runs of two cross walls each: x starts again at 0 for the second run.
  r.CrossWallCount(1) = 4;
  const float cw[4][2] = {{0.5f, 0.24f}, {1.0f, 0.115f}, {0.3f, 0.24f}, {2.0f, 0.175f}};
  for (int j = 1; j <= 4; ++j) {
    r.CrossWallSide(j, 1) = j <= 2 ? 'L' : 'R';
    r.CrossWallDistance(j, 1) = cw[j - 1][0];
    r.CrossWallThickness(j, 1) = cw[j - 1][1];
    // Spans before the cross walls run 5 to 8 and those after them 4 to 7, so a swap of the two
    // columns or of two cross walls changes a checked number.
    r.CrossWallBefore(j, 1) = 4.0f + j;
    r.CrossWallAfter(j, 1) = 3.0f + j;
  }
  // The rows give the runs: cross walls 1 and 2 on the left, 3 and 4 on the right. Together they
  // must come to the CrossWallCount set above.
  r.CrossWallRowsLeft(1, 1) = 1;
  r.CrossWallRowsLeft(2, 1) = 2;
  r.CrossWallRowsRight(1, 1) = 3;
  r.CrossWallRowsRight(2, 1) = 4;
  const KeywordText t = Write(r);
  ASSERT_TRUE(t.ok) << t.message;
  const auto oe = After(t, "OE", 3);
  ASSERT_EQ(oe.size(), 3u);
  // The input holds the pier in front of an opening, the text its distance from the wall's start:
  // 0.5, then 0.5 + 1.0 + 1.0 = 2.5, then 2.5 + 0.8 + 0.3 = 3.6. The last width enters none of
  // them.
  const float x[3] = {0.5f, 2.5f, 3.6f};
  for (int j = 0; j < 3; ++j) {
    const std::vector<float> v = Reals(oe[j]);
    ASSERT_EQ(v.size(), 5u) << oe[j];
    EXPECT_FLOAT_EQ(v[0], x[j]) << j;
    EXPECT_FLOAT_EQ(v[1], 0.5f) << j;  // 2.5 - 0.9 - 1.1
  }
  const auto qu = After(t, "QU", 4);
  ASSERT_EQ(qu.size(), 4u);
  // A distance is measured from the far face of the cross wall before it in the same run: 0.5 +
  // 0.24 + 1.0 = 1.74 on the left. The right run starts anew at 0.3 and goes on to 0.3 + 0.24 +
  // 2.0 = 2.54.
  const float qx[4] = {0.5f, 1.74f, 0.3f, 2.54f};
  for (int j = 0; j < 4; ++j) {
    // The first two columns hold the side letter. Left in, it would be read as a NAN in front and
    // shift the four numbers by one place.
    const std::vector<float> v = Reals(qu[j].substr(2));
    ASSERT_EQ(v.size(), 4u) << qu[j];
    EXPECT_NEAR(v[0], qx[j], 1e-6) << j;
    EXPECT_FLOAT_EQ(v[1], cw[j][1]) << j;
    EXPECT_FLOAT_EQ(v[2], 5.0f + j) << "value3 is the span before the cross wall";
    EXPECT_FLOAT_EQ(v[3], 4.0f + j);
  }
  EXPECT_EQ(qu[2].substr(0, 2), " R");

  // Counts that the runs do not give are refused before the kernel sees them.
  r.CrossWallCount(1) = 3;
  // The runs still name four cross walls, so lowering the count to 3 is enough for the refusal.
  // The message has to name the wall, here DG.
  const KeywordText bad = Write(r);
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.message.find("DG"), std::string::npos) << bad.message;
}

TEST(KeywordWriter, TextFormOfTheBlocks) {
  // Stack letters from the two flags.
  Mwein s = fixtures::WallSystem();
  // Row 2 gets the flags 0 and 1 and must print "N J". Row 1 keeps the fixture's flags and prints
  // "J N", so the check also shows which flag comes first.
  s.SystemRowFlag1(2) = 0;
  s.SystemRowFlag2(2) = 1;
  const KeywordText st = Write(s);
  ASSERT_TRUE(st.ok) << st.message;
  const auto la = After(st, "LA", 3);
  ASSERT_EQ(la.size(), 3u);
  EXPECT_EQ(la[0].substr(0, 12), "DG          ");
  EXPECT_NE(la[0].find(" J N "), std::string::npos) << la[0];
  EXPECT_NE(la[1].find(" N J "), std::string::npos) << la[1];
  EXPECT_EQ(st.lines.back(), "EN");
  EXPECT_EQ(st.lines.front(), "AL");
  EXPECT_EQ(st.lines.at(2), "WA   DG");

  // A separate basement wall: OB and KE, no UN.
  const KeywordText sep = Write(fixtures::SeparateWalls());
  ASSERT_TRUE(sep.ok) << sep.message;
  EXPECT_EQ(CountKey(sep, "OB"), 2u);
  EXPECT_EQ(CountKey(sep, "UN"), 1u);
  EXPECT_EQ(CountKey(sep, "KE"), 1u);
  // KW 1 is the last wall of this text, so the lines from its WA line to the end are its own
  // block. The single UN counted above must therefore belong to the wall before it.
  std::size_t kw = 0;
  while (kw < sep.lines.size() && sep.lines[kw] != "WA   KW 1") ++kw;
  ASSERT_LT(kw, sep.lines.size());
  for (std::size_t i = kw; i < sep.lines.size(); ++i) EXPECT_NE(sep.lines[i], "UN") << i;

  // Every line of both texts is under 80 characters, with CR LF.
  for (const KeywordText* t : {&st, &sep}) {
    for (const auto& l : t->lines) EXPECT_LT(l.size(), 80u) << l;
    EXPECT_EQ(t->text.substr(0, 4), "AL\r\n");
  }
}

TEST(KeywordWriter, SeparateWallsWithStaleCountsWriteNoSystemBlocks) {
  Mwein r = fixtures::SeparateWalls();
  // Counts left over from a wall-system input of the same position.
  r.SystemRowCount() = 2;
  r.OpeningCount(1) = 1;
  r.OpeningWidth(1, 1) = 1.0f;
  r.CrossWallCount(2) = 1;
  r.SupportCount(1) = 2;
  const KeywordText t = Write(r);
  ASSERT_TRUE(t.ok) << t.message;
  for (const char* key : {"QU", "OE", "DE", "LA"}) EXPECT_EQ(CountKey(t, key), 0u) << key;
  // The line after AL still reads mode 0 and two walls, and its third number stays 0 although
  // SystemRowCount was set to 2.
  EXPECT_EQ(Reals(t.lines.at(1)), (std::vector<float>{0, 2, 0}));
  for (const auto& ge : {After(t, "GE", 1)}) {
    // These three places must add up to 0 in spite of the opening count of 1 set for this wall; a
    // count without its block would contradict the text that follows.
    const auto v = Reals(ge.at(0));
    EXPECT_EQ(v[4] + v[5] + v[6], 0);
  }
  WallModel m;
  ErrorRecord e;
  // Missing keywords alone would not prove a usable text, so the kernel's reader has to accept it
  // as well; it returns 0 on success.
  EXPECT_EQ(parse_kernel_text(m, e, t.text), 0) << e.error_detail << " line " << e.extra_value;
}

TEST(KeywordWriter, BoundLoadsTakeTheReactionTimesTheFactor) {
  Mwein r = fixtures::WallSystem();
  // Load 1 of the top storey: g bound to a reaction of 40.0 with factor 0.5.
  const BoundValueSource bound = [](double& v, int w, int j, int k) -> std::int16_t {
    // The source is asked with wall w, load j and value k, and overwrites v only for a bound
    // value. Leaving v alone keeps the load's own number, which the checks on v[5] and on the
    // second load rely on.
    if (w == 1 && j == 1 && k == 1) v = 40.0 * 0.5;
    return 0;
  };
  const KeywordText t = Write(r, bound);
  ASSERT_TRUE(t.ok) << t.message;
  const auto be = After(t, "BE", 3);
  ASSERT_EQ(be.size(), 3u);
  EXPECT_EQ(be[0].substr(0, 5), " L vG");
  // The five columns of letters are cut off first, which leaves seven numbers. Value k = 1 is the
  // fourth of them, so 40.0 * 0.5 = 20.0 is expected at index 3.
  std::vector<float> v = Reals(be[0].substr(5));
  ASSERT_EQ(v.size(), 7u);
  EXPECT_FLOAT_EQ(v[3], 20.0f);
  EXPECT_NE(be[0].find("20.000"), std::string::npos) << be[0];
  EXPECT_FLOAT_EQ(v[5], 1.0f);  // unbound: its own value
  v = Reals(be[1].substr(5));
  EXPECT_FLOAT_EQ(v[3], 10.0f);

  // A taken-over load whose source has no store never reaches the text.
  const BoundValueSource none = [](double& v, int w, int j, int k) -> std::int16_t {
    // The source still returns 0 here, so the missing store is recognised by the huge value in v
    // and not by the return code. Wall 2 is OG, and the message must name both the wall and the
    // load.
    if (w == 2 && j == 1 && k == 2) v = 1.0E300;
    return 0;
  };
  const KeywordText missing = Write(r, none);
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.text.empty());
  EXPECT_NE(missing.message.find("OG"), std::string::npos) << missing.message;
  EXPECT_NE(missing.message.find("Last 1"), std::string::npos) << missing.message;
}

TEST(KeywordWriter, ValuesThatDoNotFitStopTheText) {
  struct Case {
    const char* what;
    void (*change)(Mwein&);
    const char* keyword;
  } cases[] = {
      {"length", [](Mwein& r) { r.WallLength(2) = 1.0e7f; }, "GE"},
      {"foot slab", [](Mwein& r) { r.NeighbourValue4(1, 1) = -3.0e9f; }, "OB"},
      {"load", [](Mwein& r) { r.LoadCount(1) = 1; r.LoadValue7(1, 1) = 1.0e12f; }, "BE"},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps one oversized value in the record at a time, so the keyword
    // in the message can be tied to that value. The load case sets LoadCount too, so that load 1
    // is among those written.
    Mwein r = fixtures::SeparateWalls();
    c.change(r);
    const KeywordText t = Write(r);
    EXPECT_FALSE(t.ok) << c.what;
    EXPECT_NE(t.message.find(c.keyword), std::string::npos) << c.what << ": " << t.message;
    EXPECT_NE(t.message.find("Wand"), std::string::npos) << t.message;
  }
}

// A field read back and the value it must have.
struct F {
  // Both sides are converted to double, so codes, measures and the bool of a name comparison
  // (wanted value 1) fit in one table. The name pointer is kept, not copied, which is fine for
  // string literals.
  template <class G, class W>
  F(const char* n, G g, W w) : name(n), got(static_cast<double>(g)), want(static_cast<double>(w)) {}
  const char* name;
  double got, want;
};

// The kernel's reader takes the text back into the values of the input.
TEST(KeywordWriter, RoundTripThroughTheKernelReader) {
  {
    Mwein r;
    // The fixture first goes through the binary input file and back, so the values compared below
    // have passed EncodeArb1, Mauerl, the keyword writer and the kernel's reader. A failure in one
    // of these stops the test at its own ASSERT.
    const std::string file = EncodeArb1(fixtures::SeparateWalls());
    const Arb1ReadResult read = Mauerl(r, std::string_view(file));
    ASSERT_TRUE(read.ok()) << Arb1ResultText(read);
    const KeywordText t = Write(r);
    ASSERT_TRUE(t.ok) << t.message;
    WallModel m;
    ErrorRecord e;
    ASSERT_EQ(parse_kernel_text(m, e, t.text), 0) << e.error_detail << " line " << e.extra_value;
    ASSERT_EQ(m.mode, 0);
    ASSERT_EQ(m.walls.size(), 2u);
    const WallRecord& a = m.walls[0];
    const WallRecord& b = m.walls[1];
    const F fields[] = {
        {"name", a.name.view() == WallName("W1").view(), 1},
        {"type", a.type_code, 0},
        {"category", a.category_code, 2},
        {"length", a.length, 4.0},
        {"height", a.height, 2.5},
        {"thickness", a.thickness, 0.24},
        {"stone", a.stone_class, 5},
        {"mortar", a.mortar_group, 4},
        {"stone type", a.stone_type, 3},
        {"spread", a.spread_angle, 60},
        {"safety", a.safety_wall, 2.0},
        {"above stone", a.above_stone_class, 3},
        {"above mortar", a.above_mortar_group, 2},
        {"above total", a.top_total_load, 120.0},
        {"above dead", a.top_dead_load, 80.0},
        {"above height", a.above_height, 2.5},
        {"above slab", a.above_slab_thickness, 0.16},
        {"left span", a.above_left_span, 4.8},
        {"right span", a.above_right_span, 4.0},
        {"left dead", a.above_left_dead, 5.0},
        {"left live", a.above_left_live, 2.0},
        {"right live", a.above_right_live, 2.0},
        {"na first", a.na_first, 18.0},
        {"support", a.support_code, 1},
        {"top fixity", a.top_fixity, 100},
        {"foot fixity", a.foot_fixity, 0},
        {"foot value", a.foot_value1, 0},
        {"below height", a.below_height, 2.5},
        {"b name", b.name.view() == WallName("KW 1").view(), 1},
        {"b type", b.type_code, 1},
        {"b basement", b.basement_flag, 1},
        {"b soil", b.soil_weight, -18.0},
        {"b friction", b.friction_angle, 27.5},
        {"b surcharge", b.surcharge, -3.0},
        {"b fill", b.fill_height, 1.5},
        {"b right code", b.above_right_code, 1},
        {"b grade", b.above_slab_grade, 4},
        {"b top fixity", b.top_fixity, 8},
        {"b foot fixity", b.foot_fixity, 50},
        {"b support", b.support_code, 3},
    };
    // The tolerance covers the rounding of fields held as float: 0.24f differs from 0.24 by about
    // 5e-9. From 32 upwards that rounding can exceed 1e-6, so larger wanted values should be
    // exactly representable, as 120.0 and 80.0 are.
    for (const F& f : fields) EXPECT_NEAR(f.got, f.want, 1e-6) << f.name;
  }
  {
    Mwein r;
    const std::string file = EncodeArb1(fixtures::WallSystem());
    const Arb1ReadResult read = Mauerl(r, std::string_view(file));
    ASSERT_TRUE(read.ok()) << Arb1ResultText(read);
    const KeywordText t = Write(r);
    ASSERT_TRUE(t.ok) << t.message;
    WallModel m;
    ErrorRecord e;
    ASSERT_EQ(parse_kernel_text(m, e, t.text), 0) << e.error_detail << " line " << e.extra_value;
    ASSERT_EQ(m.mode, 1);
    ASSERT_EQ(m.walls.size(), 3u);
    ASSERT_EQ(m.order.size(), 3u);
    const WallRecord& top = m.walls[0];
    // The element counts are asserted before the table is built, because its initialisers index
    // into these lists and a short list would be read past its end.
    ASSERT_EQ(top.cross_walls.size(), 2u);
    ASSERT_EQ(top.openings.size(), 2u);
    ASSERT_EQ(top.loads.size(), 3u);
    ASSERT_EQ(top.ceilings.size(), 1u);
    ASSERT_EQ(m.walls[1].ceilings.size(), 2u);
    const F fields[] = {
        {"cross side", top.cross_walls[1].side, 1},
        {"cross x", top.cross_walls[1].x, 5.76},
        {"cross width", top.cross_walls[0].width, 0.24},
        {"opening x", top.openings[1].x, 4.5},
        {"opening top", top.openings[1].top_depth, 1.0},
        {"opening height", top.openings[0].height, 1.5},
        {"lintel", top.openings[0].lintel_bearing, 0.25},
        {"stone", top.stone_class, 100},
        {"mortar", top.mortar_group, 100},
        {"share", top.side_load_share, 25},
        {"load kind", top.loads[1].kind, 1},
        {"load code", top.loads[2].code, 2},
        {"load x", top.loads[1].x, 4.0},
        {"load width", top.loads[1].width, 0.2},
        {"load g", top.loads[0].g_start, 2.0},
        {"load g end", top.loads[0].g_end, 4.0},
        {"load p", top.loads[1].p_start, 5.0},
        {"slab side", m.walls[1].ceilings[1].side, 1},
        {"slab thickness", top.ceilings[0].thickness, 0.18},
        {"slab edges", top.ceilings[0].edge_codes[1], 2},
        {"slab g", top.ceilings[0].dead_load, 5.0},
        {"slab p", top.ceilings[0].live_load, 2.0},
        {"slab x", m.walls[1].ceilings[1].x, 2.0},
        {"slab length", m.walls[1].ceilings[1].length, 3.0},
        {"slab span", m.walls[2].ceilings[0].span, 4.5},
        {"grade", top.above_slab_grade, 3},
        {"order wall", m.order[2].wall, 2},
        {"order offset", m.order[2].offset, -0.3},
        {"order check", m.order[0].check_flag, 1},
        {"order second", m.order[0].second_flag, 0},
        {"order strip", m.order[1].strip_width, 0.5},
    };
    for (const F& f : fields) EXPECT_NEAR(f.got, f.want, 1e-6) << f.name;
  }
}

// Mwdata on the work file: the binary input becomes the keyword text; a file
// that is no wall input leaves it as it was.
TEST(KeywordWriter, MwdataRefusesAnUnreadableInput) {
  const std::filesystem::path dir = std::filesystem::path(VX_BINARY_DIR) / "masonry-calc-mwdata";
  std::filesystem::create_directories(dir);
  const std::filesystem::path arb1 = dir / "arb1";
  // Writing the file anew on each run makes the test independent of what an earlier run left in
  // the build directory.
  ASSERT_TRUE(WriteFileAtomic(arb1, "no wall input").empty());
  Mwein rec;
  const MwdataResult r = Mwdata(arb1, rec);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("ARB1"), std::string::npos) << r.message;
  std::string data;
  ASSERT_TRUE(ReadFile(arb1, data));
  // Mwdata replaces the input by the keyword text at the same path, so a refusal has to come
  // before that write; comparing the content shows that the user's input survives it.
  EXPECT_EQ(data, "no wall input");
}

}  // namespace
}  // namespace vx::masonry
