// The series maintenance's driver, its menu, the chooser of a series, the
// name-and-number entry of the editors and the delete of a series.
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
#include "mesh/screen/text_service.h"
#include "mesh/screen/zede.h"
#include "mesh/series/series_rules.h"
#include "project/menu/position_menu.h"
#include "screen/screen_records.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace vx::mesh {

namespace {

std::int32_t StateWord(std::int32_t code) {
  std::int32_t get = 0, value = 0;
  Lmgpma(get, code, value);
  return value;
}

void SetStateWord(std::int32_t code, std::int32_t value) {
  std::int32_t put = 1;
  Lmgpma(put, code, value);
}

// The buffer and the length both start from the fallback, so a call to FNWH3 that changes neither
// gives the fallback back. The length is clamped to 0-80 before the cut, because a negative value
// would turn into a huge size and anything above 80 would exceed the buffer.
std::string TextOf(std::int32_t number, std::string_view fallback) {
  Text<80> t(fallback);
  std::int32_t max = 80, len = static_cast<std::int32_t>(fallback.size());
  FNWH3(number, max, len, t);
  return std::string(t.view().substr(0, static_cast<std::size_t>(std::clamp(len, 0, 80))));
}

// Cuts trailing blanks only. The leading blank that the menu and heading texts carry stays, and a
// text of blanks becomes empty.
std::string Trim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

}  // namespace

// ---- Menus -----------------------------------------------------------------

// A menu of the family: heading, entries from their numbered texts, a
// pull-down chosen with Rumapd.
void SeriesMenu(std::int32_t headingNumber, std::string_view heading, std::int32_t firstEntry,
                std::span<const char* const> entries, std::int32_t width, std::int32_t help, std::int32_t& code,
                std::int32_t& entry) {
  input::Eas();
  FnwhSetText(headingNumber, static_cast<std::int32_t>(heading.size()));
  FnwhyTitle(0, 5, static_cast<std::int32_t>(heading.size()), heading);
  Mpull& p = mpull();
  const auto n = static_cast<std::int32_t>(entries.size());
  for (std::int32_t i = 0; i < n; ++i) {
    // Entry texts are numbered consecutively from firstEntry: with 261, the third entry (i = 2)
    // takes text 263. The order of the entries must therefore match both the text numbers and the
    // entry value returned.
    const std::string t = TextOf(firstEntry + i, entries[static_cast<std::size_t>(i)]);
    p.entryTexts[static_cast<std::size_t>(i)] = Text<50>(Padded(t, static_cast<std::size_t>(width)));
    p.disabled[static_cast<std::size_t>(i)] = 0;
  }
  p.width = width;
  p.total = n;
  p.first = 1;
  // The pull-down record is shared with the series chooser, which sets freeLayout to 1 for its two
  // columns, so the menu has to put it back to 0.
  p.freeLayout = 0;
  p.definedKind = 1;
  std::int32_t ms = 0, irot = 0;
  FNWHPD(firstEntry, width, n, 8, ms, irot);
  Rumapd(help, irot, entry, code);
  // Step codes 3 and 5 both leave the menu; folding them together lets the driver test for 3
  // alone.
  if (code == 5) code = 3;
}

void Zede3h(std::int32_t& code, std::int32_t& entry) {
  static constexpr const char* kEntries[6] = {" Neue Lagermattenreihe", " Neue Listenmattenreihe",
                                              " Modifizieren Mattenreihe", " Ausgabe Mattenreihe",
                                              " Mattenreihe loeschen", " Mattensonderl\x84""ngen  "};
  SeriesMenu(260, " Mattenreihen", 261, kEntries, 45, 60, code, entry);
}

// ---- Chooser ---------------------------------------------------------------

void Zede3w(const std::string& occupancy, std::int32_t& code, std::int32_t& fieldState, std::int32_t& itab,
            std::string_view storageHeading, std::string_view listHeading) {
  Stahlco& r = SharedRecord();
  // itab 0 marks the first call: only then are the two column headings drawn, each without its
  // first character, and the active storage series proposed. The min keeps substr within range for
  // an empty heading.
  if (itab == 0) {
    std::array<Text<80>, 1> t{Text<80>(storageHeading.substr(std::min<std::size_t>(1, storageHeading.size())))};
    StamskTextBlock(18, 7, 1, 19, 0, t);
    t[0] = Text<80>(listHeading.substr(std::min<std::size_t>(1, listHeading.size())));
    StamskTextBlock(43, 7, 1, 19, 0, t);
    itab = r.ISTAC[kStateStorageSeries];
  }
  for (;;) {
    // The list is rebuilt on each pass from the index and the occupancy. With nothing to offer,
    // the chooser returns code 3, which the caller treats like leaving the screen.
    const auto entries = ChooserEntries(r.seriesIndex, occupancy);
    if (entries.empty()) {
      code = 3;
      return;
    }
    Mpull& p = mpull();
    int rowsLeft = 0, rowsRight = 0;
    bool offered = false;
    // At most 25 entries go into the pull-down record. Each carries its itab as its value, so the
    // field below works with series numbers and not with list positions.
    for (std::size_t i = 0; i < entries.size() && i < 25; ++i) {
      p.entryTexts[i] = Text<50>(entries[i].text);
      p.values[i] = static_cast<float>(entries[i].itab);
      p.disabled[i] = 0;
      p.entryWords[i] = 0;
      p.cellRows[i] = entries[i].row;
      p.cellColumns[i] = entries[i].column;
      (entries[i].column == 17 ? rowsLeft : rowsRight)++;
      offered = offered || entries[i].itab == itab;
    }
    // The proposed series may be missing from the list, for instance when no storage series is
    // active; the first entry then becomes the proposal.
    if (!offered) itab = entries.front().itab;
    p.count = p.total = static_cast<std::int32_t>(std::min<std::size_t>(entries.size(), 25));
    p.width = 21;
    p.first = 1;
    p.listRow = 9;
    p.listColumn = 17;
    p.freeLayout = 1;
    p.definedKind = p.workingKind = 1;
    float value = static_cast<float>(itab), result = value;
    char unused[1] = {' '};
    input::Fne(17, 8, 4, "F2.0", value, 'N', value, "", code, 2, result, unused);
    fieldState = 2;
    switch (code) {
      case 1:
      case 3:
      case 5: return;
      case 2: continue;
      // Stamsk is asked about the left column and, if that gives 0, about the right one, each only
      // when it has rows. If either answers, the input state word is set to 1 and the field runs
      // again; otherwise code 4 goes back to the caller with itab unchanged.
      case 4: {
        std::int32_t in = 0;
        if (rowsLeft > 0) Stamsk(in, 9, 17, rowsLeft, 21);
        if (in == 0 && rowsRight > 0) Stamsk(in, 9, 42, rowsRight, 21);
        if (in == 0) return;
        SetStateWord(kStateInput, 1);
        continue;
      }
      default: {
        // The field works in floats, so the number is rounded before the comparison: 12.0 becomes
        // 12, a list series.
        const auto typed = static_cast<std::int32_t>(std::lround(result));
        // Only a series the list offers is taken.
        if (std::none_of(entries.begin(), entries.end(), [&](const ChooserEntry& e) { return e.itab == typed; }))
          continue;
        itab = typed;
        return;
      }
    }
  }
}

// ---- Name and number -------------------------------------------------------

bool Zede3nPrepare(NameEntry& e, const std::string& occupancy, const NameTable<kSeriesPerKind>& names) {
  // e.kind must already be set, and names must be the table of that kind, since the free number
  // and the name lookup both depend on them. An existing series passes even when firstFree is 0,
  // because it can keep its own number.
  e.firstFree = FirstFreeNumber(occupancy, e.kind);
  if (e.itab == 0) {
    if (e.firstFree == 0) {
      StamskMessage(18, 0);
      return false;
    }
    e.itabfd = e.firstFree;
    e.name = Name();
  } else {
    e.itabfd = ItabNumber(e.itab);
    e.name = names[e.itabfd];
  }
  // The name field overwrites e.name later; this copy keeps the name of the series the edit
  // started from, for the display beside a copy.
  e.sourceName = e.name;
  return true;
}

void Zede3n(NameEntry& e, const std::string& occupancy, const NameTable<kSeriesPerKind>& names,
            std::int32_t& code) {
  // The series' own number decides between saving in place and copying: as long as the target
  // equals it, no target number is asked for.
  const int own = ItabNumber(e.itab);
  const int x = e.left;
  auto showTarget = [&] { Fnw(x + 40, 2, 1, std::string(1, static_cast<char>('0' + e.itabfd % 10))); };
  for (;;) {
    // 1. The name.
    if (e.itab != 0) mpull().MessageNumber = -26;
    char text[16];
    float unused = 0;
    input::Fne(x + 19, 2, 16, e.name.view(), 0, 'A', 0, "", code, 2, unused, text);
    bool toTarget = false;
    if (code == 1) {
      // Code 1 ends the entry early, but only with a name and a target of 1-9 in place. The code
      // stays 1 for the caller, whereas a normal finish sets 0.
      if (!e.name.blank() && e.itabfd >= 1 && e.itabfd <= 9) return;
      continue;
    }
    if (code == 2) continue;
    if (code == 3 || code == 5) return;
    if (code == 4) {
      toTarget = true;
    } else {
      // The view takes a fixed 16 characters because the length is given explicitly and no
      // terminator is relied on.
      Name typed(std::string_view(text, 16));
      if (typed.blank()) continue;
      if (!(typed == e.name)) {
        if (e.firstFree == 0) StamskMessage(18, 0);
        std::int32_t place = 0;
        menu::Posz(typed.view(), 16, place);
        if (place > 0) continue;
        int other = 0;
        // Names are unique within a kind. A match under another number is refused with message 19;
        // a match under the own number is the series' stored name.
        for (int n = 1; n <= kSeriesPerKind; ++n)
          if (names[n] == typed) other = n;
        if (other != 0 && other != own) {
          StamskMessage(19, 0);
          continue;
        }
        Fnw(x + 40, 2, 78 - (x + 40) + 1, std::string(static_cast<std::size_t>(78 - (x + 40) + 1), ' '));
        // Typing the stored name again turns a copy back into an edit in place. Another name on an
        // existing series makes a copy: the source name is shown and the first free number
        // proposed.
        if (other == own && own != 0) {
          e.itabfd = own;
        } else if (e.itab != 0) {
          const std::string orig = TextOf(291, "Orginal:");
          const std::string shown = Trim(orig.substr(0, std::min<std::size_t>(orig.size(), 10))) + "  " +
                                    std::string(e.sourceName.trimmed());
          FnwhSetText(291, 10);
          // Right-aligned to end at column 78: a text of 18 characters starts at 78 - 18 + 1 = 61.
          Fnw(78 - static_cast<std::int32_t>(shown.size()) + 1, 2, static_cast<std::int32_t>(shown.size()), shown);
          if (e.firstFree != 0) e.itabfd = e.firstFree;
        }
        e.name = typed;
      }
      Fnw(x + 19, 2, 16, e.name.view());
      toTarget = true;
    }
    // 5. The target number of a new series or a copy.
    bool again = false;
    // Skipped when the target is the own number. Code 2 goes back to the name, 0 as input asks
    // again, and an occupied number gives message 20 and another try. For series 3 with first free
    // number 5, 5 is proposed, and 3 or any free number is accepted.
    while (toTarget && e.itabfd != own) {
      float value = static_cast<float>(e.itabfd), result = value;
      char u[1] = {' '};
      input::Fne(x + 40, 2, 4, "F1.0", value, 'N', value, "", code, 2, result, u);
      if (code == 1) break;
      if (code == 2) {
        again = true;
        break;
      }
      if (code == 3 || code == 5) return;
      if (code == 4) {
        if (StateWord(kStateInput) > 1) return;
        break;
      }
      const auto n = static_cast<std::int32_t>(std::lround(result));
      if (n == e.itabfd) break;
      if (n == 0) continue;
      if (n == own || IsFreeNumber(occupancy, e.kind, n)) {
        e.itabfd = n;
        showTarget();
        break;
      }
      StamskMessage(20, 0);
    }
    if (again) continue;
    // Code 4 can get here without a name having been typed, so name and target are checked once
    // more before the entry counts as complete.
    if (e.name.blank() || e.itabfd < 1 || e.itabfd > 9) continue;
    if (e.itabfd != own) showTarget();
    code = 0;
    return;
  }
}

// ---- Delete ----------------------------------------------------------------

void DeleteSeries(std::int32_t itab, std::string& occupancy) {
  Stahlco& r = SharedRecord();
  const bool list = ItabIsList(itab);
  const int n = ItabNumber(itab);
  const SeriesKind kind = list ? SeriesKind::kList : SeriesKind::kStorage;
  // The active series of either kind cannot be deleted. The comparison uses the number within the
  // kind, so the matching state word has to be picked first.
  if (n == r.ISTAC[list ? kStateListSeries : kStateStorageSeries]) {
    StamskMessage(25, 0);
    return;
  }
  const std::string prompt = TextOf(276, " Mattenreihe wirklich l\x94""schen ?");
  FnwhSetText(276, 40);
  std::int32_t code = 0, yes = 0;
  StamskYesNo(15, 20, static_cast<std::int32_t>(std::min<std::size_t>(prompt.size(), 40)), prompt, 0.0f, code, yes);
  // Leaving the prompt or any answer but yes ends here, before anything has been changed.
  if (code != 0 || yes != 1) return;
  // Deleting overwrites only the index record, with the reserved name and a count of 0. The name
  // in memory and the occupancy follow after a successful write, so that the number is offered
  // again.
  IndexRecord rec;
  rec.key = SeriesKey(kind, n);
  rec.name = Name(kDeletedSeriesName);
  rec.count = 0;
  int status = 0;
  Infms(status, rec, IndexRecordOf(itab));
  // A record that could not be written leaves the series as it was.
  if (status != 0) return;
  (list ? r.seriesIndex.listNames : r.seriesIndex.storageNames)[n] = Name();
  OccupancyAfterDelete(occupancy, kind, n);
}

// ---- Driver ----------------------------------------------------------------

void Zede3() {
  Stahlco& r = SharedRecord();
  r.SeriesTable.clearFrom(1);
  // Built once and then passed by reference to the editors and the delete, which keep it current;
  // the chooser relies on it in every later pass.
  std::string occupancy = SeriesOccupancy(r.seriesIndex);
  static constexpr const char* kEntryTexts[6] = {" Neue Lagermattenreihe", " Neue Listenmattenreihe",
                                                 " Modifizieren Mattenreihe", " Ausgabe Mattenreihe",
                                                 " Mattenreihe loeschen", " Mattensonderl\x84""ngen  "};
  for (;;) {
    std::int32_t code = 0, entry = 1;
    Zede3h(code, entry);
    if (code == 3) return;
    const std::string h1 = TextOf(271, " Lagermatte"), h2 = TextOf(272, " Listenmatte");
    std::int32_t itab = 0, fieldState = 1;
    input::Eas();
    // Entries 5 and 6 become actions 6 (delete) and 7 (special lengths); 1 to 4 keep their
    // numbers.
    const std::int32_t action = entry == 5 ? 6 : entry == 6 ? 7 : entry;
    if (action == 7) {
      Zede5();
      continue;
    }
    if (action == 1) {
      Zede3m(0, occupancy);
      continue;
    }
    if (action == 2) {
      Zede3l(0, occupancy);
      continue;
    }
    // Also keeps the index entry - 1 into the fallback texts within range.
    if (action < 3 || action > 6) continue;
    const std::string heading = Trim(TextOf(260 + entry, kEntryTexts[entry - 1]));
    for (;;) {
      input::Eas();
      FnwhSetText(260 + entry, static_cast<std::int32_t>(heading.size()));
      FnwhyTitle(0, 5, static_cast<std::int32_t>(heading.size()), heading);
      do {
        Zede3w(occupancy, code, fieldState, itab, h1, h2);
      } while (code == 2);
      if (code == 3 || code == 5) break;
      std::int32_t pageState = 2, end = 0;
      // The page end repeats on 2 and 4. Result 3 returns to the menu, 5 goes back to the chooser
      // with the series still selected, and any other result carries out the action.
      do {
        input::Endc(pageState, end);
      } while (end == 2 || end == 4);
      if (end == 3) break;
      if (end == 5) continue;
      if (action == 3) {
        if (itab < 10) Zede3m(itab, occupancy);
        else Zede3l(itab, occupancy);
        break;
      }
      if (action == 4) {
        const std::int32_t p = itab < 10 ? Zede3d(itab) : Zede3p(itab);
        // Step code 5 from the print options means choosing again. itab must go back to 0 so that
        // the chooser draws its column headings again and proposes the active series.
        if (p == 5) {
          itab = 0;
          fieldState = 1;
          continue;
        }
        break;
      }
      DeleteSeries(itab, occupancy);
      break;
    }
  }
}

void InstallSeriesMaintenance() { SetSeriesMaintenance(Zede3); }

}  // namespace vx::mesh
