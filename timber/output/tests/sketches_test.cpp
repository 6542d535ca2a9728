// The sketches against a recording drawing layer: the result sketch of a
// battened column to scale, the type pictograms of connectors and four
// chords, and the next free drawing file.
#include "timber/output/sketches.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "screen/drawing.h"
#include "timber/output/tests/list_fixture.h"

namespace vx::timber::output {
namespace {

// Runs the sketch routines against a drawing layer that keeps its calls in memory, then compares
// the recorded boxes, lines, points and texts with hand-worked coordinates. Kolbaz is given a
// column record and picks the drawing file itself, so those tests also check the returned name and
// the status. Rup_typ draws into a page that is already open, so its test opens the page and sets
// the window first. Recorded coordinates are in the units of the window last set: metres for the
// result sketch, page units for the pictograms. The position number and the drawing count live in
// the shared compos() record, which the tests set before drawing.
struct Box {
  int pen;
  float x, y, w, h;
};
struct Line {
  int pen, type;
  float x1, y1, x2, y2;
};

class Recorder : public SketchDrawing {
 public:
  void Metini(std::int32_t, std::string_view name, std::int32_t n, float, float, float, float) override {
    // The name is cut to the length passed with it, so a wrong count shows up as a wrong file
    // name. An empty `file` afterwards means that no drawing was opened.
    file = std::string(name.substr(0, static_cast<std::size_t>(n)));
    metcom().x1 = metcom().y1 = 0;
    metcom().x2 = 240;
    metcom().y2 = 180;
    metcom().angle = 0;
  }
  std::int32_t Metend() override {
    ended = true;
    return 0;
  }
  void Mwscal(float wx1, float wx2, float wy1, float wy2) override {
    window = {wx1, wx2, wy1, wy2};
    // This is the one override that also calls the base class, so the base still sees the window
    // change. The others replace the base behaviour completely.
    SketchDrawing::Mwscal(wx1, wx2, wy1, wy2);
  }
  void Mwbox(std::int32_t pen, std::int32_t, float x, float y, float w, float h) override {
    boxes.push_back({pen, x, y, w, h});
  }
  void Mwline(std::int32_t pen, std::int32_t type, float x1, float y1, float x2, float y2) override {
    lines.push_back({pen, type, x1, y1, x2, y2});
  }
  void Mmove(float x, float y) override { moves.push_back({x, y}); }
  // Texts are kept with their padding, so a search must include the trailing blanks.
  void Mcplot(std::string_view text, std::int32_t) override { texts.emplace_back(text); }
  void Mcsize(float, float) override {}
  void Mmasli(std::span<const float> l, float, float, float, float, std::int32_t, std::int32_t) override {
    // The lengths are copied because a span only views the caller's memory, which may be gone when
    // the test looks.
    chains.emplace_back(l.begin(), l.end());
  }
  // Proves that a matching box exists, whatever the order of drawing. Extra boxes go unnoticed.
  bool HasBox(int pen, float x, float y, float w, float h) const {
    for (const Box& b : boxes)
      if (b.pen == pen && Near(b.x, x) && Near(b.y, y) && Near(b.w, w) && Near(b.h, h)) return true;
    return false;
  }
  // The tolerance is absolute: 0.0001 in window units, a tenth of a millimetre in the result
  // sketch.
  static bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

  std::string file;
  bool ended = false;
  std::vector<float> window;
  std::vector<Box> boxes;
  std::vector<Line> lines;
  std::vector<std::pair<float, float>> moves;
  std::vector<std::string> texts;
  std::vector<std::vector<float>> chains;
};

class Sketches : public testing::ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    project::compos().number = 1;
  }
};

TEST_F(Sketches, ResultSketchOfABattenedColumnToScale) {
  ColumnRecord rec;
  // Three parts of 8 cm with two gaps of 10 cm give M = 3 x 8 + 2 x 10 = 44 cm. A quarter of M
  // free on both sides makes the window 1.5 x 0.44 = 0.66 m.
  rec.C(83) = 'B';
  rec.N(3) = 3;
  rec.R(27) = 16;
  rec.R(24) = 8;
  rec.R(23) = 10;
  rec.R(28) = 3;
  Recorder d;
  std::int32_t status = 0;
  EXPECT_EQ(Kolbaz(rec, status, d), "dat0001.101");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.file, "C:\\VENDRIX\\W1\\D1\\dat0001.101");
  ASSERT_EQ(d.window.size(), 4u);
  EXPECT_TRUE(Recorder::Near(d.window[1], 0.66f) && Recorder::Near(d.window[3], 0.66f));
  // The axis through the section starts one tick (0.66 / 35) before it.
  ASSERT_FALSE(d.lines.empty());
  EXPECT_NEAR(d.lines[0].x1, 0.36f - 0.018857f, 1e-5f);
  EXPECT_EQ(d.lines[0].type, 5);
  // The parts are 16 cm wide and 8 cm high. They repeat every 8 + 10 = 18 cm from the lower
  // margin: 0.11, 0.29, 0.47.
  for (float y : {0.11f, 0.29f, 0.47f}) EXPECT_TRUE(d.HasBox(6, 0.36f, y, 0.16f, 0.08f)) << y;
  // The battens are 3 cm thick and lie against both sides of the parts: 0.36 - 0.03 = 0.33 on the
  // left, 0.36 + 0.16 = 0.52 on the right. Their 0.44 height covers the whole section.
  EXPECT_TRUE(d.HasBox(1, 0.33f, 0.11f, 0.03f, 0.44f));
  EXPECT_TRUE(d.HasBox(1, 0.52f, 0.11f, 0.03f, 0.44f));
  // A quarter of M (0.11) free to the right, below and above the drawn
  // members.
  float right = 0, top = 0, bottom = 1;
  // The extremes are taken over the boxes of every pen, so a stray box would change a margin.
  // `bottom` starts at 1, above the window's top edge of 0.66.
  for (const Box& b : d.boxes) {
    right = std::max(right, b.x + b.w);
    top = std::max(top, b.y + b.h);
    bottom = std::min(bottom, b.y);
  }
  EXPECT_NEAR(d.window[1] - right, 0.11f, 1e-5f);
  EXPECT_NEAR(d.window[3] - top, 0.11f, 1e-5f);
  EXPECT_NEAR(bottom - d.window[2], 0.11f, 1e-5f);
  // The value lines of h, a, b and t at the page point (20, y).
  std::vector<std::pair<float, float>> values;
  for (const auto& m : d.moves)
    if (m.first == 20) values.push_back(m);
  ASSERT_EQ(values.size(), 4u);
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].second, 80 - 10 * static_cast<float>(i)) << i;
  EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), " h  =   8.00 cm     "), d.texts.end());
  EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), " t  =   3.00 cm     "), d.texts.end());
  // Part width, both battens, three parts and two gaps are dimensioned.
  EXPECT_EQ(d.chains.size(), 8u);
}

TEST_F(Sketches, NextFreeDrawingKeepsEarlierSketches) {
  // The file of number 101 exists beforehand, so Kolbaz has to move on to 102 and leave the first
  // line of 101 as it was.
  Write("drive-c/VENDRIX/W1/D1/dat0001.101", {"ANFANG METAFILE"});
  ColumnRecord rec;
  rec.C(83) = 'A';
  rec.N(3) = 2;
  rec.R(27) = rec.R(24) = rec.R(23) = 10;
  Recorder d;
  std::int32_t status = 0;
  EXPECT_EQ(Kolbaz(rec, status, d), "dat0001.102");
  EXPECT_EQ(ReadLines("drive-c/VENDRIX/W1/D1/dat0001.101").front(), "ANFANG METAFILE");
}

TEST_F(Sketches, NoDrawingNumberLeftDrawsNothingAndKeepsTheFailure) {
  // The position's drawings have reached the last file kind (999).
  project::compos().values[0] = 899;
  ColumnRecord rec;
  rec.C(83) = 'A';
  rec.N(3) = 2;
  rec.R(27) = rec.R(24) = rec.R(23) = 10;
  Recorder d;
  std::int32_t status = 0;
  EXPECT_EQ(Kolbaz(rec, status, d), "");
  EXPECT_EQ(status, kNoFreeDrawing);
  EXPECT_TRUE(d.file.empty());
  EXPECT_TRUE(d.boxes.empty());
  // An earlier failure of the run stays the run's status.
  status = 7;
  // The count is set again so that the second call starts from the exhausted state whatever the
  // first one left there.
  project::compos().values[0] = 899;
  Kolbaz(rec, status, d);
  EXPECT_EQ(status, 7);
}

TEST(TypeSketch, ConnectorsAndChords) {
  ColumnRecord e;
  e.C(83) = 'E';
  e.N(3) = 3;
  Recorder d;
  d.Metini(0, "", 0, 0, 0, 0, 0);
  // A window as large as the page (240 by 180) makes window and page units the same, so the
  // expected values can be read as page positions.
  d.Mwscal(0, 240, 0, 180);
  Rup_typ(e, d);
  // The parts are 15 high with gaps of 20. They run from 52.5 to 137.5, which is the 85 of the
  // outline box checked next.
  for (float y : {52.5f, 87.5f, 122.5f}) EXPECT_TRUE(d.HasBox(5, 160, y, 40, 15)) << y;
  EXPECT_TRUE(d.HasBox(1, 160, 52.5f, 40, 85));
  // Every connector is centred on a contact face: 65.5 + 2 = 67.5 is the top of the first part and
  // 85.5 + 2 = 87.5 the bottom of the second.
  for (float y : {65.5f, 85.5f, 100.5f, 120.5f}) EXPECT_TRUE(d.HasBox(2, 172, y, 16, 4)) << y;
  // The bolt has to be the last line drawn. It stands on the centre line x = 180 and projects 2
  // beyond the parts at both ends.
  const Line& bolt = d.lines.back();
  EXPECT_EQ(bolt.pen, 3);
  EXPECT_FLOAT_EQ(bolt.x1, 180);
  EXPECT_FLOAT_EQ(bolt.y1, 50.5f);
  EXPECT_FLOAT_EQ(bolt.y2, 139.5f);

  // Type H shows the same four chords for N(3) = 2 and 4, placed symmetrically about (180, 95).
  for (int m : {2, 4}) {
    ColumnRecord h;
    h.C(83) = 'H';
    h.N(3) = m;
    Recorder r;
    r.Metini(0, "", 0, 0, 0, 0, 0);
    r.Mwscal(0, 240, 0, 180);
    Rup_typ(h, r);
    for (const auto& [x, y] : {std::pair{147.0f, 60.0f}, {198.0f, 60.0f}, {198.0f, 110.0f}, {147.0f, 110.0f}})
      EXPECT_TRUE(r.HasBox(5, x, y, 15, 20)) << m << " " << x << " " << y;
  }
}

}  // namespace
}  // namespace vx::timber::output
