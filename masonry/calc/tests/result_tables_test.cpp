// The result list of a masonry position: the combination list, the wall
// headings with the wall's state, the stress table and its strip lists, on
// result files of the kernel and on small files built word by word.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "masonry/calc/result_array.h"
#include "masonry/calc/result_tables.h"
#include "masonry/calc/tests/result_list_fixture.h"
#include "masonry/kernel/driver.h"
#include "runtime/atomic_file.h"
#include "runtime/text.h"
#include "runtime/textfile.h"

namespace vx::masonry {
namespace {

using namespace list_test;

TEST(CombinationList, CountsAndLines) {
  struct Case {
    int count;
    std::vector<int> maskLines;
  };
  const ResultMask m53 = Masks()(53);
  for (const Case& k : {Case{4, {3, 4, 6, 7}}, Case{0, {3, 4, 5, 6, 7, 8}}, Case{7, {3, 4, 5, 6, 7, 8}},
                        Case{2, {3, 4}}, Case{6, {3, 4, 5, 6, 7, 8}}}) {
    Words f(1);
    f.Halves(1, 0, static_cast<std::int16_t>(k.count));
    RARRAY().Assign(f.Bytes());
    Captured c;
    ResultListWriter(SystemInput(1), Masks(), c.Sink()).CombinationList();
    std::vector<std::string> rows;
    const auto head = std::find(c.lines.begin(), c.lines.end(), "#14,0,");
    ASSERT_NE(head, c.lines.end());
    for (auto it = head + 1; it != c.lines.end() && *it != "#15,0,"; ++it) rows.push_back(*it);
    ASSERT_EQ(rows.size(), k.maskLines.size()) << k.count;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::string want(Trimmed(m53.Line(k.maskLines[i])));
      want.resize(std::max<std::size_t>(want.size(), 4), ' ');
      want[3] = static_cast<char>('1' + i);
      EXPECT_EQ(rows[i], want) << k.count;
    }
    EXPECT_EQ(c.Controls(), (std::vector<std::string>{"#9", "#30", "#13", "#14", "#15"}));
  }
}

// The approved list of a wall system of three storeys (more exact method),
// with the distribution tables of switches 2 to 7.
TEST(ResultList, ApprovedWallSystemList) {
  Mwein rec = SystemInput(3);
  for (int k = 2; k <= 7; ++k) rec.SetPrintOption(k, 1);
  const std::string list = List(rec, KernelFile("system_three_storeys.txt"));
  const std::string approvedPath = kSource + "/masonry/calc/tests/approved/system_three_storeys.lst";
  std::string approved;
  if (std::getenv("VX_APPROVE")) {
    ASSERT_EQ(WriteFileAtomic(approvedPath, list), "");
  }
  ASSERT_TRUE(ReadFile(approvedPath, approved));
  EXPECT_EQ(list, approved);
}

// The approved list of two separate walls of the simplified method.
TEST(ResultList, ApprovedSeparateWallsList) {
  Mwein rec = SystemInput(2);
  rec.InputMode() = 0;
  for (int w = 1; w <= 2; ++w) rec.WallType(w) = -1;
  rec.SetPrintOption(9, 1);
  const std::string list = List(rec, KernelFile("separate_walls.txt"));
  const std::string approvedPath = kSource + "/masonry/calc/tests/approved/separate_walls.lst";
  std::string approved;
  if (std::getenv("VX_APPROVE")) {
    ASSERT_EQ(WriteFileAtomic(approvedPath, list), "");
  }
  ASSERT_TRUE(ReadFile(approvedPath, approved));
  EXPECT_EQ(list, approved);
}

TEST(ResultList, ControlRecordOrderAndSwitch8) {
  const std::string file = KernelFile("system_three_storeys.txt");
  Mwein rec = SystemInput(3);
  RARRAY().Assign(file);
  Captured once;
  ResultListWriter(rec, Masks(), once.Sink()).Write();
  const std::vector<std::string> c = once.Controls();
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front(), "#23");
  EXPECT_EQ(c.back(), "#2");
  EXPECT_EQ(once.Count("nachgewiesen"), 3);
  EXPECT_EQ(once.Count("Nachweise der Wand"), 3);
  EXPECT_EQ(once.Count("Schubnachweis am Wandkopf"), 3);
  // All combinations first, then the governing one: two stress tables a wall.
  rec.SetPrintOption(8, 2);
  Captured twice;
  ResultListWriter(rec, Masks(), twice.Sink()).Write();
  // The head of the block and the governing table's own heading, and the
  // slab bearings of every wall.
  EXPECT_EQ(twice.Count("#9,9,"), 9);
  EXPECT_EQ(twice.Count("Randspannungen, alle Kombinationen"), 3);
  EXPECT_EQ(twice.Count("Randspannungen, ma"), 3);
  // A position that only lists its wall gets no stress table.
  rec.SetPrintOption(8, 1);
  rec.SystemRowFlag1(2) = 0;
  Captured listed;
  ResultListWriter(rec, Masks(), listed.Sink()).Write();
  EXPECT_EQ(listed.Count("Nachweise der Wand"), 2);
}

TEST(ResultList, WallStateInTheHeading) {
  std::string file = KernelFile("system_three_storeys.txt");
  // Wall 2 with a check exceeded (0; 1001, 4, 1), wall 3 not designed:
  // its entry k+7+n is 0.
  RARRAY().Assign(file);
  const std::int64_t b3 = ResultWord(3 + 21);
  const std::int64_t base = b3 / 4 + 21;
  const std::int64_t entry = base + 1 + ResultWord(base, 1) + ResultWord(base, 2) + 7;
  auto put = [&](std::int64_t word, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) file[static_cast<std::size_t>(4 * (word - 1) + b)] = static_cast<char>((v >> (8 * b)) & 0xff);
  };
  put(4, 0u | (1001u << 16));
  put(5, 4u | (1u << 16));
  put(entry, 0);
  const std::string list = List(SystemInput(3), file);
  EXPECT_NE(list.find("Ergebnis der Wand: nachgewiesen"), std::string::npos);
  EXPECT_NE(list.find("Ergebnis der Wand: nicht nachgewiesen: Randspannung"), std::string::npos);
  EXPECT_NE(list.find("Ergebnis der Wand: nicht bemessen"), std::string::npos);
}

// One wall of one segment, built word by word: header of 31 words, the wall
// block at byte 124 (count word 52, entries from word 53), the segment at
// word S = 100 with its combination records and strip tables.
class OneSegment {
 public:
  static constexpr std::int64_t kS = 100;
  OneSegment(int combinations, int strips, int code = 0, int extra = 0)
      : m_(combinations), strips_(strips), f_(static_cast<std::size_t>(kS + 8 + 70 * combinations * strips + 42 + extra)) {
    f_.Halves(1, 1, static_cast<std::int16_t>(m_));
    f_.Set(22, 124);
    f_.Halves(52, 1, 0);               // n = 1, k = 0
    f_.Set(56, static_cast<std::uint32_t>(4 * kS));  // segment 1
    // PlateLoadList entry (designed), to an empty list in the last word.
    f_.Set(61, static_cast<std::uint32_t>(4 * (kS + 8 + 70 * combinations * strips + 41 + extra)));
    f_.Halves(63, static_cast<std::int16_t>(m_), 0);  // C
    f_.Real(kS + 3, 2.0f).Halves(kS + 4, static_cast<std::int16_t>(code), static_cast<std::int16_t>(strips_));
    for (int g = 0; g < 10; ++g)
      for (int w = 1; w <= 3; ++w) f_.Halves(X() + 3 * g + w, -1, -1);
  }
  std::int64_t X() const { return kS + 8 + 70 * m_ * strips_; }
  std::int64_t R(int s, int c) const { return kS + 8 + 70 * ((s - 1) * m_ + (c - 1)); }
  // Strip s (from 1) for place p and combination c; values of that record.
  OneSegment& Place(int p, int c, int s, float edge, float limit) {
    const std::int64_t word = X() + 3 * (p - 1) + (c + 1) / 2;
    const std::uint32_t old = f_.Get(static_cast<std::size_t>(word));
    const std::uint32_t e = static_cast<std::uint16_t>(s - 1);
    f_.Set(static_cast<std::size_t>(word), c % 2 == 1 ? (old & 0xffff0000u) | e : (old & 0xffffu) | (e << 16));
    f_.Real(static_cast<std::size_t>(R(s, c) + p + 12), edge).Real(static_cast<std::size_t>(R(s, c) + p + 15), limit);
    return *this;
  }
  Words& words() { return f_; }

 private:
  int m_, strips_;
  Words f_;
};

std::vector<std::string> StressRows(const std::string& list) {
  std::vector<std::string> rows;
  bool in = false, table = false;
  for (const std::string& l : SplitTextLines(list)) {
    if (l.rfind("Randspannungen", 0) == 0) table = true;
    if (l == "#14,0,") in = table;
    else if (l == "#15,0,") in = false;
    else if (in && l.find("Lastkombination") == std::string::npos) rows.push_back(l);
  }
  return rows;
}

TEST(StressTable, ExceedanceByRoundedValues) {
  struct Case {
    float edge, limit;
    bool exceeded;
  };
  for (const Case& k : {Case{1500.4f, 1500.0f, false}, Case{1500.6f, 1500.0f, true}, Case{1499.0f, 1500.0f, false}}) {
    OneSegment s(2, 1);
    for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, p == 2 ? k.edge : 100.0f, 1500.0f);
    const std::string list = List(SystemInput(1), s.words().Bytes());
    EXPECT_EQ(list.find("<-- !!!") != std::string::npos, k.exceeded) << k.edge << "\n" << list;
    if (k.exceeded) {
      const std::vector<std::string> rows = StressRows(list);
      const auto it = std::find_if(rows.begin(), rows.end(), [](const std::string& r) { return r.find("<--") != std::string::npos; });
      ASSERT_NE(it, rows.end());
      EXPECT_EQ(it->find("<--"), 44u);  // columns 45-54
      EXPECT_NE((it - 1)->find("Fu"), std::string::npos);  // under the foot row
    }
  }
}

TEST(StressTable, PartUnderAnOpeningPrintsHeadAndFoot) {
  // Code 5 (stored 4): the middle place is weighed by MAX2KOMB, not printed.
  OneSegment s(2, 1, 4);
  for (int c = 1; c <= 2; ++c)
    for (int p = 1; p <= 3; ++p) s.Place(p, c, 1, (c == 2 && p == 3) ? 900.0f : 100.0f, 1000.0f);
  const std::vector<std::string> rows = StressRows(List(SystemInput(1), s.words().Bytes()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].find("Kopf"), std::string::npos);
  EXPECT_NE(rows[1].find("Fu"), std::string::npos);
  EXPECT_EQ(rows[0].substr(8, 4), "   2");  // the governing combination by its middle place
}

TEST(StressTable, AllCombinationsBlankRepeatsAndKeepTheFirstSegmentNumber) {
  // Switch 8 = 2; combination 1 has no strip anywhere.
  OneSegment s(2, 1);
  for (int p = 1; p <= 3; ++p) s.Place(p, 2, 1, 100.0f, 1000.0f);
  Mwein rec = SystemInput(1);
  rec.SetPrintOption(8, 2);
  const std::vector<std::string> rows = StressRows(List(rec, s.words().Bytes()));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 3), "  1");  // kept on the first printed row
  EXPECT_EQ(rows[1].substr(0, 3), "   ");
  EXPECT_EQ(rows[1].substr(8, 4), "    ");
}

TEST(StressTable, SeparateWallsLoseTheFirstTenColumns) {
  OneSegment s(2, 1);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 1600.0f, 1500.0f);
  Mwein rec = SystemInput(1);
  rec.InputMode() = 0;
  const std::string list = List(rec, s.words().Bytes());
  const std::vector<std::string> rows = StressRows(list);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0].find("Kopf"), 3u) << rows[0];
  EXPECT_EQ(rows[1].find("<--"), 34u);
  EXPECT_NE(list.find("#30,0, W1         Nr 1"), std::string::npos) << list;
}

TEST(StressTable, BrokenCountsEndTheWallWithAMessage) {
  struct Case {
    std::size_t word;
    std::uint32_t value;
  };
  // A segment entry beyond the file, a strip count beyond it, a strip
  // number beyond the segment's strips.
  for (const Case& k : {Case{56, 0x7ffffff0u}, Case{OneSegment::kS + 4, 0x7fff0000u}}) {
    OneSegment s(2, 1);
    for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
    s.words().Set(k.word, k.value);
    const std::string list = List(SystemInput(1), s.words().Bytes());
    EXPECT_NE(list.find("fehlerhaft"), std::string::npos) << list;
    EXPECT_FALSE(RARRAY().readBeyond());
  }
  OneSegment s(2, 1);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
  s.words().Halves(static_cast<std::size_t>(s.X() + 1), 4, -1);  // strip 5 of 1
  EXPECT_NE(List(SystemInput(1), s.words().Bytes()).find("fehlerhaft"), std::string::npos);
}

TEST(StressTable, StripListsWrapAfterNineNumbers) {
  OneSegment s(1, 10);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
  for (int st = 1; st <= 10; ++st) s.words().Halves(static_cast<std::size_t>(s.R(st, 1) + 12), 1, 0);
  const std::string list = List(SystemInput(1), s.words().Bytes());
  const std::vector<std::string> lines = SplitTextLines(list);
  const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(": Streifen") != std::string::npos; });
  ASSERT_NE(it, lines.end()) << list;
  EXPECT_EQ(it->substr(14, 2), " 1");
  EXPECT_EQ(it->substr(27, 3), "  1");
  EXPECT_EQ(it->substr(59, 3), "  9");
  EXPECT_EQ((it + 1)->substr(27, 3), " 10");
  EXPECT_NE((it + 2)->find("Wandkopf"), std::string::npos);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The input-error form (14 bytes, wall count 0) of either mode prints the
// kernel's message once for the position, and nothing is read behind it.
TEST(ResultList, InputErrorFormPrintsItsMessageOnce) {
  Words f(4);
  f.Halves(2, -1, 1001).Halves(3, 1, 7);
  for (int mode = 0; mode <= 1; ++mode) {
    Mwein rec = SystemInput(3);
    rec.InputMode() = mode;
    const std::string list = List(rec, f.Bytes().substr(0, 14));
    int messages = 0;
    for (const std::string& l : SplitTextLines(list)) messages += l.find("Fehler der Berechnung") != std::string::npos;
    EXPECT_EQ(messages, 1) << list;
    EXPECT_EQ(list.find("Lastkombinationen"), std::string::npos);
    EXPECT_FALSE(RARRAY().readBeyond());
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// Warning slot 3 (group 2) names the small openings from column 29 and
// marks them; slot 2 (3, 1) leaves the wall untabulated.
TEST(ResultList, SmallOpeningsAndTheNotTabulatedWall) {
  OneSegment s(2, 1);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
  s.words().Halves(52 - 4, 2, 0b101);
  std::string list = List(SystemInput(1), s.words().Bytes());
  const std::vector<std::string> lines = SplitTextLines(list);
  const auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Nr.):") != std::string::npos; });
  ASSERT_NE(it, lines.end()) << list;
  EXPECT_EQ(it->substr(28), "1, 3");
  EXPECT_NE(list.find("Randspannungen"), std::string::npos);

  s.words().Halves(52 - 6, 3, 1);
  list = List(SystemInput(1), s.words().Bytes());
  EXPECT_NE(list.find("Die Wand wird nicht tabelliert."), std::string::npos);
  EXPECT_EQ(list.find("Randspannungen"), std::string::npos);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The stress table's row format against the columns its writer blanks and
// marks: every blanking range covers whole fields, the footnote column and
// the exceedance marker fall on free space.
TEST(OutputMasks, StressRowFieldsMatchTheirColumns) {
  const ResultMask m71 = Masks()(71);
  const std::vector<fmt::Value> base{1, 1, 1, "Kopf", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  std::vector<std::pair<fmt::Value, fmt::Value>> full{{999, 888}, {999, 888}, {99, 88}, {"XXXXX", "YYYYY"}};
  for (int i = 0; i < 7; ++i) full.emplace_back(-99.99f, 88.88f);
  const auto spans = FieldSpans(m71.Line(6), base, full);
  // The segment number, the combination, the safety factor, the buckling
  // factor and the values of a failing row from column 35.
  const std::vector<std::pair<int, int>> blanks{{1, 3}, {9, 12}, {56, 61}, {62, 66}, {35, 80}};
  const std::vector<std::pair<int, int>> hidden{{0, 0}, {2, 2}, {9, 9}, {10, 10}, {6, 10}};
  for (std::size_t b = 0; b < blanks.size(); ++b) {
    const auto [a, z] = blanks[b];
    for (std::size_t f = 0; f < spans.size(); ++f) {
      const auto [lo, hi] = spans[f];
      const bool inside = lo >= a && hi <= z, outside = hi < a || lo > z;
      EXPECT_TRUE(inside || outside) << "columns " << a << "-" << z << " cut field " << f + 1;
      const int field = static_cast<int>(f);
      const bool named = field >= hidden[b].first && field <= hidden[b].second;
      if (named) {
        EXPECT_TRUE(inside) << "columns " << a << "-" << z << " miss field " << f + 1;
      }
    }
  }
  const int foot = m71.Param(4);
  for (const auto& [lo, hi] : spans) EXPECT_TRUE(foot < lo || foot > hi) << "footnote column " << foot;
  // The exceedance marker (columns 45-54) stands on a line of its own; the
  // strip lists put their numbers at columns 15-16 and 28, 32, ..., 60.
  EXPECT_LE(std::string(Trimmed(Masks()(100).Line(5))).size(), 10u);
  const ResultMask m130 = Masks()(130);
  for (int n : {1, 2, 3}) {
    const std::string l = std::string(m130.Line(n)) + std::string(80, ' ');
    EXPECT_EQ(l.substr(n == 2 ? 0 : 14, n == 2 ? 80 : 2).find_first_not_of(' '), std::string::npos) << n;
    EXPECT_EQ(l.substr(27, 53).find_first_not_of(' '), std::string::npos) << n;
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// A segment shorter than the wall is thick is listed after the tables; one
// under an opening (code above 3) or with the opening mark is not.
TEST(ResultList, ShortSegmentsAfterTheTables) {
  struct Case {
    std::int16_t code, mark;
    float length;
    bool listed;
  };
  for (const Case& k : {Case{0, 0, 0.2f, true}, Case{0, 0, 0.3f, false}, Case{4, 0, 0.2f, false}, Case{1, 1, 0.2f, false}}) {
    OneSegment s(2, 1, k.code);
    for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
    s.words().Real(OneSegment::kS + 2, k.length).Halves(OneSegment::kS + 8, k.mark, 0);
    Mwein rec = SystemInput(1);
    rec.WallThickness(1) = 0.24f;
    const std::string list = List(rec, s.words().Bytes());
    EXPECT_EQ(list.find("Abschnitt  1: Wanddicke 0.240 m") != std::string::npos, k.listed) << list;
  }
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The segment list's text for a part under an opening replaces exactly the
// strip count and the strip width (columns 32-42).
TEST(OutputMasks, SegmentListTextCoversWholeFields) {
  const ResultMask m75 = Masks()(75);
  const std::vector<fmt::Value> base{1, 0.0f, 0.0f, 0.0f, 1, 1, 0.0f};
  const std::vector<std::pair<fmt::Value, fmt::Value>> full{{999, 888},         {-99.99f, 88.88f}, {-99.99f, 88.88f},
                                                            {-99.99f, 88.88f}, {999, 888},         {9999, 8888},
                                                            {-999.9f, 888.8f}};
  const auto spans = FieldSpans(m75.Line(6), base, full);
  for (std::size_t f = 0; f < spans.size(); ++f) {
    const auto [lo, hi] = spans[f];
    EXPECT_TRUE((lo >= 32 && hi <= 42) || hi < 32 || lo > 42) << "field " << f + 1;
    if (f >= 5) {
      EXPECT_TRUE(lo >= 32 && hi <= 42) << "field " << f + 1;
    }
  }
  EXPECT_LE(std::string(Trimmed(m75.Line(7))).size(), 11u);
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// A basement wall of the kernel: the block of the basement rule lists the
// marked segment's rule strip for every combination, before the stress
// tables.
TEST(ResultList, BasementWallBlock) {
  Mwein rec = SystemInput(1);
  rec.InputMode() = 0;
  rec.EarthSwitch(1) = 1;
  const std::string list = List(rec, KernelFile("basement_wall.txt"));
  const std::size_t block = list.find("Mindestauflast der Kellerwand je Kombination");
  ASSERT_NE(block, std::string::npos) << list;
  EXPECT_LT(block, list.find("Nachweise der Wand"));
  EXPECT_NE(list.find("#9,9,\n#30,0,Wand  1: Kellerwand"), std::string::npos);
  if (std::getenv("VX_SHOW")) std::cout << list;
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The BedJointList table: a combination over a limit of 0 governs at once,
// even after one with a larger ratio, and its exceedance marker stands at
// column 53.
TEST(ItemTables, BedJointZeroLimitGoverns) {
  OneSegment s(2, 1, 0, 40);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
  const std::size_t L = static_cast<std::size_t>(s.X() + 31);
  s.words().Set(57, static_cast<std::uint32_t>(4 * L)).Halves(L + 1, 1, 1);
  // Item 1 (segment 0): combination 1 at half its limit, combination 2 over 0.
  s.words().Halves(L + 2, 0, 1001).Real(L + 5, 100.0f).Real(L + 6, 200.0f).Real(L + 7, 300.0f);
  s.words().Halves(L + 8, 0, 1001).Real(L + 11, 50.0f).Real(L + 12, 0.0f).Real(L + 13, 100.0f);
  std::string list = List(SystemInput(1), s.words().Bytes());
  const std::size_t table = list.find("Biegezug parallel zur Lagerfuge");
  ASSERT_NE(table, std::string::npos) << list;
  std::vector<std::string> rows;
  bool in = false;
  for (const std::string& l : SplitTextLines(list.substr(table))) {
    if (l == "#14,0,") in = true;
    else if (l == "#15,0,") break;
    else if (in) rows.push_back(l);
  }
  ASSERT_EQ(rows.size(), 2u) << list;
  EXPECT_EQ(rows[0].substr(0, 5), "  1 2");
  EXPECT_EQ(rows[1].find("<--"), 52u);
  // A count that runs past the file lists nothing of the list.
  s.words().Halves(L + 1, 9, 9);
  list = List(SystemInput(1), s.words().Bytes());
  EXPECT_EQ(list.find("Biegezug parallel zur Lagerfuge"), std::string::npos);
  // No segment to name: the message ends after its first sentence.
  EXPECT_NE(list.find("\n   Die Ergebnisdatei ist f\x81r diese Wand fehlerhaft.\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("Abschnitt/Wand"), std::string::npos) << list;
  EXPECT_FALSE(RARRAY().readBeyond());
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// The PointLoadList: the table of the loads near the head lists only them;
// a failing load (item number + 2 = the failure's table kind) prints its row
// up to column 26 and the message, and ends the wall's tables.
TEST(ItemTables, PointLoadFailureEndsTheTables) {
  OneSegment s(2, 1, 0, 100);
  for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
  const std::size_t L = static_cast<std::size_t>(s.X() + 31);
  s.words().Set(58, static_cast<std::uint32_t>(4 * L)).Halves(L + 1, 2, 2);
  for (int item = 1; item <= 2; ++item)
    for (int c = 1; c <= 2; ++c) {
      const std::size_t Q = L + 1 + static_cast<std::size_t>((item - 1) * 2 * 19 + (c - 1) * 19);
      s.words().Halves(Q + 1, 0, item == 1 ? 1 : 0).Real(Q + 2, 1.0f * item).Real(Q + 3, 0.2f);
      s.words().Real(Q + 7, 500.0f).Real(Q + 8, 1000.0f).Real(Q + 9, 55.5f).Real(Q + 13, 400.0f).Real(Q + 14, 900.0f);
    }
  Words& w = s.words();
  const std::string plain = List(SystemInput(1), w.Bytes());
  EXPECT_NE(plain.find("Knicksicherheit unter Einzellasten"), std::string::npos) << plain;
  EXPECT_NE(plain.find("Teilfl"), std::string::npos);
  // Class 5 (46, 4) on segment 1, combination 2, table kind 3: item 1.
  w.Halves(2, -1, 1001).Halves(3, 46, 4).Halves(32, 0, 0).Halves(33, 1, 3).Real(34, 123.0f).Real(35, 45.0f);
  const std::string failed = List(SystemInput(1), w.Bytes());
  const std::size_t at = failed.find("Knicksicherheit unter Einzellasten");
  ASSERT_NE(at, std::string::npos) << failed;
  const std::vector<std::string> lines = SplitTextLines(failed.substr(at));
  const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("   1.10", 0) == 0; });
  ASSERT_NE(row, lines.end()) << failed;
  EXPECT_LE(row->size(), 26u) << *row;
  EXPECT_NE(failed.find("Abschn.  1 Streifen  1 Kombination 2"), std::string::npos) << failed;
  EXPECT_EQ(failed.find("Teilfl"), std::string::npos);
  EXPECT_EQ(failed.substr(failed.size() - 13), "#15,0,\n#2,0,\n");
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// A wall system stopped at a failed wall: the list ends after the message
// of that wall; the later walls at placeholder offsets are not read.
TEST(ResultList, EndsAtThePlaceholdersAfterAFailedWall) {
  Words f(80);
  f.Halves(1, 2, 2).Halves(2, -1, 1001).Halves(3, 31, 7).Set(22, 124).Set(23, 124 + 80);
  const std::string list = List(SystemInput(2), f.Bytes());
  EXPECT_NE(list.find("Fehler der Berechnung"), std::string::npos) << list;
  EXPECT_EQ(list.find("Nr 2"), std::string::npos) << list;
  EXPECT_EQ(list.find("fehlerhaft"), std::string::npos) << list;
}

}  // namespace
}  // namespace vx::masonry

namespace vx::masonry {
namespace {

// Switch 8 = 2 on the stress table: the safety factor stands only on a
// segment's first line, the buckling factor only on the middle rows.
TEST(StressTable, SafetyAndBucklingFactorsStandOnTheirOwnRows) {
  OneSegment s(2, 1);
  for (int c = 1; c <= 2; ++c)
    for (int p = 1; p <= 3; ++p) s.Place(p, c, 1, 100.0f, 1000.0f);
  for (int c = 1; c <= 2; ++c) s.words().Real(static_cast<std::size_t>(s.R(1, c) + 21), 0.9f);
  Mwein rec = SystemInput(1);
  rec.SetPrintOption(8, 2);
  std::vector<std::string> rows = StressRows(List(rec, s.words().Bytes()));
  // The table of all combinations: head, middle and foot of each.
  ASSERT_GE(rows.size(), 6u);
  rows.resize(6);
  struct Row {
    const char* label;
    bool safety, buckling;
  };
  const Row want[6] = {{"Kopf", true, false}, {"Mitte", false, true}, {"Fu", false, false},
                       {"Kopf", false, false}, {"Mitte", false, true}, {"Fu", false, false}};
  for (std::size_t r = 0; r < 6; ++r) {
    std::string row = rows[r];
    row.resize(66, ' ');
    EXPECT_NE(row.find(want[r].label), std::string::npos) << r << ": " << row;
    EXPECT_EQ(row.substr(55, 6).find_first_not_of(' ') != std::string::npos, want[r].safety) << r << ": " << row;
    EXPECT_EQ(row.substr(61, 5).find_first_not_of(' ') != std::string::npos, want[r].buckling) << r << ": " << row;
  }
}

// A strip number beyond the segment's strips in the table of the simplified
// method or in the shear table: the message closes that table, and no later
// table of the wall follows, neither the bed-joint table nor the second
// pass of switch 8 = 2.
TEST(StressTable, ABrokenStripEndsTheWallsTablesAtTheTableItBreaks) {
  struct Case {
    int type, group;
    const char* table;
  };
  for (const Case& k : {Case{-1, 0, "Randspannungen"}, Case{0, 9, "Schubnachweis am Wandkopf"}}) {
    OneSegment s(2, 1, 0, 40);
    for (int c = 1; c <= 2; ++c)
      for (int p = 1; p <= 3; ++p) s.Place(p, c, 1, 100.0f, 1000.0f);
    // Strip 1 for both rows of the shear table (groups 9 and 12).
    for (int r = 0; r < 2; ++r) s.words().Halves(static_cast<std::size_t>(s.X() + 10 + 3 * r), 0, 0);
    const std::size_t L = static_cast<std::size_t>(s.X() + 31);
    s.words().Set(57, static_cast<std::uint32_t>(4 * L)).Halves(L + 1, 1, 1);
    s.words().Halves(L + 2, 0, 1001).Real(L + 5, 100.0f).Real(L + 6, 200.0f).Real(L + 7, 300.0f);
    s.words().Halves(L + 8, 0, 1001).Real(L + 11, 50.0f).Real(L + 12, 100.0f).Real(L + 13, 100.0f);
    Mwein rec = SystemInput(1);
    rec.WallType(1) = k.type;
    rec.SetPrintOption(8, 2);
    const std::string good = List(rec, s.words().Bytes());
    ASSERT_NE(good.find("Biegezug parallel zur Lagerfuge"), std::string::npos) << good;
    ASSERT_NE(good.find(k.table), std::string::npos) << good;
    // Combination 2's strip of the first row: strip 5 of 1.
    const std::size_t word = static_cast<std::size_t>(s.X() + k.group + 1);
    s.words().Set(word, (s.words().Get(word) & 0xffffu) | (4u << 16));
    const std::string list = List(rec, s.words().Bytes());
    const std::size_t at = list.find("   Die Ergebnisdatei ist f\x81r diese Wand fehlerhaft; Abschnitt/Wand: 1\n");
    ASSERT_NE(at, std::string::npos) << list;
    EXPECT_GT(at, list.find(k.table));
    EXPECT_EQ(list.find("fehlerhaft", list.find('\n', at)), std::string::npos) << list;
    EXPECT_EQ(list.substr(list.find('\n', at) + 1), "#15,0,\n#2,0,\n") << list;
    EXPECT_EQ(list.find("Biegezug parallel zur Lagerfuge"), std::string::npos) << list;
    EXPECT_FALSE(RARRAY().readBeyond());
  }
}

// The point-load tables: without a load near the head the table of the
// loads near the head is left out while the partial-area table lists every
// load; in the separate-walls mode both keep their first ten columns.
TEST(ItemTables, PointLoadTablesByNearHeadFlagAndMode) {
  auto file = [](int nearHead) {
    OneSegment s(2, 1, 0, 100);
    for (int p = 1; p <= 3; ++p) s.Place(p, 1, 1, 100.0f, 1000.0f);
    const std::size_t L = static_cast<std::size_t>(s.X() + 31);
    s.words().Set(58, static_cast<std::uint32_t>(4 * L)).Halves(L + 1, 2, 2);
    for (int item = 1; item <= 2; ++item)
      for (int c = 1; c <= 2; ++c) {
        const std::size_t Q = L + 1 + static_cast<std::size_t>((item - 1) * 2 * 19 + (c - 1) * 19);
        s.words().Halves(Q + 1, 0, static_cast<std::int16_t>(item == 1 ? nearHead : 0)).Real(Q + 2, 1.0f * item);
        s.words().Real(Q + 3, 0.2f).Real(Q + 4, 0.24f).Real(Q + 5, 12.5f);
        s.words().Real(Q + 7, 500.0f).Real(Q + 8, 1000.0f).Real(Q + 9, 55.5f).Real(Q + 13, 400.0f).Real(Q + 14, 900.0f);
      }
    return s.words().Bytes();
  };
  for (int nearHead : {0, 1}) {
    std::vector<std::string> head[2], partial[2];
    for (int mode = 0; mode <= 1; ++mode) {
      Mwein rec = SystemInput(1);
      rec.InputMode() = mode;
      const std::string list = List(rec, file(nearHead));
      head[mode] = TableRows(list, "Knicksicherheit unter Einzellasten");
      partial[mode] = TableRows(list, "Teilfl");
      EXPECT_EQ(head[mode].empty(), nearHead == 0) << list;
      ASSERT_EQ(partial[mode].size(), 2u) << list;  // each load, its governing combination
      EXPECT_EQ(partial[mode][0].substr(0, 7), "   1.00") << list;
      EXPECT_EQ(partial[mode][1].substr(0, 7), "   2.00") << list;
    }
    EXPECT_EQ(head[0], head[1]);
    EXPECT_EQ(partial[0], partial[1]);
  }
}

}  // namespace
}  // namespace vx::masonry
