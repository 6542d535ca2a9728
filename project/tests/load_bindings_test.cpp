// The bound-load table, its bind file, the values and texts of bound cells,
// the load fields' menu state and copy, dialog 122 and the report.
#include "project/load_bindings.h"

#include <bit>
#include <cstdio>

#include "platform/vexodlg/vexodlg.h"
#include "platform/vexostore/vexostore.h"
#include "project/load_transfer.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "project/tests/position_fixture.h"
#include "runtime/le.h"
#include "runtime/textfile.h"

namespace vx::project {
namespace {

namespace vs = vexostore;
using tessera::Button;
using tessera::DialogResult;

// The bind file and the load sources are addressed by this DOS path, while ProjectFile gives the
// place of the same files for direct byte access.
constexpr const char* kDir = "C:\\VENDRIX\\W1\\D1\\";

// Gives each test three positions, of which only number 2, "Decke D1", has a load store, and makes
// number 1 the current position. The table, field kind, copy request and window values are shared
// program state, so they are reset or freed around each test.
class LoadBindings : public testing::PositionFixture {
 protected:
  void SetUp() override {
    PositionFixture::SetUp();
    // The order matters: the second record is position 2, and the store written below as
    // dat0002.017 belongs to it. "Sturz S1" gets no store and serves as the source without load
    // data.
    WriteList({Record("Wand W1", "M.101", "10000010000000000000"),
               Record("Decke D1", "K.734", "10000010000000000000"),
               Record("Sturz S1", "K.734", "10000000000000000000")});
    compos().number = 1;
    compos().name = "Wand W1";
    ASSERT_EQ(vs::WriteLoadStore(std::string(kDir) + "dat0002.017", Store()), vs::kOk);
    // Each enable or disable of the load command is logged in order, so tests can compare the
    // whole sequence.
    SetLoadCommandHook([this](bool enable) { commands_.push_back(enable); });
    fieldLoadKind() = 0;
    loadCopyRequest() = false;
    programLoadValues() = {};
    SetWindowLoadValues({});
  }
  // The command hook holds a pointer to this fixture, so it has to be removed before the fixture
  // goes away.
  void TearDown() override {
    FreeBoundLoads();
    SetLoadCommandHook(nullptr);
    SetBindReportMask(nullptr);
    PositionFixture::TearDown();
  }
  static vs::LoadStoreContents Store() {
    vs::LoadStoreContents c;
    c.volume = "Haus 1";
    c.group = "Erdgeschoss";
    c.project = "DEMO";
    c.positionNumber = 2;
    c.positionName = "Decke D1";
    c.inputDate = "02/02/2020 09:00:00";
    c.supports = {{1, "Wand A"}, {2, "Wand B"}};
    c.loads = {{1, "st\x84ndig"}, {2, "gesamt"}};
    // Two reactions are enough to tell sources apart: support 1 with load 1 gives 12.3456...,
    // support 2 with load 2 gives -0.1. The long fraction shows rounding in texts, and the -0.1
    // shows whether a value survives bit for bit.
    c.reactions = {{1, 1, 1, 1, 12.345678901234567, "Auflager"}, {2, 2, 1, 1, -0.1, "Auflager"}};
    return c;
  }
  // An empty 10 x 20 x 2 table.
  void EmptyTable() {
    // The dimensions have to be set before the load. The named file does not exist, which yields
    // an allocated table with every source 0.
    SetBoundLoadDimensions(10, 20, 2);
    Loadbind(1, "C:\\VENDRIX\\W1\\D1\\none.016");
  }
  // Writes a binding straight into the table, past the menu and dialogs. A negative source is an
  // own value, a positive one a taken-over load, and 0 means unbound. Support, load and reaction
  // are not set, so a test that needs the store's value fills them in afterwards.
  void Bind(std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t source, double value = 0,
            double factor = 1, const std::string& text = "") {
    BoundLoadTable& t = boundLoads();
    const auto c = t.Cell(i, j, k);
    // Cell gives a negative index for a place outside the table, which must not be used as a
    // subscript below.
    ASSERT_GE(c, 0);
    t.records[c].source = source;
    t.records[c].value = value;
    t.records[c].factor = factor;
    t.texts[c] = SourceText(text);
  }
  std::vector<bool> commands_;
};

// Own values and taken-over loads are numbered separately, own ones as negative sources.
// FreeLoadNumbers returns both results as positive numbers.
TEST_F(LoadBindings, LowestFreeNumbersOfBothSeriesAndRenumbering) {
  struct Case {
    std::vector<std::int32_t> sources;
    std::int32_t own, taken;
  };
  // In the first case -1 and -2 are used, so 3 is the next own number, while 1 and 3 leave a gap
  // at 2 for the taken-over loads. The last case shows that high numbers do not push the result
  // up.
  const Case cases[] = {{{-2, -1, 1, 3}, 3, 2}, {{-1, -3, 2}, 2, 1}, {{}, 1, 1}, {{5, -400}, 1, 1}};
  for (const Case& c : cases) {
    EmptyTable();
    for (std::size_t n = 0; n < c.sources.size(); ++n) Bind(1, static_cast<std::int32_t>(n + 1), 1, c.sources[n]);
    // The value -9 cannot be a result, so an output left unwritten would show.
    std::int32_t own = -9, taken = -9;
    FreeLoadNumbers(own, taken);
    EXPECT_EQ(own, c.own);
    EXPECT_EQ(taken, c.taken);
  }
  EmptyTable();
  Bind(1, 1, 1, -2);
  Bind(1, 2, 1, -1);
  Bind(1, 3, 1, 1);
  Bind(1, 4, 1, 3);
  // The positive numbers in use are 1 and 3, so the cell holding 3 moves down to 2.
  RenumberBoundLoad(1, 4, 1);
  EXPECT_EQ(GetBoundLoad(1, 4, 1), 2);
  RenumberBoundLoad(1, 1, 1);  // its own number still counts as used
  // With -1 and -2 both in use, the cell moves from -2 to -3. Renumbering a cell that already has
  // the lowest number therefore raises it.
  EXPECT_EQ(GetBoundLoad(1, 1, 1), -3);
  // Walls 0 and 11 lie outside the 10 walls of the table and read as 0, the same as an unbound
  // cell.
  EXPECT_EQ(GetBoundLoad(0, 1, 1), 0);
  EXPECT_EQ(GetBoundLoad(11, 1, 1), 0);

  // A table whose every number is taken has none free.
  SetBoundLoadDimensions(1, 1, 1);
  // A single cell allows one number per series. With -1 taken, the own series reports 0 for "none
  // free", while the other still offers 1. Callers have to check for 0 before using the number.
  Loadbind(1, "none");
  Bind(1, 1, 1, -1);
  std::int32_t own = -9, taken = -9;
  FreeLoadNumbers(own, taken);
  EXPECT_EQ(own, 0);
  EXPECT_EQ(taken, 1);
}

// The reference is set right-aligned so that its last digit stands in column `end`, and the rest
// of the text is blanked. Source 45 with end 5 gives two blanks and "V45"; 99999 with end 7 in a
// width of 8 leaves column 8 blank.
TEST_F(LoadBindings, ReferenceTextsEndAtTheirColumn) {
  struct Case {
    std::int32_t source;
    std::size_t width;
    std::int32_t end;
    std::string expected;
  };
  // The split literals are needed because a hex escape takes in every hex digit that follows, so
  // "\x9a3" would be read as one character. The two six-digit sources leave the six-column field
  // blank instead of showing a cut number.
  const Case cases[] = {
      {45, 5, 5, "  V45"},
      {-3, 4, 4, "  \x9a" "3"},
      {-7, 6, 6, "    \x9a" "7"},
      {100000, 6, 6, "      "},
      {123456, 6, 6, "      "},
      {99999, 8, 7, " V99999 "},
      {0, 5, 5, "abcde"},  // unbound: the text stays
  };
  for (const Case& c : cases) {
    EmptyTable();
    Bind(2, 3, 1, c.source);
    std::string text = std::string("abcdefgh").substr(0, c.width);
    FormatLoadReference(text, c.end, 2, 3, 1);
    EXPECT_EQ(text, c.expected) << c.source;
  }
  std::string text = "abc";
  // Wall 0 is outside the table, so the text is left alone just as for an unbound cell.
  FormatLoadReference(text, 3, 0, 3, 1);
  EXPECT_EQ(text, "abc");
}

TEST_F(LoadBindings, EmptyTableStillWritesAnEmptyBindFileAndOutsideRecordsAreSkipped) {
  EmptyTable();
  // Mode 0 writes the table and then frees it.
  Loadbind(0, std::string(kDir) + "dat0001.016");
  EXPECT_FALSE(boundLoads().allocated);
  const std::string bytes = ReadBytes(ProjectFile("dat0001.016"));
  // The header is the four letters and a four-byte record count, here 0. The explicit length is
  // needed because the string would otherwise end at the first zero byte.
  EXPECT_EQ(bytes, std::string("VXB1\0\0\0\0", 8));
  ReadBoundLoads(1, 10, 20, 2);
  ASSERT_TRUE(boundLoads().allocated);
  for (const auto& r : boundLoads().records) ASSERT_EQ(r.source, 0);

  // Two records, one of them for a wall 11 that the table does not have.
  std::string file = "VXB1";
  // The count is stored with the low byte first, so these four bytes mean 2 records.
  file += std::string("\2\0\0\0", 4);
  BindRecordFields inside{2, 5, 1, -1};
  // The field has to survive reading and writing, so it gets a value that a zeroed record would
  // not have.
  inside.unused28 = 77;
  inside.value = 4.5;
  inside.factor = 1.0;
  BindRecordFields outside{11, 1, 1, -2};
  for (const auto& f : {inside, outside}) {
    const auto rec = EncodeBindRecord(f);
    // Each record is followed by its source text in a fixed 260 bytes, filled with blanks.
    file += std::string(rec.data(), rec.size()) + std::string(260, ' ');
  }
  WriteBytes(ProjectFile("dat0001.016"), file);
  ReadBoundLoads(1, 10, 20, 2);
  EXPECT_EQ(GetBoundLoad(2, 5, 1), -1);
  EXPECT_EQ(boundLoads().records[boundLoads().Cell(2, 5, 1)].unused28, 77);
  std::int32_t bound = 0;
  for (const auto& r : boundLoads().records) bound += r.source != 0;
  // Exactly one bound cell shows that the record for wall 11 was dropped and did not land in some
  // other cell.
  EXPECT_EQ(bound, 1);
  EXPECT_TRUE(dialogs_.messages().empty());

  // Written back: the same bytes.
  Loadbind(3, std::string(kDir) + "dat0001.016");
  EXPECT_TRUE(boundLoads().allocated);
  const auto rec = EncodeBindRecord(inside);
  EXPECT_EQ(ReadBytes(ProjectFile("dat0001.016")),
            std::string("VXB1\1\0\0\0", 8) + std::string(rec.data(), rec.size()) + std::string(260, ' '));
}

TEST_F(LoadBindings, ValuesAndDescriptionsOfBoundCells) {
  EmptyTable();
  Bind(1, 1, 1, -1, 12.5, 0.8);
  Bind(1, 2, 1, 1, 0, 2.0, "Decke D1");
  // Support 2, load 2 and reaction 1 select the stored -0.1.
  boundLoads().records[boundLoads().Cell(1, 2, 1)].support = 2;
  boundLoads().records[boundLoads().Cell(1, 2, 1)].load = 2;
  boundLoads().records[boundLoads().Cell(1, 2, 1)].reaction = 1;
  Bind(1, 3, 1, 2, 0, 1.0, "Sturz S1");  // a position without a load store

  double v = 0;
  EXPECT_EQ(GetBoundLoadValue(v, 1, 1, 1), 0);
  // An own value needs no store: 12.5 times 0.8 gives 10.0.
  EXPECT_EQ(v, 10.0);
  EXPECT_EQ(GetBoundLoadValue(v, 1, 2, 1), 0);
  // Comparing the bits, not a rounded number, proves that the stored value reaches the
  // multiplication unchanged.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(-0.1 * 2.0));
  // No load store: the caller is told, and shows the message itself.
  EXPECT_EQ(GetBoundLoadValue(v, 1, 3, 1), kNoLoadData);
  EXPECT_EQ(v, kNoLoadValue);
  EXPECT_TRUE(dialogs_.messages().empty());
  ReportMissingLoad(1, 3, 1);
  ReportMissingLoad(1, 1, 1);  // an own value is always there
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_NE(dialogs_.messages()[0].text.find("V2 der Position \"Sturz S1\" ist nicht vorhanden"), std::string::npos)
      << dialogs_.messages()[0].text;
  dialogs_.Clear();
  // An unbound cell also returns 0, the same as success, and leaves the output as it was. Callers
  // therefore have to preset the variable or check the binding first.
  v = 7;
  EXPECT_EQ(GetBoundLoadValue(v, 1, 4, 1), 0);  // unbound: nothing written
  EXPECT_EQ(v, 7);

  // DescribeBoundLoad works on this value set alone, without a table cell. The kind picks the
  // unit: 1 gives kN, 2 gives kNm and 3 gives kNm2.
  LoadReferenceValues r;
  r.source = -1;
  r.kind = 2;
  r.value = 12.5;
  r.factor = 0.8;
  Text<64> text;
  DescribeBoundLoad(r, text);
  // The zero byte behind the bracket is part of the result, so the view is given its length to
  // include it.
  EXPECT_EQ(text.view().substr(0, 15), std::string_view("   10.00 [kNm]\0", 15));
  r = {};
  r.source = 2;
  r.kind = 1;
  r.factor = 1;
  r.sourcePath = std::string(kDir) + "Sturz S1";
  DescribeBoundLoad(r, text);
  EXPECT_EQ(text.view().substr(0, 16), std::string_view("nicht vorhanden\0", 16));
  r.sourcePath = std::string(kDir) + "Decke D1";
  r.support = 1;
  r.load = 1;
  r.reaction = 1;
  r.kind = 3;
  DescribeBoundLoad(r, text);
  // The stored 12.3456... with factor 1 is rounded to two decimals, 12.35, in a number field eight
  // wide.
  EXPECT_EQ(text.view().substr(0, 16), std::string_view("   12.35 [kNm2]\0", 16));

  // A reaction the store does not hold is an error the engineer sees.
  boundLoads().records[boundLoads().Cell(1, 2, 1)].reaction = 9;
  // Unlike a missing store, a wrong index inside an existing one makes GetBoundLoadValue show the
  // message itself.
  EXPECT_EQ(GetBoundLoadValue(v, 1, 2, 1), vs::kBadIndex);
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  EXPECT_EQ(dialogs_.messages()[0].caption, "Error by Loadtransfer");
  EXPECT_EQ(dialogs_.messages()[0].text, "LoadGetReactionValue\n\rIndex is out of range!");
}

TEST_F(LoadBindings, SourcesOutsideTheProjectAreNotFollowed) {
  // The second and third texts lead to "Decke D1" in this very project, which has a store. They
  // are refused all the same, so it is the form of the path that decides, not the place it leads
  // to.
  for (const char* text : {"..\\D2\\Decke D1", "C:\\VENDRIX\\W1\\D1\\Decke D1", "\\VENDRIX\\W1\\D1\\Decke D1"}) {
    SCOPED_TRACE(text);
    dialogs_.Clear();
    std::string file = "VXB1";
    file += std::string("\1\0\0\0", 4);
    BindRecordFields f{1, 1, 1, 1, 1, 1, 1};
    f.factor = 1;
    const auto rec = EncodeBindRecord(f);
    file += std::string(rec.data(), rec.size()) + Padded(text, 260);
    WriteBytes(ProjectFile("dat0001.016"), file);
    ReadBoundLoads(1, 10, 20, 2);
    // The message comes while the file is being read and names the bind file. The cell then acts
    // like one whose load data is missing.
    ASSERT_EQ(dialogs_.messages().size(), 1u);
    EXPECT_NE(dialogs_.messages()[0].text.find("dat0001.016"), std::string::npos);
    double v = 0;
    EXPECT_EQ(GetBoundLoadValue(v, 1, 1, 1), kNoLoadData);
    EXPECT_EQ(v, kNoLoadValue);
  }
}

TEST_F(LoadBindings, StoreFailuresShowTheirWarningBoxes) {
  EmptyTable();
  Bind(1, 1, 1, -1, 1, 1);
  // The directory does not exist, so the write fails and exactly one warning appears.
  Loadbind(0, "C:\\VENDRIX\\no such dir\\dat0001.016");
  ASSERT_EQ(dialogs_.messages().size(), 1u);
  const auto m = dialogs_.messages()[0];
  EXPECT_EQ(m.caption, "Error by Operation with Bind Data");
  EXPECT_EQ(m.text, "Error \"5\"\n\rFile cannot be open!");
  EXPECT_EQ(m.icon, tessera::Icon::kWarning);
  EXPECT_FALSE(boundLoads().allocated);  // mode 0 frees also after a failure

  struct Case {
    std::int32_t status;
    const char* text;
  };
  const Case cases[] = {{-4, "File cannot be open!"}, {-3, "Old version of file!"},
                        {-2, "Index is out of range!"}, {-1, "No enough available memory or disk space!"},
                        {-7, "Unknown error -7"}};
  // Known codes map to fixed texts; any other code, such as -7, is put into the text as a number.
  for (const Case& c : cases) EXPECT_EQ(StoreStatusText(c.status), c.text);
  dialogs_.Clear();
  // Status 0 is success, so the function can be called after every operation without a check.
  LoadStoreErrorText("LoadSerializeData", 0);
  EXPECT_TRUE(dialogs_.messages().empty());
}

TEST_F(LoadBindings, MenuCommandsFollowTheFieldAndItsBinding) {
  EmptyTable();
  Bind(1, 1, 1, -1, 3, 1);
  fieldLoadKind() = 0;
  // The first argument is 1 on entering a field and 0 on leaving it, followed by the cell. With
  // field kind 0 neither call touches the menu command.
  EXPECT_EQ(Loadmenu(1, 1, 2, 1, 0, 0, 0), 0);
  EXPECT_EQ(Loadmenu(0, 1, 2, 1, 0, 0, 0), 0);
  EXPECT_TRUE(commands_.empty());

  fieldLoadKind() = 1;
  Loadmenu(1, 1, 1, 1, 0, 0, 0);  // bound: greyed
  Loadmenu(0, 1, 1, 1, 0, 0, 0);
  Loadmenu(1, 1, 2, 1, 0, 0, 0);  // unbound: enabled
  Loadmenu(0, 1, 2, 1, 0, 0, 0);
  // Entering a bound cell disables the command, entering an unbound one enables it, and leaving
  // disables it in both cases.
  EXPECT_EQ(commands_, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(GetBoundLoad(1, 1, 1), -1);  // leaving without a change keeps the binding
}

TEST_F(LoadBindings, PlusCopiesOnlyBetweenCellsOfEqualKind) {
  EmptyTable();
  fieldLoadKind() = 1;
  Bind(1, 1, 1, 1, 0, 1.5, "Decke D1");
  Bind(1, 2, 1, -1, 2, 1);
  // Cells 1 to 4 share kind 7, cell 5 has kind 8 and cell 6 is given none, which sets up the
  // allowed and refused targets below.
  for (std::int32_t j : {1, 2, 3, 4}) SetCellKind(1, j, 1, 7);
  SetCellKind(1, 5, 1, 8);

  struct Case {
    std::int32_t toJ, fromJ;
    std::int32_t result, number;
  };
  // Cell 3 copies source 1 and gets the next free number, 2; cell 4 copies -1 and gets -2, staying
  // in the own series. Cell 5 is refused because 7 and 8 differ, and cell 6 names column 0, which
  // is no source cell.
  const Case cases[] = {{3, 1, 1, 2}, {4, 2, 1, -2}, {5, 1, 0, 0}, {6, 0, 0, 0}};
  for (const Case& c : cases) {
    Loadmenu(1, 1, c.toJ, 1, 0, 0, 0);
    // The request is set between entering and leaving, since the leaving call carries out the
    // copy. It is cleared even when the copy is refused, so it cannot act on the next field.
    loadCopyRequest() = true;
    EXPECT_EQ(Loadmenu(0, 1, c.toJ, 1, 1, c.fromJ, 1), c.result) << c.toJ;
    EXPECT_EQ(GetBoundLoad(1, c.toJ, 1), c.number);
    EXPECT_FALSE(loadCopyRequest());
  }
  const auto& t = boundLoads();
  EXPECT_EQ(t.texts[t.Cell(1, 3, 1)], "Decke D1");
  EXPECT_EQ(t.records[t.Cell(1, 3, 1)].factor, 1.5);
  // Text and factor come from the source cell, but the record keeps the column of its new place.
  EXPECT_EQ(t.records[t.Cell(1, 3, 1)].j, 3);
}

TEST_F(LoadBindings, ReferenceDialogKeepsOrDeletesByButtonOrActionField) {
  struct Case {
    int button;
    std::string action;
    std::int32_t after;
  };
  // Deletion needs the delete button or an "L" in the action field. An empty field, another letter
  // or button 2 keeps the binding at -1.
  const Case cases[] = {{kButtonDelete, "", 0}, {1, "L", 0}, {1, "", -1}, {2, "", -1}, {1, "x", -1}};
  for (const Case& c : cases) {
    EmptyTable();
    Bind(1, 1, 1, -1, 4, 1);
    fieldLoadKind() = 1;
    Loadmenu(1, 1, 1, 1, 0, 0, 0);
    dialogs_.ScriptDialogAnswer(DialogResult{static_cast<Button>(c.button), {c.action}});
    std::int32_t source = -1;
    ShowLoadReferenceDialog(source);
    EXPECT_EQ(source, c.after) << c.button << " " << c.action;
    // The window values carry the outcome to the leaving Loadmenu call, which stores it in the
    // cell.
    LoadTransferValues w = WindowLoadValues();
    w.v.source = source;
    SetWindowLoadValues(w);
    Loadmenu(0, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(GetBoundLoad(1, 1, 1), c.after);  // a deleted reference clears the cell
  }
}

// The whole course: a bind file read, cells bound through the load-transfer
// dialog, one copied with "+", one renumbered, one deleted through dialog
// 122, the table written and read again, and the report printed.
TEST_F(LoadBindings, BindCopyRenumberDeleteWriteReadAndReport) {
  {
    std::string file = "VXB1";
    file += std::string("\1\0\0\0", 4);
    BindRecordFields f{1, 1, 1, -1};
    f.value = 25.0;
    f.factor = 1.0;
    const auto rec = EncodeBindRecord(f);
    file += std::string(rec.data(), rec.size()) + std::string(260, ' ');
    WriteBytes(ProjectFile("dat0001.016"), file);
  }
  ReadBoundLoads(1, 10, 20, 2);
  ASSERT_EQ(GetBoundLoad(1, 1, 1), -1);
  // All columns of wall 1 get the same kind, as otherwise the later copy with "+" would be
  // refused.
  for (std::int32_t j = 1; j <= 20; ++j) SetCellKind(1, j, 1, 1);
  fieldLoadKind() = 1;

  // Cell (1, 2, 1): a load taken over through command 120.
  Loadmenu(1, 1, 2, 1, 0, 0, 0);
  // Answers are queued before the dialog runs. The third text is the factor; the later script
  // enters 2 there and turns -0.1 into -0.20.
  dialogs_.ScriptDialogAnswer(
      DialogResult{Button::kOk, {"L", "0", "1,0", "Decke D1", "Wand A", "st\x84ndig", "Auflager"}});
  std::int32_t number = 0;
  ASSERT_NE(RunLoadTransferDialog(number), 0);
  {
    // What the frame does after the dialog: the lowest free taken-over number.
    std::int32_t own = 0, taken = 0;
    // Only -1 is in use at this point, so the first taken-over number is 1.
    FreeLoadNumbers(own, taken);
    LoadTransferValues w = WindowLoadValues();
    w.v.source = taken;
    SetWindowLoadValues(w);
  }
  Loadmenu(0, 1, 2, 1, 0, 0, 0);
  EXPECT_EQ(GetBoundLoad(1, 2, 1), 1);
  EXPECT_EQ(boundLoads().texts[boundLoads().Cell(1, 2, 1)], "Decke D1");

  // "+" in cell (1, 3, 1) copies it with the next number.
  Loadmenu(1, 1, 3, 1, 0, 0, 0);
  loadCopyRequest() = true;
  EXPECT_EQ(Loadmenu(0, 1, 3, 1, 1, 2, 1), 1);
  EXPECT_EQ(GetBoundLoad(1, 3, 1), 2);

  // The own value changes into a taken-over load in dialog 122.
  Loadmenu(1, 1, 1, 1, 0, 0, 0);
  dialogs_.Clear();
  // Three answers are queued because the change runs through three dialogs: dialog 122, the load
  // transfer, and dialog 122 again with the new reference.
  dialogs_.ScriptDialogAnswer(DialogResult{static_cast<Button>(kButtonChange), {}});
  dialogs_.ScriptDialogAnswer(
      DialogResult{Button::kOk, {"L", "0", "2", "Decke D1", "Wand B", "gesamt", "Auflager"}});
  dialogs_.ScriptDialogAnswer(DialogResult{Button::kOk, {}});
  std::int32_t source = GetBoundLoad(1, 1, 1);
  ShowLoadReferenceDialog(source);
  // Numbers 1 and 2 belong to the neighbouring cells, so the changed cell gets 3 and its sign
  // turns from own to taken-over.
  EXPECT_EQ(source, 3);
  {
    const auto shown = dialogs_.dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].resource, kLoadReferenceDialog);
    EXPECT_EQ(shown[0].caption, "Eigener Wert \x9a" "1");
    EXPECT_EQ(shown[0].texts.at(1), "   25.00 [kN]");
    EXPECT_EQ(shown[1].resource, vexodlg::kLoadTransferDialog);
    EXPECT_EQ(shown[2].caption, "Last\x81" "bernahme V3");
    // The second showing already has the new source: -0.1 times the factor 2.
    EXPECT_EQ(shown[2].texts.at(1), "   -0.20 [kN]");
  }
  LoadTransferValues w = WindowLoadValues();
  w.v.source = source;
  SetWindowLoadValues(w);
  Loadmenu(0, 1, 1, 1, 0, 0, 0);
  EXPECT_EQ(GetBoundLoad(1, 1, 1), 3);

  // Cell (1, 3, 1) deleted through dialog 122.
  Loadmenu(1, 1, 3, 1, 0, 0, 0);
  dialogs_.ScriptDialogAnswer(DialogResult{static_cast<Button>(kButtonDelete), {}});
  source = GetBoundLoad(1, 3, 1);
  ShowLoadReferenceDialog(source);
  EXPECT_EQ(source, 0);
  Loadmenu(0, 1, 3, 1, 0, 0, 0);
  EXPECT_EQ(GetBoundLoad(1, 3, 1), 0);

  // Renumbering (1, 1, 1) gives it the number the deletion freed.
  RenumberBoundLoad(1, 1, 1);
  // After the deletion 1 and 3 are in use, so 3 moves to 2.
  EXPECT_EQ(GetBoundLoad(1, 1, 1), 2);

  // A new own value in (2, 1, 1).
  Bind(2, 1, 1, -1, 7.25, 0.5);

  // Argument 1 selects the position's own file. The table is freed by the write, so the values
  // checked next can only come from disk.
  WriteBoundLoads(1);
  EXPECT_FALSE(boundLoads().allocated);
  ReadBoundLoads(1, 10, 20, 2);
  EXPECT_EQ(GetBoundLoad(1, 1, 1), 2);
  EXPECT_EQ(GetBoundLoad(1, 2, 1), 1);
  EXPECT_EQ(GetBoundLoad(1, 3, 1), 0);
  EXPECT_EQ(GetBoundLoad(2, 1, 1), -1);
  double v = 0;
  GetBoundLoadValue(v, 1, 1, 1);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(-0.1 * 2.0));

  // The report, with the text lines of mask 100 of the suite's print
  // options mask file (one element of text lines).
  std::vector<std::string> file, mask;
  ASSERT_TRUE(ReadTextFile(std::filesystem::path(VX_SOURCE_DIR) / "suite" / "druqx.msk", file).ok());
  // A mask begins with a "#" line and the line with its number. The third integer two lines
  // further on is the count of text lines, and these follow directly. The loop starts at 1 because
  // it looks back one line.
  for (std::size_t n = 1; n + 3 < file.size(); ++n) {
    int number = 0;
    if (file[n - 1] != "#" || std::sscanf(file[n].c_str(), "%d", &number) != 1 || number != 100) continue;
    std::int32_t count = 0;
    ASSERT_TRUE(std::sscanf(file[n + 2].c_str(), "%*d %*d %d", &count) == 1);
    // The count comes from the file, so it is checked against the file's length before the range
    // is copied.
    ASSERT_LE(n + 3 + static_cast<std::size_t>(count), file.size());
    mask.assign(file.begin() + static_cast<std::ptrdiff_t>(n + 3),
                file.begin() + static_cast<std::ptrdiff_t>(n + 3 + count));
  }
  // If mask 100 is not found the vector stays empty and the test stops here.
  ASSERT_GE(mask.size(), 19u);
  SetBindReportMask([&](std::vector<std::string>& lines) {
    lines = mask;
    return true;
  });
  // The report goes to the channel named in the shared print data, which has to be open before
  // lw_ausg runs.
  comdru().printChannel = 10;
  std::int32_t status = 0;
  Openan(10, status, 11, "dat0001.003", kOpenUnknown, kFormatted, kSequential, 0, 2);
  std::int32_t r = 0;
  Zeilzn(12, 1, r, 0, "");
  std::int32_t counter = 0;
  lw_ausg(counter, 0);
  EXPECT_EQ(counter, 0);  // the last wall examined, 10, has no binding
  // The channel is closed before the file is read back for the comparison.
  CloseUnit(10, status);
  std::vector<std::string> expected;
  ASSERT_TRUE(ReadTextFile(std::filesystem::path(VX_TEST_DATA) / "tests" / "load_report.lst", expected).ok());
  EXPECT_EQ(ReadLines(ProjectFile("dat0001.003")), expected);
}

// The input programs keep the bindings in the work copy between their pages
// and the save; the save takes the work copy of kind 16 from the work
// directory, so the binding must be there, not in the program's folder.
TEST_F(LoadBindings, TheWorkCopyIsTheOneTheSaveTakesToThePosition) {
  {
    std::string file = "VXB1";
    file += std::string("\1\0\0\0", 4);
    BindRecordFields f{1, 1, 1, -1};
    f.value = 25.0;
    f.factor = 1.0;
    const auto rec = EncodeBindRecord(f);
    file += std::string(rec.data(), rec.size()) + std::string(260, ' ');
    WriteBytes(ProjectFile("dat0001.016"), file);
  }
  ReadBoundLoads(1, 10, 20, 2);
  ASSERT_EQ(GetBoundLoad(1, 1, 1), -1);
  // Argument 0 selects the work copy, arb16 in the work directory, not the position's file.
  WriteBoundLoads(0);
  const std::string work = ReadBytes("p1w/work/arb16");
  ASSERT_EQ(work.substr(0, 4), "VXB1");

  // The save copies the work copy back to the position.
  WriteBytes(ProjectFile("dat0001.016"), "");
  std::int32_t status = 0;
  Datu(1, 16, 2, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ReadBytes(ProjectFile("dat0001.016")), work);

  // The next start of the input reads the binding back from the work copy.
  FreeBoundLoads();
  // Reading with 0 takes the work copy, the counterpart of the write above.
  ReadBoundLoads(0, 10, 20, 2);
  EXPECT_EQ(GetBoundLoad(1, 1, 1), -1);
}

}  // namespace
}  // namespace vx::project
