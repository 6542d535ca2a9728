// The batch list "STAP" and the choice file "pos_dum": their 36-byte
// records, reading back damaged records, and the collection of matching
// positions into the choice file.
#include "project/batch_list.h"
#include "project/position_choice.h"
#include "project/records.h"
#include "project/save_position.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"

namespace vx::project {
namespace {

using testing::PositionFixture;

BatchEntry Entry(const char* name, const char* code, std::int32_t number, const char* status) {
  BatchEntry e;
  e.name = name;
  e.code = code;
  e.number = number;
  e.status = status;
  return e;
}

// The 36 bytes are name 16, code 5, number 4 and status 4, then 7 blanks. The number is
// right-aligned, so 9999 fills its field and stands directly against the code. An empty entry has
// 'x' in the first 25 bytes, which are name, code and number.
TEST(BatchListRecord, Layout) {
  struct Case {
    BatchEntry entry;
    std::string bytes;
  } cases[] = {
      {BatchEntry{}, std::string(25, 'x') + std::string(11, ' ')},
      {Entry("MAUER2", "K.734", 12, "   0"), "MAUER2          K.734  12   0       "},
      {Entry("WAND 1", "K.100", 9999, ""), "WAND 1          K.1009999           "},
      {Entry("W", "K.100", 3, "  -1"), "W               K.100   3  -1       "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBatchEntry(c.entry), c.bytes);
    const BatchEntry back = DecodeBatchEntry(c.bytes);
    EXPECT_EQ(back.name.view(), c.entry.name.view());
    EXPECT_EQ(back.empty(), c.entry.empty());
    // The x's of an empty entry are no number, status or code, so only its name and its emptiness
    // are compared.
    if (!c.entry.empty()) {
      EXPECT_EQ(back.number, c.entry.number) << c.bytes;
      EXPECT_EQ(back.status.view(), c.entry.status.view());
      EXPECT_EQ(back.code.view(), c.entry.code.view());
    }
  }
}

// Damage is handled by degree: a record that is too short counts as empty, while a bad number
// field costs only the number.
TEST(BatchListRecord, DamagedRecordsReadSafely) {
  // Short record: an empty entry, never a position.
  EXPECT_TRUE(DecodeBatchEntry("MAUER2").empty());
  EXPECT_FALSE(DecodeBatchEntry("MAUER2").waiting());
  // A number field that is not a number: the entry with number 0.
  const BatchEntry e = DecodeBatchEntry("MAUER2          K.734 ab2           ");
  EXPECT_FALSE(e.empty());
  EXPECT_EQ(e.number, 0);
  // Waiting depends on the status field being blank, not on the number. The last record has status
  // "   0" and therefore no longer waits.
  EXPECT_TRUE(e.waiting());
  EXPECT_FALSE(DecodeBatchEntry("MAUER2          K.734  12   0       ").waiting());
}

// The entry started last counts as still running, so the percentage is (started - 1) * 100 /
// entries, rounded. Three of 5 give 40, and 5 of 6 give 66.7 and so 67. With nothing started, or
// no entries at all, it is 0.
TEST(BatchListProgress, StartedEntriesInPercent) {
  struct Case {
    int entries;
    int started;
    std::int32_t percent;
  } cases[] = {{5, 3, 40}, {10, 8, 70}, {4, 3, 50}, {1, 1, 0}, {3, 0, 0}, {0, 0, 0}, {3, 2, 33}, {6, 5, 67}};
  for (const auto& c : cases) {
    std::vector<BatchEntry> list;
    for (int i = 0; i < c.entries; ++i) list.push_back(Entry("P", "K.734", i + 1, i < c.started ? "   1" : ""));
    // Put in the middle, so that an empty entry cannot be taken for the end of the list.
    list.insert(list.begin() + c.entries / 2, BatchEntry{});  // empty entries do not count
    const BatchProgress p = ProgressOf(list.data(), list.size());
    EXPECT_EQ(p.entries, c.entries);
    EXPECT_EQ(p.started, c.started);
    EXPECT_EQ(p.percent, c.percent) << c.entries << " " << c.started;
  }
}

using BatchListFile = PositionFixture;

TEST_F(BatchListFile, ProgressOfTheFile) {
  EXPECT_EQ(ReadBatchProgress(kBatchListChannel).entries, 0);  // no list yet
  // Three whole records and six stray bytes. Both "   1" and "   0" count as started, which makes
  // WAND 2 the last started and the progress (2 - 1) * 100 / 3 = 33.
  WriteBytes("p1w/work/STAP", EncodeBatchEntry(Entry("WAND 1", "K.734", 1, "   1")) +
                                  EncodeBatchEntry(Entry("WAND 2", "K.734", 2, "   0")) +
                                  EncodeBatchEntry(Entry("WAND 3", "K.734", 3, "")) + "WAND 4");
  const BatchProgress p = ReadBatchProgress(kBatchListChannel);
  EXPECT_EQ(p.entries, 3);  // the partial record at the end is not an entry
  EXPECT_EQ(p.lastStarted, "WAND 2");
  EXPECT_EQ(p.percent, 33);
  // Reading the progress must give the channel back, as the list is opened on the same one
  // elsewhere.
  EXPECT_FALSE(UnitOpen(kBatchListChannel));
}

TEST_F(BatchListFile, ClearedListHoldsSixtyEmptyEntriesAndTakesOne) {
  std::int32_t s = 0;
  OpenBatchList(kBatchListChannel, kOpenUnknown, s);
  ASSERT_EQ(s, 0);
  // Clearing comes before the first entry is written, since it fills all 60 records with empty
  // entries.
  ASSERT_EQ(ClearBatchList(kBatchListChannel), 0);
  ASSERT_EQ(WriteBatchEntry(kBatchListChannel, 1, Entry("MAUER2", "K.734", 12, "   0")), 0);
  BatchEntry e;
  EXPECT_TRUE(ReadBatchEntry(kBatchListChannel, 60, e));
  EXPECT_TRUE(e.empty());
  // Record 61 lies past the end and is reported as a failed read, unlike record 60, which is read
  // and found empty.
  EXPECT_FALSE(ReadBatchEntry(kBatchListChannel, 61, e));
  // The unit is closed before the bytes are checked, so that the file on disk is complete.
  CloseUnit(kBatchListChannel, s);
  ASSERT_EQ(s, 0);

  const std::string bytes = ReadBytes("p1w/work/STAP");
  ASSERT_EQ(bytes.size(), 60u * 36u);
  EXPECT_EQ(bytes.substr(0, 36), "MAUER2          K.734  12   0       ");
  for (std::size_t n = 1; n < 60; ++n) EXPECT_EQ(bytes.substr(n * 36, 36), EncodeBatchEntry(BatchEntry{}));
}

// The fields are name 16, number 5, code 5, mark 2 and text 8, again 36 bytes. Unlike a batch
// entry, a choice record with one unreadable field comes back wholly blank: a short record, the
// number "1x" and the mark "y" are all treated alike.
TEST(ChoiceRecord, LayoutAndUnreadableRecords) {
  ChoiceEntry e;
  e.name = "WAND 1";
  e.number = 17;
  e.code = "K.734";
  e.mark = 1;
  e.text = "EG";
  const std::string bytes = EncodeChoiceEntry(e);
  EXPECT_EQ(bytes, "WAND 1             17K.734 1EG      ");
  const ChoiceEntry back = DecodeChoiceEntry(bytes);
  EXPECT_EQ(back.name, "WAND 1");
  EXPECT_EQ(back.number, 17);
  EXPECT_EQ(back.code, "K.734");
  EXPECT_EQ(back.mark, 1);
  EXPECT_EQ(back.text, "EG");

  for (const std::string& bad : {std::string("WAND 1"), std::string("WAND 1             1xK.734 1EG      "),
                                std::string("WAND 1             17K.734 yEG      ")}) {
    const ChoiceEntry b = DecodeChoiceEntry(bad);
    EXPECT_TRUE(b.name.blank()) << bad;
    EXPECT_TRUE(b.code.blank());
    EXPECT_EQ(b.number, 0);
    EXPECT_EQ(b.mark, 0);
  }
}

// In these cases another program's code is refused, and so is a missing input flag, except for
// action 3 when the program keeps no input file. That exception does not help action 6. A value15
// of 1, set by a save during input, rules a position out for action 5 but not for action 3.
// Actions 1 and 8 match nothing.
TEST(ChoiceRule, ByAction) {
  struct Case {
    std::int32_t action;
    const char* code;
    const char* flags;
    std::int16_t value15;
    bool keepsNoInput;
    bool match;
  } cases[] = {
      {3, "K.734", "1", 0, false, true},   {3, "K.734", "1", 1, false, true},
      {3, "K.734", "0", 0, false, false},  {3, "K.734", "0", 0, true, true},
      {3, "K.735", "1", 0, false, false},  {4, "K.734", "1", 0, false, true},
      {5, "K.734", "1", 1, false, false},  {6, "K.734", "0", 0, true, false},
      {7, "K.734", "1", 0, false, true},   {1, "K.734", "1", 0, false, false},
      {8, "K.734", "1", 0, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChoiceMatches(c.action, "K.734", c.code, c.flags, c.value15, c.keepsNoInput), c.match)
        << c.action << " " << c.code << " " << c.flags << " " << c.value15;
}

class ChoiceFile : public PositionFixture {
 protected:
  void SetUp() override {
    PositionFixture::SetUp();
    // The first flag stands for the input file, so "in" is a position with input and "none" one
    // without.
    const std::string in = "1" + std::string(19, '0');
    const std::string none(20, '0');
    PositionRecord saved = Record("WAND 3", "K.734", in);
    saved.values[14] = 1;  // last saved during input
    // 1 WAND 1, 2 free, 3 WAND 2 of another program, 4 WAND 3, 5 MAUER
    // without input, 6 WAND 4.
    WriteList({Record("WAND 1", "K.734", in), Record("", "", none), Record("WAND 2", "K.735", in), saved,
               Record("MAUER", "K.734", none), Record("WAND 4", "K.734", in)});
    commal().positionListPages = 1;
    // The flag is a static that outlives a test, so it is put back to a known value here.
    ProgramKeepsNoInputFile() = false;
  }
  void TearDown() override {
    // Units and the list are shared by the whole test program. They are given up before the base
    // class takes down its own setup.
    CloseAllUnits();
    ReleasePositionList(kListWriter);
    PositionFixture::TearDown();
  }
  // "*" or a prefix followed by "*"; the real test lives with the fields.
  static bool Matches(std::string_view name, std::string_view pattern) {
    const std::string_view p = Trimmed(pattern);
    if (!p.empty() && p.back() == '*') {
      // The star is left out of the comparison: "WAND*" compares the first four characters, and
      // "*" alone compares two empty texts and so fits every name.
      return name.substr(0, p.size() - 1) == p.substr(0, p.size() - 1);
    }
    return Trimmed(name) == p;
  }
  std::vector<std::string> Records() const {
    const std::string bytes = ReadBytes("p1w/work/pos_dum");
    std::vector<std::string> out;
    // A trailing piece shorter than 36 bytes is not counted as a record.
    for (std::size_t off = 0; off + 36 <= bytes.size(); off += 36) out.push_back(bytes.substr(off, 36));
    return out;
  }
};

// Position 2 is free, 3 belongs to another program and 5 has no input, so none of them appears.
// Position 4 was saved during input: action 3 lists it and action 5 does not. The numbers are
// places in the position list, not in the choice file, so the third hit of action 3 carries number
// 6.
TEST_F(ChoiceFile, CollectsThePositionsOfTheAction) {
  struct Case {
    std::int32_t action;
    const char* pattern;
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
  } cases[] = {
      {3, "*", {"WAND 1", "WAND 3", "WAND 4"}, {1, 4, 6}},
      {5, "*", {"WAND 1", "WAND 4"}, {1, 6}},
      {5, "WAND 4", {"WAND 4"}, {6}},
      {9, "*", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Removes the file of the previous case, so that its records cannot be mistaken for new ones.
    std::filesystem::remove(root_ / "p1w/work/pos_dum");
    commal().positionAction = c.action;
    if (c.action == 3) {
      // For action 3 the caller already holds the list when Posss runs, and the test gives it up
      // itself further down.
      ASSERT_EQ(LoadPositionList(kListWriter), 0);  // the edit page holds the list
    }
    // Starts as false so that each case searches afresh. Posss sets it once the choice file is
    // built.
    bool built = false;
    std::int32_t count = -1;
    Posss("K.734", c.pattern, built, count, Matches);
    EXPECT_TRUE(built);
    ASSERT_EQ(count, static_cast<std::int32_t>(c.names.size()));
    std::int32_t s = 0;
    for (std::int32_t n = 1; n <= count; ++n) {
      Text<5> code;
      Text<16> name;
      Text<8> text;
      std::int32_t mark = -1;
      std::int32_t number = -1;
      ReadChoiceEntry(n, code, name, mark, number, text);
      EXPECT_EQ(name, c.names[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(number, c.numbers[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(code, "K.734");
      EXPECT_EQ(mark, 0);
      EXPECT_TRUE(text.blank());
    }
    CloseUnit(kChoiceChannel, s);
    if (c.action == 3) ReleasePositionList(kListWriter);
    // Actions that do not hold the list leave it free.
    EXPECT_FALSE(vdx_pos().user1);
  }
  EXPECT_EQ(Records().size(), 0u);  // the last action found nothing
}

// The number of pattern calls shows whether a search took place. A repeat is skipped only if the
// flag is still set and the pattern is the same; the count must then still be 2.
TEST_F(ChoiceFile, SamePatternWithTheFlagSetDoesNotSearchAgain) {
  commal().positionAction = 5;
  int calls = 0;
  auto counting = [&](std::string_view name, std::string_view pattern) {
    ++calls;
    return Matches(name, pattern);
  };
  bool built = false;
  std::int32_t count = 0;
  Posss("K.734", "*", built, count, counting);
  ASSERT_EQ(count, 2);
  const int first = calls;
  EXPECT_GT(first, 0);
  Posss("K.734", "*", built, count, counting);
  EXPECT_EQ(calls, first);
  EXPECT_EQ(count, 2);
  // A new pattern, or the flag cleared, searches again.
  Posss("K.734", "WAND 1", built, count, counting);
  EXPECT_GT(calls, first);
  EXPECT_EQ(count, 1);
  const int second = calls;
  // Clearing the flag is how a caller forces a new search with an unchanged pattern.
  built = false;
  Posss("K.734", "WAND 1", built, count, counting);
  EXPECT_GT(calls, second);
  std::int32_t s = 0;
  CloseUnit(kChoiceChannel, s);
  // The first 21 bytes are the name in 16 and the number in 5. Only the hit of the last search is
  // expected in front.
  EXPECT_EQ(Records().front().substr(0, 21), "WAND 1          " "    1");
}

TEST_F(ChoiceFile, MarksWrittenBackAndAnUnreadableRecord) {
  std::int32_t s = 0;
  OpenChoiceFile(s);
  ASSERT_EQ(s, 0);
  ASSERT_EQ(WriteChoiceEntry(1, "K.734", "WAND 1", 0, 1, Text<8>()), 0);
  // Writes the same record again with mark 1. The read below must find the new mark, so the record
  // is replaced in place.
  ASSERT_EQ(WriteChoiceEntry(1, "K.734", "WAND 1", 1, 1, Text<8>()), 0);
  Text<5> code;
  Text<16> name;
  Text<8> text;
  std::int32_t mark = 0;
  std::int32_t number = 0;
  ReadChoiceEntry(1, code, name, mark, number, text);
  EXPECT_EQ(mark, 1);
  // The variables still hold the values of record 1, so the checks show that a failed read clears
  // them and does not leave the old mark standing.
  ReadChoiceEntry(2, code, name, mark, number, text);  // past the end
  EXPECT_TRUE(name.blank());
  EXPECT_EQ(number, 0);
  EXPECT_EQ(mark, 0);
  CloseUnit(kChoiceChannel, s);
}

}  // namespace
}  // namespace vx::project
