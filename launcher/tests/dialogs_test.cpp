// The item and card dialogs, the About box and the icon button; the card
// view's mouse rules.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "launcher/cards/dialogs.h"
#include "launcher/cards/mainframe.h"
#include "launcher/strings.h"
#include "launcher/tests/fixtures.h"

namespace vx::launcher {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Fresh fakes for each test, so queued answers and recorded calls never carry over. `ui` holds
// pointers to the fakes beside it, and a dialog given `ui` draws its answers from them instead of
// opening a real chooser.
struct DialogFixture : ::testing::Test {
  FakeServices fx;
  ScriptedDialogRunner dialogs;
  FakeHelp help;
  FakeFileChooser files;
  FakeColorChooser colors;
  UiServices ui{&dialogs, &help, &files, &colors};
  // An empty name yields the temporary directory itself, which is how the tests ask for the parent
  // of their files.
  QString Sys(const std::string& n) const { return QString::fromStdString(fx.Sys(n).string()); }
};

TEST_F(DialogFixture, ProgramBrowseFillsNamesAndRunFlags) {
  WriteText(fx.Sys("calc"), "x");
  const struct {
    // The second case has the root as its parent: "/calc" must give "/" as working directory, not
    // an empty text. That file need not exist for browsing to accept it.
    QString chosen, description, workDir;
  } cases[] = {{Sys("calc"), "calc", Sys("")}, {"/calc", "calc", "/"}};
  for (const auto& c : cases) {
    CProgramPropDlg dlg({}, fx.services, ui, {}, {});
    // The answer must be queued before Browse, which asks the chooser at once.
    files.answers = {c.chosen};
    dlg.Browse();
    const ProgramProps p = dlg.Props();
    EXPECT_EQ(p.commandLine, c.chosen);
    EXPECT_EQ(p.description, c.description);
    // Both sides are normalised, so a trailing slash makes no difference.
    EXPECT_EQ(QDir::cleanPath(p.workingDirectory), QDir::cleanPath(c.workDir)) << c.chosen.toStdString();
    EXPECT_EQ(p.iconFile, c.chosen);
    // No version information: 32-bit flags, the check box stays disabled.
    EXPECT_EQ(p.b16Bit, 0);
    EXPECT_EQ(p.separateMemory, 1);
    EXPECT_FALSE(dlg.findChild<QCheckBox*>("ctl1061")->isEnabled());
    EXPECT_TRUE(dlg.findChild<QPushButton*>("ctl1")->isEnabled());
  }
  // Both filters are offered, with the one for all files first; only the first of the two calls is
  // looked at.
  EXPECT_EQ(files.asked[0], (QStringList{"Alle Dateien (*)", "Programme (*.exe *.com *.bat)"}));
  // An existing description and working directory are kept.
  CProgramPropDlg dlg({"", "Mein Rechner", "/work", "", "", 0, 0, 1}, fx.services, ui, {}, {});
  // Only the empty fields are filled by browsing; the two texts passed in here must survive it.
  files.answers = {Sys("calc")};
  dlg.Browse();
  EXPECT_EQ(dlg.Props().description, "Mein Rechner");
  EXPECT_EQ(dlg.Props().workingDirectory, "/work");
}

// A browsed program's version kind: 16-bit and 32-bit kinds set the flags,
// any other kind keeps those the item had.
TEST_F(DialogFixture, ProgramBrowseRunFlagsByVersionKind) {
  WriteText(fx.Sys("prog.exe"), "x");
  const struct {
    std::uint32_t os;
    // Each item starts with both flags at 1. That pair differs from the 16-bit result (1, 0) and
    // the 32-bit result (0, 1), so the last two rows can pass only if the flags were left alone.
    int b16Bit, separateMemory;
  } cases[] = {{0x10001, 1, 0}, {0x40004, 0, 1}, {0x50005, 1, 1}, {0x12345678, 1, 1}};
  for (const auto& c : cases) {
    // The version kind is looked up by the full path, the same text the chooser returns below.
    fx.versions.fields = {{Sys("prog.exe"), c.os}};
    CProgramPropDlg dlg({"", "", "", "", "", 0, 1, 1}, fx.services, ui, {}, {});
    files.answers = {Sys("prog.exe")};
    dlg.Browse();
    EXPECT_EQ(dlg.Props().b16Bit, c.b16Bit) << std::hex << c.os;
    EXPECT_EQ(dlg.Props().separateMemory, c.separateMemory) << std::hex << c.os;
    // The check box follows the resulting 16-bit flag, so it is also enabled for an unknown kind
    // when the item was 16-bit before.
    EXPECT_EQ(dlg.findChild<QCheckBox*>("ctl1061")->isEnabled(), c.b16Bit != 0) << std::hex << c.os;
  }
}

// The dialog itself is accepted in both passes; the answer to the file question then decides what
// DoModal returns. IDOK keeps the missing program and gives Accepted, IDCANCEL turns the result
// into Rejected.
TEST_F(DialogFixture, ProgramOkWithAMissingFileAsks) {
  for (int answer : {IDOK, IDCANCEL}) {
    // The prompter is shared by both passes, so its record is emptied to let the size check count
    // one pass alone.
    fx.prompter.shown.clear();
    fx.prompter.answers = {answer};
    CProgramPropDlg dlg({Sys("gone.exe"), "Weg", "", "-x", "", 0, 0, 1}, fx.services, ui, {}, {});
    dialogs.steps = {[](QDialog&) { return int(QDialog::Accepted); }};
    const int r = dlg.DoModal();
    ASSERT_EQ(fx.prompter.shown.size(), 1u);
    EXPECT_EQ(fx.prompter.shown[0].id, IDS_FILE_NOT_FOUND);
    EXPECT_EQ(fx.prompter.shown[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(r, answer == IDOK ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dlg.Props().parameter, "-x");
  }
  // OK and "Symbol wechseln" need a command line.
  CProgramPropDlg empty({}, fx.services, ui, {}, {});
  EXPECT_FALSE(empty.findChild<QPushButton*>("ctl1")->isEnabled());
  EXPECT_FALSE(empty.findChild<QPushButton*>("ctl1010")->isEnabled());
  // Setting the text emits the change signal, so the button is updated without the dialog being
  // shown.
  empty.findChild<QLineEdit*>("ctl1007")->setText("x");
  EXPECT_TRUE(empty.findChild<QPushButton*>("ctl1010")->isEnabled());
}

TEST_F(DialogFixture, CardPropertiesOkAndColours) {
  CCardPropDlg dlg({"", Qt::gray, Qt::gray}, ui, {});
  auto* ok = dlg.findChild<QPushButton*>("ctl1");
  EXPECT_FALSE(ok->isEnabled());
  auto* title = dlg.findChild<QLineEdit*>("ctl1004");
  // Two steps are needed: setting an empty text on an empty field emits no change signal. OK
  // depends on an edit having happened, not on the title, so it stays enabled with the title empty
  // again.
  title->setText("Neu");
  title->setText("");
  EXPECT_TRUE(ok->isEnabled());
  // One colour is queued for one click; it must reach the page colour and leave the tab colour
  // grey.
  colors.answers = {QColor(10, 20, 30)};
  dlg.findChild<QPushButton*>("ctl1043")->click();
  EXPECT_EQ(dlg.Properties().pageColor, QColor(10, 20, 30));
  EXPECT_EQ(dlg.Properties().tabColor, QColor(Qt::gray));
}

TEST_F(DialogFixture, CardOrderMovesAndMarksChanged) {
  CCardOrderDlg dlg({"A", "B", "C"}, &help, {});
  auto* up = dlg.findChild<QPushButton*>("ctl1057");
  EXPECT_FALSE(up->isEnabled());
  // Called directly, past the disabled button. The first row cannot go higher, so the order stays
  // A, B, C, yet the dialog counts as changed: the flag records a move request, not a different
  // order.
  dlg.Move(true);
  EXPECT_TRUE(dlg.Changed());
  EXPECT_EQ(dlg.Titles(), (QStringList{"A", "B", "C"}));
  // Row 2 is the last one, so moving down is disabled. The click on up then swaps C with B.
  dlg.findChild<QListWidget*>("ctl1049")->setCurrentRow(2);
  EXPECT_FALSE(dlg.findChild<QPushButton*>("ctl1058")->isEnabled());
  up->click();
  EXPECT_EQ(dlg.Titles(), (QStringList{"A", "C", "B"}));
}

TEST_F(DialogFixture, ChangeIconNeedsASelectionAndFallsBackToTheIconSet) {
  FileIconProvider icons;
  QImage img(32, 32, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it is filled before being saved.
  img.fill(Qt::red);
  fs::create_directories(fx.Sys("icons"));
  img.save(Sys("icons/00-a.png"));
  img.save(Sys("icons/01-b.png"));
  WriteText(fx.Sys("plain.txt"), "no icons");
  // The text file holds no icons, so the list shows the two images of the "icons" directory and
  // FileName changes to it. The index returned at the end therefore counts within that directory,
  // not within the file asked for.
  CChangeIconDlg dlg(Sys("plain.txt"), 0, &icons, ui, &fx.prompter, {}, Sys(""));
  auto* list = dlg.findChild<QListWidget*>("ctl1016");
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(dlg.FileName(), Sys("icons"));
  list->clearSelection();
  // Clearing the selection leaves the current item in place, so that is removed as well.
  list->setCurrentItem(nullptr);
  // With nothing selected, accept shows the message and leaves the dialog unfinished, so the same
  // dialog can be accepted after a row is chosen.
  dlg.accept();
  EXPECT_EQ(fx.prompter.Ids(), std::vector<unsigned>{IDS_SELECT_ICON});
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  list->setCurrentRow(1);
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.IconIndex(), 1);
}

TEST_F(DialogFixture, HelpFilesMapToPagesCaseBlind) {
  WriteText(fx.Sys("kelvhelp.html"), "<html></html>");
  // The extension and the case both differ from the file on disk. The context number becomes the
  // fragment, "#131205", and context 0 adds none.
  const QString url = BrowserHelp::Url(Sys("Kelvhelp.HLP"), 131205);
  EXPECT_TRUE(url.endsWith("/kelvhelp.html#131205")) << url.toStdString();
  EXPECT_FALSE(BrowserHelp::Url(Sys("Kelvhelp.HLP"), 0).contains('#'));
  BrowserHelp browser(&fx.prompter);
  browser.Show(Sys("onld0000.hlp"), 0);
  ASSERT_EQ(fx.prompter.shown.size(), 1u);
  EXPECT_EQ(fx.prompter.shown[0].id, IDS_HELP_NOT_FOUND);
  EXPECT_EQ(fx.prompter.shown[0].detail, Sys("onld0000.hlp"));
  // A help page that exists but no program to show it (no browser, no
  // xdg-open on the path): said so, naming the page.
  const QByteArray path = qgetenv("PATH");
  // The search path names a directory that should not exist, so no program can be found. It is put
  // back right after the call because the environment is shared by the whole test process.
  qputenv("PATH", QByteArray::fromStdString(fs::temp_directory_path().string() + "/vx-no-such-bin"));
  browser.Show(Sys("Kelvhelp.HLP"), 0);
  qputenv("PATH", path);
  ASSERT_EQ(fx.prompter.shown.size(), 2u);
  EXPECT_EQ(fx.prompter.shown[1].id, IDS_HELP_NOT_SHOWN);
  // The detail names the page that was found, whereas a missing file is reported under the name
  // asked for.
  EXPECT_TRUE(fx.prompter.shown[1].detail.endsWith("kelvhelp.html")) << fx.prompter.shown[1].detail.toStdString();
  // The help button of a dialog asks for the dialog's context.
  CNewObjectDlg dlg(&help, "progdesk.hlp");
  dlg.findChild<QPushButton*>("ctl57670")->click();
  ASSERT_EQ(help.shown.size(), 1u);
  EXPECT_EQ(help.shown[0].second, 131206);
}

// The bars were drawn on magenta, the mask colour: no pixel of it (nor of
// its blend into the rounded corners) is left visible, and the images keep
// their drawing.
TEST(ToolbarImages, TheMaskColourIsTransparent) {
  // Each pair is a bar and its number of images, indexed from 0.
  for (const auto& [bar, count] : {std::pair{163, 9}, std::pair{164, 9}, std::pair{165, 6}}) {
    for (int i = 0; i < count; ++i) {
      const QImage img = ToolbarImage(bar, i).toImage().convertToFormat(QImage::Format_ARGB32);
      ASSERT_FALSE(img.isNull()) << bar << " " << i;
      int magenta = 0, tinted = 0, opaque = 0;
      // Positions outside the image count as transparent, so visible pixels on the outer edge
      // belong to the rim too.
      const auto clearAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= img.width() || y >= img.height() || qAlpha(img.pixel(x, y)) == 0;
      };
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
          const QRgb p = img.pixel(x, y);
          if (qAlpha(p) == 0) continue;
          ++opaque;
          // Strong red and blue with little green: (255, 0, 255) counts, and so does (160, 64,
          // 160), but (160, 65, 160) does not.
          if (qRed(p) >= 0xA0 && qBlue(p) >= 0xA0 && qGreen(p) <= 0x40) ++magenta;
          // The rim beside the transparent corners: no purple tint of the
          // mask colour left in it.
          const bool rim = clearAt(x - 1, y) || clearAt(x + 1, y) || clearAt(x, y - 1) || clearAt(x, y + 1);
          // Measures how far red and blue both exceed green. A grey (128, 128, 128) gives 0, while
          // (120, 90, 130) gives 30 and counts as tinted. Inner pixels are exempt, so purple
          // within a drawing passes.
          if (rim && std::min(qRed(p), qBlue(p)) - qGreen(p) > 0x10) ++tinted;
        }
      EXPECT_EQ(magenta, 0) << "bar " << bar << " image " << i;
      EXPECT_EQ(tinted, 0) << "bar " << bar << " image " << i;
      // Guards against a mask that removes the drawing as well: a 16 by 16 image needs more than
      // 64 visible pixels.
      EXPECT_GT(opaque, img.width() * img.height() / 4) << "bar " << bar << " image " << i;
    }
  }
}

TEST(AboutBox, TextsIn64BitsAndAClickCloses) {
  // 64 shifted by 30 is 2^36 bytes, or 2^26 = 67108864 KB. The disk value below gives 5 * 2^30 KB,
  // which no longer fits in 32 bits even after the division. A negative size yields "0 KB" without
  // "Frei".
  EXPECT_EQ(CAboutDlg::MemoryText(std::uint64_t{64} << 30), "67108864 KB");
  EXPECT_EQ(CAboutDlg::DiskText(std::int64_t{5} << 40), "5368709120 KB Frei");
  EXPECT_EQ(CAboutDlg::DiskText(-1), "0 KB");
  CAboutDlg dlg(4, 50, "1997-1998");
  EXPECT_EQ(dlg.findChild<QLabel*>("ctl1065")->text(), "Tarvisco-Manager Version 4.50");
  EXPECT_EQ(dlg.findChild<QLabel*>("ctl1066")->text(), "Copyright © 1997-1998");
  // The amount depends on the machine, so only the unit is checked.
  EXPECT_TRUE(dlg.findChild<QLabel*>("ctl101")->text().endsWith(" KB"));
  dlg.show();
  QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  // A new dialog's result is already Rejected, so it is the visibility that shows the click closed
  // it.
  EXPECT_FALSE(dlg.isVisible());
}

TEST(IconButton, IconAtNaturalSizeInAFrameWithShadow) {
  QPixmap icon(32, 32);
  icon.fill(Qt::red);
  CIconButton b;
  b.SetIcon(icon);
  // The 32 pixel icon gains 6 in each direction. It covers 2 to 33, whose two corners are sampled
  // below; the shadow is sampled at column 36 and row 37, and the frame at the origin.
  ASSERT_EQ(b.size(), QSize(38, 38));
  const QImage img = b.grab().toImage();
  EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(Qt::black));
  EXPECT_EQ(QColor(img.pixel(36, 20)), QColor(Qt::darkGray));
  EXPECT_EQ(QColor(img.pixel(20, 37)), QColor(Qt::darkGray));
  EXPECT_EQ(QColor(img.pixel(2, 2)), QColor(Qt::red));
  EXPECT_EQ(QColor(img.pixel(33, 33)), QColor(Qt::red));
}

}  // namespace
}  // namespace vx::launcher
