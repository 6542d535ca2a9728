/*
 * Prints the input listing of a column position. Kolb_i prepares it: in mode 1 it reads the record
 * from the work file, then it stores the record again and hands it to Kolbi1, which prints header,
 * cross section, gap, fasteners, loads and lengths in turn. A section loads its list mask first,
 * because its texts and value lines are addressed by their number in that mask. The bound loads
 * are shared by the sections and must stay loaded until the last one is printed. Errors are
 * gathered in the status that is passed through all sections.
 */
#include "timber/output/input_listing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/tessera/tessera.h"
#include "project/load_bindings.h"
#include "project/paths.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/records.h"
#include "input/draw/page_end.h"
#include "input/draw/step_menu.h"
#include "input/mask_file.h"
#include "runtime/fformat.h"
#include "screen/screen_state.h"
#include "timber/output/list_lines.h"

namespace vx::timber::output {
namespace {

constexpr std::string_view kListingStatusFile = "rupein.msk";

bool IsOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }
// Smaller amounts are taken as zero: 0.000004 does not count, 0.00002 does.
bool Counts(float v) { return std::fabs(v) >= 1e-5f; }
// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Nearest(float v) { return static_cast<int>(std::lround(v)); }

// The status of a record that cannot be read or written, in the run status.
std::int32_t RecordFailure(RecordStatus s) { return 10 + static_cast<std::int32_t>(s); }

// Flags per load column, h for list 1 and z for list 2. They are indexed by the column number 1 to
// 5, so element 0 stays unused.
struct Bound {
  std::array<int, 6> h{}, z{};
};

// One bound value in rows 1 to 10 is enough to set the flag of its column. The bound loads must
// have been read before.
Bound BoundFlags() {
  Bound b;
  for (int k = 1; k <= 5; ++k)
    for (int row = 1; row <= 10; ++row) {
      if (project::GetBoundLoad(1, row, k) != 0) b.h[static_cast<std::size_t>(k)] = 1;
      if (project::GetBoundLoad(2, row, k) != 0) b.z[static_cast<std::size_t>(k)] = 1;
    }
  return b;
}

// The 8-character field of load column k (1, 3, 5): columns 8k+19 .. 8k+26.
std::span<char> Field(std::string& line, int k) {
  // k = 1 gives columns 27 to 34 and k = 5 gives 59 to 66, so the line must hold at least 66
  // characters. The span points into the line, which must not be resized while the span is in use.
  return std::span<char>(line.data() + (8 * k + 18), 8);
}

// Works on a line already filled with values, since the references go into the same 8-character
// fields. Only load columns 1, 3 and 5 are printed.
void Marks(std::string& line, int list, int row) {
  for (int k = 1; k <= 5; k += 2) project::FormatLoadReference(Field(line, k), 8, list, row, k);
}

// List 1 takes the sums SH, list 2 the sums SZ; FormatLoadTotal then brings in the bound values.
void Totals(std::string& line, int list, const ColumnRecord& rec) {
  for (int k = 1; k <= 5; k += 2)
    FormatLoadTotal(Field(line, k), 8, list, k, list == 1 ? rec.SH(k) : rec.SZ(k));
}

void Header(std::int32_t& status) {
  const project::Compos& p = project::compos();
  ControlText(19, 0, p.text1.view().substr(0, 37));
  ControlText(20, 0, p.text2.view().substr(0, 37));
  ControlText(21, 0, p.programCode.view());
  LoadListMask(1, status);
  std::int32_t s = 0;
  project::Potxa(s, 10, 1, input::mskpar(4), MaskText(1));
  KeepFirst(status, s);
  Control(26, 0);
}


// Grades above 11 are shown by their letter, 1 to 11 by their name, and 0 or less gives an empty
// text.
std::string GradeName(int grade, char letter, std::string_view name) {
  if (grade > 11) return std::string(1, letter);
  if (grade >= 1) return std::string(name);
  return {};
}

// L is the line length for the lines that also have columns for load case HZ: 40 without it, 66
// with it.
void CrossSectionSection(std::int32_t& status, const ColumnRecord& rec, int L) {
  const char type = rec.Type();
  LoadListMask(12, status);
  Print(ValueLine(1, {rec.N(3), std::string_view(&rec.c[82], 1)}, status), 66);
  BlankLine();
  Heading(2);
  BlankLine();
  // Types A, C and E take text 3, types B and D text 4. For the other types N(11) decides between
  // texts 5 and 6.
  const int group = IsOneOf(type, "ACE") ? 3 : IsOneOf(type, "BD") ? 4 : rec.N(11) == 0 ? 5 : 6;
  Print(Padded(MaskText(group), 80), L);
  BlankLine();
  // Groups 1 to 4 are texts 15 to 18 of the mask. Other numbers give 18 blanks, so that the field
  // keeps its width.
  const auto groupName = [](int g) {
    return g >= 1 && g <= 4 ? Padded(Trimmed(MaskText(14 + g)), 18).substr(0, 18) : std::string(18, ' ');
  };
  Print(ValueLine(7, {groupName(rec.N(29)), groupName(rec.N(30))}, status), 66);
  std::string line = Padded(MaskText(21), 80);
  if (rec.N(1) > 0) PutColumns(line, 18, 80, GradeName(rec.N(1), rec.C(81), rec.C(183, 186)));
  // This range lies inside the one of the first grade, columns 18 to 80, so the second name has to
  // be put after the first.
  if (rec.N(2) > 0) PutColumns(line, 32, 80, GradeName(rec.N(2), rec.C(82), rec.C(187, 190)));
  Print(line, L);
  const bool packs = IsOneOf(type, "ABCDE");
  Print(ValueLine(packs ? 8 : 22, {rec.R(24), type == 'H' ? rec.R(25) : rec.R(27), rec.R(26), rec.R(28)}, status),
        L);
  Print(ValueLine(9, {rec.R(2)}, status), L);
  Print(ValueLine(10, {rec.R(18)}, status), L);
  // Two values from a row of Z, then the same two raised by a quarter: 8.0 is followed later in
  // the line by 10.0. blankSecond removes the second value of both pairs.
  const auto permissible = [&](int n, int row, bool blankSecond) {
    std::string l = ValueLine(n, {rec.Z(row, 2), rec.Z(row, 3), 1.25f * rec.Z(row, 2), 1.25f * rec.Z(row, 3)},
                              status);
    if (blankSecond) BlankSecondKindColumns(l);
    Print(l, L);
  };
  permissible(11, 4, packs);
  permissible(12, 1, !packs);
  permissible(13, 7, !packs);
  line = Padded(MaskText(14), 80);
  // The mask line is printed in either case; only with N(10) equal to 1 are columns 33 to 36 and
  // 45 to 80 overwritten.
  if (rec.N(10) == 1) {
    PutColumns(line, 33, 36, MaskText(19).substr(0, 4));
    PutColumns(line, 45, 80, ValueLine(20, {rec.R(1)}, status));
  }
  Print(line, 66);
}

void GapSection(std::int32_t& status, const ColumnRecord& rec) {
  const char type = rec.Type();
  LoadListMask(15, status);
  BlankLine();
  Control(9, 3);
  Heading(1);
  BlankLine();
  if (IsOneOf(type, "ABCDE")) Print(ValueLine(static_cast<unsigned char>(type) - 63, {rec.R(23)}, status), 66);
  else Print(ValueLine(rec.N(11) == 0 ? 7 : 8, {rec.R(20)}, status), 66);
}

void FastenerSection(std::int32_t& status, const ColumnRecord& rec) {
  const bool packs = IsOneOf(rec.Type(), "ABCDE");
  LoadListMask(20, status);
  BlankLine();
  Control(9, 3);
  Heading(1);
  BlankLine();
  // The factor 100 turns a stored 0.08 into a printed 8.
  const auto spacing = [&] {
    PrintText(5);
    Print(ValueLine(6, {100 * rec.R(33), 100 * rec.R(34)}, status), 66);
  };
  // Kinds other than 1, 2 and 4 print only the heading.
  switch (rec.N(5)) {
    case 1: {
      const std::string_view size = rec.C(84, 93);
      // With N(17) at 0 the fastener is named by the size text of the record, otherwise by the
      // number N(23) and three measures rounded to whole numbers.
      if (rec.N(17) == 0) {
        if (packs) {
          Print(ValueLine(2, {size, rec.N(6), rec.N(12)}, status), 66);
        } else {
          Print(ValueLine(11, {size, rec.N(12)}, status), 66);
          if (rec.N(11) > 0) Print(ValueLine(12, {rec.N(11)}, status), 66);
        }
      } else {
        if (packs) Print(ValueLine(3, {rec.N(23), rec.N(6), rec.N(12)}, status), 66);
        else Print(ValueLine(13, {rec.N(23), rec.N(12)}, status), 66);
        std::string line = ValueLine(4, {Nearest(rec.R(36)), Nearest(rec.R(37)), Nearest(rec.R(38))}, status);
        // N(11) is merged into this line from column 39 on, while the branch above gives it a line
        // of its own.
        if (!packs && rec.N(11) > 0) PutColumns(line, 39, 80, ValueLine(14, {rec.N(11)}, status));
        Print(line, 66);
      }
      PrintText(rec.N(18) == 1 ? 8 : 7);
      BlankLine();
      if (packs) spacing();
      break;
    }
    case 2:
      Print(ValueLine(9, {std::string_view(&rec.c[93], 1), Nearest(rec.R(39)), rec.N(6), rec.N(12)}, status), 66);
      BlankLine();
      spacing();
      break;
    case 4: PrintText(10); break;
    default: break;
  }
}

void LoadSection(std::int32_t& status, const ColumnRecord& rec) {
  LoadListMask(30, status);
  BlankLine();
  Control(9, 5);
  Heading(1);
  BlankLine();
  Control(13, 0);
  PrintText(2);
  BlankLine();
  Control(14, 0);
  // The stored row count is limited to the 10 rows of the list, so a count of 12 prints 10 and a
  // negative one prints none.
  const int rowsH = std::clamp(rec.N(8), 0, 10);
  for (int i = 1; i <= rowsH; ++i) {
    std::string line = ValueLine(3, {rec.NamH(i), rec.H(i, 1), rec.H(i, 3), rec.H(i, 5)}, status);
    Marks(line, 1, i);
    Print(line, 66);
  }
  // A single row is its own sum, so the sum line needs at least two.
  if (rowsH > 1) {
    Control(9, 2);
    BlankLine();
    std::string line = ValueLine(4, {rec.SH(1), rec.SH(3), rec.SH(5)}, status);
    Totals(line, 1, rec);
    Print(line, 66);
  }
  Control(15, 0);
  std::int32_t count = 0;
  project::lw_ausg(count, 1);
  // The lines below come from mask 30 again, so it is loaded anew after lw_ausg.
  LoadListMask(30, status);
  if (rec.N(7) == 0) return;
  BlankLine();
  Control(9, 5);
  Heading(6);
  BlankLine();
  Control(13, 0);
  PrintText(2);
  BlankLine();
  Control(14, 0);
  const int rowsZ = std::clamp(rec.N(9), 0, 10);
  for (int i = 1; i <= rowsZ; ++i) {
    std::string line = ValueLine(3, {rec.NamZ(i), rec.HZ(i, 1), rec.HZ(i, 3), rec.HZ(i, 5)}, status);
    // Row 1 of the HZ list carries the totals of list 1, which is why it gets totals instead of
    // references. The rows after it are the loads of list 2 itself.
    if (i == 1) Totals(line, 1, rec);
    else Marks(line, 2, i);
    Print(line, 66);
  }
  if (rowsZ > 1) {
    Control(9, 2);
    BlankLine();
    std::string line = ValueLine(4, {rec.SZ(1), rec.SZ(3), rec.SZ(5)}, status);
    Totals(line, 2, rec);
    Print(line, 66);
  }
  Control(15, 0);
  project::lw_ausg(count, 2);
  LoadListMask(30, status);
}

void LengthSection(std::int32_t& status, const ColumnRecord& rec, const Bound& b) {
  const char type = rec.Type();
  const bool hz = rec.N(7) == 1;
  // The sums of both load cases are added before the test, so 5 and -5 cancel and count as no
  // moment. The axial sums are tested one by one and cannot cancel.
  const float m = rec.SH(5) + (hz ? rec.SZ(5) : 0.0f);
  const float n0 = hz ? rec.SZ(1) : 0.0f;
  const bool axial = Counts(rec.SH(1)) || Counts(n0);
  const bool moment = Counts(m);
  int n = 1;
  if (!moment && b.h[5] == 0 && b.z[5] == 0) n = 0;
  n += 1;
  if (!axial) n -= 1;
  if (IsOneOf(type, "FGH")) n += 1;
  LoadListMask(40, status);
  BlankLine();
  Control(9, n + 3);
  Heading(1);
  BlankLine();
  // A bound load keeps its line even where the sum in the record is zero.
  if (axial || b.h[1] == 1 || b.z[1] == 1) Print(ValueLine(2, {rec.R(14), rec.R(16)}, status), 66);
  if (moment || b.h[5] == 1 || b.z[5] == 1) Print(ValueLine(3, {rec.R(15)}, status), 66);
  std::string line = ValueLine(4, {rec.R(9), rec.R(9)}, status);
  // The value R(9) is filled in twice, and only type H keeps the second one.
  if (type != 'H') BlankColumns(line, 45, 80);
  Print(line, 66);
  if (IsOneOf(type, "FGH")) Print(ValueLine(5, {rec.R(23), rec.R(29)}, status), type == 'H' ? 66 : 46);
}

// The sum of the bound values of a column of a list; false when one of them
// cannot be obtained.
bool BoundSum(int list, int column, double& total) {
  // Adds to total without clearing it, so that calls for two lists can be chained. After a false
  // return total may hold a partial sum and must not be used.
  for (int row = 1; row <= 10; ++row) {
    if (project::GetBoundLoad(list, row, column) == 0) continue;
    double v = 0;
    if (project::GetBoundLoadValue(v, list, row, column) != 0 || v >= project::kNoLoadValue) return false;
    total += v;
  }
  return true;
}

}  // namespace

// These are the second and fourth value columns of the lines with permissible values.
void BlankSecondKindColumns(std::string& line) {
  BlankColumns(line, 28, 38);
  BlankColumns(line, 52, 64);
}

// A record value of 120 with bound loads of 20 prints 100.00 in column 1, where they are
// subtracted, and 140.00 in the others. For list 2 the bound loads of list 1 belong to the total
// as well. If a bound value cannot be obtained, the field shows only a star at endColumn, or stays
// blank when that lies outside the field.
void FormatLoadTotal(std::span<char> field, std::int32_t endColumn, std::int32_t list, std::int32_t column,
                     float value) {
  double total = 0;
  bool ok = BoundSum(list, column, total);
  if (ok && list == 2) ok = BoundSum(1, column, total);
  for (char& c : field) c = ' ';
  if (!ok) {
    if (endColumn >= 1 && static_cast<std::size_t>(endColumn) <= field.size())
      field[static_cast<std::size_t>(endColumn - 1)] = '*';
    return;
  }
  const double v = column == 1 ? value - total : value + total;
  const std::string text = fmt::Write(endColumn == 12 ? "(f12.2)" : "(f8.2)", {v}).records.front();
  // A text longer than the field is cut at its end, a shorter one leaves the blanks set above.
  for (std::size_t i = 0; i < field.size() && i < text.size(); ++i) field[i] = text[i];
}

// Flags, references and totals all draw on the bound loads, so these are read first and freed
// last. An error in one section does not stop the next ones.
void Kolbi1(std::int32_t, std::int32_t& status, std::int32_t, const ColumnRecord& rec) {
  project::ReadBoundLoads(1, 2, 11, 5);
  const Bound b = BoundFlags();
  const int L = 40 + 26 * (rec.N(7) == 1 ? 1 : 0);
  Header(status);
  CrossSectionSection(status, rec, L);
  GapSection(status, rec);
  FastenerSection(status, rec);
  LoadSection(status, rec);
  LengthSection(status, rec, b);
  project::FreeBoundLoads();
}

// In modes other than 1 the record is used as the caller passes it, and the return code already
// set decides whether to go on.
void Kolb_i(std::int32_t printUnit, std::int32_t& status, std::int32_t mode, ColumnRecord& rec,
            const ListingContext& ctx) {
  std::int32_t one = 1;
  if (mode == 1) {
    // Only the notice of this read decides.
    project::commal().inputReturnCode = 0;
    const LoadResult r = Kolb_l(ctx.arb1, rec, project::commal().positionAction, ctx.notice, ctx.record);
    // Without a readable record nothing is stored or printed. The status is 10 plus the number of
    // the record status.
    if (r.status != RecordStatus::Ok) {
      tessera::Error_Message(r.reason);
      KeepFirst(status, RecordFailure(r.status));
      return;
    }
    project::commal().inputReturnCode = r.conversion.keyCode;
  }
  // Return code 3 gives up the listing: status 1, the code cleared again, the position unlocked,
  // and the record file not written.
  if (project::commal().inputReturnCode == 3) {
    KeepFirst(status, 1);
    project::commal().inputReturnCode = 0;
    tessera::UnLockPosition(project::compos().number, project::SlotPath(2));
    std::int32_t state = 1;
    Lmgpma(one, state, one);
    return;
  }
  std::string reason;
  // A failed write is shown and kept in the status, but the listing is still printed from the
  // record in memory. Datu is called only after a successful write.
  if (Kolb_s(ctx.arb1, rec, &reason) != RecordStatus::Ok) {
    tessera::Error_Message(reason);
    KeepFirst(status, RecordFailure(RecordStatus::WriteFailed));
  } else {
    std::int32_t s = 0;
    project::Datu(project::compos().number, 1, 2, s);
    KeepFirst(status, s);
  }
  std::int32_t clock = kStateClockMode;
  Lmgpma(one, clock, one);
  if (mode == 1) {
    // The input program's status window of the listing.
    input::Eas();
    std::int32_t line = 0;
    input::Listwin(kListingStatusFile, 250, "Formatierung Eingabedaten", line);
    line = 2;
    input::Listwin(kListingStatusFile, 250, "", line);
  }
  Kolbi1(printUnit, status, mode, rec);
}

}  // namespace vx::timber::output
