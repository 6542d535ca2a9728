// The load-transfer dialogs in the real window, offscreen: the load
// reference of a field (122), the load transfer (150) on a small project
// and the input list (190), each filled through its widgets as the engineer
// uses it, its answer read back, and a picture of it in the build's test
// output (test-output/dialogs/*.png).
#include <unistd.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "platform/tessera/linux_tessera.h"
#include "platform/vexodlg/vexodlg.h"
#include "platform/vexostore/vexostore.h"
#include "project/load_transfer.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "screen/dialog_windows.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
namespace vs = vexostore;
using console::TemplateDialog;
using testing::DialogDriver;

// Copies the texts in row order, so one comparison with a literal QStringList checks content,
// order and count of a list box together.
QStringList Items(const QListWidget* l) {
  QStringList items;
  for (int i = 0; i < l->count(); ++i) items << l->item(i)->text();
  return items;
}

// Gives the first row whose text matches exactly, or -1. With -1, setCurrentRow selects nothing,
// so a reaction missing from the list would show up later as a wrong answer of the dialog.
int Row(const QListWidget* l, const QString& text) {
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->text() == text) return i;
  return -1;
}

// The picture of a dialog for the developer notes.
void Picture(QWidget& d, const char* name) {
  // The folder lies in the build tree and is made on demand; create_directories accepts one that
  // already exists.
  const fs::path dir = fs::path(VX_BINARY_DIR) / "test-output" / "dialogs";
  fs::create_directories(dir);
  // save picks the image format from the .png ending and returns false when it can't write, so a
  // picture that was not stored fails the test.
  EXPECT_TRUE(d.grab().save(QString::fromStdString((dir / (std::string(name) + ".png")).string())));
}

// A project on drive P: the current position "Wand W1" and three others
// with load stores, the last one damaged; "Sturz S1" has none.
class LoadDialogsInWindow : public ::testing::Test {
 protected:
  // Builds the project files first and the window last. The drive map has to point P: at root_
  // before WriteLoadStore is called with P: paths, and the window has to exist before it becomes
  // the dialog host.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vx-loaddlg-" + std::to_string(::getpid()));
    // The folder name has only the process number in it, which the system can hand out again, so
    // leftovers of an earlier run are cleared first.
    fs::remove_all(root_);
    fs::create_directories(root_);
    // Keeps a copy of the process-wide drive map, which TearDown puts back.
    saved_ = CurrentDriveMap();
    CurrentDriveMap().drives['P'] = root_;
    // PLANN gets one 400-byte record per position, with the name at byte 345. The record's place,
    // counted from 1, is the position number: "Unterzug U1" is the third record and its store is
    // dat0003.017. Replacing as many blanks as the name has characters keeps the record at 400
    // bytes.
    std::string plann;
    for (const char* name : {"Wand W1", "Decke D1", "Unterzug U1", "Sturz S1", "Decke D2"}) {
      std::string rec(400, ' ');
      rec.replace(345, std::string_view(name).size(), name);
      plann += rec;
    }
    ASSERT_EQ(WriteFileAtomic(root_ / "PLANN", plann), "");
    vs::LoadStoreContents c;
    c.positionNumber = 2;
    c.positionName = "Decke D1";
    c.supports = {{1, "Wand A"}, {2, "Wand B"}};
    // \x84 is the code page 850 byte for a-umlaut. The store holds such bytes, while the dialog is
    // expected to show "ständig".
    c.loads = {{1, "st\x84ndig"}};
    // The first two numbers of a reaction are its support and its load. The 4.25 entry thus hangs
    // on support 2 "Wand B" under load 1, which the cancel test relies on.
    c.reactions = {{1, 1, 1, 1, 8.5, "Auflager"}, {2, 1, 1, 1, 4.25, "Auflager"}};
    ASSERT_EQ(vs::WriteLoadStore("P:\\dat0002.017", c), vs::kOk);
    // The same contents object is filled again for the next store, so each list is assigned anew
    // and nothing of "Decke D1" is carried over.
    c.positionNumber = 3;
    c.positionName = "Unterzug U1";
    c.supports = {{1, "St\x81tze S3"}};
    c.loads = {{1, "st\x84ndig"}, {2, "Schnee"}};
    // Support 1 has one reaction under load 1 and two under load 2, so a list that ignored the
    // chosen load would show three rows and not two.
    c.reactions = {{1, 1, 1, 1, 31.5, "Auflager"}, {1, 2, 1, 1, 6.0, "Auflager"}, {1, 2, 2, 2, 1.75, "Einspannung"}};
    ASSERT_EQ(vs::WriteLoadStore("P:\\dat0003.017", c), vs::kOk);
    // Begins like a store but has a SUPPORT line without usable values. The position is still to
    // be offered, marked as not readable.
    ASSERT_EQ(WriteFileAtomic(root_ / "dat0005.017", "VXL1\r\nSUPPORT x\r\n"), "");
    real_.emplace();
    real_->window().show();
    tessera::SetDialogHost(&real_->window());
    InstallLoadDialogWindows();
  }
  // Undoes SetUp and also clears the load values and the saved load number, which live outside the
  // fixture and would otherwise reach the next test.
  void TearDown() override {
    for (const int d : {122, 150, 190}) console::SetWindowDialog(d, {});
    // The host is a plain pointer to the window, so it is cleared before real_ destroys that
    // window.
    tessera::SetDialogHost(nullptr);
    real_.reset();
    project::SetWindowLoadValues({});
    project::SetSavedLoadNumber(0);
    CurrentDriveMap() = saved_;
    fs::remove_all(root_);
  }
  // The in and out values of one call of dialog 150. The defaults describe a field without a
  // reference: source 0, factor 1 and a path that names the drive but no position.
  struct Values {
    std::int32_t source = 0, support = 0, load = 0, reaction = 0;
    double factor = 1, value = 0;
    std::int32_t o1 = 0, o2 = 0, o3 = 0;
    std::string path = "P:\\", position = "Wand W1";
  };
  // Runs dialog 150 and blocks until it closes, so a DialogDriver must be set up beforehand. The
  // answer comes back in v; the result is 1 after OK and 0 after cancel. The default kind 1 shows
  // the unit kN.
  int Transfer(Values& v, std::int16_t kind = 1) {
    return vexodlg::DoModalLoadTransferDialog(v.source, kind, v.support, v.load, v.reaction, v.factor, v.value,
                                              v.o1, v.o2, v.o3, v.path, v.position);
  }
  fs::path root_;
  DriveMap saved_;
  std::optional<testing::RealWindow> real_;
};

TEST_F(LoadDialogsInWindow, TransferListsThePositionsWithStoresAndTakesAReactionOver) {
  Values v;
  DialogDriver driver({{150, [](TemplateDialog& d) {
                          auto* positions = d.control<QListWidget>(1104);
                          auto* supports = d.control<QListWidget>(1105);
                          auto* loads = d.control<QListWidget>(1106);
                          auto* reactions = d.control<QListWidget>(1107);
                          // "Wand W1" and "Sturz S1" have no dat file and are left out, while the
                          // damaged store of "Decke D2" stays in the list with a remark.
                          EXPECT_EQ(Items(positions),
                                    (QStringList{"Decke D1", "Unterzug U1", "Decke D2 (nicht lesbar)"}));
                          EXPECT_EQ(d.control<QComboBox>(1101)->currentText(), "Eigener Wert");
                          EXPECT_FALSE(positions->isEnabled());
                          EXPECT_EQ(d.control<QLabel>(1108)->text(), "Einheit: kN");
                          // Switching from the own value to the transfer swaps what can be edited:
                          // the position list opens and the value field closes.
                          d.control<QComboBox>(1101)->setCurrentIndex(1);
                          EXPECT_TRUE(positions->isEnabled());
                          EXPECT_FALSE(d.control<QLineEdit>(1102)->isEnabled());
                          // The damaged store shows its reason in place of the supports.
                          positions->setCurrentRow(2);
                          EXPECT_EQ(Items(supports),
                                    (QStringList{"dat0005.017: Lastdatei beschädigt oder alte Fassung"}));
                          EXPECT_TRUE(loads->count() == 0 && reactions->count() == 0);
                          // The second position: its supports and loads.
                          positions->setCurrentRow(1);
                          EXPECT_EQ(Items(supports), (QStringList{"Stütze S3"}));
                          EXPECT_EQ(Items(loads), (QStringList{"ständig", "Schnee"}));
                          supports->setCurrentRow(0);
                          loads->setCurrentRow(1);
                          // Only reactions of support 1 under load 2 may appear. The 31.50 of the
                          // same support belongs to load 1 and is filtered out. The unit follows
                          // the reaction, kN for one and kNm for the other.
                          EXPECT_EQ(Items(reactions), (QStringList{"Auflager  6.00 kN", "Einspannung  1.75 kNm"}));
                          reactions->setCurrentRow(Row(reactions, "Einspannung  1.75 kNm"));
                          QLineEdit* factor = d.control<QLineEdit>(1103);
                          factor->selectAll();
                          // Typed with a decimal comma, which has to arrive as 0.5 in v.factor.
                          QTest::keyClicks(factor, "0,5");
                          Picture(d, "dialog-150");
                          QTest::mouseClick(d.control<QPushButton>(1), Qt::LeftButton);
                        }}});
  EXPECT_EQ(Transfer(v), 1);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(v.source, 1);
  // Support 1, load 2 and the second of its two reactions, as numbered in the store of "Unterzug
  // U1".
  EXPECT_EQ((std::tuple{v.support, v.load, v.reaction}), (std::tuple{1, 2, 2}));
  EXPECT_EQ(v.factor, 0.5);
  // The chosen position is returned in the path, its name appended to the drive that was passed
  // in.
  EXPECT_EQ(v.path, "P:\\Unterzug U1");
}

TEST_F(LoadDialogsInWindow, TransferShowsTheBindingItStartsFromAndCancelChangesNothing) {
  // The lists must come up already positioned: the path selects "Decke D1", support 2 selects
  // "Wand B", and load 1 with reaction 1 leads to the 4.25 kN entry. Escape then has to leave
  // source and path as they were.
  Values v;
  v.source = 4;
  v.support = 2;
  v.load = 1;
  v.reaction = 1;
  v.path = "P:\\Decke D1";
  DialogDriver driver({{150, [](TemplateDialog& d) {
                          EXPECT_EQ(d.control<QComboBox>(1101)->currentText(), "Lastübernahme");
                          EXPECT_EQ(d.control<QListWidget>(1104)->currentItem()->text(), "Decke D1");
                          EXPECT_EQ(d.control<QListWidget>(1105)->currentItem()->text(), "Wand B");
                          EXPECT_EQ(d.control<QListWidget>(1107)->currentItem()->text(), "Auflager  4.25 kN");
                          QTest::keyClick(&d, Qt::Key_Escape);
                        }}});
  EXPECT_EQ(Transfer(v), 0);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(v.source, 4);
  EXPECT_EQ(v.path, "P:\\Decke D1");
}

// Dialog 122 on an own value: its caption and description, a change of the
// value through dialog 150 over it, then the reference deleted; closing
// keeps the reference.
TEST_F(LoadDialogsInWindow, LoadReferenceIsChangedThroughTheTransferAndDeleted) {
  project::LoadTransferValues w;
  // A negative source stands for an own value and carries its number: -3 appears in the caption as
  // Ü3.
  w.v.source = -3;
  w.v.kind = 1;
  // Value times factor is what dialog 122 describes: 2 x 1.5 = 3.00 before the change and 4 x 1.5
  // = 6.00 after it.
  w.v.value = 2;
  w.v.factor = 1.5;
  w.v.sourcePath = "P:\\";
  w.v.positionName = "Wand W1";
  project::SetWindowLoadValues(w);
  // The caption is built in code page 850 and must be converted before it can be compared with a
  // window title.
  const QString ownCaption = QString::fromStdString(Cp850ToUtf8(project::LoadReferenceCaption(-3)));
  std::int32_t source = -3;
  // Three steps for one call: 122 opens 150 through button 1020, and after the OK there the driver
  // meets 122 again. The steps run inside ShowLoadReferenceDialog, so their order is part of what
  // is tested.
  DialogDriver driver({
      {122,
       [&](TemplateDialog& d) {
         EXPECT_EQ(d.windowTitle(), ownCaption);
         EXPECT_EQ(d.windowTitle(), "Eigener Wert Ü3");
         EXPECT_TRUE(d.control<QLabel>(1025)->text().startsWith("    3.00 [kN]"));
         EXPECT_FALSE(d.control<QLabel>(1027)->isVisible());
         EXPECT_FALSE(d.control<QLabel>(1028)->isVisible());
         Picture(d, "dialog-122");
         QTest::mouseClick(d.control<QPushButton>(1020), Qt::LeftButton);
       }},
      {150,
       [](TemplateDialog& d) {
         QLineEdit* value = d.control<QLineEdit>(1102);
         EXPECT_EQ(value->text(), "2");
         // Without the selection the typed 4 would be added to the 2 already in the field.
         value->selectAll();
         QTest::keyClicks(value, "4");
         QTest::mouseClick(d.control<QPushButton>(1), Qt::LeftButton);
       }},
      {122,
       [&](TemplateDialog& d) {
         EXPECT_EQ(d.windowTitle(), ownCaption);  // still an own value: its number stays
         EXPECT_TRUE(d.control<QLabel>(1025)->text().startsWith("    6.00 [kN]"));
         // Button 1021 deletes the reference, seen after the call as source 0.
         QTest::mouseClick(d.control<QPushButton>(1021), Qt::LeftButton);
       }},
  });
  project::ShowLoadReferenceDialog(source);
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(source, 0);

  // The first call has set source to 0, so it is put back before testing that Escape keeps the
  // reference.
  source = -3;
  DialogDriver closing({{122, [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }}});
  project::ShowLoadReferenceDialog(source);
  EXPECT_TRUE(closing.finished());
  EXPECT_EQ(source, -3);
}

TEST_F(LoadDialogsInWindow, InputListShowsItsLinesAndIsAnsweredOkOrCancel) {
  tessera::DialogRequest r;
  r.resource = tessera::kInputListDialog;
  r.caption = "Liste der Eingabe";
  r.texts = {"090", "Wand W1"};
  // The loop value serves both as the control number to click and as the answer expected in the
  // result, 1 for OK and 2 for cancel.
  for (const int button : {1, 2}) {
    SCOPED_TRACE(button);
    DialogDriver driver({{190, [&](TemplateDialog& d) {
                            EXPECT_EQ(d.windowTitle(), "Liste der Eingabe");
                            EXPECT_EQ(Items(d.control<QListWidget>(1901)), (QStringList{"090", "Wand W1"}));
                            // One picture is enough, so the second pass does not write the file
                            // again.
                            if (button == 1) Picture(d, "dialog-190");
                            QTest::mouseClick(d.control<QPushButton>(button), Qt::LeftButton);
                          }}});
    const tessera::DialogResult a = tessera::CurrentDialogHost().ModalDialog(r);
    EXPECT_TRUE(driver.finished());
    EXPECT_EQ(static_cast<int>(a.button), button);
  }
  // The print action's own call opens the same window.
  DialogDriver driver({{190, [](TemplateDialog& d) { QTest::mouseClick(d.control<QPushButton>(1), Qt::LeftButton); }}});
  // Only the opening of dialog 190 is checked here. The call blocks until the driver has clicked
  // OK, so finished() proves that the window appeared.
  tessera::LinuxTessera().Create_Listen_der_Eingabe_Dialog("090", nullptr, "Wand W1");
  EXPECT_TRUE(driver.finished());
}

}  // namespace
}  // namespace vx
