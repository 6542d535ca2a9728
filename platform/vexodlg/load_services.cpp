#include "platform/vexodlg/load_services.h"

#include <algorithm>

#include "input/draw/field_editors.h"
#include "platform/console/console.h"
#include "platform/tessera/dialog_host.h"
#include "input/field_services.h"
#include "project/load_bindings.h"
#include "project/load_takeover.h"
#include "project/load_transfer.h"
#include "runtime/text.h"
#include "screen/screen_records.h"
#include "screen/window_layer.h"

namespace vx::vexodlg {
namespace {

class LoadServices final : public input::LoadBindingService, public LoadTransferService {
 public:
  // Field editors (logic thread).
  void Loadbind(std::int32_t mode) override { project::BindPositionLoads(mode); }
  void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) override { project::FreeLoadNumbers(own, taken); }
  void ShowLoadReferenceDialog(std::int32_t& source) override { project::ShowLoadReferenceDialog(source); }
  void EnableLoadCommands() override {
    EnableMenuCommand(1, kCmdLoadTransfer);
    EnableMenuCommand(1, kCmdLoadHandOver);
  }
  // The take-over on the field's edit buffer: 2 a list is prepared and is
  // to be opened, 0 nothing (a beep was given when nothing was found).
  std::int32_t Lmlast(std::span<char> buffer) override {
    Mpull& p = mpull();
    project::TakeOverState& s = project::takeOverState();
    // A load was picked from the offered loads: its key characters (the
    // value text) go into the field, which then reads them as its number.
    if (s.word.view() == "LL " && p.scrollState <= 0 && p.open == -1 && p.cursor >= 1 &&
        p.cursor <= static_cast<std::int32_t>(project::kTakeOverRows)) {
      const auto e = static_cast<std::size_t>(p.cursor - 1);
      const std::int32_t word = p.entryWords[e];
      if (word == project::kLoadEntryWord) {
        const auto at = static_cast<std::size_t>(word / 100 - 1), length = static_cast<std::size_t>(word % 100);
        std::string_view keys = p.entryTexts[e].view().substr(at, length);
        keys.remove_prefix(std::min(keys.find_first_not_of(' '), keys.size()));
        keys = Trimmed(keys);
        // Right-aligned in the field, as the number shows; a value too wide
        // for the field is never cut (the blank field is refused instead).
        std::fill(buffer.begin(), buffer.end(), ' ');
        if (keys.size() <= buffer.size())
          std::copy(keys.begin(), keys.end(), buffer.end() - static_cast<std::ptrdiff_t>(keys.size()));
      }
    }
    s.word = p.takeOverMarker;
    project::TakeOverList list;
    list.total = p.total;
    list.first = p.first;
    list.cursor = p.cursor;
    list.selected = p.selected;
    list.scrolling = p.scrollState > 0;
    for (std::size_t i = 0; i < project::kTakeOverRows; ++i) list.values[i] = p.values[i];
    const project::TakeOverField field{mskcom().row, mskcom().firstColumn, mskcom().lastColumn};
    std::int32_t result = 0;
    // The list-built state is the pull-down's word, which the field editors
    // bring back to "built" after every field, so that each field counts the
    // offered positions afresh without building the list again.
    s.listBuilt = p.takeOverState;
    project::Lmlast(buffer, list, field, result);
    p.takeOverState = s.listBuilt;
    p.takeOverMarker = s.word;
    p.total = list.total;
    p.first = list.first;
    p.cursor = list.cursor;
    p.selected = list.selected;
    if (result != 1) return 0;
    // A list prepared afresh (not refilled while scrolling) opens without a
    // cursor entry: the position chosen in the list before must not become
    // the cursor of the loads offered now.
    if (!list.scrolling) p.cursor = p.selected = 0;
    for (std::size_t i = 0; i < project::kTakeOverRows; ++i) {
      p.entryTexts[i] = list.entries[i];
      p.values[i] = list.values[i];
      p.entryWords[i] = list.words[i];
    }
    p.count = list.count;
    p.width = list.width;
    p.listRow = list.row;
    p.listColumn = list.column;
    p.definedKind = list.definedKind;
    p.workingKind = list.workingKind;
    return 2;
  }

  // Frame command 120: the dialog on the window thread; the numbers on the
  // logic thread, which owns the binding table, when its event arrives.
  int RunDialog() override {
    std::int32_t number = project::WindowSourceNumber();
    return project::RunLoadTransferDialog(number);
  }
  void NoFreeNumber() override {
    project::LoadTransferValues w = project::WindowLoadValues();
    w.result = 0;
    project::SetWindowLoadValues(w);
    tessera::CurrentDialogHost().MessageBox({nullptr, "Error by Operation with Bind Data",
                                             "Alle Nummern sind vergeben; es wird nichts gebunden.",
                                             tessera::Buttons::kOk, tessera::Icon::kWarning});
  }
  std::int32_t SourceNumber() override { return project::WindowSourceNumber(); }
  void SetSourceNumber(std::int32_t n) override { project::SetWindowSourceNumber(n); }
  std::int32_t PresetNumber() override { return project::SavedLoadNumber(); }
};

LoadServices& services() {
  static LoadServices s;
  return s;
}

}  // namespace

void InstallLoadServices() {
  input::SetLoadBindingService(&services());
  SetLoadTransferService(&services());
  project::SetLoadCommandHook([](bool enable) {
    EnableMenuCommand(enable ? 1 : 0, kCmdLoadTransfer);
    EnableMenuCommand(enable ? 1 : 0, kCmdLoadHandOver);
  });
  project::SetTakeOverHooks({[] { input::Lmpula(0); }, [] { input::Belmsk(1); }});
  project::SetLoadWaitCursorHook([](bool wait) {
    if (console::FrontEnd* f = console::Current().frontEnd()) f->setWaitCursor(wait);
  });
}

void RemoveLoadServices() {
  input::SetLoadBindingService(nullptr);
  SetLoadTransferService(nullptr);
  project::SetLoadCommandHook(nullptr);
  project::SetTakeOverHooks({});
  project::SetLoadWaitCursorHook(nullptr);
}

}  // namespace vx::vexodlg
