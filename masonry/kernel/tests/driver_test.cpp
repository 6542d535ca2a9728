#include "masonry/kernel/driver.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_writer.h"
#include "runtime/le.h"
#include "test_util.h"

namespace vx::masonry {
namespace {

using namespace arb8;

// The three readers return 0 when the value would reach past the end, so looking into a short file
// stays inside the string.
std::int16_t I16(const std::string& b, std::size_t at) { return at + 2 <= b.size() ? DecodeI16(b.data() + at) : 0; }
std::int32_t I32(const std::string& b, std::size_t at) { return at + 4 <= b.size() ? DecodeI32(b.data() + at) : 0; }
float F32(const std::string& b, std::size_t at) { return at + 4 <= b.size() ? DecodeF32(b.data() + at) : 0; }
// Status records start at byte 4 and hold four 16-bit words, so the one of index 1 covers bytes 12
// to 19. Ten of them end at 4 + 8 * 10 = 84, where the table of 4-byte block offsets starts; ten
// offsets end at 124, where the first block begins.
WallStatusRecord Status(const std::string& b, int i) {
  return {I16(b, 4 + 8 * i), I16(b, 6 + 8 * i), I16(b, 8 + 8 * i), I16(b, 10 + 8 * i)};
}

// Makes a mode 0 text with an order count of 0. The basement flag at the end of the AN values is
// 0, so each wall needs its UN block and must not have a KE block. The list counts in the GE line
// are all 0, so no list blocks follow.
std::string SeparateText(int walls) {
  std::string s = "AL\n0 " + std::to_string(walls) + " 0\n";
  for (int i = 0; i < walls; ++i) {
    s += "WA   W" + std::to_string(i + 1) + "\nGE\n0 4.0 2.5 0.24 0 0 0 0 0\nAN\n2 0 2 5 60 2.0 2.5 0\n";
    s += "OB\n3 0 2 25 12.5 8.0 0.0 S S 2.5 0.24 0.16\n4.0 0.0 5.0 2.0 0.0 0.0\n";
    s += "NA\n0.0 0.0 2 100 0\nUN\n3 0 2 25 0.0 0.0 0.0 S S 2.5 0.24 0.16\n4.0 0.0 5.0 2.0 0.0 0.0\n";
  }
  return s + "EN\n";
}

// The defaults give a checked wall above ground without ceilings, so `{}` in a test stands for the
// plainest wall of a system.
struct SystemWall {
  bool check = true;
  bool basement = false;
  float fill_height = 0;
  std::vector<float> ceilings;
};

// Makes a mode 1 text with one order entry per wall, in the order of the walls. Counts and blocks
// have to agree: the GE line carries the number of ceiling lines, KE appears only with the
// basement flag, and DE only when there are ceilings.
std::string SystemText(const std::vector<SystemWall>& walls) {
  const std::string n = std::to_string(walls.size());
  std::string s = "AL\n1 " + n + " " + n + "\n";
  for (std::size_t i = 0; i < walls.size(); ++i) {
    const SystemWall& w = walls[i];
    s += "WA   W" + std::to_string(i + 1) + "\nGE\n1 5.0 2.75 0.24 0 0 " + std::to_string(w.ceilings.size()) +
         " 0 0\nAN\n100 0 100 1 60 2.0 2.5 " + (w.basement ? "1" : "0") + "\n";
    if (w.basement) s += "KE\n18.0 0.0 4.0 " + std::to_string(w.fill_height) + "\n";
    s += "NA\n0.0 0.0 2 25\n";
    if (!w.ceilings.empty()) {
      s += "DE\n";
      // Each entry of `ceilings` is the thickness of one slab, the first value after the side
      // letter.
      for (float t : w.ceilings) s += "L " + std::to_string(t) + " 25 5.0 2.0 S S S S 0.0 5.0 4.0\n";
    }
  }
  s += "LA\n";
  for (std::size_t i = 0; i < walls.size(); ++i) {
    std::string name = "W" + std::to_string(i + 1);
    // The name fills twelve columns before the first number, so "W1" gets ten blanks.
    name.resize(12, ' ');
    s += name + "0.0 0.0 " + (walls[i].check ? "J" : "N") + " N 0.5 0 0 0.0\n";
  }
  return s + "EN\n";
}

// Stand-ins of the three steps: a take-over that fills a little of the work
// record, check sections that write a frame of one segment and two cuts, a
// design that completes the block. Tests change them where they need to.
struct StandIns {
  // Holds one entry per step started, in order and across all passes: 'T' for the take-over, 'S'
  // for the check sections, 'D' for the design.
  std::vector<std::pair<char, int>> calls;
  // The two result hooks get the wall index; a negative value makes that step report a failure.
  std::function<std::int16_t(int)> take_over_result = [](int) { return 0; };
  std::function<std::int16_t(int)> sections_result = [](int) { return 0; };
  std::function<void(WallModel&, int)> on_take_over = [](WallModel&, int) {};
  std::function<void(WallModel&, int)> on_dimension = [](WallModel&, int) {};

  // The returned closures keep a pointer to this object, so it must outlive them and must not be
  // moved while they are in use.
  KernelSteps steps() {
    KernelSteps s;
    s.take_over_loads = [this](WallModel& m, ErrorRecord& e, WallLoadWork&, int i, Arb8File&) -> std::int16_t {
      calls.emplace_back('T', i);
      // The hook runs before the work record is filled and before the result is asked for. A test
      // can therefore see the record as the driver left it, and can advance a pass counter that
      // `take_over_result` reads.
      on_take_over(m, i);
      WallWorkRecord& w = m.work[i];
      w.n_combinations = 2;
      w.storey_height = m.wall_at(i).height;
      // The list and its count are set together, and they match the single segment of the frame
      // written in the next step.
      w.segments.resize(1);
      w.n_segments = 1;
      const std::int16_t r = take_over_result(i);
      if (r < 0) e.set(2, 5);
      return r;
    };
    s.build_check_sections = [this](WallModel& m, ErrorRecord& e, WallLoadWork& work, int i,
                                    Arb8File& f) -> std::int16_t {
      calls.emplace_back('S', i);
      const std::int16_t r = sections_result(i);
      if (r == -2) {  // fails before writing anything
        e.set(3, 3);
        return -1;
      }
      work.x_divisions = {0.0f, 5.0f};
      // The frame is opened for 1 segment and 2 cuts at the offset already stored for this wall,
      // which the driver or the wall before it has put there.
      BlockWriter block(f, ReadBlockOffset(f, i), 1, 2);
      block.write_frame_start(0);
      block.write_cut(0, CutRecord{0.0f, std::vector<CutItem>(2)});
      block.write_cut(1, CutRecord{2.75f, std::vector<CutItem>(2)});
      // The three levels lie at 0, 1.375 and 2.75, so the last one meets the second cut.
      for (int l = 0; l < 3; ++l) block.write_level(l, LevelRecord{1.375f * l, std::vector<LevelItem>(1)});
      block.write_segment_head(0, SegmentHead{0.0f, 5.0f, 2.0f, 1, 1, 5.0f, 0, 0, 5.0f, 0, 0});
      // The next wall provisionally starts behind this frame. If the design is skipped this offset
      // stays; otherwise the design step replaces it. The last wall has no successor and hence no
      // entry to write.
      if (i + 1 < m.positions()) WriteBlockOffset(f, i + 1, block.entry(2 + 4));
      if (r < 0) e.set(3, 4);
      return r;
    };
    s.dimension_wall = [this](WallModel& m, ErrorRecord&, WallLoadWork&, int i, Arb8File& f) -> std::int16_t {
      calls.emplace_back('D', i);
      // Opening the block again relies on the frame from the previous step, so the design cannot
      // come first.
      BlockWriter block = BlockWriter::Open(f, i);
      block.write_segment(0, SegmentRecord{SegmentHead{0.0f, 5.0f, 2.0f, 1, 1, 5.0f, 0, 0, 5.0f, 0, 0},
                                           std::vector<CombinationRecord>(2), {}});
      block.write_governing({});
      // The lists are the last part of the block, so their end is the final start of the next
      // wall.
      const std::int32_t end = block.write_lists({});
      if (i + 1 < m.positions()) WriteBlockOffset(f, i + 1, end);
      on_dimension(m, i);
      return 0;
    };
    return s;
  }
  // Searches all passes, so a true result does not tell in which pass the step ran.
  bool called(char step, int i) const {
    for (auto c : calls)
      if (c == std::pair{step, i}) return true;
    return false;
  }
};

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.steps = stand_ins.steps();
    // Keeps only the second status line, without its padding, because that one names the wall.
    run.status = [this](const StatusText&, const StatusText& b) { status.push_back(std::string(b.trimmed())); };
  }
  std::int16_t Run(const std::string& text) {
    test::WriteFile(dir / "arb1", text);
    return run_kernel(run, dir.path);
  }
  // Parses the text and runs only the wall driver, so that the work
  // records can be looked at afterwards.
  std::int16_t Drive(const std::string& text) {
    // This is an EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(parse_kernel_text(run.model, run.error, text), 0);
    file.create();
    return check_walls(run, file);
  }
  std::string bytes() const { return test::ReadFile(dir / "arb8"); }

  // Has to stand before `file`, whose initializer takes its path from here.
  test::WorkDir dir;
  Arb8File file{dir / "arb8"};
  // Declared before `run`, so the closures stored in `run` are destroyed before the object they
  // point to.
  StandIns stand_ins;
  KernelRun run;
  std::vector<std::string> status;
};

TEST_F(DriverTest, SeparateWallsAllCalculated) {
  ASSERT_EQ(Run(SeparateText(2)), 0);
  const std::string b = bytes();
  EXPECT_EQ(I16(b, 0), 2);
  EXPECT_EQ(I16(b, 2), 2);
  EXPECT_EQ(Status(b, 0), WallStatusRecord{});
  EXPECT_EQ(Status(b, 1), WallStatusRecord{});
  // The literals are split after \x81 because the following "be" are hex digits and would be read
  // as part of the escape.
  EXPECT_EQ(status, (std::vector<std::string>{"Last\x81" "bernahme Wand : 1", "Nachweis .... Wand : 1",
                                              "Last\x81" "bernahme Wand : 2", "Nachweis .... Wand : 2"}));
  // The second block starts at the end of the first one's lists, and the
  // file ends at the end of the second one's.
  const std::string dump = DumpArb8(b);
  EXPECT_EQ(dump.find("does not decode"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("not designed"), std::string::npos);
  EXPECT_NE(dump.find("Wall[1].PlateLoadList Count 0"), std::string::npos);
}

TEST_F(DriverTest, SeparateWallsSecondTakeOverFails) {
  std::string first_block;
  stand_ins.take_over_result = [](int i) -> std::int16_t { return i == 1 ? -1 : 0; };
  // When wall 2 is taken over, wall 1 is complete and the offset at byte 88 is its true end. The
  // bytes from 124 up to there are saved to prove that the failure leaves them alone.
  stand_ins.on_take_over = [&](WallModel&, int i) {
    if (i != 1) return;
    const std::string b = bytes();
    first_block = b.substr(124, static_cast<std::size_t>(I32(b, 88) - 124));
  };
  // Separate walls do not depend on each other: the run reports -1, yet wall 3 is still calculated
  // after wall 2 has failed.
  ASSERT_EQ(Run(SeparateText(3)), -1);
  const std::string b = bytes();
  EXPECT_EQ(Status(b, 0), WallStatusRecord{});
  EXPECT_EQ(Status(b, 1), (WallStatusRecord{-1, 1001, 2, 5}));
  EXPECT_EQ(Status(b, 2), WallStatusRecord{});  // the not-designed branch cleared the record
  EXPECT_TRUE(stand_ins.called('D', 2));
  EXPECT_FALSE(stand_ins.called('S', 1));
  EXPECT_FALSE(stand_ins.called('D', 1));
  // Wall 1's bytes stay as its own result block left them.
  ASSERT_FALSE(first_block.empty());
  EXPECT_EQ(b.substr(124, first_block.size()), first_block);
  // Wall 2 has an empty frame, wall 3 starts behind it.
  const std::int32_t b1 = I32(b, 88);
  EXPECT_EQ(b1, 124 + static_cast<std::int32_t>(first_block.size()));
  // An empty frame takes 220 bytes: 80 up to the two counts, 4 for the counts, 8 entries of 4
  // bytes, which ends at 116, and 104 for the summary.
  EXPECT_EQ(I32(b, 92), b1 + 220);
  EXPECT_EQ(I16(b, b1 + 80), 0);
  EXPECT_EQ(I16(b, b1 + 82), 0);
  // With no segments and no cuts every part is empty, so the first seven entries all point to the
  // end of the block. The eighth is 0 because the wall was not designed.
  for (int e = 0; e < 7; ++e) EXPECT_EQ(I32(b, b1 + 84 + 4 * e), b1 + 220) << e;
  EXPECT_EQ(I32(b, b1 + 112), 0);
  EXPECT_EQ(I16(b, b1 + 116), 1);  // its WallSummary right after the entries
}

TEST_F(DriverTest, FailedCheckSectionsKeepACompleteFrame) {
  struct Case {
    const char* what;
    std::int16_t result;
    bool empty_frame;
  };
  for (const Case& c : {Case{"failed before the frame", -2, true}, Case{"failed after the frame", -1, false}}) {
    SCOPED_TRACE(c.what);
    test::WorkDir d;
    StandIns s;
    s.sections_result = [&](int i) -> std::int16_t { return i == 0 ? c.result : 0; };
    KernelRun r;
    r.steps = s.steps();
    test::WriteFile(d / "arb1", SeparateText(2));
    ASSERT_EQ(run_kernel(r, d.path), -1);
    const std::string b = test::ReadFile(d / "arb8");
    EXPECT_EQ(Status(b, 0).result_code, -1);
    EXPECT_EQ(Status(b, 1).result_code, 0);
    // A full frame is 220 bytes plus 12 for three more entries (two cuts, one segment), two cuts
    // of 112, three levels of 40 and a segment head of 32. That makes 608, so the second wall
    // starts at 732; behind an empty frame it starts at 344.
    EXPECT_EQ(I32(b, 88), c.empty_frame ? 124 + 220 : 124 + 220 + 12 + 2 * (8 + 2 * 52) + 3 * 40 + 32)
        << DumpArb8(b);
    EXPECT_EQ(I16(b, 124 + 80), c.empty_frame ? 0 : 1);
    const std::string dump = DumpArb8(b);
    EXPECT_NE(dump.find("Wall[0] not designed"), std::string::npos);
    EXPECT_EQ(dump.find("does not decode"), std::string::npos) << dump;
  }
}

TEST_F(DriverTest, WallSystemSecondTakeOverFails) {
  stand_ins.take_over_result = [](int i) -> std::int16_t { return i == 1 ? -1 : 0; };
  // Unlike separate walls, a system stops at the first failure: wall 3 is never started and keeps
  // its placeholder offset.
  ASSERT_EQ(Run(SystemText({{}, {}, {}})), -1);
  const std::string b = bytes();
  EXPECT_EQ(I16(b, 0), 3);
  EXPECT_EQ(Status(b, 1), (WallStatusRecord{-1, 1001, 2, 5}));
  EXPECT_EQ(Status(b, 2), WallStatusRecord{});
  EXPECT_EQ(I32(b, 92), 284);
  EXPECT_FALSE(stand_ins.called('T', 2));
  EXPECT_FALSE(stand_ins.called('S', 2));
  EXPECT_FALSE(stand_ins.called('D', 2));
  EXPECT_NE(DumpArb8(b).find("Wall[2] not written (placeholder offset 284)"), std::string::npos);
}

TEST_F(DriverTest, PlaceholdersBeforeTheFirstWall) {
  std::string at_start;
  stand_ins.on_take_over = [&](WallModel&, int i) {
    if (i == 0) at_start = bytes();
  };
  ASSERT_EQ(Run(SystemText({{}, {}, {}})), 0);
  // Before any block exists, the placeholders are spaced 80 bytes apart from 124. The file then
  // ends right behind the three offsets, 84 + 3 * 4 = 96.
  EXPECT_EQ(I32(at_start, 84), 124);
  EXPECT_EQ(I32(at_start, 88), 204);
  EXPECT_EQ(I32(at_start, 92), 284);
  EXPECT_EQ(at_start.size(), 96u);
}

TEST_F(DriverTest, NotDesignedBasementWallsCarryTheEarthPressureDown) {
  // Both walls have the check letter N, so they pass through without the design step but must
  // still get their earth pressure.
  ASSERT_EQ(Drive(SystemText({{false, true, 2.5f, {}}, {false, true, 2.0f, {0.2f, 0.3f}}})), 0);
  EXPECT_EQ(run.passes, 1);
  EXPECT_FALSE(stand_ins.called('D', 0));
  EXPECT_FALSE(stand_ins.called('D', 1));
  const std::string b = bytes();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const std::int32_t b0 = I32(b, 84 + 4 * i);
    const int n = I16(b, b0 + 80), k = I16(b, b0 + 82);
    // The entry at index k + 7 + n stays 0 in a block without design. With two cuts and one
    // segment that is index 10, at byte 124 of the block.
    EXPECT_EQ(I32(b, b0 + 84 + 4 * (k + 7 + n)), 0);
  }
  const std::int32_t b0 = 124;
  // The summary follows the entries. Three more entries than in an empty frame move it from byte
  // 116 to byte 128 of the block.
  const std::int32_t s0 = b0 + 116 + 4 * (1 + 2);
  EXPECT_FLOAT_EQ(F32(b, s0 + 72), 1.0f);
  EXPECT_FLOAT_EQ(F32(b, s0 + 52), 0.0f);
  EXPECT_FLOAT_EQ(F32(b, s0 + 56), 2.5f);
  EXPECT_FLOAT_EQ(F32(b, s0 + 76), 0.0f);
  // Soil pressure at the foot is 18 * 2.5 = 45, and the surcharge of 4 brings the total to 49. The
  // friction angle is 0, so the coefficient is 1.
  EXPECT_FLOAT_EQ(F32(b, s0 + 80), 45.0f);
  EXPECT_FLOAT_EQ(F32(b, s0 + 84), 4.0f);
  EXPECT_FLOAT_EQ(F32(b, s0 + 88), 49.0f);
  const WallWorkRecord& below = run.model.work[1];
  // The lower wall starts below the 2.5 of fill above it and a slab of 0.3, at 2.8, and ends 2.0
  // deeper at 4.8. Soil pressures are 18 * 2.8 = 50.4 and 18 * 4.8 = 86.4; the surcharge adds 4 to
  // each.
  EXPECT_FLOAT_EQ(below.ep_top_depth, 2.8f);
  EXPECT_FLOAT_EQ(below.ep_foot_depth, 4.8f);
  EXPECT_FLOAT_EQ(below.ep_top_soil, 50.4f);
  EXPECT_FLOAT_EQ(below.ep_foot_soil, 86.4f);
  EXPECT_FLOAT_EQ(below.ep_top, 54.4f);
  EXPECT_FLOAT_EQ(below.ep_foot, 90.4f);
  const std::int32_t s1 = I32(b, 88) + 116 + 12;
  EXPECT_FLOAT_EQ(F32(b, s1 + 56), 4.8f);
  EXPECT_FLOAT_EQ(F32(b, s1 + 88), 90.4f);
}

TEST_F(DriverTest, EarthPressureCoefficientFromTheFrictionAngle) {
  // ka = tan²(45 - 30/2) = 1/3 for a separate basement wall.
  std::string text =
      "AL\n0 1 0\nWA   KW\nGE\n1 3.5 2.6 0.365 0 0 0 0 0\nAN\n4 0 3 1 60 2.0 2.5 1\nKE\n"
      "18.0 30.0 3.0 1.5\nOB\n5 0 4 35 0.0 0.0 0.0 S G 2.5 0.24 0.18\n3.5 4.2 4.5 1.5 4.5 2.0\nNA\n"
      "0.0 0.0 4 08 50\nEN\n";
  stand_ins.take_over_result = [](int) -> std::int16_t { return -1; };  // failed: not designed
  ASSERT_EQ(Drive(text), -1);
  const WallWorkRecord& w = run.model.work[0];
  EXPECT_FLOAT_EQ(w.ka, 1.0f / 3.0f);
  // At the top only the surcharge acts, 3.0 / 3 = 1. Down to the foot the soil adds 18 * 1.5 / 3 =
  // 9.
  EXPECT_FLOAT_EQ(w.ep_top, 1.0f);
  EXPECT_FLOAT_EQ(w.ep_foot, 1.0f + 9.0f);
  // The failure of a separate wall goes to its status record, so the run's own error record ends
  // up empty although the result is -1.
  EXPECT_EQ(run.error, ErrorRecord{});
}

TEST_F(DriverTest, RepeatedPassKeepsOnlyTheMaterialWords) {
  int pass = 0;
  std::vector<WallWorkRecord> at_second_pass;
  stand_ins.on_take_over = [&](WallModel& m, int i) {
    if (i == 0) ++pass;
    if (pass == 2 && i == 0) at_second_pass = m.work;
  };
  stand_ins.on_dimension = [&](WallModel& m, int i) {
    WallWorkRecord& w = m.work[i];
    w.stone_index = static_cast<std::int16_t>(3 + i);
    w.mortar_index = 2;
    w.table_class = 7;
    w.ka = 0.5f;
    w.failure_values[0] = 1.0f;
    // State 2 on one wall is enough to repeat the whole system. The second pass leaves the state
    // alone, so the loop ends there.
    if (pass == 1) w.design_state = i == 0 ? 2 : 0;
  };
  ASSERT_EQ(Drive(SystemText({{}, {}, {}})), 0);
  EXPECT_EQ(run.passes, 2);
  ASSERT_EQ(at_second_pass.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Starts from a default record, so `ka` and `failure_values`, which were set in the first
    // pass, must be back at their defaults.
    WallWorkRecord expected;
    expected.stone_index = static_cast<std::int16_t>(3 + i);
    expected.mortar_index = 2;
    expected.table_class = 7;
    expected.design_state = 4;
    EXPECT_TRUE(at_second_pass[i] == expected);
    EXPECT_EQ(run.model.work[i].design_state, 4);
  }
}

TEST_F(DriverTest, PassesAreBounded) {
  // Every pass asks for another one, so only the limit of 300 ends the loop, with its own error
  // detail 4.
  stand_ins.on_dimension = [](WallModel& m, int i) { m.work[i].design_state = 2; };
  ASSERT_EQ(Drive(SystemText({{}, {}, {}})), -1);
  EXPECT_EQ(run.passes, 300);
  EXPECT_EQ(run.error, (ErrorRecord{1001, 9, 4, 0}));
}

TEST_F(DriverTest, FailureInARepeatedPassResetsTheWallsAfterIt) {
  int pass = 0;
  std::int32_t third_offset_after_first_pass = 0;
  stand_ins.on_take_over = [&](WallModel&, int i) {
    // The short circuit makes the counter grow once per pass, at the first wall. At the second
    // pass the offset of wall 3 is still the real one from the first.
    if (i == 0 && ++pass == 2) third_offset_after_first_pass = I32(bytes(), 92);
  };
  stand_ins.take_over_result = [&](int i) -> std::int16_t { return pass == 2 && i == 1 ? -1 : 0; };
  stand_ins.on_dimension = [&](WallModel& m, int i) {
    // State 8 on the last wall also asks for a repeat, after a first pass in which all blocks were
    // completed.
    if (pass == 1 && i == 2) m.work[i].design_state = 8;
  };
  ASSERT_EQ(Drive(SystemText({{}, {}, {}})), -1);
  EXPECT_EQ(run.passes, 2);
  EXPECT_NE(third_offset_after_first_pass, 284);
  const std::string b = bytes();
  EXPECT_EQ(Status(b, 1), (WallStatusRecord{-1, 1001, 2, 5}));
  EXPECT_EQ(Status(b, 2), WallStatusRecord{});
  // Wall 3 had a finished block, but the failure before it makes that stale, so its offset returns
  // to the placeholder.
  EXPECT_EQ(I32(b, 92), 284);
}

TEST_F(DriverTest, InputErrorLeavesTheErrorForm) {
  test::WriteFile(dir / "ARB8", std::string(500, 'x'));  // an old result of the position
  ASSERT_EQ(Run("AL\n1 1 1\nWA   WALL A\nGE\n1 5.0 2.75 0.24 0 0 0 0 0\nAN\n100 0 100 1 60 2.0 2.5 0\nNA\n"
                "0.0 0.0 2 25\nLA\nWALL B      0.0 0.0 J J 0.5 0 0 0.0\nEN\n"),
            -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "arb8"));
  EXPECT_EQ(test::ReadFile(dir / "ARB8"),
            std::string("\x00\x00\x00\x00\xFF\xFF\xE9\x03\x01\x00\x06\x00\x0B\x00", 14));
  EXPECT_EQ(run.error, (ErrorRecord{1001, 1, 6, 11}));
  EXPECT_TRUE(stand_ins.calls.empty());
}

TEST_F(DriverTest, KeywordTextFoundInAnyCase) {
  test::WriteFile(dir / "ARB1", SeparateText(1));
  EXPECT_EQ(run_kernel(run, dir.path), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "arb1"));
}

TEST_F(DriverTest, ProductionStepsCalculateEveryWall) {
  test::WriteFile(dir / "arb1", SeparateText(2));
  ASSERT_EQ(run_kernel(dir.path, StatusSink{}), 0);
  const std::string b = bytes();
  EXPECT_EQ(Status(b, 0), WallStatusRecord{});
  EXPECT_EQ(Status(b, 1), WallStatusRecord{});
}

// A file layer that fails one chosen system call.
class FaultyFile : public Arb8File {
 public:
  FaultyFile(std::filesystem::path p, int open_fails_with, int fail_write) :
      Arb8File(std::move(p)), open_error_(open_fails_with), fail_write_(fail_write) {}
  // Must be set before the first write, since `sys_pwrite` dereferences it without a test. The
  // count lives outside because the test reads it after the run.
  int* writes = nullptr;

 protected:
  int sys_open(bool truncate, int& fd) override {
    if (open_error_) return open_error_;
    return Arb8File::sys_open(truncate, fd);
  }
  int sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset) override {
    ++*writes;
    // Only the chosen write fails and later ones succeed again, so the driver has to remember the
    // failure. Counting starts at 1, so a `fail_write` of 0 never matches.
    if (*writes == fail_write_) return ENOSPC;
    return Arb8File::sys_pwrite(fd, data, n, offset);
  }

 private:
  int open_error_;
  int fail_write_;
};

TEST_F(DriverTest, FileFailuresEndTheRunWithCheckNine) {
  test::WriteFile(dir / "arb1", SeparateText(2));
  // Count the writes of a good run, then fail each of them in turn.
  int total = 0;
  run.open_result_file = [&](const std::filesystem::path& p) {
    auto f = std::make_unique<FaultyFile>(p, 0, 0);
    f->writes = &total;
    return f;
  };
  ASSERT_EQ(run_kernel(run, dir.path), 0);
  // Guards against a loop below that would pass by running hardly at all.
  ASSERT_GT(total, 5);
  for (int fail_at = 1; fail_at <= total; ++fail_at) {
    SCOPED_TRACE(fail_at);
    int writes = 0;
    KernelRun r;
    StandIns s;
    r.steps = s.steps();
    r.open_result_file = [&](const std::filesystem::path& p) {
      auto f = std::make_unique<FaultyFile>(p, 0, fail_at);
      f->writes = &writes;
      return f;
    };
    EXPECT_EQ(run_kernel(r, dir.path), -1);
    // The last word carries the system's error number; detail 3 stands for a failed write and
    // detail 1, further below, for a file that could not be opened.
    EXPECT_EQ(r.error, (ErrorRecord{1001, 9, 3, ENOSPC}));
  }
  // The file cannot be created.
  int writes = 0;
  run.open_result_file = [&](const std::filesystem::path& p) {
    auto f = std::make_unique<FaultyFile>(p, EACCES, 0);
    f->writes = &writes;
    return f;
  };
  EXPECT_EQ(run_kernel(run, dir.path), -1);
  EXPECT_EQ(run.error, (ErrorRecord{1001, 9, 1, EACCES}));
  // A work directory that does not exist.
  KernelRun missing;
  EXPECT_EQ(run_kernel(missing, dir / "gone"), -1);
  EXPECT_EQ(missing.error, (ErrorRecord{1001, 9, 1, ENOENT}));
}

}  // namespace
}  // namespace vx::masonry
