// The position list: its record layout, the cache with its two holders, the
// record reader and writer, the pages and the searches.
#include <cstring>

#include "project/position_list.h"
#include "project/paths.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"

namespace vx::project {
namespace {

using PositionList = testing::PositionFixture;
using testing::PositionFixture;

TEST(PositionRecordLayout, FieldsAtTheirOffsets) {
  PositionRecord r = PositionFixture::Record("WAND 1", "K.734", "10100000000000010000");
  // Value i takes five columns from offset 20 + 5 * i: values[11] starts at 75 and values[13] at
  // 85. Values[12] would start at 80, but those columns hold the version, so its 13 never reaches
  // the record.
  for (std::size_t i = 0; i < 15; ++i) r.values[i] = static_cast<std::int32_t>(i) + 1;
  r.values[14] = -12;
  r.version = "4.1.0";
  const std::string b = EncodePositionRecord(r);
  ASSERT_EQ(b.size(), 400u);
  EXPECT_EQ(b.substr(0, 20), "10100000000000010000");
  EXPECT_EQ(b.substr(20, 10), "    1    2");
  EXPECT_EQ(b.substr(75, 5), "   12");
  EXPECT_EQ(b.substr(80, 5), "4.1.0");  // the version, not value 13
  EXPECT_EQ(b.substr(85, 10), "   14  -12");
  // The user was left at its default, so the field starts blank.
  EXPECT_EQ(b.substr(95, 5), "     ");
  EXPECT_EQ(b.substr(145, 6), "SCHULZ");
  EXPECT_EQ(b.substr(195, 10), "01/02/2020");
  EXPECT_EQ(b.substr(220, 10), "02/02/2020");
  EXPECT_EQ(b.substr(245, 11), "Erdgeschoss");
  EXPECT_EQ(b.substr(295, 7), "Achse B");
  EXPECT_EQ(b.substr(345, 16), "WAND 1          ");
  EXPECT_EQ(b.substr(361, 5), "K.734");
  EXPECT_EQ(b.substr(366, 4), "GRP1");

  PositionRecord back;
  ASSERT_TRUE(DecodePositionRecord(b, back));
  EXPECT_EQ(back.values[11], 12);
  // Decoding gives 0 here instead of reading "4.1.0" as a number; the neighbours on both sides
  // come back unchanged.
  EXPECT_EQ(back.values[12], 0);
  EXPECT_EQ(back.values[13], 14);
  EXPECT_EQ(back.values[14], -12);
  EXPECT_EQ(back.flags, r.flags);
  EXPECT_EQ(back.state.view(), r.state.view());
}

TEST_F(PositionList, SizeGivesTheRecordsAndPartialRecordsDoNotCount) {
  // 401 bytes hold one whole record of 400; the odd byte counts neither in recordCount nor in the
  // size of the cache.
  for (const auto& [bytes, records] : std::vector<std::pair<std::size_t, std::int64_t>>{{0, 0}, {401, 1}, {800, 2}}) {
    WriteBytes(ProjectFile("PLANN"), std::string(bytes, ' '));
    plannf();
    ASSERT_EQ(LoadPositionList(kListReader), 0);
    EXPECT_EQ(vdx_pos().recordCount, records) << bytes;
    EXPECT_EQ(vdx_pos().cache.size(), static_cast<std::size_t>(records) * 400) << bytes;
    EXPECT_EQ(ReleasePositionList(kListReader), 0);
    EXPECT_FALSE(vdx_pos().loaded);
  }
}

TEST_F(PositionList, HoldersAndTheirReleases) {
  WriteList({Record("A", "K.734", std::string(20, '0')), Record("B", "K.734", std::string(20, '0'))});
  const std::string before = ReadBytes(ProjectFile("PLANN"));
  // Releasing a list that is not loaded is answered with -1.
  EXPECT_EQ(ReleasePositionList(kListWriter), -1);
  EXPECT_EQ(LoadPositionList(kListWriter), 0);
  EXPECT_EQ(LoadPositionList(kListReader), -1);  // already loaded, still marked
  // The -1 of the second load is no refusal: the reader is entered as a holder, and the list now
  // needs both releases before it is dropped.
  EXPECT_TRUE(vdx_pos().user2);

  Compos& p = compos();
  p.fileKindFlags = Text<20>(std::string(20, '1'));
  p.text1 = "kept?";
  p.text2 = "kept?";
  p.values[12] = 410;
  // reals[0] carries the write mode; with 0 the creator and dates already in the record survive.
  p.reals[0] = 0.0f;
  Text<16> name = "B";
  Plwr(2, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, name, p.programCode);
  // Through the cache both position texts are blanked, in the record and in
  // the caller's fields.
  EXPECT_TRUE(p.text1.blank());
  EXPECT_TRUE(p.text2.blank());
  EXPECT_TRUE(vdx_pos().modified);

  // The first release only takes the reader out. The change exists in the cache alone, so the file
  // still has its old bytes and the manager has not been told.
  EXPECT_EQ(ReleasePositionList(kListReader), 0);
  EXPECT_TRUE(vdx_pos().loaded);
  EXPECT_EQ(ReadBytes(ProjectFile("PLANN")), before);
  EXPECT_TRUE(files_.calls("Aktualisieren_VendrixQXManager").empty());

  // The last holder's release writes the changed record back, empties the cache and notifies the
  // manager once.
  EXPECT_EQ(ReleasePositionList(kListWriter), 0);
  EXPECT_FALSE(vdx_pos().loaded);
  EXPECT_TRUE(vdx_pos().cache.empty());
  EXPECT_EQ(files_.calls("Aktualisieren_VendrixQXManager").size(), 1u);
  const auto list = ReadList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].flags, std::string(20, '1'));
  EXPECT_EQ(list[1].version, "4.1.0");
  EXPECT_TRUE(list[1].text1.blank());
  EXPECT_EQ(list[1].creator, "SCHULZ");  // write mode 0 keeps the record's texts and dates
  EXPECT_EQ(list[0].name, "A");
}

TEST_F(PositionList, DirectWriteKeepsTheTextsAndAlwaysStampsTheVersion) {
  WriteList({Record("A", "K.734", std::string(20, '0'))});
  std::int32_t status = 0;
  // Opens the list as a direct file with 400-byte records, so Plwr writes to the unit and not to a
  // loaded cache. The name is lower case while the file is "PLANN".
  Openan(kPositionListUnit, status, 5, "plann", kOpenOld, kUnformatted, kDirect, 400, 2);
  Compos& p = compos();
  p.text1 = "Dach";
  p.text2 = "Achse C";
  // The version is stamped from the program's own even though the caller passes 0 here.
  p.values[12] = 0;
  // Write mode 1 takes user, creator and both dates from vdx_mqw, where the cached write above
  // with mode 0 left them alone.
  p.reals[0] = 1.0f;
  vdx_mqw().userText = "MEIER";
  vdx_mqw().creatorText = "MEIER";
  vdx_mqw().creationDate = kDate;
  vdx_mqw().modificationDate = kDate;
  Text<16> name = "A";
  Plwr(1, kPositionListUnit, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, name, p.programCode);
  EXPECT_EQ(p.text1, "Dach");
  ASSERT_TRUE(UnitOpen(kPositionListUnit));  // the caller closes it
  CloseUnit(kPositionListUnit, status);
  EXPECT_EQ(status, 0);
  const auto list = ReadList();
  EXPECT_EQ(list[0].version, "4.1.0");
  EXPECT_EQ(list[0].text1, "Dach");
  EXPECT_EQ(list[0].text2, "Achse C");
  EXPECT_EQ(list[0].user, "MEIER");
  EXPECT_EQ(list[0].created, kDate);
  EXPECT_FALSE(Exists("p1w/tttt"));
}

TEST_F(PositionList, ReadingARecord) {
  PositionRecord modern = Record("NEU", "K.734", std::string(20, '0'), "MEIER");
  modern.version = "4.1.0";
  modern.values[0] = 3;
  modern.values[14] = 1;
  PositionRecord old = Record("ALT", "K.734", std::string(20, '0'), "MEIER");
  // This record has neither a point in its version nor a creation date in the form the other
  // records use.
  old.version = "  410";
  old.created = "1995-01-01";
  WriteList({modern, old});
  ASSERT_EQ(LoadPositionList(kListWriter), 0);

  Compos& p = compos();
  // Reset before each read, so that a 4 can only come from the record's version "4.1.0".
  p.values[12] = 0;
  Plrr(1, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name, p.programCode);
  EXPECT_EQ(p.values[0], 3);
  EXPECT_EQ(p.values[12], 4);  // a version with its point
  EXPECT_EQ(p.values[14], 1);
  EXPECT_EQ(p.name, "NEU");
  EXPECT_EQ(vdx_mqw().userText, "MEIER");
  EXPECT_EQ(vdx_mqw().creationDate, "01/02/2020 08:00:00");

  // Drops the calls of the first read, so the count of date queries below belongs to the second
  // record alone.
  files_.Clear();
  p.values[12] = 0;
  Plrr(2, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, p.name, p.programCode);
  EXPECT_EQ(p.values[12], 0);  // no point in the version: the caller's value
  // The stored user "MEIER" is not passed on: the field becomes a null character and 49 blanks.
  // The comparison goes through a sized string because a plain literal would end at the null.
  EXPECT_EQ(vdx_mqw().userText.view(), std::string(1, '\0') + std::string(49, ' '));
  EXPECT_EQ(vdx_mqw().creatorText.view(), std::string("undefined") + '\0' + std::string(40, ' '));
  // Both dates come from the modification date of the position's input file, which is asked for
  // once and not once per date.
  EXPECT_EQ(vdx_mqw().creationDate, kDate);
  EXPECT_EQ(vdx_mqw().modificationDate, kDate);
  const auto dates = files_.calls("modify_date");
  ASSERT_EQ(dates.size(), 1u);
  EXPECT_EQ(dates[0].args[0], "C:\\VENDRIX\\W1\\D1\\dat0002.001");
  ReleasePositionList(kListWriter);
}

TEST_F(PositionList, PagesAndSearches) {
  const std::string f(20, '0');
  PositionRecord temp = Record("WAND 3", "K.734", f);
  temp.values[14] = 1;  // last saved by the save hook
  // 1 WAND 1 K.734, 2 free, 3 WAND 2 K.735, 4 WAND 3 (temporary), 5 free,
  // 6 WAND 1 again; a list of 6 records read as 2 pages.
  WriteList({Record("WAND 1", "K.734", f), Record("", "", f), Record("WAND 2", "K.735", f), temp,
             Record("", "", f), Record("WAND 1", "K.734", f)});
  // Porr and Possr are called with unit 0 below and work on the loaded cache, so the list stays
  // held until the end of the test.
  ASSERT_EQ(LoadPositionList(kListReader), 0);

  std::array<Text<16>, 20> names;
  std::array<Text<5>, 20> codes;
  Porr(1, 0, names, codes);
  EXPECT_EQ(names[0], "WAND 1");
  EXPECT_EQ(names[1], kFreeEntryMark);
  EXPECT_EQ(codes[2], "K.735");
  EXPECT_EQ(names[6], kFreeEntryMark);  // beyond the loaded records
  // A page has 20 entries, so page 2 starts at position 21. The list ends at 6, and the page is
  // filled with free marks instead of failing.
  Porr(2, 0, names, codes);
  EXPECT_EQ(names[0], kFreeEntryMark);

  // codeIndex counts from 1 in this array: K.735 is 2 and K.734 is 3. K.999 occurs in no record
  // and keeps the first place from matching.
  const std::array<Text<5>, 5> wanted{"K.999", "K.735", "K.734", "", ""};
  struct Case {
    std::int32_t mode;
    const char* name;
    std::int32_t free, result, position, codeIndex;
  };
  // Two pages are 40 entries, of which 1, 3, 4 and 6 are used, hence 36 free. A -1 for free means
  // that the count is not checked. In the second case WAND 1 matches at 1 and again at 6; position
  // 7 is the free entry after the last match, already beyond the loaded records.
  const Case cases[] = {
      {0, "", 36, 0, 0, -1},
      {1, "WAND 1", 36, 1, 7, -1},   // a match; the free entry after it is noted
      {1, "WAND 9", 36, 0, 2, -1},   // a new name goes to the first free entry
      {3, "WAND 2", -1, 0, 3, 2},
      {5, "WAND 1", -1, 0, 1, 3},
      {3, "WAND 9", -1, 2, 0, -1},
      {3, "WAND 3", -1, 0, 4, 3},
      {4, "WAND 3", -1, 2, 0, -1},   // its last save was a temporary one
      {4, "WAND 2", -1, 0, 3, 2},
      {8, "WAND 2", -1, 1, 3, -1},
      {8, "WAND 9", 36, 0, 2, -1},
      {2, "WAND 1", -1, 0, 0, -1},
      {6, "WAND 1", -1, 0, 0, -1},
      {7, "WAND 1", -1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    // Result and position start at -5, which no case expects, so a call that leaves one of them
    // unset fails. codeIndex starts at -1, the value expected where no program code is looked up
    // or found.
    std::int32_t freeCount = -1, result = -5, position = -5, codeIndex = -1;
    Text<5> code;
    Possr(0, 2, c.mode, freeCount, result, position, code, Text<16>(c.name), codeIndex, wanted);
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.name);
    if (c.free >= 0) {
      EXPECT_EQ(freeCount, c.free);
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(position, c.position);
    EXPECT_EQ(codeIndex, c.codeIndex);
    if (c.codeIndex > 0) {
      EXPECT_EQ(code, wanted[static_cast<std::size_t>(c.codeIndex - 1)]);
    }
  }
  ReleasePositionList(kListReader);
}

TEST_F(PositionList, ListWithoutFreeEntryAndAllTaken) {
  std::vector<PositionRecord> full;
  // Twenty used records fill page 1 exactly, and the searches below cover one page only. A new
  // name therefore finds no free entry: result 3, position 0.
  for (int i = 0; i < 20; ++i) full.push_back(Record("P" + std::to_string(i), "K.734", std::string(20, '0')));
  WriteList(full);
  ASSERT_EQ(LoadPositionList(kListReader), 0);
  std::int32_t freeCount = 0, result = 0, position = 0, codeIndex = 0;
  Text<5> code;
  const std::array<Text<5>, 5> codes{"K.734", "", "", "", ""};
  Possr(0, 1, 1, freeCount, result, position, code, Text<16>("NEU"), codeIndex, codes);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(position, 0);
  Possr(0, 1, 8, freeCount, result, position, code, Text<16>("NEU"), codeIndex, codes);
  EXPECT_EQ(result, 3);
  ReleasePositionList(kListReader);
}

// The engineer changes the project while the menu holds the list: the old
// project's list gets what was written, the new one is loaded under the
// same holders.
TEST_F(PositionList, ReloadAfterAChangeOfProject) {
  // The path file already names W2 before the load, yet the load still takes W1's list; the
  // program's own path slot changes only with the reload.
  const std::string f(20, '0');
  WriteList({Record("ALT", "K.734", f)});
  WriteBytes("drive-c/VENDRIX/W2/D1/PLANN",
             EncodePositionRecord(Record("NEU 1", "K.734", f)) + EncodePositionRecord(Record("NEU 2", "K.734", f)));
  WritePathFile("C:\\VENDRIX\\W2\\D1\\");
  ASSERT_EQ(LoadPositionList(kListWriter), 0);
  Compos& p = compos();
  p.reals[0] = 1.0f;
  vdx_mqw().modificationDate = "10/10/2021 10:10:10";
  Text<16> name = "GEAENDERT";
  Plwr(1, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, name, p.programCode);

  EXPECT_EQ(ReloadPositionList(), 0);
  // ReadList reads W1, so this shows that the pending change went to the old project before its
  // cache was replaced.
  EXPECT_EQ(ReadList()[0].name, "GEAENDERT");
  EXPECT_EQ(SlotPath(2), "C:\\VENDRIX\\W2\\D1\\");
  // Only the holder that had the old list holds the new one; the reload does not enter the reader.
  EXPECT_TRUE(vdx_pos().loaded && vdx_pos().user1 && !vdx_pos().user2);
  EXPECT_EQ(vdx_pos().recordCount, 2);
  std::array<Text<16>, 20> names;
  std::array<Text<5>, 20> codes;
  Porr(1, 0, names, codes);
  EXPECT_EQ(names[1], "NEU 2");
  EXPECT_EQ(ReleasePositionList(kListWriter), 0);
  // The write counted for W1 alone: releasing the new list leaves W2's first record as it was.
  EXPECT_EQ(ReadBytes("drive-c/VENDRIX/W2/D1/PLANN").substr(345, 5), "NEU 1");
}

// Another program saves a position while this one holds the list: its
// record stays when this one releases the list.
TEST_F(PositionList, ReleaseKeepsWhatAnotherProgramSavedMeanwhile) {
  const std::string f(20, '0');
  WriteList({Record("A", "K.734", f), Record("B", "K.734", f), Record("C", "K.734", f)});
  ASSERT_EQ(LoadPositionList(kListWriter), 0);

  std::string bytes = ReadBytes(ProjectFile("PLANN"));
  PositionRecord other = Record("C", "K.734", f);
  other.modified = "09/09/2021 09:09:09";
  std::string rec = EncodePositionRecord(other);
  // Byte 800 is the start of record 3, put into the file behind the back of the loaded cache.
  std::memcpy(bytes.data() + 800, rec.data(), 400);
  WriteBytes(ProjectFile("PLANN"), bytes);

  Compos& p = compos();
  p.reals[0] = 1.0f;
  vdx_mqw().modificationDate = "10/10/2021 10:10:10";
  vdx_mqw().creationDate = kDate;
  Text<16> name = "A";
  Plwr(1, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, name, p.programCode);
  // A position past the end grows the list.
  Text<16> fifth = "E";
  // The list has three records. Writing position 5 leaves a gap at 4, which must come out as a
  // proper free record and not as stray bytes.
  Plwr(5, 0, p.fileKindFlags, p.values, p.reals, p.text1, p.text2, p.state, fifth, p.programCode);
  // The release may write back only the positions changed here, 1 and 5. Writing the whole cache
  // would put the old record 3 over the newer one in the file.
  ASSERT_EQ(ReleasePositionList(kListWriter), 0);

  const auto list = ReadList();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].modified, "10/10/2021 10:10:10");
  EXPECT_EQ(list[2].modified, "09/09/2021 09:09:09");
  EXPECT_TRUE(IsFreeRecord(EncodePositionRecord(list[3])));
  EXPECT_EQ(list[4].name, "E");
}

}  // namespace
}  // namespace vx::project
