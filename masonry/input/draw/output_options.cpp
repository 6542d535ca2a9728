// The output options step: mask 91 of "mwein.msk" gives the labels, the
// print options of the record hold the choices.
#include "masonry/input/draw/output_options.h"

#include <algorithm>

#include "input/draw/mask_screen.h"
#include "input/draw/page_end.h"
#include "input/draw/table_editor.h"
#include "input/mask_file.h"
#include "masonry/input/draw/input_pages.h"
#include "masonry/input/draw/input_routines.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::masonry {

namespace {

constexpr int kHelp = 80;

// The one button of a group of choices that was hit (0 none, -1 several).
struct Choice {
  int hit = 0, hits = 0;
};

}  // namespace

void OptionLabel(std::string& label, int line, int k, int p) {
  const input::MaskLine text = input::msktxt(line);
  const std::size_t cut = static_cast<std::size_t>(std::clamp(p - 1, 0, input::kMaskLineWidth));
  label = std::string(text.view().substr(0, cut));
  label.resize(cut, ' ');
  label += static_cast<char>(64 + k);
}

void OptionToggle(Mwein& rec, std::int32_t column, std::int32_t row, std::int32_t width, const std::string& label,
                  std::int32_t hotKey, std::int32_t state, int option) {
  std::int32_t hit = 0;
  if (state == 2) {
    std::int32_t bc = 0;
    input::Lmtein(column, row, width, label, hotKey, bc, state, 1, hit);
    if (hit == 1) rec.SetPrintOption(option, rec.PrintOption(option) > 0 ? 0 : 1);
  }
  if (state == 1 || hit == 1) input::Lmknop(column, row, width, label, hotKey, rec.PrintOption(option) > 0 ? 1 : 0);
}

void OutputPreset(Mwein& rec, int scope, std::int32_t& state) {
  state = 1;
  auto set = [&](int from, int to, int v) {
    for (int k = from; k <= to; ++k) rec.SetPrintOption(k, v);
  };
  if (scope == 1) {
    set(2, 7, 0);
    set(8, 12, 1);
    rec.SetPrintOption(9, 0);
  } else if (scope == 2) {
    set(2, 12, 1);
    rec.SetPrintOption(8, 2);
  } else if (scope == 3) {
    set(2, 12, 0);
    rec.SetPrintOption(8, 1);
  }
}

void Mwmsk9(Mwein& rec, std::int32_t& code) {
  const InputRoutines& R = inputRoutines();
  const int mode = rec.InputMode() == 1 ? 1 : 0;
  if (mode == 1) R.Mwtab1(rec, 9, 0);
  else R.Mwtabb(rec, 9, 0);
  Lmfill(2, 1, 21, 80, 2);
  std::int32_t s = 1;
  rec.RedrawMode() = 4;
  rec.PendingSwitch() = 0;
  input::rdmsk(kInputMaskName, 91);

  // The common buttons are shown; they do not react on this page.
  {
    std::int32_t shown = 1, unused = code;
    R.Mwkop(rec, shown, unused);
    R.Mwloe(rec, shown, unused);
    R.Mwteil(rec, shown, unused);
    if (mode == 1) input::Lmknop(70, rec.TabRow(), 9, rec.inputTexts.Page11(9), 0, 0);
    else R.Mwoum(rec, shown, unused);
    input::Lmtief(rec.TabRow(), mode == 1 ? 20 : 48, 12, "");
  }

  // A group of choice buttons: tested in the handle pass (a hit on a button
  // other than the chosen one is taken by `take`), drawn in the draw pass or
  // after exactly one hit.
  auto choices = [&](int count, auto place, auto take, auto chosen, bool hotKeys) {
    int hits = 0, hit = 0;
    if (s == 2) {
      for (int i = 1; i <= count; ++i) {
        const auto [c, r, w, label, p] = place(i);
        std::int32_t bc = 0, h = 0;
        input::Lmtein(c, r, w, label, hotKeys ? p : 0, bc, s, 1, h);
        if (h == 1) {
          ++hits;
          hit = i;
        }
      }
      if (hits == 1 && hit != chosen()) take(hit);
    }
    if (s == 1 || hits == 1)
      for (int i = 1; i <= count; ++i) {
        const auto [c, r, w, label, p] = place(i);
        input::Lmknop(c, r, w, label, hotKeys ? p : 0, i == chosen() ? 1 : 0);
      }
  };
  struct Place {
    int c, r, w;
    std::string label;
    int p;
  };
  auto labelOf = [](int line, int k, int p) {
    std::string l;
    OptionLabel(l, line, k, p);
    return l;
  };

  auto cycle = [&] {
    // The scope.
    choices(
        4, [&](int i) { return Place{4, 6 + i, 38, labelOf(i, i, 37), 37}; },
        [&](int i) {
          OutputPreset(rec, i, s);
          rec.PendingSwitch() = 1;
          rec.SetPrintOption(1, i);
        },
        [&] { return rec.PrintOption(1); }, true);
    const bool own = rec.PrintOption(1) == 4;
    if (!(s == 2 && !own)) {
      if (mode == 1) {
        for (int i = 1; i <= 6; ++i)
          OptionToggle(rec, 4, 11 + i, 38, labelOf(8 + i, 8 + i, 37), own ? 37 : 0, s, 1 + i);
      } else {
        OptionToggle(rec, 4, 12, 38, labelOf(15, 15, 37), own ? 37 : 0, s, 9);
      }
      choices(
          2, [&](int i) { return Place{19 * i - 15, 14 + 5 * mode, 19, labelOf(4 + i, 4 + i, 18), 18}; },
          [&](int i) { rec.SetPrintOption(8, i); }, [&] { return rec.PrintOption(8); }, own);
      OptionToggle(rec, 4, 15 + 5 * mode, 38, labelOf(16, 16, 37), own ? 37 : 0, s, 10);
    }
    if (rec.PendingSwitch() >= 1 && rec.PendingSwitch() <= 3) {
      input::Vypis(rec.PendingSwitch(), s);
      return;
    }
    choices(
        3, [&](int i) { return Place{43, 6 + i, 35, labelOf(i == 3 ? 4 : 22 + i, 18 + i, 34), 34}; },
        [&](int i) {
          rec.SetPrintOption(13, i);
          s = 1;
          if (i == 1 || i == 2)
            for (int k = 14; k <= 17; ++k) rec.SetPrintOption(k, i == 1 ? 1 : 0);
        },
        [&] { return rec.PrintOption(13); }, true);
    const bool chosen = rec.PrintOption(13) == 3;
    if (!(s == 2 && !chosen))
      for (int i = 1; i <= 1 + 3 * mode; ++i)
        OptionToggle(rec, 43, 11 + i, 35, labelOf(18 + i, 21 + i, 34), chosen ? 34 : 0, s, 13 + i);
  };

  cycle();
  for (;;) {
    input::Lmclbf();
    mpull().MessageNumber = -kHelp;
    const std::int32_t pass = s;
    input::Endc(s, code);
    const Maske& m = maske();
    // The first page end turns the draw pass into the handle pass; a click
    // or a hot key for a button of the page runs the cycle again.
    if (pass == 1 || m[kInputState] > 1 || m[kPendingHotKey] >= 2 || code == 2) {
      cycle();
      continue;
    }
    if (code == 4) continue;
    rec.TabRedraw() = 1;
    return;
  }
}

}  // namespace vx::masonry
