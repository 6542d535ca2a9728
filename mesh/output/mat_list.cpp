#include "mesh/output/mat_list.h"

#include <cmath>
#include <cstdlib>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/output/list_frame.h"
#include "mesh/output/output_run.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::mesh {

namespace {

constexpr int kLineWidth = 66;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Nint(double v) { return static_cast<std::int32_t>(std::lround(v)); }

std::string Written(std::string_view format, std::initializer_list<fmt::Value> values) {
  const auto w = fmt::Write(format, values);
  return w.records.empty() ? std::string() : w.records.front();
}

// Takes a vector because the number of values in a list row depends on which fields were dropped
// to make room.
std::string Written(std::string_view format, const std::vector<fmt::Value>& values) {
  const auto w = fmt::Write(format, std::span<const fmt::Value>(values));
  return w.records.empty() ? std::string() : w.records.front();
}

// Also cuts: a text longer than n loses its end.
std::string Width(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

void Control(std::int32_t code, std::int32_t value) {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, 1, " ");
}

void Line(const std::string& s) { Fnwz6(kLineWidth, Width(s, kLineWidth)); }
void Blank() { Fnwz6(1, " "); }

// The unit weight of a row; 0 for a row of quantity 0.
float UnitWeight(const float* c) { return c[1] != 0.0f ? c[5] / c[1] : 0.0f; }

// Replaces positions from..to (1-based) of the format.
void Put(std::string& f, std::size_t from, std::string_view s) { f.replace(from - 1, s.size(), s); }

}  // namespace

bool IsWhole(float v) {
  const double t = std::trunc(static_cast<double>(v) + 0.001);
  return std::trunc((static_cast<double>(v) - t) * 100.0 + 0.0001) == 0.0;
}

// Whole positions print as I4,4X and others as F7.2,1X, both 8 columns, so the columns behind stay
// aligned. Without a width (c[2] up to 0.2), 8X stands in for the width field and the blanks
// around it.
std::string StorageLine(const float* c, std::string_view designation) {
  const std::string name = Width(std::string(designation.substr(0, 16)), 16);
  const float u = UnitWeight(c);
  const bool whole = IsWhole(c[0]);
  const bool area = c[2] > 0.2f;
  const std::int32_t q = Nint(c[1]);
  std::string s;
  if (whole && area)
    s = Written("(I4,4X,I5,2X,A16,1X,F7.3,1X,F6.3,1X,F7.2,1X,F11.2)", {Nint(c[0]), q, name, c[3], c[4], u, c[5]});
  else if (whole)
    s = Written("(I4,4X,I5,2X,A16,1X,F7.3,8X,F7.2,1X,F11.2)", {Nint(c[0]), q, name, c[3], u, c[5]});
  else if (area)
    s = Written("(F7.2,1X,I5,2X,A16,1X,F7.3,1X,F6.3,1X,F7.2,1X,F11.2)", {c[0], q, name, c[3], c[4], u, c[5]});
  else
    s = Written("(F7.2,1X,I5,2X,A16,1X,F7.3,8X,F7.2,1X,F11.2)", {c[0], q, name, c[3], u, c[5]});
  return Width(s, kLineWidth);
}

// Returns two lines for a row, three when c[2] lies above 2.1 and up to 5.1. A line of one single
// blank is a marker that Maausg prints as an empty line.
std::vector<std::string> ListRowLines(const float* c, std::string_view designation) {
  std::vector<std::string> lines;
  const float t = c[2];
  const bool whole = IsWhole(c[0]);
  const std::int32_t q = Nint(c[1]);
  const std::string name = Width(std::string(designation.substr(0, 16)), 16);
  // The format is edited by character position below, so any change to this string shifts the
  // numbers in the Put calls. Its fields add up to 66 columns.
  std::string f = "(  I4,4X,I4,1X,A14,1X,I3,1X,F4.1,A1,1X,F4.1,A1,1X,I2,1X,I2,1X,I4,1X,I4,1X,F6.3)";
  if (!whole) Put(f, 2, "F7.2,1");
  const fmt::Value position = whole ? fmt::Value(Nint(c[0])) : fmt::Value(c[0]);
  // Such a row shows only position, quantity and name: the format is cut after A1 and ends as
  // A16).
  if (t > 5.1f) {
    f.replace(17, std::string::npos, "6)");
    lines.push_back(Width(Written(f, {position, q, std::string_view(name)}), kLineWidth));
    lines.push_back(" ");
    return lines;
  }
  const std::int32_t aL = Nint(c[6]);
  // The sign is a flag: a negative value prints as its absolute value with a d behind it.
  const float dl1 = std::fabs(c[18]);
  const float dl2 = std::fabs(c[8]);
  const std::string d1 = c[18] < 0 ? "d" : " ";
  const std::string d2 = c[8] < 0 ? "d" : " ";
  // One real packs two counts, the second in thousandths: 2.003 gives nl 2 and nr 3.
  const std::int32_t nl = Nint(std::trunc(c[9]));
  const std::int32_t nr = Nint((c[9] - std::trunc(c[9])) * 1000.0);
  const std::int32_t ueAn = Nint(c[10]), ueEn = Nint(c[11]);
  const float length = c[3];

  // Fitting a designation longer than 14 characters.
  const std::size_t u = TrimmedLength(designation.substr(0, 16));
  bool dl1Whole = false, dl2Whole = false, skipD1 = false, skipD2 = false;
  // A longer name needs one or two extra columns, which other fields must give up to keep the line
  // at 66. gain counts the columns still missing. For a 16-character name at position 1234.5 with
  // quantity 150, the quantity shrinks to I3 and gain is 1; a blank d flag then gives up its
  // column.
  if (u > 14) {
    Put(f, 18, "6");
    int gain = 0;
    if (whole) {
      Put(f, 7, "2");
    } else if (u == 15) {
      Put(f, 18, "5");
      if (q <= 999) Put(f, 11, "3");
      else if (c[0] < 1000) Put(f, 2, "F6.");
      else gain = 1;
    } else {
      if (q <= 99) {
        Put(f, 11, "2");
      } else if (c[0] < 100) {
        Put(f, 2, "F5.");
      } else if (q <= 999) {
        Put(f, 11, "3");
        if (c[0] < 1000) Put(f, 2, "F6.");
        else gain = 1;
      } else if (c[0] < 1000) {
        Put(f, 2, "F6.");
        gain = 1;
      } else {
        gain = 2;
      }
    }
    // Turning F4.1 into I2 saves both columns at once, possible only for a whole value. The
    // padding blanks keep the format's length, so later positions still hit their fields.
    if (gain == 2) {
      if (IsWhole(dl1)) {
        Put(f, 29, "I2  ");
        dl1Whole = true;
        gain = 0;
      } else if (IsWhole(dl2)) {
        Put(f, 40, "I2  ");
        dl2Whole = true;
        gain = 0;
      }
    }
    // Each pass saves one column, first from blank d flags, then from one-digit counts. f[51] and
    // f[57] are positions 52 and 58 counted from 0, and testing them keeps a field from being
    // narrowed twice.
    while (gain > 0) {
      if (d1 == " " && !skipD1) {
        Put(f, 34, "   ");
        skipD1 = true;
      } else if (d2 == " " && !skipD2) {
        Put(f, 45, "   ");
        skipD2 = true;
      } else if (nl < 10 && f[51] != '1') {
        Put(f, 52, "1");
      } else if (nr < 10 && f[57] != '1') {
        Put(f, 58, "1");
      } else {
        break;
      }
      --gain;
    }
    // The length field gives up what is still missing. For one column, 6 m prints as 6.000 in F5.3
    // and 12 m as 12.00 in F5.2; for two, as 6.00 and 12.0.
    if (gain == 1) Put(f, 76, length < 10 ? "5" : "5.2");
    else if (gain == 2) Put(f, 76, length < 10 ? "4.2" : "4.1");
  }
  // The values must match the edited format one for one: a dropped flag has no value here, and a
  // field changed to I2 needs an integer.
  std::vector<fmt::Value> v = {position, q, std::string_view(name), aL};
  if (dl1Whole) v.emplace_back(Nint(dl1));
  else v.emplace_back(dl1);
  if (!skipD1) v.emplace_back(std::string_view(d1));
  if (dl2Whole) v.emplace_back(Nint(dl2));
  else v.emplace_back(dl2);
  if (!skipD2) v.emplace_back(std::string_view(d2));
  for (const std::int32_t x : {nl, nr, ueAn, ueEn}) v.emplace_back(x);
  v.emplace_back(length);
  lines.push_back(Width(Written(f, v), kLineWidth));

  const std::string m1 = c[19] < 0 ? "d" : " ";
  const std::string m2 = c[14] < 0 ? "d" : " ";
  lines.push_back(Width(Written("( 8X,F7.2,1X,F10.2,1X,I4,1X,F4.1,A1,1X,F4.1,A1,1X,I2,1X,I2,1X,I4,1X,I4,1X,F6.3)",
                                {UnitWeight(c), c[5], Nint(c[12]), std::fabs(c[19]), std::string_view(m1),
                                 std::fabs(c[14]), std::string_view(m2), Nint(std::trunc(c[15])),
                                 Nint((c[15] - std::trunc(c[15])) * 1000.0), Nint(c[16]), Nint(c[17]), c[4]}),
                        kLineWidth));
  if (t > 2.1f) {
    // The text is cut by position: four labels of three characters, then the unit as the 13th. A
    // replacement text must keep this layout.
    const std::string labels = Width(ListText(178, "Lk=Ak=Bk=Rk=m", 13), 13);
    const int type = static_cast<int>(t);
    const std::string typeText =
        Width(type == 3 ? ListText(155, " FeMa-L ", 8) : type == 4 ? ListText(156, " FeMa-Q ", 8)
                                                                    : ListText(157, " FeMa-LQ", 8),
              8);
    const std::string unit = labels.substr(12, 1);
    auto group = [&](int first, float a, float b) {
      return Written("(2(2X,A3,F6.3,A1))", {labels.substr(static_cast<std::size_t>(first), 3), a, unit,
                                              labels.substr(static_cast<std::size_t>(first + 3), 3), b, unit});
    };
    std::string line(80, ' ');
    line.replace(7, 8, typeText);
    // A group is 24 columns wide. Type 5 shows both, at columns 16 and 43; types 3 and 4 show one,
    // at column 16.
    if (type == 3 || type == 5) line.replace(15, 24, Width(group(0, c[21], c[22]), 24));
    if (type == 4) line.replace(15, 24, Width(group(6, c[23], c[24]), 24));
    if (type == 5) line.replace(42, 24, Width(group(6, c[23], c[24]), 24));
    lines.push_back(line.substr(0, kLineWidth));
  }
  return lines;
}

// Returns early without printing if the plan record cannot be read. Otherwise it returns only in
// direct print or after an error, since EndList leaves the program.
void Maausg() {
  Stahlco& r = SharedRecord();
  project::Compos& pos = project::compos();
  PlanRecord plan;
  std::int32_t status = 0;
  Plansl(11, status, plan);
  if (status != 0) return;
  pos.text1 = Text<50>(plan.prstr.view());
  // A plan with fewer than one execution counts as one, so the footer never divides by zero.
  r.Executions = plan.ausf < 1.0f ? 1.0f : plan.ausf;
  PlanSource source;
  PlanHeader header;
  Matiln(2, status, source, header, r.schneide);
  if (status == 0) {
    r.planText2 = header.text2;
    Rumad(status, 0);
  }
  const std::string grade(plan.str[0].view());
  // Holds the counts from the file to the rows the shared arrays are read with.
  const int storageCount = std::clamp(header[3], 0, kMaxRows);
  const int listCount = std::clamp(header[4], 0, kMaxRows);
  const bool storage = header[6] != 0;
  if (status == 0 && storageCount > 0) {
    // Storage rows come first in the plan's file; they are read even when
    // the section is not printed, so that the list rows follow.
    if (!Matl(source, storageCount, kMaxRows, kMaxRows, kStorageColumns, r.MatRows.v.data(),
              r.MatRowNames.n.data()))
      status = 1;
    if (status == 0 && storage) {
      PrintSteelGradeLine(ListText(171, "LAGERMATTEN", 12), grade, status);
      if (status == 0) {
        Control(13, 0);
        // The heading is split after \x81 because the c of the next word would otherwise be read
        // as a hex digit.
        Line(ListText(173, "Pos.    St\x81" "ck  Mattenbezeichn.    L\x84nge Breite Gewicht   Pos.-Gew.", 66));
        Line(ListText(174, std::string(32, ' ') + "   m      m    kg/Stck         kg", 66));
        Blank();
        Control(14, 0);
        // at(i, k) counts from 1 while the formatters index from 0, so column k arrives as c[k -
        // 1].
        float row[kStorageColumns];
        for (int i = 1; i <= storageCount; ++i) {
          for (int k = 1; k <= kStorageColumns; ++k) row[k - 1] = r.MatRows.at(i, k);
          Line(StorageLine(row, r.MatRowNames[i].view()));
        }
        Control(15, 1);
        PrintTotalWeight(plan.gew1, status);
      }
    }
  }
  if (status == 0 && listCount > 0) {
    // The gap between the sections is needed only when the storage section was really printed.
    if (storage && storageCount > 0) {
      Blank();
      Blank();
      Control(9, 7);
    }
    const std::string label = ListText(172, "LISTENMATTEN ", 13);
    // Overwrites the storage rows and their names in the shared record.
    if (!Matl(source, listCount, kMaxRows, kMaxRows, kListColumns, r.MatRows.v.data(), r.MatRowNames.n.data()))
      status = 1;
    if (status == 0) PrintSteelGradeLine(label, grade, status);
    if (status == 0) {
      Control(13, 0);
      Line(ListText(175, "Pos.   St\x81" "ck Mattenbezeichn. aL  DL1   DL2  nl nr ueAn ueEn  L\x84nge", 66));
      Line(ListText(176, "        E.-Gew.  Pos.-Gew.   aQ  DQ1   DQ2  mA mE ueli uere Breite", 66));
      Line(ListText(177, "        kg/Stck         kg   mm   mm    mm          mm   mm      m", 66));
      Blank();
      Control(14, 0);
      float row[kListColumns];
      for (int i = 1; i <= listCount; ++i) {
        for (int k = 1; k <= kListColumns; ++k) row[k - 1] = r.MatRows.at(i, k);
        // The value matches the number of lines ListRowLines returns for this row.
        Control(9, row[2] >= 2.1f && row[2] <= 5.1f ? 3 : 2);
        for (const std::string& l : ListRowLines(row, r.MatRowNames[i].view())) {
          if (l == " ") Blank();
          else Line(l);
        }
        if (i < listCount) Blank();
      }
      Control(15, 1);
      PrintTotalWeight(plan.gew2, status);
    }
  }
  // 4. The end.
  const std::int32_t unit = [] {
    std::int32_t u = 0;
    // Asked before the sketch runs, because the sketch may close the unit and the checks below
    // still need its number.
    project::Zeilzn(5, -1, u, 0, "");
    return u;
  }();
  // The sketch runs only when it is wanted and a step has been installed.
  if (r.schneide.sketch == 1 && OutputRunSteps().sketch) {
    OutputRunSteps().sketch(r.savedPositionNumber, pos.name.view());
    // A sketch that stopped before its weight summary left the unit open.
    if (project::UnitOpen(unit)) Control(2, 0);
  } else {
    Control(2, 0);
  }
  // The plan file is closed even after an error. A failed close becomes the status only if there
  // was none before, so the first error is kept.
  if (source.file) {
    const int c = lfbycl(source.file);
    if (status == 0) status = c;
  }
  // Direct print goes back to the caller and closes just the print unit, without the list end or
  // the program change.
  if (r.schneide.directPrint == 1) {
    std::int32_t s = 0;
    if (status == 0 && project::UnitOpen(unit)) project::CloseUnit(unit, s);
    return;
  }
  if (status == 0) EndList(0, 0);
}

}  // namespace vx::mesh
