/*
 * Draws on an 8-bit indexed image and keeps a grid of 80-column text cells beside it, both guarded
 * by one mutex. Fills, text and image puts change pixels and cells together, while lines and
 * outlines change pixels alone. A public drawing method takes the lock, works through the private
 * helpers, which expect it to be held, and ends in changed(), which releases it before telling the
 * listener. The mutex is not recursive, so a method must not call a locking one while it holds the
 * lock. An image buffer carries a bitmap header, the pixel bytes, a cell count and the cell
 * records, so a put restores the text model too.
 */
#include "platform/console/surface.h"

#include "platform/console/glyphs.h"
#include "runtime/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace vx::console {

// Packed as 0xRRGGBB, so entry 1 is dark blue and entry 4 dark red. resize() copies them to table
// slots 0-15, where setColourRgb() finds them by exact match instead of using up a new slot.
const std::uint32_t kPalette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

namespace {

// Little-endian, written byte by byte so that neither alignment nor host byte order matters:
// 0x1234 is stored as 34 12.
void Put16(unsigned char* p, std::uint16_t v) {
  p[0] = v & 0xFF;
  p[1] = v >> 8;
}
void Put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}
// The top byte is widened to unsigned before its shift; as an int, a value of 128 or more would
// run into the sign bit.
std::uint32_t Get32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
// The cast restores the sign of cell offsets: bytes FF FF read as -1, not 65535.
std::int16_t Get16s(const unsigned char* p) {
  return static_cast<std::int16_t>(p[0] | (p[1] << 8));
}

// imageSize() counts with this size, getImage() writes the layout and putImage() reads it, so the
// three must change together.
constexpr std::size_t kCellRecord = 7;  // dx, dy (16 bits each), character, fg, bg

}  // namespace

// Finds a glyph by binary search, which needs kGlyphs sorted by code point. Without an exact
// match, control codes give a blank, and other characters give the glyph of U+FFFD, or a blank if
// the table lacks that too.
const GlyphEntry& GlyphOf(char32_t u) {
  auto find = [](char32_t c) -> const GlyphEntry* {
    const GlyphEntry* end = kGlyphs + kGlyphCount;
    const GlyphEntry* it = std::lower_bound(
        kGlyphs, end, c, [](const GlyphEntry& g, char32_t v) { return g.codePoint < v; });
    return it != end && it->codePoint == c ? it : nullptr;
  };
  if (const GlyphEntry* g = find(u)) return *g;
  // Static because the function returns a reference to it.
  static const GlyphEntry blank{0x20, {}};
  if (u < 0x20 || u == 0x7F) return blank;
  if (const GlyphEntry* g = find(0xFFFD)) return *g;
  return blank;
}

// Builds the result in a local and copies it to out on success alone, so a failed parse leaves the
// caller's font as it was. "t'Terminal'h8w8b" gives face Terminal, height 8, width 8, bold and
// code page 850.
bool ParseFontSpec(std::string_view d, FontSpec& out) {
  FontSpec f;
  std::size_t i = 0;
  // Reads digits at i and moves i past them; false without a digit. Reading stops once n reaches
  // 10000, so a long digit run cannot overflow, and such a value fails the size limits below.
  auto number = [&](int& v) {
    std::size_t j = i;
    long n = 0;
    while (j < d.size() && d[j] >= '0' && d[j] <= '9' && n < 10000) n = n * 10 + (d[j++] - '0');
    if (j == i) return false;
    v = static_cast<int>(n);
    i = j;
    return true;
  };
  while (i < d.size()) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(d[i])));
    // A NUL ends the description, so a view of a longer, NUL-padded buffer works.
    if (d[i] == '\0') break;
    // Needs the quote right after the letter; a bare t falls through to the ignored options.
    if (c == 't' && i + 1 < d.size() && d[i + 1] == '\'') {
      const std::size_t end = d.find('\'', i + 2);
      if (end == std::string_view::npos) return false;
      f.face = std::string(d.substr(i + 2, end - i - 2));
      i = end + 1;
    } else if (c == 'h') {
      ++i;
      if (!number(f.height)) return false;
    } else if (c == 'w') {
      ++i;
      if (!number(f.width)) return false;
    } else if (c == 'b') {
      f.bold = true;
      ++i;
    } else {
      ++i;  // other options of the description (f, v, r, ...) do not change the glyphs
    }
  }
  if (f.height <= 0 || f.height > 200 || f.width > 200) return false;
  // A missing or zero width becomes half the height, rounded down but at least 1: h15 gives 7.
  if (f.width <= 0) f.width = std::max(1, f.height / 2);
  // Without a face the bytes count as Windows-1252, although a fresh FontSpec has cp850 set.
  f.cp850 = !f.face.empty() && (f.face[0] == 'T' || f.face[0] == 't');
  out = f;
  return true;
}

Surface::Surface(int width, int height) { resize(width, height); }

void Surface::resize(int width, int height) {
  std::unique_lock lock(mu_);
  // Zero or negative sizes become one pixel, so the image is not null and the cell size stays
  // above zero.
  width = std::max(1, width);
  height = std::max(1, height);
  img_ = QImage(width, height, QImage::Format_Indexed8);
  // All 256 slots exist from the start, so any pixel byte is a valid index. The opaque alpha
  // matters below: setColourRgb() compares whole QRgb values, and qRgb() sets alpha to 255.
  QList<QRgb> table(256, qRgb(0, 0, 0));
  for (int i = 0; i < 16; ++i) table[i] = 0xFF000000u | kPalette[i];
  img_.setColorTable(table);
  img_.fill(0);
  nextColour_ = 16;
  gx0_ = 0;
  gy0_ = 0;
  // Fractional on purpose: 640 x 480 gives cells of 8.0 by 19.2 pixels. Rounding here would shift
  // the lower rows.
  cw_ = width / 80.0;
  ch_ = height / 25.0;
  rows_ = 25;
  // Background 0 matches the cleared pixels, unlike the default 7 of a Cell.
  cells_.assign(static_cast<std::size_t>(rows_) * kColumns, Cell{' ', 0, 0});
  changed(lock);
}

int Surface::width() const {
  std::lock_guard lock(mu_);
  return img_.width();
}
int Surface::height() const {
  std::lock_guard lock(mu_);
  return img_.height();
}

// Picks a table slot for the colour: an exact match first, then a free slot, then the nearest
// entry once all 256 are taken. Pixels hold indices, so a slot in use is not redefined here.
std::uint32_t Surface::setColourRgb(int r, int g, int b) {
  std::lock_guard lock(mu_);
  const std::uint32_t prev = img_.color(colour_) & 0xFFFFFF;
  const QRgb want = qRgb(r & 0xFF, g & 0xFF, b & 0xFF);
  // Stops at nextColour_ because the slots after it are unassigned and still black.
  for (int i = 0; i < nextColour_; ++i)
    if (img_.color(i) == want) {
      colour_ = static_cast<std::uint8_t>(i);
      return prev;
    }
  if (nextColour_ < 256) {
    img_.setColor(nextColour_, want);
    colour_ = static_cast<std::uint8_t>(nextColour_++);
    return prev;
  }
  // Table full: the nearest colour.
  int best = 0;
  long bestD = -1;
  // Smallest squared distance wins, and the lower index on a tie. For (200, 0, 0), 0xFF0000 at 55²
  // = 3025 beats 0x800000 at 72² = 5184.
  for (int i = 0; i < 256; ++i) {
    const QRgb c = img_.color(i);
    const long d = std::lround(std::pow(qRed(c) - r, 2) + std::pow(qGreen(c) - g, 2) +
                               std::pow(qBlue(c) - b, 2));
    if (bestD < 0 || d < bestD) bestD = d, best = i;
  }
  colour_ = static_cast<std::uint8_t>(best);
  return prev;
}

// Nothing to store, since fillRect() writes solid bytes anyway.
void Surface::setFillSolid() {}

// Drops points off the surface, which lets line and text code pass any coordinates. Cells are not
// touched.
void Surface::plot(int x, int y) {
  if (x >= 0 && y >= 0 && x < img_.width() && y < img_.height()) img_.scanLine(y)[x] = colour_;
}

// Clips the pixels, then blanks the cells whose centre is covered. With cells 8 wide, a fill over
// x 0 to 3 leaves column 1 alone because its centre is 4.0; one over x 0 to 4 blanks it, if the
// row's centre is covered as well.
void Surface::fillRect(int x1, int y1, int x2, int y2) {
  std::unique_lock lock(mu_);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int cx1 = std::max(x1, 0), cy1 = std::max(y1, 0);
  const int cx2 = std::min(x2, img_.width() - 1), cy2 = std::min(y2, img_.height() - 1);
  // A rectangle wholly beside the surface gives a negative length, which max() turns into 0: x 700
  // to 710 on width 640 gives 639 - 700 + 1 = -60.
  for (int y = cy1; y <= cy2; ++y) std::memset(img_.scanLine(y) + cx1, colour_, std::max(0, cx2 - cx1 + 1));
  forCoveredCells(x1, y1, x2, y2, [&](std::size_t i, double, double) {
    cells_[i].ch = ' ';
    cells_[i].bg = colour_;
  });
  changed(lock);
}

// Runs from the first point to the second, so swapping them can shift a dashed pattern. The caller
// holds the lock and calls changed().
void Surface::lineLocked(int x1, int y1, int x2, int y2) {
  // Bresenham, both end points drawn; the style restarts at each line.
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, bit = 15;
  // dy is negative or zero, and both steps may happen in one pass, which moves diagonally. From
  // (0,0) to (3,1), err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1). The end test
  // comes after the plot, so a line of length zero still draws its point.
  for (;;) {
    if (style_ & (1u << bit)) plot(x1, y1);
    bit = bit == 0 ? 15 : bit - 1;
    if (x1 == x2 && y1 == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

// Four lines, clockwise from the top left, each restarting the line style. The graphics position
// stays where it was.
void Surface::rectOutline(int x1, int y1, int x2, int y2) {
  std::unique_lock lock(mu_);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  lineLocked(x1, y1, x2, y1);
  lineLocked(x2, y1, x2, y2);
  lineLocked(x2, y2, x1, y2);
  lineLocked(x1, y2, x1, y1);
  changed(lock);
}

void Surface::moveTo(int x, int y) {
  std::lock_guard lock(mu_);
  px_ = x;
  py_ = y;
}

// The end becomes the new position even when it lies off the surface, so chained calls form a
// polyline.
void Surface::lineTo(int x, int y) {
  std::unique_lock lock(mu_);
  lineLocked(px_, py_, x, y);
  px_ = x;
  py_ = y;
  changed(lock);
}

std::uint16_t Surface::setLineStyle(std::uint16_t style) {
  std::lock_guard lock(mu_);
  return std::exchange(style_, style);
}
std::uint16_t Surface::lineStyle() const {
  std::lock_guard lock(mu_);
  return style_;
}
void Surface::graphicsPosition(int& x, int& y) const {
  std::lock_guard lock(mu_);
  x = px_;
  y = py_;
}

// Cells whose centre lies inside the rectangle, in row order.
std::size_t Surface::imageSize(int x1, int y1, int x2, int y2) const {
  std::lock_guard lock(mu_);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  std::size_t n = 0;
  forCoveredCells(x1, y1, x2, y2, [&](std::size_t, double, double) { ++n; });
  // Widened before the product, which could overflow an int. On the default 640 x 480 grid,
  // (0,0)-(7,19) has 160 pixels and covers one cell centre, (4, 9.6): 1078 + 160 + 4 + 7 = 1249
  // bytes.
  const std::size_t w = static_cast<std::size_t>(x2 - x1) + 1, h = static_cast<std::size_t>(y2 - y1) + 1;
  return kImageHeaderSize + w * h + 4 + n * kCellRecord;
}

bool Surface::getImage(int x1, int y1, int x2, int y2, std::span<unsigned char> buf) const {
  // Called before the lock is taken, because imageSize() locks for itself.
  const std::size_t size = imageSize(x1, y1, x2, y2);
  if (buf.size() < size) return false;
  std::lock_guard lock(mu_);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  unsigned char* p = buf.data();
  // Zeroes the header fields not set below, as well as the fourth byte of the colour entries.
  std::memset(p, 0, kImageHeaderSize);
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<std::uint32_t>(size));
  Put32(p + 10, kImageHeaderSize);
  Put32(p + 14, 40);
  Put32(p + 18, static_cast<std::uint32_t>(w));
  Put32(p + 22, static_cast<std::uint32_t>(h));
  Put16(p + 26, 1);
  Put16(p + 28, 8);
  Put32(p + 34, static_cast<std::uint32_t>(w) * static_cast<std::uint32_t>(h));
  // Entries are blue, green, red, zero. They start at 54, and 54 + 256 * 4 = 1078 is where the
  // pixels begin.
  for (int i = 0; i < 256; ++i) {
    const QRgb c = img_.color(i);
    p[54 + 4 * i] = static_cast<unsigned char>(qBlue(c));
    p[55 + 4 * i] = static_cast<unsigned char>(qGreen(c));
    p[56 + 4 * i] = static_cast<unsigned char>(qRed(c));
  }
  unsigned char* px = p + kImageHeaderSize;
  // Rows run from the top with no padding, as putImage() reads them. Points off the surface are
  // stored as 0 to keep the buffer at w * h bytes.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = x1 + x, sy = y1 + y;
      *px++ = (sx >= 0 && sy >= 0 && sx < img_.width() && sy < img_.height()) ? img_.scanLine(sy)[sx] : 0;
    }
  // Leaves room for the count, which is known only after the walk over the cells.
  unsigned char* countAt = px;
  px += 4;
  std::uint32_t n = 0;
  // Stores centres relative to the top-left corner, so the image can be put elsewhere. The walk is
  // the one imageSize() counted with.
  forCoveredCells(x1, y1, x2, y2, [&](std::size_t i, double cx, double cy) {
    const Cell& cell = cells_[i];
    Put16(px, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::floor(cx) - x1)));
    Put16(px + 2, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::floor(cy) - y1)));
    px[4] = cell.ch;
    px[5] = cell.fg;
    px[6] = cell.bg;
    px += kCellRecord;
    ++n;
  });
  Put32(countAt, n);
  return true;
}

// Checks the whole buffer and the action before locking or drawing, so a rejected call changes
// nothing.
bool Surface::putImage(int x, int y, std::span<const unsigned char> buf, int action) {
  if (buf.size() < kImageHeaderSize + 4 || buf[0] != 'B' || buf[1] != 'M') return false;
  const std::uint32_t w = Get32(buf.data() + 18), h = Get32(buf.data() + 22);
  if (w == 0 || h == 0 || w > 0x8000 || h > 0x8000) return false;
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  if (buf.size() < kImageHeaderSize + pixels + 4) return false;
  const unsigned char* cellsAt = buf.data() + kImageHeaderSize + pixels;
  const std::uint32_t n = Get32(cellsAt);
  // Divides the bytes left instead of multiplying n, which a huge count could overflow: 20 bytes
  // allow 2 records.
  if (n > (buf.size() - kImageHeaderSize - pixels - 4) / kCellRecord) return false;
  if (action != kPutCopy && action != kPutAnd && action != kPutOr && action != kPutXor) return false;

  std::unique_lock lock(mu_);
  const unsigned char* px = buf.data() + kImageHeaderSize;
  for (std::uint32_t yy = 0; yy < h; ++yy)
    for (std::uint32_t xx = 0; xx < w; ++xx) {
      // Read before the clipping test so that the source stays in step when a pixel is skipped.
      const unsigned char v = *px++;
      const long sx = x + static_cast<long>(xx), sy = y + static_cast<long>(yy);
      if (sx < 0 || sy < 0 || sx >= img_.width() || sy >= img_.height()) continue;
      uchar& d = img_.scanLine(static_cast<int>(sy))[sx];
      // Combines palette indices, not RGB values, and the colour table in the buffer is not used.
      // Putting the same image twice with kPutXor restores the pixels.
      switch (action) {
        case kPutCopy: d = v; break;
        case kPutAnd: d &= v; break;
        case kPutOr: d |= v; break;
        case kPutXor: d ^= v; break;
      }
    }
  const unsigned char* c = cellsAt + 4;
  for (std::uint32_t i = 0; i < n; ++i, c += kCellRecord) {
    int row, column;
    // Adding 0.5 makes up for the floor in getImage(). Cell (2,2) with centre (12, 28.8), taken
    // from (8,20), has offset (4,8); put back there it is looked up at (12.5, 28.5) and lands in
    // row 2, column 2.
    if (!cellAt(x + Get16s(c) + 0.5, y + Get16s(c + 2) + 0.5, row, column)) continue;
    Cell& cell = cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
    // A copy replaces the whole cell; the other actions combine the colours and leave the
    // character.
    switch (action) {
      case kPutCopy: cell = Cell{c[4], c[5], c[6]}; break;
      case kPutAnd: cell.fg &= c[5], cell.bg &= c[6]; break;
      case kPutOr: cell.fg |= c[5], cell.bg |= c[6]; break;
      case kPutXor: cell.fg ^= c[5], cell.bg ^= c[6]; break;
    }
  }
  changed(lock);
  return true;
}

int Surface::setFont(std::string_view desc) {
  FontSpec f;
  if (!ParseFontSpec(desc, f)) return -1;
  std::lock_guard lock(mu_);
  font_ = f;
  return 0;
}

FontSpec Surface::font() const {
  std::lock_guard lock(mu_);
  return font_;
}

// Scales the glyph of each byte into the font's box, plots it, and records the character in the
// cell under the middle of that box. A NUL byte ends the text.
void Surface::outText(std::string_view bytes) {
  std::unique_lock lock(mu_);
  // Height 0 means no font was set yet; the fallback is kept for later calls.
  if (font_.height <= 0) {
    FontSpec f;
    ParseFontSpec("t'Terminal'h8w8b", f);
    font_ = f;
  }
  const int w = font_.width, h = font_.height;
  for (const char b : bytes) {
    const unsigned char byte = static_cast<unsigned char>(b);
    if (byte == 0) break;
    char32_t u;
    unsigned char cellChar;
    // The cells hold code page 850 whatever the font, so Windows-1252 text is converted back. A
    // character missing there becomes '?' in the cell, though its own glyph is still drawn.
    if (font_.cp850) {
      u = Cp850ToUnicode(byte);
      cellChar = byte;
    } else {
      u = Cp1252ToUnicode(byte);
      const int c = UnicodeToCp850(u);
      cellChar = c < 0 ? '?' : static_cast<unsigned char>(c);
    }
    const GlyphEntry& g = GlyphOf(u);
    for (int y = 0; y < h; ++y) {
      const std::uint8_t bits = g.rows[y * kGlyphHeight / h];
      for (int x = 0; x < w; ++x) {
        // Nearest-neighbour scaling from 8 columns: width 16 doubles them, width 4 takes columns
        // 0, 2, 4 and 6.
        const int sx = x * 8 / w;
        bool on = bits & (0x80 >> sx);
        // Bold also lights a pixel whose left source column is set; the sx > 0 test avoids a
        // negative shift.
        if (font_.bold && sx > 0) on = on || (bits & (0x80 >> (sx - 1)));
        if (on) plot(px_ + x, py_ + y);
      }
    }
    int row, column;
    // The background stays, as the text is transparent. When glyphs are narrower than cells, two
    // can share a cell and the later one is kept.
    if (cellAt(px_ + w / 2.0, py_ + h / 2.0, row, column)) {
      Cell& cell = cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
      cell.ch = cellChar;
      cell.fg = colour_;
    }
    px_ += w;
  }
  changed(lock);
}

// Ignores an unusable grid. With the same row count the cells keep their contents under the new
// geometry; a new count blanks them. No pixels change, so the listener is not called.
void Surface::setGrid(double x0, double y0, double cellWidth, double cellHeight, int rows) {
  std::unique_lock lock(mu_);
  if (cellWidth <= 0 || cellHeight <= 0 || rows <= 0 || rows > 200) return;
  gx0_ = x0;
  gy0_ = y0;
  cw_ = cellWidth;
  ch_ = cellHeight;
  if (rows != rows_) {
    rows_ = rows;
    cells_.assign(static_cast<std::size_t>(rows_) * kColumns, Cell{' ', 0, 0});
  }
}

int Surface::rows() const {
  std::lock_guard lock(mu_);
  return rows_;
}

void Surface::forCoveredCells(int x1, int y1, int x2, int y2,
                              const std::function<void(std::size_t, double, double)>& f) const {
  for (int r = 1; r <= rows_; ++r) {
    const double cy = gy0_ + (r - 0.5) * ch_;
    if (cy < y1 || cy > y2) continue;
    for (int c = 1; c <= kColumns; ++c) {
      const double cx = gx0_ + (c - 0.5) * cw_;
      if (cx >= x1 && cx <= x2) f(static_cast<std::size_t>(r - 1) * kColumns + (c - 1), cx, cy);
    }
  }
}

// Rounds up to the first whole pixel inside the cell: with height 19.2, row 2 starts at y = 20, as
// pixel 19 still belongs to row 1.
void Surface::cellOrigin(int row, int column, int& x, int& y) const {
  std::lock_guard lock(mu_);
  x = static_cast<int>(std::ceil(gx0_ + (column - 1) * cw_));
  y = static_cast<int>(std::ceil(gy0_ + (row - 1) * ch_));
}

void Surface::cellCentre(int row, int column, int& x, int& y) const {
  std::lock_guard lock(mu_);
  x = static_cast<int>(std::floor(gx0_ + (column - 0.5) * cw_));
  y = static_cast<int>(std::floor(gy0_ + (row - 0.5) * ch_));
}

// Returns 1 with 1-based results, or 0 with row and column left unset. floor() matters left of the
// origin, where a cast would turn -0.5 into 0 and report column 1.
int Surface::cellAt(double x, double y, int& row, int& column) const {
  const double c = std::floor((x - gx0_) / cw_), r = std::floor((y - gy0_) / ch_);
  if (c < 0 || c >= kColumns || r < 0 || r >= rows_) return 0;
  row = static_cast<int>(r) + 1;
  column = static_cast<int>(c) + 1;
  return 1;
}

Cell Surface::cell(int row, int column) const {
  std::lock_guard lock(mu_);
  if (row < 1 || row > rows_ || column < 1 || column > kColumns) return Cell{};
  return cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
}

// Empty for a row outside the grid. The bytes are copied under the lock and converted after it is
// released.
std::string Surface::rowText(int row) const {
  std::string bytes;
  {
    std::lock_guard lock(mu_);
    if (row < 1 || row > rows_) return {};
    for (int c = 0; c < kColumns; ++c) bytes += static_cast<char>(cells_[static_cast<std::size_t>(row - 1) * kColumns + c].ch);
  }
  return Cp850ToUtf8(bytes);
}

std::uint8_t Surface::pixelIndex(int x, int y) const {
  std::lock_guard lock(mu_);
  if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return 0;
  return img_.scanLine(y)[x];
}

std::uint32_t Surface::pixel(int x, int y) const {
  std::lock_guard lock(mu_);
  if (x < 0 || y < 0 || x >= img_.width() || y >= img_.height()) return 0;
  return img_.color(img_.scanLine(y)[x]) & 0xFFFFFF;
}

// The format conversion yields a separate image, so the window thread can paint it without the
// lock.
QImage Surface::toImage() const {
  std::lock_guard lock(mu_);
  return img_.convertToFormat(QImage::Format_RGB32);
}

// Takes no lock itself, since rows(), rowText() and toImage() do. Closing before good() brings
// late write errors to light, and the picture is skipped if the text failed.
bool Surface::dump(const std::string& name) const {
  std::string text;
  const int n = rows();
  for (int r = 1; r <= n; ++r) text += rowText(r) + "\n";
  std::ofstream out(name + ".txt", std::ios::binary);
  out << text;
  out.close();
  return out.good() && toImage().save(QString::fromStdString(name + ".png"), "PNG");
}

void Surface::setOnChange(std::function<void()> f) {
  std::lock_guard lock(mu_);
  onChange_ = std::move(f);
}

// Copies the listener under the lock and calls it after unlocking, so it may call back into the
// surface, for instance toImage(), without deadlock. The caller must not touch members afterwards.
void Surface::changed(std::unique_lock<std::mutex>& lock) {
  auto f = onChange_;
  lock.unlock();
  if (f) f();
}

}  // namespace vx::console
