// The viewer's pages from small lists with control records, and the search
// for the list a command line names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>

#include "programs/lister32/list_find.h"
#include "programs/lister32/list_model.h"
#include "runtime/atomic_file.h"
#include "runtime/dospath.h"
#include "runtime/textfile.h"

namespace vx::lister {
namespace {

std::string Ctl(int code, int value, const std::string& text = "") {
  char b[16];
  std::snprintf(b, sizeof b, "\\%4d%4d%4d", code, value, static_cast<int>(text.size()));
  return b + text;
}

std::vector<std::string> Texts(const Page& p) {
  std::vector<std::string> t;
  for (const auto& r : p.rows) t.push_back(r.kind == Row::Kind::kDrawing ? "[" + r.drawingFile + "]" : r.text);
  return t;
}

Layout Small(int body) {
  Layout l;
  l.bodyLines = body;
  return l;
}

TEST(ListPages, TableHeadIsRepeatedOnTheNextPage) {
  std::vector<std::string> list = {"intro", Ctl(13, 0), "Nr  Wert", "--  ----", Ctl(14, 0)};
  for (int i = 1; i <= 6; ++i) list.push_back("row " + std::to_string(i));
  list.push_back(Ctl(15, 0));
  list.push_back("after");
  list.push_back("after2");
  const auto pages = LayOut(list, Small(6));
  // Page 1 is full with intro, two head lines and rows 1 to 3. Page 2 spends two of its six lines
  // on the head, takes rows 4 to 6 and "after", and leaves "after2" for page 3.
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(Texts(pages[0]), (std::vector<std::string>{"intro", "Nr  Wert", "--  ----", "row 1", "row 2", "row 3"}));
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"Nr  Wert", "--  ----", "row 4", "row 5", "row 6", "after"}));
  // After code 15 the head is no longer repeated.
  EXPECT_EQ(Texts(pages[2]), (std::vector<std::string>{"after2"}));
  EXPECT_EQ(pages[2].number, 3);
}

TEST(ListPages, KeepTogetherStartsAPageOnlyWhenTooFewLinesAreLeft) {
  // After 5 lines, 5 are left, fewer than the 6 asked for, so a page starts; after 4, exactly 6
  // are left and the text stays.
  struct Case {
    int before;  // lines before the code 9 on a page of 10
    std::size_t pages;
  } cases[] = {{5, 2}, {4, 1}};
  for (const auto& c : cases) {
    std::vector<std::string> list;
    for (int i = 0; i < c.before; ++i) list.push_back("x");
    list.push_back(Ctl(9, 6));
    list.push_back("kept");
    const auto pages = LayOut(list, Small(10));
    EXPECT_EQ(pages.size(), c.pages) << c.before << " lines before";
    EXPECT_EQ(pages.back().rows.back().text, "kept");
  }
}

TEST(ListPages, ControlRecordsAreNeverShownAndHeadingsRun) {
  // Code 20 comes before any row, so page 1 already has the header text. Codes 1 and 77 are
  // ignored, and "\garbage" has no readable code and is dropped.
  const std::vector<std::string> list = {Ctl(1, 0, " "),  Ctl(20, 0, "MAUERWERKSNACHWEIS"),
                                         Ctl(30, 0, "POSITIONSBESCHREIBUNG"), "a", "b", "c",
                                         Ctl(77, 3, "unknown"), "\\garbage", "d",
                                         Ctl(24, 3), Ctl(25, 0, "bild101.wmf"), "e"};
  const auto pages = LayOut(list, Small(5));
  std::vector<std::string> all;
  for (const auto& p : pages)
    for (const auto& t : Texts(p)) {
      EXPECT_NE(t.substr(0, 1), "\\");
      all.push_back(t);
    }
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].header, (std::vector<std::string>{"MAUERWERKSNACHWEIS"}));
  EXPECT_EQ(Texts(pages[0]), (std::vector<std::string>{"POSITIONSBESCHREIBUNG", "a", "b", "c", "d"}));
  // The drawing of three lines does not fit the page's last line.
  EXPECT_EQ(pages[1].rows[0].kind, Row::Kind::kHeading);
  EXPECT_EQ(Texts(pages[1]), (std::vector<std::string>{"POSITIONSBESCHREIBUNG", "[bild101.wmf]", "e"}));
  EXPECT_EQ(pages[1].rows[1].lines, 3);
  EXPECT_EQ(pages[1].header, (std::vector<std::string>{"MAUERWERKSNACHWEIS"}));
}

TEST(ListPages, NothingOverflowsAPageUnderItsRunningHeadingAndTableHead) {
  const std::vector<std::string> list = {Ctl(30, 0, "H"), Ctl(13, 0), "h1", "h2", "h3", Ctl(14, 0), "r1", "r2",
                                         "r3", Ctl(24, 40), Ctl(25, 0, "big.wmf"), "r4"};
  // The heading and three head lines fill page 1. Later pages lead with H, h1 and h2 only, since
  // h3 would take the last line; the drawing of 40 is cut to 4 and then to the one line left.
  for (const auto& p : LayOut(list, Small(4))) EXPECT_LE(p.usedLines(), 4) << p.number;
}

TEST(ListPages, NumbersStartFromTheStoredPageNumber) {
  Layout l = Small(1);
  l.firstPageNumber = 7;
  const auto pages = LayOut({"a", "b"}, l);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].number, 8);
  EXPECT_EQ(LayOut({}, l).size(), 1u);
  EXPECT_EQ(PageNumberLine(12), std::string(34, ' ') + "Seite 12");
}

TEST(ViewerCommandLine, FormsOfTheDispatcher) {
  auto c = ParseViewerCommand({"/p", "/s", "MWX", "/prj", "C:\\PLANUNG", "/pos", "MAUER3"});
  EXPECT_TRUE(c.print);
  EXPECT_TRUE(c.show);
  EXPECT_EQ(c.listType, "MWX");
  EXPECT_EQ(c.project, "C:\\PLANUNG");
  EXPECT_EQ(c.position, "MAUER3");
  // The last /pos has no word after it, so it is expected in unknown beside /x.
  c = ParseViewerCommand({"/p", "/prj", "c:\\vendrix", "/pos", "druck.lst", "/x", "/pos"});
  EXPECT_FALSE(c.show);
  EXPECT_TRUE(c.listType.empty());
  EXPECT_EQ(c.unknown, (std::vector<std::string>{"/x", "/pos"}));
}

class FindListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("vx-lister-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_ / "p1w");
    std::filesystem::create_directories(root_ / "drive-c/VENDRIX/W4/D1");
    // The drive map is shared state reached through a reference, so it is saved before the change
    // and put back in TearDown; otherwise later tests would look in the deleted folder.
    old_ = CurrentDriveMap();
    CurrentDriveMap().drives = {{'C', root_ / "drive-c"}};
    CurrentDriveMap().suiteFolder = root_ / "p1w";
    // Two records of 400 characters: MAUER3 stands at offset 345 of the second, and its list is
    // dat0002.003.
    std::string plann(2 * 400, ' ');
    plann.replace(400 + 345, 6, "MAUER3");
    WriteFileAtomic(root_ / "drive-c/VENDRIX/W4/D1/PLANN", plann);
    WriteTextFile(root_ / "drive-c/VENDRIX/W4/D1/dat0002.003", std::vector<std::string>{"list"});
    // Gives the folder W4 the name PLANUNG, so that C:\PLANUNG leads to the same list as the real
    // path.
    WriteTextFile(root_ / "drive-c/VENDRIX/cpr00000.000",
                  std::vector<std::string>{"$NAME:             PLANUNG", "$PFAD:             W4\\"});
    WriteTextFile(root_ / "p1w/DRUCK.LST", std::vector<std::string>{"x"});
  }
  void TearDown() override {
    CurrentDriveMap() = old_;
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  DriveMap old_;
};

TEST_F(FindListTest, ProjectDirectoryCatalogueNameAndListFile) {
  ViewerCommand c;
  c.position = "MAUER3";
  for (const char* project : {"C:\\VENDRIX\\W4\\D1", "C:\\PLANUNG"}) {
    c.project = project;
    const auto f = FindList(c);
    EXPECT_EQ(f.error, "") << project;
    EXPECT_EQ(f.path.filename(), "dat0002.003") << project;
  }
  // The form of a show request: the viewer's directory and the position.
  const auto request = RequestAsCommand(root_ / "drive-c" / "PLANUNG" / "MAUER3");
  // The path lies under the folder mapped to drive C, so it splits into C:\PLANUNG and the
  // position; /elsewhere lies under no mapped drive and gives no command.
  ASSERT_TRUE(request);
  EXPECT_EQ(request->project, "C:\\PLANUNG");
  EXPECT_EQ(FindList(*request).path.filename(), "dat0002.003");
  EXPECT_FALSE(RequestAsCommand("/elsewhere/MAUER3"));

  // The name comes in lower case and the project is c:\vendrix, yet the file found is DRUCK.LST in
  // the suite folder.
  c.position = "druck.lst";
  c.project = "c:\\vendrix";
  EXPECT_EQ(FindList(c).path, root_ / "p1w/DRUCK.LST");
  // A failed search must name what is missing: first an unknown position in a known project, then
  // a known position in an unknown project.
  c.position = "MAUER9";
  c.project = "C:\\PLANUNG";
  EXPECT_NE(FindList(c).error.find("MAUER9"), std::string::npos);
  c.position = "MAUER3";
  c.project = "C:\\ANDERS";
  EXPECT_NE(FindList(c).error.find("ANDERS"), std::string::npos);
}

}  // namespace
}  // namespace vx::lister
