// The viewer run without a window: a list of the demo project printed as a
// PDF file whose pages the page model predicts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <thread>

#include "platform/tessera/list_viewer_protocol.h"

#include "platform/console/run.h"
#include "platform/console/testing.h"
#include "platform/tessera/recording_tessera.h"
#include "programs/lister32/list_model.h"
#include "programs/lister32/viewer.h"
#include "project/startup.h"
#include "runtime/atomic_file.h"
#include "runtime/ini.h"
#include "runtime/textfile.h"

namespace vx::lister {
namespace {
namespace fs = std::filesystem;

// The one application of the test program (main below): the windows of the
// tests are gone before it ends.
QApplication& App() { return *static_cast<QApplication*>(QCoreApplication::instance()); }

class ViewerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    suite_ = std::make_unique<console::TempSuite>(fs::path(VX_BINARY_DIR) / "suite");
    ASSERT_TRUE(suite_->ok()) << suite_->error();
    tessera::SetTessera(&tessera_);
    ASSERT_EQ(IniWriteString(suite_->suiteFolder() / "vendrix.ini", "Lister", "Drucker", "PDF"), "");
    std::string plann(400, ' ');
    plann.replace(345, 6, "MAUER1");
    project_ = suite_->root() / "drive-c/vendrix/W1/D1";
    ASSERT_EQ(WriteFileAtomic(project_ / "PLANN", plann), "");
    lines_ = {"\\  20   0  18MAUERWERKSNACHWEIS", "\\  30   0  21POSITIONSBESCHREIBUNG", "\\  13   0   0",
              "Wand  Dicke", "\\  14   0   0"};
    for (int i = 1; i <= 130; ++i) lines_.push_back("Wand " + std::to_string(i));
    lines_.push_back("\\  15   0   0");
    lines_.push_back("\\   9  40   0");
    lines_.push_back("\\  24  12   0");
    lines_.push_back("\\  25   0   9fehlt.wmf");
    ASSERT_TRUE(WriteTextFile(project_ / "dat0001.003", lines_).ok());
  }
  void TearDown() override {
    tessera::SetTessera(nullptr);
    suite_.reset();
  }
  static int PdfPages(const fs::path& pdf) {
    std::string data;
    if (!ReadFile(pdf, data)) return -1;
    const std::regex page("/Type\\s*/Page(?![s])");
    return static_cast<int>(std::distance(std::sregex_iterator(data.begin(), data.end(), page), std::sregex_iterator()));
  }

  // Runs the built viewer offscreen: its exit status, standard output and
  // standard error; status -1 when it did not end within the time.
  struct ProcessResult {
    int status = -1;
    std::string out, err;
  };
  ProcessResult RunProgram(std::vector<std::string> args, int seconds = 30) {
    args.insert(args.begin(), VX_LISTER32);
    const fs::path out = suite_->root() / "stdout.txt", err = suite_->root() / "stderr.txt";
    // A session's own runtime folder, as a desktop gives one (Qt warns without).
    const fs::path run = suite_->root() / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all, fs::perm_options::replace);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setenv("VENDRIX_SUITE", suite_->suiteFolder().c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(126);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ProcessResult r;
    int status = 0;
    for (int waited = 0; waited < seconds * 100; ++waited) {
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        break;
      }
      ::usleep(10000);
    }
    if (r.status == -1) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
    }
    ReadFile(out, r.out);
    ReadFile(err, r.err);
    return r;
  }

  std::unique_ptr<console::TempSuite> suite_;
  tessera::RecordingTessera tessera_;
  fs::path project_;
  std::vector<std::string> lines_;
};

TEST_F(ViewerRun, PrintsAPdfOfThePredictedPages) {
  Layout layout;
  project::ReadFooters(layout.footers);
  const auto pages = LayOut(lines_, layout);
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(RunViewer({"/p", "/s", "MAUER", "/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER1"}, false), 0);
  const fs::path pdf = project_ / "MAUER1.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(PdfPages(pdf), static_cast<int>(pages.size()));
}


TEST_F(ViewerRun, TheProgramRunOffscreenPrintsIntoTheProjectAndNamesThePdf) {
  const fs::path pdf = project_ / "MAUER1.pdf";
  const ProcessResult r = RunProgram({"/p", "/s", "MAUER", "/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, pdf.string() + "\n");
  Layout layout;
  project::ReadFooters(layout.footers);
  EXPECT_EQ(PdfPages(pdf), static_cast<int>(LayOut(lines_, layout).size()));
}

// Offscreen nobody could close a message box: every error is one line on
// standard error and the viewer ends at once with a nonzero status.
TEST_F(ViewerRun, ErrorsOffscreenEndTheViewerWithOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* names;  // what the line must name
  } cases[] = {
      {{"/s", "/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "fehlt.lst"}, "fehlt.lst"},
      {{"/s", "/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER2"}, "MAUER2"},
      {{"/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER1"}, "/s"},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ProcessResult r = RunProgram(c.args, 5);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_NE(r.status, 0) << c.names;
    EXPECT_NE(r.status, -1) << c.names << ": the viewer did not end";
    // It ends at once (about a tenth of a second); the bound leaves room
    // for a loaded machine and still tells an end from a hang.
    EXPECT_LT(took, std::chrono::seconds(2)) << c.names;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.names), std::string::npos) << r.err;
  }
}

// Without /pos the viewer shows the lists of the project, without /prj
// those of the current project; a project without lists is named.
TEST_F(ViewerRun, TheListsOfTheCurrentProject) {
  EXPECT_EQ(RunViewer({"/p"}, false), 0);
  EXPECT_TRUE(fs::exists(project_ / "MAUER1.pdf"));
  ASSERT_TRUE(fs::remove(project_ / "dat0001.003"));
  const ProcessResult r = RunProgram({"/s"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("C:\\VENDRIX\\W1\\D1\\ hat noch keine Liste"), std::string::npos) << r.err;
}

TEST_F(ViewerRun, CatalogueNameAndMissingPosition) {
  // The demo catalogue names the project "DEMOPROJEKT".
  EXPECT_EQ(RunViewer({"/p", "/prj", "C:\\DEMOPROJEKT", "/pos", "MAUER1"}, false), 0);
  EXPECT_TRUE(fs::exists(project_ / "MAUER1.pdf"));
  EXPECT_EQ(RunViewer({"/p", "/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER2"}, false), 1);
  EXPECT_FALSE(fs::exists(project_ / "MAUER2.pdf"));
  EXPECT_EQ(RunViewer({"/prj", "C:\\VENDRIX\\W1\\D1", "/pos", "MAUER1"}, false), 1);
}

// The window's first size fits the screen's free area (a list page at its
// natural width is larger than a small screen), and the pages are as wide
// as the window: no sideways scrolling, also after the window was resized.
TEST_F(ViewerRun, TheWindowFitsTheScreenAndThePagesItsWidth) {
  std::string error;
  const auto window = NewViewerWindow(project_ / "dat0001.003", "MAUER1", error);
  ASSERT_TRUE(window) << error;
  window->show();
  QApplication::processEvents();
  const QRect free = window->screen()->availableGeometry();
  EXPECT_LE(window->frameGeometry().width(), free.width());
  EXPECT_LE(window->frameGeometry().height(), free.height());
  auto* area = window->findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  for (const QSize size : {QSize(), QSize(free.width() * 3 / 4, free.height() / 2), QSize(420, 300),
                           QSize(free.width() * 9 / 10, free.height() * 9 / 10)}) {
    if (size.isValid()) window->resize(size);
    QApplication::processEvents();
    SCOPED_TRACE(window->width());
    EXPECT_EQ(area->widget()->width(), area->viewport()->width());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_GT(area->widget()->height(), area->widget()->width());
  }
  window->close();
}

// "Drucken..." offers the list's project folder for the PDF file; a folder
// the user chose in the dialog is offered again while the viewer runs.
TEST_F(ViewerRun, ThePrintDialogOffersTheProjectFolderThenTheUsersChoice) {
  std::string error;
  const auto window = NewViewerWindow(project_ / "dat0001.003", "MAUER1", error);
  ASSERT_TRUE(window) << error;
  window->show();
  QAction* print = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->text() == "&Drucken...") print = a;
  ASSERT_NE(print, nullptr);
  const fs::path chosen = suite_->root() / "ausdrucke";
  fs::create_directories(chosen);
  // Reads the file the open dialog offers, then answers it: with another
  // file name, or cancelled.
  const auto answer = [](QString* offered, QString other) {
    QTimer::singleShot(100, [offered, other] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      *offered = dialog->printer()->outputFileName();
      auto* name = dialog->findChild<QLineEdit*>("filename");
      if (other.isEmpty() || !name) {
        dialog->reject();
        return;
      }
      name->setText(other);
      dialog->accept();
    });
  };
  QString offered;
  answer(&offered, QString::fromStdString((chosen / "Wand.pdf").string()));
  print->trigger();
  EXPECT_EQ(offered.toStdString(), (project_ / "MAUER1.pdf").string());
  EXPECT_TRUE(fs::exists(chosen / "Wand.pdf"));
  offered.clear();
  answer(&offered, {});
  print->trigger();
  EXPECT_EQ(offered.toStdString(), (chosen / "MAUER1.pdf").string());
  window->close();
}

// Qt's own dialogs (print, file, message box buttons) speak German like the
// suite: the translation Debian ships is loaded at the start.
TEST(QtTexts, TheDialogsOfQtSpeakGerman) {
  App();
  ASSERT_TRUE(console::LoadGermanQtTexts()) << "qt6-translations-l10n is not installed";
  QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
  EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove('&'), "Speichern");
}

TEST(ListServerTest, AnswersShowRequestsOnTheSocket) {
  App();
  const fs::path socket = fs::temp_directory_path() / ("vx-lister-test-" + std::to_string(::getpid()) + ".sock");
  std::vector<fs::path> asked;
  ListServer server([&](const fs::path& p) {
    asked.push_back(p);
    return p.filename() == "shown.lst";
  });
  ASSERT_TRUE(server.Listen(socket));
  auto ask = [&](const fs::path& list) {
    bool answer = false;
    std::atomic<bool> done = false;
    std::thread t([&] {
      answer = tessera::AskListViewer(socket, list);
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
    return answer;
  };
  EXPECT_TRUE(ask("/tmp/shown.lst"));
  EXPECT_FALSE(ask("/tmp/other.lst"));
  EXPECT_EQ(asked, (std::vector<fs::path>{"/tmp/shown.lst", "/tmp/other.lst"}));
  fs::remove(socket);
}

// A page with one placed drawing of 12 lines: its metafile ("PLAN.MET" in
// the list's directory, named "plan.met" by the list) draws two diagonals of
// a square window centred in the box; a drawing without its file is the
// framed box with the name.
TEST(PaintPageTest, PlacedDrawingPaintsItsMetafileInsideTheBox) {
  App();
  const fs::path dir = fs::temp_directory_path() / ("vx-lister-drawing-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<std::string> meta = {"ANFANG METAFILE", "0 0", " 1",   "10. 10.", " 2",    "0 100. 0 100.", " 4",
                                         "0 0",             " 6",  "100. 100.", " 4",  "0 100.", " 6",           "100. 0"};
  ASSERT_TRUE(WriteTextFile(dir / "PLAN.MET", meta).ok());
  Page page;
  Row drawing;
  drawing.kind = Row::Kind::kDrawing;
  drawing.lines = 12;
  const Layout layout;
  const QRectF rect(0, 0, 800, 1420);  // 71 rows of 20 pixels, columns of 10
  const QRectF box(10, kHeaderRows * 20 + 4, 780, 12 * 20 - 8);
  const auto dark = [](const QImage& image, QPointF p, int r) {
    int n = 0;
    for (int y = int(p.y()) - r; y <= int(p.y()) + r; ++y)
      for (int x = int(p.x()) - r; x <= int(p.x()) + r; ++x) n += qGray(image.pixel(x, y)) < 128;
    return n;
  };
  struct Case {
    const char* name;
    bool drawn;
  } cases[] = {{"plan.met", true}, {"fehlt.met", false}};
  for (const Case& c : cases) {
    drawing.drawingFile = c.name;
    page.rows = {drawing};
    const Drawings drawings = ReadDrawings({page}, dir);
    EXPECT_EQ(drawings.count(c.name), c.drawn ? 1u : 0u) << c.name;
    QImage image(800, 1420, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      PaintPage(painter, rect, page, layout, drawings);
    }
    const QPointF centre = box.center();
    const double q = box.height() / 4;
    // On the diagonals, a quarter of the window from the centre.
    EXPECT_EQ(dark(image, centre + QPointF(q, -q), 2) > 0, c.drawn) << c.name;
    EXPECT_EQ(dark(image, centre + QPointF(-q, -q), 2) > 0, c.drawn) << c.name;
    // The frame's left edge.
    EXPECT_EQ(dark(image, QPointF(box.left(), centre.y()), 2) > 0, !c.drawn) << c.name;
    if (c.drawn) {
      // Nothing outside the square window in the middle of the box.
      int outside = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128 && y > kHeaderRows * 20 && y < (kHeaderRows + 12) * 20)
            outside += x < centre.x() - box.height() / 2 - 2 || x > centre.x() + box.height() / 2 + 2;
      EXPECT_EQ(outside, 0);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vx::lister

namespace vx::lister {
namespace {

// Six curves of a result drawing, each with its combination's colour and
// line type (colours 4, 1, 12, 11, 14, 13; types 2, 1, 3, 5, 6, 4), painted
// into an image: six distinct colours and six distinct dash patterns. A
// white line is painted black on paper.
TEST(PaintMetafileTest, SixCombinationsGetSixDistinctPens) {
  App();
  const int colours[6] = {4, 1, 12, 11, 14, 13};
  const int types[6] = {2, 1, 3, 5, 6, 4};
  std::vector<std::string> meta = {"ANFANG METAFILE", "0 0", " 1", "10. 10.", " 2", "0 100. 0 100.", "13", " 6"};
  for (int i = 0; i < 7; ++i) {
    const float y = 90.0f - 12.0f * static_cast<float>(i);
    meta.insert(meta.end(), {" 140", std::to_string(i < 6 ? colours[i] : 15), "14",
                             " " + std::to_string(i < 6 ? types[i] : 1), " 4", "5. " + std::to_string(y), " 6",
                             "95. " + std::to_string(y)});
  }
  QImage image(1000, 1000, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    ASSERT_TRUE(PaintMetafile(painter, QRectF(0, 0, 1000, 1000), meta));
  }
  std::set<QRgb> seenColours;
  std::set<std::vector<int>> patterns;
  for (int i = 0; i < 7; ++i) {
    const int y = static_cast<int>(1000 - (90.0 - 12.0 * i) * 10);
    // The runs of painted and blank pixels along the line's middle.
    std::vector<int> runs;
    QRgb colour = 0;
    bool on = false;
    int run = 0;
    for (int x = 80; x < 920; ++x) {
      const QRgb p = image.pixel(x, y);
      const bool painted = qGray(p) < 250;
      if (painted && qGray(p) < qGray(colour == 0 ? 0xFFFFFFFFu : colour)) colour = p;
      if (painted != on && run > 0) {
        runs.push_back(run);
        run = 0;
      }
      on = painted;
      ++run;
    }
    runs.push_back(run);
    runs.resize(std::min<std::size_t>(runs.size(), 8));
    if (i < 6) {
      seenColours.insert(colour);
      patterns.insert(runs);
    } else {
      EXPECT_EQ(runs.size(), 1u);  // solid
      EXPECT_LT(qGray(colour), 60);
    }
  }
  EXPECT_EQ(seenColours.size(), 6u);
  EXPECT_EQ(patterns.size(), 6u);
}

// VX_PAINT_DRAWING=<metafile> paints it as the list places it into
// <metafile>.png, to be looked at.
TEST(PaintMetafileTest, PaintsAGivenDrawingToLookAt) {
  const char* file = std::getenv("VX_PAINT_DRAWING");
  if (!file) GTEST_SKIP() << "VX_PAINT_DRAWING not set";
  App();
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadTextFile(file, lines).ok());
  QImage image(1600, 1200, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    EXPECT_TRUE(PaintMetafile(painter, QRectF(0, 0, 1600, 1200), lines));
  }
  EXPECT_TRUE(image.save(QString::fromStdString(std::string(file) + ".png")));
}

}  // namespace
}  // namespace vx::lister

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
