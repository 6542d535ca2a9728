// The editors of a storage-mat and a list-mat series: a paged table of the
// series' mats after the name and target number of the series.
#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/quantities.h"
#include "mesh/screen/input_helpers.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/table_page.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "mesh/series/series_rules.h"
#include "project/menu/position_menu.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

std::string Formatted(std::string_view format, float v) {
  const bool integer = !format.empty() && (format[0] == 'I' || format[0] == 'i');
  const std::string f = "(" + std::string(format) + ")";
  fmt::Written w = integer ? fmt::Write(f, {static_cast<std::int32_t>(std::lround(v))}) : fmt::Write(f, {v});
  return w.records.empty() ? std::string() : w.records[0];
}

void Show(std::int32_t column, std::int32_t row, std::string_view format, float v) {
  const std::string s = Formatted(format, v);
  Fnw(column, row, static_cast<std::int32_t>(s.size()), s);
}

void Blanks(std::int32_t column, std::int32_t row, std::int32_t n) {
  // A width of 0 or less draws nothing; a negative one would turn into a huge string length.
  if (n > 0) Fnw(column, row, n, std::string(static_cast<std::size_t>(n), ' '));
}

void Label(std::int32_t number, std::int32_t column, std::int32_t row, std::string_view text) {
  FnwhSetText(number, static_cast<std::int32_t>(text.size()));
  Fnwhx(column, row, static_cast<std::int32_t>(text.size()), text);
}

// A number field with its help text; a range when max >= min.
float NumberField(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t help,
                  std::int32_t& code, float min = 1.0f, float max = 0.0f, bool yesNo = false) {
  // The help text is passed through the shared pull-down record as a negative number and must be
  // set before the editor starts. The default limits, 1 and 0, mean no range check. The present
  // value is also the default, and the result counts only when code is 0.
  mpull().MessageNumber = -help;
  if (yesNo) mpull().yesNo = 1;
  float result = value;
  std::int32_t fl = static_cast<std::int32_t>(format.size());
  if (max >= min) {
    Numei1(column, row, fl, format, value, value, code, 2, result, min, max);
  } else {
    char unused[1] = {' '};
    input::Fne(column, row, fl, format, value, 'N', value, "", code, 2, result, unused);
  }
  return result;
}

// The designation field: the typed text in upper case; false when the
// field did not return a value.
bool DesignationField(std::int32_t column, std::int32_t row, const Name& shown, std::int32_t help,
                      std::int32_t& code, Name& typed, bool& converted) {
  mpull().MessageNumber = -help;
  char text[16];
  float unused = 0;
  input::Fne(column, row, 16, shown.view(), 0, 'A', 0, "", code, 2, unused, text);
  if (code != 0) return false;
  // The field returns exactly 16 characters without an end mark, hence the explicit length.
  typed = Name(std::string_view(text, 16));
  std::int32_t up = 0;
  Rmstr(16, std::span<char>(typed.data(), 16), up);
  // Tells the caller that the screen may still show small letters and needs redrawing.
  converted = up != 0;
  return true;
}

bool BadName(const Name& n) {
  std::int32_t place = 0;
  menu::Posz(n.view(), 16, place);
  return place > 0;
}

// The row being edited is left out, so keeping its own name is no duplicate. 0 means no other row
// has the name.
int OtherRowWith(const SeriesTableData& t, int count, int row, const Name& n) {
  for (int k = 1; k <= count; ++k)
    if (k != row && t.names[k] == n) return k;
  return 0;
}

// Reads index record itab + 1; false when it cannot be read.
bool ReadIndex(std::int32_t itab, IndexRecord& rec) {
  int status = 0;
  Infml(status, rec, IndexRecordOf(itab));
  return status == 0;
}

// Writes the index record of a saved series and takes it into the index and
// the occupancy; false when the record could not be written.
bool SaveIndex(SeriesKind kind, const NameEntry& e, int count, std::string& occupancy) {
  // The record is written first; the index in memory and the occupancy text change only when that
  // succeeded.
  IndexRecord rec;
  rec.key = SeriesKey(kind, e.itabfd);
  rec.name = e.name;
  rec.count = count;
  rec.selector = e.itabfd;
  int status = 0;
  Infms(status, rec, IndexRecordOf(Itab(kind, e.itabfd)));
  if (status != 0) return false;
  Stahlco& r = SharedRecord();
  (kind == SeriesKind::kStorage ? r.seriesIndex.storageNames : r.seriesIndex.listNames)[e.itabfd] = e.name;
  // The occupancy changes only when the series is saved under another number than the one it was
  // opened with, which includes a new series.
  if (e.itabfd != ItabNumber(e.itab)) OccupancyAfterSave(occupancy, kind, e.itabfd);
  return true;
}

// The name entry, then the pages; returns the code the pages were left
// with (3 = leave without saving).
std::int32_t RunEditor(NameEntry& e, const std::string& occupancy, const NameTable<kSeriesPerKind>& names,
                       TablePage& page) {
  // Each round draws the page, asks for the name and then runs the table. Codes 2 and 5 from the
  // name entry, and 5 from the table, start the round again with the edited rows still in place.
  for (;;) {
    // The page is shown while the name is entered.
    if (page.heading) page.heading();
    for (int row = 1; row <= std::min(*page.count, page.rowsPerPage); ++row)
      page.drawRow(row, page.firstLine + (row - 1) * page.linesPerRow);
    std::int32_t code = 0;
    Zede3n(e, occupancy, names, code);
    if (code == 3) return 3;
    if (code == 2 || code == 5) continue;
    const std::int32_t c = RunTablePage(page);
    if (c == 5) continue;  // back from the first line: the name again
    return c;
  }
}

void SeriesNumber(const NameEntry& e, int column) {
  // One digit is shown, so number 10 appears as 0.
  Fnw(column, 2, 1, std::string(1, static_cast<char>('0' + (e.itabfd % 10))));
}

}  // namespace

// ---- Storage-mat series ----------------------------------------------------

void Zede3m(std::int32_t itab, std::string& occupancy) {
  // Loads the series or sets up one default row, runs the name entry and the table, then tidies
  // and writes the result. The rows are edited directly in the shared SeriesTable; the callbacks
  // refer to locals of this function and are used only while it runs.
  Stahlco& r = SharedRecord();
  SeriesTableData& t = r.SeriesTable;
  SeriesValues& v = t.values;
  std::int32_t count = 1;
  if (itab != 0) {
    IndexRecord rec;
    if (!ReadIndex(itab, rec)) return;
    count = rec.count;
    int status = 0;
    Tabml(kSuiteSlot, itab, count, 0, status, t);
    if (status != 0) return;
  } else {
    SetStorageRowDefaults(v, t.names[1], 1);
    SeriesFormFlag() = 2;
  }
  // Rows behind the series are emptied, since the shared table may hold a longer series from
  // before.
  t.clearFrom(count + 1);
  NameEntry e;
  e.itab = itab;
  e.kind = SeriesKind::kStorage;
  e.left = 4;
  if (!Zede3nPrepare(e, occupancy, r.seriesIndex.storageNames)) return;

  const int x = 4;
  auto isMat = [&](int row) { return v.at(row, sm::kMatFlag) >= 0.5f; };
  // Draws from the stored values, so it can be called after any change. A row counts as empty only
  // when both its name is blank and its short number is 0.
  auto drawRow = [&](int row, int line) {
    Fnw(x, line, 16, t.names[row].view());
    if (t.names[row].blank() && v.at(row, sm::kShortNo) == 0.0f) {
      Blanks(x + 17, line, 60);
      return;
    }
    if (v.at(row, sm::kShortNo) != 0.0f) Show(x + 17, line, "I5", v.at(row, sm::kShortNo));
    else Blanks(x + 17, line, 5);
    Fnw(x + 23, line, 1, isMat(row) ? "J" : "N");
    Fnw(x + 25, line, 1, v.at(row, sm::kGroup) > 0.01f ? "1" : "0");
    Fnw(x + 27, line, 1, isMat(row) ? (v.at(row, sm::kPerSquareMetre) >= 0.5f ? "J" : "N") : "N");
    Show(x + 29, line, "F7.3", v.at(row, sm::kWeight));
    Show(x + 37, line, "F6.3", v.at(row, sm::kLength));
    if (isMat(row)) Show(x + 44, line, "F6.3", v.at(row, sm::kWidth));
    else Blanks(x + 44, line, 6);
    Show(x + 51, line, "F5.3", v.at(row, sm::kOverlapLong));
    Show(x + 57, line, "F5.3", v.at(row, sm::kOverlapTrans));
    if (isMat(row)) {
      Show(x + 63, line, "F5.2", v.at(row, sm::kAsLong));
      Show(x + 69, line, "F5.2", v.at(row, sm::kAsTrans));
    } else {
      // Cells without a value for this kind of row are overwritten with blanks, or the old figures
      // would stay on the screen after the flag changes.
      Blanks(x + 63, line, 11);
    }
  };

  TablePage page;
  page.rowsPerPage = 18;
  page.linesPerRow = 1;
  page.firstLine = 6;
  // The page reads the count through this pointer, so rows added by append are seen at once.
  page.count = &count;
  page.maxRows = kSeriesRows;
  page.designationField = 0;
  page.heading = [&] {
    input::Eas();
    Label(itab != 0 ? 282 : 299, 3, 2, itab != 0 ? "Lagermattenreihe" : "Neue Lagerreihe");
    Label(293, 40, 2, "Nr.");
    Fnw(x + 19, 2, 16, e.name.view());
    SeriesNumber(e, x + 40);
    Label(296, 4, 3, "Mattenbezeichn.  Kurz- Matte Gewicht  L\x84""nge Breite \x9A""berD \x9A""berD   as    as ");
    Label(297, 4, 4, "                  bez. Grp.    kg/m2               l\x84""ngs quer    III   <->");
    Label(298, 4, 5, "                  Zahl kg/m2  (kg/m)    (m)    (m)   (m)   (m) cm2/m cm2/m");
  };
  page.drawRow = drawRow;
  page.quantityZero = [&](int row) { return t.names[row].blank(); };
  page.append = [&] { count = AppendStorageRow(t, count); };
  page.remove = [](int) {};

  auto lineOf = [&](int row) { return 6 + (row - 1) % 18; };
  // 1 designation.
  page.fields.push_back({nullptr, [&](int row, int line, std::int32_t& code, std::int32_t) -> FieldResult {
    Name typed;
    bool converted = false;
    if (!DesignationField(x, line, t.names[row], 50, code, typed, converted)) return {};
    // A blank name empties the row. The number goes to 0 as well, because drawRow would otherwise
    // still treat the row as filled.
    if (typed.blank()) {
      t.names[row] = Name();
      v.at(row, sm::kShortNo) = 0.0f;
      Blanks(x, line, 16);
      Blanks(x + 17, line, 60);
      return {After::kEndRow};
    }
    // A name with a character that is not accepted is dropped and the old one drawn again.
    if (BadName(typed)) {
      Fnw(x, line, 16, t.names[row].view());
      return {};
    }
    if (typed == t.names[row]) {
      if (converted) Fnw(x, line, 16, typed.view());
      return {};
    }
    // Names must be unique within the series. The row is still unchanged here, so the repeated
    // entry starts from the old name.
    if (OtherRowWith(t, count, row, typed) != 0) {
      StamskMessage(21, 0);
      return {After::kAgain};
    }
    const int old = static_cast<int>(v.at(row, sm::kShortNo));
    const DerivedNumber d = DeriveRowNumber(typed.view(), old);
    if (d.noReading) StamskMessage(22, 0);
    v.at(row, sm::kShortNo) = static_cast<float>(d.number);
    // Both cross-sections start from the number: 513 gives 5.13. The sign is dropped, so -257
    // gives 2.57.
    v.at(row, sm::kAsLong) = v.at(row, sm::kAsTrans) = std::abs(static_cast<float>(d.number)) / 100.0f;
    // 0 and 9999, with either sign, may occur more than once and are not searched for. A duplicate
    // of a derived number only brings a message, whereas one typed into the number field is
    // refused.
    if (std::abs(d.number) != 9999 && d.number != 0) {
      int found = 0;
      Kontp(count, kSeriesRows, 1, row, found, static_cast<float>(d.number), v.column(1));
      if (found != 0) StamskMessage(64, 0);
    }
    // The name is stored only after all tests, and the row is then drawn with the values derived
    // from it.
    t.names[row] = typed;
    v.at(row, sm::kGroup) = 1.0f;
    v.at(row, sm::kNewMarker) = 0.0f;
    drawRow(row, lineOf(row));
    return {};
  }});
  // 2 the short-designation number.
  auto remembered = std::make_shared<float>(0.0f);
  // Rows with number 0 have no number field to edit.
  page.fields.push_back({[&](int row) { return v.at(row, sm::kShortNo) != 0.0f; },
                         [&, remembered](int row, int line, std::int32_t& code, std::int32_t arrived) -> FieldResult {
    const float before = v.at(row, sm::kShortNo);
    if (arrived == 2) *remembered = before;
    const float n = NumberField(x + 17, line, "I5", before, 51, code, -9999.0f, 99999.0f);
    if (code != 0) return {};
    if (arrived == 2 && n == *remembered) return {};
    // An unchanged number skips the tests below, so a duplicate derived from the name does not
    // hold the user in this field.
    if (n == before) return {};
    // Zero marks a row without a number and cannot be typed as one.
    if (n == 0.0f) {
      StamskMessage(23, 0);
      return {After::kAgain};
    }
    int found = 0;
    Kontp(count, kSeriesRows, 1, row, found, n, v.column(1));
    if (found != 0) {
      StamskMessage(24, 0);
      return {After::kAgain};
    }
    v.at(row, sm::kShortNo) = n;
    return {};
  }});
  // 3 the mat flag.
  page.fields.push_back({nullptr, [&](int row, int line, std::int32_t& code, std::int32_t) -> FieldResult {
    const float before = isMat(row) ? 1.0f : 0.0f;
    const float f = NumberField(x + 23, line, "F1.0", before, 52, code, 1.0f, 0.0f, true);
    if (code != 0 || f == before) return {};
    // The flag decides which cells the row has, so the whole row is drawn again. The edit goes on
    // at position 3 of page.fields, counted from 0, which is the first entry of kPlain.
    SetStorageMatFlag(v, row, f);
    drawRow(row, line);
    return {After::kGoto, 3};
  }});
  // The offsets count from x and must match those in drawRow, or the field would open beside the
  // drawn value.
  struct Plain { int column; int offset; const char* format; int help; bool matOnly; bool yesNo; };
  static constexpr Plain kPlain[] = {
      {sm::kPerSquareMetre, 27, "F1.0", 52, true, true}, {sm::kWeight, 29, "F7.3", 53, false, false},
      {sm::kLength, 37, "F6.3", 33, false, false},       {sm::kWidth, 44, "F6.3", 33, true, false},
      {sm::kOverlapLong, 51, "F5.3", 43, false, false},  {sm::kOverlapTrans, 57, "F5.3", 43, false, false},
      {sm::kAsLong, 63, "F5.2", 54, true, false},        {sm::kAsTrans, 69, "F5.2", 54, true, false},
  };
  for (const Plain& p : kPlain) {
    // The entry is captured by value, as the callback runs long after the loop; matOnly entries
    // are offered only while the mat flag is set.
    page.fields.push_back({[&, p](int row) { return !p.matOnly || isMat(row); },
                           [&, p](int row, int line, std::int32_t& code, std::int32_t) -> FieldResult {
      const float n = NumberField(x + p.offset, line, p.format, v.at(row, p.column), p.help, code, 1.0f, 0.0f,
                                  p.yesNo);
      // A value is stored only when the field ended with code 0; on other codes the old one stays.
      if (code == 0) v.at(row, p.column) = n;
      return {};
    }});
  }

  if (RunEditor(e, occupancy, r.seriesIndex.storageNames, page) == 3) return;
  // Save.
  count = TidyStorageSeries(t, count);
  if (count == 0) {
    StamskMessage(17, 0);
    return;
  }
  int status = 0;
  // The series is stored under the number from the name entry, which may differ from the one it
  // was opened with.
  Tabms(kSuiteSlot, e.itabfd, count, status, t);
  if (status != 0) return;
  // The index follows the table, so it never names rows that failed to be written.
  SaveIndex(SeriesKind::kStorage, e, count, occupancy);
}

// ---- List-mat series -------------------------------------------------------

void Zede3l(std::int32_t itab, std::string& occupancy) {
  Stahlco& r = SharedRecord();
  SeriesTableData& t = r.SeriesTable;
  SeriesValues& v = t.values;
  std::int32_t count = 1;
  if (itab != 0) {
    IndexRecord rec;
    if (!ReadIndex(itab, rec)) return;
    count = rec.count;
    int status = 0;
    Tabll(kSuiteSlot, ItabNumber(itab), count, status, t);
    if (status != 0) return;
    // The editor holds the overlaps in another form than the file. They are converted here and
    // turned back before saving; the defaults of a new series need no conversion.
    ListOverlapsToEditor(v, count);
  } else {
    SetListRowDefaults(v, t.names[1], 1);
  }
  t.clearFrom(count + 1);
  NameEntry e;
  e.itab = itab;
  e.kind = SeriesKind::kList;
  e.left = 2;
  if (!Zede3nPrepare(e, occupancy, r.seriesIndex.listNames)) return;

  const int x = 2;
  std::array<Text<8>, 5> typeTexts;
  std::int32_t unusedCode = 0;
  float unusedType = 0;
  // typeTexts is passed here before its first use, as the heading and the rows both take their
  // type texts from it.
  Zede00(0, 0, 0, 0, unusedCode, 0, typeTexts, unusedType);

  struct Field { int line; int column; int offset; const char* format; float max; int help; bool yesNo; };
  static constexpr Field kFields[] = {
      {0, lm::kLength, 17, "F6.3", 99, 33, false}, {0, lm::kAL, 24, "I4", 9999, 34, false},
      {0, lm::kDL1, 29, "F4.1", 99, 35, false},    {0, lm::kDS1, 34, "F1.0", 0, 36, true},
      {0, lm::kDL2, 37, "F4.1", 99, 37, false},    {0, lm::kDS2, 42, "F1.0", 0, 38, true},
      {0, lm::kGL1, 45, "F5.3", 9.9f, 39, false},  {0, lm::kGL2, 51, "F5.3", 9.9f, 40, false},
      {0, lm::kNl, 57, "I2", 99, 41, false},       {0, lm::kNr, 60, "I2", 99, 41, false},
      {0, lm::kUeAn, 63, "I4", 9999, 42, false},   {0, lm::kUeEn, 68, "I4", 9999, 42, false},
      {0, lm::kUeDL, 73, "I4", 9999, 43, false},   {1, lm::kWidth, 17, "F6.3", 99, 33, false},
      {1, lm::kAQ, 24, "I4", 9999, 34, false},     {1, lm::kDQ1, 29, "F4.1", 99, 35, false},
      {1, lm::kDSQ1, 34, "F1.0", 0, 36, true},     {1, lm::kDQ2, 37, "F4.1", 99, 37, false},
      {1, lm::kDSQ2, 42, "F1.0", 0, 38, true},     {1, lm::kGQ1, 45, "F5.3", 9.9f, 39, false},
      {1, lm::kGQ2, 51, "F5.3", 9.9f, 40, false},  {1, lm::kMA, 57, "I2", 99, 41, false},
      {1, lm::kME, 60, "I2", 99, 41, false},       {1, lm::kUeli, 63, "I4", 9999, 42, false},
      {1, lm::kUere, 68, "I4", 9999, 42, false},   {1, lm::kUeDQ, 73, "I4", 9999, 43, false},
  };
  auto typeOf = [&](int row) { return v.at(row, lm::kType); };
  auto drawRow = [&](int row, int line) {
    Fnw(x, line, 16, t.names[row].view());
    Blanks(x, line + 1, 16);
    // Type 0 marks an empty row; both its lines are blanked.
    if (typeOf(row) == 0.0f) {
      Blanks(x + 17, line, 60);
      Blanks(x + 17, line + 1, 60);
      return;
    }
    for (const Field& f : kFields) {
      if (f.yesNo) Fnw(x + f.offset, line + f.line, 1, v.at(row, f.column) >= 0.5f ? "J" : "N");
      else Show(x + f.offset, line + f.line, f.format, v.at(row, f.column));
    }
    // Zede00 gets a copy, so drawing leaves the stored type alone.
    float type = typeOf(row);
    std::int32_t c = 0;
    Zede00(0, 0, line + 1, x + 8, c, 1, typeTexts, type);
  };

  TablePage page;
  page.rowsPerPage = 9;
  page.linesPerRow = 2;
  page.firstLine = 6;
  page.count = &count;
  page.maxRows = kSeriesRows;
  page.designationField = 0;
  page.heading = [&] {
    input::Eas();
    Label(itab != 0 ? 287 : 304, 2, 2, itab != 0 ? "Listenmattenreihe" : "Neue Listenreihe");
    Label(293, 38, 2, "Nr.");
    Fnw(x + 19, 2, 16, e.name.view());
    SeriesNumber(e, x + 40);
    Label(301, 2, 3, "Mattenbezeichn.   L\x84""nge   aL  DL1 DS  DL2 DS   GL1   GL2 nl nr ueAn ueEn ueDL");
    Label(302, 2, 4, "                 Breite   aQ  DQ1 DS  DQ2 DS   GQ1   GQ2 mA mE ueli uere ueDQ");
    Label(303, 2, 5, "                    (m) (mm) (mm)    (mm)       (kg/m)         (mm) (mm) (mm)");
    Fnwhy(10, 4, 5, typeTexts[0].view().substr(0, 5), 2, 0);
  };
  page.drawRow = drawRow;
  page.quantityZero = [&](int row) { return t.names[row].blank(); };
  page.append = [&] { count = AppendListRow(t, count); };
  page.remove = [](int) {};
  auto lineOf = [&](int row) { return 6 + ((row - 1) % 9) * 2; };

  page.fields.push_back({nullptr, [&](int row, int line, std::int32_t& code, std::int32_t) -> FieldResult {
    Name typed;
    bool converted = false;
    if (!DesignationField(x, line, t.names[row], 31, code, typed, converted)) return {};
    if (typed.blank()) {
      t.names[row] = Name();
      // With type 0 the other fields of the row are no longer offered.
      v.at(row, lm::kType) = 0.0f;
      // Both lines of the mat go blank, its type text as well.
      drawRow(row, line);
      return {After::kEndRow};
    }
    if (BadName(typed)) {
      Fnw(x, line, 16, t.names[row].view());
      return {};
    }
    if (!(typed == t.names[row])) {
      if (OtherRowWith(t, count, row, typed) != 0) {
        StamskMessage(21, 0);
        return {After::kAgain};
      }
      t.names[row] = typed;
    }
    // A newly named row gets the default type, which also opens its other fields; renaming keeps
    // the type it has.
    if (typeOf(row) == 0.0f) v.at(row, lm::kType) = kTypeListe;
    drawRow(row, lineOf(row));
    return {};
  }});
  // The diameter whose weight a field sets, and the field to resume at.
  auto weightOf = [](int column) {
    // 0 means that the column is not a diameter and sets no weight.
    switch (column) {
      case lm::kDL1: return lm::kGL1;
      case lm::kDL2: return lm::kGL2;
      case lm::kDQ1: return lm::kGQ1;
      case lm::kDQ2: return lm::kGQ2;
      default: return 0;
    }
  };
  const int last = static_cast<int>(std::size(kFields));
  for (int i = 0; i < last; ++i) {
    const Field f = kFields[i];
    // Position in page.fields, where the designation has place 0.
    const int index = i + 1;
    page.fields.push_back({[&](int row) { return typeOf(row) != 0.0f; },
                           [&, f, index, last](int row, int line, std::int32_t& code, std::int32_t) -> FieldResult {
      const float before = v.at(row, f.column);
      // Yes/no cells go without a range; the others accept 0 up to the limit of their entry.
      const float n = f.yesNo ? NumberField(x + f.offset, line + f.line, f.format, before, f.help, code, 1.0f, 0.0f, true)
                              : NumberField(x + f.offset, line + f.line, f.format, before, f.help, code, 0.0f, f.max);
      // Code 4 on the last field opens the type choice instead of leaving the field.
      if (code == 4 && index == last) {
        // The type choice after the last field.
        float type = typeOf(row);
        std::int32_t c = 0;
        Zede00(4, 10, line + 1, x + 8, c, 2, typeTexts, type);
        if (c == 1 || c == 5) {
          code = c;
          return {};
        }
        // The code is cleared so that the page follows the returned step. Choice code 2 goes to
        // the designation and 4 ends the row; otherwise the edit resumes at the first size field.
        code = 0;
        if (c == 2) return {After::kGoto, 0};
        if (c == 4) return {After::kEndRow};
        // Only types 2 to 5 are taken over; with any other value the row keeps its type.
        if (type >= 2.0f && type <= 5.0f) v.at(row, lm::kType) = type;
        drawRow(row, lineOf(row));
        return {After::kGoto, 1};
      }
      if (code != 0) return {};
      v.at(row, f.column) = n;
      // The weight is recalculated only when the diameter really changed, so a weight typed by
      // hand survives a pass through the fields. A new DL1 sets GL1, and the edit goes on at the
      // next field.
      if (const int w = weightOf(f.column); w != 0 && n != before) {
        v.at(row, w) = BarWeight(n);
        drawRow(row, lineOf(row));
        return {After::kGoto, index + 1};
      }
      return {};
    }});
  }

  if (RunEditor(e, occupancy, r.seriesIndex.listNames, page) == 3) return;
  count = TidyListSeries(t, count);
  if (count == 0) {
    StamskMessage(17, 0);
    return;
  }
  // Runs after tidying, over the rows that remain, and just before the write. From here on the
  // table in memory holds the file's form.
  ListOverlapsToFile(v, count);
  int status = 0;
  Tabls(kSuiteSlot, e.itabfd, count, status, t);
  // When the table could not be written, the index keeps its old entry.
  if (status != 0) return;
  SaveIndex(SeriesKind::kList, e, count, occupancy);
}

}  // namespace vx::mesh
