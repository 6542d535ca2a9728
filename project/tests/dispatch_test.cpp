// The next-program dispatcher against the recording common services, the
// program-name file and the project catalogue.
#include "project/dispatch.h"
#include "project/paths.h"
#include "project/records.h"
#include "runtime/program_end.h"
#include "project/tests/fixture.h"

namespace vx::project {
namespace {

// Pads the keyword to 19 characters so that its value starts in column 20 of the catalogue line.
std::string Col20(const std::string& head, const std::string& rest) { return Padded(head, 19) + rest; }

// Gives each test a program K.734 with its entry in the program-name file, a current position and
// project W4, which the viewer arguments are built from.
class Dispatch : public testing::SuiteFixture {
 protected:
  void SetUp() override {
    SuiteFixture::SetUp();
    ProgramNameRecord r;
    r.name1 = "mascal.EXE";
    r.name2 = "MWX";
    r.title = "MAUERWERKSNACHWEIS";
    // The record number is the program number less 64, so K.734 is record 670 and 669 zero-filled
    // records come before it.
    std::string bytes((734 - 64 - 1) * kProgramNameRecordLength, '\0');
    bytes += EncodeProgramNameRecord(r);
    WriteBytes("p1w/work/pronamew", bytes);
    commal().programCode = "K.734";
    compos().name = "MAUER3";
    // Replaces the W1 path set by the base fixture; the length 17 counts the closing backslash.
    // The catalogue tests match on this W4.
    SetPathSlot(2, 17, "C:\\VENDRIX\\W4\\D1\\");
  }
  // Puts the catalogue in the VENDRIX folder of drive C. Tests that do not call this run without
  // one.
  void Catalogue(const std::vector<std::string>& lines) { Write("drive-c/VENDRIX/cpr00000.000", lines); }
};

TEST_F(Dispatch, EveryKindOfCode) {
  // The name that counts is the last one before the matching path: PLANUNG replaces ALT, and
  // DANACH comes too late. The viewer therefore gets C:\PLANUNG.
  Catalogue({Col20("$NAME:", "ANDERES"), Col20("$PFAD:", "W3\\"), Col20("$NAME:", "ALT"),
             Col20("$NAME:", "PLANUNG"), Col20("$PFAD:", "W4\\"), Col20("$NAME:", "DANACH")});
  // With a nonzero output mode a viewer code first tries the MDI window. Answer 1 means it was
  // shown there and nothing else starts; answer 0 falls back to lister32. The /p switch appears in
  // mode 0, and /s is left out when direct start and print action are both set.
  struct Case {
    const char* code;
    int outputMode;
    bool direct, printAction;
    int viewerAnswer;
    const char* operation;  // the start expected, "" for none
    const char* argument;
    bool ends;              // ends the process itself
  } cases[] = {
      {"ENDE", 0, false, false, 0, "SetForeground_VendrixQXManager", "", true},
      {"START", 0, false, false, 0, "SetForeground_VendrixQXManager", "", true},
      {" ", 0, false, false, 0, "SetForeground_VendrixQXManager", "", true},
      {"STAPEL", 0, false, false, 0, "Run_Next_Program", "STAPEL", false},
      {"mascal.EXE", 0, false, false, 0, "Run_Next_Program", "mascal.EXE", false},
      {"timwin  .EXE", 0, false, false, 0, "Run_Next_Program", "timwin", false},
      {"AUSG.EXE", 0, false, false, 0, "Run_Next_Windows_Program_Argv",
       "lister32 /p /s MWX /prj C:\\PLANUNG /pos MAUER3", false},
      {"AUSG", 1, false, false, 0, "Run_Next_Windows_Program_Argv",
       "lister32 /s MWX /prj C:\\PLANUNG /pos MAUER3", false},
      {"AUSG", 1, false, false, 1, "", "", false},
      {"AUSGQW", 0, false, false, 0, "Run_Next_Windows_Program_Argv",
       "lister32 /p /s MWX /prj c:\\vendrix /pos druck.lst", false},
      {"AUSG", 0, true, true, 0, "Run_Next_Windows_Program_Argv", "lister32 /p /prj C:\\PLANUNG /pos MAUER3", false},
      {"AUSG", 1, true, true, 0, "Run_Next_Windows_Program_Argv", "lister32 /prj C:\\PLANUNG /pos MAUER3", false},
      {"AUSG", 0, true, false, 0, "Run_Next_Windows_Program_Argv",
       "lister32 /p /s MWX /prj C:\\PLANUNG /pos MAUER3", false},
      {"BIBV", 0, false, false, 0, "Run_Next_Windows_Program_Argv", "QXMAN.EXE /s MWX", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Calls recorded for the previous case would otherwise be counted in this one.
    tessera_.Clear();
    comdru().setting(3) = c.outputMode;
    startState().directStart = c.direct;
    startState().printAction = c.printAction;
    tessera_.Script("Run_MDI_Window", c.viewerAnswer);
    bool ended = false;
    try {
      // The code is passed blank-padded to 30 characters, so the dispatcher has to find its end
      // itself. Codes that end the process leave by the exception and never return true.
      EXPECT_TRUE(DispatchNextProgram(Padded(c.code, 30)));
    } catch (const ProgramEnd& e) {
      ended = true;
      EXPECT_EQ(e.status(), 0);
    }
    EXPECT_EQ(ended, c.ends);
    const auto mdi = tessera_.calls("Run_MDI_Window");
    // The window is tried once for codes beginning with AUSG when the output mode is not 0, and
    // not at all otherwise.
    EXPECT_EQ(mdi.size(), c.outputMode != 0 && std::string(c.code).starts_with("AUSG") ? 1u : 0u);
    if (!mdi.empty()) {
      EXPECT_EQ(mdi[0].args[0], "C:\\PLANUNG\\MAUER3");
    }
    // Flattens each remaining call to operation, colon and blank-separated arguments. An
    // unexpected message call would land here too and fail the count of one.
    std::vector<std::string> starts;
    for (const auto& call : tessera_.calls())
      if (call.operation != "Run_MDI_Window") {
        std::string line;
        for (const auto& a : call.args) line += (line.empty() ? "" : " ") + a;
        starts.push_back(call.operation + ":" + line);
      }
    if (*c.operation == '\0') {
      EXPECT_TRUE(starts.empty());
    } else {
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_EQ(starts[0], std::string(c.operation) + ":" + c.argument);
    }
  }
}

// The joined text compared above cannot show where one argument ends. Here the position name
// contains a blank and must stay a single argument, with byte 84 turned into the two bytes c3 a4.
TEST_F(Dispatch, ViewerArgumentsAreSeparateWordsInUtf8) {
  Catalogue({Col20("$NAME:", "PLANUNG"), Col20("$PFAD:", "W4\\")});
  compos().name = "W\x84nde A";  // "Wände A" in code page 850
  const ViewerStart v = ViewerArguments("AUSG");
  EXPECT_EQ(v.args, (std::vector<std::string>{"lister32", "/p", "/s", "MWX", "/prj", "C:\\PLANUNG", "/pos",
                                              "W\xc3\xa4nde A"}));
}

TEST_F(Dispatch, WithoutCatalogueOrMatchTheViewerGetsTheProjectDirectory) {
  std::string dir;
  std::int32_t length = 0;
  // No catalogue has been written yet, so the path from slot 2 comes back unchanged.
  ReadProjectPath(dir, length);
  EXPECT_EQ(dir, "C:\\VENDRIX\\W4\\D1\\");
  // A catalogue that lists W5 but not W4 gives the same fallback.
  Catalogue({Col20("$NAME:", "PLANUNG"), Col20("$PFAD:", "W5\\")});
  ReadProjectPath(dir, length);
  EXPECT_EQ(dir, "C:\\VENDRIX\\W4\\D1\\");
  EXPECT_EQ(length, 17);
  SetPathSlot(2, 18, "C:\\VENDRIX\\W12\\D1\\");
  Catalogue({Col20("$NAME:", "ZWOELF  "), Col20("$PFAD:", "W12")});
  ReadProjectPath(dir, length);
  EXPECT_EQ(dir, "C:\\ZWOELF\\");
  EXPECT_EQ(length, 10);
}

TEST_F(Dispatch, ProgramNameFileReads) {
  Text<50> title("OWN TITLE");
  std::int32_t status = 0;
  // A code whose digits are not a number gives status 1 and must keep the title the caller passed
  // in.
  Pronsl(4, status, "K.7X4", title);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(title, "OWN TITLE");
  Pronsl(4, status, "K.734", title);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(title.str(), Padded("MAUERWERKSNACHWEIS", 50));
  Text<30> t;
  Prbezl(4, "K.734", t, status, 0);
  EXPECT_EQ(t, "MAUERWERKSNACHWEIS");
  std::filesystem::remove(root_ / "p1w/work/pronamew");
  // The x makes sure that a blank result was written by the call and was not there before.
  t = "x";
  Prbezl(4, "K.734", t, status, 0);
  EXPECT_TRUE(t.blank());
  // The dispatcher needs the file: without it nothing is started.
  EXPECT_THROW(DispatchNextProgram("AUSG"), ProgramEnd);
  EXPECT_TRUE(tessera_.calls("Run_Next_Windows_Program_Argv").empty());
}

// Each chain call runs the clock hook once and then leaves by ProgramEnd, whose status tells
// whether the start worked.
TEST_F(Dispatch, ChainEndsTheProcessWithTheStartsOutcome) {
  int clock = 0;
  SetLoadingClockHook([&] { ++clock; });
  try {
    Chai30("STAPEL");
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status(), 0);
  }
  // An answer of 1 from the start call must come out as exit status 1.
  tessera_.Script("Run_Next_Program", 1);
  try {
    Chai30("NOSUCH");
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status(), 1);
  }
  try {
    // Here the exit status is 1, the second argument, whereas ENDE through the dispatcher ended
    // with 0.
    Chaiet("ENDE ", 1);
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status(), 1);
  }
  EXPECT_EQ(clock, 3);
  // The hook refers to the local counter and must be removed before the test returns.
  SetLoadingClockHook(nullptr);
}

}  // namespace
}  // namespace vx::project
