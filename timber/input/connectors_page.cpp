// The connector page of packs with connectors: connectors per connection,
// rows, the connector type A to E with its size and the spacings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/draw/field_editors.h"
#include "input/draw/help_messages.h"
#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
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

constexpr int kHelpCounts = 8, kHelpConnector = 10;

// Hardwood (grade 13 or 14) in either part kind allows types A and B only.
bool HardwoodRefuses(const ColumnRecord& rec, char letter) {
  // One grade above 12 is enough: with grades 3 and 13, A and B pass while C or a blank is
  // refused.
  return (rec.N(1) > 12 || rec.N(2) > 12) && letter != 'A' && letter != 'B';
}

// The type is tested before it becomes an index. Only the first `count` places are compared, so
// the zero padding never matches: type 2 accepts 66 and 100 but not 0.
bool InSizeList(std::int32_t type, float size) {
  if (type < 1 || type > 5) return false;
  const ConnectorSizes& t = ConnectorSizeTable()[static_cast<std::size_t>(type - 1)];
  for (int i = 0; i < t.count; ++i)
    if (std::fabs(t.sizes[static_cast<std::size_t>(i)] - size) < 1e-3f) return true;
  return false;
}

}  // namespace

// The first size of a row is the one Verb2 sets when the type changes, so its place matters. The
// third row is not in ascending order.
const std::array<ConnectorSizes, 5>& ConnectorSizeTable() {
  static const std::array<ConnectorSizes, 5> t = {{
      {7, {65, 80, 95, 126, 128, 160, 190, 0, 0}},
      {2, {66, 100, 0, 0, 0, 0, 0, 0, 0}},
      {9, {48, 62, 75, 95, 117, 140, 165, 100, 130}},
      {5, {50, 65, 85, 95, 115, 0, 0, 0, 0}},
      {2, {55, 80, 0, 0, 0, 0, 0, 0, 0}},
  }};
  return t;
}

// 'A' (65) gives 1 and 'E' gives 5, but a blank (32) gives -32, so a caller must test for 1 to 5
// before indexing a table.
std::int32_t ConnectorTypeIndex(char letter) {
  const int c = static_cast<unsigned char>(letter);
  return c < 'F' ? c - 64 : 0;
}

// The first failure wins, and the positions must match the cells of Verb2. The row spacing depends
// on the rows: a spacing of 0 gives message -4 with 2 rows but passes with 1 row, where only a
// negative value is refused.
PageFault ConnectorPageFault(const ColumnRecord& rec) {
  if (rec.N(12) <= 0) return {-4, 55, 7};
  if (rec.N(6) <= 0) return {-4, 55, 8};
  if (rec.R(33) <= 0) return {-4, 50, 21};
  if (rec.N(6) != 1 && rec.R(34) <= 0) return {-4, 50, 22};
  if (rec.N(6) == 1 && rec.R(34) < 0) return {-15, 50, 22};
  return {};
}

std::int32_t CheckConnectorPage(ColumnRecord& rec) { return ReportPageFault(ConnectorPageFault(rec)); }

// Steps through the cells by `field`. A cell writes to the record only when it is confirmed (fc 0)
// and its value passes; a refused value continues with `field` unchanged, so the same cell comes
// up again. The key bar after the last cell decides whether the page is left.
void Verb2(ColumnRecord& rec) {
  std::int32_t& code = project::commal().inputReturnCode;
  vx::input::Eas();
  std::int32_t s = 1;
  vx::input::rdmsk(kInputMaskName, 27);

  enum Field { kCount = 1, kRows, kLetter, kSize, kSpacing, kRowSpacing, kKeyBar };
  int field = kCount;
  for (;;) {
    if (field == kKeyBar) {
      vx::input::Lmclbf();
      std::int32_t kc = 0;
      vx::input::Endc(s, kc);
      if (kc == 2) {
        field = kRowSpacing;
        continue;
      }
      if (kc == 3) {
        code = 3;
        return;
      }
      if (kc == 4 || kc == 6) continue;
      if (kc == 5) {
        field = kCount;
        continue;
      }
      if (CheckConnectorPage(rec) != 0) {
        field = kCount;
        continue;
      }
      // The letter cell tests for hardwood only when it is confirmed, so a stored letter that was
      // merely passed over is tested here.
      if (HardwoodRefuses(rec, rec.C(94))) {
        vx::input::Pomoc(-34);
        PointAtField(45, 13);
        field = kCount;
        continue;
      }
      code = kc;
      return;
    }

    std::int32_t fc = 4;
    float value = 0;
    mpull().MessageNumber = field == kLetter || field == kSize ? -kHelpConnector : -kHelpCounts;
    switch (field) {
      case kCount:
      case kRows: {
        std::int32_t& n = field == kCount ? rec.N(12) : rec.N(6);
        NumberCell(55, field == kCount ? 7 : 8, "f2.0", static_cast<float>(n), s, fc, value);
        if (fc != 0) break;
        const std::int32_t v = RoundHalfAway(value);
        if (v <= 0) {
          vx::input::Pomoc(-4);
          continue;
        }
        n = v;
        // With one row the row spacing is zeroed in the record and on the screen, so no old value
        // stays behind.
        if (field == kRows && v == 1) {
          rec.R(34) = 0;
          Lmprin(6, 5, 50, 22, 5, "   .0", 0);
        }
        break;
      }
      case kLetter: {
        std::vector<ListEntry> entries;
        for (char l = 'A'; l <= 'E'; ++l) entries.push_back({std::string(" ") + l + " ", std::string(1, l), 0});
        PrepareList(entries.data(), 5, 3, 60, 13);
        std::string text;
        TextCell(45, 13, 1, std::string(1, rec.C(94)), s, fc, text);
        if (fc != 0) break;
        char letter = text.empty() ? ' ' : text[0];
        // Folding comes before the lookup: 'c' (99) lies above 'F' and would give index 0, while
        // 'C' gives 3.
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        const std::int32_t index = ConnectorTypeIndex(letter);
        if (index < 1 || index > 5) {
          vx::input::Belmsk(1);
          continue;
        }
        if (HardwoodRefuses(rec, letter)) {
          vx::input::Pomoc(-34);
          continue;
        }
        // The old size may not exist for the new type, so the first of the new list replaces it:
        // going from A with 80 to B gives 66. The call only shows it; fc is then set back to 0 so
        // that the letter still counts as confirmed.
        if (index != rec.N(25)) {
          rec.R(39) = ConnectorSizeTable()[static_cast<std::size_t>(index - 1)].sizes[0];
          NumberCell(45, 15, "f3.0", rec.R(39), 1, fc, value);
          fc = 0;
        }
        rec.C(94) = letter;
        rec.N(25) = index;
        Lmprin(6, 5, 45, 13, 1, std::string(1, letter), 0);
        break;
      }
      case kSize: {
        const std::int32_t type = std::clamp(rec.N(25), 1, 5);
        const ConnectorSizes& t = ConnectorSizeTable()[static_cast<std::size_t>(type - 1)];
        std::vector<ListEntry> entries;
        for (int i = 0; i < t.count; ++i) {
          const std::int16_t size = t.sizes[static_cast<std::size_t>(i)];
          std::string shown = std::to_string(size);
          shown.insert(0, 3 - std::min<std::size_t>(3, shown.size()), ' ');
          entries.push_back({" " + shown + " ", shown, static_cast<float>(size)});
        }
        PrepareList(entries.data(), t.count, 5, 60, 15);
        NumberCell(45, 15, "f3.0", rec.R(39), s, fc, value);
        if (fc != 0) break;
        // Only a size of the type's list is taken.
        if (!InSizeList(type, value)) {
          vx::input::Belmsk(1);
          continue;
        }
        rec.R(39) = value;
        break;
      }
      default: {
        const bool rowSpacing = field == kRowSpacing;
        float& v = rowSpacing ? rec.R(34) : rec.R(33);
        // The cell shows a hundred times the stored value: 0.05 appears as 5.0, and an entry of 8
        // is stored as 0.08.
        NumberCell(50, rowSpacing ? 22 : 21, "f5.1", v * 100, s, fc, value);
        if (fc != 0) break;
        if (rowSpacing && rec.N(6) == 1) {
          if (value < 0) {
            vx::input::Pomoc(-15);
            continue;
          }
        } else if (value <= 0) {
          vx::input::Pomoc(-4);
          continue;
        }
        v = value / 100;
        break;
      }
    }
    // Code 1 goes to the key bar and 2 one cell back, stopping at the first. Code 5 returns to the
    // first cell, or leaves the page from there.
    if (fc == 1) {
      field = kKeyBar;
    } else if (fc == 2) {
      field = std::max<int>(kCount, field - 1);
    } else if (fc == 3) {
      code = 3;
      return;
    } else if (fc == 5) {
      if (field == kCount) {
        code = 5;
        return;
      }
      field = kCount;
    } else {
      ++field;
    }
  }
}

}  // namespace vx::timber::input
