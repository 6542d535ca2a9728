/*
 * Pins down the byte layout of the arb8 result file and checks that the decoder reads the same
 * layout back. The tests write through Arb8File, either directly or through BlockWriter and the
 * free write functions, then load the file into a string and compare values at absolute offsets. A
 * header table at byte 84 holds one 4-byte block offset per wall, and each block has its own entry
 * table at B0 + 84 that leads to its records. Order matters where records vary in size, because
 * writing one fixes where the next begins. Decoder and dump tests work on the string, which lets
 * them cut or patch it without touching the file.
 */
#include <gtest/gtest.h>

#include <limits>

#include <cerrno>
#include <string>

#include "masonry/kernel/arb8_decode.h"
#include "masonry/kernel/arb8_file.h"
#include "masonry/kernel/arb8_writer.h"
#include "runtime/le.h"
#include "test_util.h"

namespace vx::masonry {
namespace {

using namespace arb8;

// These three helpers do no bounds check: the string must reach at least 2 or 4 bytes past the
// offset. Tests that pass a short or missing file to them would read outside the buffer.
std::int16_t I16(const std::string& b, std::size_t at) { return DecodeI16(b.data() + at); }
std::int32_t I32(const std::string& b, std::size_t at) { return DecodeI32(b.data() + at); }
float F32(const std::string& b, std::size_t at) { return DecodeF32(b.data() + at); }

// A file layer whose n-th write fails with ENOSPC.
class FailingWrites : public Arb8File {
 public:
  // Writes are counted from 1, because the counter is raised before the comparison. With fail_at 2
  // the first write reaches the disk and the second fails.
  FailingWrites(std::filesystem::path p, int fail_at) : Arb8File(std::move(p)), fail_at_(fail_at) {}
  int writes = 0;

 protected:
  // The result is the error number itself, not -1 with errno set. Only the call equal to fail_at_
  // fails, so a wrongly attempted later write would succeed and show up in both the counter and
  // the file.
  int sys_pwrite(int fd, const char* data, std::size_t n, std::int64_t offset) override {
    if (++writes == fail_at_) return ENOSPC;
    return Arb8File::sys_pwrite(fd, data, n, offset);
  }

 private:
  int fail_at_;
};

class Arb8Test : public ::testing::Test {
 protected:
  // An empty file exists on disk before each test body runs. The FailingWrites object below
  // depends on this, since it writes to the same path without calling create() itself.
  void SetUp() override { file.create(); }
  std::string bytes() const { return test::ReadFile(dir / "arb8"); }
  // Must stay declared before file: members are initialised in declaration order and the path of
  // file is built from dir. Destruction runs in reverse, so file goes before its directory.
  test::WorkDir dir;
  Arb8File file{dir / "arb8"};
};

TEST_F(Arb8Test, PositionedFieldsAreLittleEndianAndExtendWithZeros) {
  // The first write starts at byte 10 of an empty file, so bytes 0 to 9 must come out as zeros.
  // The last field covers bytes 16 to 19, which gives the size of 20.
  file.write_i16(10, -2);
  file.write_i32(12, 0x01020304);
  file.write_f32(16, 2.5f);
  ASSERT_FALSE(file.failed());
  const std::string b = bytes();
  ASSERT_EQ(b.size(), 20u);
  EXPECT_EQ(b.substr(0, 10), std::string(10, '\0'));
  // The explicit length is needed because the literal contains zero bytes, at which the plain
  // constructor would stop. 2.5f is 0x40200000, stored as 00 00 20 40.
  EXPECT_EQ(b.substr(10, 10), std::string("\xFE\xFF\x04\x03\x02\x01\x00\x00\x20\x40", 10));
  EXPECT_EQ(file.read_i16(10), -2);
  EXPECT_EQ(file.read_i32(12), 0x01020304);
  EXPECT_EQ(file.read_f32(16), 2.5f);
  // Beyond the end: 0; a field across the end keeps the bytes before it.
  EXPECT_EQ(file.read_i16(20), 0);
  // Bytes 18 and 19 are 20 40, the upper half of the float; the two missing bytes count as zero,
  // giving 0x4020. Reading past the end is not a failure, as the check on failed() below confirms.
  EXPECT_EQ(file.read_i32(18), 0x4020);
  EXPECT_EQ(file.read_i32(1000), 0);
  EXPECT_EQ(file.read_f32(5000), 0.0f);
  EXPECT_FALSE(file.failed());
}

TEST_F(Arb8Test, CreateEmptiesAnExistingFileOfAnyCase) {
  test::WriteFile(dir / "ARB8", "old results");
  // SetUp has already made the lower-case file. It has to go so that ARB8 is the one name
  // work_file can match, and so that the last check can show no second file was created.
  std::filesystem::remove(dir / "arb8");
  const auto path = work_file(dir.path, "arb8");
  EXPECT_EQ(path.filename(), "ARB8");
  Arb8File upper(path);
  upper.create();
  EXPECT_FALSE(upper.failed());
  EXPECT_EQ(test::ReadFile(dir / "ARB8"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "arb8"));
}

TEST_F(Arb8Test, FailuresAreKeptAndLaterAccessesDoNothing) {
  Arb8File missing(dir / "no-such-dir" / "arb8");
  missing.create();
  EXPECT_EQ(missing.failure(), Arb8File::kOpen);
  EXPECT_EQ(missing.system_error(), ENOENT);

  Arb8File unopened(dir / "not-created");
  // A write does not create a missing file; without an earlier create() it ends as an open
  // failure.
  unopened.write_i16(0, 1);
  EXPECT_EQ(unopened.failure(), Arb8File::kOpen);

  FailingWrites f(dir / "arb8", 2);
  f.write_i16(0, 7);
  f.write_i16(2, 8);  // fails
  f.write_i16(4, 9);  // not attempted
  EXPECT_EQ(f.failure(), Arb8File::kWrite);
  EXPECT_EQ(f.system_error(), ENOSPC);
  // Two calls, not three: the failure is remembered and stops the third write before it reaches
  // sys_pwrite.
  EXPECT_EQ(f.writes, 2);
  // The value 7 is on disk at offset 0, so the 0 comes from the remembered failure and not from
  // the file.
  EXPECT_EQ(f.read_i16(0), 0);  // reads after a failure give 0
  EXPECT_EQ(bytes(), std::string("\x07\x00", 2));
}

TEST_F(Arb8Test, InputErrorFormIsFourteenBytes) {
  ErrorRecord e{1001, 1, 6, 11};
  write_input_error_form(file, -1, e);
  // Four zero bytes, then five 16-bit values: the status -1, 1001 (0x03E9), 1, 6 and 11. That
  // makes 4 + 5 * 2 = 14 bytes.
  EXPECT_EQ(bytes(), std::string("\x00\x00\x00\x00\xFF\xFF\xE9\x03\x01\x00\x06\x00\x0B\x00", 14));
  const std::string dump = DumpArb8(bytes());
  EXPECT_NE(dump.find("InputError ErrorDetail 6\n"), std::string::npos);
  EXPECT_NE(dump.find("InputError LineNumber 11\n"), std::string::npos);
}

TEST_F(Arb8Test, PlaceholdersAndWarnings) {
  write_placeholders(file, 3);
  std::string b = bytes();
  // Placeholder blocks are 80 bytes apart from byte 124 on: 124, 204 and 284 for walls 0, 1 and 2.
  EXPECT_EQ(I32(b, 84), 124);
  EXPECT_EQ(I32(b, 88), 204);
  EXPECT_EQ(I32(b, 92), 284);

  // Wall 1's block starts at 204.
  ErrorRecord e{1001, 31, 7, 99};
  record_check_warning(file, e, 1, 2, 0);
  // Recording consumes the warning: the first member stays and the other three are cleared, so the
  // caller can go on with the same record.
  EXPECT_EQ(e, (ErrorRecord{1001, 0, 0, 0}));
  b = bytes();
  EXPECT_EQ(I16(b, 204 + 56), 31);
  EXPECT_EQ(I16(b, 204 + 58), 7);
  // The last member, 99, is not stored with the warning; the word behind the two stored values
  // stays zero.
  EXPECT_EQ(I32(b, 204 + 60), 0);

  e = ErrorRecord{1001, 4, 3, 5};
  const std::string before = bytes();
  // With these last two arguments nothing is written, yet the record is still cleared. The
  // comparison covers the whole file, not just the block of wall 1.
  record_check_warning(file, e, 1, 0, 4);
  EXPECT_EQ(bytes(), before);
  EXPECT_EQ(e, (ErrorRecord{1001, 0, 0, 0}));
}

TEST_F(Arb8Test, ResultBlockTakesItsCutCountFromTheFile) {
  WallModel m;
  m.mode = 1;
  m.n_walls = 3;
  m.n_order = 3;
  m.work.resize(3);
  m.work[0].n_combinations = 2;
  m.work[1].n_combinations = 6;
  m.work[2].n_combinations = 4;
  m.work[1].n_segments = 2;
  m.work[1].storey_height = 2.75f;
  m.work[1].material.beta_r = 36;
  m.work[1].material.beta_rz = 40;
  m.work[1].material.beta_rhs = 44;
  m.work[1].ka = 0.33f;
  m.work[1].failure_position = {1, 2, 3, 4};
  m.work[1].failure_values = {1.5f, 2.5f, 0, 0};
  write_placeholders(file, 3);
  const std::int32_t b0 = 600;
  WriteBlockOffset(file, 1, b0);
  // A negative cut count is planted in the block. write_result_block must treat it as 0 and store
  // 0 in its place; used as it stands, it would move the summary 12 bytes forward in the file.
  file.write_i16(b0 + 82, -3);

  ErrorRecord e{1001, 46, 2, 0};
  EXPECT_EQ(write_result_block(file, m, ErrorRecord{}, 0, 0), 0);
  EXPECT_EQ(write_result_block(file, m, e, 1, -1), -1);
  EXPECT_EQ(write_result_block(file, m, ErrorRecord{}, 2, 0), 0);
  const std::string b = bytes();
  EXPECT_EQ(I16(b, 0), 3);  // WallCount: the positions
  EXPECT_EQ(I16(b, 2), 6);  // MaxCombinationCount: the largest
  // Bytes 12 to 19 hold the status of wall 1 followed by the first three members of its error.
  // They must survive the later call for wall 2, which ends with status 0.
  EXPECT_EQ(I16(b, 12), -1);
  EXPECT_EQ(I16(b, 14), 1001);
  EXPECT_EQ(I16(b, 16), 46);
  EXPECT_EQ(I16(b, 18), 2);
  EXPECT_EQ(I16(b, b0 + 82), 0);
  // FailureRecord at B0, WallSummary at B0 + 116 + 4 (2 + 0).
  EXPECT_EQ(I16(b, b0), 1);
  // The four failure positions take 2 bytes each from B0 and the values 4 bytes each from B0 + 8.
  // The fourth position is therefore at +6 and the second value at +12.
  EXPECT_EQ(I16(b, b0 + 6), 4);
  EXPECT_EQ(F32(b, b0 + 12), 2.5f);
  // 116 is the 84 bytes before the entry table plus eight 4-byte entries for the three levels and
  // five lists. Each segment and cut adds one more entry, so here 116 + 4 * 2 = 124.
  const std::size_t s = b0 + 124;
  EXPECT_EQ(I16(b, s), 1);
  EXPECT_EQ(I16(b, s + 4), 6);
  EXPECT_EQ(F32(b, s + 12), 2.75f);
  EXPECT_EQ(F32(b, s + 36), 36.0f);
  EXPECT_EQ(F32(b, s + 40), 40.0f);
  EXPECT_EQ(F32(b, s + 44), 44.0f);
  EXPECT_EQ(F32(b, s + 72), 0.33f);
  // Wall 0 without error: no FailureRecord, its summary at 124 + 116.
  EXPECT_EQ(I32(b, 84), 124);
  EXPECT_EQ(I16(b, 124 + 116 + 4), 2);
}

// A block of two segments of 1 and 2 strips, two cuts and one bearing,
// written as the check sections and the section results do.
TEST_F(Arb8Test, BlockFrameEntriesFollowTheRecords) {
  const std::int32_t b0 = 124;
  const int n = 2, k = 2, m = 1, C = 2;
  WriteBlockOffset(file, 0, b0);
  BlockWriter block(file, b0, n, k);
  block.write_frame_start(m);
  SlabBearingRecord bearing;
  bearing.x = 0.5f;
  bearing.bearing_index = {100, 3};
  block.write_bearings({bearing});
  CutRecord cut0{0.0f, {CutItem{0.0f, {}}, CutItem{4.0f, {}}}};
  CutRecord cut1{2.5f, {CutItem{0.0f, {}}, CutItem{2.0f, {}}, CutItem{4.0f, {}}}};
  cut1.items[1].loads[11] = -7.5f;
  block.write_cut(0, cut0);
  block.write_cut(1, cut1);
  LevelRecord level{0, std::vector<LevelItem>(3)};
  // Written in the order 0, hs, hs/2; the file holds 0, hs/2, hs.
  for (int l : {0, 2, 1}) {
    level.depth = 1.25f * static_cast<float>(l);
    // The index l picks the place in the file, not the order of the calls. All levels have the
    // same number of items and so the same size, which lets level 2 be written before level 1.
    block.write_level(l, level);
  }
  SegmentHead h0{0.0f, 2.0f, 2.0f, 1, 1, 2.0f, 0, 0, 2.0f, 0, 0};
  SegmentHead h1{2.0f, 2.0f, 2.0f, 3, 2, 1.0f, 0, 0, 2.0f, 1, 1};
  // Only the heads are written at this stage, 32 bytes each. Entries 6 and 7 therefore lie 32 and
  // 64 bytes behind entry 5 until the complete records replace them.
  block.write_segment_head(0, h0);
  block.write_segment_head(1, h1);
  ASSERT_FALSE(file.failed());

  const std::int32_t K = 16;
  // The first record follows the fixed part of the frame, the entry table growth K = 4 * (n + k)
  // and one bearing of 80 bytes. With b0 = 124 this is 124 + 220 + 16 + 80 = 440.
  const std::int32_t e0 = b0 + 220 + K + 80;
  const std::int32_t cut_end0 = e0 + 8 + 2 * 52;
  const std::int32_t cut_end1 = cut_end0 + 8 + 3 * 52;
  const std::int32_t level_size = 8 + 3 * 32;
  std::string b = bytes();
  EXPECT_EQ(I16(b, b0 + 80), n);
  EXPECT_EQ(I16(b, b0 + 82), k);
  EXPECT_EQ(I16(b, b0 + 216 + K), m);
  EXPECT_EQ(I16(b, b0 + 218 + K), m);
  EXPECT_EQ(I16(b, b0 + 220 + K + 10), 3);
  // Entries run in the order cuts, levels, segments, lists. With two cuts and two segments, 0 and
  // 1 are cuts, 2 to 4 levels, 5 and 6 segments, and the lists begin at 7.
  const std::vector<std::int32_t> frame_entries = {
      e0, cut_end0, cut_end1, cut_end1 + level_size, cut_end1 + 2 * level_size,
      cut_end1 + 3 * level_size, cut_end1 + 3 * level_size + 32};
  for (std::size_t e = 0; e < frame_entries.size(); ++e) EXPECT_EQ(I32(b, b0 + 84 + 4 * e), frame_entries[e]) << e;
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 7), cut_end1 + 3 * level_size + 64);
  EXPECT_EQ(F32(b, cut_end1 + level_size), 1.25f);      // hs/2 second
  EXPECT_EQ(F32(b, cut_end1 + 2 * level_size), 2.5f);   // hs third
  EXPECT_EQ(F32(b, cut_end0 + 8 + 52 + 4 + 44), -7.5f);

  // The section results: complete records, the governing segments, lists.
  SegmentRecord s0{h0, std::vector<CombinationRecord>(1 * C), {}};
  s0.combinations[1].d3_mark = {1, 0};
  s0.combinations[1].basement[15] = 9.0f;
  s0.strip_table.entries.fill(-1);
  SegmentRecord s1{h1, std::vector<CombinationRecord>(2 * C), {}};
  // Segment 0 has to come first: its full size moves entry 6, where segment 1 is then written. The
  // combination vectors hold strips times C records, 2 and 4 here.
  block.write_segment(0, s0);
  block.write_segment(1, s1);
  const std::int32_t seg0 = cut_end1 + 3 * level_size;
  const std::int32_t seg1 = seg0 + SegmentRecordSize(1, C);
  // The 8 bytes between the last segment and the lists are the four 16-bit governing segment
  // numbers, which is why they are checked at lists - 8 and lists - 4.
  const std::int32_t lists = seg1 + SegmentRecordSize(2, C) + 8;
  GoverningSegments g;
  g.segment = {1, -1, 0, -1};
  block.write_governing(g);
  WallLists wl;
  wl.combinations = C;
  wl.point_loads.resize(2 * C);  // two loads
  // Records lie item by item with the combinations inside, so index 1 is the first load under
  // combination 2, one 76-byte record behind the first.
  wl.point_loads[1].k = 0.75f;
  wl.intervals.resize(C);        // one interval
  wl.plate_loads = {PlateLoadGroup{}, PlateLoadGroup(1)};
  const std::int32_t end = block.write_lists(wl);
  ASSERT_FALSE(file.failed());
  b = bytes();
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 5), seg0);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 6), seg1);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 7), lists);
  EXPECT_EQ(I16(b, seg0 + 32 + 280 + 44), 1);      // word 12, low half, of combination 2
  EXPECT_EQ(F32(b, seg0 + 32 + 280 + 276), 9.0f);  // word 70
  EXPECT_EQ(I16(b, seg0 + 32 + 2 * 280), -1);      // StripTable
  EXPECT_EQ(I16(b, lists - 8), 1);
  EXPECT_EQ(I16(b, lists - 4), 0);
  // An empty list still takes its 4-byte head, so the bed joint list puts the point loads at lists
  // + 4. The empty shear panel list shifts the intervals in the same way.
  const std::int32_t point_list = lists + 4;
  const std::int32_t shear_list = point_list + 4 + 2 * C * 76;
  const std::int32_t interval_list = shear_list + 4;
  const std::int32_t plate_list = interval_list + 4 + C * 28;
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 8), point_list);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 9), shear_list);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 10), interval_list);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 11), plate_list);
  EXPECT_EQ(I16(b, point_list), 2);
  EXPECT_EQ(I16(b, point_list + 2), 2);
  EXPECT_EQ(F32(b, point_list + 4 + 76 + 72), 0.75f);
  // The plate list has a 4-byte head, then a 4-byte head per group, including the empty first one,
  // and 32 bytes for the single load of the second group.
  EXPECT_EQ(end, plate_list + 4 + 4 + 4 + 32);
  EXPECT_EQ(b.size(), static_cast<std::size_t>(end));

  // Read back through the decoder.
  SegmentRecord back;
  std::int64_t back_end = 0;
  // The number of combinations must be passed in. Asking for C + 1 further down needs 280 bytes
  // more than the shortened string holds, so that call fails.
  ASSERT_TRUE(DecodeSegment(b, seg0, C, back, &back_end));
  EXPECT_EQ(back_end, seg1);
  EXPECT_EQ(back.combinations[1].d3_mark[0], 1);
  EXPECT_EQ(back.combinations[1].basement[15], 9.0f);
  CutRecord cut_back;
  ASSERT_TRUE(DecodeCut(b, cut_end0, cut_back));
  EXPECT_EQ(cut_back.items.size(), 3u);
  EXPECT_EQ(cut_back.items[1].loads[11], -7.5f);
  std::vector<PlateLoadGroup> groups;
  ASSERT_TRUE(DecodePlateLoadList(b, plate_list, groups));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[1].size(), 1u);
  // Short data does not decode.
  EXPECT_FALSE(DecodeSegment(b.substr(0, seg1), seg0, C + 1, back));
  // Four bytes are left, fewer than the 8-byte head in front of the items of a cut.
  EXPECT_FALSE(DecodeCut(b, static_cast<std::int64_t>(b.size()) - 4, cut_back));
}

// Lists of several items with four reported combinations, as the result
// list reads them: word L + 1 holds the item count, the record of item i and
// combination c starts at word L + 1 + (i - 1) m size + (c - 1) size.
TEST_F(Arb8Test, ListsCountItemsWithARecordPerCombination) {
  const std::int32_t b0 = 124;
  const int m = 4;
  BlockWriter block(file, b0, 1, 0);
  // With one segment and no cuts, entries 0 to 2 are the levels, 3 is the segment and 4 the first
  // list. Start offsets must be multiples of 4, because the word arithmetic below divides them by
  // 4 exactly.
  block.set_entry(3, 1000);
  block.set_entry(4, 1000);  // no segment record: the lists start at 1000
  WallLists wl;
  wl.combinations = m;
  for (int i = 0; i < 2; ++i) {
    for (int c = 0; c < m; ++c) {
      PointLoadRecord p;
      p.segment = static_cast<std::int16_t>(i);
      p.x = static_cast<float>(10 * i + c);
      p.k = static_cast<float>(100 * i + c);
      wl.point_loads.push_back(p);
      ShearPanelRecord q;
      q.strip = static_cast<std::int16_t>(c);
      q.moment = static_cast<float>(-10 * i - c);
      wl.shear_panels.push_back(q);
    }
  }
  const std::int32_t end = block.write_lists(wl);
  ASSERT_FALSE(file.failed());
  const std::string b = bytes();
  const std::int32_t point_list = 1000 + 4;  // behind the empty BedJointList
  EXPECT_EQ(I16(b, point_list), 2);
  // The head of a list stores the item count in both of its 16-bit halves. It counts 2 items, not
  // the 8 records.
  EXPECT_EQ(I16(b, point_list + 2), 2);
  const std::int32_t shear_list = point_list + 4 + 2 * m * 76;
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 5), point_list);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 6), shear_list);
  EXPECT_EQ(I16(b, shear_list), 2);
  const std::int32_t interval_list = shear_list + 4 + 2 * m * 40;
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 7), interval_list);
  EXPECT_EQ(I32(b, b0 + 84 + 4 * 8), interval_list + 4);
  EXPECT_EQ(end, interval_list + 4 + 4);
  // Word by word, at the reader's offsets (words numbered from 1, word w
  // at byte 4 (w - 1); the count is word L + 1).
  const std::int32_t Lp = point_list / 4, Ls = shear_list / 4;
  for (int i = 1; i <= 2; ++i) {
    for (int c = 1; c <= m; ++c) {
      SCOPED_TRACE(testing::Message() << "item " << i << " combination " << c);
      // The value is the number of words in front of the record, so word Q+1 begins at byte 4 *
      // qp. Item 2 with combination 2 lies 1 * 4 * 19 + 19 = 95 words behind the first record.
      const std::int32_t qp = Lp + 1 + (i - 1) * m * 19 + (c - 1) * 19;
      EXPECT_EQ(I16(b, 4 * qp), i - 1);                                     // word Q+1: segment
      EXPECT_EQ(F32(b, 4 * (qp + 1)), static_cast<float>(10 * (i - 1) + c - 1));  // Q+2: x
      EXPECT_EQ(F32(b, 4 * (qp + 18)), static_cast<float>(100 * (i - 1) + c - 1)); // Q+19: k
      const std::int32_t qs = Ls + 1 + (i - 1) * m * 10 + (c - 1) * 10;
      // The strip is in the high half of the word, which in little-endian order is 2 bytes further
      // on.
      EXPECT_EQ(I16(b, 4 * qs + 2), c - 1);                                        // Q+1 high: strip
      EXPECT_EQ(F32(b, 4 * (qs + 9)), static_cast<float>(-10 * (i - 1) - (c - 1)));  // Q+10: moment
    }
  }
  // The decoder reads the same records item by item.
  std::vector<PointLoadRecord> loads;
  std::vector<ShearPanelRecord> piers;
  std::int64_t list_end = 0;
  int items = 0;
  ASSERT_TRUE(DecodeList(b, point_list, m, loads, &list_end, &items));
  EXPECT_EQ(items, 2);
  EXPECT_EQ(list_end, shear_list);
  ASSERT_EQ(loads.size(), 8u);
  // Index 5 is 1 * 4 + 1 counted from zero, so k is 100 * 1 + 1 = 101.
  EXPECT_EQ(loads[5].k, 101.0f);  // item 2, combination 2
  ASSERT_TRUE(DecodeList(b, shear_list, m, piers, &list_end, &items));
  EXPECT_EQ(list_end, interval_list);
  ASSERT_EQ(piers.size(), 8u);
  EXPECT_EQ(piers[7].moment, -13.0f);
  // A count that promises more records than the file holds does not decode.
  EXPECT_FALSE(DecodeList(b.substr(0, static_cast<std::size_t>(shear_list - 4)), point_list, m, loads));
}

TEST_F(Arb8Test, ANonFiniteRealOfACalculatedWallIsFound) {
  WriteBlockOffset(file, 0, 124);
  // The wall count is set by hand, as no write_result_block call fills the header in this test.
  file.write_i16(0, 1);
  BlockWriter block(file, 124, 0, 0);
  block.write_frame_start(0);
  WallSummary summary;
  summary.sigma0 = std::numeric_limits<float>::infinity();
  block.write_summary(summary);
  EXPECT_TRUE(CalculatedWallHoldsNonFinite(bytes()));
  WriteStatus(file, 0, {-1, 1001, 4, 11});  // the wall ended with the message
  // The infinity is still in the file; the wall is passed over because its status is no longer
  // that of a calculated wall.
  EXPECT_FALSE(CalculatedWallHoldsNonFinite(bytes()));
}

TEST_F(Arb8Test, HeadsAfterAFailedSegment) {
  // Segment 0 of 3 failed: the heads of segments 1 and 2 follow its record,
  // 32 bytes each and 40 for the last.
  const std::int32_t b0 = 124;
  BlockWriter block(file, b0, 3, 0);
  // Without cuts the three levels take entries 0 to 2, so segment 0 starts at entry 3 and the
  // lists at entry 6. Each write below sets the entry after its own, so the calls must run in
  // segment order.
  block.set_entry(3, 1000);
  SegmentRecord s0{SegmentHead{}, std::vector<CombinationRecord>(2), {}};
  // The strip count must agree with the vector: one strip with two combinations gives the two
  // records, and it is also what fixes the start of segment 1.
  s0.head.strip_count = 1;
  block.write_segment(0, s0);
  block.write_segment_head(1, SegmentHead{});
  // The flag marks the last head, which takes 8 bytes more than the others, the size of the
  // governing segment numbers in a complete block.
  block.write_segment_head(2, SegmentHead{}, true);
  EXPECT_EQ(block.entry(4), 1000 + SegmentRecordSize(1, 2));
  EXPECT_EQ(block.entry(5), block.entry(4) + 32);
  EXPECT_EQ(block.entry(6), block.entry(5) + 40);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

TEST_F(Arb8Test, DumpNamesWhatDoesNotDecodeAndGoesOn) {
  // Two walls of empty frames; then wall 0's entries point out of the file.
  WallModel m;
  m.n_walls = 2;
  m.work.resize(2);
  for (int i = 0; i < 2; ++i) {
    // A frame without segments, cuts and bearings is 220 bytes long, so the second block starts
    // directly behind the first, at 344.
    const std::int32_t b0 = 124 + 220 * i;
    WriteBlockOffset(file, i, b0);
    BlockWriter block(file, b0, 0, 0);
    block.write_frame_start(0);
    for (int e = 0; e < 7; ++e) block.set_entry(e, b0 + 220);
    write_result_block(file, m, ErrorRecord{}, i, 0);
  }
  std::string b = bytes();
  const std::string good = DumpArb8(b);
  EXPECT_EQ(good.find("does not decode"), std::string::npos) << good;
  EXPECT_NE(good.find("Wall[1].WallSummary WallIndex 1\n"), std::string::npos);

  // Wall 0: one cut whose record lies beyond the end of the file.
  EncodeI16(b.data() + 124 + 82, 1);
  // With the cut count raised to 1, entry 0 now belongs to a cut instead of the first level. Its
  // target is past the end, and the dump must report that and still reach wall 1.
  EncodeI32(b.data() + 124 + 84, 100000);
  const std::string bad = DumpArb8(b);
  EXPECT_NE(bad.find("Wall[0].CutRecord[0] does not decode at byte 100000\n"), std::string::npos) << bad;
  EXPECT_NE(bad.find("Wall[1].WallSummary WallIndex 1\n"), std::string::npos);

  // A block offset out of the file, and a file cut inside the header.
  EncodeI32(b.data() + 88, 1 << 30);
  EXPECT_NE(DumpArb8(b).find("Wall[1].FailureRecord does not decode at byte 1073741824\n"), std::string::npos);
  EXPECT_NE(DumpArb8(b.substr(0, 50)).find("Header does not decode at byte 0\n"), std::string::npos);
}

}  // namespace
}  // namespace vx::masonry
