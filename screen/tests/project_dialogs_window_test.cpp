// The change of project in the real window: F12 opens dialog 113, its
// button 3 dialog 114 over it; both are driven through their controls as
// the engineer uses them. And the temporary-save question of the position
// menu as a yes/no dialog.
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <random>

#include "platform/tessera/linux_tessera.h"
#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/textfile.h"
#include "screen/project_dialogs.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using console::TemplateDialog;
using testing::DialogDriver;

// Texts in the order of the box, so a single comparison covers content, order and count.
QStringList Items(const QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  return items;
}

// Only records what the window hands over and writes nothing, so these tests look at the choice
// itself and leave the path file alone. Reading always reports failure.
class RecordingProjects : public ProjectService {
 public:
  bool ReadProjectOfPath(const std::string&, ProjectChoice&) override { return false; }
  void SetCurrentProject(const ProjectChoice& chosen) override { set.push_back(chosen); }
  std::vector<ProjectChoice> set;
};

// Projects W1 and W5 on drive C, W2 on drive D, and W4 on drive E without a
// position list (so E is not offered); the path file names C W5.
class ProjectDialogsInWindow : public ::testing::Test {
 protected:
  // Files and working directory are in place before the window is created, and the window is shown
  // before it becomes the host of the dialogs.
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("vx-prjwin-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    oldCwd_ = fs::current_path();
    oldMap_ = CurrentDriveMap();
    CurrentDriveMap() = DriveMap{};
    // The folder name ends in the drive letter, so the calls of Project below must use the same
    // capital letter.
    for (const char d : {'C', 'D', 'E'}) CurrentDriveMap().drives[d] = root_ / (std::string("drive-") + d);
    CurrentDriveMap().suiteFolder = root_ / "p1w";
    Project("drive-C", 1, "ERSTES");
    Project("drive-C", 5, "F\x9aNFTES");  // code page 850 u-umlaut
    Project("drive-D", 2, "ZWEITES");
    Project("drive-E", 4, "OHNE LISTE", false);
    fs::create_directories(root_ / "p1w");
    SetCurrent("C:\\VENDRIX\\W5\\D1\\");
    ASSERT_TRUE(WriteTextFile(root_ / "p1w" / "nampr.txt", std::vector<std::string>{"C:\\VENDRIX\\W5\\D1\\", "", ""}).ok());
    fs::current_path(root_ / "p1w");
    real_.emplace();
    real_->window().show();
    tessera::SetDialogHost(&real_->window());
    InstallProjectDialogs();
    SetProjectService(&projects_);
  }
  // Withdraws the service and the dialog host before the window goes, then leaves the test folder
  // before deleting it.
  void TearDown() override {
    SetProjectService(nullptr);
    SetChangeProjectDialog({});
    for (const int d : {112, 113, 114}) console::SetWindowDialog(d, {});
    tessera::SetDialogHost(nullptr);
    real_.reset();
    fs::current_path(oldCwd_);
    CurrentDriveMap() = oldMap_;
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Without the list the folder and the name still exist, which isolates the missing PLANN as the
  // reason why a drive is not offered.
  void Project(const std::string& drive, int n, const std::string& name, bool withList = true) {
    const fs::path w = root_ / drive / "VENDRIX" / ("W" + std::to_string(n));
    fs::create_directories(w / "D1");
    if (withList) {
      ASSERT_EQ(WriteFileAtomic(w / "D1" / "PLANN", ""), "");
    }
    ASSERT_TRUE(WriteTextFile(w / "$.NAM", std::vector<std::string>{name}).ok());
  }
  // Rewrites the whole path file: four blank records, the suite folder, then dir as the current
  // project. A test may call it again before F12 to start from another project.
  void SetCurrent(const std::string& dir) {
    std::string path(4 * project::kPathRecordLength, ' ');
    for (const std::string& s : {std::string("\\vendrix\\p1w\\"), dir})
      path += project::EncodePathRecord(static_cast<std::int32_t>(s.size()), s);
    ASSERT_EQ(WriteFileAtomic(root_ / "p1w" / "RECHNEN", path), "");
  }
  // F12 on the window, with the dialogs driven by the steps.
  std::vector<testing::Ev> PressF12(std::vector<DialogDriver::Step> steps) {
    // The driver must exist before the key is sent, because the key click returns only after the
    // modal dialogs are closed. finished() then proves that each step had its dialog, and Drain
    // gives the events the window produced.
    DialogDriver driver(std::move(steps));
    QTest::keyClick(real_->window().view(), Qt::Key_F12);
    EXPECT_TRUE(driver.finished());
    return real_->Drain();
  }

  fs::path root_, oldCwd_;
  DriveMap oldMap_;
  RecordingProjects projects_;
  std::optional<testing::RealWindow> real_;
};

TEST_F(ProjectDialogsInWindow, ChoiceOfAnotherDriveRefillsTheProjectsAndBecomesTheCurrentProject) {
  // Filled by the first step and read by the second, to check that 114 is a child of the very
  // dialog 113 that opened it.
  QWidget* changeDialog = nullptr;
  const auto events = PressF12({
      {113,
       [&](TemplateDialog& d) {
         changeDialog = &d;
         EXPECT_EQ(d.control<QLineEdit>(1010)->text(), "C:");
         EXPECT_EQ(d.control<QLineEdit>(1009)->text(), "FÜNFTES");
         // Clicking a disabled button would do nothing and leave the modal dialog waiting, so this
         // is checked before the click.
         ASSERT_TRUE(d.control<QPushButton>(3)->isEnabled());
         QTest::mouseClick(d.control<QPushButton>(3), Qt::LeftButton);
       }},
      {114,
       [&](TemplateDialog& d) {
         EXPECT_EQ(d.parentWidget(), changeDialog);  // owned by dialog 113
         auto* drives = d.control<QComboBox>(1010);
         auto* projects = d.control<QComboBox>(1011);
         EXPECT_EQ(Items(drives), (QStringList{"[-C-]", "[-D-]"}));
         EXPECT_EQ(drives->currentIndex(), 0);
         EXPECT_EQ(Items(projects), (QStringList{"ERSTES", "FÜNFTES"}));
         // The current project W5 is preselected, second after W1, and not simply the first entry.
         EXPECT_EQ(projects->currentIndex(), 1);
         EXPECT_TRUE(d.control<QPushButton>(1)->isEnabled());
         drives->setFocus();
         // One step down moves from C to D. The project box must follow at once: the names of C
         // disappear and the only project of D is selected.
         QTest::keyClick(drives, Qt::Key_Down);
         EXPECT_EQ(Items(projects), (QStringList{"ZWEITES"}));
         EXPECT_EQ(projects->currentIndex(), 0);
         QTest::mouseClick(d.control<QPushButton>(1), Qt::LeftButton);
       }},
      {113,
       [&](TemplateDialog& d) {
         EXPECT_EQ(d.control<QLineEdit>(1010)->text(), "D:");
         EXPECT_EQ(d.control<QLineEdit>(1009)->text(), "ZWEITES");
         // Return acts on the default button, so this has to hold for the key press below to mean
         // OK.
         EXPECT_TRUE(d.control<QPushButton>(1)->isDefault());
         QTest::keyClick(&d, Qt::Key_Return);
       }},
  });
  // OK after a changed project leaves exactly one event in the window's queue, the same as in the
  // scripted test of this change.
  EXPECT_EQ(events, (std::vector<testing::Ev>{{27, 0, 20112}}));
  ASSERT_EQ(projects_.set.size(), 1u);
  EXPECT_EQ(projects_.set[0].drive, 'D');
  EXPECT_EQ(projects_.set[0].number, 2);
  EXPECT_EQ(projects_.set[0].name, "ZWEITES");
}

// The current project on a drive that is not offered: nothing is selected
// in the drive list, and OK stays disabled until a drive is taken.
TEST_F(ProjectDialogsInWindow, OkOfTheChoiceIsDisabledWithoutASelection) {
  // Replaces the C project from SetUp with W4 on drive E, which has no position list.
  SetCurrent("E:\\VENDRIX\\W4\\D1\\");
  const auto events = PressF12({
      {113, [](TemplateDialog& d) { d.control<QPushButton>(3)->click(); }},
      {114,
       [](TemplateDialog& d) {
         auto* drives = d.control<QComboBox>(1010);
         auto* ok = d.control<QPushButton>(1);
         EXPECT_EQ(Items(drives), (QStringList{"[-C-]", "[-D-]"}));
         EXPECT_EQ(drives->currentIndex(), -1);
         EXPECT_FALSE(ok->isEnabled());
         // Neither a click on the disabled button nor Return may close the dialog. The check of
         // isVisible stops the step here if one of them did.
         QTest::mouseClick(ok, Qt::LeftButton);
         QTest::keyClick(&d, Qt::Key_Return);
         ASSERT_TRUE(d.isVisible());
         drives->setFocus();
         // From no selection the first step down lands on C. Its first project is selected along
         // with it, and that enables OK.
         QTest::keyClick(drives, Qt::Key_Down);
         EXPECT_EQ(drives->currentIndex(), 0);
         EXPECT_EQ(d.control<QComboBox>(1011)->currentText(), "ERSTES");
         EXPECT_TRUE(ok->isEnabled());
         QTest::keyClick(&d, Qt::Key_Escape);  // cancelled: 113 keeps its project
       }},
      {113,
       [](TemplateDialog& d) {
         // Dialog 113 still names the project on E, although 114 does not offer that drive; the
         // drive taken before Escape has left no trace.
         EXPECT_EQ(d.control<QLineEdit>(1010)->text(), "E:");
         EXPECT_EQ(d.control<QLineEdit>(1009)->text(), "OHNE LISTE");
         // Cancel ends the sequence, so neither an event nor a call of the service may follow.
         QTest::mouseClick(d.control<QPushButton>(2), Qt::LeftButton);
       }},
  });
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(projects_.set.empty());
}

TEST_F(ProjectDialogsInWindow, LockedChangeDisablesTheChoiceAndOkChangesNothing) {
  // Set before F12, since the state of button 3 is checked as soon as the dialog appears.
  console::Current().store().setChangeProjectLock(1);
  const auto events = PressF12({
      {113,
       [](TemplateDialog& d) {
         auto* choose = d.control<QPushButton>(3);
         EXPECT_FALSE(choose->isEnabled());
         QTest::mouseClick(choose, Qt::LeftButton);  // opens nothing
         // If the click had opened 114, that dialog would now be the active modal window.
         EXPECT_EQ(QApplication::activeModalWidget(), &d);
         // OK stays usable under the lock, but the checks after the call expect no event and no
         // project handed over.
         QTest::mouseClick(d.control<QPushButton>(1), Qt::LeftButton);
       }},
  });
  // Takes the lock off again so that it can't disable the choice in a later test.
  console::Current().store().setChangeProjectLock(0);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(projects_.set.empty());
}

TEST_F(ProjectDialogsInWindow, TemporarySaveQuestionIsAnsweredYesOrNo) {
  // One way of answering the question: keys typed first, then the button to click, 6 for yes or 7
  // for no, and the value the call must return, 1 or 0.
  struct Case {
    const char* what;
    std::vector<Qt::Key> keys;  // typed before the button is clicked
    int button;
    std::int32_t keep;
  };
  const Case cases[] = {
      {"yes", {}, 6, 1},
      {"no", {}, 7, 0},
      {"Escape does not answer", {Qt::Key_Escape}, 6, 1},
  };
  tessera::LinuxTessera t;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList texts;
    DialogDriver driver({{112, [&](TemplateDialog& d) {
                            // Collects every label, so the check after the call does not depend on
                            // which of them holds the question.
                            for (QLabel* l : d.findChildren<QLabel*>()) texts << l->text();
                            for (const Qt::Key k : c.keys) QTest::keyClick(&d, k);
                            // After Escape the dialog must still be open: this question accepts
                            // only yes or no. Had it closed, the click below would come too late.
                            ASSERT_TRUE(d.isVisible());
                            QTest::mouseClick(d.control<QPushButton>(c.button), Qt::LeftButton);
                          }}});
    // Blocks until the driver has clicked and gives 1 for yes and 0 for no. The texts were
    // gathered by then, so they can be checked after the dialog is gone.
    EXPECT_EQ(t.TemporarySpeichernDlg(nullptr), c.keep);
    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(texts.join(" ").contains("vorläufig gespeichert")) << texts.join(" ").toStdString();
  }
}

}  // namespace
}  // namespace vx
