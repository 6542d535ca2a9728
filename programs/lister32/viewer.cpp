#include "programs/lister32/viewer.h"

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
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include "platform/tessera/list_viewer_protocol.h"
#include "platform/tessera/tessera.h"
#include "programs/lister32/list_find.h"
#include "project/paths.h"
#include "project/startup.h"
#include "runtime/direct_file.h"
#include "runtime/dospath.h"
#include "runtime/ini.h"
#include "runtime/suite_folder.h"
#include "runtime/textfile.h"

namespace vx::lister {
namespace fs = std::filesystem;

namespace {

QString Q(std::string_view cp850) { return QString::fromStdString(Cp850ToUtf8(cp850)); }

struct ListDocument {
  std::string name;
  fs::path path;
  std::vector<Page> pages;
  Layout layout;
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
  return true;
}

// The work folder of the path file (slot 4), else the suite folder.
fs::path WorkFolder() {
  const fs::path suite = CurrentDriveMap().suiteFolder.empty() ? fs::current_path() : CurrentDriveMap().suiteFolder;
  DirectFile f;
  const auto rechnen = ResolveDosPath("\\vendrix\\p1w\\RECHNEN");
  if (rechnen && f.open(*rechnen, project::kPathRecordLength, OpenStatus::kOld, RecordForm::kUnformatted,
                        FileAccess::kReadOnly).ok()) {
    std::string rec;
    const bool read = f.read(8, rec).ok();
    (void)f.close();
    if (read) {
      const int len = std::min(static_cast<unsigned char>(rec[0]) | (static_cast<unsigned char>(rec[1]) << 8), 50);
      if (len > 0)
        if (auto p = ResolveDosPath(rec.substr(2, static_cast<std::size_t>(len)))) return *p;
    }
  }
  return suite;
}

bool PdfWanted() {
  const fs::path ini = (CurrentDriveMap().suiteFolder.empty() ? fs::current_path() : CurrentDriveMap().suiteFolder) /
                       "vendrix.ini";
  const std::string v = IniReadString(ini, "Lister", "Drucker", "");
  return SameNameNoCase(v, "PDF") || QPrinterInfo::defaultPrinter().isNull();
}

class PagesView : public QWidget {
 public:
  explicit PagesView(const ListDocument& doc) : doc_(doc) { setFocusPolicy(Qt::StrongFocus); Resize(); }
  void Resize() {
    setFixedSize(kPageWidth + 2 * kGap, static_cast<int>(doc_.pages.size()) * (PageHeight() + kGap) + kGap);
    update();
  }
  static int PageHeight() { return static_cast<int>(kPageWidth * 1.4142); }
  static constexpr int kPageWidth = 760;
  static constexpr int kGap = 16;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    for (std::size_t i = 0; i < doc_.pages.size(); ++i) {
      const QRectF page(kGap, kGap + static_cast<double>(i) * (PageHeight() + kGap), kPageWidth, PageHeight());
      p.fillRect(page, Qt::white);
      PaintPage(p, page.adjusted(30, 30, -30, -30), doc_.pages[i], doc_.layout);
    }
  }

 private:
  const ListDocument& doc_;
};

class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(ListDocument& doc, const std::string& listType) : doc_(doc), listType_(listType) {
    view_ = new PagesView(doc_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter);
    setCentralWidget(scroll_);
    auto* file = menuBar()->addMenu("&Datei");
    auto* bar = addToolBar("Liste");
    QAction* print = file->addAction("&Drucken...", this, [this] { PrintDialog(); });
    print->setShortcut(QKeySequence::Print);
    QAction* quit = file->addAction("&Beenden", this, [this] { close(); });
    bar->addAction(print);
    bar->addAction(quit);
    UpdateTitle();
    resize(PagesView::kPageWidth + 60, 900);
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
    const int step = PagesView::PageHeight() + PagesView::kGap;
    if (e->key() == Qt::Key_PageDown) v->setValue(v->value() + step);
    else if (e->key() == Qt::Key_PageUp) v->setValue(v->value() - step);
    else QMainWindow::keyPressEvent(e);
  }

 private:
  void UpdateTitle() {
    QString t = "Lister32";
    if (!listType_.empty()) t += " - " + QString::fromStdString(listType_);
    t += " - " + Q(doc_.name);
    setWindowTitle(t);
  }
  void PrintDialog() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(Q(doc_.name));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PaintPages(printer, doc_.pages, doc_.layout))
      QMessageBox::warning(this, "Drucken", "Die Liste konnte nicht gedruckt werden.");
  }

  ListDocument& doc_;
  std::string listType_;
  PagesView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

void Report(const std::string& utf8, bool interactive) {
  std::fprintf(stderr, "lister32: %s\n", utf8.c_str());
  if (interactive) QMessageBox::warning(nullptr, "Lister32", QString::fromStdString(utf8));
}

// Prints to the default printer, or writes "<name>.pdf" into the work folder.
bool Print(const ListDocument& doc, bool interactive) {
  if (PdfWanted()) {
    const fs::path pdf = WorkFolder() / (Cp850ToUtf8(doc.name) + ".pdf");
    const fs::path tmp = pdf.string() + ".tmp";
    bool ok;
    {
      QPdfWriter writer(QString::fromStdString(tmp.string()));
      writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setResolution(300);
      writer.setTitle(Q(doc.name));
      ok = PaintPages(writer, doc.pages, doc.layout);
    }
    std::error_code ec;
    if (ok) fs::rename(tmp, pdf, ec);
    if (!ok || ec) {
      fs::remove(tmp, ec);
      Report("Die PDF-Datei " + pdf.string() + " konnte nicht geschrieben werden.", interactive);
      return false;
    }
    Report("Die Liste wurde als PDF-Datei " + pdf.string() + " gespeichert.", interactive);
    return true;
  }
  QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
  printer.setDocName(Q(doc.name));
  if (!PaintPages(printer, doc.pages, doc.layout)) {
    Report("Die Liste konnte nicht gedruckt werden.", interactive);
    return false;
  }
  return true;
}

}  // namespace

void PaintPage(QPainter& painter, const QRectF& rect, const Page& page, const Layout& layout) {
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
      // The drawing's place: a framed box with its file name (metafiles join
      // with the drawing layer's renderer).
      const QRectF box(rect.left() + colW, rect.top() + row * rowH + rowH * 0.2, rect.width() - 2 * colW,
                       r.lines * rowH - rowH * 0.4);
      painter.setFont(font);
      painter.drawRect(box);
      painter.drawText(box, Qt::AlignCenter, Q(r.drawingFile));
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

bool PaintPages(QPagedPaintDevice& device, const std::vector<Page>& pages, const Layout& layout) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRectF area(0, 0, device.width(), device.height());
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    PaintPage(painter, area, pages[i], layout);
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
  const SuiteFolderResult suite = SetupSuiteFolder(InstalledSuiteTree());
  if (!suite.ok) {
    Report("Der Suite-Ordner kann nicht eingerichtet werden: " + suite.error, interactive);
    return 1;
  }
  const ViewerCommand cmd = ParseViewerCommand(args);
  if (!cmd.unknown.empty()) {
    std::string u;
    for (const auto& a : cmd.unknown) u += " " + a;
    Report("Unbekannte Angaben auf der Befehlszeile:" + u, interactive);
  }
  if (!cmd.print && !cmd.show) {
    Report("Weder /p (drucken) noch /s (zeigen) angegeben.", interactive);
    return 1;
  }
  const FoundList found = FindList(cmd);
  if (!found.error.empty()) {
    Report(found.error, interactive);
    return 1;
  }
  ListDocument doc;
  std::string error;
  if (!LoadDocument(found.path, found.name, doc, error)) {
    Report(error, interactive);
    return 1;
  }
  // Without a screen (the offscreen platform of batch runs) nobody could see
  // or close the window: the viewer prints and ends.
  if (QGuiApplication::platformName() == "offscreen") interactive = false;
  const bool printed = !cmd.print || Print(doc, interactive && !cmd.show);
  if (!cmd.show || !interactive) return printed ? 0 : 1;

  ViewerWindow window(doc, cmd.listType);
  // The programs ask the open viewer to show a list instead of starting one.
  ListServer server([&](const fs::path& path) {
    std::string why;
    std::error_code ec;
    FoundList list{path, path.stem().string(), {}};
    if (!fs::is_regular_file(path, ec)) {
      const auto request = RequestAsCommand(path);
      if (!request) return false;
      list = FindList(*request);
      if (!list.error.empty()) return false;
    }
    if (!LoadDocument(list.path, list.name, doc, why)) return false;
    window.Reload();
    return true;
  });
  if (const auto socket = tessera::ListViewerSocketPath()) server.Listen(*socket);
  window.show();
  return QApplication::exec() == 0 && printed ? 0 : 1;
}

}  // namespace vx::lister
