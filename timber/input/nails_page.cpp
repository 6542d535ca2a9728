// The nail page: nails per connection, nail rows or nails at a post, the
// nail (one of the standard sizes or an own nail), predrilling and the
// spacings of packs and battens; the checks of nail length and least
// timber thickness.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "project/records.h"
#include "runtime/numconv.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "timber/input/fastener_pages.h"
#include "timber/input/field_helpers.h"
#include "timber/input/pages.h"
#include "timber/input/timwin.h"

namespace vx::timber::input {

namespace {

// The field loop stores these negated as the message number: -9 for the nail's fields 3 to 5, -8
// for the counts and spacings.
constexpr int kHelpCounts = 8, kHelpNail = 9;

// The size text occupies the ten characters C(84) to C(93), the same words that SetNailText
// writes.
std::string NailText(ColumnRecord& rec) {
  std::string s;
  for (int i = 84; i <= 93; ++i) s += rec.C(i);
  return s;
}
// Text shorter than ten characters is filled up with blanks and longer text is cut, so no
// character of a former size stays behind.
void SetNailText(ColumnRecord& rec, std::string_view text) {
  for (int i = 0; i < 10; ++i)
    rec.C(84 + i) = static_cast<std::size_t>(i) < text.size() ? text[static_cast<std::size_t>(i)] : ' ';
}

// Thickness of the nailed member in cm: the pack for type C, the battens
// or lattice otherwise.
float NailedThickness(const ColumnRecord& rec) { return rec.C(83) == 'C' ? rec.R(24) : rec.R(28); }
// These two types count nail rows in N(6) and have the spacings R(33) and R(34); the other types
// use N(11) in the same screen cell or have no second count.
bool PacksOrBattens(char type) { return type == 'C' || type == 'D'; }
// One part with grade 13 or 14 is enough. Verb1 then refuses to switch N(18) and leaves it as it
// is.
bool Hardwood(const ColumnRecord& rec) { return rec.N(1) == 13 || rec.N(1) == 14 || rec.N(2) == 13 || rec.N(2) == 14; }
// Factor of the penetration in nail diameters.
float PenetrationFactor(const ColumnRecord& rec) { return rec.N(23) > 1 && rec.N(18) == 0 ? 4.0f : 6.0f; }

// Lets a typed size match the table whatever its blanks: "25x55" and "25 x  55  " both become
// "25x55".
std::string Squeezed(std::string_view s) {
  std::string out;
  for (char ch : s)
    if (ch != ' ') out += ch;
  return out;
}

// Reports the message itself when the value is 0 or below, so a caller only has to stay on its
// field.
bool Positive(float value, std::int32_t message) {
  if (value > 0) return true;
  vx::input::Pomoc(message);
  return false;
}

void ShowZeroRowSpacing() { Lmprin(6, 5, 50, 22, 5, "   .0", 0); }

}  // namespace

// Diameters are in tenths of a millimetre, lengths in millimetres. The order matters, because
// ChooseNail takes the first size that fits, and so do the columns: ReadNailText expects the
// diameter in characters 0 and 1 and the length, right-aligned, in characters 5 to 7.
const std::array<std::string_view, kNailSizes>& NailSizeTable() {
  static const std::array<std::string_view, kNailSizes> t = {
      "18 x  35  ", "20 x  40  ", "20 x  45  ", "22 x  45  ", "22 x  50  ", "25 x  55  ", "25 x  60  ",
      "28 x  65  ", "31 x  65  ", "31 x  70  ", "31 x  80  ", "34 x  80  ", "34 x  90  ", "38 x 100  ",
      "42 x 100  ", "42 x 110  ", "42 x 120  ", "46 x 130  ", "55 x 140  ", "55 x 160  ", "60 x 180  ",
      "70 x 210  ", "76 x 230  ", "76 x 260  ", "88 x 260  "};
  return t;
}

// Example: "25 x  55  " gives diameter 25 and length 55. The diameter is read first, so it may
// already be changed when the length turns out unreadable and the result is false.
bool ReadNailText(std::string_view text, float& diameter, float& length) {
  if (text.size() < 8) return false;
  const auto number = [](std::string_view s, float& out) {
    std::string digits;
    for (char ch : s)
      if (ch != ' ') digits += ch;
    // Blank or non-digit text is turned away here because std::stoi would throw on it or stop at
    // the first wrong character.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
      return false;
    out = static_cast<float>(std::stoi(digits));
    return true;
  };
  return number(text.substr(0, 2), diameter) && number(text.substr(5, 3), length);
}

// Gives the offset c from entry b on and 0 before it; the nail list uses this to break into a
// second column.
std::int32_t FirstIfNotAbove(std::int32_t a, std::int32_t b, std::int32_t c) { return b <= a ? c : 0; }

// Presets the nail from the thickness of the nailed member. N(24) marks that this was done, so
// Verb1 does not replace a nail chosen later.
void ChooseNail(ColumnRecord& rec) {
  rec.N(24) = 1;
  const float t = NailedThickness(rec);
  for (std::string_view text : NailSizeTable()) {
    float d = 0, l = 0;
    ReadNailText(text, d, l);
    rec.R(36) = d;
    rec.R(37) = rec.R(38) = l;
    // Everything is in cm here: the nail must pass through the member and reach six diameters
    // further. With t = 4, 22 x 50 fails (5.0 against 5.32) and 25 x 55 is taken (5.5 against
    // 5.5).
    if (l / 10 >= t + 6 * d / 100) {
      SetNailText(rec, text);
      return;
    }
  }
  // No table size is long enough, so the page switches to the own nail. R(36) to R(38) still hold
  // the last table size, 88 and 260, as starting values.
  rec.N(17) = 1;
}

// The result is in mm while d is in tenths of a millimetre. For d = 31 the formula gives 17.0 and
// the floor of 24 applies; for d = 46 it gives 30.7, or 27.6 when predrilled.
float MinWoodThickness(const ColumnRecord& rec) {
  const float d = rec.R(36);
  // Predrilled holes from 4.2 mm on: six diameters.
  if (rec.N(18) == 1 && d >= 42 - 1e-5f) return 0.6f * d;
  return std::max(24.0f, d * (0.08f * d + 3) / 10);
}

// Returns the first fault found as message, column and row, the position being that of the field
// concerned. Counts come first, then the nail's own values and the spacings, because the
// penetration check at the end calculates with them.
PageFault NailPageFault(const ColumnRecord& rec) {
  const char type = rec.C(83);
  if (rec.N(12) <= 0) return {-4, 55, 7};
  // Type D needs at least two nails per row: three rows require N(12) to be 6 or more.
  if (type == 'D' && rec.N(12) < 2 * rec.N(6)) return {-17, 55, 7};
  if (PacksOrBattens(type) && rec.N(6) <= 0) return {-4, 55, 8};
  if (type == 'G' && rec.N(11) <= 0) return {-4, 55, 8};
  if (type == 'H' && rec.N(11) < 0) return {-15, 55, 8};
  if (rec.N(17) == 1) {
    for (int i = 0; i < 3; ++i)
      if (rec.R(36 + i) <= 0) return {-4, 45, 14 + i};
  }
  if (PacksOrBattens(type)) {
    if (rec.R(33) <= 0) return {-4, 50, 21};
    // With a single row there is no distance between rows, so 0 passes here and only a negative
    // value is a fault.
    if (rec.N(6) != 1 && rec.R(34) <= 0) return {-4, 50, 22};
    if (rec.N(6) == 1 && rec.R(34) < 0) return {-15, 50, 22};
  }
  const float t = NailedThickness(rec), k = PenetrationFactor(rec), d = rec.R(36);
  if (rec.N(17) == 1) {
    // Own nail: its penetration into the member behind the nailed one, in
    // mm, neither more than given nor more than the length leaves.
    const float p = std::min(rec.R(38), rec.R(37) - 10 * t);
    // Example: d = 40, length 100, given penetration 70 and t = 4 cm leave p = 60 mm, against 24
    // mm required with factor 6.
    if (p < k * d / 10) return {-28, 45, 14};
  } else if (rec.R(37) / 10 < t + k * d / 100) {
    // Same rule for the table nail, in cm. A 22 x 50 nail with t = 4 needs 5.32 with factor 6 and
    // is refused, but 4.88 with factor 4 and passes.
    return {-28, 45, 14};
  }
  // R(44) is in metres and comes from Rup_min, which FastenerPage runs before this page. Without a
  // second grade the thickness check is skipped.
  if (rec.N(2) != 0 && rec.R(44) * 1000 < MinWoodThickness(rec)) return {-27, 45, 14};
  return {};
}

std::int32_t CheckNailPage(ColumnRecord& rec) {
  return ReportPageFault(NailPageFault(rec));
}

// Moves between three stations: the buttons, the fields 1 to 7 and the key bar. While s is 1 the
// buttons are drawn instead of read. A value is stored after it passes its check, and a failed
// check repeats the field with the old value still in the record.
void Verb1(ColumnRecord& rec) {
  std::int32_t& code = project::commal().inputReturnCode;
  const char type = rec.C(83);
  if (rec.N(24) == 0) ChooseNail(rec);
  if (type == 'F') rec.N(11) = 0;

  vx::input::Eas();
  std::int32_t s = 1, pending = 0;
  vx::input::ReadMaskFile(kInputMaskName, 20);
  // The labels are copied because more masks are read below and the buttons are drawn again much
  // later.
  const std::string ownLabel(vx::input::msktxt(1).view().substr(0, 13));
  const std::string drillLabel(vx::input::msktxt(2).view().substr(0, 13));
  const std::string numbersLabel(vx::input::msktxt(3).view().substr(0, 25));
  vx::input::rdmsk(kInputMaskName, PacksOrBattens(type) ? 21 : type == 'F' ? 22 : 23);
  // Mask 24 belongs to the table nail and mask 25 to the own nail, so N(17) must be 0 or 1.
  vx::input::rdmsk(kInputMaskName, 24 + rec.N(17));
  if (type >= 'A' && type <= 'E') vx::input::rdmsk(kInputMaskName, 26);

  const auto numberButton = [](int n, int pressed) {
    vx::input::Lmknop(46 + 4 * (n - 1), 12, 3, " " + std::to_string(n) + " ", 2, pressed);
  };
  const auto drawNumbers = [&] {
    Lmprin(1, 2, 20, 12, 25, numbersLabel, 0);
    for (int n = 1; n <= 3; ++n) numberButton(n, n == rec.N(23) ? 1 : 0);
  };
  const auto drawButtons = [&] {
    vx::input::Lmknop(33, 10, 13, ownLabel, 2, rec.N(17) == 1 ? 1 : 0);
    vx::input::Lmknop(33, 18, 13, drillLabel, 2, rec.N(18) == 1 ? 1 : 0);
    if (rec.N(17) == 1) {
      drawNumbers();
    } else {
      // The table nail: no number buttons, no length and penetration.
      Lmfill(12, 20, 1, 38, 2);
      Lmfill(15, 45, 2, 5, 2);
    }
  };

  enum Where { kButtons, kFields, kKeyBar };
  Where at = kButtons;
  int field = 1;
  bool back = false;
  for (;;) {
    if (at == kButtons) {
      if (s == 1) {
        drawButtons();
      } else {
        std::int32_t bc = 0, own = 0, drill = 0;
        vx::input::Lmtein(33, 10, 13, ownLabel, 2, bc, s, 1, own);
        if (own == 1) {
          // Switches between 0 and 1.
          rec.N(17) = std::abs(1 - rec.N(17));
          vx::input::rdmsk(kInputMaskName, 24 + rec.N(17));
          Maske& m = maske();
          // Rows 15 and 16 exist for the own nail alone; a cursor left there would point at a
          // field that is gone.
          if (rec.N(17) == 0 && m[kCursorRow] >= 14 && m[kCursorRow] <= 16) m[kCursorRow] = 14;
          drawButtons();
          // The other mask has overwritten the nail's fields, so fields 1 to 5 are run through
          // once more in drawing mode. The pending flag ends that round before field 6 and brings
          // control back to the buttons.
          s = 1;
          pending = 1;
          at = kFields;
          field = 1;
          back = false;
          continue;
        }
        if (rec.N(17) == 1) {
          for (int n = 1; n <= 3; ++n) {
            std::int32_t hit = 0;
            vx::input::Lmtein(46 + 4 * (n - 1), 12, 3, " " + std::to_string(n) + " ", 2, bc, s, 1, hit);
            if (hit == 1 && n != rec.N(23)) {
              // The old button is released before N(23) changes, since its number is taken from
              // there.
              numberButton(rec.N(23), 0);
              rec.N(23) = n;
              numberButton(n, 1);
            }
          }
        }
        vx::input::Lmtein(33, 18, 13, drillLabel, 2, bc, s, 1, drill);
        if (drill == 1) {
          if (Hardwood(rec)) {
            vx::input::Pomoc(-25);
          } else {
            rec.N(18) = std::abs(1 - rec.N(18));
            vx::input::Lmknop(33, 18, 13, drillLabel, 2, rec.N(18) == 1 ? 1 : 0);
          }
        }
      }
      at = kFields;
      field = 1;
      back = false;
      continue;
    }

    if (at == kKeyBar) {
      vx::input::Lmclbf();
      std::int32_t kc = 0;
      vx::input::Endc(s, kc);
      // Going back starts at field 7 with back set, so a page without spacings slides down to the
      // last field it has: 5 for an own nail, 3 for a table nail.
      if (kc == 2) {
        at = kFields;
        field = 7;
        back = true;
        continue;
      }
      if (kc == 3) {
        code = 3;
        return;
      }
      if (kc == 4) continue;
      if (kc == 5) {
        at = kButtons;
        continue;
      }
      // The whole page is checked here because fields can be passed without confirming a value,
      // and a later change of count or nail can upset an earlier entry.
      if (CheckNailPage(rec) != 0) {
        at = kButtons;
        continue;
      }
      code = kc;
      return;
    }

    // The fields: 1 nails per connection, 2 rows or nails at a post,
    // 3 the table nail or the own nail's diameter, 4 and 5 its length and
    // penetration, 6 and 7 the spacings. A field the page does not have is
    // passed in the direction of the move.
    if (field >= 6 && pending == 1) {
      // Back from the display of the own nail's change: on to the buttons.
      vx::input::Vypis(pending, s);
      at = kButtons;
      continue;
    }
    if (field > 7) {
      at = kKeyBar;
      continue;
    }
    if (field < 1) {
      at = kButtons;
      continue;
    }
    const bool has = field == 1 || (field == 2 && type != 'F') || field == 3 ||
                     ((field == 4 || field == 5) && rec.N(17) == 1) || (field >= 6 && PacksOrBattens(type));
    if (!has) {
      field += back ? -1 : 1;
      continue;
    }
    // Preset to a plain move forward: if the cell leaves the code alone, nothing is stored and the
    // next field follows.
    std::int32_t fc = 4;
    float value = 0;
    mpull().MessageNumber = field >= 3 && field <= 5 ? -kHelpNail : -kHelpCounts;
    if (field == 1) {
      NumberCell(55, 7, "f3.0", static_cast<float>(rec.N(12)), s, fc, value);
      if (fc == 0) {
        // Rounded before the check, so an entry of 0.4 counts as 0 and is refused.
        const std::int32_t n = RoundHalfAway(value);
        if (!Positive(static_cast<float>(n), -4)) continue;
        if (type == 'D' && n < 2 * rec.N(6)) {
          vx::input::Pomoc(-17);
          continue;
        }
        rec.N(12) = n;
      }
    } else if (field == 2) {
      const bool rows = PacksOrBattens(type);
      NumberCell(55, 8, "f3.0", static_cast<float>(rows ? rec.N(6) : rec.N(11)), s, fc, value);
      if (fc == 0) {
        const std::int32_t n = RoundHalfAway(value);
        if (type == 'H') {
          if (n < 0) {
            vx::input::Pomoc(-15);
            continue;
          }
        } else if (!Positive(static_cast<float>(n), -4)) {
          continue;
        }
        // The counterpart of the check in field 1. Going from two rows with four nails to three
        // rows therefore means raising the nails to six first.
        if (type == 'D' && rec.N(12) < 2 * n) {
          vx::input::Pomoc(-17);
          continue;
        }
        if (rows) {
          rec.N(6) = n;
          // One row has no row distance, so the stored value and the one on the screen are cleared
          // together.
          if (n == 1) {
            rec.R(34) = 0;
            ShowZeroRowSpacing();
          }
        } else {
          rec.N(11) = n;
        }
      }
    } else if (rec.N(17) == 1 && field <= 5) {
      // The own nail: diameter, length, penetration, whole numbers.
      const int i = 36 + field - 3;
      // Fields 3, 4 and 5 map to R(36), R(37), R(38) and to screen rows 14, 15, 16.
      NumberCell(45, 14 + field - 3, "f3.0", rec.R(i), s, fc, value);
      if (fc == 0) {
        if (!Positive(value, -4)) continue;
        rec.R(i) = static_cast<float>(RoundHalfAway(value));
      }
    } else if (field == 3) {
      const auto& table = NailSizeTable();
      std::vector<ListEntry> entries;
      for (std::string_view t : table) entries.push_back({" " + std::string(t.substr(0, 9)), " " + std::string(t.substr(0, 9)), 0});
      PrepareList(entries.data(), kNailSizes, 10, 59, 8);
      Mpull& p = mpull();
      p.freeLayout = 1;
      for (int n = 1; n <= kNailSizes; ++n) {
        const auto k = static_cast<std::size_t>(n - 1);
        // Entries 1 to 13 stand in column 59, rows 8 to 20; entry 14 starts column 69 at row 8 and
        // entry 25 ends it at row 19.
        p.cellColumns[k] = 59 + FirstIfNotAbove(n, 14, 10);
        p.cellRows[k] = 8 + n - 1 - FirstIfNotAbove(n, 14, 13);
      }
      std::string text;
      TextCell(45, 14, 10, " " + NailText(rec).substr(0, 9), s, fc, text);
      if (fc == 0) {
        // Only a size of the table is taken.
        const std::string typed = Squeezed(text);
        int found = -1;
        for (std::size_t k = 0; k < table.size(); ++k)
          if (Squeezed(table[k]) == typed) found = static_cast<int>(k);
        if (found < 0) {
          vx::input::Belmsk(1);
          continue;
        }
        const std::string_view chosen = table[static_cast<std::size_t>(found)];
        SetNailText(rec, chosen);
        float d = 0, l = 0;
        ReadNailText(chosen, d, l);
        rec.R(36) = d;
        rec.R(37) = rec.R(38) = l;
        // Shows the table's own spelling in place of what was typed.
        Lmprin(6, 5, 45, 14, 10, " " + std::string(chosen.substr(0, 9)), 0);
      }
    } else {
      const bool rowSpacing = field == 7;
      const int i = rowSpacing ? 34 : 33;
      if (rowSpacing && rec.N(6) == 1 && s == 1) ShowZeroRowSpacing();
      // The record holds the spacings in metres and the page shows centimetres, hence the factor
      // 100 here and the division when storing.
      NumberCell(50, rowSpacing ? 22 : 21, "f5.1", rec.R(i) * 100, s, fc, value);
      if (fc == 0) {
        if (rowSpacing && rec.N(6) == 1) {
          if (value < 0) {
            vx::input::Pomoc(-15);
            continue;
          }
        } else if (!Positive(value, -4)) {
          continue;
        }
        rec.R(i) = value / 100;
      }
    }
    // The move after the field.
    back = false;
    if (fc == 1) {
      at = kKeyBar;
    } else if (fc == 2) {
      --field;
      back = true;
    } else if (fc == 3) {
      code = 3;
      return;
    } else if (fc == 5) {
      // From the first field this code leaves the page; from a later one it goes to the buttons.
      if (field == 1) {
        code = 5;
        return;
      }
      at = kButtons;
    } else {
      ++field;
    }
  }
}

}  // namespace vx::timber::input
