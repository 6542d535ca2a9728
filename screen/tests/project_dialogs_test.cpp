// The change of project through F12 on the window: dialog 113, the choice of
// another drive and project in dialog 114, the path file and the
// project-name file written when the frame window applies it.
#include "screen/project_dialogs.h"

#include <unistd.h>

#include <filesystem>
#include <random>

#include "project/paths.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/textfile.h"
#include "screen/tests/test_support.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// The project part as the programs give it to the window procedures.
class PathFileService : public ProjectService {
 public:
  // Reads into fixed-length texts and fills current only after the result 1; otherwise the
  // caller's value stays untouched. The name is trimmed because the text field has a fixed width.
  bool ReadProjectOfPath(const std::string& dir, ProjectChoice& current) override {
    Text<2> drive;
    Text<38> name;
    std::int32_t number = 0;
    if (project::ReadProjectOfPath(dir, drive, name, number) != 1) return false;
    current = ProjectChoice{drive[0], std::string(name.trimmed()), number};
    return true;
  }
  // Notes the choice and then really applies it, so a test can check both the call and the files
  // written by it.
  void SetCurrentProject(const ProjectChoice& chosen) override {
    set.push_back(chosen);
    project::SetCurrentProject(chosen.drive, chosen.name, chosen.number);
  }
  std::vector<ProjectChoice> set;
};

// Projects W1 and W5 on drive C, W2 on drive D; the path file names C W5.
class ProjectDialogWindow : public ::testing::Test {
 protected:
  // Lays out two drives and the suite folder, then makes that folder the working directory before
  // the dialogs are installed.
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("vx-prjdlg-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    oldCwd_ = fs::current_path();
    oldMap_ = CurrentDriveMap();
    // Starts from an empty map, so the drives offered don't depend on the machine.
    CurrentDriveMap() = DriveMap{};
    CurrentDriveMap().drives['C'] = root_ / "drive-c";
    CurrentDriveMap().drives['D'] = root_ / "drive-d";
    CurrentDriveMap().suiteFolder = root_ / "p1w";
    Project("drive-c", 1, "ERSTES");
    Project("drive-c", 5, "FUENFTES");
    Project("drive-d", 2, "ZWEITES");
    fs::create_directories(root_ / "p1w");
    // Four blank records come first, then the suite folder as record 4 and the project directory
    // as record 5, counted from 0. Slot2 reads that last one.
    std::string path(4 * project::kPathRecordLength, ' ');
    for (const std::string s : {"\\vendrix\\p1w\\", "C:\\VENDRIX\\W5\\D1\\"})
      path += project::EncodePathRecord(static_cast<std::int32_t>(s.size()), s);
    ASSERT_EQ(WriteFileAtomic(root_ / "p1w" / "RECHNEN", path), "");
    ASSERT_TRUE(WriteTextFile(root_ / "p1w" / "nampr.txt", std::vector<std::string>{"C:\\VENDRIX\\W5\\D1\\", "ZEILE 2", "ZEILE 3"}).ok());
    fs::current_path(root_ / "p1w");
    InstallProjectDialogs();
    // The service is a member of the fixture and handed over by address, so TearDown must withdraw
    // it before the fixture ends.
    SetProjectService(&service_);
  }
  void TearDown() override {
    SetProjectService(nullptr);
    SetChangeProjectDialog({});
    // Leaves the suite folder before it is deleted, so that the process is not left in a directory
    // that no longer exists.
    fs::current_path(oldCwd_);
    CurrentDriveMap() = oldMap_;
    std::error_code ec;
    // The error_code form does not throw on a file system error, so a failed cleanup does not fail
    // the test.
    fs::remove_all(root_, ec);
  }
  // A project is a folder W with its number, the name in $.NAM and a position list in D1. An empty
  // PLANN is enough for it to be offered.
  void Project(const std::string& drive, int n, const std::string& name) {
    const fs::path w = root_ / drive / "VENDRIX" / ("W" + std::to_string(n));
    fs::create_directories(w / "D1");
    ASSERT_EQ(WriteFileAtomic(w / "D1" / "PLANN", ""), "");
    ASSERT_TRUE(WriteTextFile(w / "$.NAM", std::vector<std::string>{name}).ok());
  }
  // Skips five records and the two bytes ahead of the text, then takes 17 characters, the length
  // of "D:\VENDRIX\W2\D1\". Directories with a two-digit project number would be cut off.
  std::string Slot2() const {
    std::string data;
    ReadFile(root_ / "p1w" / "RECHNEN", data);
    return data.substr(5 * project::kPathRecordLength + 2, 17);
  }
  std::vector<std::string> NameFile() const {
    std::vector<std::string> lines;
    ReadTextFile(root_ / "p1w" / "nampr.txt", lines);
    return lines;
  }

  fs::path root_, oldCwd_;
  DriveMap oldMap_;
  PathFileService service_;
};

TEST_F(ProjectDialogWindow, AnotherDriveAndProjectBecomeTheCurrentProject) {
  console::ScriptedResult r;
  // Button 3 of 113 opens 114, where drive D is taken. No project is named in the script, so W2,
  // the only one there, has to be selected by itself. The second answer to 113 confirms it.
  const auto events = testing::Events("key F12\nanswer 113 3\nanswer 114 ok 1=[-D-]\nanswer 113 ok\n", &r);
  EXPECT_EQ(events, (std::vector<testing::Ev>{{27, 0, 20112}}));
  ASSERT_EQ(r.dialogs.size(), 3u);
  EXPECT_EQ(r.dialogs[0].fields, (std::vector<std::string>{"C:", "FUENFTES"}));
  EXPECT_EQ(r.dialogs[2].fields, (std::vector<std::string>{"D:", "ZWEITES"}));
  ASSERT_EQ(service_.set.size(), 1u);
  EXPECT_EQ(service_.set[0].drive, 'D');
  EXPECT_EQ(service_.set[0].number, 2);
  EXPECT_EQ(Slot2(), "D:\\VENDRIX\\W2\\D1\\");
  // Only the first line of the name file changes; the other two have to survive the rewriting.
  EXPECT_EQ(NameFile(), (std::vector<std::string>{"D:\\VENDRIX\\W2\\D1\\", "ZEILE 2", "ZEILE 3"}));
}

TEST_F(ProjectDialogWindow, LockedChangeOpensNoChoiceAndChangesNothing) {
  console::ScriptedResult r;
  // The lock is set through the callback passed to Events. Button 3 is then answered without 114
  // opening, and OK yields no event.
  const auto events = testing::Events("key F12\nanswer 113 3\nanswer 113 ok\n", &r,
                                      [] { console::Current().store().setChangeProjectLock(1); });
  EXPECT_TRUE(events.empty());
  // The number of dialogs is left open; what counts is that none of them is the choice 114.
  for (const auto& d : r.dialogs) EXPECT_EQ(d.resource, 113);
  EXPECT_TRUE(service_.set.empty());
  EXPECT_EQ(Slot2(), "C:\\VENDRIX\\W5\\D1\\");
  EXPECT_EQ(NameFile()[0], "C:\\VENDRIX\\W5\\D1\\");
}

}  // namespace
}  // namespace vx
