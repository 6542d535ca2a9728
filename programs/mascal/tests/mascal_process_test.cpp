// The built mascal on positions of a project in a copy of the suite: the
// files it writes, the position record, the hand-over file and the list
// viewer it starts.
#include <gtest/gtest.h>

#include "masonry/calc/tests/fixtures/positions.h"
#include "masonry/input/arb1.h"
#include "platform/vexostore/vexostore.h"
#include "programs/mascal/tests/mascal_run.h"
#include "project/arbi.h"
#include "masonry/kernel/arb8_decode.h"
#include "platform/tessera/linux_tessera.h"
#include "runtime/textfile.h"

namespace vx::mascal::testing {
namespace {

class MascalProcess : public MascalRun {};

TEST_F(MascalProcess, CalculatesAPositionAndHandsTheListToTheViewer) {
  AddPosition(101, "WAENDE", masonry::fixtures::SeparateWalls());
  HandOver(101);
  const std::string input = Bytes(Project("dat0101.001"));
  ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();

  // The list: control record 23 first, control record 2 last.
  std::vector<std::string> list;
  ASSERT_TRUE(ReadTextFile(Project("dat0101.003"), list).ok());
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), "\\  23   2   0");
  EXPECT_EQ(list.back(), "\\   2   0   0");
  // The results, byte for byte the kernel's file; the input untouched.
  const std::string arb8 = Bytes(Work("arb8"));
  ASSERT_FALSE(arb8.empty());
  EXPECT_EQ(Bytes(Project("dat0101.008")), arb8);
  EXPECT_EQ(Bytes(Project("dat0101.001")), input);
  // ARB1 holds the keyword text.
  EXPECT_EQ(Bytes(Work("arb1")).substr(0, 4), "AL\r\n");

  const project::PositionRecord r = Record(101);
  EXPECT_EQ(r.flags[0], '1');
  EXPECT_EQ(r.flags[2], '1');
  EXPECT_EQ(r.flags[7], '1');
  EXPECT_EQ(r.name.trimmed(), "WAENDE");
  project::Handover h;
  std::vector<std::string> arbi;
  ASSERT_TRUE(ReadTextFile(Work("arbi"), arbi).ok());
  ASSERT_TRUE(project::ParseHandover(arbi, h));
  EXPECT_EQ(h.number, 101);
  EXPECT_EQ(std::string(h.path.view().substr(0, static_cast<std::size_t>(h.pathLength))), "STAPEL.EXE");

  // The viewer printed the list of the position.
  EXPECT_TRUE(chainEnded_);
  EXPECT_TRUE(WaitFor(Work("WAENDE.pdf"), 1)) << stderrText();
}

// The largest line load of internal combination c over the strips of the
// foot level of wall i (1-based) of a result file.
double FootLoad(const std::string& arb8, int i, int c) {
  masonry::arb8::FileHeader head;
  EXPECT_TRUE(masonry::arb8::DecodeAt(arb8, 0, head));
  const std::int32_t b0 = head.block_offset.at(static_cast<std::size_t>(i - 1));
  auto i16 = [&](std::int64_t at) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(arb8.at(at)) |
                                     (static_cast<unsigned char>(arb8.at(at + 1)) << 8));
  };
  const int k = i16(b0 + 82);
  std::int32_t entry = 0;
  for (int b = 3; b >= 0; --b) entry = (entry << 8) | static_cast<unsigned char>(arb8.at(b0 + 84 + 4 * (k + 2) + b));
  masonry::arb8::LevelRecord level;
  EXPECT_TRUE(masonry::arb8::DecodeLevel(arb8, entry, level));
  double best = -1e30;
  for (const auto& item : level.items) best = std::max<double>(best, item.loads[static_cast<std::size_t>(c)]);
  return best;
}

TEST_F(MascalProcess, EveryWallCalculatedLeavesTheLoadStore) {
  for (int mode = 0; mode <= 1; ++mode) {
    const int number = 101 + mode;
    AddPosition(number, mode == 0 ? "WAENDE" : "SYSTEM",
                mode == 0 ? masonry::fixtures::SeparateWalls() : masonry::fixtures::WallSystem());
    HandOver(number);
    ASSERT_EQ(RunProgram("mascal"), 0) << stderrText();
    char name[16];
    std::snprintf(name, sizeof name, "dat%04d.", number);
    const std::string arb8 = Bytes(Project(std::string(name) + "008"));
    masonry::arb8::FileHeader head;
    ASSERT_TRUE(masonry::arb8::DecodeAt(arb8, 0, head));
    ASSERT_EQ(head.wall_count, mode == 0 ? 2 : 3);
    for (int i = 0; i < head.wall_count; ++i) ASSERT_EQ(head.status[static_cast<std::size_t>(i)].result_code, 0) << i;

    const std::string store = "C:\\VENDRIX\\W1\\D1\\" + std::string(name) + "017";
    std::int32_t handle = 0;
    ASSERT_EQ(vexostore::LoadSerializeData(1, store, handle), 0);
    ASSERT_NE(handle, 0);
    vexostore::LoadStoreContents c;
    ASSERT_TRUE(vexostore::LoadGetContents(handle, c));
    EXPECT_EQ(c.positionNumber, number);
    EXPECT_EQ(c.supports.size(), static_cast<std::size_t>(head.wall_count));
    EXPECT_EQ(c.loads.size(), 3u);
    for (int i = 1; i <= head.wall_count; ++i) {
      double g = 0, q = 0;
      EXPECT_EQ(vexostore::LoadGetReactionValue(i, 1, 1, g, handle), 0);
      EXPECT_EQ(vexostore::LoadGetReactionValue(i, 3, 1, q, handle), 0);
      EXPECT_FLOAT_EQ(static_cast<float>(g), static_cast<float>(FootLoad(arb8, i, 0))) << i;
      EXPECT_FLOAT_EQ(static_cast<float>(q), static_cast<float>(FootLoad(arb8, i, 1))) << i;
      EXPECT_GT(q, 0) << i;
    }
    char date[26] = {};
    vexostore::LoadGetInputDate(handle, std::span<char>(date, 25));
    vexostore::LoadFreeData(handle);
    tessera::LinuxTessera real;
    Text<25> want;
    real.modify_date("C:\\VENDRIX\\W1\\D1\\" + std::string(name) + "001", want);
    EXPECT_EQ(std::string(Trimmed(date)), std::string(want.trimmed()));
    EXPECT_EQ(Record(number).flags[16], '1');
  }
}

TEST_F(MascalProcess, AMissingInputFileEndsBeforeAnythingIsWritten) {
  AddPosition(101, "OHNE", masonry::fixtures::SeparateWalls(), true);
  HandOver(101);
  const std::string plann = Bytes(Project("PLANN"));
  EXPECT_NE(RunProgram("mascal", {"answer box ok"}), 0);
  EXPECT_NE(stderrText().find("dat0101.001"), std::string::npos) << stderrText();
  for (const char* f : {"dat0101.003", "dat0101.008", "dat0101.017"}) EXPECT_FALSE(fs::exists(Project(f))) << f;
  EXPECT_EQ(Bytes(Project("PLANN")), plann);
}

}  // namespace
}  // namespace vx::mascal::testing
