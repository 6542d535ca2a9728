// The batch request page headless: the output options and their settings,
// the batch list "STAP", the chained calculation program chosen by the
// position's code, the chain files, and the messages for a position that
// cannot be calculated.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <vector>

#include "project/batch_list.h"
#include "project/handover.h"
#include "project/menu/batch_request.h"
#include "project/menu/tests/choice_fixture.h"
#include "project/position_choice.h"
#include "project/position_list.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/file_faults.h"

namespace vx::menu {
namespace {

using testing::MenuPageFixture;

constexpr const char* kMauer = "MAUER2          K.734  12   0       ";

class BatchPage : public MenuPageFixture {
 protected:
  void SetUp() override {
    MenuPageFixture::SetUp();
    project::Commal& c = project::commal();
    c.positionAction = 4;
    c.programCodes = {"K.100", "K.200", "K.734", "K.734", "K.734"};
    c.fileNames = {"maswin.EXE", "cal100.EXE", "cal200.EXE", "mascal.EXE", "cal4.EXE", "cal5.EXE"};
    c.chainedProgram = "ENDE ";
    auto list = Numbered(11);
    list.push_back(Record("MAUER2", "K.734", kWithInput));
    list.push_back(Record("OHNE", "K.734", kWithoutInput));
    list.push_back(Record("ZWISCHEN", "K.734", kWithInput));
    list.back().values[14] = 1;  // last saved by the save hook
    WritePositions(list);
    Write("p1w/stapcom", project::StapcomLines(project::Stapcom{}));
  }

  struct Outcome {
    console::ScriptedResult run;
    std::int32_t status = -1, code = -1;
    bool returned = false;
  };
  Outcome Request(const std::string& script) {
    Outcome o;
    o.run = Run(script, [&] {
      Stapeiqw(o.status);
      o.code = project::commal().inputReturnCode;
      o.returned = true;
    });
    return o;
  }

  std::vector<std::string> MessageTexts(const console::ScriptedResult& r) const {
    std::vector<std::string> out;
    for (const auto& d : r.dialogs)
      if (d.resource == 0) out.push_back(d.caption + ": " + d.texts.at(0));
    return out;
  }
  std::vector<std::string> Started() const {
    std::vector<std::string> out;
    for (const auto& c : files_.calls("Run_Next_Program")) out.push_back(c.args.at(0));
    return out;
  }
  std::string StapRecord(std::size_t n) const { return ReadBytes("p1w/work/STAP").substr((n - 1) * 36, 36); }
};

// Each output option sets the output mode and the list settings; the
// confirmed position is the only entry of the batch list, and the program
// of its code (the third of the table) is chained as program file 4.
TEST_F(BatchPage, OptionsSetTheOutputAndTheConfirmedPositionIsChained) {
  struct Case {
    const char* name;
    const char* script;
    std::int32_t outputMode, listSettings;
    std::vector<std::string> pageWrites;  // RW_Page_dbs calls after the read
  } cases[] = {
      {"option 0", "click 16 11\ntype MAUER2\nkey Enter\nkey Enter", 2, 0, {}},
      {"option 0 by its hot key", "key Alt+0\ntype MAUER2\nkey Enter\nkey Enter", 2, 0, {}},
      {"option 2, preset", "type MAUER2\nkey Enter\nkey Enter\nkey Enter", 1, 1, {}},
      {"option 1 with page numbers",
       "click 16 12\ntype 1\nkey Enter\ntype 7\nkey Enter\ntype MAUER2\nkey Enter\nkey Enter\nkey Enter\nkey Enter",
       0, 1, {"0 1 7"}},
      {"option 1 after a first pass: the name again, then the page numbers",
       "type MAUER2\nkey Enter\nclick 16 12\nkey Enter\ntype 1\nkey Enter\ntype 9\nkey Enter\nkey Enter\nkey Enter"
       "\nkey Enter\nkey Enter",
       0, 1, {"0 1 9"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    project::comdru() = project::Comdru{};
    project::comdru().batchWordD = 5;
    files_.Clear();
    const Outcome o = Request(c.script);
    EXPECT_FALSE(o.returned);
    EXPECT_EQ(o.run.status, 0) << o.run.reason;
    EXPECT_EQ(Started(), std::vector<std::string>{"mascal.EXE"});
    project::Comdru& d = project::comdru();
    EXPECT_EQ(d.setting(3), c.outputMode);
    for (int n = 16; n <= 19; ++n) EXPECT_EQ(d.setting(n), c.listSettings) << n;
    if (c.outputMode != 0) {
      EXPECT_EQ(d.batchWordD, 0);
    }
    std::vector<std::string> writes;
    for (const auto& call : files_.calls("RW_Page_dbs"))
      if (call.args.at(0) == "0") writes.push_back(call.args[0] + " " + call.args[1] + " " + call.args[2]);
    EXPECT_EQ(writes, c.pageWrites);

    EXPECT_EQ(project::commal().programIndex, 3);
    EXPECT_EQ(project::commal().chainedProgram, "mascal.EXE");
    const std::string stap = ReadBytes("p1w/work/STAP");
    ASSERT_EQ(stap.size(), 60u * 36u);
    EXPECT_EQ(StapRecord(1), kMauer);
    for (std::size_t n = 2; n <= 60; ++n) EXPECT_EQ(StapRecord(n), project::EncodeBatchEntry({})) << n;

    project::Stapcom s;
    ASSERT_EQ(project::ParseStapcom(ReadLines("p1w/stapcom"), s), 0);
    EXPECT_EQ(s.batchInteger1, 1);
    EXPECT_EQ(s.batchInteger2, 1);
    EXPECT_EQ(s.settings[2], c.outputMode);
    project::LastPosition last;
    ASSERT_TRUE(project::ParseLastPosition(ReadLines(ProjectFile("LPOSN")), last));
    EXPECT_EQ(last.name, "MAUER2");
    EXPECT_EQ(last.number, 12);
    EXPECT_EQ(ReadBytes("p1w/work/arb1"), "Eingabe 12\r\n");
    EXPECT_TRUE(Exists("p1w/work/arbi"));
    EXPECT_FALSE(project::UnitOpen(project::kChoiceChannel));
  }
}

// A position of a code that none of the program's five codes names: the
// chained name stays and the batch list holds only empty entries.
TEST_F(BatchPage, NoMatchingCodeKeepsTheChainedProgram) {
  project::commal().programCodes = {"K.100", "K.200", "K.300", "", ""};
  const Outcome o = Request("type MAUER2\nkey Enter\nkey Enter\nkey Enter");
  EXPECT_EQ(o.run.status, 0) << o.run.reason;
  EXPECT_EQ(o.run.reason, "ENDE");
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(project::commal().chainedProgram, "ENDE ");
  ASSERT_EQ(ReadBytes("p1w/work/STAP").size(), 60u * 36u);
  for (std::size_t n = 1; n <= 60; ++n) EXPECT_EQ(StapRecord(n), project::EncodeBatchEntry({})) << n;
}

// A copy of the input that fails is reported and nothing is chained: no
// other position's input is calculated under this name.
TEST_F(BatchPage, FailedWorkCopyChainsNothing) {
  files_.failCopyTo = "arb1";
  const Outcome o = Request("type MAUER2\nkey Enter\nkey Enter\nkey Enter\nkey Esc");
  ASSERT_TRUE(o.returned) << o.run.reason;
  EXPECT_EQ(o.code, 3);
  EXPECT_TRUE(Started().empty());
  const auto errors = files_.calls("Error_Message");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].args.at(0).find("arb1"), std::string::npos) << errors[0].args.at(0);
  project::Stapcom s;
  ASSERT_EQ(project::ParseStapcom(ReadLines("p1w/stapcom"), s), 0);
  EXPECT_EQ(s.batchInteger1, 0);
  for (std::size_t n = 1; n <= 60; ++n) EXPECT_EQ(StapRecord(n), project::EncodeBatchEntry({})) << n;
}

// A batch list, chain file or last position that cannot be written (the
// disk full, an error of the device) is reported by its name, keeps its old
// content and chains nothing: the page goes on. The writes fail through the
// test seam of the file layer, as they fail for any user.
TEST_F(BatchPage, FailedWritesOfTheBatchAndChainFilesChainNothing) {
  const std::string stapcom = "p1w/stapcom", lposn = ProjectFile("LPOSN"), stap = "p1w/work/STAP";
  // The writer of the chain file passes the failure back to its caller.
  {
    const std::string before = ReadBytes(stapcom);
    vx::InjectFileFault("STAPCOM", vx::FileStep::kWrite, 1, ENOSPC);
    std::int32_t s = 0;
    project::Openan(project::kGeneralChannel, s, 7, "stapcom", project::kOpenOld, project::kFormatted,
                    project::kSequential, 0, 1);
    ASSERT_EQ(s, 0);
    project::Sstapcom(project::Stapcom{}, project::kGeneralChannel, s);
    vx::ClearFileFaults();
    EXPECT_NE(s, 0);
    EXPECT_FALSE(project::UnitOpen(project::kGeneralChannel));
    EXPECT_EQ(ReadBytes(stapcom), before);
  }
  auto Upper = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return t;
  };
  struct Case {
    const char* name;  // of the file that fails
    int err;
    std::string file;  // the file as the test reads it
  } cases[] = {
      {"STAPCOM", ENOSPC, stapcom},
      {"STAPCOM", EIO, stapcom},
      {"LPOSN", ENOSPC, lposn},
      {"STAP", ENOSPC, stap},
      {"STAP", EIO, stap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.err));
    Write(stapcom, project::StapcomLines(project::Stapcom{}));
    Write(lposn, project::LastPositionLines(project::LastPosition{}));
    WriteBytes(stap, std::string(60 * 36, 'x'));
    const std::string before = ReadBytes(c.file);
    files_.Clear();
    vx::InjectFileFault(c.name, vx::FileStep::kWrite, 1, c.err);
    const Outcome o = Request("type MAUER2\nkey Enter\nkey Enter\nkey Enter\nkey Esc");
    vx::ClearFileFaults();
    ASSERT_TRUE(o.returned) << o.run.reason;
    EXPECT_EQ(o.code, 3);
    EXPECT_TRUE(Started().empty());
    // The file layer says why at the close, the page what could not be
    // written; each names the file.
    const auto errors = files_.calls("Error_Message");
    EXPECT_FALSE(errors.empty());
    for (const auto& e : errors) EXPECT_NE(Upper(e.args.at(0)).find(c.name), std::string::npos) << e.args.at(0);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const auto& e) {
                              return e.args.at(0).find(std::string(c.name) + " kann nicht geschrieben werden") !=
                                     std::string::npos;
                            }),
              1);
    EXPECT_EQ(ReadBytes(c.file), before);
    EXPECT_FALSE(project::UnitOpen(project::kBatchListChannel));
    EXPECT_FALSE(project::UnitOpen(project::kGeneralChannel));
  }
}

// The name field starts with the current position when it is one of the
// program's own, found in the list.
TEST_F(BatchPage, NameFieldStartsWithTheCurrentPosition) {
  struct Case {
    const char* name;
    const char* code;
    const char* shown;
  } cases[] = {
      {"MAUER2", "K.734", "MAUER2"},
      {"MAUER2", "K.735", ""},
      {"FEHLT", "K.734", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.code);
    project::compos().name = c.name;
    project::compos().programCode = c.code;
    const Outcome o = Request("dump page\nkey Esc");
    ASSERT_TRUE(o.returned) << o.run.reason;
    EXPECT_EQ(DumpCells("page", 6, 15, 16), Padded(c.shown, 16));
  }
}

// A name that cannot be calculated is reported and edited again; Escape
// leaves the page without a batch list.
TEST_F(BatchPage, PositionsThatCannotBeCalculatedAreReported) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    std::size_t temporary;  // messages of a temporary save
  } cases[] = {
      {"FEHLT", {"Fehler: Position nicht vorhanden"}, 0},
      {"OHNE", {"Fehler: Position ohne Eingabedatei"}, 0},
      {"ZWISCHEN", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files_.Clear();
    const Outcome o = Request(std::string("type ") + c.name + "\nkey Enter\nkey Esc");
    ASSERT_TRUE(o.returned) << o.run.reason;
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.code, 3);
    EXPECT_EQ(MessageTexts(o.run), c.messages);
    EXPECT_EQ(files_.calls("Message_Temporary_Speichern").size(), c.temporary);
    EXPECT_FALSE(Exists("p1w/work/STAP"));
    EXPECT_TRUE(Started().empty());
    EXPECT_FALSE(project::UnitOpen(project::kChoiceChannel));
    EXPECT_FALSE(project::vdx_pos().loaded);
  }
}

// A pattern, or the " * " button, opens the choice list of the positions
// that can be calculated; the chosen one is confirmed.
TEST_F(BatchPage, PatternChoosesThePositionFromTheList) {
  struct Case {
    const char* script;
    const char* first, *second;  // the list's first two rows
    const char* stap;
  } cases[] = {
      {"type MAU*\nkey Enter\ndump list\nclick 60 8\nkey Enter\nkey Enter", " MAUER2", "", kMauer},
      // The same pattern again shows the list as it was built.
      {"type MAU*\nkey Enter\nclick 60 8\ntype MAU*\nkey Enter\ndump list\nclick 60 8\nkey Enter\nkey Enter",
       " MAUER2", "", kMauer},
      {"click 35 6\nkey Enter\ndump list\nclick 60 9\nkey Enter\nkey Enter", " POS 1", " POS 2",
       "POS 2           K.734   2   0       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    files_.Clear();
    const Outcome o = Request(c.script);
    EXPECT_EQ(o.run.status, 0) << o.run.reason;
    EXPECT_EQ(DumpCells("list", 8, 59, 18), Padded(c.first, 18));
    EXPECT_EQ(DumpCells("list", 9, 59, 18), Padded(c.second, 18));  // "OHNE" has no input
    EXPECT_EQ(StapRecord(1), c.stap);
    EXPECT_EQ(Started(), std::vector<std::string>{"mascal.EXE"});
  }
}

// The page's texts from mask 44: the buttons with their labels.
TEST_F(BatchPage, PageShowsTheButtonsOfTheMask) {
  const Outcome o = Request("dump page\nkey Esc");
  ASSERT_TRUE(o.returned) << o.run.reason;
  EXPECT_EQ(DumpCells("page", 6, 34, 3), " * ");
  EXPECT_EQ(DumpCells("page", 8, 15, 25), "Berechnung starten    \xaf  ");
  EXPECT_EQ(DumpCells("page", 11, 15, 25), "Berechnung ohne Liste  0 ");
  EXPECT_EQ(DumpCells("page", 13, 15, 25), "Berechnung und Anzeige 2 ");
}

// ---- the progress window ----------------------------------------------------

class ProgressWindow : public MenuPageFixture {
 protected:
  void WriteStap(int entries, int started) {
    std::string bytes;
    for (int n = 1; n <= entries; ++n) {
      project::BatchEntry e;
      e.name = Text<16>("POS " + std::to_string(n));
      e.code = "K.734";
      e.number = n;
      e.status = n <= started ? Text<4>(project::kBatchDone) : Text<4>();
      bytes += project::EncodeBatchEntry(e);
    }
    for (int n = entries; n < 60; ++n) bytes += project::EncodeBatchEntry({});
    WriteBytes("p1w/work/STAP", bytes);
  }
  // The pixels of the bar's colour on a pixel row through the bar: first
  // and last x, or -1 when there are none.
  static std::pair<int, int> BarPixels() {
    std::int32_t x1, x2, y1, y2;
    Lmxypi(14, 50, x1, x2, 18, y1, y2);
    const int y = y2 - 6;
    int first = -1, last = -1;
    for (int x = x1 - 2; x <= x2 + 2; ++x)
      if (vx::testing::Px(x, y) == SlotColour(11)) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }
};

TEST_F(ProgressWindow, BarShowsTheShareOfStartedEntries) {
  struct Case {
    int entries, started;
    int cells;
  } cases[] = {{5, 3, 20}, {10, 8, 35}, {1, 1, 0}, {0, 0, 0}, {3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " " + std::to_string(c.started));
    project::startState() = project::StartState{};
    if (c.entries > 0) WriteStap(c.entries, c.started);
    else std::filesystem::remove(root_ / "p1w/work/STAP");
    project::compos().name = "POS 1";
    std::pair<int, int> bar;
    int cellWidth = 0;
    const auto r = Run("", [&] {
      Berwin("Eingabe lesen", "Wand 1");
      bar = BarPixels();
      cellWidth = (maske()[kGridWidth] + 1) / 80;
    });
    ASSERT_EQ(r.status, 0) << r.reason;
    ASSERT_GE(bar.first, 0);
    const int width = bar.second - bar.first + 1;
    if (c.cells > 0) {
      EXPECT_EQ(width, c.cells * cellWidth - 4);
    } else {
      // The empty bar is still a sliver.
      EXPECT_GE(width, 3);
      EXPECT_LE(width, 6);
    }
    EXPECT_EQ(Cells(6, 34, 12), " BERECHNUNG ");
    EXPECT_EQ(Cells(8, 21, 8), "Position");
    EXPECT_EQ(Cells(8, 33, 5), "POS 1");
    EXPECT_EQ(Cells(10, 33, 13), "Eingabe lesen");
    EXPECT_EQ(Cells(11, 33, 6), "Wand 1");
    EXPECT_EQ(Cells(16, 29, 23), " Berechnete Positionen ");
    EXPECT_EQ(Cells(18, 11, 2), "0%");
    EXPECT_EQ(Cells(18, 65, 4), "100%");
  }
}

// The batch list is read once per process: the window keeps its share.
TEST_F(ProgressWindow, ListIsReadOnce) {
  WriteStap(5, 3);
  std::pair<int, int> first, second;
  const auto r = Run("", [&] {
    Berwin("a", "b");
    first = BarPixels();
    WriteStap(5, 5);
    Berwin("c", "d");
    second = BarPixels();
  });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(first, second);
}

// The status window rewrites its two texts only.
TEST_F(ProgressWindow, StatusWindowRewritesTheTexts) {
  const auto r = Run("", [&] { ShowStatusWindow("Zeichnen", "Grundriss"); });
  ASSERT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(Cells(10, 33, 8), "Zeichnen");
  EXPECT_EQ(Cells(11, 33, 9), "Grundriss");
  EXPECT_EQ(Cells(6, 34, 12), std::string(12, ' '));
  EXPECT_EQ(BarPixels().first, -1);
}

}  // namespace
}  // namespace vx::menu
