// Page 1 in the running program: an existing column opened at page 1
// through the page menu, keys typed into the page, the later pages passing
// the input on; the refusals (messages and beeps) and the saved words.
#include <map>
#include <string>
#include <vector>

#include "platform/console/run.h"
#include "programs/shell/shell.h"
#include "programs/timwin/tests/timwin_run.h"
#include "project/menu/direct_start.h"
#include "project/records.h"
#include "timber/input/page1.h"
#include "timber/input/pages.h"
#include "timber/input/timwin.h"
#include "timber/input/text_window.h"
#include "screen/screen_state.h"
#include "input/field_services.h"
#include "project/save_position.h"
#include "runtime/atomic_file.h"

namespace vx::timber::input::testing {
namespace {

class Page1 : public TimwinRun {
 protected:
  void SetUp() override {
    TimwinRun::SetUp();
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    // The pages after page 1 pass the input on.
    PageRoutines& r = pageRoutines();
    for (PageRoutines::Page* p : {&r.Verb1, &r.Verb2, &r.Rup_2, &r.Rup_2z, &r.Rup_4})
      *p = [](ColumnRecord&) { project::commal().inputReturnCode = 0; };
  }
  void TearDown() override {
    ResetPageRoutines();
    TimwinRun::TearDown();
  }
  console::ScriptedResult InProcess(const std::string& script) {
    console::ScriptedOptions options;
    options.dumpDir = dumps_;
    return console::RunScripted(
        script,
        []() -> int {
          std::vector<std::string> args = {"timwin", "$_MEIER", "STUETZE"};
          std::vector<char*> argv;
          for (auto& a : args) argv.push_back(a.data());
          project::ProgramIdentity id = ProgramTable();
          Timwin(shell::StartProgram(id, static_cast<int>(argv.size()), argv.data()));
        },
        options);
  }
  static bool Shown(const console::ScriptedResult& r, const std::string& part) {
    for (const auto& d : r.dialogs)
      for (const auto& t : d.texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

// A column with every dimension of page 1 above 0.
ColumnRecord Dimensions(ColumnRecord rec) {
  rec.R(25) = 10;
  rec.R(26) = 20;
  rec.R(29) = 4;
  return rec;
}

TEST_F(Page1, RefusalsAndTakenValues) {
  // Page 1 is chosen in the page menu ("1"); the page's keys; the key bar
  // finishes it (PgDn to the key bar, Enter); "5" in the closing page menu
  // saves the column. A refused value's message is answered.
  const std::string finish = "key PgDn\nkey Enter\ntype 5\n";
  struct Case {
    const char* what;
    char type;
    std::map<int, int> n;  // words N(i) of the fixture
    std::string keys;
    const char* message;  // a part of the message shown; "" none
    int beeps;            // at least
    std::vector<std::string> words;
  };
  const std::vector<Case> cases = {
      {"5 parts of type A beep and keep 2, 4 is taken", 'A', {}, "key Enter\ntype 5\nkey Enter\ntype 4\nkey Enter\n", "",
       1, {"N(3)=4", "R(28)=12"}},
      {"a thickness of 0 is refused", 'A', {}, "key Enter\nkey Enter\ntype 0\nkey Enter\nanswer 116 ok\n",
       "größer als 0", 1, {"R(24)=8"}},
      {"the angle 29.9 is refused, 30 taken", 'F', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 29.9\nkey Enter\nanswer 116 ok\n"
       "type 30\nkey Enter\n",
       "30 und 90 Grad", 1, {"R(20)=30", "N(5)=1"}},
      {"grade 1 of type E is refused in the field", 'E', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 1\nkey Enter\nanswer 116 ok\n",
       "Holzgüte 1", 1, {"N(5)=2", "R(28)=12"}},
      {"the angle 90 is taken", 'F', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 90\nkey Enter\n", "", 0,
       {"R(20)=90"}},
      {"grade 1 of type E for the packs is refused in the field", 'E', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 1\nkey Enter\n"
       "answer 116 ok\n",
       "Holzgüte 1", 1, {"N(5)=2"}},
      {"the factor 0.8 presses the button", 'A', {}, "click 5 23\ntype 0.8\nkey Enter\n", "", 0,
       {"N(10)=1", "R(1)=0.8"}},
      {"grade 6 is not in the grade file: message 41, grade 3 kept", 'A', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 6\nkey Enter\nanswer 116 ok\n",
       "nicht in der Gütedatei", 1, {"N(5)=4"}},
      {"grade 0 of the single parts beeps", 'A', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 0\nkey Enter\n", "", 1, {"N(5)=4"}},
      {"grade 15 of the packs beeps", 'A', {},
       "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 15\nkey Enter\n", "", 1,
       {"N(5)=4"}},
      {"grade 15 beeps", 'A', {}, "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\ntype 15\nkey Enter\n",
       "", 1, {"N(5)=4"}},
      {"grade 1 of the single parts: -33 on leaving, then grade 3", 'A', {{1, 1}},
       "key PgDn\nkey Enter\nanswer 116 ok\ntype 3\nkey Enter\n", "Holzgüte 1", 1, {"N(5)=4"}},
      {"packs without a grade: their permissible values are asked on leaving", 'A', {{2, 0}},
       "key PgDn\nkey Enter\nanswer 116 ok\ntype 9\nkey Enter\ntype 0.8\nkey Enter\n", "größer als 0", 1,
       {"N(2)=0", "Z(1,3)=9", "Z(7,3)=0.8", "N(30)=4"}},
      {"a lattice without a grade of the diagonals: -13 on leaving, then grade 9", 'F', {{2, 0}},
       "key PgDn\nkey Enter\nanswer 116 ok\ntype 9\nkey Enter\n", "Diagonalen der Gitterst", 1,
       {"N(2)=9", "N(30)=2", "C(187..190)=BS14"}},
  };
  // One suite for all cases (the program keeps its suite folder for the
  // process); each case writes the fixture column anew.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    ColumnRecord rec = Dimensions(Column(c.type));
    rec.R(28) = c.type == 'A' || c.type == 'E' ? 0 : 12;
    for (const auto& [i, v] : c.n) rec.N(i) = v;
    // Without a grade the permissible values are the engineer's.
    if (rec.N(2) == 0)
      for (int i = 1; i <= 8; ++i) rec.Z(i, 3) = 0;
    AddColumn(101, "STUETZE", rec);
    const auto r = InProcess("type 1\n" + c.keys + finish);
    EXPECT_EQ(r.status, 0) << r.reason;
    if (*c.message) {
      EXPECT_TRUE(Shown(r, c.message));
    } else {
      for (const auto& d : r.dialogs) ADD_FAILURE() << d.caption << ": " << (d.texts.empty() ? "" : d.texts[0]);
    }
    EXPECT_GE(r.beeps, c.beeps);
    const std::vector<std::string> words = Show(DataFile(101, 1));
    for (const auto& w : c.words) EXPECT_TRUE(Contains(words, w)) << w << " in " << ::testing::PrintToString(words);
    // Grade 3 of the single parts and type A are those of a new position.
    for (const auto& w : words) EXPECT_NE(w.rfind("N(1)=", 0), 0u) << w;
    if (c.type != 'A') {
      EXPECT_TRUE(Contains(words, std::string("C(83)=") + c.type));
    }
  }
}

TEST_F(Page1, TypeHShowsFourPartsAndTheFactorScalesTheShownValues) {
  AddColumn(101, "STUETZE", Dimensions(Column('A')));
  // Type H: four parts shown, not edited; the factor button clicked, 0.8
  // typed; the page left with Esc (nothing saved).
  const auto r = InProcess("type 1\ntype H\nkey Enter\ndump typeh\nclick 5 23\ntype 0.8\nkey Enter\ndump factor\n"
                           "key Esc\nanswer 112 no\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_NE(DumpRow("typeh", 7).find("Einzelstäbe    4"), std::string::npos) << DumpRow("typeh", 7);
  EXPECT_NE(DumpRow("typeh", 10).find("h1z="), std::string::npos) << DumpRow("typeh", 10);
  EXPECT_EQ(DumpRow("typeh", 21).substr(17, 8), "   10.00") << DumpRow("typeh", 21);
  EXPECT_EQ(DumpRow("factor", 21).substr(17, 8), "    8.00") << DumpRow("factor", 21);
  EXPECT_NE(DumpRow("factor", 23).find("0.800"), std::string::npos) << DumpRow("factor", 23);
  EXPECT_EQ(InputRecord().N(10), 1);

  // The factor 1.000 leaves the button raised and the values as they are.
  shell::ResetSharedState();
  menu::NewPositionHandled() = false;
  InputRecord() = ColumnRecord{};
  const auto one = InProcess("type 1\nclick 5 23\ntype 1\nkey Enter\ndump factor1\nkey Esc\nanswer 112 no\n");
  EXPECT_EQ(one.status, 0) << one.reason;
  EXPECT_EQ(InputRecord().N(10), 0);
  EXPECT_FLOAT_EQ(InputRecord().R(1), 1.0f);
  EXPECT_EQ(DumpRow("factor1", 21).substr(17, 8), "   10.00") << DumpRow("factor1", 21);

  // Type H offers no parts field: the number typed after the type goes to
  // the next field, the four parts stay.
  shell::ResetSharedState();
  menu::NewPositionHandled() = false;
  InputRecord() = ColumnRecord{};
  const auto h = InProcess("type 1\ntype H\nkey Enter\ntype 3\nkey Enter\nkey Esc\nanswer 112 no\n");
  EXPECT_EQ(h.status, 0) << h.reason;
  EXPECT_EQ(InputRecord().N(3), 4);

  // Packs (C), lattices (F, G): two single parts shown.
  for (const char type : {'C', 'F', 'G'}) {
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    const auto r2 = InProcess(std::string("type 1\ntype ") + type + "\nkey Enter\ndump parts\nkey Esc\nanswer 112 no\n");
    EXPECT_EQ(r2.status, 0) << r2.reason;
    EXPECT_NE(DumpRow("parts", 7).find("Einzelstäbe    2"), std::string::npos) << type << ": " << DumpRow("parts", 7);
  }
}

// F11 on page 1 through the key dispatch of the field editor: the input so
// far is saved and the page goes on; the page is then left with Esc, which
// saves nothing more. When the position is held by another user, F11 shows
// the lock message, the save status stays nonzero and nothing is saved.
TEST_F(Page1, SaveKeyOnThePageSavesTheInputSoFar) {
  struct Case {
    const char* what;
    const char* holder;  // the user text of the position record while the page runs
    bool saved;
    const char* save;    // the script line of the save request
  };
  const Case cases[] = {{"free position", "", true, "key F11"},
                       {"the window's save command", "", true, "menu 118"},
                       {"held by another user", "SCHULZ", false, "key F11"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    AddColumn(101, "STUETZE", Dimensions(Column('C')));
    const std::string before = Bytes(DataFile(101, 1));
    const std::string holder = c.holder;
    pageRoutines().Rup_1 = [this, holder](ColumnRecord& rec) {
      if (!holder.empty()) {
        const fs::path plann = suite_->root() / kProject / "PLANN";
        std::string list = Bytes(plann);
        list.replace(100 * project::kPositionRecordLength + project::record::kUser, 50, Padded(holder, 50));
        EXPECT_EQ(WriteFileAtomic(plann, list), "");
      }
      Rup_1(rec);
    };
    const auto r = InProcess("type 1\nkey Enter\ntype 9\nkey Enter\n" + std::string(c.save) +
                             "\ndump saved\nkey Esc\nanswer 112 no\n");
    EXPECT_EQ(r.status, 0) << r.reason;
    // The page goes on after the save: the cursor is in the next field.
    EXPECT_NE(DumpRow("saved", 9).find("h1 =   9.0 cm"), std::string::npos) << DumpRow("saved", 9);
    EXPECT_EQ(project::vdx_mqw().saving, 0);
    bool lockShown = false;
    for (const auto& d : r.dialogs) lockShown = lockShown || d.caption == "Position gesperrt";
    EXPECT_EQ(lockShown, !c.saved);
    if (c.saved) {
      EXPECT_EQ(vx::input::saveStatus(), 0);
      EXPECT_TRUE(Contains(Show(DataFile(101, 1)), "R(24)=9"));
      EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
    } else {
      EXPECT_NE(vx::input::saveStatus(), 0);
      EXPECT_EQ(Bytes(DataFile(101, 1)), before);
    }
  }
}

// Back from the type letter (the first field) leaves page 1 with code 2:
// the existing column is saved with its input file as it was.
TEST_F(Page1, BackFromTheFirstFieldLeavesThePage) {
  AddColumn(101, "STUETZE", Dimensions(Column('C')));
  const std::string before = Bytes(DataFile(101, 1));
  const auto r = InProcess("type 1\nkey Left\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  for (const auto& d : r.dialogs) ADD_FAILURE() << d.caption << ": " << (d.texts.empty() ? "" : d.texts[0]);
  EXPECT_EQ(Bytes(DataFile(101, 1)), before);
  EXPECT_NE(Record(101).modified.trimmed(), "02/02/2020 09:00:00");
}

// Without the grade file the page says so when it starts and refuses a new
// grade with the same message; the column keeps its grade and values.
TEST_F(Page1, MissingGradeFileIsReportedAndNoGradeIsTaken) {
  AddColumn(101, "STUETZE", Dimensions(Column('C')));
  ASSERT_TRUE(fs::remove(suite_->suiteFolder() / kGradeFileName));
  const auto r = InProcess("type 1\nanswer 116 ok\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
                           "type 5\nkey Enter\nanswer 116 ok\nkey PgDn\nkey Enter\ntype 5\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  int shown = 0;
  for (const auto& d : r.dialogs)
    for (const auto& t : d.texts) shown += t.find("fehlt oder kann nicht gelesen") != std::string::npos ? 1 : 0;
  EXPECT_EQ(shown, 2);
  for (const auto& w : Show(DataFile(101, 1))) EXPECT_NE(w.rfind("N(1)=", 0), 0u) << w;
}

// The framed explanation line of the load pages, drawn on the load page of
// the running program: centred in its width; nothing for a text longer
// than the width, a width above 80 or below 3.
TEST_F(Page1, ExplanationLineIsCentredInItsWindow) {
  AddColumn(101, "STUETZE", Dimensions(Column('C')));
  pageRoutines().Rup_2 = [](ColumnRecord&) {
    Lmtext(16, 20, 58, 10, "Lastfall H und mehr");
    Lmtext(18, 20, 10, 12, "zu langer Text");
    Lmtext(19, 1, 81, 4, "breit");
    Lmtext(20, 20, 2, 1, "X");
    Lmtama();
    project::commal().inputReturnCode = 0;
  };
  const auto r = InProcess("type 3\ndump explanation\nkey Enter\ntype 5\n");
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(DumpRow("explanation", 16).substr(19, 58), std::string(24, ' ') + "Lastfall H" + std::string(24, ' '));
  for (int row : {18, 19, 20}) EXPECT_EQ(DumpRow("explanation", row), std::string(80, ' ')) << row;
}

// Page 4 on the screen, opened through the page menu at page 4 ("4"), left
// by its key bar; "5" in the closing page menu saves the column.
class Page4Run : public Page1 {
 protected:
  void SetUp() override {
    Page1::SetUp();
    pageRoutines().Rup_4 = input::Rup_4;
  }
};

TEST_F(Page4Run, AskedLengthsAndTheSlendernessOfOnePart) {
  struct Case {
    const char* what;
    int moment;   // 1 a moment in list H instead of the axial force, -1 and in HZ the opposite
    std::string keys;
    const char* message;
    std::vector<std::string> words;
    std::vector<std::string> absent;  // words that must be 0
  };
  const std::vector<Case> cases = {
      {"only a moment: l, the lateral-buckling length and s1 are asked", 1,
       "key Enter\ntype 3.5\nkey Enter\nkey Enter\nkey Enter\n", "", {"R(8)=6", "R(15)=3.5", "R(9)=1"},
       {"R(14)=", "R(16)="}},
      {"opposite moments in H and HZ: the page asks the lateral-buckling length", -1,
       "key Enter\ntype 3.5\nkey Enter\nkey Enter\nkey Enter\n", "", {"R(8)=6", "R(15)=3.5", "R(9)=1"},
       {"R(14)=", "R(16)="}},
      {"s1 = 1.40 m gives a slenderness above 60, 1.38 m is taken", 0,
       "key Enter\nkey Enter\nkey Enter\ntype 1.40\nkey Enter\nkey Enter\nanswer 116 ok\ntype 1.38\nkey Enter\n",
       "zu schlank", {"R(8)=6", "R(14)=6", "R(16)=6", "R(9)=1.38"}, {"R(15)="}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell::ResetSharedState();
    menu::NewPositionHandled() = false;
    InputRecord() = ColumnRecord{};
    ColumnRecord rec = Dimensions(Column('C'));
    rec.R(27) = 16;
    rec.R(8) = rec.R(14) = rec.R(15) = rec.R(16) = 6;
    rec.R(9) = 1;
    if (c.moment != 0) {
      rec.H(1, 1) = rec.SH(1) = 0;
      rec.H(1, 5) = rec.SH(5) = 5;
    }
    if (c.moment < 0) {
      // List HZ: the load case H, then -10 kNm: in all -5 kNm.
      rec.N(7) = 1;
      rec.N(9) = 2;
      rec.NamZ(1) = Text<25>("Lastfall H");
      rec.HZ(1, 5) = 5;
      rec.NamZ(2) = Text<25>("Gegenmoment");
      rec.HZ(2, 5) = -10;
      rec.SZ(5) = -5;
    }
    AddColumn(101, "STUETZE", rec);
    const auto r = InProcess("type 4\n" + c.keys + "key Enter\ntype 5\n");
    EXPECT_EQ(r.status, 0) << r.reason;
    if (*c.message) {
      EXPECT_TRUE(Shown(r, c.message));
    } else {
      for (const auto& d : r.dialogs) ADD_FAILURE() << d.caption << ": " << (d.texts.empty() ? "" : d.texts[0]);
    }
    const std::vector<std::string> words = Show(DataFile(101, 1));
    for (const auto& w : c.words) EXPECT_TRUE(Contains(words, w)) << w << " in " << ::testing::PrintToString(words);
    for (const auto& a : c.absent)
      for (const auto& w : words) EXPECT_NE(w.rfind(a, 0), 0u) << w;
  }
}

TEST(Page1Rules, GoverningDimensionsForPlacingFasteners) {
  struct Case {
    char type;
    float r23, r24, r25, r26, r27, r28;
    float thickness, width;
  };
  const Case cases[] = {
      {'A', 6, 8, 0, 0, 16, 0, 0.06f, 0.16f},
      {'H', 0, 10, 8, 6, 0, 2.4f, 0.024f, 0.06f},
      {'D', 6, 8, 0, 20, 12, 3, 0.03f, 0.08f},
      {'F', 6, 8, 0, 5, 12, 4, 0.04f, 0.05f},
  };
  for (const Case& c : cases) {
    ColumnRecord rec;
    rec.C(83) = c.type;
    rec.R(23) = c.r23, rec.R(24) = c.r24, rec.R(25) = c.r25, rec.R(26) = c.r26, rec.R(27) = c.r27,
    rec.R(28) = c.r28;
    Rup_min(rec);
    EXPECT_NEAR(rec.R(44), c.thickness, 1e-6) << c.type;
    EXPECT_NEAR(rec.R(45), c.width, 1e-6) << c.type;
  }
  const char types[] = "ABCDEFGHX";
  const std::int32_t masks[] = {12, 13, 12, 13, 12, 14, 14, 15, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TypeMaskNumber(types[i]), masks[i]) << types[i];
}

}  // namespace
}  // namespace vx::timber::input::testing
