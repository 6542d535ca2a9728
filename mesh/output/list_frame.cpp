/*
 * Writes the common parts of a printed list as numbered control records through project::Zeilzn
 * and as text lines through Fnwz6, which sends a line to the print list or draws it on the screen.
 * A list starts with Rumad; section headings, the caller's own lines and the weight footer follow,
 * and CloseList or EndList finishes it. The routines work on the shared records behind
 * SharedRecord, project::comdru and project::compos. A nonzero status handed to the heading or the
 * footer stops its text and shows an error box instead.
 */
#include "mesh/output/list_frame.h"

#include <algorithm>
#include <cmath>

#include "input/draw/page_end.h"
#include "mesh/record.h"
#include "mesh/screen/text_service.h"
#include "project/bconf.h"
#include "project/dispatch.h"
#include "project/handover.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/fformat.h"
#include "screen/screen_image.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::mesh {

namespace {

constexpr std::int32_t kPrintSlot = 6;
constexpr std::int32_t kScreenOutput = 2;

// Zeilzn with code 5 and value -1 delivers the number of the print unit in its third argument.
std::int32_t PrintUnit() {
  std::int32_t unit = 0;
  project::Zeilzn(5, -1, unit, 0, "");
  return unit;
}

void Control(std::int32_t code, std::int32_t value, std::string_view text) {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, static_cast<std::int32_t>(text.size()), text);
}

// NUL characters of the first n characters as blanks.
template <std::size_t N>
void BlankNuls(Text<N>& t, std::size_t n) {
  // The smaller of n and N bounds the loop, so a count larger than the text cannot run past its
  // end.
  for (std::size_t i = 0; i < std::min(n, N); ++i)
    if (t[i] == '\0') t[i] = ' ';
}

std::string Field(double value, std::string_view format) {
  const auto w = fmt::Write(format, {value});
  return w.records.empty() ? std::string() : w.records.front();
}

}  // namespace

// maxLength must not be negative: the casts to size_t would make it huge, and clamp needs its
// bounds in order. The length handed to FNWH3 starts as that of the cut default, so 66 dashes with
// a maximum of 67 go in as 66.
std::string ListText(std::int32_t number, std::string_view defaultText, std::int32_t maxLength) {
  Text<80> t(defaultText.substr(0, std::min<std::size_t>(defaultText.size(), static_cast<std::size_t>(maxLength))));
  std::int32_t max = maxLength;
  std::int32_t length = static_cast<std::int32_t>(std::min<std::size_t>(defaultText.size(), maxLength));
  FnwhSetText(number, maxLength);
  FNWH3(number, max, length, t);
  // Whatever length stands here after the call is brought into 0..maxLength before it cuts the
  // text.
  length = std::clamp<std::int32_t>(length, 0, maxLength);
  return std::string(t.view().substr(0, static_cast<std::size_t>(length)));
}

// The text is cut or padded to length, which is itself held to 0..90. Screen output puts a left
// margin in front, setting 21 less setting 22 and never negative: 10 and 4 give 6 blanks, so a
// 66-column line becomes 72 long.
void Fnwz6(std::int32_t length, std::string_view text) {
  project::Comdru& d = project::comdru();
  length = std::clamp<std::int32_t>(length, 0, 90);
  const std::string_view t = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(length)));
  const bool screen = d.outputMode() == kScreenOutput;
  std::int32_t margin = 0;
  if (screen) margin = std::max(d.setting(21) - d.setting(22), 0);
  std::string line(static_cast<std::size_t>(margin), ' ');
  line += t;
  // At least one blank remains even for length 0, so neither output branch gets an empty line.
  line.resize(std::max<std::size_t>(static_cast<std::size_t>(margin + length), 1), ' ');
  if (!screen) {
    project::Fnwz7(static_cast<std::int32_t>(line.size()), line);
    return;
  }
  std::int32_t n = std::min<std::int32_t>(margin + length, d.setting(23));
  std::int32_t a = 0, b = 0;
  project::Drucom(105, 0, a);
  project::Drucom(106, 0, b);
  // A screen line is dropped silently unless the control switch is 0, output goes to the print
  // channel and Drucom codes 105 and 106 deliver equal values.
  if (d.controlSwitch != 0 || d.outputChannel != d.printChannel || a != b) return;
  // The first character is not drawn, so the count drops by one too: 72 columns give 71 from the
  // second character on. A line of one character keeps it, because 1 % 1 is 0.
  n = std::max(n - 1, 1);
  Fnw(1, d.batchWord, n, std::string_view(line).substr(1 % std::max<std::size_t>(line.size(), 1)));
}

void InstallPrintLineWriter() {
  SetPrintLineWriter([](std::int32_t length, std::string_view text) { Fnwz6(length, text); });
}

// If the open fails, the error box appears, status carries the open result and no heading record
// is written.
void Rumad(std::int32_t& status, std::int32_t openFlag) {
  Stahlco& r = SharedRecord();
  const std::int32_t unit = PrintUnit();
  if (openFlag == 1) {
    std::int32_t s = 0;
    project::Openan(unit, s, 9, "DRUCK.LST", project::kOpenUnknown, project::kFormatted, project::kSequential, 0,
                    kPrintSlot);
    if (s != 0) {
      ShowOutputFileError(9);
      status = s;
      return;
    }
  }
  status = 0;
  const std::string title = r.ProgramRecordNo == 448 ? ListText(293, "RUNDSTAHLLISTE", 50)
                                                     : ListText(294, "Mattenliste", 50);
  Control(20, 0, title);
  // The position name is cleaned here although it goes out only later, in PrintSteelGradeLine.
  project::Compos& pos = project::compos();
  BlankNuls(pos.name, 16);
  BlankNuls(pos.text1, 37);
  BlankNuls(r.planText2, 37);
  Control(40, 0, "Plan");
  Control(18, 0, r.schneide.seriesName.view());
  const std::string key(r.planText2.view().substr(0, 5));
  switch (r.schneide.printoutKind) {
    case 1: Control(19, 0, "Lagermattenreihe " + key); break;
    case 2: Control(19, 0, "Listenmattenreihe " + key); break;
    case 3: Control(19, 0, "Sonderl\x84ngen " + key); break;
    default: break;
  }
  // The kind serves one list only: a later start writes no code 19 record unless the caller sets
  // it again.
  r.schneide.printoutKind = 0;
  Control(21, 0, project::commal().version.view());
  Control(22, 0, r.planText2.view().substr(0, 37));
  Control(28, 1, " ");
  Control(1, 0, " ");
}

// Only reads status. A nonzero value leads to the error box with code 10 and leaves out the
// heading line and its rule.
void PrintSteelGradeLine(std::string_view label, std::string_view steelGrade, std::int32_t& status) {
  const std::string grade = ListText(181, "STAHLGUETE", 13);
  Control(13, 0, " ");
  if (status != 0) {
    ShowOutputFileError(10);
    return;
  }
  std::string line(66, ' ');
  // Columns count from 1. Each field replaces exactly its width, padded with blanks, so the line
  // stays 66 long; column 45 with width 16 fills 45 to 60.
  auto put = [&line](std::size_t column, std::size_t width, std::string_view s) {
    line.replace(column - 1, width, std::string(s.substr(0, std::min(s.size(), width))) +
                                        std::string(width - std::min(s.size(), width), ' '));
  };
  put(1, 13, label);
  put(15, 16, project::compos().name.view());
  put(33, 11, grade);
  put(45, 16, steelGrade);
  Control(30, 0, line);
  const Stahlco& r = SharedRecord();
  Fnwz6(66, r.ruleLine.view());
  Fnwz6(1, " ");
  Control(14, 0, " ");
}

// Builds the left part first, then overwrites everything from column 35 with the total, so a long
// left part cannot disturb the total. With the default texts, 1234.5 kg in 3 executions gives
// 411.5 each, and the format becomes (I1,A17,F7.2,A3), 28 columns wide.
std::string TotalWeightLine(double totalWeight, float executions, double* perExecution) {
  std::string line(80, ' ');
  // The margin above 1 lets a real that is slightly off still count as a single execution; the
  // weight per execution is then the total itself.
  if (executions > 1.001f) {
    const std::string kg = ListText(191, " kg", 3);
    const std::string each = ListText(183, " Ausf\x81hrungen, je", 20);
    const double w = totalWeight / executions;
    if (perExecution) *perExecution = w;
    const std::int32_t count = static_cast<std::int32_t>(std::lround(executions));
    const int n = executions < 10 ? 1 : executions < 100 ? 2 : executions < 1000 ? 3 : 4;
    // Each F width has one column to spare, so a value that rounds up still fits: 99.996 prints as
    // 100.00 in F6.2.
    std::string real = w < 100 ? "F6.2" : w < 1000 ? "F7.2" : w < 10000 ? "F8.2" : w < 100000 ? "F9.2" : "E9.3";
    // The template (I1,A16,F6.2,A3) with the widths of this footer.
    std::string format = "(I1,A16,F6.2,A3)";
    format.replace(format.find("I1"), 2, "I" + std::to_string(n));
    format.replace(format.find("A16"), 3, "A" + std::to_string(each.size()));
    format.replace(format.find("F6.2"), 4, real);
    const auto written = fmt::Write(format, {count, std::string_view(each), w, std::string_view(kg)});
    const std::string head = written.records.empty() ? std::string() : written.records.front();
    line.replace(0, std::min<std::size_t>(head.size(), 40), head.substr(0, 40));
  } else if (perExecution) {
    *perExecution = totalWeight;
  }
  const std::string total = ListText(184, "Gesamtgewicht kg", 19);
  line.replace(34, 46, std::string(46, ' '));
  line.replace(34, total.size(), total);
  // Both formats are 13 wide and end in column 66, the last one returned.
  const std::string number = Field(totalWeight, totalWeight < 1.0e9 ? "(F13.2)" : "(E13.7)");
  line.replace(53, 27, std::string(27, ' '));
  line.replace(53, std::min<std::size_t>(number.size(), 13), number.substr(0, 13));
  return line.substr(0, 66);
}

// Besides printing, leaves the footer text in r.printLine and the weight per execution in
// r.weightPerExecution.
void PrintTotalWeight(double totalWeight, std::int32_t& status) {
  Control(15, 0, " ");
  if (status != 0) {
    ShowOutputFileError(10);
    return;
  }
  Stahlco& r = SharedRecord();
  r.printLine = Text<80>();
  Fnwz6(1, " ");
  const std::string rule = ListText(195, std::string(66, '-'), 67);
  // The value 3 matches the three lines that follow: rule, total, rule.
  Control(9, 3, " ");
  Fnwz6(static_cast<std::int32_t>(rule.size()), rule);
  const std::string line = TotalWeightLine(totalWeight, r.Executions, &r.weightPerExecution);
  r.printLine.assign(line);
  Fnwz6(66, line);
  Fnwz6(static_cast<std::int32_t>(rule.size()), rule);
}

void CloseList() {
  std::int32_t s = 0;
  // The weight summary of a sketch closes the print unit; a sketch that
  // stopped before it leaves the unit to the list end.
  const std::int32_t unit = PrintUnit();
  if (project::UnitOpen(unit)) project::CloseUnit(unit, s);
  // Closing a unit that is not open does nothing.
  if (project::UnitOpen(kListEndUnit)) project::CloseUnit(kListEndUnit, s);
  std::int32_t r = 0;
  project::Zeilzn(12, 1, r, 0, "");
}

// Declared [[noreturn]], so Chai30 must not come back. The units are closed before the program is
// left.
void EndList(std::int32_t /*status*/, std::int32_t viewerFlag) {
  CloseList();
  Endmsk();
  project::Chai30(viewerFlag == 1 ? "AUSGQW" : "AUSG");
}

void ShowOutputFileError(std::int32_t code) {
  Lmpaco(0);
  Lmphel(8, 20, 3, 40, 0);
  // The literal is split after \x99 because a hex escape would take the following f's as further
  // digits. The numbers 35 and 38 are the lengths of the two texts and must change with them.
  if (code == 9)
    Lmprin(17, 18, 22, 9, 35, "Fehler beim \x99" "ffnen der Ausgabedatei", 0);
  else
    Lmprin(17, 18, 21, 9, 38, "Fehler beim Erstellen der Ausgabedatei", 0);
  Lmphel(8, 20, 3, 40, 1);
  Lmtama();
  Lmpaco(1);
}

// The settings go into the shared comdru record and stay in force for later output. The answer is
// the character '2', not the number.
void Ausdrr(std::int32_t& printUnit, char& answer, std::int32_t& last) {
  project::Comdru& d = project::comdru();
  answer = '2';
  d.setting(3) = 1;
  d.setting(16) = 0;
  d.setting(17) = 1;
  d.setting(18) = 0;
  d.setting(19) = 1;
  printUnit = d.printChannel;
  d.cleared = 0;
  last = 0;
}

void Ausan(std::string_view programName, std::int32_t& status) {
  project::Comdru& d = project::comdru();
  if (d.setting(27) == 1) d.setting(3) = 1;
  std::int32_t s = 0;
  project::Openan(project::kGeneralChannel, s, 7, "stapcom", project::kOpenOld, project::kFormatted,
                  project::kSequential, 0, 1);
  project::Rewind(project::kGeneralChannel);
  // The record is built from the current shared values and only the program name is replaced
  // before it is written; status comes from that write alone.
  project::Stapcom c = project::StapcomFromRecords();
  c.programName = Text<12>(programName);
  project::Sstapcom(c, project::kGeneralChannel, status);
  if (project::UnitOpen(project::kGeneralChannel)) project::CloseUnit(project::kGeneralChannel, s);
}

}  // namespace vx::mesh
