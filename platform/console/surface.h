// The console's drawing surface: an 8-bit indexed image of the child window's
// pixel size, with the model of the 80-column text cells laid over it.
// The logic thread draws, the window thread shows; every call is locked.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

namespace vx::console {

// The 16 colours of the suite's palette (0xRRGGBB), colour-table entries 0-15.
extern const std::uint32_t kPalette[16];

// Size of the bitmap header that every image buffer begins with.
inline constexpr std::size_t kImageHeaderSize = 1078;

// Actions of a put: what the console does with the image's and the screen's
// pixel bytes.
enum PutAction : int { kPutOr = 0, kPutAnd = 1, kPutCopy = 3, kPutXor = 4 };

struct Cell {
  unsigned char ch = ' ';  // code page 850
  std::uint8_t fg = 0;     // colour-table indices
  std::uint8_t bg = 7;
};

// A font description "t'face'hNwNb" taken apart.
struct FontSpec {
  std::string face;
  int height = 0;
  int width = 0;
  bool bold = false;
  bool cp850 = true;  // bytes are code page 850 (face begins with "T"), else Windows-1252
};
// Parses a font description; false when it has no usable height.
bool ParseFontSpec(std::string_view desc, FontSpec& out);

class Surface {
 public:
  static constexpr int kColumns = 80;

  explicit Surface(int width = 640, int height = 480);

  // New size: the image is cleared to colour 0, the grid set to its default
  // (the whole area, 25 rows).
  void resize(int width, int height);
  int width() const;
  int height() const;

  // Current colour by R, G, B; returns the previous one (0xRRGGBB).
  std::uint32_t setColourRgb(int r, int g, int b);
  // Fill pattern: only solid is used (mask of eight 0xFF bytes).
  void setFillSolid();
  // Both corners included, in either order; clipped to the surface.
  void fillRect(int x1, int y1, int x2, int y2);
  void rectOutline(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y);
  void lineTo(int x, int y);
  // The 16-bit line style, applied from bit 15 on; returns the previous style.
  std::uint16_t setLineStyle(std::uint16_t style);
  std::uint16_t lineStyle() const;
  void graphicsPosition(int& x, int& y) const;

  // Images of a rectangle (corners included, in either order).
  std::size_t imageSize(int x1, int y1, int x2, int y2) const;
  // Takes pixels and cells into buf (at least imageSize bytes); false when
  // buf is too small.
  bool getImage(int x1, int y1, int x2, int y2, std::span<unsigned char> buf) const;
  // Puts an image at (x, y) (its top-left); false for a buffer that is not a
  // valid image. Pixels outside the surface are left out.
  bool putImage(int x, int y, std::span<const unsigned char> buf, int action);

  // Fonts: 0 when set, -1 when the description is unusable (the font stays).
  int setFont(std::string_view desc);
  FontSpec font() const;
  // Text at the graphics position (top-left of the first glyph box), current
  // colour, transparent background; the position moves past the text.
  void outText(std::string_view bytes);

  // The text-cell grid: origin, cell size (pixels, may be fractional) and rows.
  void setGrid(double x0, double y0, double cellWidth, double cellHeight, int rows);
  int rows() const;
  // The top-left pixel of a cell (1-based row and column).
  void cellOrigin(int row, int column, int& x, int& y) const;
  // The pixel at the centre of a cell (1-based row and column).
  void cellCentre(int row, int column, int& x, int& y) const;
  // 1-based row and column; a blank default cell outside the grid.
  Cell cell(int row, int column) const;
  std::string rowText(int row) const;  // UTF-8

  std::uint8_t pixelIndex(int x, int y) const;
  std::uint32_t pixel(int x, int y) const;  // 0xRRGGBB
  // A copy for display (32-bit RGB).
  QImage toImage() const;
  // Writes name.txt (the rows in UTF-8) and name.png; false on a failed write.
  bool dump(const std::string& name) const;

  // Called (outside the lock) after every change, for the repaint request.
  void setOnChange(std::function<void()> f);

 private:
  void plot(int x, int y);  // locked by the caller
  void lineLocked(int x1, int y1, int x2, int y2);
  int cellAt(double x, double y, int& row, int& column) const;
  // The index in cells_ of every cell whose centre (cx, cy) lies in the
  // rectangle (x1 <= x2, y1 <= y2), in row order; locked by the caller.
  void forCoveredCells(int x1, int y1, int x2, int y2,
                       const std::function<void(std::size_t, double, double)>& f) const;
  void changed(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mu_;
  QImage img_;
  std::vector<Cell> cells_;  // rows_ x 80
  double gx0_ = 0, gy0_ = 0, cw_ = 8, ch_ = 14;
  int rows_ = 25;
  std::uint8_t colour_ = 15;
  int nextColour_ = 16;
  int px_ = 0, py_ = 0;
  std::uint16_t style_ = 0xFFFF;
  FontSpec font_;
  std::function<void()> onChange_;
};

}  // namespace vx::console
