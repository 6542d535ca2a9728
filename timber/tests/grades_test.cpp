// Grades: the grade file and its fixed columns, the material values of a
// grade, grade groups and names, and the mask lines they come from.
#include <gtest/gtest.h>

#include <cstring>

#include "timber/grades.h"

namespace vx::timber {
namespace {

// Checks how a grade number becomes material values, a group and a name. Grade lines are built in
// memory in the file's fixed columns, parsed by GradeFile and read back through Pimmat, which
// fills its outputs and returns a status. The suite's own grade file is then compared with the
// built-in table of the old numbering. Pimholz takes its texts from mask lines, so the mask reader
// is tested as well, first on a small text with awkward cases and then on the suite's masks.
const std::filesystem::path kSuite = std::filesystem::path(VX_SOURCE_DIR) / "suite" / "p1w";

// A grade line in the file's columns; `e` goes into columns 65-70 as given.
std::string GradeLine(int grade, const std::string& e, const std::string& g,
                      const std::array<const char*, 8>& s) {
  // The line is blank up to column 163, the end of the last field, so a field that is not filled
  // reads as blanks and does not shift its neighbours.
  std::string line(163, ' ');
  // Columns count from 1 and include both ends. Short values are set to the right and long ones
  // lose their tail: "300." in columns 76-80 becomes " 300.".
  auto put = [&](int first, int last, const std::string& v) {
    const std::size_t w = static_cast<std::size_t>(last - first + 1);
    const std::string r = v.size() >= w ? v.substr(0, w) : std::string(w - v.size(), ' ') + v;
    line.replace(static_cast<std::size_t>(first - 1), w, r);
  };
  put(1, 2, std::to_string(grade));
  put(4, 24, "Test grade");
  put(65, 70, e);
  put(76, 80, "300.");
  put(88, 92, g);
  // These fields differ in width (3 or 4 characters), so a value with too many digits would be cut
  // without notice.
  const int cols[8][2] = {{99, 101}, {107, 110}, {114, 117}, {122, 125},
                          {131, 133}, {141, 143}, {151, 153}, {161, 163}};
  for (int i = 0; i < 8; ++i) put(cols[i][0], cols[i][1], s[static_cast<std::size_t>(i)]);
  return line;
}

// The outputs start at -1, a value no test expects as a result, so an output that was not written
// can be recognised. The factor starts at 0.8 because Pimmat both reads and sets it.
struct Out {
  float g = -1, gUsed = -1, e = -1, ep = -1, factor = 0.8f;
  float allow[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

GradeStatus Call(const GradeFile& f, int grade, int flag, Out& o) {
  // The 1 before the file selects the new grade numbers, which are looked up in `f`. With 0 the
  // built-in table is used instead.
  return Pimmat(grade, o.g, o.gUsed, o.e, o.ep, o.allow, flag, o.factor, 1, f);
}

TEST(Pimmat, GradeFileValues) {
  const std::array<const char*, 8> s3 = {"10.", " 8.5", "0.05", " 8.5", "2.", "0.9", "0.9", "1."};
  GradeFile f;
  f.Parse("# a comment line before the grade\r\n" + GradeLine(3, "10000.", "550.", s3) + "\r\n" +
          GradeLine(3, "99999.", "1.", s3) + "\r\n" +
          GradeLine(9, "10000", "500.", {"14.", "10.5", "0.2", "11.", "2.5", "0.9", "1.2", "1.6"}) + "\r\n" +
          GradeLine(2, "10000.", "500.", {"7.", "9.", "0.5", "6.", "2.", "0.9", "0.9", "0."}) + "\r\n");
  // Neither the comment line nor the second line of grade 3 counts as an error. The first line of
  // a grade wins silently.
  EXPECT_TRUE(f.warnings().empty());

  Out o;
  ASSERT_EQ(Call(f, 3, 0, o), GradeStatus::Ok);
  // Flag 0 sets the factor to 1, so the allowable values come back as they stand in the file.
  EXPECT_EQ(o.factor, 1.0f);
  const float want3[8] = {10, 8.5f, 0.05f, 8.5f, 2, 0.9f, 0.9f, 1};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(o.allow[i], want3[i]) << i;
  EXPECT_EQ(o.e, 10000.0f);  // the second line of grade 3 is never used
  EXPECT_EQ(o.g, 550.0f);
  // Grade 3 works with two thirds of its G: 550 x 0.6666667 = 366.66669. Grade 9 below keeps its
  // full G.
  EXPECT_EQ(o.gUsed, 366.66669f);

  Out p;
  ASSERT_EQ(Call(f, 3, 1, p), GradeStatus::Ok);
  EXPECT_EQ(p.factor, 0.8f);
  // With flag 1 the caller's factor stays and scales the allowable values, for example 10 x 0.8 =
  // 8. G and both moduli are not scaled.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(p.allow[i], 0.8f * want3[i]) << i;
  EXPECT_EQ(p.g, 550.0f);
  EXPECT_EQ(p.e, 10000.0f);
  EXPECT_EQ(p.ep, 300.0f);

  Out q;
  ASSERT_EQ(Call(f, 9, 0, q), GradeStatus::Ok);
  EXPECT_EQ(q.gUsed, q.g);
  EXPECT_EQ(q.e, 100.0f);  // "10000" without a point: two decimals implied

  Out r;
  ASSERT_EQ(Call(f, 2, 1, r), GradeStatus::Ok);
  // The file gives 9. and 0.5 here, yet the results are 0.8 x 4 = 3.2 and 0.8 x 0.05 = 0.04. Grade
  // 2 therefore does not pass these two file values on.
  EXPECT_FLOAT_EQ(r.allow[1], 3.2f);
  EXPECT_FLOAT_EQ(r.allow[2], 0.04f);

  Out u;
  // A grade without a line must leave every output alone, the factor included, so the caller never
  // works with half-filled values.
  EXPECT_EQ(Call(f, 6, 1, u), GradeStatus::GradeNotFound);
  EXPECT_EQ(u.g, -1.0f);
  EXPECT_EQ(u.e, -1.0f);
  EXPECT_EQ(u.factor, 0.8f);
  EXPECT_EQ(u.allow[0], -1.0f);

  GradeFile none;
  // A directory without a grade file gives a status of its own, so a missing file can be told from
  // a missing grade.
  none.LoadOnce(std::filesystem::path(::testing::TempDir()) / "no-grade-file-here");
  EXPECT_EQ(Call(none, 3, 1, u), GradeStatus::GradeFileMissing);
  EXPECT_EQ(u.e, -1.0f);
  // Grade 0 needs no file: no values, G kept.
  Out z;
  z.g = 600;
  ASSERT_EQ(Call(none, 0, 0, z), GradeStatus::Ok);
  EXPECT_EQ(z.g, 600.0f);
  EXPECT_EQ(z.gUsed, 600.0f * 0.6666667f);
  EXPECT_EQ(z.e, 0.0f);
  EXPECT_EQ(z.allow[7], 0.0f);
}

TEST(Pimmat, MalformedLinesAreSkippedAndReported) {
  const std::array<const char*, 8> s = {"10.", "8.5", "0.05", "8.5", "2.", "0.9", "0.9", "1."};
  std::string bad = GradeLine(3, "1x000.", "500.", s);
  GradeFile f;
  f.Parse("xx not a grade\n" + bad + "\n" + GradeLine(3, "10000.", "500.", s) + "\n", "MATHOLZ.DAT");
  ASSERT_EQ(f.warnings().size(), 2u);
  EXPECT_NE(f.warnings()[0].find("MATHOLZ.DAT, line 1"), std::string::npos) << f.warnings()[0];
  EXPECT_NE(f.warnings()[1].find("line 2"), std::string::npos) << f.warnings()[1];
  EXPECT_NE(f.warnings()[1].find("65-70"), std::string::npos) << f.warnings()[1];
  ASSERT_NE(f.Find(3), nullptr);
  EXPECT_EQ(f.Find(3)->ePar, 10000.0f);
}

TEST(Pimmat, OldNumberingUsesBuiltInTable) {
  GradeFile none;
  Out o;
  // The empty GradeFile shows that the old numbering needs no file. Its table ends at grade 8, so
  // 9 is not found.
  ASSERT_EQ(Pimmat(4, o.g, o.gUsed, o.e, o.ep, o.allow, 0, o.factor, 0, none), GradeStatus::Ok);
  EXPECT_EQ(o.e, 11000.0f);
  EXPECT_EQ(o.gUsed, 500.0f);
  EXPECT_FLOAT_EQ(o.allow[6], 1.2f);
  EXPECT_EQ(Pimmat(9, o.g, o.gUsed, o.e, o.ep, o.allow, 0, o.factor, 0, none), GradeStatus::GradeNotFound);
}

TEST(GradeFileOfSuite, HoldsEveryGradeAndMatchesTheTable) {
  GradeFile f;
  f.LoadOnce(kSuite);
  ASSERT_TRUE(f.present());
  // The message is built only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(f.warnings().empty()) << f.warnings().front();
  // Grades whose values are not confirmed have no line, so a column of
  // such a grade is refused instead of calculated.
  for (int g = 1; g <= 14; ++g) {
    const bool unconfirmed = g == 6 || g == 7 || g == 10 || g == 11;
    // Compares both ways: a line appearing for grade 6 fails just as a missing line for grade 3
    // does.
    EXPECT_EQ(f.Find(g) == nullptr, unconfirmed) << g;
  }
  // Grades of the built-in table carry its rows exactly.
  for (int old = 1; old <= 8; ++old) {
    // All eight old grades must lead to a grade that has a line, so none may map to one of the
    // four gaps.
    const GradeValues* v = f.Find(NewGradeNumber(old));
    ASSERT_NE(v, nullptr);
    const GradeValues& row = GradeTable(old);
    EXPECT_EQ(v->g, row.g) << old;
    EXPECT_EQ(v->ePar, row.ePar) << old;
    EXPECT_EQ(v->ePerp, row.ePerp) << old;
    for (std::size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(v->allow[i], row.allow[i]) << old << " " << i;
  }
}

TEST(Pimholz, GroupsNamesAndLetters) {
  MaskFileLines masks(kSuite);
  struct Case {
    int grade, group;
    const char* name;
    char letter;
  };
  // A grade carries either a name or a letter, and grade 0 neither. The names are padded to four
  // characters.
  const Case cases[] = {{13, 3, "    ", 'B'}, {0, 4, "    ", ' '}, {3, 1, "S10 ", ' '},
                        {1, 1, "S7  ", ' '}, {9, 2, "BS14", ' '}, {12, 3, "    ", 'A'}};
  for (const Case& c : cases) {
    std::int32_t group = 0;
    // Prefilled with x so that blanks in the result prove that Pimholz wrote them. The array has
    // no end mark, hence the explicit length when it is compared.
    char name[4] = {'x', 'x', 'x', 'x'};
    char letter = 'x';
    char scratch[80];
    std::memset(scratch, 'x', 80);
    std::string why;
    ASSERT_TRUE(Pimholz(c.grade, group, name, letter, scratch, masks, &why)) << why;
    EXPECT_EQ(group, c.group) << c.grade;
    EXPECT_EQ(std::string(name, 4), c.name) << c.grade;
    EXPECT_EQ(letter, c.letter) << c.grade;
    if (c.grade == 3) {
      EXPECT_EQ(std::string(scratch, 14), "Nadelholz S 10");
    }
  }
  std::int32_t group = 0;
  char name[4], letter, scratch[80];
  // Grade 15 lies past the last grade, 14. The reason pointer may be null.
  EXPECT_FALSE(Pimholz(15, group, name, letter, scratch, masks, nullptr));
}

TEST(MaskLines, ReaderFindsTheStoredElement) {
  // Masks stand between # lines and start with their number; + or - separates their elements. The
  // third number of an element's header is its line count. Mask 7 has its starred element in the
  // middle, mask 11 has no star and yields its last element, and mask 12 promises two lines but
  // ends after one.
  const std::string file =
      "a line outside any mask\n"
      "#\n    3\n    1 \n 1 1 2 80\nthree-a\nthree-b\n#\n"
      "    7\n    1\n 1 1 1 80\nfirst\n+\n    9*\n 1 1 2 80\nmarked-1\nmarked-2\n-\n"
      "    1\n 1 1 1 80\nlast\n#\n"
      "   11\n    1\n 1 1 1 80\nno star one\n-\n    2\n 1 1 1 80\nno star two\n#\n"
      "   12\n    1\n 1 1 2 80\nends early\n";
  std::string why;
  auto m7 = ParseMaskLines(file, 7, &why);
  ASSERT_TRUE(m7) << why;
  EXPECT_EQ((*m7)[0].substr(0, 8), "marked-1");
  EXPECT_EQ((*m7)[1].substr(0, 8), "marked-2");
  // Lines are padded to the full 80 columns, so callers can cut fixed columns without checking the
  // length.
  EXPECT_EQ((*m7)[0].size(), 80u);
  auto m11 = ParseMaskLines(file, 11, &why);
  ASSERT_TRUE(m11) << why;
  EXPECT_EQ((*m11)[0].substr(0, 11), "no star two");
  EXPECT_FALSE(ParseMaskLines(file, 12, &why));
  EXPECT_FALSE(ParseMaskLines(file, 5, &why));
  EXPECT_NE(why.find("not found"), std::string::npos);
}

TEST(MaskLines, SuiteMasksSupplyTheirLines) {
  MaskFileLines masks(kSuite);
  std::string why;
  auto m316 = masks.Lines("RUPEIN.MSK", 316, &why);
  ASSERT_TRUE(m316) << why;
  // The index is the grade number plus one: grade 0 is at 1, S10 (grade 3) at 4 and grade 14 at
  // 15.
  EXPECT_EQ((*m316)[1].substr(0, 6), "ohne  ");
  EXPECT_EQ((*m316)[4].substr(0, 6), "S10   ");
  EXPECT_EQ((*m316)[15].substr(0, 6), "LH C  ");
  auto in260 = masks.Lines("rupein.msk", 260, &why);
  auto out14 = masks.Lines("rupaus.msk", 14, &why);
  ASSERT_TRUE(in260 && out14) << why;
  // The input and output masks repeat the same texts, so a change in one has to be made in the
  // other.
  for (int i = 0; i < 14; ++i) EXPECT_EQ((*in260)[i].substr(0, 56), (*out14)[i].substr(0, 56)) << i;
  auto m1 = masks.Lines("rupein.msk", 1, &why);
  ASSERT_TRUE(m1) << why;
  // Hot keys of the delete, insert and HZ buttons are distinct letters.
  const char keys[3] = {(*m1)[0][2], (*m1)[1][1], (*m1)[2][1]};
  // isalpha needs the cast because a negative char, such as an umlaut in the DOS code page, is
  // undefined for it. The comparison below ignores case.
  for (char k : keys) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(k))) << k;
  EXPECT_NE(std::tolower(keys[0]), std::tolower(keys[1]));
  EXPECT_NE(std::tolower(keys[0]), std::tolower(keys[2]));
  EXPECT_NE(std::tolower(keys[1]), std::tolower(keys[2]));
}

}  // namespace
}  // namespace vx::timber
