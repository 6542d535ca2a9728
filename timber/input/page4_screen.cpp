// Page 4 on the screen: the member length, the buckling lengths that the
// loads make necessary and the distance s1 between the connections, with
// the two passes of the page and its final checks.
#include <array>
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
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "timber/input/page4.h"
#include "timber/input/pages.h"
#include "timber/input/timwin.h"

namespace vx::timber::input {

namespace {

constexpr std::int32_t kLengthsMask = 60, kNotNeededMask = 62, kBucklingMask = 63, kLateralMask = 64,
                       kSpacingMask = 65;
constexpr std::int32_t kSpacingAboveThird = -40;

struct LengthField {
  int word;
  std::int32_t row;
  bool asked;
};

}  // namespace

void Rup_4(ColumnRecord& rec) {
  project::Commal& c = project::commal();
  const Page4Questions q = AskedLengths(rec);
  // Lists without any load: no length is needed, and the code of the page
  // before stands.
  if (!q.shown) {
    for (int i = 14; i <= 17; ++i) rec.R(i) = 0;
    return;
  }
  // Each length that the loads do not need is 0.
  const std::array<LengthField, 5> fields{{{8, 6, q.memberLength},
                                           {14, 11, q.bucklingY},
                                           {16, 13, q.bucklingZ},
                                           {15, 18, q.lateral},
                                           {9, 22, q.spacing}}};
  for (const LengthField& l : fields)
    if (!l.asked) rec.R(l.word) = 0;

  vx::input::Eas();
  std::int32_t fieldState = 1, pending = 0;
  vx::input::rdmsk(kInputMaskName, kLengthsMask);
  vx::input::ReadMaskFile(kInputMaskName, kNotNeededMask);
  const std::string notNeeded(vx::input::msktxt(1).view().substr(0, 16));
  if (!q.bucklingY) Lmprin(6, 2, 63, 11, 16, notNeeded, 0);
  if (!q.bucklingZ) Lmprin(6, 2, 63, 13, 16, notNeeded, 0);
  vx::input::rdmsk(kInputMaskName, kBucklingMask);
  vx::input::rdmsk(kInputMaskName, kLateralMask);
  vx::input::rdmsk(kInputMaskName, kSpacingMask);
  if (!q.lateral) Lmprin(6, 2, 63, 18, 16, notNeeded, 0);

  // Index into `fields`; 5 the key bar.
  constexpr int kKeyBar = 5;
  const auto nextAsked = [&](int from) {
    for (int i = from + 1; i < 5; ++i)
      if (fields[static_cast<std::size_t>(i)].asked) return i;
    return kKeyBar;
  };
  const auto previousAsked = [&](int from) {
    for (int i = from - 1; i >= 0; --i)
      if (fields[static_cast<std::size_t>(i)].asked) return i;
    return 0;
  };
  // The first asked buckling length (a pending switch returns there).
  const auto firstLength = [&] { return nextAsked(0); };
  // The last of R(14), R(16), R(15) that is asked, before which a pending
  // switch is taken.
  const int lastLength = [&] {
    int last = -1;
    for (int i = 1; i <= 3; ++i)
      if (fields[static_cast<std::size_t>(i)].asked) last = i;
    return last;
  }();
  const auto leave = [&](std::int32_t code) {
    rec.N(49) = 0;
    c.inputReturnCode = code;
  };

  int at = 0;
  for (;;) {
    if (at == kKeyBar) {
      std::int32_t code = 0;
      vx::input::Lmclbf();
      vx::input::Endc(fieldState, code);
      if (code == 2) {
        at = 4;
        continue;
      }
      if (code == 3) return leave(3);
      if (code == 4) continue;
      if (code == 5) {
        at = 0;
        continue;
      }
      if (const auto failed = CheckPage4(rec, q)) {
        vx::input::Pomoc(failed->message);
        for (int i = 0; i < 5; ++i)
          if (fields[static_cast<std::size_t>(i)].word == failed->word) at = i;
        continue;
      }
      return leave(code);
    }
    const LengthField& l = fields[static_cast<std::size_t>(at)];
    float& word = rec.R(l.word);
    std::int32_t code = 0;
    float v = word;
    std::array<char, 1> unused{' '};
    vx::input::Fne(64, l.row, 4, "f7.3", word, 'N', word, " ", code, fieldState == 1 ? 1 : 2, v, unused);
    // A pending switch before leaving the last buckling length and s1.
    if ((at == lastLength || at == 4) && pending != 0) {
      std::int32_t switchCode = fieldState;
      vx::input::Vypis(pending, switchCode);
      fieldState = 2;
      at = firstLength();
      continue;
    }
    switch (code) {
      case 1: at = kKeyBar; continue;
      case 2: at = previousAsked(at); continue;
      case 3: return leave(3);
      case 4: at = nextAsked(at); continue;
      case 5:
        if (at == 0) return leave(5);
        at = 0;
        continue;
      default: break;
    }
    if (fieldState == 1) {
      at = nextAsked(at);
      continue;
    }
    if (Rup_5(1, v) != 0) continue;
    if (l.word == 9 && q.bucklingY && v - rec.R(14) / 3 > 0) {
      vx::input::Pomoc(kSpacingAboveThird);
      continue;
    }
    if (l.word == 8 && std::fabs(v - word) > 1e-5f) {
      // A new member length proposes the other lengths.
      for (int i = 1; i <= 3; ++i)
        if (fields[static_cast<std::size_t>(i)].asked) rec.R(fields[static_cast<std::size_t>(i)].word) = v;
      rec.R(9) = v / 4;
      fieldState = 1;
      pending = 1;
    }
    word = v;
    at = nextAsked(at);
  }
}

}  // namespace vx::timber::input
