// The batch driver worked through a batch list run by run, as the
// calculation programs start it: the statuses in "STAP", the hand-over
// files, the started programs and "STAPEL.LOG".
#include "programs/stapel/stapel.h"

#include "project/arbi.h"
#include "project/batch_list.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/tests/position_fixture.h"
#include "project/units.h"
#include "runtime/program_end.h"

namespace vx::stapel {
namespace {

using namespace vx::project;

// Each test writes its own STAP, calls Run() in the test process and reads the files back. The
// calculation programs do not run: files_ records the start calls, and the test calls Run() again
// where such a program would start the driver.
class Driver : public project::testing::PositionFixture {
 protected:
  void SetUp() override {
    PositionFixture::SetUp();
    WritePathFile("C:\\VENDRIX\\W1\\D1\\");
    // Programs 734 (masonry) and 735 (timber) of the program-name file.
    std::string names;
    // The file begins with number 65, so 734 becomes the 670th record and 735 the 671st. The blank
    // records before them hold both at these places.
    for (int n = 65; n <= 735; ++n) {
      ProgramNameRecord r;
      if (n == 734) r = {"mascal", "maswin", "Mauerwerk"};
      if (n == 735) r = {"timcal", "timwin", "Holzst\x81tzen"};
      names += EncodeProgramNameRecord(r);
    }
    WriteBytes("p1w/work/pronamew", names);
    // Twenty file flags; FindPosition asks only whether the first is '1', which is what OHNE
    // lacks.
    const std::string in = "111" + std::string(17, '0');
    // The search for regular saves misses TEMP and the second search, by code, finds it, so it
    // gets a log text of its own.
    PositionRecord temp = Record("TEMP", "K.734", in);
    temp.values[14] = 1;  // last saved during input
    // 1 MAUER1, 2 MAUER2, 3 STUETZE, 4 OHNE without input, 5 TEMP.
    WriteList({Record("MAUER1", "K.734", in), Record("MAUER2", "K.734", in), Record("STUETZE", "K.735", in),
               Record("OHNE", "K.734", "0" + std::string(19, '0')), temp});
  }

  // Pads with empty entries to the full 60 records, so the size passes the driver's whole-record
  // check and the log counts 60 entries however few a test gives.
  void WriteBatch(const std::vector<BatchEntry>& entries) {
    std::string bytes;
    for (int n = 0; n < kBatchListEntries; ++n)
      bytes += EncodeBatchEntry(static_cast<std::size_t>(n) < entries.size() ? entries[static_cast<std::size_t>(n)]
                                                                               : BatchEntry{});
    WriteBytes("p1w/work/STAP", bytes);
  }
  // The default blank status makes an entry waiting. FindPosition searches by name and code, so
  // the number does not choose the position.
  static BatchEntry Entry(const char* name, const char* code, std::int32_t number, const char* status = "") {
    BatchEntry e;
    e.name = name;
    e.code = code;
    e.number = number;
    e.status = status;
    return e;
  }
  std::vector<std::string> Statuses(std::size_t count) const {
    const std::string bytes = ReadBytes("p1w/work/STAP");
    EXPECT_EQ(bytes.size(), 60u * 36u);  // the driver never shortens the list
    std::vector<std::string> out;
    // The status is the four characters at offset 25 of each 36-byte record; for the second entry
    // that is bytes 61 to 64.
    for (std::size_t n = 0; n < count && (n + 1) * 36 <= bytes.size(); ++n) out.push_back(bytes.substr(n * 36 + 25, 4));
    return out;
  }
  // Lists attempted starts, so a refused one is included.
  std::vector<std::string> Started() const {
    std::vector<std::string> out;
    for (const auto& c : files_.calls("Run_Next_Program")) out.push_back(c.args.at(0));
    return out;
  }
  Handover HandedOver() const {
    Handover h;
    EXPECT_TRUE(ParseHandover(ReadLines("p1w/work/arbi"), h));
    return h;
  }
};

TEST_F(Driver, ThreeRunsWorkThroughTheList) {
  // Entry 1 stands as started, as if its calculation had just ended: the first run turns it to 1
  // and then starts entry 2.
  WriteBatch({Entry("MAUER1", "K.734", 1, "   0"), Entry("MAUER2", "K.734", 2), Entry("STUETZE", "K.735", 3)});
  // The input program's chain file: its settings stay.
  Stapcom old;
  old.settings[15] = 1;
  old.programName = "maswin";
  Write("p1w/stapcom", StapcomLines(old));

  ASSERT_EQ(vx::stapel::Run(), 0);
  EXPECT_EQ(Statuses(4), (std::vector<std::string>{"   1", "   0", "    ", "    "}));
  EXPECT_EQ(Started(), (std::vector<std::string>{"mascal"}));
  Handover h = HandedOver();
  EXPECT_EQ(h.name, "MAUER2");
  EXPECT_EQ(h.number, 2);
  EXPECT_EQ(h.code, "K.734");
  EXPECT_EQ(h.inputFile.view(), Text<14>("dat0002.001").view());
  EXPECT_EQ(h.names[2].view(), Text<14>("dat0002.003").view());
  EXPECT_EQ(h.programName.trimmed(), "mascal");
  // HandOver reads the old chain file before setting its own fields, so settings[15] and
  // programName must survive beside the new position and batch values.
  Stapcom c;
  ASSERT_EQ(ParseStapcom(ReadLines("p1w/stapcom"), c), 0);
  EXPECT_EQ(c.settings[2], 2);  // output mode: batch run
  EXPECT_EQ(c.settings[15], 1);
  EXPECT_EQ(c.batchInteger1, 1);
  EXPECT_EQ(c.batchInteger2, 1);
  EXPECT_EQ(c.positionNumber, 2);
  EXPECT_EQ(c.name, "MAUER2");
  EXPECT_EQ(c.programName, "maswin");

  // Drops the recorded calls, so that Started() shows the next run alone; STAP and the log carry
  // on.
  files_.Clear();
  ASSERT_EQ(vx::stapel::Run(), 0);
  EXPECT_EQ(Statuses(3), (std::vector<std::string>{"   1", "   1", "   0"}));
  EXPECT_EQ(Started(), (std::vector<std::string>{"timcal"}));
  EXPECT_EQ(HandedOver().name, "STUETZE");

  files_.Clear();
  ASSERT_EQ(vx::stapel::Run(), 0);
  EXPECT_EQ(Statuses(3), (std::vector<std::string>{"   1", "   1", "   1"}));
  EXPECT_TRUE(Started().empty());

  EXPECT_TRUE(files_.calls("Error_Message").empty());
  const std::string log = ReadBytes("p1w/work/STAPEL.LOG");
  // The log is opened for appending, so the lines of all three runs follow one another.
  EXPECT_EQ(log,
            "Stapelliste mit 60 Eintr\x84gen\r\n"
            "Eintrag 1 MAUER1 (K.734) berechnet\r\n"
            "Eintrag 2 MAUER2 (K.734): Position 2, Programm mascal gestartet\r\n"
            "Stapelliste mit 60 Eintr\x84gen\r\n"
            "Eintrag 2 MAUER2 (K.734) berechnet\r\n"
            "Eintrag 3 STUETZE (K.735): Position 3, Programm timcal gestartet\r\n"
            "Stapelliste mit 60 Eintr\x84gen\r\n"
            "Eintrag 3 STUETZE (K.735) berechnet\r\n"
            "Stapel abgearbeitet\r\n");
}

TEST_F(Driver, EntriesThatCannotBeCalculatedArePassedOver) {
  // The first five entries each fail at a different check or input, and one run must pass them all
  // to reach the sixth. Entry 4 has a known name but a code that does not match it.
  WriteBatch({Entry("WEG", "K.734", 9), Entry("OHNE", "K.734", 4), Entry("TEMP", "K.734", 5),
              Entry("MAUER1", "K.999", 1), Entry("MAUER1", "K.734", 1), Entry("MAUER2", "K.734", 2)});
  // Any result but 0 counts as not started; the second call succeeds again.
  files_.Script("Run_Next_Program", 1);  // the first start is refused
  ASSERT_EQ(vx::stapel::Run(), 0);
  EXPECT_EQ(Statuses(6), (std::vector<std::string>{"  -1", "  -1", "  -1", "  -1", "  -1", "   0"}));
  EXPECT_EQ(Started(), (std::vector<std::string>{"mascal", "mascal"}));
  // The refused start had already written arbi for MAUER1; the next hand-over must replace it.
  EXPECT_EQ(HandedOver().name, "MAUER2");
  const std::vector<std::string> log = ReadLines("p1w/work/STAPEL.LOG");
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Stapelliste mit 60 Eintr\x84gen",
                     "Eintrag 1 WEG (K.734): nicht in der Positionsliste, \x81" "bergangen",
                     "Eintrag 2 OHNE (K.734): keine Eingabedatei, \x81" "bergangen",
                     "Eintrag 3 TEMP (K.734): zuletzt w\x84hrend der Eingabe gespeichert, \x81" "bergangen",
                     "Eintrag 4 MAUER1 (K.999): nicht in der Positionsliste, \x81" "bergangen",
                     "Eintrag 5 MAUER1 (K.734): Programm mascal nicht gestartet, \x81" "bergangen",
                     "Eintrag 6 MAUER2 (K.734): Position 2, Programm mascal gestartet",
                 }));
}

// The entry is already marked 0 when the open fails. Left so, the next run would turn it to 1, so
// Work() sets -1 before it rethrows.
TEST_F(Driver, AFatalOpenDoesNotCountAsCalculated) {
  WriteBatch({Entry("MAUER1", "K.734", 1), Entry("MAUER2", "K.734", 2)});
  std::filesystem::create_directories(root_ / "p1w/stapcom");  // the chain file cannot be opened
  EXPECT_THROW(vx::stapel::Run(), ProgramEnd);
  // The exception skips the CloseAllUnits() in Run(), so the test closes the units before it reads
  // the files.
  CloseAllUnits();
  // The second entry stays blank, since the exception leaves the loop before reaching it.
  EXPECT_EQ(Statuses(2), (std::vector<std::string>{"  -1", "    "}));
  EXPECT_TRUE(Started().empty());
  EXPECT_EQ(ReadLines("p1w/work/STAPEL.LOG").back(), "Eintrag 1 MAUER1 (K.734): Abbruch, \x81" "bergangen");
}

TEST_F(Driver, NothingToDo) {
  // No batch list at all, then one whose entries are all empty.
  ASSERT_EQ(vx::stapel::Run(), 0);
  // The list is opened as an existing file, so a missing one must not be created.
  EXPECT_FALSE(Exists("p1w/work/STAP"));
  WriteBatch({});
  ASSERT_EQ(vx::stapel::Run(), 0);
  EXPECT_TRUE(Started().empty());
  EXPECT_FALSE(Exists("p1w/work/arbi"));
  EXPECT_EQ(ReadLines("p1w/work/STAPEL.LOG"),
            (std::vector<std::string>{"Keine Stapelliste STAP: nichts zu berechnen", "Stapelliste mit 60 Eintr\x84gen",
                                      "Stapel abgearbeitet"}));
}

}  // namespace
}  // namespace vx::stapel
