/*
 * Draws a text metafile into a rectangle of the program window. ShowMetafile resets the one shared
 * MetaViewer, reads the screen layout and the stroke font into it, and then lets DrawMetafile
 * replay the records. Records change scale, offsets, pen and current point in that shared state,
 * so their order matters. Lines, arcs, dots and text strokes all end in DrawMetaLine, which rounds
 * to pixels, mirrors y, clips and draws the parallel lines of the pen.
 */
#include "screen/metafile_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/console/console.h"
#include "platform/tessera/dialog_host.h"
#include "runtime/dospath.h"
#include "runtime/textfile.h"
#include "screen/metafile_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx {

namespace {

constexpr std::int32_t kMaxParallelLines = 64;
// Bounds the work of one arc when the record gives a tiny step.
constexpr std::int32_t kMaxArcPieces = 36000;

console::Surface& Screen() { return console::Current().surface(); }

// Converting a float outside the int32 range is undefined, so the value is clamped first and a
// non-finite one gives 0. The difference of two results is at most 2.0e9 and still fits an int32.
std::int32_t Trunc(float v) {
  if (!std::isfinite(v)) return 0;
  const double d = std::trunc(static_cast<double>(v));
  return static_cast<std::int32_t>(std::clamp(d, -1.0e9, 1.0e9));
}

// Integer words of a bconf line, read as decimal numbers.
int Words(const std::string& line, std::int32_t* out, int max) {
  int k = 0;
  std::size_t i = 0;
  while (k < max) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    std::int32_t v = 0;
    // The first word that is no integer ends the line; the entries after it keep the zeros the
    // caller put there.
    if (!ParseInteger(std::string_view(line).substr(i, j - i), v)) break;
    out[k++] = v;
    i = j;
  }
  return k;
}

std::optional<std::filesystem::path> Existing(std::string_view name) {
  auto p = ResolveDosPath(name);
  std::error_code ec;
  if (!p || !std::filesystem::is_regular_file(*p, ec)) return std::nullopt;
  return p;
}

void Point(MetaViewer& v, float x, float y) {
  v.cx = x * v.sx + v.ox3 + v.ox;
  v.cy = y * v.sy + v.oy + v.oy3;
}

}  // namespace

MetaViewer& metaViewer() {
  static MetaViewer v;
  return v;
}

// Rounds the reciprocal of s up to a step of 0.05, so that the picture never gets larger than the
// space it was fitted to. For s = 0.3 the reciprocal 3.333 is 66.67 steps, which becomes 67 and
// gives 3.35.
float RoundScaleStep(float s) {
  return static_cast<float>(std::trunc(1.0 / static_cast<double>(s) / 0.05 + 1.0) * 0.05);
}

void ViewerErrorBox(std::string_view text) {
  std::string line(80, ' ');
  const std::size_t n = std::min<std::size_t>(text.size(), 80);
  // Centres the text in a line that stays 80 characters long: 33 characters start after 23 blanks,
  // and longer text is cut at 80.
  line.replace((80 - n) / 2, n, text.substr(0, n));
  tessera::MessageBoxRequest r;
  r.caption = "BSAUS";
  r.text = line;
  r.icon = tessera::Icon::kStop;
  tessera::CurrentDialogHost().MessageBox(r);
}

void FreeResourceLibrary() { qwmeta().library.reset(); }

std::uint16_t cgraftof(std::uint16_t style) { return Screen().setLineStyle(style); }

void SetPenColorByIndex(std::int32_t index) {
  if (index < 0 || index > 15) return;
  tcolor(index);
}

void ViewerMoveTo(std::int32_t x, std::int32_t y) { Screen().moveTo(x, y); }
void ViewerLineTo(std::int32_t x, std::int32_t y) { Screen().lineTo(x, y); }

std::int32_t ReadViewerBconf() {
  MetaViewer& v = metaViewer();
  std::vector<std::string> lines;
  const auto path = Existing("bconf");
  if (!path || !ReadTextFile(*path, lines).ok()) {
    ViewerErrorBox("Initialisierungsfile BCONF kann nicht geoeffnet werden!");
    return -1;
  }
  // A short file is padded with empty lines, which read as zeros; the check of rows and columns
  // further down then refuses it if the fifth line was missing.
  lines.resize(std::max<std::size_t>(lines.size(), 14));
  float pw[2] = {0, 0};
  ParseReals(lines[1], pw, 2);
  v.PW = pw[0];
  v.PH = pw[1];
  std::int32_t w3[4] = {0, 0, 0, 0}, w5[6] = {0, 0, 0, 0, 0, 0}, w14[6] = {0, 0, 0, 0, 0, 0};
  Words(lines[2], w3, 4);
  Words(lines[4], w5, 6);
  Words(lines[13], w14, 6);
  v.X0 = w3[0];
  v.YMAX = w3[1];
  v.XMAX = w3[2];
  v.YREF = w3[3];
  // The order in the file is left column, bottom row, right column, top row.
  v.C1 = w5[0];
  v.R2 = w5[1];
  v.C2 = w5[2];
  v.R1 = w5[3];
  v.NROWS = w5[4];
  v.NCOLS = w5[5];
  v.A1 = w14[0];
  v.A2 = w14[1];
  // A screen of no pixels or a grid of no cells cannot place a picture.
  if (v.XMAX < 0 || v.YMAX < 0 || v.NROWS <= 0 || v.NCOLS <= 0) {
    ViewerErrorBox("Initialisierungsfile BCONF kann nicht geoeffnet werden!");
    return -1;
  }
  return 0;
}

std::int32_t ReadVectorFont() {
  MetaViewer& v = metaViewer();
  const auto path = Existing("zgra.dat");
  if (!path) {
    // Clears loaded as well, which DrawMetaText tests before it uses the font.
    v.font = VectorFont{};
    ViewerErrorBox("Characterfile kann nicht geoeffnet werden!");
    return -1;
  }
  const IoStatus s = ReadVectorFontFile(*path, v.font);
  if (s.ok()) return 0;
  if (s.code == IoCode::kDamaged) ViewerErrorBox("Lesefehler in ZGRA.DAT");
  else ViewerErrorBox("Characterfile kann nicht geoeffnet werden!");
  return -1;
}

std::int32_t ClipToWindow(std::int32_t& x1, std::int32_t& y1, std::int32_t& x2, std::int32_t& y2) {
  const MetaViewer& v = metaViewer();
  const std::int32_t L = v.clipLeft, R = v.clipRight, T = v.clipTop, B = v.clipBottom;
  auto inside = [&](std::int32_t x, std::int32_t y) { return x >= L && x <= R && y >= T && y <= B; };
  if (inside(x1, y1) && inside(x2, y2)) return 1;
  if ((x1 < L && x2 < L) || (x1 > R && x2 > R) || (y1 < T && y2 < T) || (y1 > B && y2 > B)) return 0;
  // Both ends share one x, and the test above has shown it to lie between L and R, so only y needs
  // clamping. The horizontal case below works the same way.
  if (x1 == x2) {
    y1 = std::clamp(y1, T, B);
    y2 = std::clamp(y2, T, B);
    return 1;
  }
  if (y1 == y2) {
    x1 = std::clamp(x1, L, R);
    x2 = std::clamp(x2, L, R);
    return 1;
  }
  // Vertical and horizontal lines are gone by now, so neither this division nor the later ones by
  // m can be by zero.
  const double m = static_cast<double>(y2 - y1) / (x2 - x1), b = y1 - m * x1;
  const double yl = m * L + b, yr = m * R + b;
  if ((yl < T && yr < T) || (yl > B && yr > B)) return 0;
  // The six points are the two ends and the crossings with the four extended window edges. Sorted
  // by x, the third and fourth bound the visible piece. In a window of 0 to 100 both ways, the
  // line from (-50, 0) to (150, 200) gives x values -50, -50, 0, 50, 100, 150, so (0, 50) to (50,
  // 100) remains. The result runs left to right whatever the direction of the input.
  struct P {
    double x, y;
  } p[6] = {{double(x1), double(y1)}, {double(x2), double(y2)}, {(T - b) / m, double(T)},
            {double(L), yl},          {double(R), yr},          {(B - b) / m, double(B)}};
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 6; ++j)
      if (p[j].x < p[i].x) std::swap(p[i], p[j]);
  const auto r = [](double d) { return static_cast<std::int32_t>(std::lround(d)); };
  const std::int32_t a1 = r(p[2].x), b1 = r(p[2].y), a2 = r(p[3].x), b2 = r(p[3].y);
  // The ends are written only after this test, so a return of 0 leaves the caller's values
  // unchanged; DrawMetaLine goes on using them.
  if (!inside(a1, b1) || !inside(a2, b2)) return 0;
  x1 = a1;
  y1 = b1;
  x2 = a2;
  y2 = b2;
  return 1;
}

void DrawMetaLine(float fx1, float fy1, float fx2, float fy2) {
  const MetaViewer& v = metaViewer();
  std::int32_t x1 = Trunc(fx1 + 0.5f), y1 = Trunc(fy1 + 0.5f), x2 = Trunc(fx2 + 0.5f), y2 = Trunc(fy2 + 0.5f);
  if (v.flip) {
    y1 = v.YMAX - y1;
    y2 = v.YMAX - y2;
  }
  if (ClipToWindow(x1, y1, x2, y2) == 1) {
    ViewerMoveTo(x1, y1);
    ViewerLineTo(x2, y2);
  }
  // The parallels are shifted across the line: sideways for a steep one, up and down otherwise.
  // They start from the clipped ends if the centre line was visible and from the full line if not,
  // since a shifted copy may still reach into the window.
  const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
  for (std::int32_t k = 1; k < v.lines; ++k) {
    // The offsets alternate around the centre line: k = 1, 2, 3, 4 give -1, 1, -2, 2.
    const std::int32_t o = (k % 2 == 1) ? -(k + 1) / 2 : k / 2;
    // Lines that are not steep may get fewer parallels, in the ratio A2 to A1. With 4 lines, A1 =
    // 2 and A2 = 1 the loop stops at k = 3, leaving three lines in all; A2 = 0 switches the limit
    // off.
    if (!steep && v.A2 != 0 && static_cast<long long>(v.lines) * v.A2 < static_cast<long long>(k) * v.A1) break;
    std::int32_t a1 = x1, b1 = y1, a2 = x2, b2 = y2;
    if (steep) {
      a1 += o;
      a2 += o;
    } else {
      b1 += o;
      b2 += o;
    }
    if (ClipToWindow(a1, b1, a2, b2) == 1) {
      ViewerMoveTo(a1, b1);
      ViewerLineTo(a2, b2);
    }
  }
}

void DrawMetaArc(const float* a) {
  MetaViewer& v = metaViewer();
  float step = a[0];
  if (!(step > 0.0f)) step = 10.0f;
  const float cx = a[1], cy = a[2], rx = a[3], ry = a[4], start = a[5], sweep = a[6];
  const double r = a[7] * 3.141593 / 180.0;
  // Start and sweep are in radians while the step is in degrees. A sweep of 3.141593 with step 10
  // gives 18 pieces. The lower bound of 1 keeps the division by count valid.
  std::int32_t count = Trunc(static_cast<float>(sweep * 180.0 / 3.141593 / step + 0.5));
  count = std::clamp<std::int32_t>(count, 1, kMaxArcPieces);
  // The ellipse is rotated in drawing units and scaled to pixels afterwards. Taking the angle from
  // i rather than summing steps makes the last piece end exactly at start plus sweep.
  auto at = [&](int i, float& px, float& py) {
    const double t = start + static_cast<double>(i) * sweep / count;
    const double x = cx + rx * std::cos(t) * std::cos(r) - ry * std::sin(t) * std::sin(r);
    const double y = cy + rx * std::cos(t) * std::sin(r) + ry * std::sin(t) * std::cos(r);
    px = static_cast<float>(v.ox3 + v.ox + v.sx * x);
    py = static_cast<float>(v.oy + v.oy3 + v.sy * y);
  };
  float px, py;
  at(0, px, py);
  for (int i = 1; i <= count; ++i) {
    float qx, qy;
    at(i, qx, qy);
    DrawMetaLine(px, py, qx, qy);
    px = qx;
    py = qy;
  }
  // The arc's end point is where a following relative command starts.
  v.cx = px;
  v.cy = py;
}

void DrawMetaText(std::string_view text) {
  MetaViewer& v = metaViewer();
  if (!v.font.loaded || !(v.PW > 0.0f) || v.sx == 0.0f) return;
  // Pixels per millimetre, as PW is in centimetres: 640 pixels on 32 cm give 2.
  const float perUnit = static_cast<float>(v.XMAX - v.X0 + 1) / (v.PW * 10.0f);
  float fx = v.charWidth / kFontCell * perUnit, fy = v.charHeight / kFontCell * perUnit;
  // In this mode the text shrinks with the picture: a scale of 2 halves it.
  if (v.scaleMode == 1 && v.sc > 0.0f) {
    fx /= v.sc;
    fy /= v.sc;
  }
  // Here sx and sy are the starting point of the text in pixels, not the scale factors; ratio
  // carries the differing vertical scale and is applied after the rotation.
  const float sx = v.cx, sy = v.cy, ratio = v.sy / v.sx;
  const float ca = std::cos(v.charAngle), sa = std::sin(v.charAngle);
  float px = sx, py = sy;
  ForEachTextStroke(v.font, text.substr(0, text.find('\0')), [&](int pen, int ux, int uy) {
    float x = fx * static_cast<float>(ux), y = fy * static_cast<float>(uy);
    if (v.charAngle != 0.0f) {
      const float rx = x * ca - y * sa;
      y = x * sa + y * ca;
      x = rx;
    }
    y *= ratio;
    x += sx;
    y += sy;
    if (pen == 1) DrawMetaLine(px, py, x, y);
    px = x;
    py = y;
  });
  // A following text or relative command continues from the last stroke point.
  v.cx = px;
  v.cy = py;
}

std::int32_t DrawMetafile() {
  MetaViewer& v = metaViewer();
  std::string name = v.file;
  if (!name.empty() && name[0] == ' ') name.erase(0, 1);
  std::vector<std::string> lines;
  const auto path = Existing(Trimmed(name));
  if (Trimmed(name).empty() || !path || !ReadTextFile(*path, lines).ok()) {
    ViewerErrorBox("Fehler beim Oeffnen von Metafile!");
    return -1;
  }
  const std::int32_t cellW = (v.XMAX + 1) / v.NCOLS, cellH = (v.YMAX + 1) / v.NROWS;
  // Columns and rows count from 1, and the right and bottom edges are inclusive. With cells 8
  // pixels wide, columns 11 to 20 cover pixels 80 to 159.
  v.left = cellW * (v.C1 - 1);
  v.right = cellW * v.C2 - 1;
  v.top = cellH * (v.R1 - 1);
  v.bottom = cellH * v.R2 - 1;
  const float dxPix = static_cast<float>(v.right - v.left), dyPix = static_cast<float>(v.bottom - v.top);
  v.pw = v.PW / static_cast<float>(v.XMAX + 1) * dxPix;
  v.ph = v.PH / static_cast<float>(v.YMAX + 1) * dyPix;
  MetafileReader reader(std::move(lines), MetaDialect::kWindow);
  // A file that ends within its header draws nothing and shows no box.
  if (!reader.header()) return 0;
  SetPenColorByIndex(v.colour);
  MetaRecord r;
  while (reader.next(r)) {
    if (r.faulty) continue;
    const float* a = r.v.data();
    switch (r.code) {
      case 1: {
        if (!(v.pw > 0.0f) || !(v.ph > 0.0f)) break;  // a rectangle without size
        v.W = 2.54f * a[0];
        v.H = 2.54f * a[1];
        // The smaller ratio is taken so that the page fits in both directions.
        const float s = std::min(v.pw / v.W, v.ph / v.H);
        v.sc = RoundScaleStep(s);
        v.sx = v.sy = 1.0f / v.sc;
        // The minimum is a lower bound for sc, and a larger sc means a smaller picture. It only
        // takes effect if code 100 came before this record.
        if (v.minScaleGiven && v.minScale >= v.sc && v.minScale > 0.0f) {
          v.sc = v.minScale;
          v.sx = v.sy = 1.0f / v.sc;
        }
        break;
      }
      case 2: {
        if (dxPix == 0.0f || dyPix == 0.0f || !(v.pw > 0.0f) || !(v.ph > 0.0f)) break;
        // Gives pixels per drawing unit. With W = 20, a window 100 units wide, 16 cm on 320 pixels
        // and a factor of 0.5 from code 1, this is 0.2 / 0.05 * 0.5 = 2. The factor is replaced by
        // the result, so a code 1 has to precede a code 2.
        const float sx = v.W / (a[1] - a[0]) / (v.pw / dxPix) * v.sx;
        const float sy = v.H / (a[3] - a[2]) / (v.ph / dyPix) * v.sy;
        if (!std::isfinite(sx) || !std::isfinite(sy)) break;
        v.sx = sx;
        v.sy = sy;
        // Half of the unused space goes before the picture: 200 of 320 pixels leave 60. A picture
        // larger than the rectangle gets no margin and is clipped.
        v.gx = std::max(0, Trunc((dxPix - (a[1] - a[0]) * v.sx) / 2));
        v.gy = std::max(0, Trunc((dyPix - (a[3] - a[2]) * v.sy) / 2));
        v.ox = static_cast<float>(v.left) - a[0] * v.sx + static_cast<float>(v.gx - v.X0);
        // This offset counts y upwards from the lower screen edge; DrawMetaLine mirrors it when
        // flip is set.
        v.oy = static_cast<float>(v.YMAX - v.bottom) - a[2] * v.sy + static_cast<float>(v.gy);
        v.flip = v.YREF < v.YMAX;
        // Until a code 2 gets this far the clip rectangle is the single pixel 0, 0, so earlier
        // lines hardly show.
        v.clipLeft = v.left;
        v.clipRight = v.right;
        v.clipTop = v.top;
        v.clipBottom = v.bottom;
        break;
      }
      case 3:
        // Scaled with the factors in force now; a later code 2 does not rescale it.
        v.ox3 = a[0] * v.sx;
        v.oy3 = a[1] * v.sy;
        break;
      case 4: Point(v, a[0], a[1]); break;
      case 5: {
        const float nx = v.cx + a[0] * v.sx, ny = v.cy + a[1] * v.sy;
        DrawMetaLine(v.cx, v.cy, nx, ny);
        v.cx = nx;
        v.cy = ny;
        break;
      }
      case 6: {
        const float fx = v.cx, fy = v.cy;
        Point(v, a[0], a[1]);
        DrawMetaLine(fx, fy, v.cx, v.cy);
        break;
      }
      case 7:
        v.cx += a[0] * v.sx;
        v.cy += a[1] * v.sy;
        break;
      case 8: DrawMetaText(r.text); break;
      case 9:
        v.charWidth = 2.54f * a[0];
        v.charHeight = 2.54f * a[1];
        v.charAngle = a[2];
        break;
      case 11:
      case 12:
        if (r.code == 11) Point(v, a[0], a[1]);
        else {
          v.cx += a[0] * v.sx;
          v.cy += a[1] * v.sy;
        }
        // A line without length draws a dot, which the parallel lines widen to the pen.
        DrawMetaLine(v.cx, v.cy, v.cx, v.cy);
        break;
      case 13: {
        static constexpr float kWidths[6] = {0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f};
        const float width = r.n >= 1 && r.n <= 6 ? kWidths[r.n - 1] : 0.18f;
        const float mmPerPixel = v.PW * 10.0f / static_cast<float>(v.right + 1);
        // With PW = 32 and right = 639 a pixel is 0.5 mm, so a pen of 1.0 mm gets 3 lines and one
        // of 0.18 mm gets 1.
        v.lines = mmPerPixel > 0.0f && std::isfinite(mmPerPixel)
                      ? std::clamp<std::int32_t>(Trunc(width / mmPerPixel + 1.0f), 1, kMaxParallelLines)
                      : 1;
        break;
      }
      case 14: {
        static constexpr std::uint16_t kStyles[5] = {0xFFFF, 0xCCCC, 0xFFF0, 0xFF00, 0xC7F8};
        // A number outside 1 to 5 falls back to the pattern that ShowMetafile sets around the
        // drawing.
        v.style = r.n >= 1 && r.n <= 5 ? kStyles[r.n - 1] : 0xFFFF;
        cgraftof(v.style);
        break;
      }
      case 15: DrawMetaArc(a); break;
      case 91: v.scaleMode = r.n; break;
      case 100:
        v.minScale = a[0];
        v.minScaleGiven = true;
        break;
      case 140:
        // Index 7 is drawn as 0. An index outside 0 to 15 is stored, but the pen keeps its colour.
        v.colour = r.n == 7 ? 0 : r.n;
        SetPenColorByIndex(v.colour);
        break;
      default: break;
    }
  }
  return 0;
}

void ShowMetafile(std::string_view name) {
  MetaViewer& v = metaViewer();
  // Starts from defaults, so no scale, pen or minimum scale of an earlier picture carries over.
  v = MetaViewer{};
  v.file = std::string(name.substr(0, name.find('\0')));
  cgraftof(0xFFFF);
  // A failure has shown its box; the picture is left out and the program
  // goes on with what the engineer entered.
  if (ReadViewerBconf() == 0 && ReadVectorFont() == 0) DrawMetafile();
  // A code 14 record may have changed the line style of the shared surface, so it is set back for
  // whatever is drawn next.
  cgraftof(0xFFFF);
}

}  // namespace vx
