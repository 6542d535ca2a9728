/*
 * Builds and paints the help window as an image and lays that image before the dialog host.
 * Callers fill the line store with SetHelpLine; ShowHelpDialog then sends its state through
 * HelpDialogProc, first to place the window and then to paint text, button and, for kinds other
 * than 1, the picture read by DrawMetafileGdi. The finished image goes into gShown under a mutex,
 * where the renderers registered with the console fetch it while the modal dialog is up. Placement
 * must precede painting, because the image size and the button position come from it. A picture
 * fault ends the call with a message box instead of the dialog.
 */
#include "screen/help_dialog.h"

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/glyphs.h"
#include "platform/console/headless.h"
#include "platform/console/surface.h"
#include "platform/tessera/dialog_host.h"
#include "runtime/dospath.h"
#include "runtime/text.h"
#include "runtime/textfile.h"
#include "screen/metafile_records.h"
#include "screen/window_layer.h"

namespace vx {

namespace {

// The button-face colour behind the help lines.
const QColor kButtonFace(192, 192, 192);

// The client area that the last help dialog painted, for the responder.
std::mutex gShownMu;
// Guarded by gShownMu. It holds an image only from just before ShowHelpDialog opens its modal
// dialog until that dialog returns, and is null otherwise.
QImage gShown;

struct CellFont {
  int height, width;
};
// Class 1 and any unlisted class get the 13 x 8 cell.
CellFont FontOfClass(int resolutionClass) {
  switch (resolutionClass) {
    case 0: return {10, 8};
    case 2: return {17, 10};
    case 3: return {20, 12};
    case 4: return {27, 16};
    default: return {13, 8};
  }
}

// A line of code page 850 text in the console's bitmap font, scaled to cells
// of w x h pixels, on an opaque background.
void PaintCellText(QImage& img, int x, int y, std::string_view text, CellFont f, QRgb ink, QRgb ground) {
  // Each cell pixel takes the nearest lower glyph pixel by integer division. With a width of 12
  // the columns 0 to 11 read glyph bits 0,0,1,2,2,3,4,4,5,6,6,7. Pixels outside the image are
  // skipped, so text may run over an edge.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const console::GlyphEntry& g = console::GlyphOf(Cp850ToUnicode(static_cast<unsigned char>(text[i])));
    const int x0 = x + static_cast<int>(i) * f.width;
    for (int py = 0; py < f.height; ++py) {
      const int iy = y + py;
      if (iy < 0 || iy >= img.height()) continue;
      const std::uint8_t bits = g.rows[py * console::kGlyphHeight / f.height];
      for (int px = 0; px < f.width; ++px) {
        const int ix = x0 + px;
        if (ix < 0 || ix >= img.width()) continue;
        const bool on = bits & (0x80 >> (px * 8 / f.width));
        img.setPixel(ix, iy, on ? ink : ground);
      }
    }
  }
}

// Converting an out-of-range or non-finite double to an integer is undefined, so such values
// become 0. Others lose their fraction towards zero: -2.7 gives -2.
std::int32_t Trunc(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2.0e9) return 0;
  return static_cast<std::int32_t>(std::trunc(v));
}
// Uses the same limits as Trunc, so a value that passes here is never replaced by 0 there.
bool Representable(double v) { return std::isfinite(v) && std::fabs(v) <= 2.0e9; }

void Box(std::string_view text, std::string_view caption) {
  tessera::MessageBoxRequest r;
  r.caption = std::string(caption);
  r.text = std::string(text);
  r.icon = tessera::Icon::kStop;
  tessera::CurrentDialogHost().MessageBox(r);
}

// Adds a dialog only when the library lacks it, so an entry already there keeps its caption.
// Without a library nothing happens.
void EnsureDialogs() {
  Qwmeta& q = qwmeta();
  if (!q.library) return;
  if (!q.library->dialog(kHelpTextDialog)) q.library->addDialog(kHelpTextDialog, {"Hilfe", {}, {}, {}});
  if (!q.library->dialog(kHelpPictureDialog)) q.library->addDialog(kHelpPictureDialog, {"Hilfe", {}, {}, {}});
}

void InstallRenderers() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The renderer reads gShown at each call, so one registration serves every later dialog. It
    // takes gShownMu itself, so the mutex must not be held while the host may ask for the image.
    const auto shown = [](const tessera::DialogRequest&) {
      std::lock_guard lock(gShownMu);
      return gShown;
    };
    console::SetDialogRenderer(kHelpTextDialog, shown);
    console::SetDialogRenderer(kHelpPictureDialog, shown);
  });
}

// Takes the size kept in qwmeta, and asks the console for both values when either one is not
// positive.
void ClientSize(int& cw, int& ch) {
  const Qwmeta& q = qwmeta();
  cw = q.childWidth;
  ch = q.childHeight;
  if (cw <= 0 || ch <= 0) console::Current().childSize(cw, ch);
}

}  // namespace

HelpLineStore& helpLines() {
  static HelpLineStore s = [] {
    HelpLineStore h;
    for (auto& l : h) {
      l.fill(' ');
      l[80] = '\0';
    }
    return h;
  }();
  return s;
}

void SetHelpLine(std::string_view text, std::int32_t k) {
  if (k < 0 || k >= kHelpLines) return;
  auto& slot = helpLines()[static_cast<std::size_t>(k)];
  slot.fill(' ');
  // When there is no NUL, find gives npos and the minimum becomes 80. The result is at most 80
  // characters, so the terminator below stays inside the 81 bytes.
  const std::string_view t = text.substr(0, std::min<std::size_t>(text.find('\0'), 80));
  std::copy(t.begin(), t.end(), slot.begin());
  slot[t.size()] = '\0';
  slot[80] = '\0';
}

HelpPlacement PlaceHelpDialog(const HelpRequest& r, int cw, int ch, int originX, int originY) {
  HelpPlacement p;
  // Whole-pixel cells; the remainder is dropped. For a 640 x 400 client the cells are 8 x 16, and
  // a text of 40 x 10 cells gives a window 321 wide and 195 high (160 + 34 + 1), with the button
  // at (123, 138) relative to the window.
  const int colW = cw / 80, rowH = ch / 25;
  p.left = originX + colW * r.textColumn;
  p.top = originY + rowH * r.textRow;
  p.right = p.left + colW * r.textWidth + 1;
  p.bottom = p.top + rowH * r.textHeight + kButtonHeight * 3 / 2 + 1;
  p.buttonWidth = kButtonWidth;
  p.buttonHeight = kButtonHeight;
  p.buttonX = (p.right - p.left - kButtonWidth) / 2;
  p.buttonY = (p.bottom - p.top) - kButtonHeight * 5 / 2;
  return p;
}

std::int32_t DrawMetafileGdi(QPainter& painter, const HelpRequest& r, int cw, int ch, std::string_view metafile) {
  const std::string name(Trimmed(metafile));
  if (name.empty()) return 0;
  std::vector<std::string> lines;
  const auto path = ResolveDosPath(name);
  std::error_code ec;
  // These early returns come before painter.save(), so save and restore stay paired. The
  // error_code overload keeps a failed file query from throwing.
  if (!path || !std::filesystem::is_regular_file(*path, ec) || !ReadTextFile(*path, lines).ok()) return 1;
  MetafileReader reader(std::move(lines), MetaDialect::kDialog);
  if (!reader.header()) return 1;

  bool fault = false;
  painter.save();
  QTransform map;  // logical drawing units to client pixels
  // Factors from plot units to logical units. The 10 keeps tenths of a plot unit through the
  // truncation in logical(); a code 2 record multiplies in the fit to the picture box.
  double fx = 10, fy = 10;
  double W = 0, H = 0;
  int sizeMode = 1;
  QColor colour(Qt::black);
  double penWidth = 0;
  Qt::PenStyle style = Qt::SolidLine;
  int fontHeight = 8;  // logical units; 8 pixels before a size record
  bool fontLogical = false;
  double escapement = 0;  // tenths of degrees
  QPointF cur(0, 0);      // logical

  auto applyPen = [&] {
    QPen pen(colour);
    pen.setWidthF(penWidth);
    // Width 0 means a line one pixel wide whatever the map; widths 10 and 20 are logical units and
    // scale with the drawing.
    pen.setCosmetic(penWidth == 0);
    pen.setStyle(style);
    painter.setPen(pen);
  };
  applyPen();
  // Scales a point or vector and cuts it to whole logical units. On an unrepresentable value it
  // shows a message and leaves out untouched, so the caller skips the record and the current point
  // stays; the fault flag is not set.
  auto logical = [&](double x, double y, QPointF& out, const char* what) {
    const double lx = x * fx, ly = y * fy;
    if (!Representable(lx) || !Representable(ly)) {
      Box(what, "Error");
      return false;
    }
    out = QPointF(Trunc(lx), Trunc(ly));
    return true;
  };
  // The map is set only for the stroke, since text is placed in client pixels. A line of no length
  // is drawn as a dot.
  auto lineTo = [&](QPointF to) {
    painter.setWorldTransform(map);
    if (to == cur) painter.drawPoint(cur);
    else painter.drawLine(cur, to);
    painter.resetTransform();
    cur = to;
  };

  MetaRecord rec;
  while (reader.next(rec)) {
    if (rec.faulty) {
      // A faulty record is skipped and reading goes on; the fault shows only in the return value.
      fault = true;
      continue;
    }
    const float* a = rec.v.data();
    switch (rec.code) {
      case 1:
        // The page size in W and H must be known before a code 2 record, which counts as a fault
        // while either is 0. For a 4:3 client the factor before a[0] is 1.
        W = static_cast<double>(cw) / ch * 0.75 * a[0] * 2.54;
        H = a[1] * 2.54;
        break;
      case 2: {
        // The y extent is lower minus upper, so it is negative for an upward axis and flips y into
        // pixel rows that grow downwards. A window of 0 to 240 by 0 to 180 gives 2400 and -1800.
        const int wex = Trunc(a[1] - a[0]) * 10, wey = Trunc(a[2] - a[3]) * 10;
        const double VX = std::trunc(static_cast<double>(cw) / 80 * r.pictureWidth);
        const double VY = std::trunc(static_cast<double>(ch) / 25 * r.pictureHeight);
        // The negated comparisons also catch NaN. The break leaves the previous map and factors in
        // force.
        if (wex == 0 || wey == 0 || !(W > 0) || !(H > 0) || !(VX > 0) || !(VY > 0)) {
          fault = true;
          break;
        }
        double kx = 1, ky = 1, offX = 0, offY = 0;
        // The box is wider in proportion than the page, so x is shrunk and centred. With W 20, H
        // 10 and a box of 400 x 100, kx is 0.5 and offX is 100: the drawing fills the middle 200
        // pixels.
        if (VY / H < VX / W) {
          kx = VY * W / H / VX;
          offX = (1 - kx) * VX / 2;
        } else {
          ky = VX * H / W / VY;
          offY = (1 - ky) * VY / 2;
          ky = ky / 1.176;
        }
        const int vox = Trunc(static_cast<double>(cw) / 80 * (r.pictureColumn - r.textColumn) + offX);
        const int voy = Trunc(static_cast<double>(ch) / 25 * (r.pictureRow - r.textRow) +
                              static_cast<double>(ch) / 25 * r.pictureHeight + offY);
        const int wox = Trunc(a[0]) * 10, woy = Trunc(a[2]) * 10;
        const double m11 = VX / wex, m22 = VY / wey;
        // Sends the window's left and lower edges (wox, woy) to the pixel (vox, voy). With a
        // window 240 wide, a box of 320 pixels and kx 1, x = 120 becomes 1200 logical units and
        // lands 160 pixels right of vox.
        map = QTransform(m11, 0, 0, m22, vox - wox * m11, voy - woy * m22);
        fx = kx * 10;
        fy = ky * 10;
        break;
      }
      case 4:
      case 7: {
        QPointF p;
        if (rec.code == 4 ? logical(a[0], a[1], p, "MoveTo") : logical(a[0], a[1], p, "MoveTo")) {
          // The relative move adds a vector that is already scaled and truncated, so the current
          // point stays on whole logical units.
          if (rec.code == 7) p += cur;
          cur = p;
        }
        break;
      }
      case 6: {
        QPointF p;
        if (logical(a[0], a[1], p, "LineTo")) lineTo(p);
        break;
      }
      case 5:
      case 10: {
        QPointF d;
        if (logical(a[0], a[1], d, "LineTo")) lineTo(cur + d);
        break;
      }
      case 8: {
        if (rec.n == 0) {
          fault = true;
          break;
        }
        // The count is in code page 850 bytes, so the cut comes before the conversion to UTF-8,
        // where one character may take several bytes. A negative count gives an empty text, and
        // one too large is held to the text's length.
        const std::size_t n = rec.n < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(rec.n), rec.text.size());
        const QString text = QString::fromStdString(Cp850ToUtf8(std::string_view(rec.text).substr(0, n)));
        // Only the position goes through the map; the glyphs are drawn in client pixels, because
        // the flipped y axis would mirror them.
        const QPointF at = map.map(cur);
        // A height from a size record is logical: 60 units at a vertical scale of -0.2 give 12
        // pixels. Text under one pixel is left out without a fault.
        const double px = fontLogical ? std::fabs(fontHeight * map.m22()) : fontHeight;
        if (!(px >= 1)) break;
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
        font.setBold(true);
        font.setPixelSize(std::max(1, static_cast<int>(px)));
        painter.setFont(font);
        painter.save();
        painter.translate(at);
        // Qt turns clockwise for positive angles on a y-down device, so the sign is reversed to
        // turn the text counterclockwise.
        painter.rotate(-escapement / 10.0);
        painter.drawText(QPointF(0, 0), text);  // the base line on the current point
        painter.restore();
        break;
      }
      case 9: {
        // Uses the fit factor and size mode in force now, so later code 2 or 91 records do not
        // change a height already set.
        const double h = sizeMode == 1 ? fy * a[1] / -2.54 : fy * a[1] / -10;
        fontHeight = std::abs(Trunc(h));
        fontLogical = true;
        // Radians to tenths of a degree: pi gives 1800.9, cut to 1800, a half turn.
        escapement = Trunc(a[2] * 1800 / 3.14);
        break;
      }
      case 11:
      case 12: {
        QPointF p;
        if (logical(a[0], a[1], p, "MoveTo")) {
          if (rec.code == 12) p += cur;
          cur = p;
          // The current point was just set to p, so lineTo sees no length and draws a dot.
          lineTo(p);
        }
        break;
      }
      case 13:
        if (rec.n == 0) {
          fault = true;
          break;
        }
        if (rec.n >= 1 && rec.n <= 3) penWidth = 0;
        else if (rec.n == 4 || rec.n == 5) penWidth = 10;
        else if (rec.n == 6) penWidth = 20;
        // Numbers outside 1 to 6 keep the previous width; only 0 is a fault.
        applyPen();
        break;
      case 14:
        switch (rec.n) {
          case 1: style = Qt::SolidLine; break;
          case 2: style = Qt::DotLine; break;
          case 3: case 4: style = Qt::DashLine; break;
          case 5: style = Qt::DashDotLine; break;
          default: break;
        }
        applyPen();
        break;
      case 15: {
        // The ellipse's arc from the point at the start angle to the point
        // at start + sweep, in the fit of the drawing.
        const double cx = a[1] * fx, cy = a[2] * fy, rx = a[3] * fx, ry = a[4] * fy;
        const double start = a[5], sweep = a[6];
        if (!Representable(cx) || !Representable(cy) || !Representable(rx) || !Representable(ry)) {
          fault = true;
          break;
        }
        // Chords of at most 0.02 radians, up to the cap of 2000: a full turn of 6.283 gives 315.
        // The minimum of 1 still yields a path when the sweep is 0. The current point is not moved
        // by the arc.
        const int pieces = std::clamp(static_cast<int>(std::fabs(sweep) / 0.02) + 1, 1, 2000);
        QPainterPath path;
        for (int i = 0; i <= pieces; ++i) {
          const double t = start + sweep * i / pieces;
          const QPointF p(cx + rx * std::cos(t), cy + ry * std::sin(t));
          if (i == 0) path.moveTo(p);
          else path.lineTo(p);
        }
        painter.setWorldTransform(map);
        painter.drawPath(path);
        painter.resetTransform();
        break;
      }
      case 91:
        if (rec.n == 0) fault = true;
        else sizeMode = rec.n;
        break;
      case 140:
        if (rec.n == 0) {
          fault = true;
          break;
        }
        // The range check guards the palette index; other nonzero numbers leave the colour as it
        // is, without a fault.
        if (rec.n >= 1 && rec.n <= 15) {
          colour = QColor::fromRgb(console::kPalette[rec.n]);
          applyPen();
        }
        break;
      default: break;  // 0, 3, 100 and codes the dialog does not draw
    }
  }
  painter.restore();
  // What was drawn before a fault stays on the painter's device, so the caller decides whether to
  // discard it.
  return fault || reader.truncated() ? 1 : 0;
}

bool HelpDialogProc(HelpDialogState& s, HelpMessage message, int command) {
  int cw = 0, ch = 0;
  ClientSize(cw, ch);
  switch (message) {
    case HelpMessage::kInit: {
      const console::FrameState f = console::Current().frame();
      s.placement = PlaceHelpDialog(s.request, cw, ch, f.x, f.y);
      return true;
    }
    case HelpMessage::kPaint: {
      const HelpPlacement& p = s.placement;
      // At least one pixel each way, so that the painter gets a valid image even for an empty
      // placement.
      QImage img(std::max(1, p.right - p.left), std::max(1, p.bottom - p.top), QImage::Format_RGB32);
      img.fill(kButtonFace);
      const CellFont font = FontOfClass(qwmeta().resolutionClass);
      // Keeps a text height above 24 from reading past the line store, and a negative one from
      // counting.
      const int rows = std::clamp(s.request.textHeight, 0, kHelpLines);
      for (int i = 0; i < rows; ++i) {
        const auto& slot = helpLines()[static_cast<std::size_t>(i)];
        const std::string_view line(slot.data(), std::find(slot.begin(), slot.end(), '\0') - slot.begin());
        PaintCellText(img, 0, (ch / 25) * i, line, font, qRgb(0, 0, 0), kButtonFace.rgb());
      }
      {
        // The enclosing block ends this painter before the image is copied into the state.
        QPainter painter(&img);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The close button 1008.
        const QRect b(p.buttonX, p.buttonY, p.buttonWidth, p.buttonHeight);
        painter.setPen(Qt::white);
        painter.drawLine(b.topLeft(), b.topRight());
        painter.drawLine(b.topLeft(), b.bottomLeft());
        painter.setPen(Qt::black);
        painter.drawLine(b.bottomLeft(), b.bottomRight());
        painter.drawLine(b.topRight(), b.bottomRight());
        // Centres two 8 x 13 cells: in the 75 x 23 button they start 29 pixels from its left and 5
        // from its top.
        PaintCellText(img, b.x() + (b.width() - 2 * 8) / 2, b.y() + (b.height() - 13) / 2, "OK", {13, 8},
                      qRgb(0, 0, 0), kButtonFace.rgb());
        if (s.request.kind != 1) {
          painter.setPen(Qt::black);
          // The picture is painted last and therefore lies over text and button where they
          // overlap.
          s.fault = DrawMetafileGdi(painter, s.request, cw, ch, s.request.metafile) != 0;
        }
      }
      s.client = img;
      if (s.fault) s.closed = true;
      return true;
    }
    case HelpMessage::kCommand:
      if (command == kHelpCloseButton || command == 2) {
        s.closed = true;
        return true;
      }
      return false;
  }
  return false;
}

void ShowHelpDialog(std::int32_t textColumn, std::int32_t textRow, std::int32_t textWidth,
                    std::int32_t textHeight, std::int32_t pictureColumn, std::int32_t pictureRow,
                    std::int32_t pictureWidth, std::int32_t pictureHeight, std::string_view metafile,
                    std::int32_t kind) {
  HelpDialogState s;
  // Callers count columns and rows from 1, the request from 0; widths and heights pass unchanged.
  s.request = {textColumn - 1,    textRow - 1,    textWidth,     textHeight,
               pictureColumn - 1, pictureRow - 1, pictureWidth,  pictureHeight,
               std::string(metafile.substr(0, metafile.find('\0'))), kind};
  const int resource = kind == 1 ? kHelpTextDialog : kHelpPictureDialog;
  EnsureDialogs();
  InstallRenderers();
  // Both messages are sent directly and in this order, so the image is complete and a picture
  // fault is known before any dialog opens.
  HelpDialogProc(s, HelpMessage::kInit);
  HelpDialogProc(s, HelpMessage::kPaint);
  if (s.fault) {
    // The dialog closes on the first paint of a picture it cannot draw.
    Box("Fehler beim \x99" "ffnen von Metafile!", "Fehler:");
    return;
  }
  {
    // The lock ends with this block, because the renderer locks the same non-recursive mutex while
    // the modal dialog runs.
    std::lock_guard lock(gShownMu);
    gShown = s.client;
  }
  tessera::DialogRequest d;
  d.resource = resource;
  const Qwmeta& q = qwmeta();
  if (q.library)
    if (auto t = q.library->dialog(resource)) d.caption = t->caption;
  const int rows = std::clamp(s.request.textHeight, 0, kHelpLines);
  for (int i = 0; i < rows; ++i) {
    const auto& slot = helpLines()[static_cast<std::size_t>(i)];
    d.texts.emplace_back(slot.data(), std::find(slot.begin(), slot.end(), '\0') - slot.begin());
  }
  tessera::CurrentDialogHost().ModalDialog(d);
  std::lock_guard lock(gShownMu);
  // Drops the shared image once the dialog has closed.
  gShown = QImage();
}

}  // namespace vx
