// The field editors: number fields (integer, real, yes/no and load-bound),
// text fields, the choice between them by kind letter, and the reset of the
// per-field settings after each field.
#include "input/draw/field_editors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "input/draw/field_draw.h"
#include "input/draw/page_end.h"
#include "input/field_services.h"
#include "platform/tessera/dialog_host.h"
#include "runtime/fformat.h"
#include "runtime/program_end.h"
#include "screen/screen_records.h"
#include "screen/text_grid.h"

namespace vx::input {

namespace {

using field::Draw;
using field::Len;

std::string gNumberFormat;
// The edit buffer of a field whose loop returned for the list's owner to
// refill the list; the next call of the editor goes on with it.
std::optional<std::string> gSuspendedBuffer;

// The buffer kept for a resumed edit of n characters (0: of any length).
std::optional<std::string> TakeSuspended(std::size_t n) {
  std::optional<std::string> kept;
  if (mpull().scrollState > 0 && gSuspendedBuffer && (n == 0 || gSuspendedBuffer->size() == n)) kept = gSuspendedBuffer;
  gSuspendedBuffer.reset();
  return kept;
}

// A fault of the calling program: the text on standard error and in a
// message box, then the program ends.
[[noreturn]] void Stop(const std::string& text) {
  std::cerr << text << '\n';
  tessera::MessageBoxRequest r;
  r.text = text;
  tessera::CurrentDialogHost().MessageBox(r);
  throw ProgramEnd(1, text);
}

std::int32_t WorkingKind(std::int32_t defined) {
  std::int32_t k = std::abs(defined);
  if (k == 6) k = 4;
  if (k > 10) k -= 10;
  return k;
}

bool ListAtCell(std::int32_t column, std::int32_t row) {
  const Mpull& p = mpull();
  return p.workingKind != 0 && p.listColumn == column && p.listRow == row;
}

std::string LoadButtonText(std::int32_t width) {
  std::string t(static_cast<std::size_t>(std::max(width, 1)), ' ');
  FormatFieldLoadReference(t, width, width);
  return t;
}

void DrawLoadButton(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t pressed) {
  Lmknop(column, row, width, LoadButtonText(width), 0, pressed);
}

std::string WriteOne(std::string_view format, const fmt::Value& v) {
  const fmt::Written w = fmt::Write(format, std::span<const fmt::Value>(&v, 1));
  if (!w.status.ok() || w.records.empty()) return {};
  return w.records.front();
}

bool ReadReal(std::string_view format, std::string_view text, double& value) {
  // Only the characters typed count: the field's trailing blanks are no
  // digits (the end mark after the field's characters).
  const std::string_view t = Trimmed(text);
  if (t.empty()) return false;
  double v = 0;
  if (!fmt::Read(format, t, {&v}).ok()) return false;
  value = v;
  return true;
}

// A number field's format words.
struct NumberFormat {
  std::string rw;  // "(F6.3)"
  bool integer = false, eField = false;
  std::int32_t width = 0;
};

NumberFormat ParseNumberFormat(std::int32_t formatLength, std::string_view format) {
  NumberFormat f;
  const std::size_t n = std::min(format.size(), static_cast<std::size_t>(std::max(formatLength, 0)));
  const std::string text(format.substr(0, n));
  const char first = text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  f.rw = "(" + text + ")";
  std::string digits;
  if (first == 'I') {
    if (n > 3) Stop("*F*NUMEIN: NCH>3");
    f.integer = true;
    digits = text.substr(1);
  } else {
    if (first != 'F' && first != 'E') Stop("NUMEIN: F/I-FMT");
    f.eField = first == 'E';
    digits = text.substr(1, text.find('.') == std::string::npos ? std::string::npos : text.find('.') - 1);
  }
  if (digits.empty() || digits.size() > 2 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(digits) < 1)
    Stop("NUMEIN: F/I-FMT");
  f.width = std::stoi(digits);
  if (f.width > 19) Stop("*F*NUMEIN: NFW>19");
  return f;
}

// The format a value is shown in: E-fields show a value whose magnitude is
// below 100000 in "(F10.3)".
std::string ShowFormat(const NumberFormat& f, double v) {
  if (f.eField && std::fabs(v) < 100000.0) return "(F10.3)";
  return f.rw;
}

std::string Shown(const NumberFormat& f, float v) {
  std::string s;
  if (f.integer) {
    if (std::isfinite(v) && std::fabs(v) <= 2.0e9f) s = WriteOne(f.rw, static_cast<std::int32_t>(std::lround(v)));
    else s = std::string(static_cast<std::size_t>(f.width), '*');
  } else {
    s = WriteOne(ShowFormat(f, v), v);
  }
  return Padded(s, 20);
}

}  // namespace

std::string_view CurrentNumberFormat() { return gNumberFormat; }

void Lmpull() {
  Mpull& p = mpull();
  Maske& m = maske();
  if (p.workingKind > 0) {
    p.open = 0;
    p.total = 0;
    p.scroll = 0;
    const bool numberField = mskcom().textField == 0;
    // The marks of a multiple-choice list are kept before a number field's
    // entry words are cleared; stored afterwards they would all be lost.
    if (p.workingKind == 4) Lmpge1(1, p.first, p.entryWords, std::clamp(p.count, 0, 25));
    for (std::size_t e = 0; e < 25; ++e) {
      p.disabled[e] = 0;
      p.values[e] = 0;
      p.valueTexts[e] = Text<50>();
      if (numberField) p.entryWords[e] = 0;
    }
    p.first = 1;
  }
  p.yesNo = 0;
  // A list belongs to the one field it was activated for: the next field
  // has none unless its caller activates one again.
  p.workingKind = 0;
  p.definedKind = 0;
  p.MessageNumber = 0;
  p.HelpPictureNumber = 0;
  p.freeLayout = 0;
  p.takeOver = 0;
  p.takeOverMarker = Text<3>();
  p.takeOverState = std::min(p.takeOverState, 1);
  for (int k = 0; k < 4; ++k) m[kTakeOverMask1 + k] = 255;
}

void Numein(std::int32_t column, std::int32_t row, std::int32_t formatLength, std::string_view format, float value,
            float defaultValue, std::int32_t& code, std::int32_t mode, float& result, float lower, float upper) {
  Mpull& p = mpull();
  Mskcom& c = mskcom();
  Maske& m = maske();
  const std::int32_t sourceAtStart = fieldSourceNumber();
  std::int32_t removedSource = 0;
  // A resumed edit keeps its state: the typed text and the list's current
  // value.
  std::optional<std::string> resumed = mode == 1 ? std::nullopt : TakeSuspended(0);
  if (!resumed) p.currentValue = value;
  const std::int32_t defined = p.definedKind;
  p.workingKind = WorkingKind(defined);

  const NumberFormat f = ParseNumberFormat(formatLength, format);
  gNumberFormat = f.rw;
  c.textField = 0;
  c.integerField = f.integer ? 1 : 0;
  const std::int32_t w = f.width;
  std::string shown = Shown(f, value);
  result = value;

  auto drawField = [&](std::int32_t fg) {
    if (fieldSourceNumber() != 0) DrawLoadButton(column, row, w, 0);
    else Draw(row, column, shown, w, fg, 5);
  };

  if (mode == 1) {
    code = kFieldNext;
    if (!ListAtCell(column, row)) drawField(4);
    Lmpull();
    return;
  }

  if (p.yesNo != 0) {
    p.workingKind = p.definedKind = 1;
    p.count = 2;
    p.width = 6;
    p.entryTexts[0] = "  JA  ";
    p.entryTexts[1] = " NEIN ";
    p.values[0] = 1.0f;
    p.values[1] = 0.0f;
    p.entryWords[0] = p.entryWords[1] = 0;
    p.listColumn = column + 3;
    p.listRow = row;
  }
  const std::string keptShown = shown;
  const float keptValue = value;
  const std::int32_t keptKind = p.definedKind;
  const std::string defaultShown = Shown(f, defaultValue);
  std::string buffer(static_cast<std::size_t>(w), ' ');

  for (;;) {
    if (fieldSourceNumber() != 0) {
      // A load-bound field is a push button: only a click or its hot key
      // opens the load-reference dialog.
      DrawLoadButton(column, row, w, 0);
      std::int32_t selected = 0;
      if (!(mode == 2 && m[kInputState] == 1)) {
        std::int32_t buttonCode = 0;
        Lmtein(column, row, w, LoadButtonText(w), 0, buttonCode, mode, 1, selected);
      }
      if (selected == 0) {
        // Not triggered: the page goes on in the direction of travel; the
        // value and the source number stay as they are.
        code = std::max(c.exitCode, 0);
        result = keptValue;
        break;
      }
      DrawLoadButton(column, row, w, 1);
      std::int32_t source = fieldSourceNumber();
      const std::int32_t before = source;
      loadBindings().ShowLoadReferenceDialog(source);
      fieldSourceNumber() = source;
      DrawLoadButton(column, row, w, 0);
      m[kInputState] = 1;
      if (source == 0) {
        removedSource = before;
        loadBindings().EnableLoadCommands();
        c.exitCode = 0;
        continue;  // edited again as a plain number field
      }
      code = kFieldAccepted;
      result = keptValue;
      break;
    }

    if (resumed && resumed->size() == buffer.size()) buffer = *resumed;
    else std::copy_n(shown.begin(), w, buffer.begin());
    resumed.reset();
    Strinp(column + w - 1, column, buffer, shown.substr(0, static_cast<std::size_t>(w)), w, row);
    if (p.scrollState > 0) {
      gSuspendedBuffer = buffer;  // the list's owner refills it and calls again
      return;
    }

    code = c.exitCode;
    if (code > 0) {
      if (code == kExitDefault) {
        code = kFieldAccepted;
        result = defaultValue;
        shown = defaultShown;
      } else {
        result = keptValue;
        shown = keptShown;
      }
      break;
    }
    code = kFieldAccepted;
    bool ok = true;
    double r = 0;
    if (p.open == -1) r = p.currentValue;
    else ok = ReadReal("(F20.0)", buffer, r);  // on input an E edit reads as the F edit
    if (ok && std::abs(defined) > 10) {
      bool inList = false;
      for (std::int32_t e = 0; e < std::clamp(p.count, 0, 25); ++e)
        if (std::fabs(p.values[static_cast<std::size_t>(e)] - r) < 0.001) inList = true;
      ok = inList;
    }
    if (ok && !std::isfinite(r)) ok = false;
    std::string newShown;
    if (ok && f.integer) {
      if (std::fabs(r) > 1.0e9) {
        ok = false;
      } else {
        const std::int32_t i = static_cast<std::int32_t>(std::lround(r));
        newShown = Padded(WriteOne(f.rw, i), 20);
        r = i;
      }
    } else if (ok) {
      // The result is made exactly the number shown.
      double v = 0;
      const std::string e8 = WriteOne("(E20.8)", static_cast<float>(r));
      ok = std::fabs(r) <= 3.4e38 && ReadReal("(E20.8)", e8, v);
      if (ok) {
        const std::string showFormat = ShowFormat(f, v);
        const std::string s = WriteOne(showFormat, static_cast<float>(v));
        ok = !s.empty() && s[0] != '*' && ReadReal(showFormat, s, v);
        newShown = Padded(s, 20);
        r = v;
      }
    }
    if (ok && (r < lower || r > upper)) ok = false;
    if (!ok) {
      // Refused: one beep, the old text and value, and the field again.
      Belmsk(1);
      shown = keptShown;
      p.definedKind = keptKind;
      p.workingKind = WorkingKind(keptKind);
      result = keptValue;
      continue;
    }
    result = static_cast<float>(r);
    shown = newShown;
    break;
  }

  // A source number that changed during the field is given the lowest free
  // number of its kind.
  std::int32_t& source = fieldSourceNumber();
  if (source != sourceAtStart && source != 0) {
    std::int32_t own = 1, taken = 1;
    loadBindings().FreeLoadNumbers(own, taken);
    if (removedSource < 0) own = -removedSource;
    else if (removedSource > 0) taken = removedSource;
    source = source < 0 ? -own : taken;
  }

  if (m[kInputState] >= 2 && code != kFieldPageDown) {
    if (m[kInputState] == 2 && p.takeOver != 0) drawField(6);
  } else {
    drawField(6);
  }
  Lmpull();
}

void Alfein(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view text,
            std::string_view defaultText, std::int32_t& code, std::int32_t mode, std::span<char> resultText) {
  if (length <= 0) Stop("*F*ALFEIN: NCH<0");
  if (column < 0) Stop("*F*ALFEIN: NSPALT<0");
  if (row < 0) Stop("*F*ALFEIN: NZEIL<0");
  Mpull& p = mpull();
  Mskcom& c = mskcom();
  Maske& m = maske();
  const auto n = static_cast<std::size_t>(length);
  c.textField = 1;
  c.integerField = 0;
  gNumberFormat.clear();
  const std::int32_t defined = p.definedKind;
  p.workingKind = WorkingKind(defined);
  p.yesNo = 0;
  const std::string original = Padded(text, n);
  std::optional<std::string> resumed = mode == 1 ? std::nullopt : TakeSuspended(n);
  std::string buffer = resumed ? *resumed : original;
  auto handBack = [&] {
    std::fill(resultText.begin(), resultText.end(), ' ');
    std::copy_n(buffer.begin(), std::min(n, resultText.size()), resultText.begin());
  };

  if (mode == 1) {
    code = kFieldNext;
    if (!ListAtCell(column, row)) Draw(row, column, original, length, 4, 5);
    if (defined < 0) {
      Lmpula(1);
      Lmpula(0);
    }
    handBack();
    Lmpull();
    return;
  }

  for (;;) {
    if (resumed) {
      // The current entry was found before the loop was suspended.
      resumed.reset();
    } else if (p.workingKind > 0 && std::lround(p.currentValue) >= 0) {
      // The current entry of the list from the field's text.
      std::int32_t current = 0;
      for (std::int32_t e = 0; e < std::clamp(p.count, 0, 25) && current == 0; ++e) {
        const auto i = static_cast<std::size_t>(e);
        const std::string_view value = p.valueTexts[i].view().substr(0, n);
        const std::string_view entry = p.entryTexts[i].view().substr(0, n);
        const std::string_view field = std::string_view(buffer).substr(0, n);
        const auto keyPosition = static_cast<std::size_t>(std::max(0.0f, p.values[i] / 100.0f));
        if (value == field.substr(0, value.size()) && value.size() == field.size()) current = e + 1;
        else if (entry == field.substr(0, entry.size()) && entry.size() == field.size()) current = e + 1;
        else if (keyPosition > 0 && keyPosition <= 50) {
          const std::string_view typed = Trimmed(field);
          if (!typed.empty() && p.entryTexts[i].view().substr(keyPosition - 1, typed.size()) == typed)
            current = e + 1;
        }
      }
      p.currentValue = static_cast<float>(current);
    } else {
      p.currentValue = std::fabs(p.currentValue);
    }

    Strinp(column, column, buffer, original, length, row);
    if (p.scrollState > 0) {
      gSuspendedBuffer = buffer;
      handBack();
      return;
    }
    code = c.exitCode;
    if (code < 0) code = kFieldAccepted;
    if (code == kExitDefault) {
      code = kFieldAccepted;
      buffer = Padded(defaultText, n);
    }
    if (p.open == -1) {
      const std::int32_t e = std::lround(p.currentValue);
      if (e >= 1 && e <= 25) buffer = Padded(p.valueTexts[static_cast<std::size_t>(e - 1)].view(), n);
    } else if (std::abs(defined) > 10 && code == kFieldAccepted) {
      bool inList = false;
      for (std::int32_t e = 0; e < std::clamp(p.count, 0, 25); ++e)
        if (Padded(p.valueTexts[static_cast<std::size_t>(e)].view(), n) == buffer) inList = true;
      if (!inList) {
        Belmsk(1);
        continue;
      }
    }
    break;
  }

  if (m[kInputState] == 1) {
    Draw(row, column, code == kFieldAccepted ? std::string_view(buffer) : std::string_view(original), length, 6,
         5);
    if (p.workingKind == 4 && !ListAtCell(column, row) && m[kCursorRow] == row && m[kCursorColumn] == column) {
      const std::int32_t kind = p.workingKind;
      p.workingKind = 0;
      Draw(row, column, code == kFieldAccepted ? std::string_view(buffer) : std::string_view(original), length, 6,
           5);
      Lmeumr(row, column, length, 2, 0);
      p.workingKind = kind;
    }
  }
  handBack();
  Lmpull();
}

void Fne(std::int32_t column, std::int32_t row, std::int32_t length, std::string_view format, float value,
         char kind, float defaultValue, std::string_view defaultText, std::int32_t& code, std::int32_t mode,
         float& result, std::span<char> resultText) {
  if (kind == 'N') {
    const std::size_t n = std::min(format.size(), static_cast<std::size_t>(std::max(length, 0)));
    const std::string_view f = format.substr(0, n);
    std::string numberFormat;
    if (n >= 3 && f[n - 1] == '0') numberFormat = "I" + std::string(f.substr(1, n - 3));
    else numberFormat = "F" + std::string(f.substr(std::min<std::size_t>(1, n)));
    Numein(column, row, static_cast<std::int32_t>(numberFormat.size()), numberFormat, value, defaultValue, code,
           mode, result, -1.2e38f, 1.2e38f);
    return;
  }
  Alfein(column, row, length, format, defaultText, code, mode, resultText);
}

}  // namespace vx::input
