/*
 * Draws on an in-memory 640 x 400 surface and checks it at two levels: the palette index of single
 * pixels, and the character and colours kept for each text cell. The fixture gives each test a
 * fresh surface, while within a test the colour, font, line style and graphics position stay set
 * and decide what later drawing calls do. Counting pixels over a larger area proves that nothing
 * was painted beyond the expected shape. The image tests call imageSize first, because the caller
 * owns the buffer that getImage fills and putImage reads.
 */
#include "platform/console/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace vx::console {
namespace {

// 80 x 25 cells of 8 x 16 pixels.
class SurfaceTest : public ::testing::Test {
 protected:
  SurfaceTest() : s(640, 400) {}
  // Palette entries are packed as 0xRRGGBB, so index 7 (0xC0C0C0) is passed as 192, 192, 192. The
  // surface gets only RGB values, and the tests rely on it mapping them back to the same index.
  void Colour(int index) {
    const std::uint32_t c = kPalette[index];
    s.setColourRgb(c >> 16, (c >> 8) & 0xFF, c & 0xFF);
  }
  // Both corners are included, so 0 to 639 is the full width. The corners must be in ascending
  // order: swapped ones give 0.
  int Count(int x1, int y1, int x2, int y2, std::uint8_t index) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += s.pixelIndex(x, y) == index;
    return n;
  }
  Surface s;
};

TEST_F(SurfaceTest, FilledRectangleIncludesBothCornersInEitherOrderAndColoursCoveredCells) {
  Colour(7);
  s.fillRect(31, 23, 8, 16);  // corners swapped
  EXPECT_EQ(s.pixelIndex(8, 16), 7);
  EXPECT_EQ(s.pixelIndex(31, 23), 7);
  EXPECT_EQ(s.pixelIndex(32, 23), 0);
  EXPECT_EQ(s.pixelIndex(31, 24), 0);
  // Columns 8 to 31 and rows 16 to 23 make 24 x 8 pixels. Counting the whole surface also catches
  // stray ones.
  EXPECT_EQ(Count(0, 0, 639, 399, 7), 24 * 8);
  EXPECT_EQ(s.pixel(10, 20), 0xC0C0C0u);
  // The cell centres of row 2 lie at y 24: not covered by rows 16-23.
  EXPECT_EQ(s.cell(2, 2).bg, 0);
  // Now y 24 is covered. The cell centres at x 12, 20 and 28 belong to columns 2 to 4; the next
  // one, at x 36, and the centres of row 3, at y 40, stay outside.
  s.fillRect(8, 16, 31, 31);
  for (int c = 2; c <= 4; ++c) EXPECT_EQ(s.cell(2, c).bg, 7) << c;
  EXPECT_EQ(s.cell(2, 5).bg, 0);
  EXPECT_EQ(s.cell(3, 2).bg, 0);
}

TEST_F(SurfaceTest, DrawingIsClippedToTheSurface) {
  Colour(12);
  s.fillRect(-50, -50, 2, 1);
  s.moveTo(-10, 399);
  s.lineTo(700, 399);
  // The rectangle keeps x 0 to 2 and y 0 to 1, which is 6 pixels; the line keeps the full width of
  // 640.
  EXPECT_EQ(Count(0, 0, 639, 399, 12), 3 * 2 + 640);
}

TEST_F(SurfaceTest, LineStyleRunsFromBit15AndRestartsAtEachLine) {
  Colour(15);
  EXPECT_EQ(s.setLineStyle(0xF0F0), 0xFFFF);  // the previous style comes back
  s.moveTo(0, 0);
  s.lineTo(19, 0);
  s.lineTo(19, 9);  // a new line: the style starts again at bit 15
  std::string row, column;
  for (int x = 0; x < 20; ++x) row += s.pixelIndex(x, 0) ? '#' : '.';
  for (int y = 0; y < 10; ++y) column += s.pixelIndex(19, y) ? '#' : '.';
  // The 16 bits of 0xF0F0 repeat after pixel 15, so pixels 16 to 19 are set again.
  EXPECT_EQ(row, "####....####....####");
  // Without the restart the column would go on at bit 11 and begin with four gaps.
  EXPECT_EQ(column, "####....##");
  int x, y;
  s.graphicsPosition(x, y);
  EXPECT_EQ(x, 19);
  EXPECT_EQ(y, 9);
  EXPECT_EQ(s.setLineStyle(0xFFFF), 0xF0F0);
}

TEST_F(SurfaceTest, DiagonalLineDrawsBothEndPoints) {
  Colour(14);
  s.moveTo(5, 5);
  s.lineTo(1, 1);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(s.pixelIndex(i, i), 14) << i;
  // Exactly five pixels: the diagonal has no extra steps beside it.
  EXPECT_EQ(Count(0, 0, 10, 10, 14), 5);
}

TEST_F(SurfaceTest, ImageBufferBeginsWithTheBitmapHeaderAndPalette) {
  const std::size_t size = s.imageSize(0, 0, 15, 15);
  std::vector<unsigned char> buf(size);
  ASSERT_TRUE(s.getImage(0, 0, 15, 15, buf));
  auto le32 = [&](std::size_t o) { return buf[o] | buf[o + 1] << 8 | buf[o + 2] << 16 | buf[o + 3] << 24; };
  EXPECT_EQ(buf[0], 'B');
  EXPECT_EQ(buf[1], 'M');
  EXPECT_EQ(static_cast<std::size_t>(le32(2)), size);
  // The pixels follow 14 bytes of file header, 40 of info header and 256 colour entries of 4
  // bytes. The colour table thus starts at byte 54 and entry 4 at 54 + 16.
  EXPECT_EQ(le32(10), 1078);
  EXPECT_EQ(le32(14), 40);
  EXPECT_EQ(le32(18), 16);
  EXPECT_EQ(le32(22), 16);
  EXPECT_EQ(buf[26], 1);
  EXPECT_EQ(buf[28], 8);
  // 16 rows of 16 bytes; a width divisible by four needs no row padding.
  EXPECT_EQ(le32(34), 256);
  // Entry 4 (dark red) as blue, green, red, 0.
  EXPECT_EQ(buf[54 + 16], 0);
  EXPECT_EQ(buf[54 + 17], 0);
  EXPECT_EQ(buf[54 + 18], 128);
  EXPECT_EQ(buf[54 + 19], 0);
  // A buffer even one byte short is refused.
  EXPECT_FALSE(s.getImage(0, 0, 15, 15, std::span(buf).first(size - 1)));
}

TEST_F(SurfaceTest, PutGivesBackThePixelsAndCellsTheGetTook) {
  Colour(1);
  s.fillRect(0, 0, 15, 15);
  // The font box equals one cell, so "A" and "B" fill columns 1 and 2 of row 1, and the put must
  // bring them to columns 3 and 4 of row 2.
  s.setFont("t'Terminal'h16w8");
  Colour(14);
  s.moveTo(0, 0);
  s.outText("AB");
  std::vector<unsigned char> buf(s.imageSize(0, 0, 15, 15));
  ASSERT_TRUE(s.getImage(0, 0, 15, 15, buf));
  std::vector<std::uint8_t> before;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) before.push_back(s.pixelIndex(x, y));

  // Move the image two cells right and one row down.
  ASSERT_TRUE(s.putImage(16, 16, buf, kPutCopy));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(s.pixelIndex(16 + x, 16 + y), before[y * 16 + x]);
  EXPECT_EQ(s.cell(2, 3).ch, 'A');
  EXPECT_EQ(s.cell(2, 4).ch, 'B');
  EXPECT_EQ(s.cell(2, 3).fg, 14);
  EXPECT_EQ(s.cell(2, 3).bg, 1);
}

TEST_F(SurfaceTest, PutActionsCombinePixelBytes) {
  struct Case { int action; std::uint8_t screen, image, result; };
  // In bits, 12 is 1100: AND with 0110 gives 4, OR with 0011 gives 15, XOR with 0110 gives 10.
  const Case cases[] = {
      {kPutCopy, 12, 3, 3}, {kPutAnd, 12, 6, 4}, {kPutOr, 12, 3, 15}, {kPutXor, 12, 6, 10}};
  for (const Case& c : cases) {
    // The image has to be taken before the screen colour is painted over the same square; only
    // then does the put combine two different values.
    Colour(c.image);
    s.fillRect(0, 0, 3, 3);
    std::vector<unsigned char> buf(s.imageSize(0, 0, 3, 3));
    ASSERT_TRUE(s.getImage(0, 0, 3, 3, buf));
    Colour(c.screen);
    s.fillRect(0, 0, 3, 3);
    ASSERT_TRUE(s.putImage(0, 0, buf, c.action));
    EXPECT_EQ(s.pixelIndex(2, 2), c.result) << "action " << c.action;
  }
}

TEST_F(SurfaceTest, ImageReachingOutsideIsClippedAndBadBuffersAreRefused) {
  Colour(9);
  s.fillRect(630, 390, 639, 399);
  // Only 10 x 10 of these 20 x 20 pixels lie on the surface. The get still succeeds, and the put
  // restores just those 100.
  std::vector<unsigned char> buf(s.imageSize(630, 390, 649, 409));
  ASSERT_TRUE(s.getImage(630, 390, 649, 409, buf));
  Colour(0);
  s.fillRect(0, 0, 639, 399);
  ASSERT_TRUE(s.putImage(630, 390, buf, kPutCopy));
  EXPECT_EQ(Count(620, 380, 639, 399, 9), 100);

  // 1100 bytes hold the headers and palette (1078) but only 22 bytes of pixels.
  std::vector<unsigned char> cut(buf.begin(), buf.begin() + 1100);
  EXPECT_FALSE(s.putImage(0, 0, cut, kPutCopy));
  std::vector<unsigned char> huge = buf;
  // Bytes 18 and 19 are the low half of the width, which becomes 65535 and claims far more pixels
  // than the buffer holds.
  huge[18] = 0xFF;
  huge[19] = 0xFF;
  EXPECT_FALSE(s.putImage(0, 0, huge, kPutCopy));
  EXPECT_FALSE(s.putImage(0, 0, buf, 2));  // no such action
}

TEST_F(SurfaceTest, HeaderRewriteKeepsTheBufferValid) {
  Colour(5);
  s.fillRect(0, 0, 9, 9);
  std::vector<unsigned char> buf(s.imageSize(0, 0, 9, 9));
  ASSERT_TRUE(s.getImage(0, 0, 9, 9, buf));
  // The save path rewrites the header and the first 16 colour entries.
  for (int i = 0; i < 16; ++i) {
    buf[54 + 4 * i] = kPalette[i] & 0xFF;
    buf[55 + 4 * i] = (kPalette[i] >> 8) & 0xFF;
    buf[56 + 4 * i] = kPalette[i] >> 16;
  }
  Colour(0);
  s.fillRect(0, 0, 9, 9);
  ASSERT_TRUE(s.putImage(20, 0, buf, kPutCopy));
  // The last pixel of the moved 10 x 10 square still has its index, since the rewrite touched
  // colour entries and not pixel data.
  EXPECT_EQ(s.pixelIndex(29, 9), 5);
}

TEST_F(SurfaceTest, TextSitsAtTheGraphicsPositionOnATransparentBackground) {
  Colour(2);
  s.fillRect(0, 0, 639, 399);
  ASSERT_EQ(s.setFont("t'Terminal'h16w8"), 0);
  Colour(15);
  s.moveTo(8, 16);
  s.outText("\xDB");  // full block in code page 850
  EXPECT_EQ(Count(8, 16, 15, 31, 15), 8 * 16);
  EXPECT_EQ(s.pixelIndex(7, 16), 2);
  EXPECT_EQ(s.pixelIndex(16, 20), 2);
  // The block moved the graphics position on by one box width, so this blank covers x 16 to 23.
  s.outText(" ");  // a blank paints nothing, and leaves the background
  EXPECT_EQ(Count(16, 16, 23, 31, 2), 8 * 16);
  EXPECT_EQ(s.cell(2, 2).ch, 0xDB);
  EXPECT_EQ(s.cell(2, 2).fg, 15);
  EXPECT_EQ(s.cell(2, 2).bg, 2);
}

TEST_F(SurfaceTest, GlyphsScaleToTheFontBox) {
  Colour(15);
  ASSERT_EQ(s.setFont("t'Terminal'h32w16"), 0);
  s.moveTo(0, 0);
  s.outText("\xDB");
  EXPECT_EQ(Count(0, 0, 15, 31, 15), 16 * 32);
  EXPECT_EQ(s.pixelIndex(16, 0), 0);
  // The box centre (8, 16) lies in the cell of row 2, column 2.
  EXPECT_EQ(s.cell(2, 2).ch, 0xDB);
  // The box also covers this cell, but only the cell under its centre takes the character.
  EXPECT_EQ(s.cell(1, 1).ch, ' ');
  EXPECT_EQ(s.setFont("t'Terminal'w8"), -1);  // no height: refused, the font stays
  EXPECT_EQ(s.font().height, 32);
}

TEST_F(SurfaceTest, FaceDecidesTheCodePageOfTheBytes) {
  // Byte 0x81 is "ü" in code page 850 and has no character in Windows-1252;
  // byte 0xFC is "ü" in Windows-1252 and superscript three in code page 850.
  s.setGrid(0, 0, 8, 16, 25);
  ASSERT_EQ(s.setFont("t'Terminal'h16w8"), 0);
  s.moveTo(0, 0);
  s.outText("\x81\xFC");
  ASSERT_EQ(s.setFont("t'Arial'h16w8"), 0);
  s.outText("\xFC");
  // Each of the three characters takes two bytes in UTF-8, hence six.
  EXPECT_EQ(s.rowText(1).substr(0, 6), "\xC3\xBC\xC2\xB3\xC3\xBC");  // "ü³ü"
  // Cells hold code page 850: the 0xFC written in the second face is stored as 0x81.
  EXPECT_EQ(s.cell(1, 3).ch, 0x81);
}

TEST_F(SurfaceTest, FontDescriptionsParse) {
  struct Case { const char* desc; bool ok; const char* face; int h, w; bool cp850; };
  // A missing width becomes half the height (12 gives 6), while an unclosed face name or an empty
  // description is refused.
  const Case cases[] = {
      {"t'Terminal'h8w8b", true, "Terminal", 8, 8, true},
      {"t'Courier New'h18w10", true, "Courier New", 18, 10, false},
      {"t'Terminal'h18w8b", true, "Terminal", 18, 8, true},
      {"h12", true, "", 12, 6, false},
      {"t'Terminal", false, "", 0, 0, false},
      {"", false, "", 0, 0, false},
  };
  for (const Case& c : cases) {
    FontSpec f;
    ASSERT_EQ(ParseFontSpec(c.desc, f), c.ok) << c.desc;
    if (!c.ok) continue;
    EXPECT_EQ(f.face, c.face) << c.desc;
    EXPECT_EQ(f.height, c.h) << c.desc;
    EXPECT_EQ(f.width, c.w) << c.desc;
    EXPECT_EQ(f.cp850, c.cp850) << c.desc;
  }
}

TEST_F(SurfaceTest, DumpWritesRowsAndImage) {
  s.setFont("t'Terminal'h16w8");
  Colour(15);
  s.moveTo(0, 16 * 24);
  // The literal is split because "b" and "e" are hex digits and would be read as part of the
  // escape.
  s.outText("\x9A" "bersicht");  // "Übersicht"
  const std::string base = ::testing::TempDir() + "/vx_surface_dump";
  ASSERT_TRUE(s.dump(base));
  std::FILE* f = std::fopen((base + ".txt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // 80 cells of at most 3 UTF-8 bytes fit with room to spare; a line longer than the buffer would
  // be counted more than once.
  char line[400];
  int n = 0;
  std::string last;
  while (std::fgets(line, sizeof line, f)) ++n, last = line;
  std::fclose(f);
  EXPECT_EQ(n, 25);
  EXPECT_EQ(last.substr(0, 10), "\xC3\x9C" "bersicht");
  QImage png(QString::fromStdString(base + ".png"));
  EXPECT_EQ(png.width(), 640);
  EXPECT_EQ(png.height(), 400);
}

}  // namespace
}  // namespace vx::console
