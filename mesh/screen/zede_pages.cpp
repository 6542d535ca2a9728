// The small pages of a plan's input: the page menu, the type pop-up of a list
// row, the cutting-sketch choice and the general data.
#include <algorithm>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/mask_file.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "project/records.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

// Lmgpma serves both directions. A first argument of 0 fetches the word into value, and
// SetStateWord passes 1 to store it.
std::int32_t StateWord(std::int32_t code) {
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// A count of zero or less draws nothing. The test also keeps a negative n out of the cast, where
// it would turn into a huge length.
void Blanks(std::int32_t column, std::int32_t row, std::int32_t n) {
  if (n > 0) Fnw(column, row, n, std::string(static_cast<std::size_t>(n), ' '));
}

// A number field in the editing state (mode 2) or drawn only (mode 1).
float NumberField(std::int32_t column, std::int32_t row, std::string_view format, float value, std::int32_t& code,
                  std::int32_t mode = 2) {
  // Starts as the passed value, so a call of Fne that writes nothing to result gives the caller
  // the old number back.
  float result = value;
  char unused[1] = {' '};
  input::Fne(column, row, 4, format, value, 'N', value, "", code, mode, result, unused);
  return result;
}

float YesNoField(std::int32_t column, std::int32_t row, float value, std::int32_t& code, std::int32_t mode = 2) {
  // The yes/no kind travels through the shared pull-down record and not as an argument, so it must
  // be set before the field is called.
  mpull().yesNo = 1;
  return NumberField(column, row, "F1.0", value, code, mode);
}

// A push button of a mask of "zede.msk": row, column, length and hot key in
// header values 1, 2, 4 and 5, its text in text line 1.
struct Button {
  std::int32_t row = 0, column = 0, length = 0, hotKey = 0;
  std::string text;
};

Button ReadButton(std::int32_t mask) {
  // The button takes its own copies of the mask values, the text included, so it does not depend
  // on what loadedMask() holds after the next mask is read.
  input::rdmsk(kZedeMaskFile, mask);
  const input::LoadedMask& m = input::loadedMask();
  Button b;
  b.row = m.params[0];
  b.column = m.params[1];
  // A length of 0 becomes 1 and one of 60 becomes 40. The value is thus positive when it is cast
  // for substr below, which also copes with a shorter line.
  b.length = std::clamp<std::int32_t>(m.params[3], 1, 40);
  b.hotKey = m.params[4];
  b.text = std::string(m.lines[0].view().substr(0, static_cast<std::size_t>(b.length)));
  return b;
}

// The text of number n with its default, through the text service.
void Label(std::int32_t n, std::int32_t column, std::int32_t row, std::string_view text) {
  // Fnwhx has no parameter for the text number, so number and length are announced here first. The
  // two calls belong together in this order.
  FnwhSetText(n, static_cast<std::int32_t>(text.size()));
  Fnwhx(column, row, static_cast<std::int32_t>(text.size()), text);
}

}  // namespace

// ---- Page menu ------------------------------------------------------------

void Zede0(std::int32_t& code, std::int32_t& choice, std::string_view maskFile, std::int32_t mask) {
  input::Eas();
  input::rdmsk(maskFile, mask);
  const project::Compos& pos = project::compos();
  // The entries of the menu; typed numbers are checked against the entries
  // offered. After a save by the hook the pages beyond the saved input step
  // (or the preset choice) are not offered.
  auto menuList = [&] {
    // The list is loaded before the entries are switched off, so that loading cannot overwrite the
    // flags set below.
    input::rdpull(1);
    Mpull& p = mpull();
    p.definedKind = 3;
    // Without the mark 1 every entry keeps the state that rdpull gave it.
    if (pos.values[14] != 1) return;
    // With a saved step of 3 and a preset choice of 5, last is 5 and entries 6 onwards are
    // switched off. The preset entry itself therefore stays selectable. Entries count from 1, the
    // arrays from 0, and 25 bounds the arrays.
    const std::int32_t last = std::max<std::int32_t>(pos.values[13], choice);
    for (std::int32_t e = last + 1; e <= p.count && e <= 25; ++e) {
      p.disabled[static_cast<std::size_t>(e - 1)] = 1;
      p.entryWords[static_cast<std::size_t>(e - 1)] = 0;
    }
  };
  for (;;) {
    menuList();
    // The field stands six columns left of the list but never left of column 1: list column 10
    // gives 4, list column 5 gives 1. The position comes from the record that menuList has just
    // filled.
    const std::int32_t column = std::max<std::int32_t>(mpull().listColumn - 6, 1), row = mpull().listRow;
    float value = static_cast<float>(choice);
    for (;;) {
      // Each pass starts from choice again, so a number typed in a pass that ended with code 1, 2
      // or 5 is dropped.
      value = NumberField(column, row, "f1.0", static_cast<float>(choice), code);
      if (code != 1 && code != 2 && code != 5) break;
      menuList();
    }
    // Codes 3 and 4 leave the caller's choice as it was. The other codes that get here take the
    // number over, rounded to a whole entry.
    if (code != 3 && code != 4) choice = static_cast<std::int32_t>(std::round(value));
    // An input state of 2 or more brings the menu up again. The choice just taken is then the
    // preset value and also counts in the limit of menuList.
    if (StateWord(kStateInput) < 2) return;
  }
}

// ---- Type pop-up ----------------------------------------------------------

void Zede00(std::int32_t hotRow, std::int32_t hotColumn, std::int32_t row, std::int32_t column, std::int32_t& code,
            std::int32_t mode, std::array<Text<8>, 5>& texts, float& type) {
  static const char* const kTypes[5] = {" Typ ", " Liste", " FeMa-L", " FeMa-Q", " FeMa-LQ"};
  // Mode 0 fetches the five texts, mode 2 edits and other modes draw only. The call with mode 0
  // has to come first, because the others show what it leaves in texts.
  if (mode == 0) {
    for (int i = 0; i < 5; ++i) {
      texts[static_cast<std::size_t>(i)] = Text<8>(kTypes[i]);
      std::int32_t max = 8, len = 8;
      // The default goes to FNWH3 in a field of 80 characters. What comes back is cut to the 8
      // that texts can hold.
      Text<80> t(texts[static_cast<std::size_t>(i)].view());
      FNWH3(251 + i, max, len, t);
      texts[static_cast<std::size_t>(i)].assign(t.view().substr(0, 8));
    }
    return;
  }
  auto textOf = [&](float t) -> std::string_view {
    // Type 3.0 shows texts[2]. The first text belongs to type 1 and also labels the button, so it
    // doubles as the fallback.
    const int n = static_cast<int>(std::trunc(t));
    // A type outside 1 to 5 shows the button's text.
    return texts[static_cast<std::size_t>(n >= 1 && n <= 5 ? n - 1 : 0)].view();
  };
  if (mode != 2) {
    Fnw(column, row, 8, textOf(type));
    return;
  }
  std::int32_t buttonCode = 0, selected = 0;
  input::Lmtein(hotColumn, hotRow, 5, texts[0].view().substr(0, 5), 2, buttonCode, 2, 1, selected);
  // The second way to open the pop-up: an input state above 1 with the cursor words on exactly
  // this row and column counts as a selection, even if Lmtein reported none.
  if (StateWord(kStateInput) > 1 && StateWord(kStateCursorRow) == row && StateWord(kStateCursorColumn) == column)
    selected = 1;
  // A button that was not selected ends the call with code 4 and leaves type untouched.
  if (selected == 0) {
    code = 4;
    return;
  }
  // Set back to 1 before the edit, so that the test after it sees the state the edit left behind
  // and not the one that opened the pop-up.
  SetStateWord(kStateInput, 1);
  // The list is built by hand in the shared record and not read with rdpull. It must be complete
  // before NumberField runs.
  Mpull& p = mpull();
  p.definedKind = p.workingKind = 1;
  p.count = 4;
  p.total = 4;
  p.width = 9;
  p.freeLayout = 1;
  for (int i = 1; i <= 4; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    p.entryTexts[k] = Text<50>(texts[k + 1].view());
    p.values[k] = static_cast<float>(i);
    p.disabled[k] = 0;
    p.entryWords[k] = 0;
    p.cellRows[k] = row;
    // The four cells lie side by side, 9 columns apart. Column 30 gives 30, 39, 48 and 57. From
    // column 43 on, the last cell would run too far right, so the row starts at column 2: 2, 11,
    // 20 and 29.
    p.cellColumns[k] = (i - 1) * 9 + (column > 42 ? 2 : column);
  }
  p.listRow = row;
  p.listColumn = column > 42 ? 2 : column;
  // The list offers types 2 to 5 as entries 1 to 4, hence the shift by one here and back again
  // below. Type 1 gives 0, which matches no entry.
  const float before = type - 1.0f;
  const float value = NumberField(column, row, "F1.0", before, code);
  if (code == 0) {
    // Confirming the value that was already there is reported as code 6, so the caller can tell it
    // from a real change, which keeps code 0.
    if (value == before) {
      code = 6;
    } else {
      type = value + 1.0f;
      Fnw(column, row, 8, textOf(type));
    }
  } else if (code == 4 && StateWord(kStateInput) < 2) {
    // Code 4 with an input state below 2 is reported like an unchanged type. With a state of 2 or
    // more the 4 goes through to the caller.
    code = 6;
  }
}

// ---- Cutting-sketch choice -------------------------------------------------

void Aussk(std::int32_t& code) {
  // A reference into the shared record: each toggle is stored at once, and leaving the page with
  // any code keeps it.
  SchneideFlags& f = SharedRecord().schneide;
  // Stays 1 for the first pass and is 2 from then on. The first pass goes through the buttons
  // without reaching Endc.
  std::int32_t pageState = 1;
  input::Eas();
  {
    const std::string title = "  SCHNEIDESKIZZENANWAHL  ";
    FnwhSetText(115, 35);
    StamskTitle(28, 10, static_cast<std::int32_t>(title.size()), title);
  }
  bool first = true;
  for (;;) {
    const Button sketch = ReadButton(101);
    std::int32_t hit = 0, selected = 0;
    input::Lmtein(sketch.column, sketch.row, sketch.length, sketch.text, sketch.hotKey, hit, pageState, 1, selected);
    input::Lmknop(sketch.column, sketch.row, sketch.length, sketch.text, sketch.hotKey, f.sketch);
    if (selected != 0) {
      // Turns 0 into 1 and 1 into 0, which relies on the flag holding nothing else. The button was
      // shown with the old flag just before, so it is shown again.
      f.sketch = 1 - f.sketch;
      input::Lmknop(sketch.column, sketch.row, sketch.length, sketch.text, sketch.hotKey, f.sketch);
      if (f.sketch == 0) {
        // The special length depends on the sketch. Switching the sketch off clears it too, and
        // the block below, which offers its button, is skipped.
        f.specialLength = 0;
        Lmfill(15, 25, 1, 30, 2);
      }
    }
    // Tested after the toggle above, so a sketch switched on in this pass offers the second button
    // at once.
    if (f.sketch == 1) {
      const Button special = ReadButton(102);
      input::Lmtein(special.column, special.row, special.length, special.text, special.hotKey, hit, pageState, 1,
                    selected);
      input::Lmknop(special.column, special.row, special.length, special.text, special.hotKey, f.specialLength);
      if (selected != 0) {
        f.specialLength = f.sketch == 1 ? 1 - f.specialLength : 0;
        input::Lmknop(special.column, special.row, special.length, special.text, special.hotKey, f.specialLength);
      }
    }
    if (first) {
      first = false;
      SetStateWord(kStateClockMode, 0);
      SetStateWord(kStateClockMode, 1);
      pageState = 2;
      continue;
    }
    input::Endc(pageState, code);
    // Codes 2 and 4 always go round the buttons again, code 5 only while the input state is above
    // 1. Other codes end the page and reach the caller.
    if (code == 2 || code == 4) continue;
    if (StateWord(kStateInput) > 1 && code == 5) continue;
    return;
  }
}

// ---- General data ---------------------------------------------------------

namespace {

constexpr std::int32_t kLabelColumn = 11, kFieldColumn = 53;

const char kStorageSeriesLabel[] = "Aktivieren Lagermattenreihe";
const char kListSeriesLabel[] = "Aktivieren Listenmattenreihe";

// Names in series 1 and 3 give "101000000". The names count from 1, the characters from 0.
std::string SeriesMarks(const NameTable<kSeriesPerKind>& names) {
  std::string marks(9, '0');
  for (int n = 1; n <= kSeriesPerKind; ++n)
    if (!names[n].blank()) marks[static_cast<std::size_t>(n - 1)] = '1';
  return marks;
}

// The series pull-down of one kind at row 10 or 12.
void SeriesList(const NameTable<kSeriesPerKind>& names, std::int32_t row) {
  // Blank series are left out, so the place in the list and the series number differ. With names
  // in 2 and 5 only, the list has two entries, whose values are 2 and 5. The field thus returns a
  // series number and not a list position.
  Mpull& p = mpull();
  std::int32_t count = 0;
  for (int n = 1; n <= kSeriesPerKind; ++n) {
    if (names[n].blank()) continue;
    const auto k = static_cast<std::size_t>(count);
    std::string t = " " + std::string(names[n].view());
    // Padding to 20 characters makes sure that index 18 exists for the digit, however short the
    // name is. The digit is a single character, so it holds for numbers up to 9.
    t = Padded(t, 20);
    t[18] = static_cast<char>('0' + n);
    p.entryTexts[k] = Text<50>(t);
    p.values[k] = static_cast<float>(n);
    p.disabled[k] = 0;
    p.entryWords[k] = 1901;
    ++count;
  }
  p.count = p.total = count;
  p.width = 20;
  p.listRow = row;
  p.listColumn = 57;
  // Without a single name both kinds are set to 0 instead of offering an empty list.
  p.definedKind = p.workingKind = count > 0 ? 1 : 0;
}

std::string InfoLine(std::int32_t number, std::string_view text, std::int32_t series, const Name& name) {
  FnwhSetText(number, 36);
  // The text fills 36 characters and a blank follows, so the series digit stands at place 38 in
  // both lines and the two lines align.
  fmt::Written w = fmt::Write("(I1,A3,A16)", {series, " = ", std::string(name.view())});
  return Padded(text, 36) + " " + (w.records.empty() ? std::string() : w.records[0]);
}

void ShowInfoLines(bool storage, bool list, std::int32_t storageSeries, std::int32_t listSeries) {
  const Stahlco& r = SharedRecord();
  // A number outside the series range, such as 0, gives an empty name, so the table is not read
  // outside its entries.
  auto nameOf = [](const NameTable<kSeriesPerKind>& t, std::int32_t n) {
    return n >= 1 && n <= kSeriesPerKind ? t[n] : Name();
  };
  const std::string a = InfoLine(225, "Verwendet wird Lagermattenreihe  Nr.", storageSeries,
                                 nameOf(r.seriesIndex.storageNames, storageSeries));
  const std::string b = InfoLine(226, "Verwendet wird Listenmattenreihe Nr.", listSeries,
                                 nameOf(r.seriesIndex.listNames, listSeries));
  // The longer of the lines to be shown sets the width; a line that is not shown counts as 0. Both
  // start at the same column, centred on 80: a width of 54 gives column 13.
  const std::int32_t width =
      static_cast<std::int32_t>(std::max(storage ? TrimmedLength(a) : 0, list ? TrimmedLength(b) : 0));
  const std::int32_t column = (80 - width) / 2;
  auto show = [&](std::int32_t row, const std::string& t) {
    Lmphel(row, column - 1, 1, width + 2, 0);
    Lmprin(17, 18, column, row, width, t, 0);
    Lmphel(row, column - 1, 1, width + 2, 1);
  };
  if (storage) show(22, a);
  if (list) show(23, b);
}

void SeriesDisplay(std::int32_t row, bool storage, std::int32_t series, const Name& name) {
  // Both formats put the digit at the same place: 27 + 15 and 28 + 14 are each 42 characters.
  // Starting at column 11 it falls on column 53, where the page's entry fields stand.
  fmt::Written w = storage ? fmt::Write("(A27,15X,I1,2X,A16)", {std::string(kStorageSeriesLabel), series,
                                                               std::string(name.view())})
                           : fmt::Write("(A28,14X,I1,2X,A16)", {std::string(kListSeriesLabel), series,
                                                               std::string(name.view())});
  FnwhSetText(227, 62);
  Fnwhx(kLabelColumn, row, 62, w.records.empty() ? std::string() : w.records[0]);
}

}  // namespace

// Draws the page, then moves from field to field by the code each edit returns. Grade, number of
// executions and automatic numbering go straight into the shared record, and the yes/no answers,
// start number and numbering mode into the caller's variables. The two series numbers are kept in
// local copies until the page end or code 3. Leaving with code 3 therefore takes back nothing that
// was entered.
void Zede4v(std::int32_t& storageSeries, std::int32_t& listSeries, float& storageWanted, float& listWanted,
            float& startNo, std::int32_t& numberingMode, std::int32_t& code, std::int32_t positionAction) {
  Stahlco& r = SharedRecord();
  const bool existing = positionAction == 3;
  float storageValue = static_cast<float>(storageSeries), listValue = static_cast<float>(listSeries);
  r.ScreenLayoutWords.baseRow = 4;
  r.ScreenLayoutWords.labelColumn = kLabelColumn;
  r.ScreenLayoutWords.fieldColumn = kFieldColumn;
  r.ScreenLayoutWords.textColour = 40;
  const std::string storageMarks = SeriesMarks(r.seriesIndex.storageNames);
  const std::string listMarks = SeriesMarks(r.seriesIndex.listNames);
  // Accepts whole numbers from 1 to 9 whose series has a name. With marks "101000000", 3 passes,
  // while 2 and 2.5 fail. The range is tested before the marks are indexed.
  auto marked = [](const std::string& marks, float v) {
    const int n = static_cast<int>(std::trunc(v));
    return v == static_cast<float>(n) && n >= 1 && n <= 9 && marks[static_cast<std::size_t>(n - 1)] == '1';
  };
  auto storageName = [&] {
    const int n = static_cast<int>(storageValue);
    return n >= 1 && n <= 9 ? r.seriesIndex.storageNames[n] : Name();
  };
  auto listName = [&] {
    const int n = static_cast<int>(listValue);
    return n >= 1 && n <= 9 ? r.seriesIndex.listNames[n] : Name();
  };

  // The order is the path through the page: nextOf and previousOf step through these numbers.
  // kDone is not a field but the page end.
  enum Field { kGrade, kStorage, kList, kStorageSeries, kListSeries, kExecutions, kAuto, kStart, kDone };
  // Shows each value in mode 1, so nothing is edited here. The codes go into a local c and do not
  // touch the page's own code.
  auto draw = [&] {
    input::Eas();
    const std::string title = " Allgemeine Angaben ";
    FnwhSetText(30, 20);
    StamskTitle(0, 2, 20, title);
    Label(228, kLabelColumn, 4, "Stahlg\x81te / Sortierkenner");
    Label(231, kLabelColumn, 6, "Eingabe Lagermatten");
    Label(232, kLabelColumn, 8, "Eingabe Listenmatten");
    Label(347, kLabelColumn, 14, "Anzahl der Ausf\x81hrungen");
    Label(345, kLabelColumn, 16, "Automatische Positionierung");
    if (r.AutoNumbering == 1) Label(346, kLabelColumn, 18, "Ab Position Nr.");
    std::int32_t c = 0;
    char unused[16];
    float v = 0;
    input::Fne(kFieldColumn, 4, 16, r.SteelGradeTexts[0].view(), 0, 'A', 0, r.SteelGradeTexts[0].view(), c, 1, v,
               unused);
    YesNoField(kFieldColumn, 6, storageWanted, c, 1);
    YesNoField(kFieldColumn, 8, listWanted, c, 1);
    if (storageWanted == 1.0f) {
      // For an existing position the series is shown as plain text with its name. offered() skips
      // the matching fields, so it cannot be changed here.
      if (existing) {
        SeriesDisplay(10, true, storageSeries, storageName());
      } else {
        Label(227, kLabelColumn, 10, kStorageSeriesLabel);
        NumberField(kFieldColumn, 10, "f1.0", storageValue, c, 1);
      }
    }
    if (listWanted == 1.0f) {
      if (existing) {
        SeriesDisplay(12, false, listSeries, listName());
      } else {
        Label(227, kLabelColumn, 12, kListSeriesLabel);
        NumberField(kFieldColumn, 12, "f1.0", listValue, c, 1);
      }
    }
    NumberField(kFieldColumn, 14, "F4.0", r.Executions, c, 1);
    YesNoField(kFieldColumn, 16, static_cast<float>(r.AutoNumbering), c, 1);
    if (r.AutoNumbering == 1) NumberField(kFieldColumn, 18, "F4.0", startNo, c, 1);
    ShowInfoLines(storageWanted == 1.0f, listWanted == 1.0f, static_cast<std::int32_t>(storageValue),
                  static_cast<std::int32_t>(listValue));
  };
  auto redrawInfo = [&] {
    // The info lines are centred, so a shorter new line would leave the ends of the old one
    // standing if both rows were not blanked first.
    Blanks(3, 22, 76);
    Blanks(3, 23, 76);
    ShowInfoLines(storageWanted == 1.0f, listWanted == 1.0f, static_cast<std::int32_t>(storageValue),
                  static_cast<std::int32_t>(listValue));
  };
  // The field after f (forward) and before it (backward), by what is shown.
  auto offered = [&](Field f) {
    // Asked again at each step, so a yes/no answer just given already decides which field comes
    // next.
    switch (f) {
      case kStorage: case kList: return !existing;
      case kStorageSeries: return !existing && storageWanted == 1.0f;
      case kListSeries: return !existing && listWanted == 1.0f;
      case kStart: return r.AutoNumbering == 1;
      default: return true;
    }
  };
  auto nextOf = [&](Field f) {
    // For a new position with list mats only, the step from kList passes over kStorageSeries and
    // lands on kListSeries.
    int n = f + 1;
    while (n < kDone && !offered(static_cast<Field>(n))) ++n;
    return static_cast<Field>(n);
  };
  auto previousOf = [&](Field f) {
    int n = f - 1;
    while (n > kGrade && !offered(static_cast<Field>(n))) --n;
    // Stepping back from the first field gives -1, which is raised to 0, so the page stays on
    // kGrade.
    return static_cast<Field>(std::max(n, 0));
  };

  // A restart repaints the page with the values entered so far and begins at the grade again.
  for (;;) {  // page start
    draw();
    Field f = kGrade;
    bool restart = false;
    std::int32_t pageState = 2;
    while (!restart) {
      if (f == kDone) {
        input::Endc(pageState, code);
        storageSeries = static_cast<std::int32_t>(storageValue);
        listSeries = static_cast<std::int32_t>(listValue);
        if (code == 2) {
          f = kAuto;
          continue;
        }
        // f is still kDone, so the next turn calls Endc once more.
        if (code == 4) continue;
        if (code == 5) {
          restart = true;
          continue;
        }
        return;
      }
      // Starts at 0 for each field. A typed value is taken over only if the edit ends with c at 0;
      // accepted then tells whether it passed the checks.
      std::int32_t c = 0;
      bool accepted = true;
      switch (f) {
        case kGrade: {
          char buffer[16];
          float unused = 0;
          mpull().MessageNumber = -28;
          input::Fne(kFieldColumn, 4, 16, r.SteelGradeTexts[0].view(), 0, 'A', 0, r.SteelGradeTexts[0].view(), c, 2,
                     unused, buffer);
          if (c == 0) {
            // The length is given explicitly, since the 16 characters need not end with a zero. A
            // blank grade is refused and the old one stays.
            const Name typed(std::string_view(buffer, 16));
            if (typed.blank()) accepted = false;
            else r.SteelGradeTexts[0] = typed;
          }
          break;
        }
        case kStorage: {
          const float v = YesNoField(kFieldColumn, 6, storageWanted, c);
          if (c == 0) {
            storageWanted = v == 0.0f ? 0.0f : 1.0f;
            // At least one kind of mat must be wanted. A no here switches the list mats on, and
            // kList refuses a no while storage mats are off.
            if (storageWanted == 0.0f) listWanted = 1.0f;
            YesNoField(kFieldColumn, 8, listWanted, c, 1);
            // The drawing call above was handed c, so it is set back to 0 to let the step after
            // the switch go on to the next field.
            c = 0;
            // Both series rows are rebuilt, because this answer can change the list mats as well.
            // Entry fields suffice here, as this step is offered for new positions only.
            Blanks(3, 10, 73);
            Blanks(3, 12, 73);
            if (storageWanted == 1.0f) {
              Label(227, kLabelColumn, 10, kStorageSeriesLabel);
              // A separate code for the drawing call, so that c keeps the result of the edit that
              // decides the next field.
              std::int32_t d = 0;
              NumberField(kFieldColumn, 10, "f1.0", storageValue, d, 1);
            }
            if (listWanted == 1.0f) {
              Label(227, kLabelColumn, 12, kListSeriesLabel);
              std::int32_t d = 0;
              NumberField(kFieldColumn, 12, "f1.0", listValue, d, 1);
            }
            redrawInfo();
          }
          break;
        }
        case kList: {
          const float v = YesNoField(kFieldColumn, 8, listWanted, c);
          if (c == 0) {
            if (v == 0.0f && storageWanted == 0.0f) {
              StamskMessage(15, 0);
              accepted = false;
            } else {
              listWanted = v == 0.0f ? 0.0f : 1.0f;
              Blanks(3, 12, 73);
              if (listWanted == 1.0f) {
                Label(227, kLabelColumn, 12, kListSeriesLabel);
                std::int32_t d = 0;
                NumberField(kFieldColumn, 12, "f1.0", listValue, d, 1);
              }
              redrawInfo();
            }
          }
          break;
        }
        case kStorageSeries:
        case kListSeries: {
          const bool storage = f == kStorageSeries;
          // Fills the shared list for this kind before the field is edited; the field then works
          // with the names of its own series.
          SeriesList(storage ? r.seriesIndex.storageNames : r.seriesIndex.listNames, storage ? 10 : 12);
          float& value = storage ? storageValue : listValue;
          const float v = NumberField(kFieldColumn, storage ? 10 : 12, "f1.0", value, c);
          if (c == 0) {
            // A number can also be one whose series has no name. It is refused with a message,
            // value keeps its old number and the field is edited again.
            if (!marked(storage ? storageMarks : listMarks, v)) {
              StamskMessage(storage ? 72 : 73, 0);
              accepted = false;
            } else {
              value = v;
              redrawInfo();
            }
          }
          break;
        }
        case kExecutions: {
          mpull().MessageNumber = -29;
          const float v = NumberField(kFieldColumn, 14, "F4.0", r.Executions, c);
          if (c == 0) {
            // Tested before rounding, so 0.6 is refused although it would round to 1. An accepted
            // 2.6 is stored as 3 and drawn again to show it.
            if (v < 1.0f) {
              accepted = false;
            } else {
              r.Executions = std::round(v);
              std::int32_t d = 0;
              NumberField(kFieldColumn, 14, "F4.0", r.Executions, d, 1);
            }
          }
          break;
        }
        case kAuto: {
          const float v = YesNoField(kFieldColumn, 16, static_cast<float>(r.AutoNumbering), c);
          if (c == 0) {
            if (v < 0.0f || v > 1.1f) {
              accepted = false;
            } else {
              const std::int32_t now = static_cast<std::int32_t>(std::round(v));
              // Only a real change moves the mode, by 4 up or down: 2 becomes 6, and a second
              // change makes it 2 again. The comparison must come before AutoNumbering takes the
              // new value.
              if (now != r.AutoNumbering) numberingMode += numberingMode < 4 ? 4 : -4;
              r.AutoNumbering = now;
              if (now == 0) {
                Blanks(kLabelColumn, 18, 46);
                Blanks(kLabelColumn, 19, 46);
              } else {
                Label(346, kLabelColumn, 18, "Ab Position Nr.");
                std::int32_t d = 0;
                NumberField(kFieldColumn, 18, "F4.0", startNo, d, 1);
              }
            }
          }
          break;
        }
        case kStart: {
          const float v = NumberField(kFieldColumn, 18, "F4.0", startNo, c);
          if (c == 0) {
            if (v < 0.0f) accepted = false;
            else startNo = v;
          }
          break;
        }
        case kDone:
          break;
      }
      // Code 1 jumps to the page end, 2 goes back, 4 goes on without taking the typed value, 5
      // starts the page again. Code 3 leaves at once without Endc, so the series numbers are
      // handed over here as well.
      switch (c) {
        case 1: f = kDone; break;
        case 2: f = previousOf(f); break;
        case 3:
          storageSeries = static_cast<std::int32_t>(storageValue);
          listSeries = static_cast<std::int32_t>(listValue);
          code = 3;
          return;
        case 4: f = nextOf(f); break;
        case 5: restart = true; break;
        default:
          // A refused value leaves f unchanged, and the same field is edited again.
          if (accepted) f = nextOf(f);
          break;
      }
    }
  }
}

}  // namespace vx::mesh
