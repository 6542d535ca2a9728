/*
 * Carries the load binding of one number field between the table of bound loads, a set of values
 * on the program side and a mutex-guarded copy on the window side. Loadmenu in mode 1 fills the
 * program side from the field's cell and hands it over; the dialogs then work on snapshots of the
 * window side and store them back. Loadmenu in mode 0 fetches that set and writes it to the cell,
 * so a field must be entered before it is left. A source number carries its kind in its sign:
 * negative for an own value, positive for a load taken over, 0 for no binding.
 */
#include "project/load_transfer.h"

#include <cstdio>
#include <mutex>

#include "platform/tessera/dialog_host.h"
#include "platform/vexodlg/vexodlg.h"
#include "project/paths.h"
#include "project/records.h"

namespace vx::project {
namespace {

// mu guards both values and saved. It is not recursive, so code that already holds it must use the
// members directly and not the accessors below, which lock it again.
struct WindowSide {
  std::mutex mu;
  LoadTransferValues values;
  std::int32_t saved = 0;
};
WindowSide& windowSide() {
  static WindowSide w;
  return w;
}

LoadCommandHook& commandHook() {
  static LoadCommandHook h;
  return h;
}
WaitCursorHook& waitHook() {
  static WaitCursorHook h;
  return h;
}

void EnableLoadCommands(bool enable) {
  // Calling an empty std::function throws, so the hook is tested first.
  if (commandHook()) commandHook()(enable);
}

// "C:\A\B.TXT" gives "B.TXT"; a text without a backslash comes back whole, and one that ends in a
// backslash gives an empty string.
std::string AfterLastBackslash(const std::string& s) {
  const std::size_t b = s.find_last_of('\\');
  return b == std::string::npos ? s : s.substr(b + 1);
}

// The caption formats of controls 1027 (taken over) and 1028 (own value).
constexpr const char* kTakenCaption = "Last\x81" "bernahme V%d";
// The literal needs no split here because % is no hex digit; in the caption above, the b and e of
// "bernahme" would otherwise be read as part of the \x81 escape.
constexpr const char* kOwnCaption = "Eigener Wert \x9a%d";

}  // namespace

LoadTransferValues& programLoadValues() {
  static LoadTransferValues v;
  return v;
}
std::int16_t& fieldLoadKind() {
  static std::int16_t k = 0;
  return k;
}
bool& loadCopyRequest() {
  static bool r = false;
  return r;
}

// Touches the program side only: the window side keeps its values until the next exchange in
// direction 1.
void ResetFieldLoadValues() {
  programLoadValues().v.source = 0;
  programLoadValues().result = 0;
}

// Returns a copy made under the lock, so the set is consistent in itself; changes to it reach the
// window side only through SetWindowLoadValues.
LoadTransferValues WindowLoadValues() {
  std::lock_guard lock(windowSide().mu);
  return windowSide().values;
}
void SetWindowLoadValues(const LoadTransferValues& v) {
  std::lock_guard lock(windowSide().mu);
  windowSide().values = v;
}
std::int32_t WindowSourceNumber() {
  std::lock_guard lock(windowSide().mu);
  return windowSide().values.v.source;
}
void SetWindowSourceNumber(std::int32_t n) {
  std::lock_guard lock(windowSide().mu);
  windowSide().values.v.source = n;
}
std::int32_t SavedLoadNumber() {
  std::lock_guard lock(windowSide().mu);
  return windowSide().saved;
}
void SetSavedLoadNumber(std::int32_t n) {
  std::lock_guard lock(windowSide().mu);
  windowSide().saved = n;
}

void SetLoadCommandHook(LoadCommandHook hook) { commandHook() = std::move(hook); }
void SetLoadWaitCursorHook(WaitCursorHook hook) { waitHook() = std::move(hook); }

// Each direction sets the saved number to 0, and any direction other than 1 copies back.
void ExchangeLoadDialogData(std::int32_t direction) {
  WindowSide& w = windowSide();
  std::lock_guard lock(w.mu);
  w.saved = 0;
  if (direction == 1) {
    w.values = programLoadValues();
    return;
  }
  programLoadValues() = w.values;
  // Loadmenu puts SlotPath(2) in front of the name on entry; cutting the path here keeps that
  // folder out of the text stored in the table.
  programLoadValues().v.sourcePath = AfterLastBackslash(w.values.v.sourcePath);
}

// 12 gives the taken-over caption with V12, -7 the own-value caption with 7; 0 counts as taken
// over.
std::string LoadReferenceCaption(std::int32_t number) {
  char buf[80];
  std::snprintf(buf, sizeof buf, number < 0 ? kOwnCaption : kTakenCaption,
                static_cast<int>(number < 0 ? -static_cast<std::int64_t>(number) : number));
  return buf;
}

std::int32_t Loadmenu(std::int32_t mode, std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t i0,
                      std::int32_t j0, std::int32_t k0) {
  // A field that takes no load leaves the values, the menu commands and the copy request as they
  // are.
  if (fieldLoadKind() == 0) return 0;
  LoadTransferValues& p = programLoadValues();
  BoundLoadTable& t = boundLoads();
  const std::ptrdiff_t c = t.Cell(i, j, k);
  if (mode == 1) {
    // A negative c means the field has no cell: it is entered with a default record and no source
    // name.
    BindRecordFields r = c >= 0 ? t.records[c] : BindRecordFields{};
    p.v.source = r.source;
    p.v.kind = fieldLoadKind();
    p.v.support = r.support;
    p.v.load = r.load;
    p.v.reaction = r.reaction;
    p.v.factor = r.factor;
    p.v.value = r.value;
    p.v.option1 = r.option1;
    p.v.option2 = r.option2;
    p.v.option3 = r.option3;
    p.v.sourcePath = SlotPath(2) + (c >= 0 ? std::string(t.texts[c].trimmed()) : std::string());
    p.v.positionName = std::string(compos().name.trimmed());
    ExchangeLoadDialogData(1);
    // The commands are enabled only while the field has no source number yet.
    EnableLoadCommands(p.v.source == 0);
    return 0;
  }
  // Must come before p is read: the dialogs have changed only the window side.
  ExchangeLoadDialogData(0);
  EnableLoadCommands(false);
  if (c >= 0) {
    BindRecordFields& r = t.records[c];
    if (p.result != 0) {
      r.source = p.v.source;
      r.support = p.v.support;
      r.load = p.v.load;
      r.reaction = p.v.reaction;
      r.factor = p.v.factor;
      r.value = p.v.value;
      r.option1 = p.v.option1;
      r.option2 = p.v.option2;
      r.option3 = p.v.option3;
      t.texts[c] = SourceText(p.v.sourcePath);
      // The next entry copies this 0 to the window side, so an answer already stored is not
      // written again into another cell.
      p.result = 0;
    }
    // Source 0 clears the cell even when the result flag is 0, which is how a deletion in dialog
    // 122 takes effect. The cell's indices and unused28 survive the clearing.
    if (p.v.source == 0) {
      const std::int32_t keep = r.unused28;
      r = BindRecordFields{};
      r.i = i;
      r.j = j;
      r.k = k;
      r.unused28 = keep;
      t.texts[c] = SourceText();
    }
  }
  p.v.source = 0;
  std::int32_t copied = 0;
  if (loadCopyRequest() && c >= 0) {
    const std::ptrdiff_t from = t.Cell(i0, j0, k0);
    if (from >= 0 && from != c && t.records[from].source != 0 && t.kinds[from] == t.kinds[c]) {
      std::int32_t own = 0, taken = 0;
      FreeLoadNumbers(own, taken);
      // The copy gets a free number of the same kind as its origin. With own 5 and taken 8, a copy
      // of -3 becomes -5 and a copy of 3 becomes 8; 0 means that no number is left.
      const std::int32_t number = t.records[from].source < 0 ? -own : taken;
      if (number == 0) {
        tessera::CurrentDialogHost().MessageBox(
            {nullptr, "Error by Operation with Bind Data",
             "Alle Nummern sind vergeben; die Lastbindung wird nicht kopiert.", tessera::Buttons::kOk,
             tessera::Icon::kWarning});
      } else {
        // The whole record is copied, so the cell's own indices and the new number have to be put
        // in afterwards.
        t.records[c] = t.records[from];
        t.records[c].i = i;
        t.records[c].j = j;
        t.records[c].k = k;
        t.texts[c] = t.texts[from];
        t.records[c].source = number;
        copied = 1;
      }
    }
  }
  // The request is used up here whether or not a copy was made, so it cannot act on the next
  // field.
  loadCopyRequest() = false;
  return copied;
}

std::int32_t RunLoadTransferDialog(std::int32_t& number) {
  // The dialog works on a snapshot, so the mutex is not held while it is open.
  LoadTransferValues w = WindowLoadValues();
  LoadReferenceValues& v = w.v;
  v.source = number;
  if (waitHook()) waitHook()(true);
  const int answer = vexodlg::DoModalLoadTransferDialog(v.source, v.kind, v.support, v.load, v.reaction,
                                                        v.factor, v.value, v.option1, v.option2, v.option3,
                                                        v.sourcePath, v.positionName);
  if (waitHook()) waitHook()(false);
  w.result = answer;
  // The caller's number changes only on a nonzero answer, while the window side is stored either
  // way and so also receives a result flag of 0.
  if (answer != 0) number = v.source;
  SetWindowLoadValues(w);
  return answer;
}

void ShowLoadReferenceDialog(std::int32_t& source) {
  SetSavedLoadNumber(source);
  std::int32_t number = source;
  tessera::DialogRequest r;
  r.resource = kLoadReferenceDialog;
  // Builds the request anew from the window side and the current number, so each round shows the
  // latest state and starts with an empty action field.
  auto describe = [&] {
    LoadTransferValues w = WindowLoadValues();
    w.v.source = number;
    Text<64> text;
    DescribeBoundLoad(w.v, text);
    const std::string_view t = text.view();
    r.caption = LoadReferenceCaption(number);
    r.texts = {std::string(kLoadReferenceLabel), std::string(t.substr(0, t.find('\0'))),
               std::string(kLoadReferenceActions)};
    r.fields = {""};
  };
  describe();
  for (;;) {
    const tessera::DialogResult answer = tessera::CurrentDialogHost().ModalDialog(r);
    int button = static_cast<int>(answer.button);
    // A host with only OK and Cancel passes the choice in the action field.
    if (button == static_cast<int>(tessera::Button::kOk) && !answer.fields.empty()) {
      const std::string_view action = Trimmed(answer.fields[0]);
      if (action == "\x8e" || action == "\x84" || action == "A" || action == "a") button = kButtonChange;
      if (action == "L" || action == "l") button = kButtonDelete;
    }
    if (button == kButtonDelete) {
      // Loadmenu finds this 0 on the window side when the field is left and clears the cell.
      source = 0;
      LoadTransferValues w = WindowLoadValues();
      w.v.source = 0;
      SetWindowLoadValues(w);
      return;
    }
    // Any other button, Cancel included, ends the dialog with the number reached so far; changes
    // from earlier rounds are not undone.
    if (button != kButtonChange) {
      source = number;
      return;
    }
    const std::int32_t before = number;
    std::int32_t changed = number;
    // Kept before the dialog runs because RunLoadTransferDialog stores its values before it is
    // known whether a number is free.
    const LoadTransferValues kept = WindowLoadValues();
    if (RunLoadTransferDialog(changed) != 0) {
      // A new number is needed only when the sign changes. From 4 to a negative number with own 2
      // gives -2; from 4 to 9 the reference stays 4.
      if ((before < 0) != (changed < 0)) {
        std::int32_t own = 0, taken = 0;
        FreeLoadNumbers(own, taken);
        changed = changed < 0 ? -own : taken;
      } else {
        changed = before;
      }
      if (changed == 0) {
        // Every number of that kind is in use: the reference stays as it was.
        SetWindowLoadValues(kept);
        tessera::CurrentDialogHost().MessageBox(
            {nullptr, "Error by Operation with Bind Data",
             "Alle Nummern sind vergeben; der Lastbezug bleibt, wie er war.", tessera::Buttons::kOk,
             tessera::Icon::kWarning});
        describe();
        continue;
      }
      // RunLoadTransferDialog stored the number the dialog returned, so the window side is
      // corrected to the one settled here.
      number = changed;
      LoadTransferValues w = WindowLoadValues();
      w.v.source = number;
      SetWindowLoadValues(w);
      SetSavedLoadNumber(number);
    }
    describe();
  }
}

}  // namespace vx::project
