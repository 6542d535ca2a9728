// The generated stroke font: its file layout, its coverage, one table for
// both drawing paths, and a picture of every glyph for a person to look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "runtime/seqfile.h"
#include "screen/metafile_view.h"
#include "screen/screen_drawer.h"
#include "screen/tests/drawing_fixture.h"

namespace vx::testing {
namespace {

// The characters of German engineering texts beside printable ASCII, in code page 850.
constexpr unsigned char kGerman[] = {0x84, 0x94, 0x81, 0x8E, 0x99, 0x9A, 0xE1, 0xF8, 0xFD, 0xFC, 0xF1, 0xE6, 0x9D};

// Reads the generated font from the build tree, so the font must have been built before these
// tests run.
std::string FontBytes() { return ReadAll(VX_BINARY_DIR "/suite/p1w/ZGRA.DAT"); }

TEST(GeneratedFont, FileLayout) {
  const std::string bytes = FontBytes();
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(bytes.front()), 75);
  EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 130);
  std::vector<std::string> records;
  ASSERT_TRUE(DecodeSeqFile(bytes, records).ok());
  // Two tables of equal size come first, then the strokes at two bytes each, hence the even
  // length.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].size(), 510u);
  EXPECT_EQ(records[1].size(), 510u);
  EXPECT_LE(records[2].size(), 2500u);
  EXPECT_EQ(records[2].size() % 2, 0u);
  // Record 1 in four blocks: three of 128 bytes that go on, the last of 126.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 129);
  // A full block takes 130 bytes, 128 of data and 2 of framing, so the fourth begins at 1 + 3 x
  // 130 = 391. The data adds up to 3 x 128 + 126 = 510.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1 + 3 * 130]), 126);
}

TEST(GeneratedFont, CoversTheCharactersOfTheTexts) {
  VectorFont f;
  ASSERT_TRUE(ParseVectorFont(FontBytes(), f).ok());
  std::vector<unsigned char> codes;
  for (int c = 32; c <= 126; ++c) codes.push_back(static_cast<unsigned char>(c));
  codes.insert(codes.end(), std::begin(kGerman), std::end(kGerman));
  for (unsigned char c : codes) {
    int b, e;
    GlyphRange(f, c, b, e);
    // The range runs from b up to but not including e. An empty one must stop the test, since
    // strokes[b] and strokes[e - 1] are read next.
    ASSERT_LT(b, e) << "code " << int(c);
    // Pen 1 draws from the previous point, and a glyph's first stroke has none of its own.
    EXPECT_NE(DecodeStroke(f.strokes[b]).pen, 1) << "code " << int(c) << " begins with a draw";
    // The last stroke only moves, to (60, 0), where the glyph ends on its base line.
    const Stroke last = DecodeStroke(f.strokes[e - 1]);
    EXPECT_NE(last.pen, 1) << "code " << int(c);
    EXPECT_EQ(last.dx, 60) << "code " << int(c);
    EXPECT_EQ(last.dy, 0) << "code " << int(c);
  }
  // Control characters have no strokes; an umlaut shares its letter's strokes.
  int b, e;
  GlyphRange(f, 8, b, e);
  EXPECT_EQ(b, e);
  for (auto [umlaut, letter] : {std::pair<unsigned char, unsigned char>{0x8E, 'A'}, {0x84, 'a'}, {0x99, 'O'}}) {
    int ub, ue, lb, le;
    GlyphRange(f, umlaut, ub, ue);
    GlyphRange(f, letter, lb, le);
    // The umlaut's range begins earlier and ends at the same stroke, so its letter is the tail of
    // it and is stored once.
    EXPECT_LT(ub, lb);
    EXPECT_EQ(ue, le);
  }
}

TEST_F(DrawingTest, BothDrawingPathsReadTheSameTables) {
  VectorFont codec;
  ASSERT_TRUE(ParseVectorFont(FontBytes(), codec).ok());
  metcom().conf5 = 1;
  Oinioli(0, 639, 0, 479, 0, 0);
  ASSERT_EQ(ReadVectorFont(), 0);
  // Both holders are compared with a separate parse of the same file, so neither can drift from
  // the other.
  for (const VectorFont* f : {&screenDrawer().font, &metaViewer().font}) {
    EXPECT_TRUE(f->loaded);
    EXPECT_EQ(f->first, codec.first);
    EXPECT_EQ(f->last, codec.last);
    EXPECT_EQ(f->strokes, codec.strokes);
    EXPECT_EQ(f->strokeCount, codec.strokeCount);
  }
  EXPECT_TRUE(host_.messages().empty());
}

TEST(FontFile, DamagedFilesAreRefused) {
  const std::string good = FontBytes();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no start byte", "x" + good.substr(1)},
      {"a length byte altered", good.substr(0, 1) + '\x05' + good.substr(2)},
      {"cut in the second table", good.substr(0, 700)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    VectorFont f;
    EXPECT_EQ(ParseVectorFont(c.bytes, f).code, IoCode::kDamaged) << c.what;
    EXPECT_FALSE(f.loaded) << c.what;
  }
  // A font without its stroke record has tables and no strokes.
  SeqFileWriter w;
  ASSERT_TRUE(w.write(std::string(510, '\x01')).ok());
  ASSERT_TRUE(w.write(std::string(510, '\0')).ok());
  VectorFont f;
  ASSERT_TRUE(ParseVectorFont(w.bytes(), f).ok());
  int b, e;
  GlyphRange(f, 'A', b, e);
  EXPECT_EQ(b, e);
}

TEST(GeneratedFont, PictureOfEveryGlyph) {
  VectorFont f;
  ASSERT_TRUE(ParseVectorFont(FontBytes(), f).ok());
  constexpr int kCell = 80, kPerRow = 16;
  QImage img(kPerRow * kCell, 16 * kCell, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  int drawn = 0;
  for (int c = 1; c <= 255; ++c) {
    int b, e;
    GlyphRange(f, static_cast<unsigned char>(c), b, e);
    // Code 65 lands in column 1 of row 4, with its origin at (90, 382).
    const int ox = (c % kPerRow) * kCell + 10, oy = (c / kPerRow) * kCell + 62;
    p.setPen(QColor(220, 220, 220));
    p.drawRect(ox, oy - 60, 60, 60);
    p.setPen(Qt::black);
    QPoint prev(ox, oy);
    for (int k = b; k < e; ++k) {
      const Stroke s = DecodeStroke(f.strokes[k]);
      // Stroke coordinates count from the glyph's origin, not from the previous point, and y is
      // subtracted because image rows run downward.
      const QPoint pt(ox + s.dx, oy - s.dy);
      if (s.pen == 1) {
        p.drawLine(prev, pt);
        ++drawn;
      }
      // Updated for moves as well, or the next line would start from the wrong point.
      prev = pt;
    }
  }
  // The painter must let go of the image before it is saved.
  p.end();
  EXPECT_GT(drawn, 500);
  EXPECT_TRUE(img.save(VX_BINARY_DIR "/tests/zgra_glyphs.png"));
}

}  // namespace
}  // namespace vx::testing
