// The special-length series: the special length and width of every mat of a
// storage-mat series, kept in the file "SONDn" beside the series.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "input/draw/field_editors.h"
#include "input/draw/page_end.h"
#include "mesh/files/position_files.h"
#include "mesh/files/series_files.h"
#include "mesh/screen/input_helpers.h"
#include "mesh/screen/series_maintenance.h"
#include "mesh/screen/stamsk.h"
#include "mesh/screen/table_page.h"
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "mesh/series/series_rules.h"
#include "runtime/fformat.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

// Zede5 reads both results: code 3 ends the special-length screen, and entry counts from 1 in the
// order of the texts passed in.
void SeriesMenu(std::int32_t headingNumber, std::string_view heading, std::int32_t firstEntry,
                std::span<const char* const> entries, std::int32_t width, std::int32_t help, std::int32_t& code,
                std::int32_t& entry);

namespace {

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// The buffer and its length start out as the fallback, which therefore stands if FNWH3 leaves both
// alone. The length that comes back is clamped to 0..80 so that substr stays inside the buffer.
std::string TextOf(std::int32_t number, std::string_view fallback) {
  Text<80> t(fallback);
  std::int32_t max = 80, len = static_cast<std::int32_t>(fallback.size());
  FNWH3(number, max, len, t);
  return std::string(t.view().substr(0, static_cast<std::size_t>(std::clamp(len, 0, 80))));
}

// Just the first record of the formatted output is used; a format that yields no record gives an
// empty string.
std::string Line(std::string_view format, std::initializer_list<fmt::Value> values) {
  const fmt::Written w = fmt::Write(format, values);
  return w.records.empty() ? std::string() : w.records[0];
}

// Umlauts are single bytes in these texts, so size() is also the width in screen columns. The text
// number is set before the text is drawn.
void Label(std::int32_t number, std::int32_t column, std::int32_t row, std::string_view text) {
  FnwhSetText(number, static_cast<std::int32_t>(text.size()));
  Fnwhx(column, row, static_cast<std::int32_t>(text.size()), text);
}

std::string Trim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

// The order is tied to the entry numbers Zede5 branches on (1 new, 2 modify, 3 output, 4 delete)
// and to the text numbers 133 to 136 it forms as 132 + entry.
constexpr const char* kEntries[4] = {" Neue Sonderl\x84ngen", " Modifizieren von Sonderl\x84ngen",
                                     " Ausgabe von Sonderl\x84ngen", " L\x94schen von Sonderl\x84ngen"};

}  // namespace

void Zede5h(std::int32_t& code, std::int32_t& entry) {
  SeriesMenu(132, " SONDERL\x8E""NGENREIHEN", 133, kEntries, 40, 8, code, entry);
}

// Lets the user pick a storage series and returns its number in n. A series is listed if its
// occupancy mark is '1' or '3' and it has a name; for entries other than 1 it must also have a
// special-length file already. With code 0, n is the number chosen; with the other codes it is
// still the preselected one.
void Zede5w(const std::string& occupancy, std::int32_t& code, std::int32_t& fieldState, std::int32_t& n,
            std::int32_t entry, const std::string& presence) {
  Stahlco& r = SharedRecord();
  fieldState = 2;
  if (n == 0) n = r.ISTAC[kStateStorageSeries];
  for (;;) {
    Mpull& p = mpull();
    std::vector<int> offered;
    for (int k = 1; k <= kSeriesPerKind; ++k) {
      const char c = occupancy[static_cast<std::size_t>(k - 1)];
      if (c != '1' && c != '3') continue;
      if (r.seriesIndex.storageNames[k].blank()) continue;
      if (entry != 1 && presence[static_cast<std::size_t>(k - 1)] != '1') continue;
      // The list position i and the series number k drift apart when series are skipped: with
      // series 2 and 5 offered, positions 0 and 1 hold the values 2 and 5.
      const auto i = offered.size();
      // One blank, a 16-character name and three blanks make 20 columns, so the series number at
      // index 18 lands in the trailing blanks.
      std::string text = " " + std::string(r.seriesIndex.storageNames[k].view()) + "   ";
      text[18] = static_cast<char>('0' + k);
      text.resize(20, ' ');
      p.entryTexts[i] = Text<50>(text);
      p.values[i] = static_cast<float>(k);
      p.disabled[i] = 0;
      p.entryWords[i] = 0;
      offered.push_back(k);
    }
    // With nothing to offer, code 3 sends Zede5 back to its menu instead of opening an empty list.
    if (offered.empty()) {
      code = 3;
      return;
    }
    // The preselected number must be in the list. If n is 4 and series 2 and 5 are offered, the
    // field starts with 2.
    if (std::find(offered.begin(), offered.end(), n) == offered.end()) n = offered.front();
    p.count = p.total = static_cast<std::int32_t>(offered.size());
    p.width = 20;
    p.first = 1;
    // Row 9, column 30 and width 20 must agree with the rectangle given to Stamsk below, or clicks
    // on the list would be tested against the wrong place.
    p.listRow = 9;
    p.listColumn = 30;
    p.freeLayout = 0;
    p.definedKind = p.workingKind = 1;
    float value = static_cast<float>(n), result = value;
    char unused[1] = {' '};
    input::Fne(30, 8, 4, "F1.0", value, 'N', value, "", code, 2, result, unused);
    switch (code) {
      case 1:
      case 3:
      case 5: return;
      case 2: continue;
      // A move into the list keeps the user in this field and starts the pass again; a move
      // elsewhere returns code 4 with n unchanged.
      case 4: {
        std::int32_t in = 0;
        Stamsk(in, 9, 30, static_cast<std::int32_t>(offered.size()), 20);
        if (in == 0) return;
        SetStateWord(kStateInput, 1);
        continue;
      }
      default: {
        const auto typed = static_cast<int>(std::lround(result));
        // Only a series the list offers is taken.
        if (std::find(offered.begin(), offered.end(), typed) == offered.end()) continue;
        n = typed;
        return;
      }
    }
  }
}

// Loads the mats of series n into the shared table, lets the user edit the two special columns
// through RunTablePage and writes the file. The code is preset to 3, so every early return counts
// as not saved; it becomes 0 only after Sondms reports success, and Zede5 marks the file as
// present on that alone.
void Zede5m(std::int32_t n, std::int32_t entry, const std::string& /*occupancy*/, std::int32_t& code) {
  Stahlco& r = SharedRecord();
  SeriesTableData& t = r.SeriesTable;
  SeriesValues& v = t.values;
  code = 3;
  IndexRecord rec;
  int status = 0;
  Infml(status, rec, IndexRecordOf(n));
  if (status != 0) return;
  std::int32_t count = rec.count;
  if (entry == 1) {
    Tabml(kSuiteSlot, n, count, 0, status, t);
    if (status != 0) return;
    StartSpecialLengths(v, count);
  } else {
    // The stored special values go into a table of their own, because Tabml fills the shared one
    // with the series' mats. Just the two special columns are then copied across. If the special
    // file can't be read, the edit goes on with starting values; if the mats can't be read, it
    // ends.
    SeriesTableData special;
    int specialCount = 0, ss = 0;
    Sondml(kSuiteSlot, n, specialCount, ss, special);
    Tabml(kSuiteSlot, n, count, 0, status, t);
    if (status != 0) return;
    if (ss != 0) {
      StartSpecialLengths(v, count);
    } else {
      for (int k = 1; k <= count; ++k) {
        v.at(k, sm::kSpecialLength) = special.values.at(k, sm::kSpecialLength);
        v.at(k, sm::kSpecialWidth) = special.values.at(k, sm::kSpecialWidth);
      }
    }
  }
  // The table is shared, so rows left over from a longer series are cleared.
  t.clearFrom(count + 1);
  const Name name = r.seriesIndex.storageNames[n];

  const int x = 4;
  auto isMat = [&](int row) { return v.at(row, sm::kMatFlag) >= 0.5f; };
  // Both formats fill 40 columns: 16+3+1+5+7+2+6 for a mat and 16+3+1+5+7+8 otherwise. The special
  // values stand at columns 49 and 64, where the editors below open their fields.
  auto drawRow = [&](int row, int line) {
    const std::string s = isMat(row) ? Line("(A16,3X,'j',5X,F7.3,2X,F6.3)",
                                            {std::string(t.names[row].view()), v.at(row, sm::kLength),
                                             v.at(row, sm::kWidth)})
                                     : Line("(A16,3X,'n',5X,F7.3,8X)",
                                            {std::string(t.names[row].view()), v.at(row, sm::kLength)});
    Fnw(x, line, 40, Padded(s, 40));
    const std::string sl = Line("(F6.3)", {v.at(row, sm::kSpecialLength)});
    Fnw(x + 45, line, 6, sl);
    if (isMat(row)) Fnw(x + 60, line, 6, Line("(F6.3)", {v.at(row, sm::kSpecialWidth)}));
    else Fnw(x + 60, line, 6, "      ");
  };
  TablePage page;
  page.rowsPerPage = 18;
  page.firstLine = 6;
  page.count = &count;
  page.maxRows = count;
  page.designationField = 0;
  page.heading = [&] {
    input::Eas();
    Label(entry == 1 ? 72 : 71, 4, 2, entry == 1 ? "Neue Lagerreihe" : "Lagermattenreihe");
    Label(73, 40, 2, "Nr.");
    Fnw(23, 2, 16, name.view());
    Fnw(45, 2, 1, std::string(1, static_cast<char>('0' + n % 10)));
    Label(74, 4, 3, "Mattenbezeichn.   Matte   L\x84nge   Breite   Sonderl\x84nge  Sonderbreite ");
    Label(70, 4, 4, "                  j/n       m       m          m              m        ");
  };
  page.drawRow = drawRow;
  page.quantityZero = [](int) { return true; };  // no rows are added
  // Neither callback is reached: quantityZero is true for every row, and the fields below return
  // the default result, never kRemove.
  page.append = [] {};
  page.remove = [](int) {};
  page.fields.push_back({nullptr, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    mpull().MessageNumber = -33;
    float result = v.at(row, sm::kSpecialLength);
    char unused[1] = {' '};
    input::Fne(x + 45, line, 4, "F6.3", result, 'N', result, "", c, 2, result, unused);
    // The typed value enters the table only with code 0; with another code the row keeps its old
    // value.
    if (c == 0) v.at(row, sm::kSpecialLength) = result;
    return {};
  }});
  page.fields.push_back({isMat, [&](int row, int line, std::int32_t& c, std::int32_t) -> FieldResult {
    mpull().MessageNumber = -33;
    float result = v.at(row, sm::kSpecialWidth);
    char unused[1] = {' '};
    input::Fne(x + 60, line, 4, "F6.3", result, 'N', result, "", c, 2, result, unused);
    if (c == 0) v.at(row, sm::kSpecialWidth) = result;
    return {};
  }});
  // RunTablePage opens a field on row 1 without checking that the row exists, so an empty series
  // must stop here.
  if (count == 0) {
    StamskMessage(17, 0);
    return;
  }
  for (;;) {
    const std::int32_t c = RunTablePage(page);
    if (c == 3) return;
    if (c == 5) continue;  // the name is shown, not edited: the first row again
    break;
  }
  Sondms(kSuiteSlot, n, count, status, t);
  code = status == 0 ? 0 : 3;
}

// Runs menu, series choice and action in a loop until the menu returns code 3. The presence string
// is read from the files once and then kept in step with each successful save or delete, since
// Zede5w filters its list by it.
void Zede5() {
  Stahlco& r = SharedRecord();
  r.SeriesTable.clearFrom(1);
  std::string presence(kSeriesPerKind, '0');
  for (int n = 1; n <= kSeriesPerKind; ++n)
    if (SpecialLengthExists(kSuiteSlot, n)) presence[static_cast<std::size_t>(n - 1)] = '1';
  const std::string occupancy = SeriesOccupancy(r.seriesIndex);
  for (;;) {
    std::int32_t code = 0, entry = 1;
    Zede5h(code, entry);
    if (code == 3) return;
    if (entry < 1 || entry > 4) continue;
    std::int32_t n = 0, fieldState = 1;
    const std::string heading = Trim(TextOf(132 + entry, kEntries[entry - 1]));
    bool toMenu = false;
    // A break or toMenu returns to the menu. A plain continue repeats the series choice, and n
    // keeps its value so the same series is preselected.
    while (!toMenu) {
      input::Eas();
      FnwhSetText(132 + entry, static_cast<std::int32_t>(heading.size()));
      FnwhyTitle(0, 5, static_cast<std::int32_t>(heading.size()), heading);
      do {
        Zede5w(occupancy, code, fieldState, n, entry, presence);
      } while (code == 2);
      if (code == 3 || code == 5) break;
      std::int32_t pageState = 2, end = 0;
      if (entry <= 2) {
        std::int32_t c = 0;
        Zede5m(n, entry, occupancy, c);
        if (c == 0) presence[static_cast<std::size_t>(n - 1)] = '1';
        toMenu = true;
        continue;
      }
      if (entry == 3) {
        do {
          input::Endc(pageState, end);
        } while (end == 2);
        if (end == 3) break;
        if (end == 5) continue;
        Zede5d(n);
        toMenu = true;
        continue;
      }
      input::Endc(pageState, end);
      if (end == 2 || end == 5) continue;
      if (end == 3) break;
      const std::string q1 = TextOf(35, "Sonderl\x84ngenreihe wirklich l\x94schen ?");
      FnwhSetText(34, 40);
      std::int32_t c = 0, yes = 0;
      StamskYesNo(15, 20, static_cast<std::int32_t>(std::min<std::size_t>(q1.size(), 40)), q1, 0.0f, c, yes);
      // Deleting needs both code 0 and a yes. The prompt starts at 0, so confirming it unchanged
      // deletes nothing.
      if (c == 0 && yes == 1) {
        int status = 0;
        DeleteSpecialLength(kSuiteSlot, n, status);
        // A file that is still there keeps its presence.
        if (status == 0) presence[static_cast<std::size_t>(n - 1)] = '0';
      }
      toMenu = true;
    }
  }
}

}  // namespace vx::mesh
