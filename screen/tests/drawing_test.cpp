// The drawing layer writing the text metafile.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "runtime/program_end.h"
#include "screen/drawing.h"
#include "screen/tests/drawing_fixture.h"

namespace vx::testing {
namespace {

class MetafileTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // A page of 240 x 180 so that margins are plot units.
    SetBconfLine(5, "  1 180 240 1 180 240");
  }
  // A drawing of its own: the process's remembered pen and line type are
  // cleared first unless keep is set.
  std::vector<std::string> Draw(const std::function<void()>& body, bool keep = false) {
    if (!keep) metcom().pen = metcom().lineType = 0;
    const float margin = 3;
    Metini(20, "TEST.MET", 8, margin, margin, margin, margin);
    body();
    Metend();
    return Lines("TEST.MET");
  }
};

TEST_F(MetafileTest, HeadPageAndWindowFromTheMargins) {
  const auto l = Draw([] {});
  ASSERT_GE(l.size(), 14u);
  EXPECT_EQ(l[0], "ANFANG METAFILE");
  EXPECT_EQ(l[1], "0 0");
  EXPECT_EQ(l[2], " 1");
  EXPECT_EQ(l[3], "92.12598 68.50394");
  EXPECT_EQ(l[4], " 2");
  EXPECT_EQ(l[5], "3. 237. 3. 177.");
  EXPECT_EQ(l[6], "91");
  EXPECT_EQ(l[7], " 1");
  EXPECT_EQ(l[8], " 9");
  // Size factor: the larger side of the window over 25.4.
  EXPECT_EQ(l[9], "9.212599 9.212599 0");
  EXPECT_EQ(Records(l, 10), "13| 1|14| 1");
  // The page area inside the margins went back into bconf as values 6 to 9.
  std::int32_t s = 0;
  project::Lbconf(s, 21);
  EXPECT_EQ(project::BconfValue(6), 4);
  EXPECT_EQ(project::BconfValue(7), 177);
  EXPECT_EQ(project::BconfValue(8), 237);
  EXPECT_EQ(project::BconfValue(9), 4);
  // The file's lines end with CR LF.
  EXPECT_EQ(ReadAll("TEST.MET").substr(0, 17), "ANFANG METAFILE\r\n");
}

TEST_F(MetafileTest, SecondDrawingStartsWithoutPenAndLineType) {
  Draw([] {});
  const auto l = Draw([] { Mpen(1); }, true);
  EXPECT_EQ(Records(l, 8), " 9|9.212599 9.212599 0");
}

TEST(Mcreal, CompactsTheValueLine) {
  struct Case {
    std::vector<float> v;
    const char* line;
  } cases[] = {
      {{1.0f, 0.0f, -2.5f}, "1. 0 -2.5"},
      {{1.0e8f}, "0.1000000E+09"},
      {{0.25f, -0.5f, 100.0f}, "0.25 -0.5 100."},
      {{6.2831853f, 3.1415927f}, "6.283185 3.141593"},
      {{-1.0e-9f}, "-0.1000000E-08"},
  };
  for (const Case& c : cases) EXPECT_EQ(McrealLine(c.v), c.line);
}

TEST_F(MetafileTest, RecordsOfThePrimitives) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    const char* records;
  } cases[] = {
      {"pen twice", [] { Mpen(3); Mpen(3); }, "13| 3"},
      {"line type back and forth", [] { Mltype(2); Mltype(2); Mltype(1); }, "14| 2|14| 1"},
      {"blank text", [] { Mcplot("    ", 4, 0, "", 0); }, ""},
      {"count 0", [] { Mcplot("ABC", 0, 0, "", 0); }, ""},
      {"text", [] { Mcplot("Wand", 4, 0, "", 0); }, " 8| 4|Wand"},
      {"integer format", [] { Mcplot("", 3, 42.7f, "(I3)", 4); }, " 8| 3| 42"},
      {"real format", [] { Mcplot("", 6, 1.255f, "(F6.2)", 6); }, " 8| 6|  1.25"},
      {"moves and draws", [] { Mmove(1, 2); Mplot(3, 4); Mimove(5, 6); Miplot(7, 8); },
       " 4|1. 2.| 6|3. 4.| 7|5. 6.| 5|7. 8."},
      {"box", [] { Mbox(10, 20, 30, 40, 0); }, " 4|10. 20.| 5|30. 0| 5|0 40.| 5|-30. 0| 5|0 -40."},
      {"colour", [] { Msetfa(12); }, " 140|  12"},
      {"colour word", [] { Msetco(3); }, ""},
      {"circle", [] { Mcirc(5, 10, 20, 3, 4, 0, 6.2831853f, 0.5f); },
       "15|5. 10. 20. 3. 4. 0 6.283185 28.64789"},
      {"window", [] { Mscale(0, 240, 0, 180); }, " 2|0 240. 0 180."},
      {"size", [] { Mcsize(2, 3, 0.5f); }, " 9|18.4252 27.6378 0.5"},
  };
  for (const Case& c : cases) {
    const auto l = Draw(c.draw);
    EXPECT_EQ(Records(l, 14), c.records) << c.what;
  }
}

TEST_F(MetafileTest, DrawingAngleRotatesPointsAndBoxesRestoreIt) {
  const auto l = Draw([] {
    Msetwi(1.5707964f);
    Mmove(1, 0);
    Mbox(0, 0, 2, 1, 0);
  });
  // Msetwi writes the character size with the new angle.
  ASSERT_GE(l.size(), 18u);
  EXPECT_EQ(l[14], " 9");
  EXPECT_EQ(l[15], "9.212599 9.212599 1.570796");
  EXPECT_EQ(l[16], " 4");
  float x = 0, y = 0;
  ASSERT_EQ(std::sscanf(l[17].c_str(), "%f %f", &x, &y), 2) << l[17];
  EXPECT_LT(std::fabs(x), 1e-6f);
  EXPECT_EQ(y, 1.0f);
  EXPECT_EQ(metcom().angle, 1.5707964f);
}

TEST_F(MetafileTest, WorldWindowIsScaledIsotropicallyAndCentred) {
  Metini(20, "TEST.MET", 8, 0, 0, 0, 0);
  Mwscal(0, 10, 0, 5, 0, 100, 0, 100, 0);
  EXPECT_EQ(metcom().sx, 10.0f);
  EXPECT_EQ(metcom().sy, 10.0f);
  float px, py;
  Mwtran(0, 0, px, py);
  EXPECT_EQ(px, 0.0f);
  EXPECT_EQ(py, 25.0f);
  Mwtran(10, 5, px, py);
  EXPECT_EQ(px, 100.0f);
  EXPECT_EQ(py, 75.0f);
  float wx, wy;
  Mtranw(50, 50, wx, wy);
  EXPECT_EQ(wx, 5.0f);
  EXPECT_EQ(wy, 2.5f);
  // Anisotropic, and clamped to the plot window.
  Mwscal(0, 10, 0, 5, -20, 100, 0, 300, 1);
  EXPECT_EQ(metcom().vx1, 0.0f);
  EXPECT_EQ(metcom().vy2, 180.0f);
  EXPECT_EQ(metcom().sx, 10.0f);
  EXPECT_EQ(metcom().sy, 36.0f);
  // A world window without height keeps the scales.
  Mwscal(0, 10, 3, 3, 0, 100, 0, 100, 0);
  EXPECT_EQ(metcom().sx, 10.0f);
  EXPECT_EQ(metcom().sy, 36.0f);
  // With a drawing angle, world points still land where the transform puts them.
  Msetwi(0.7f);
  Mwscal(0, 10, 0, 5, 0, 100, 0, 100, 0);
  const auto before = metcom().angle;
  WorldMove(10, 5);
  Metend();
  const auto l = Lines("TEST.MET");
  float x = 0, y = 0;
  ASSERT_EQ(std::sscanf(l.back().c_str(), "%f %f", &x, &y), 2);
  EXPECT_NEAR(x, 100.0f, 1e-3f);
  EXPECT_NEAR(y, 75.0f, 1e-3f);
  EXPECT_EQ(metcom().angle, before);
}

TEST_F(MetafileTest, FixtureDrawingMatchesTheKeptFile) {
  Metini(20, "FIXTURE.MET", 11, 3, 3, 3, 3);
  DrawFixture();
  Metend();
  const std::string expected = ReadAll(VX_TEST_DATA "/tests/data/drawing_fixture.met");
  EXPECT_FALSE(expected.empty());
  const std::string actual = ReadAll("FIXTURE.MET");
  EXPECT_EQ(actual, expected);
  if (actual != expected) (void)WriteFileAtomic(std::filesystem::temp_directory_path() / "drawing_fixture.met", actual);
}

TEST_F(MetafileTest, MetafileThatCannotBeWrittenEndsWithAnError) {
  try {
    Metini(20, "NODIR\\TEST.MET", 14, 3, 3, 3, 3);
    FAIL() << "no program end";
  } catch (const ProgramEnd& e) {
    EXPECT_NE(e.status(), 0);
  }
  ASSERT_FALSE(host_.messages().empty());
  EXPECT_NE(host_.messages().back().text.find("TEST.MET"), std::string::npos);
}

// Dimension chains.

TEST(DimensionText, NumberFormats) {
  struct Case {
    float v;
    int mode;
    const char* text;
    const char* raised;
  } cases[] = {
      {1.245f, 1, "1.24", "5"}, {0.245f, 1, "24", "5"}, {0.05f, 1, "05", ""},   {2.0f, 1, "2.00", ""},
      {24.0f, 2, "24", ""},     {24.5f, 2, "24.5", ""}, {0.5f, 2, "5", ""},     {2.4f, 3, "2.4", ""},
      {2.0f, 3, "2", ""},       {1.255f, 3, "1.25", ""}, {1.257f, 4, "1.26", ""}, {12.5f, 0, "12.50", ""},
  };
  for (const Case& c : cases) {
    const DimensionText t = DimensionValueText(c.v, c.mode);
    EXPECT_EQ(t.text, c.text) << c.v << " mode " << c.mode;
    EXPECT_EQ(t.raised, c.raised) << c.v << " mode " << c.mode;
  }
}

TEST_F(MetafileTest, ChainOfNothingDrawsNothingAndKeepsTheAngle) {
  const float pieces[2] = {2, -3};
  const auto l = Draw([&] {
    Msetwi(0.25f);
    Mmasli(pieces, 2, 10, 10, 0.5f, 1, 1, 1, 5);
    EXPECT_EQ(metcom().angle, 0.25f);
  });
  // Only the character size of the chain's set-up.
  EXPECT_EQ(Records(l, 16), " 9|9.212599 9.212599 0.75");
}

TEST_F(MetafileTest, ChainTextsTicksAndOverallDimension) {
  const float one[1] = {20};
  auto l = Draw([&] { Mmasli(one, 1, 10, 10, 0, 0.01f, 1, 1, 5); });
  std::string r = Records(l, 14);
  // A single piece: no overall dimension, one line at the chain.
  EXPECT_EQ(r.find("|1.5|"), std::string::npos);
  EXPECT_EQ(r.substr(0, 61), " 9|9.212599 9.212599 0| 4|8.5 10.| 5|23. 0| 4|10. 8.5| 5|0 3.");
  // Value 0.2 in mode 1: "20" centred over the piece at h + 2, no raised digit.
  EXPECT_NE(r.find(" 4|17.46 12.| 8| 2|20"), std::string::npos) << r;

  const float two[2] = {20, 30};
  l = Draw([&] { Mmasli(two, 2, 10, 10, 0, 1, 0, 1, 5); });
  r = Records(l, 14);
  // Extension lines, then the overall dimension with its end tick and dot at x0 + total.
  EXPECT_NE(r.find(" 4|10. 15.| 6|10. 10.| 4|60. 10.| 6|60. 15.| 4|8.5 15.| 5|53. 0"), std::string::npos) << r;
  EXPECT_NE(r.find(" 4|60. 13.5| 5|0 3.|15|60. 60. 15. 0.4 0.4 0 6.283185 0"), std::string::npos) << r;
  EXPECT_EQ(r.find("| 8|"), std::string::npos);  // no texts
}

TEST_F(MetafileTest, RaisedThirdDecimal) {
  const float one[1] = {1.245f};
  const auto l = Draw([&] { Mmasli(one, 1, 10, 10, 0, 1, 1, 1, 0); });
  const std::string r = Records(l, 14);
  // "1.24" at x = 10 + 0.6225 - 5.08, then "5" at x + 4 x 2.54, h + 3.27.
  EXPECT_NE(r.find(" 4|5.5425 12.| 8| 4|1.24| 4|15.7025 13.27| 8| 1|5"), std::string::npos) << r;
}

}  // namespace
}  // namespace vx::testing
