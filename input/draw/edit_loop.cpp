// The keystroke loop of a field, the characters it puts into the edit
// buffer, the editing keys, the field outline and the warning beep.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "input/draw/field_editors.h"
#include "input/draw/field_draw.h"
#include "input/draw/page_end.h"
#include "input/field_services.h"
#include "platform/console/console.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"
#include "screen/window_layer.h"

namespace vx::input {

namespace {

using field::Draw;
using field::Len;

// Words of the loop that outlive one call: the mode the list is opened with
// (2 after a take-over that asks for it) and whether this call received a
// key.
std::int32_t gListOpenMode = 1;
bool gKeyReceived = false;

// Len limits the view to the buffer: a length of 8 on 5 characters gives 5, a negative one gives
// an empty view.
std::string_view View(std::span<const char> buffer, std::int32_t length) {
  return {buffer.data(), Len(buffer, length)};
}

// True when the active list starts on the field's own first cell; outline and clipboard commands
// are then left out.
bool ListAtField() {
  const Mpull& p = mpull();
  const Mskcom& c = mskcom();
  return p.workingKind > 0 && p.listColumn == c.firstColumn && p.listRow == c.row;
}

// Both end columns count as inside. The bounds are those Strinp stored at its last fresh start, so
// they must be set before this is asked.
bool InField(std::int32_t row, std::int32_t column) {
  const Mskcom& c = mskcom();
  return row == c.row && column >= c.firstColumn && column <= c.lastColumn;
}

// A swap undoes itself, so the one at the fresh start of a one-character field needs exactly one
// partner in kF. A resumed loop must not swap again.
void SwapSlots56() {
  Maske& m = maske();
  std::swap(m[5], m[6]);
}

// The list's selection follows the text of the buffer.
void SelectFromText(std::span<const char> buffer, std::int32_t length) {
  // Text fields and number fields are matched against the list by different routines; the match
  // Lmpuls reports is not used here.
  if (mskcom().textField != 0) {
    std::int32_t match = 0;
    Lmpuls(buffer, length, 0, match);
  } else {
    Lmpuln(buffer, length);
  }
}

void MenuCommand(bool enable, int command) { EnableMenuCommand(enable ? 1 : 0, command); }

bool ClipboardHoldsText() {
  return console::Current().store().clipboardHasText();
}

}  // namespace

void Belmsk(std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) console::Current().services().beep();
}

// Mode 1 draws the exact cell bounds unconditionally; other modes draw one unit wider on both
// sides and obey the exclusions below. Strinp uses slot 1 while the field is edited and slot 2
// when it is finished.
void Lmeumr(std::int32_t row, std::int32_t column, std::int32_t length, std::int32_t slot, std::int32_t mode) {
  if (length <= 0) return;
  if (mode != 1) {
    const std::int32_t kind = mpull().workingKind;
    if (row == maske()[kBottomRow] || kind == 3 || kind == 4 || kind > 5 || ListAtField()) return;
  }
  std::int32_t x1, x2, y1, y2;
  Lmxypi(column, length, x1, x2, row, y1, y2);
  if (mode == 1) Lmline(x1, y1, x2, y2, slot, 0);
  else Lmline(x1 - 1, y1, x2 + 1, y2, slot, 0);
}

// Keeps what stands left of position, moves it to the right edge and puts the cursor behind the
// last cell, where Actcha takes digits from the right. "12345" with position 3 becomes "   12" and
// cursor 6. Position 1 keeps nothing; position 6 counts as 5 and keeps four characters, giving "
// 1234".
void Actbla(std::span<char> buffer, std::int32_t length, std::int32_t position) {
  Mskcom& c = mskcom();
  const auto n = static_cast<std::int32_t>(Len(buffer, length));
  const std::int32_t keep = std::clamp<std::int32_t>(std::min(n, position) - 1, 0, n);
  // A copy is needed because the fill below wipes the characters before they are moved.
  const std::string left(buffer.data(), static_cast<std::size_t>(keep));
  std::fill_n(buffer.begin(), n, ' ');
  std::copy(left.begin(), left.end(), buffer.begin() + (n - keep));
  Draw(c.row, c.firstColumn, View(buffer, n), n, 5, 6);
  c.cursor = n + 1;
}

// Puts keyCode into the buffer at the cursor. Text is overwritten cell by cell; a number is too
// while the cursor is inside the field, but grows from the right once the cursor stands at n + 1.
void Actcha(std::span<char> buffer, std::int32_t length) {
  Mskcom& c = mskcom();
  const auto n = static_cast<std::int32_t>(Len(buffer, length));
  if (n <= 0) return;
  // Characters arrive from the window layer in code page 850 already.
  const char ch = static_cast<char>(c.keyCode);
  const bool warn = n > 1 && mpull().workingKind == 0;
  if (c.textField != 0) {
    const std::int32_t p = std::clamp<std::int32_t>(c.cursor, 1, n);
    Draw(c.row, c.firstColumn + p - 1, std::string_view(&ch, 1), 1, 5, 6);
    buffer[static_cast<std::size_t>(p - 1)] = ch;
    c.cursor = p + 1;
    // The cursor of a text field stays on the last cell, so further keys replace that character.
    // The beep comes as soon as the last cell is filled.
    if (c.cursor > n) {
      c.cursor = n;
      if (warn) Belmsk(1);
    }
    return;
  }
  if (c.cursor > n) {
    // Typed from the right, like on a calculator.
    if (buffer[0] != ' ') {
      // A full field is not shifted and the key replaces the last character: "1234" and 5 give
      // "1235". With room on the left, "  12" and 3 give " 123".
      if (warn) Belmsk(1);
    } else if (buffer[static_cast<std::size_t>(n - 1)] != ' ') {
      std::copy(buffer.begin() + 1, buffer.begin() + n, buffer.begin());
    }
    buffer[static_cast<std::size_t>(n - 1)] = ch;
  } else {
    // After the last cell the cursor becomes n + 1, so the next key is entered from the right.
    buffer[static_cast<std::size_t>(std::max(c.cursor, 1) - 1)] = ch;
    c.cursor = std::max(c.cursor, 1) + 1;
  }
  Draw(c.row, c.firstColumn, View(buffer, n), n, 5, 6);
}

// Rewrites keyCode in place, so Actcha later stores the converted character: J becomes 1 and N
// becomes 0 in a yes/no field, a comma becomes a point elsewhere. A refused key costs one beep.
void Chknum(std::int32_t& rejected) {
  Mskcom& c = mskcom();
  rejected = 0;
  std::int32_t& k = c.keyCode;
  if (mpull().yesNo != 0) {
    if (k == 'J' || k == 'j') k = '1';
    else if (k == 'N' || k == 'n') k = '0';
    if (k == '0' || k == '1') return;
  } else {
    if (k == ',') k = '.';
    static constexpr std::string_view kAllowed = "0123456789+-eE";
    // The range test must come before the cast: a key code of 304 cut to a char would otherwise
    // pass as the digit 0.
    if (k > 0 && k < 256 && kAllowed.find(static_cast<char>(k)) != std::string_view::npos) return;
    if (k == '.' && c.integerField == 0) return;
  }
  Belmsk(1);
  rejected = 1;
}

// Mode 1 inserts a blank at the cursor, mode 2 deletes the character there and mode 3 the one to
// its left. Field and list selection are refreshed afterwards, even when the key was refused.
void Lmzelb(std::int32_t mode, std::span<char> buffer, std::int32_t length) {
  Mskcom& c = mskcom();
  const auto n = static_cast<std::int32_t>(Len(buffer, length));
  if (n <= 0) return;
  auto at = [&](std::int32_t p) -> char& { return buffer[static_cast<std::size_t>(p - 1)]; };
  const std::int32_t p = std::max(c.cursor, 1);
  if (mode == 1) {
    // Inserting would push the last character out, so it is refused unless that cell is blank.
    if (at(n) != ' ') {
      Belmsk(1);
    } else if (p <= n) {
      // The ranges overlap and move right, so the copy has to run backwards. "AB  " with the
      // cursor on 2 becomes "A B ".
      std::copy_backward(buffer.begin() + (p - 1), buffer.begin() + (n - 1), buffer.begin() + n);
      at(p) = ' ';
    }
  } else if (mode == 2) {
    if (p <= n) {
      std::copy(buffer.begin() + p, buffer.begin() + n, buffer.begin() + (p - 1));
      at(n) = ' ';
    }
  } else if (mode == 3) {
    if (p <= 1) {
      Belmsk(1);
    } else {
      const std::int32_t q = std::min(p, n);
      std::copy(buffer.begin() + (q - 1), buffer.begin() + n, buffer.begin() + (q - 2));
      at(n) = ' ';
      c.cursor = q - 1;
    }
  }
  Draw(c.row, c.firstColumn, View(buffer, n), n, 5, 6);
  SelectFromText(buffer, n);
}

// Runs the field as a state machine: kS draws it, kR marks the cursor, kW waits for a key, kT
// handles a take-over, kC enters a character and kF cleans up. The result is the buffer plus
// Mskcom's exitCode. If scrollState is above 0 on return, the edit is only suspended: the caller
// must keep the buffer and pass it in again, because a resumed call does not refill it.
void Strinp(std::int32_t cursorStartColumn, std::int32_t firstColumn, std::span<char> buffer,
            std::string_view shown, std::int32_t length, std::int32_t row) {
  Maske& m = maske();
  Mskcom& c = mskcom();
  Mpull& p = mpull();
  const auto n = static_cast<std::int32_t>(Len(buffer, length));
  const std::string shownText = Padded(shown, static_cast<std::size_t>(n));
  const std::string_view shownView(shownText);

  enum class At { kStart, kS, kR, kW, kT, kC, kF, kLeave } at = At::kStart;
  // A resumed loop (the list was refilled by its owner) goes on where it
  // stopped.
  if (p.scrollState == 1 || p.scrollState == 2) at = At::kR;
  else if (p.scrollState > 2) at = At::kW;

  if (at == At::kStart) {
    gKeyReceived = false;
    p.takeOverMarker = Text<3>();
    c.firstColumn = firstColumn;
    c.lastColumn = firstColumn + n - 1;
    c.row = row;
    // Turns a screen column into a position counted from 1: a six-character field at column 20
    // started at column 25 gets cursor 6.
    c.cursor = cursorStartColumn - firstColumn + 1;
    // With 1 the first character typed replaces the whole field, with 2 it only changes its own
    // place. A negative value carried in selects 2.
    c.insert = c.insert >= 0 ? 1 : 2;
    if (n == 1) SwapSlots56();
    at = At::kS;
    const std::int32_t state = m[kInputState];
    if (state > 1) {
      const bool cursorIn = InField(m[kCursorRow], m[kCursorColumn]);
      const bool targetIn = InField(m[kTargetRow], m[kTargetColumn]) && m[kPendingHotKey] <= 1;
      if (!cursorIn && !targetIn) {
        // Passed over on the way to another field.
        c.exitCode = (firstColumn == 76 && row == m[kBottomRow]) ? kFieldPageUp : kFieldNext;
        p.takeOver = 0;
        at = At::kF;
      }
    }
    bool toStep6 = at == At::kS;
    if (at == At::kS && state == 3) {
      // Pick-up: this field's text becomes the copy buffer.
      if (m[kCopiedLength] > 0)
        Draw(m[kCursorRow], m[kCursorColumn], c.copyBuffer.view(), m[kCopiedLength], 6, 5);
      // Cursor and target now name the same place, so in state 4 the test above passes over fields
      // that do not contain it.
      m[kCursorRow] = m[kTargetRow];
      m[kCursorColumn] = m[kTargetColumn];
      c.exitCode = kFieldNext;
      m[kCopiedFieldKind] = c.textField;
      c.copyBuffer.assign(shownView);
      m[kCopiedLength] = n;
      m[kInputState] = 4;
    } else if (at == At::kS && state == 4) {
      // Drop: the copied text into this field.
      c.insert = -1;
      m[kInputState] = 1;
      // Text cannot be dropped on a number field or the reverse. The state is already back at 1,
      // so after the beep the field is edited normally with its own text.
      if (m[kCopiedFieldKind] != c.textField) {
        Belmsk(1);
      } else {
        const std::int32_t copied = std::clamp<std::int32_t>(m[kCopiedLength], 0, n);
        std::fill_n(buffer.begin(), n, ' ');
        // The blank fill and the limits settle different lengths: ten copied characters leave six
        // in a field of six, and three leave three blanks behind them.
        std::copy_n(c.copyBuffer.data(), std::min<std::int32_t>(copied, 64), buffer.begin());
        Draw(m[kCursorRow], m[kCursorColumn], c.copyBuffer.view(), copied, 6, 5);
        Lmpula(1);
        Draw(row, firstColumn, View(buffer, n), n, 5, 6);
        SelectFromText(buffer, n);
        // The field is already drawn, and the step below would overwrite the dropped text with the
        // shown one.
        at = At::kR;
        toStep6 = false;
      }
    }
    if (toStep6) {
      std::copy_n(shownText.begin(), n, buffer.begin());
      if (p.yesNo != 0 && m[kInputState] == 2 && !InField(m[kCursorRow], m[kCursorColumn])) {
        // A yes/no field clicked while another field was edited toggles.
        m[kInputState] = 1;
        const std::int32_t q = std::clamp<std::int32_t>(c.cursor, 1, n);
        char& ch = buffer[static_cast<std::size_t>(q - 1)];
        if (ch == '1') ch = '0';
        else if (ch == '0') ch = '1';
        // The toggled value is accepted without waiting for a key.
        c.exitCode = kFieldAccepted;
        at = At::kF;
      }
    }
  }

  while (at != At::kLeave) {
    switch (at) {
      case At::kS: {
        // A redraw request leaves the list as it is. The open mode holds for one pass and then
        // returns to 1.
        if (c.exitCode != kExitRedraw) Lmpula(gListOpenMode);
        gListOpenMode = 1;
        const std::int32_t kind = p.workingKind;
        if (kind == 4 && !ListAtField()) p.workingKind = 0;
        Draw(row, firstColumn, View(buffer, n), n, 5, 6);
        // The kind must be back before Lmeumr, which tests it to decide whether an outline is
        // drawn.
        p.workingKind = kind;
        Lmeumr(row, firstColumn, n, 1, 0);
        at = At::kR;
        break;
      }
      case At::kR: {
        c.exitCode = kFieldAccepted;
        // The cursor may stand at n + 1 during entry from the right; the mark then sits on the
        // last cell.
        const std::int32_t q = std::max(1, std::min(c.cursor, n));
        if (p.workingKind != 2)
          Draw(row, firstColumn + q - 1, std::string_view(&buffer[static_cast<std::size_t>(q - 1)], 1), 1, 6, 5);
        DrawStatusSeparators();
        at = At::kW;
        break;
      }
      case At::kW: {
        // The menu commands are enabled just for the wait and switched off right after it.
        MenuCommand(p.MessageNumber != 0 || p.HelpPictureNumber != 0, kCmdFieldHelp);
        if (!ListAtField() && row != 25) {
          MenuCommand(true, kCmdCopy);
          if (ClipboardHoldsText()) MenuCommand(true, kCmdPaste);
        }
        Reakbd(c.keyCode, buffer, n);
        MenuCommand(false, kCmdFieldHelp);
        MenuCommand(false, kCmdCopy);
        MenuCommand(false, kCmdPaste);
        gKeyReceived = true;
        if (p.scrollState > 0) {
          if (p.takeOver != 0) {
            at = At::kT;
            break;
          }
          // This return bypasses kF, so the outline and any swapped colour slots stay in place
          // until the resumed call finishes.
          return;  // suspended: the list's owner refills it
        }
        // Cleared after the wait, so a value above 1 tested below was set while this key was
        // handled.
        m[kPendingHotKey] = 0;
        // Loop body.
        bool leaving = m[kInputState] > 1;
        if (!leaving) {
          const std::int32_t q = std::max(1, std::min(c.cursor, n));
          Draw(row, firstColumn + q - 1, std::string_view(&buffer[static_cast<std::size_t>(q - 1)], 1), 1, 5, 6);
          Lmeumr(row, firstColumn, n, 1, 0);
          if (c.textField == 0 && c.keyCode == ',') c.keyCode = '.';
          Lmchkz(buffer, n);
          if (p.scrollState > 0) {
            if (p.takeOver != 0) {
              at = At::kT;
              break;
            }
            return;
          }
          if (m[kPendingHotKey] > 1) {
            // A push button's hot key: the page moves to it.
            m[kCursorRow] = row;
            m[kCursorColumn] = firstColumn;
            m[kInputState] = 2;
            c.exitCode = row == m[kBottomRow] ? kFieldPageUp : kFieldNext;
            leaving = true;
          }
        }
        if (leaving) {
          Lmpula(0);
          if (c.exitCode == kFieldNext) {
            // Leaving for another field puts back the text the field started with; what was typed
            // disappears from the screen.
            Draw(row, firstColumn, shownView, n, 6, 5);
            Lmeumr(row, firstColumn, n, 2, 0);
          }
          if (m[kInputState] == 3) {
            c.copyBuffer.assign(shownView);
            m[kCopiedLength] = n;
          }
          at = At::kF;
          break;
        }
        if (c.exitCode < 0) {
          // After a cursor or editing key the next character no longer replaces the whole field.
          if (c.exitCode != kExitRedraw) c.insert = 2;
          if (c.exitCode == kExitCursor) at = At::kR;
          else if (c.exitCode == kExitRedraw) at = At::kS;
          else at = At::kT;
          break;
        }
        at = At::kT;
        break;
      }
      case At::kT: {
        at = At::kC;
        if (p.takeOver == 0) break;
        // After a refill the list is handled and the loop waits for a key again without redrawing
        // the field.
        if (p.scrollState > 0) {
          (void)loadBindings().Lmlast(buffer.first(static_cast<std::size_t>(n)));
          at = At::kW;
          break;
        }
        if (c.exitCode == kFieldAccepted) {
          if (p.takeOverMarker.view() == std::string_view("LL ")) p.takeOverMarker = Text<3>();
          // A result of 0 goes on to kC, a positive one draws the field again, and 2 also opens
          // the list in mode 2 on that pass.
          const std::int32_t r = loadBindings().Lmlast(buffer.first(static_cast<std::size_t>(n)));
          if (r == 2) gListOpenMode = 2;
          if (r > 0) at = At::kS;
        }
        break;
      }
      case At::kC: {
        if (c.exitCode < kExitCharacter) {
          at = At::kF;
          break;
        }
        at = At::kR;
        if (c.textField == 0) {
          if (c.keyCode == ' ') {
            Actbla(buffer, n, c.cursor);
            break;
          }
          // With a take-over active the numeric check is skipped, otherwise the letter L tested
          // further down would be refused here.
          if (p.takeOver == 0) {
            std::int32_t rejected = 0;
            Chknum(rejected);
            if (rejected != 0) break;
          }
          if (p.workingKind == 3) {
            bool enabled = false;
            // The digit must equal the rounded value of an enabled entry. With values 1, 2 and 3
            // and the second disabled, key 2 is ignored without a beep.
            const std::int32_t d = c.keyCode - '0';
            for (std::int32_t e = 0; e < std::min(p.count, 25); ++e)
              if (p.disabled[static_cast<std::size_t>(e)] == 0 && d >= 0 && d <= 9 &&
                  std::lround(p.values[static_cast<std::size_t>(e)]) == d)
                enabled = true;
            if (!enabled) break;
          }
        }
        if (c.insert == 1) {
          // The first key replaces the whole field.
          if (c.textField != 0) {
            // Alfein starts the cursor on the first cell, which Actcha overwrites next, so only
            // the remaining cells need blanking.
            std::fill(buffer.begin() + 1, buffer.begin() + n, ' ');
            Draw(row, firstColumn, View(buffer, n), n, 5, 6);
          } else {
            // Position 1 keeps nothing and moves the cursor behind the field: "  42" and key 7 end
            // as "   7".
            Actbla(buffer, n, 1);
          }
          c.insert = 2;
        }
        Actcha(buffer, n);
        SelectFromText(buffer, n);
        Lmpulb();
        if (p.takeOver != 0 && (c.keyCode == 'L' || c.keyCode == 'l')) {
          c.exitCode = kFieldAccepted;
          at = At::kT;
          break;
        }
        // One valid digit completes a field with this kind of list; no closing key is needed.
        if (p.workingKind == 3) {
          c.exitCode = kFieldAccepted;
          at = At::kF;
        }
        break;
      }
      case At::kF: {
        Lmpula(0);
        // Needs a key received since the fresh start, so a field passed over or toggled by a click
        // does not get here.
        if (p.definedKind < 0 && p.workingKind == 4 && c.exitCode != 0 && gKeyReceived) lmpacopd(1);
        Lmeumr(row, firstColumn, n, 2, 0);
        if (n == 1) SwapSlots56();
        if (m[kInputState] == 1) c.insert = 0;
        at = At::kLeave;
        break;
      }
      case At::kStart:
      case At::kLeave:
        at = At::kLeave;
        // kStart is replaced before the loop begins and kLeave ends it; both cases only complete
        // the switch.
        break;
    }
  }
}

}  // namespace vx::input
