#include "programs/lister32/viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include "platform/console/surface.h"
#include "platform/tessera/list_viewer_protocol.h"
#include "platform/tessera/tessera.h"
#include "programs/lister32/list_find.h"
#include "project/paths.h"
#include "runtime/text.h"
#include "project/startup.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "runtime/suite_folder.h"
#include "runtime/textfile.h"
#include "screen/metafile_records.h"

namespace vx::lister {
namespace fs = std::filesystem;

namespace {

QString Q(std::string_view cp850) { return QString::fromStdString(Cp850ToUtf8(cp850)); }

struct ListDocument {
  std::string name;
  fs::path path;
  std::vector<Page> pages;
  Layout layout;
  Drawings drawings;
};

bool LoadDocument(const fs::path& path, const std::string& name, ListDocument& doc, std::string& error) {
  std::vector<std::string> lines;
  if (IoStatus s = ReadTextFile(path, lines); !s.ok()) {
    error = "Die Liste " + path.string() + " kann nicht gelesen werden: " + s.message();
    return false;
  }
  doc.name = name;
  doc.path = path;
  project::ReadFooters(doc.layout.footers);
  std::int32_t onOff = 0, first = 0;
  tessera::RW_Page_dbs(1, onOff, first);
  doc.layout.firstPageNumber = onOff == 1 && first > 0 ? first : 1;
  doc.pages = LayOut(lines, doc.layout);
  doc.drawings = ReadDrawings(doc.pages, path.parent_path());
  return true;
}

bool PdfWanted() {
  const fs::path ini = (CurrentDriveMap().suiteFolder.empty() ? fs::current_path() : CurrentDriveMap().suiteFolder) /
                       "vendrix.ini";
  const std::string v = IniReadString(ini, "Lister", "Drucker", "");
  return SameNameNoCase(v, "PDF") || QPrinterInfo::defaultPrinter().isNull();
}

// The pages one below the other, each as wide as the window allows (A4
// upright); the margin scales with the page.
class PagesView : public QWidget {
 public:
  explicit PagesView(const ListDocument& doc) : doc_(doc) { setFocusPolicy(Qt::StrongFocus); Resize(); }
  void Resize() {
    setFixedSize(pageWidth_ + 2 * kGap, static_cast<int>(doc_.pages.size()) * (PageHeight() + kGap) + kGap);
    update();
  }
  // The page width for a viewport of that width (never below a readable one).
  void FitWidth(int viewportWidth) {
    const int w = std::max(kMinPageWidth, viewportWidth - 2 * kGap);
    if (w == pageWidth_) return;
    pageWidth_ = w;
    Resize();
  }
  int PageHeight() const { return static_cast<int>(pageWidth_ * 1.4142); }
  static constexpr int kPageWidth = 760;  // the width the first size aims at
  static constexpr int kMinPageWidth = 320;
  static constexpr int kGap = 16;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    const double margin = 30.0 * pageWidth_ / kPageWidth;
    for (std::size_t i = 0; i < doc_.pages.size(); ++i) {
      const QRectF page(kGap, kGap + static_cast<double>(i) * (PageHeight() + kGap), pageWidth_, PageHeight());
      p.fillRect(page, Qt::white);
      PaintPage(p, page.adjusted(margin, margin, -margin, -margin), doc_.pages[i], doc_.layout, doc_.drawings);
    }
  }

 private:
  const ListDocument& doc_;
  int pageWidth_ = kPageWidth;
};

// The file "<name>.pdf" of a list in a folder.
fs::path PdfPath(const fs::path& folder, const ListDocument& doc) {
  return folder / (Cp850ToUtf8(doc.name) + ".pdf");
}

class ViewerWindow : public QMainWindow {
 public:
  // lists: the project's lists to choose from (name, file); may be empty.
  ViewerWindow(ListDocument doc, const std::string& listType,
               const std::vector<std::pair<std::string, fs::path>>& lists)
      : doc_(std::move(doc)), listType_(listType) {
    view_ = new PagesView(doc_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    // The pages are taller than wide: the bar is always there, so that the
    // width the pages are fitted to does not change with it.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pages follow the width of the viewport itself: it changes after
    // the window's own resize (and before the first show it is not laid out).
    scroll_->viewport()->installEventFilter(this);
    setCentralWidget(scroll_);
    auto* file = menuBar()->addMenu("&Datei");
    auto* bar = addToolBar("Liste");
    QAction* print = file->addAction("&Drucken...", this, [this] { PrintDialog(); });
    print->setShortcut(QKeySequence::Print);
    QAction* quit = file->addAction("&Beenden", this, [this] { close(); });
    bar->addAction(print);
    bar->addAction(quit);
    if (lists.size() > 1) {
      auto* menu = menuBar()->addMenu("&Listen");
      for (const auto& [name, path] : lists)
        menu->addAction(Q(name), this, [this, name = name, path = path] { Open(path, name); });
    }
    UpdateTitle();
    // The first size: the page's width where the screen has room, never
    // more than the screen's free area.
    QSize size(PagesView::kPageWidth + 2 * PagesView::kGap + 30, 900);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect free = screen->availableGeometry();
      size = size.boundedTo(QSize(free.width() * 9 / 10, free.height() * 9 / 10));
    }
    resize(size);
  }
  // Shows another list; false (the shown one kept) when it cannot be read.
  bool Load(const fs::path& path, const std::string& name, std::string& error) {
    ListDocument next;
    if (!LoadDocument(path, name, next, error)) return false;
    doc_ = std::move(next);
    Reload();
    return true;
  }
  void Reload() {
    view_->Resize();
    UpdateTitle();
    raise();
    activateWindow();
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    QScrollBar* v = scroll_->verticalScrollBar();
    const int step = view_->PageHeight() + PagesView::kGap;
    if (e->key() == Qt::Key_PageDown) v->setValue(v->value() + step);
    else if (e->key() == Qt::Key_PageUp) v->setValue(v->value() - step);
    else QMainWindow::keyPressEvent(e);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == scroll_->viewport() && e->type() == QEvent::Resize)
      view_->FitWidth(static_cast<QResizeEvent*>(e)->size().width());
    return QMainWindow::eventFilter(watched, e);
  }

 private:
  void UpdateTitle() {
    QString t = "Lister32";
    if (!listType_.empty()) t += " - " + QString::fromStdString(listType_);
    t += " - " + Q(doc_.name);
    setWindowTitle(t);
  }
  void Open(const fs::path& path, const std::string& name) {
    std::string error;
    if (!Load(path, name, error)) QMessageBox::warning(this, "Lister32", QString::fromStdString(error));
  }
  // A file is printed into the list's project folder, or into the folder the
  // user last chose in the dialog while the viewer runs.
  void PrintDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(doc_.name));
    if (PdfWanted()) {
      const fs::path folder = printFolder_.empty() ? doc_.path.parent_path() : printFolder_;
      printer.setOutputFileName(QString::fromStdString(PdfPath(folder, doc_).string()));
    }
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      printFolder_ = fs::path(printer.outputFileName().toStdString()).parent_path();
    if (!PaintPages(printer, doc_.pages, doc_.layout, doc_.drawings))
      QMessageBox::warning(this, "Drucken", "Die Liste konnte nicht gedruckt werden.");
  }

  ListDocument doc_;
  fs::path printFolder_;
  std::string listType_;
  PagesView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

void Report(const std::string& utf8, bool interactive) {
  std::fprintf(stderr, "lister32: %s\n", utf8.c_str());
  if (interactive) QMessageBox::warning(nullptr, "Lister32", QString::fromStdString(utf8));
}

// Prints to the default printer, or writes "<name>.pdf" into the list's
// project folder and names the file on standard output. A print run is a
// batch run: its messages go to standard error.
bool Print(const ListDocument& doc) {
  if (PdfWanted()) {
    const fs::path pdf = PdfPath(doc.path.parent_path(), doc);
    const fs::path tmp = pdf.string() + ".tmp";
    bool ok;
    {
      QPdfWriter writer(QString::fromStdString(tmp.string()));
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setResolution(300);
      writer.setTitle(Q(doc.name));
      ok = PaintPages(writer, doc.pages, doc.layout, doc.drawings);
    }
    std::error_code ec;
    if (ok) fs::rename(tmp, pdf, ec);
    if (!ok || ec) {
      fs::remove(tmp, ec);
      Report("Die PDF-Datei " + pdf.string() + " konnte nicht geschrieben werden.", false);
      return false;
    }
    std::printf("%s\n", pdf.c_str());
    std::fflush(stdout);
    return true;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(Q(doc.name));
  if (!PaintPages(printer, doc.pages, doc.layout, doc.drawings)) {
    Report("Die Liste konnte nicht gedruckt werden.", false);
    return false;
  }
  return true;
}

}  // namespace

Drawings ReadDrawings(const std::vector<Page>& pages, const fs::path& listDirectory) {
  Drawings drawings;
  std::error_code ec;
  for (const Page& page : pages)
    for (const Row& r : page.rows) {
      if (r.kind != Row::Kind::kDrawing || drawings.count(r.drawingFile)) continue;
      // A plain name in the list's directory; anything with a path in it is
      // not the list's own drawing.
      const std::string name = Cp850ToUtf8(Trimmed(r.drawingFile));
      if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") continue;
      for (fs::directory_iterator it(listDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        if (!SameNameNoCase(it->path().filename().string(), name)) continue;
        std::vector<std::string> lines;
        if (it->is_regular_file(ec) && ReadTextFile(it->path(), lines).ok())
          drawings.emplace(r.drawingFile, std::move(lines));
        break;
      }
    }
  return drawings;
}

QColor PaperColour(std::int32_t colour) {
  // White lines would vanish on paper: they are drawn black.
  if (colour < 0 || colour > 15 || colour == 15) return Qt::black;
  return QColor::fromRgb(console::kPalette[colour]);
}

void SetLineType(QPen& pen, std::int32_t type) {
  switch (type) {
    case 2: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashLine); break;
    case 4:
      // Long dashes with short gaps, apart from the dashes of type 3.
      pen.setStyle(Qt::CustomDashLine);
      pen.setDashPattern({10.0, 3.0});
      break;
    case 5: pen.setStyle(Qt::DashDotLine); break;
    case 6: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
}

bool PaintMetafile(QPainter& painter, const QRectF& box, const std::vector<std::string>& lines) {
  MetafileReader reader(lines, MetaDialect::kWindow);
  if (!reader.header() || !(box.width() > 0) || !(box.height() > 0)) return false;
  // Page (cm), window (plot units) and its mapping into the box.
  float pageWidth = 0, x0 = 0, y0 = 0;
  double scale = 0, gx = 0, gy = 0;
  bool window = false;
  float ox3 = 0, oy3 = 0;  // offset of the arcs
  float cx = 0, cy = 0;    // current point, plot units
  float charHeight = 0, charAngle = 0;
  // Record 91 with mode 1: the character sizes are given in the page's
  // measure (a size of 1 is a 25.4th of the page's larger side).
  std::int32_t sizeMode = 0;
  float pageLarger = 0;
  QPen pen(Qt::black);
  pen.setCapStyle(Qt::RoundCap);
  const auto at = [&](double x, double y) {
    return QPointF(box.left() + gx + (x - x0) * scale, box.bottom() - gy - (y - y0) * scale);
  };
  const auto line = [&](float x1, float y1, float x2, float y2) { painter.drawLine(at(x1, y1), at(x2, y2)); };
  // A length on paper, mm, in pixels: the page's width is the window's.
  double windowWidth = 0;
  const auto mmToPixels = [&](float mm) {
    return pageWidth > 0 && window ? static_cast<double>(mm) / 10.0 * windowWidth / pageWidth * scale : 0.0;
  };
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  painter.setPen(pen);
  MetaRecord r;
  while (reader.next(r)) {
    if (r.faulty) continue;
    const float* a = r.v.data();
    if (r.code == 1) {
      pageWidth = 2.54f * a[0];
      pageLarger = 2.54f * std::max(a[0], a[1]);
      continue;
    }
    if (r.code == 2) {
      x0 = a[0];
      y0 = a[2];
      const double w = a[1] - a[0], h = a[3] - a[2];
      scale = std::min(box.width() / w, box.height() / h);
      if (!std::isfinite(scale) || !(scale > 0)) {
        window = false;
        continue;
      }
      windowWidth = w;
      gx = (box.width() - w * scale) / 2;
      gy = (box.height() - h * scale) / 2;
      window = true;
      continue;
    }
    if (!window) continue;
    switch (r.code) {
      case 3:
        ox3 = a[0];
        oy3 = a[1];
        break;
      case 4:
        cx = a[0];
        cy = a[1];
        break;
      case 5:
        line(cx, cy, cx + a[0], cy + a[1]);
        cx += a[0];
        cy += a[1];
        break;
      case 6:
        line(cx, cy, a[0], a[1]);
        cx = a[0];
        cy = a[1];
        break;
      case 7:
        cx += a[0];
        cy += a[1];
        break;
      case 11:
      case 12:
        if (r.code == 11) {
          cx = a[0];
          cy = a[1];
        } else {
          cx += a[0];
          cy += a[1];
        }
        painter.drawPoint(at(cx, cy));
        break;
      case 8: {
        // The text at the current point, its height from the last size record.
        const float factor = sizeMode == 1 && pageLarger > 0 ? pageLarger / 25.4f : 1.0f;
        const double height = mmToPixels(charHeight / factor * 10.0f);
        if (!(height >= 1.0)) break;
        QFont f = painter.font();
        f.setPixelSize(static_cast<int>(height));
        painter.save();
        painter.setFont(f);
        painter.translate(at(cx, cy));
        painter.rotate(-charAngle * 180.0 / 3.141593);
        painter.drawText(QPointF(0, 0), QString::fromStdString(Cp850ToUtf8(r.text.substr(0, r.text.find('\0')))));
        painter.restore();
        break;
      }
      case 9:
        charHeight = 2.54f * a[1];
        charAngle = a[2];
        break;
      case 13: {
        static constexpr float kWidths[6] = {0.18f, 0.25f, 0.35f, 0.5f, 0.7f, 1.0f};
        pen.setWidthF(mmToPixels(r.n >= 1 && r.n <= 6 ? kWidths[r.n - 1] : 0.18f));
        painter.setPen(pen);
        break;
      }
      case 14:
        SetLineType(pen, r.n);
        painter.setPen(pen);
        break;
      case 91:
        sizeMode = r.n;
        break;
      case 140:
        pen.setColor(PaperColour(r.n));
        painter.setPen(pen);
        break;
      case 15: {
        // Step (degrees), centre, radii, start and sweep (radians), rotation (degrees).
        const float step = a[0] > 0.0f ? a[0] : 10.0f;
        const double rot = a[7] * 3.141593 / 180.0;
        const int count = std::clamp(static_cast<int>(std::abs(a[6]) * 180.0 / 3.141593 / step + 0.5), 1, 3600);
        QPolygonF arc;
        double ex = 0, ey = 0;
        for (int i = 0; i <= count; ++i) {
          const double t = a[5] + static_cast<double>(i) * a[6] / count;
          ex = ox3 + a[1] + a[3] * std::cos(t) * std::cos(rot) - a[4] * std::sin(t) * std::sin(rot);
          ey = oy3 + a[2] + a[3] * std::cos(t) * std::sin(rot) + a[4] * std::sin(t) * std::cos(rot);
          arc << at(ex, ey);
        }
        painter.drawPolyline(arc);
        cx = static_cast<float>(ex);
        cy = static_cast<float>(ey);
        break;
      }
      default: break;
    }
  }
  painter.restore();
  return window;
}

void PaintPage(QPainter& painter, const QRectF& rect, const Page& page, const Layout& layout,
               const Drawings& drawings) {
  const int rows = kHeaderRows + std::max(layout.bodyLines, 1) + kFooterRows;
  const double rowH = rect.height() / rows;
  const double colW = rect.width() / kColumns;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(std::max(1, static_cast<int>(std::min(rowH * 0.85, colW / 0.62))));
  painter.save();
  painter.setPen(Qt::black);
  auto text = [&](int row, std::string_view cp850, bool bold) {
    QFont f = font;
    f.setBold(bold);
    painter.setFont(f);
    const QString s = Q(cp850);
    for (int i = 0; i < s.size() && i < kColumns; ++i)
      painter.drawText(QRectF(rect.left() + i * colW, rect.top() + row * rowH, colW, rowH),
                       Qt::AlignLeft | Qt::AlignVCenter, s.mid(i, 1));
  };
  int row = 0;
  for (const auto& h : page.header) {
    if (row >= kHeaderRows - 1) break;
    text(row++, h, true);
  }
  row = kHeaderRows;
  for (const Row& r : page.rows) {
    if (r.kind == Row::Kind::kDrawing) {
      // The drawing's place: its metafile drawn there, or, for a missing
      // file or any other drawing form, a framed box with its file name.
      const QRectF box(rect.left() + colW, rect.top() + row * rowH + rowH * 0.2, rect.width() - 2 * colW,
                       r.lines * rowH - rowH * 0.4);
      painter.setFont(font);
      const auto found = drawings.find(r.drawingFile);
      if (found == drawings.end() || !PaintMetafile(painter, box, found->second)) {
        painter.drawRect(box);
        painter.drawText(box, Qt::AlignCenter, Q(r.drawingFile));
      }
    } else {
      text(row, r.text, r.kind == Row::Kind::kHeading);
    }
    row += r.lines;
  }
  row = kHeaderRows + std::max(layout.bodyLines, 1) + 1;
  for (const auto& f : layout.footers) text(row++, f.view(), false);
  text(row, PageNumberLine(page.number), false);
  painter.restore();
}

bool PaintPages(QPagedPaintDevice& device, const std::vector<Page>& pages, const Layout& layout,
                const Drawings& drawings) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRectF area(0, 0, device.width(), device.height());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    PaintPage(painter, area, pages[i], layout, drawings);
  }
  return painter.end();
}

struct ListServer::Impl {
  QLocalServer server;
  std::function<bool(const fs::path&)> show;
};

ListServer::ListServer(std::function<bool(const fs::path&)> show) : impl_(std::make_unique<Impl>()) {
  impl_->show = std::move(show);
  QObject::connect(&impl_->server, &QLocalServer::newConnection, [impl = impl_.get()] {
    while (QLocalSocket* c = impl->server.nextPendingConnection()) {
      QObject::connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
      QObject::connect(c, &QLocalSocket::readyRead, [impl, c] {
        if (!c->canReadLine()) {
          if (c->bytesAvailable() > static_cast<qint64>(tessera::kMaxListViewerLine)) c->abort();
          return;
        }
        const std::string line = c->readLine(tessera::kMaxListViewerLine + 1).toStdString();
        const auto path = tessera::ParseListViewerRequest(line);
        const bool shown = path && impl->show(*path);
        c->write(shown ? tessera::kListViewerOk.data() : tessera::kListViewerNo.data());
        c->flush();
        c->disconnectFromServer();
      });
    }
  });
}

ListServer::~ListServer() = default;

bool ListServer::Listen(const fs::path& socket) {
  QLocalServer::removeServer(QString::fromStdString(socket.string()));
  return impl_->server.listen(QString::fromStdString(socket.string()));
}

int RunViewer(const std::vector<std::string>& args, bool interactive) {
  const ViewerCommand parsed = ParseViewerCommand(args);
  // Without a screen (the offscreen platform of batch runs) nobody could see
  // or close a window or a message box; a print run (/p) is a batch run too:
  // its messages go to standard error and the viewer ends.
  const bool onScreen = interactive && QGuiApplication::platformName() != "offscreen";
  const bool boxes = onScreen && !parsed.print;
  const SuiteFolderResult suite = SetupSuiteFolder(InstalledSuiteTree());
  if (!suite.ok) {
    Report("Der Suite-Ordner kann nicht eingerichtet werden: " + suite.error, boxes);
    return 1;
  }
  ViewerCommand cmd = parsed;
  if (!cmd.unknown.empty()) {
    std::string u;
    for (const auto& a : cmd.unknown) u += " " + a;
    Report("Unbekannte Angaben auf der Befehlszeile:" + u, boxes);
  }
  if (!cmd.print && !cmd.show) {
    Report("Weder /p (drucken) noch /s (zeigen) angegeben.", boxes);
    return 1;
  }
  // Without "/prj" the lists are those of the current project.
  if (Trimmed(cmd.project).empty() && cmd.position.find('.') == std::string::npos) {
    Text<2> drive;
    Text<38> name;
    std::int32_t number = 0;
    if (project::ReadCurrentProject(drive, name, number) == 1 && number > 0)
      cmd.project = project::ProjectDirectory(drive.view()[0], number);
  }
  const FoundList found = FindList(cmd);
  if (!found.error.empty()) {
    Report(found.error, boxes);
    return 1;
  }
  ListDocument doc;
  std::string error;
  if (!LoadDocument(found.path, found.name, doc, error)) {
    Report(error, boxes);
    return 1;
  }
  const bool printed = !cmd.print || Print(doc);
  if (!cmd.show || !onScreen) return printed ? 0 : 1;

  ViewerWindow window(std::move(doc), cmd.listType, found.projectLists);
  // The programs ask the open viewer to show a list instead of starting one.
  ListServer server([&](const fs::path& path) {
    std::string why;
    std::error_code ec;
    FoundList list{path, path.stem().string(), {}, {}};
    if (!fs::is_regular_file(path, ec)) {
      const auto request = RequestAsCommand(path);
      if (!request) return false;
      list = FindList(*request);
      if (!list.error.empty()) return false;
    }
    return window.Load(list.path, list.name, why);
  });
  if (const auto socket = tessera::ListViewerSocketPath()) server.Listen(*socket);
  window.show();
  return QApplication::exec() == 0 && printed ? 0 : 1;
}

std::unique_ptr<QMainWindow> NewViewerWindow(const fs::path& list, const std::string& name, std::string& error) {
  ListDocument doc;
  if (!LoadDocument(list, name, doc, error)) return nullptr;
  return std::make_unique<ViewerWindow>(std::move(doc), std::string(), std::vector<std::pair<std::string, fs::path>>{});
}

}  // namespace vx::lister
