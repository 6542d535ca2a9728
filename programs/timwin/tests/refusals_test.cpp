// The refusals of the load and fastener pages, run in this process: the
// message of each refused value or page, the beep of a value that is not
// in its list, and nothing saved when the input is then left.
#include "programs/timwin/tests/timwin_run.h"

namespace vx::timber::input::testing {
namespace {

std::string Script(const std::string& name) {
  std::string text;
  ReadFile(fs::path(VX_SOURCE_DIR) / "programs/timwin/tests/scripts" / name, text);
  return text;
}

TEST_F(TimwinRun, NailPageRefusals) {
  ColumnRecord rec = Column('D');
  rec.N(6) = 3;
  rec.N(1) = 13;
  // Battens 2 cm thick: below the least timber thickness of any nail.
  rec.R(28) = 2;
  AddColumn(101, "STUETZE", rec);
  const std::string before = Bytes(DataFile(101, 1));
  console::ScriptedResult r;
  const std::vector<std::int32_t> shown = Messages([&] { r = InProcess(Script("refused_nails.txt"), {"STUETZE"}); });
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(shown, (std::vector<std::int32_t>{-17, -17, -25, -17, -27}));
  // One beep with each message, one for the nail not in the table.
  EXPECT_EQ(r.beeps, 6);
  EXPECT_EQ(InputRecord().N(18), 0);
  EXPECT_EQ(InputRecord().N(12), 6);
  EXPECT_EQ(InputRecord().N(6), 3);
  EXPECT_EQ(Bytes(DataFile(101, 1)), before);
}

// The own nail of battens 2.4 cm thick, 3.1 mm, penetration 40 mm, not
// predrilled, one shear plane: 60 mm long it is taken and the penetration
// stays 40 mm; 40 mm long it reaches 16 mm into the single part, below
// 12d (-28). The spacings after the own nail's fields are the page's own.
TEST_F(TimwinRun, OwnNailLengthAndPenetration) {
  const struct {
    float length;
    std::vector<std::int32_t> messages;
  } cases[] = {{60, {}}, {40, {-28}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    ColumnRecord rec = Column('D');
    rec.R(28) = 2.4f;
    rec.N(12) = 6;
    rec.N(6) = 3;
    rec.N(24) = 1;  // a nail chosen: no automatic choice
    rec.N(17) = 1;
    rec.N(23) = 1;
    rec.R(36) = 31;
    rec.R(37) = 80;
    rec.R(38) = 40;
    rec.R(33) = 0.05f;
    rec.R(34) = 0.04f;
    AddColumn(101, "STUETZE", rec);
    // Nails and rows kept, the diameter kept, the length typed, the
    // penetration and the spacings kept; forward from the key bar; Esc
    // leaves what follows.
    const std::string keys = "type 2\nkey Enter\nkey Enter\nkey Enter\ntype " + std::to_string(static_cast<int>(c.length)) +
                             "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Esc\nanswer 112 no\n";
    console::ScriptedResult r;
    const std::vector<std::int32_t> shown = Messages([&] { r = InProcess(keys, {"STUETZE"}); });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(shown, c.messages);
    EXPECT_FLOAT_EQ(InputRecord().R(37), c.length);
    EXPECT_FLOAT_EQ(InputRecord().R(38), 40);
    // The spacings are the spacings' words, not the words after the own
    // nail's (the connector size and its spacing).
    EXPECT_FLOAT_EQ(InputRecord().R(33), 0.05f);
    EXPECT_FLOAT_EQ(InputRecord().R(34), 0.04f);
    EXPECT_FLOAT_EQ(InputRecord().R(39), rec.R(39));
    EXPECT_FLOAT_EQ(InputRecord().R(40), rec.R(40));
  }
}

// Predrilled nails are refused when either grade is the hardwood of group
// B or C (13, 14), with the message and the button left raised.
TEST_F(TimwinRun, PredrilledNailsRefusedForHardHardwood) {
  const struct {
    int grade1, grade2;
  } cases[] = {{13, 3}, {14, 3}, {3, 13}, {3, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.grade1) + "/" + std::to_string(c.grade2));
    ColumnRecord rec = Column('C');
    rec.N(1) = c.grade1;
    rec.N(2) = c.grade2;
    rec.R(44) = 0.06f;
    AddColumn(101, "STUETZE", rec);
    console::ScriptedResult r;
    const std::vector<std::int32_t> shown =
        Messages([&] { r = InProcess("type 2\nkey Alt+O\nkey Esc\nanswer 112 no\n", {"STUETZE"}); });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(shown, std::vector<std::int32_t>{-25});
    EXPECT_EQ(InputRecord().N(18), 0);
  }
}

TEST_F(TimwinRun, ConnectorPageRefusals) {
  ColumnRecord rec = Column('E');
  rec.N(1) = 13;
  AddColumn(101, "STUETZE", rec);
  console::ScriptedResult r;
  const std::vector<std::int32_t> shown =
      Messages([&] { r = InProcess(Script("refused_connectors.txt"), {"STUETZE"}); });
  EXPECT_EQ(r.status, 0) << r.reason;
  EXPECT_EQ(shown, (std::vector<std::int32_t>{-34, -4}));
  EXPECT_EQ(r.beeps, 3);
  // What was taken stays in the record in memory.
  EXPECT_EQ(InputRecord().C(94), 'B');
  EXPECT_FLOAT_EQ(InputRecord().R(39), 100);
  EXPECT_FLOAT_EQ(InputRecord().R(34), 0.1f);
}

// Type C kept: a size not in its list beeps, one of its list is taken;
// type C for hardwood of group B
// refused when the page is left (the type field not passed).
TEST_F(TimwinRun, ConnectorTypeKeptAndRefusedOnLeaving) {
  const struct {
    const char* what;
    int grade1;
    const char* keys;
    std::vector<std::int32_t> messages;
    int beeps;
    float size;
  } cases[] = {
      {"C kept, 70 beeps, 95 typed", 3,
       "key Enter\nkey Enter\nkey Enter\ntype 70\nkey Enter\ntype 95\nkey Enter\n", {}, 1, 95},
      {"C with grade 13 on leaving", 13, "key PgDn\nkey Enter\n", {-34}, 1, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ColumnRecord rec = Column('E');
    rec.N(1) = c.grade1;
    rec.N(12) = 4;
    rec.N(6) = 2;
    rec.C(94) = 'C';
    rec.R(39) = 80;
    rec.R(33) = 0.2f;
    rec.R(34) = 0.1f;
    AddColumn(101, "STUETZE", rec);
    console::ScriptedResult r;
    const std::vector<std::int32_t> shown = Messages(
        [&] { r = InProcess("type 2\n" + std::string(c.keys) + "key Esc\nanswer 112 no\n", {"STUETZE"}); });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(r.beeps, c.beeps);
    EXPECT_EQ(InputRecord().C(94), 'C');
    EXPECT_FLOAT_EQ(InputRecord().R(39), c.size);
  }
}

TEST_F(TimwinRun, LoadListRefusals) {
  struct Case {
    const char* script;
    bool loads;
    std::vector<std::int32_t> messages;
  };
  const Case cases[] = {
      {"refused_loads.txt", true, {-16, -2, -1, -16}},
      {"refused_no_loads.txt", false, {-14}},
      {"refused_full_list.txt", true, {-3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ColumnRecord rec = Column('C');
    if (!c.loads) {
      rec.N(8) = 0;
      rec.NamH(1) = Text<25>();
      rec.H(1, 1) = rec.SH(1) = 0;
    }
    // A full list H: 10 load cases.
    if (std::string(c.script) == "refused_full_list.txt") {
      rec.N(8) = 10;
      for (int i = 2; i <= 10; ++i) {
        rec.NamH(i) = Text<25>("Last " + std::to_string(i));
        rec.H(i, 1) = -1;
      }
      rec.SH(1) = -39;
    }
    AddColumn(101, "STUETZE", rec);
    const std::string before = Bytes(DataFile(101, 1));
    console::ScriptedResult r;
    const std::vector<std::int32_t> shown = Messages([&] { r = InProcess(Script(c.script), {"STUETZE"}); });
    EXPECT_EQ(r.status, 0) << r.reason;
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(Bytes(DataFile(101, 1)), before);
  }
}

}  // namespace
}  // namespace vx::timber::input::testing
