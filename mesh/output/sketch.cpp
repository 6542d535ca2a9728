/*
 * Lays the storage rows of a plan out on stock sheets, draws the sheets to plot files and prints
 * the weight they need. Mat7 drives it: it loads the plan, the rows and the mat series, turns them
 * into stock rows and pieces in millimetres and hands both to LayOutSheets. The resulting
 * SheetPlan feeds DrawSheets, which writes pages of up to five sheets, and SummariseWeights, whose
 * total goes into the footer and back into the plan. Drawing goes through one shared plot unit, so
 * a page must be finished before the next one starts.
 */
#include "mesh/output/sketch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "mesh/files/lfby.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/output/drawing_records.h"
#include "mesh/output/list_frame.h"
#include "platform/tessera/tessera.h"
#include "project/bconf.h"
#include "project/position_files.h"
#include "project/printlist.h"
#include "project/records.h"
#include "project/units.h"
#include "runtime/fformat.h"

namespace vx::mesh {

namespace {

constexpr int kSheetsPerPage = 5;
constexpr int kLargestPage = 899;  // the drawing kinds 101 to 999
// Five columns 3.65 apart starting at 0.5 put the last one at 15.1 and leave it 2.65 up to the
// page edge. kTop is the room below the sheets, where the legend goes, and kBottom the room above
// them.
constexpr float kLeft = 0.5f, kTop = 2.5f, kBottom = 1.5f, kPageWidth = 17.75f, kColumn = 3.65f;
const std::string kRule68(68, '-');

std::string Written(std::string_view format, std::initializer_list<fmt::Value> values) {
  const auto w = fmt::Write(format, values);
  return w.records.empty() ? std::string() : w.records.front();
}

std::string TrimRight(std::string s) {
  s.erase(TrimmedLength(s));
  return s;
}

void Control(std::int32_t code, std::int32_t value, std::string_view text = " ") {
  std::int32_t r = 0;
  project::Zeilzn(code, value, r, static_cast<std::int32_t>(text.size()), text);
}

void PrintLine(const std::string& s) { project::Fnwz7(static_cast<std::int32_t>(s.size()), s); }

std::int32_t Nint(double v) { return static_cast<std::int32_t>(std::lround(v)); }

// The column counts from 1 and must not be 0: column 44 overwrites from index 43. A base that is
// too short is first filled with blanks.
std::string WithColumns(std::string base, std::size_t column, std::string_view s) {
  if (base.size() < column - 1 + s.size()) base.resize(column - 1 + s.size(), ' ');
  base.replace(column - 1, s.size(), s);
  return base;
}

}  // namespace

// Index i holds text 432 + i, and the callers rely on that order: 8 and 9 are the column titles,
// 10 the total's label and 11 the unit. The last five entries stay empty.
SketchTextLines SketchTexts() {
  struct T {
    std::int32_t number, max;
    std::string text;
  };
  const T t[15] = {
      {432, 40, "Schneideskizzenaufbau"},
      {433, 30, "LAGERMATTEN"},
      {434, 30, "      M A T T E N L I S T E"},
      {435, 12, "SEITE:"},
      {436, 40, "      PROJEKT:"},
      {437, 24, " PLANNUMMER: "},
      {438, 14, "      BAUTEIL:"},
      {439, 16, "      STAHL BST  "},
      {440, 67, WithColumns(" St\x81" "ck   Mattenbezeichn.    L\x84nge  Breite  ", 44, "E-Gewicht   G-Gewicht")},
      {441, 67, WithColumns(std::string(30, ' ') + "m       m     ", 45, "kg/Stck        kg")},
      {442, 40, "Gesamtgewicht (nach Schneideskiz.) BST "},
      {443, 4, " kg"},
      {444, 10, "POS.: "},
      {445, 30, "Stapellauf"},
      {446, 25, "(nach Schneideskizze)"},
  };
  SketchTextLines lines;
  for (int i = 0; i < 15; ++i) {
    const std::string text = t[i].number == 439 ? t[i].text.substr(0, 16) : t[i].text;
    lines[static_cast<std::size_t>(i)] = ListText(t[i].number, text, t[i].max);
  }
  for (int i = 15; i < 20; ++i) lines[static_cast<std::size_t>(i)] = std::string();
  return lines;
}

// The series table counts its rows from 1. Without special lengths the special field is 0,
// whatever column 14 holds.
std::vector<StockRow> SketchStockRows(const SketchSeries& s, bool specialLengths) {
  std::vector<StockRow> rows;
  for (int r = 1; r <= s.count; ++r) {
    StockRow row;
    row.designation = s.table.names[r].str();
    row.mat = s.table.values.at(r, 1) == 1.0f;
    row.length = ToMillimetres(s.table.values.at(r, 4));
    row.width = ToMillimetres(s.table.values.at(r, 5));
    row.special = specialLengths ? ToMillimetres(s.table.values.at(r, 14)) : 0.0f;
    row.sectionLong = s.table.values.at(r, 6);
    row.sectionCross = s.table.values.at(r, 7);
    rows.push_back(row);
  }
  return rows;
}

std::vector<LayoutPiece> SketchPieces(const StorageRowTable& rows, const NameTable<kMaxRows>& names, int count) {
  std::vector<LayoutPiece> pieces;
  for (int i = 1; i <= count; ++i) {
    LayoutPiece p;
    p.designation = names[i].str();
    p.mat = rows.at(i, 3) == 1.0f;
    p.position = rows.at(i, 1);
    p.quantity = rows.at(i, 2);
    p.length = ToMillimetres(rows.at(i, 4));
    p.width = ToMillimetres(rows.at(i, 5));
    pieces.push_back(p);
  }
  return pieces;
}

// Name and grade are cut or filled to 16 characters, so the grade starts in column 43 whatever the
// length of the name.
std::string SketchTitleLine(std::string_view positionName, std::string_view steelGrade) {
  std::string name(positionName.substr(0, std::min<std::size_t>(positionName.size(), 16)));
  name.resize(16, ' ');
  std::string grade(steelGrade.substr(0, std::min<std::size_t>(steelGrade.size(), 16)));
  grade.resize(16, ' ');
  return TrimRight("LAGERMATTEN  " + name + "  STAHLGUETE " + grade);
}

// Works in two passes: the first collects weights and counts per series row, the second formats
// them. Series rows with 1 in column 1 are weighed from the sheets of the layout, those with 0
// from the storage rows, and other values add nothing. A series row can give two lines, special
// length first, and one without weight gives none.
WeightSummary SummariseWeights(const SheetPlan& plan, const SketchSeries& series, const StorageRowTable& rows,
                               const NameTable<kMaxRows>& names, int rowCount) {
  // Per series row: weight and count from the standard length, count,
  // length and weight from a special length.
  struct Acc {
    double standardWeight = 0, standardCount = 0, specialCount = 0, specialLength = 0, specialWeight = 0;
  };
  WeightSummary out;
  const SeriesValues& v = series.table.values;
  std::vector<Acc> acc(static_cast<std::size_t>(std::max(series.count, 0)));
  for (int m = 1; m <= series.count; ++m) {
    Acc& a = acc[static_cast<std::size_t>(m - 1)];
    const Name& d = series.table.names[m];
    const double weight = v.at(m, 3);
    const double sl = ToMillimetres(v.at(m, 4)), sw = ToMillimetres(v.at(m, 5));
    if (v.at(m, 1) == 1.0f) {
      for (const Sheet& s : plan.sheets) {
        if (!(Name(s.designation) == d)) continue;
        double ws, wn;
        if (v.at(m, 2) == 1.0f) {
          // A 1 in column 2 makes the weight one per square metre, otherwise it is per metre of
          // length. At 3 kg per square metre, two sheets of 6000 by 2300 mm give 3 * 6000 * 2300 *
          // 2 / 1000 / 1000 = 82.8 kg.
          ws = weight * s.length * s.width * s.count / 1000.0 / 1000.0;
          wn = weight * sl * sw * s.count / 1000.0 / 1000.0;
        } else {
          ws = weight * s.length * s.count / 1000.0;
          wn = weight * sl * s.count / 1000.0;
        }
        if (s.length == static_cast<float>(sl)) {
          // Each sheet entry is rounded to hundredths before it is added, so the total is a sum of
          // rounded weights: 12.346 becomes 1234.6, then 1235.1, cut to 1235, giving 12.35.
          a.standardWeight += std::trunc(wn * 100.0 + 0.5) / 100.0;
          a.standardCount += s.count;
        } else {
          a.specialWeight += std::trunc(ws * 100.0 + 0.5) / 100.0;
          a.specialCount += s.count;
          a.specialLength = s.length / 1000.0;
        }
      }
    } else if (v.at(m, 1) == 0.0f) {
      for (int r = 1; r <= rowCount; ++r) {
        // The row's own flag must be 0 as well, so a mat with the same designation is not counted
        // here.
        if (!(names[r] == d) || rows.at(r, 3) != 0.0f) continue;
        a.standardWeight += static_cast<double>(rows.at(r, 2)) * rows.at(r, 4) * weight;
        a.standardCount += rows.at(r, 2);
      }
    }
  }
  for (int m = 1; m <= series.count; ++m) {
    const Acc& a = acc[static_cast<std::size_t>(m - 1)];
    const std::string d = series.table.names[m].str();
    const float flag = v.at(m, 1);
    const float length = v.at(m, 4), width = v.at(m, 5);
    // The weight carries the count as a factor, so a weight other than 0 also keeps the division
    // below from meeting a count of 0.
    if (a.specialWeight != 0) {
      out.lines.push_back(Written("(I6,3X,A16,1X,F7.3,1X,F7.3,3X,F8.2,2X,F10.2)",
                                  {static_cast<std::int32_t>(a.specialCount), std::string_view(d),
                                   a.specialLength, width, a.specialWeight / a.specialCount, a.specialWeight}));
      out.total += a.specialWeight;
    }
    if (a.standardWeight != 0) {
      const double per = a.standardCount != 0 ? a.standardWeight / a.standardCount : 0.0;
      // True for series rows with flag 0, which have no width to show; 7X takes the place of F7.3
      // so that the weights stay in their columns.
      if (flag - 0.001f < 0)
        out.lines.push_back(Written("(I6,3X,A16,1X,F7.3,1X,7X,3X,F8.2,2X,F10.2)",
                                    {static_cast<std::int32_t>(a.standardCount), std::string_view(d), length, per,
                                     a.standardWeight}));
      else
        out.lines.push_back(Written("(I6,3X,A16,1X,F7.3,1X,F7.3,3X,F8.2,2X,F10.2)",
                                    {static_cast<std::int32_t>(a.standardCount), std::string_view(d), length, width,
                                     per, a.standardWeight}));
      out.total += a.standardWeight;
    }
  }
  return out;
}

// The total is for one execution and is rounded before it is multiplied: 1234.567 becomes 1234.57,
// and three executions add a line with 3703.71. The count of executions is cut to a whole number.
std::vector<std::string> WeightFooterLines(double total, float executions, const SketchTextLines& texts) {
  std::vector<std::string> lines;
  lines.push_back(kRule68);
  const double t = std::trunc(total * 100.0 + 0.5) / 100.0;
  const std::int32_t e = static_cast<std::int32_t>(executions);
  const std::string kg = (texts[11] + "   ").substr(0, 3);
  if (e == 1) {
    // The amount starts after 54 characters in all three formats: 34 + 20 here, 35 + 19 and 33 + 4
    // + 17 below. Changing one width shifts that line against the others.
    lines.push_back(Written("(A34,20X,F10.2,A3)", {(texts[10] + std::string(34, ' ')).substr(0, 34), t, kg}));
  } else {
    lines.push_back(Written("(A35,A19,F10.2,A3)",
                            {"Gesamtgewicht (nach Schneideskiz.) ", " 1 Ausf\x81hrung      ", t, kg}));
  }
  lines.push_back(kRule68);
  if (e > 1) {
    std::string l = Written("(33X,I4,A17,F10.2,A3)", {e, " Ausf\x81hrungen    ", t * e, kg});
    l.resize(68, ' ');
    lines.push_back(l);
  }
  return lines;
}

// The number covers all executions: 2 executions of 3 sheets of "Q188" give "  6 Q188".
std::string SheetLabel(float executions, std::int32_t count, std::string_view designation) {
  const std::int32_t n = static_cast<std::int32_t>(executions) * count;
  const std::string d(Trimmed(designation.substr(0, std::min<std::size_t>(designation.size(), 15))));
  return TrimRight(Written("(I3)", {n}) + " " + d);
}

std::string LegendLine(float position, float lengthMetres, float widthMetres) {
  return TrimRight(Written("(I4,'-',F4.2,'/',F4.2)",
                           {static_cast<std::int32_t>(position), lengthMetres, widthMetres}));
}

namespace {

struct Page {
  Text<14> name;
  float height = 0;
  bool open = false;
};

// The page is as high as its longest sheet plus the margins, so a longest sheet of 6 m gives 6 +
// 1.5 + 2.5 = 10. One metre of mat is drawn as one centimetre; the divisions by 2.54 turn
// centimetres into inches. If no file can be had, page.open stays false and the page's sheets are
// passed over.
void StartPage(const SheetPlan& plan, std::size_t first, int pageNumber, Page& page, float& tallest) {
  tallest = 0;
  for (std::size_t t = first; t < first + kSheetsPerPage && t < plan.sheets.size(); ++t)
    tallest = std::max(tallest, plan.sheets[t].length / 1000.0f);
  page.height = tallest + kBottom + kTop;
  std::int32_t unit = 0, status = 0, pathLength = 0;
  Text<80> path;
  project::Pofnz(pageNumber, page.name, 1, unit, status, path, pathLength);
  page.open = status == 0;
  if (!page.open) return;
  Plmetaa(unit, 0);
  PlWriteLine("Anfang       ");
  PlWriteLine(ListReal(0.0f) + " " + ListReal(0.0f));
  PlPage(kPageWidth / 2.54f, page.height / 2.54f);
  PlWindow(0.0f, kPageWidth, 0.0f, page.height);
  PlWriteLine("91");
  PlWriteLine("0");
  PlCharacterSize(0.7f, 0.7f, 0.0f);
  PlPen(3);
}

// Closes the page's file and writes its list reference in the sequence.
void FinishPage(Page& page, int sequence) {
  // Lets DrawSheets call this at its end without knowing whether a page is still open.
  if (!page.open) return;
  std::int32_t s = 0;
  project::CloseUnit(PLOTT().unit, s);
  page.open = false;
  // The page height in print lines at six per inch, with 1 added so that a part line counts: a
  // height of 10 gives 23.6 + 1, cut to 24.
  const std::int32_t n = static_cast<std::int32_t>(page.height / 2.54f * 6.0f + 1.0f);
  const std::string t = TrimRight("77 0 2 " + (Written("(I2)", {n}) + " ").substr(0, 3) + " 0");
  const std::string f(page.name.view().substr(0, 11));
  const char* frame = "2 23 78 2 25 80";
  Control(15, 0);
  // The sequences differ in the order of the control codes and in the last one. Sequence 1 ends a
  // page followed at once by another, 2 the page that completes ten sheets, and 3 a last page that
  // does not.
  if (sequence == 1) {
    Control(27, 5, t);
    Control(27, 5, frame);
    Control(27, 99);
    Control(9, n);
    Control(27, n);
  } else if (sequence == 2) {
    Control(27, 5, frame);
    Control(27, 5, t);
    Control(27, 99);
    Control(9, n);
    Control(24, n);
  } else {
    Control(9, n);
    Control(27, 5, frame);
    Control(27, 5, t);
    Control(27, 99);
    Control(24, n);
  }
  Control(25, 0, f);
}

void Write(float x, float y, const std::string& text) {
  PlMove(x, y);
  PlText(static_cast<std::int32_t>(text.size()), text);
}

void DrawSheet(const Sheet& s, std::size_t index, float tallest, float executions) {
  const float x0 = static_cast<float>(index % kSheetsPerPage) * kColumn + kLeft;
  // All sheets of a page hang from the same top line. The longest reaches down to kTop, so no
  // sheet runs into the legend.
  const float y0 = tallest + kTop;
  const float w = s.width / 1000.0f, h = s.length / 1000.0f;  // the frame at the sheet's true length
  PlMove(x0, y0);
  PlDraw(x0 + w, y0);
  PlDraw(x0 + w, y0 - h);
  PlDraw(x0, y0 - h);
  PlDraw(x0, y0);
  Write(x0, y0 + 0.5f, SheetLabel(executions, s.count, s.designation));
  int legend = 0;
  for (int j = 0; j < kStripsPerSheet; ++j) {
    const SheetStrip& st = s.strips[static_cast<std::size_t>(j)];
    // The first empty strip ends the sheet, so used strips must stand without gaps at the front.
    if (st.empty()) break;
    const float a = st.length / 1000.0f, b = st.width / 1000.0f;
    const float u = st.offsetAlong / 1000.0f, v = st.offsetAcross / 1000.0f;
    const int p = static_cast<int>(st.countAlong), q = static_cast<int>(st.countAcross);
    for (int e = 1; e <= p; ++e) {
      for (int f = 1; f <= q; ++f) {
        // The strip is repeated q times to the right and p times downwards from its offset, each
        // copy touching the one before.
        const float xl = x0 + v + static_cast<float>(f - 1) * b, xr = xl + b;
        const float yt = y0 - u - static_cast<float>(e - 1) * a, yb = yt - a;
        PlMove(xl, yt);
        PlDraw(xr, yt);
        PlDraw(xr, yb);
        PlDraw(xl, yb);
        PlDraw(xl, yt);
        const std::int32_t pos = Nint(st.position);
        const char* fmt = pos >= 1000 ? "(I4)" : pos >= 100 ? "(I3)" : pos >= 10 ? "(I2)" : "(I1)";
        Write(xl + 0.1f, yt - 0.3f, Written(fmt, {pos}));
      }
    }
    bool earlier = false;
    for (int k = 0; k < j; ++k) earlier = earlier || s.strips[static_cast<std::size_t>(k)].position == st.position;
    // Each position is listed once, however many strips carry it. Lines are 0.5 apart below kTop,
    // at 2.0, 1.5, 1.0, 0.5 and 0, so a sixth would fall below the page.
    if (!earlier && legend < 5) {
      Write(x0, kTop - static_cast<float>(legend + 1) * 0.5f, LegendLine(st.position, a, b));
      ++legend;
    }
  }
}

}  // namespace

bool DrawSheets(const SheetPlan& plan, float executions) {
  const std::size_t n = plan.sheets.size();
  // Tested before any file is opened, so a layout that is too large leaves no partial set of
  // drawings. The division rounds up: 11 sheets need (11 + 4) / 5 = 3 pages.
  if ((n + kSheetsPerPage - 1) / kSheetsPerPage > kLargestPage) {
    tessera::Error_Message("Die Schneideskizze braucht mehr als " + std::to_string(kLargestPage) +
                           " Zeichnungsseiten; es werden keine Zeichnungen geschrieben.");
    return false;
  }
  Page page;
  float tallest = 0;
  int pageNumber = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t t = i + 1;
    const std::size_t g = t % 10;
    // With 12 sheets, sheet 1 starts page 1, sheet 6 closes it with sequence 1 and starts page 2,
    // sheet 10 closes that with sequence 2, sheet 11 starts page 3, and the call after the loop
    // closes it with sequence 3. With exactly 10 sheets that last call finds no open page.
    if (g == 1 || g == 6) {
      if (g == 6) FinishPage(page, 1);
      StartPage(plan, i, ++pageNumber, page, tallest);
    }
    if (page.open) DrawSheet(plan.sheets[i], i, tallest, executions);
    if (g == 0) FinishPage(page, 2);
  }
  FinishPage(page, 3);
  return true;
}

void Mat7(std::int32_t number, std::int32_t /*unused*/, std::string_view name) {
  (void)number;
  Stahlco& r = SharedRecord();
  PlanRecord plan;
  std::int32_t status = 0;
  Plansl(11, status, plan);
  if (status != 0) return;
  project::SetPrintHeader(2, 37, plan.prstr.view());
  const std::string grade(plan.str[0].view());
  const float executions = plan.ausf;

  PlanSource source;
  PlanHeader header;
  // Matiln works on a copy, so the flags in the shared record keep their values.
  SchneideFlags flags = r.schneide;
  Matiln(2, status, source, header, flags);
  if (status != 0) return;
  project::SetPrintHeader(3, 37, header.text2.view());
  // A negative count becomes 0 and ends the method; a count above kMaxRows is cut to what the
  // tables hold.
  const int rowCount = std::clamp(header[3], 0, kMaxRows);
  if (rowCount == 0) return;
  auto rows = std::make_unique<StorageRowTable>();
  auto names = std::make_unique<NameTable<kMaxRows>>();
  const bool read = Matl(source, rowCount, kMaxRows, kMaxRows, kStorageColumns, rows->v.data(), names->n.data());
  // Closed before the result is tested, so a failed read releases the file too.
  if (source.file) lfbycl(source.file);
  if (!read) return;
  const SketchTextLines texts = SketchTexts();

  // The plan's storage-mat series, cleared before each load.
  auto series = std::make_unique<SketchSeries>();
  IndexRecord index;
  Infml(status, index, plan.qr + 1);
  bool special = r.schneide.specialLength == 1;
  if (status == 0 && special) {
    int count = 0, s = 0;
    // Sondml and Tabml fill the same table, so after a failure it must be cleared here, before
    // Tabml loads the series. The sketch then goes on with standard lengths; only status 1 brings
    // a message.
    Sondml(kSuiteSlot, plan.qr, count, s, series->table);
    if (s == 1) {
      tessera::Error_Message("Zur Lagermattenreihe " + std::to_string(plan.qr) +
                             " gibt es keine Sonderl\x84ngen; die Schneideskizze wird ohne Sonderl\x84ngen erstellt.");
    }
    if (s != 0) {
      special = false;
      series->table = SeriesTableData();
    }
  }
  if (status == 0) {
    series->count = index.count;
    Tabml(kSuiteSlot, plan.qr, index.count, 7, status, series->table);
  }
  std::int32_t unit = 0;
  project::Zeilzn(12, 1, unit, 0, "");
  project::Zeilzn(5, -1, unit, 0, "");
  if (status != 0) return;

  Fnwz6(1, " ");
  Control(30, 0, "SCHNEIDESKIZZE");
  Control(28, 1);

  // The layout.
  const std::string title = SketchTitleLine(name, grade);
  Control(13, 0);
  PrintLine(title);
  Control(14, 0);
  const SheetPlan layout =
      LayOutSheets(SketchStockRows(*series, special), SketchPieces(*rows, *names, rowCount), special);
  for (const UncutPiece& u : layout.uncut) PrintLine(UncutPieceLine(u));
  // The result is not needed: with too many pages the drawings are left out, but the weight
  // summary is still printed.
  DrawSheets(layout, executions);

  // The weight summary.
  Fnwz6(1, " ");
  Fnwz6(1, " ");
  Control(30, 0, "GESAMTGEWICHT NACH SCHNEIDESKIZZE");
  PrintLine(kRule68);
  PrintLine(title);
  Control(9, 12);
  PrintLine(std::string(10, ' '));
  Control(13, 0);
  PrintLine(TrimRight(texts[8]));
  PrintLine(TrimRight(texts[9]));
  PrintLine(kRule68);
  Control(14, 0);
  PrintLine(std::string(10, ' '));
  // Takes the same layout that was drawn, so the mat weights belong to the sheets shown.
  const WeightSummary summary = SummariseWeights(layout, *series, *rows, *names, rowCount);
  for (const std::string& l : summary.lines) PrintLine(l);
  Control(15, 0);
  Control(9, 4);
  PrintLine(std::string(10, ' '));
  for (const std::string& l : WeightFooterLines(summary.total, executions, texts)) PrintLine(l);
  Control(2, 0);
  std::int32_t s = 0;
  if (project::UnitOpen(unit)) project::CloseUnit(unit, s);

  // The plan keeps the weight of one execution, without the footer's rounding of the total. The
  // list is already printed by now, so a failed write only brings a message.
  plan.d4 = summary.total;
  Plansl(-11, status, plan);
  if (status != 0)
    tessera::Error_Message("Das Gewicht der Schneideskizze konnte nicht in den Plan geschrieben werden.");
}

}  // namespace vx::mesh
