// The load-transfer values of the number field being edited and the
// load-reference dialog (dialog 122).
//
// One set of values lives on the program side (the logic thread, kept by
// Loadmenu) and one on the window side (written by the frame's command 120
// and by dialog 122). The window side, its result flag and its saved number
// are behind one mutex; ExchangeLoadDialogData copies between the two.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "project/load_bindings.h"

namespace vx::project {

struct LoadTransferValues {
  LoadReferenceValues v;
  std::int32_t result = 0;  // nonzero: the load-transfer dialog changed the values
};

// Program side.
LoadTransferValues& programLoadValues();
// The field's load kind word (0: the field takes no load), set by the
// owning program, and the copy request ("+" or Tab in a number field).
std::int16_t& fieldLoadKind();
bool& loadCopyRequest();
// Source number and result flag 0 (a new table is read).
void ResetFieldLoadValues();

// Window side.
LoadTransferValues WindowLoadValues();
void SetWindowLoadValues(const LoadTransferValues& v);
// The window side's source number alone (the frame's command 120).
std::int32_t WindowSourceNumber();
void SetWindowSourceNumber(std::int32_t n);
std::int32_t SavedLoadNumber();
void SetSavedLoadNumber(std::int32_t n);

// direction 1 program side to window side, 0 back (the source path cut to
// the part after its last backslash).
void ExchangeLoadDialogData(std::int32_t direction);

// The menu commands 120 and 121: enable (true) or grey them. The window
// layer installs the hook; without one nothing happens.
using LoadCommandHook = std::function<void(bool enable)>;
void SetLoadCommandHook(LoadCommandHook hook);
// Wait cursor on (true) and off around the load-transfer dialog.
using WaitCursorHook = std::function<void(bool wait)>;
void SetLoadWaitCursorHook(WaitCursorHook hook);

// mode 1 field (i, j, k) entered, 0 left; (i0, j0, k0) the cell to copy
// from on a copy request. 1 when a binding was copied into the cell.
std::int32_t Loadmenu(std::int32_t mode, std::int32_t i, std::int32_t j, std::int32_t k, std::int32_t i0,
                      std::int32_t j0, std::int32_t k0);

// The load-transfer dialog on the window side's values, starting from the
// given number: its answer becomes the result flag (nonzero: changed).
std::int32_t RunLoadTransferDialog(std::int32_t& number);

// Dialog 122 on a source number; 0 afterwards: the reference is deleted.
void ShowLoadReferenceDialog(std::int32_t& source);

// The texts of dialog 122.
inline constexpr int kLoadReferenceDialog = 122;
inline constexpr int kButtonChange = 1020;
inline constexpr int kButtonDelete = 1021;
std::string LoadReferenceCaption(std::int32_t number);  // controls 1027 / 1028
inline constexpr std::string_view kLoadReferenceLabel = "Lastbezug:";  // control 1025's label
// The action field for hosts without the buttons 1020 and 1021.
inline constexpr std::string_view kLoadReferenceActions =
    "Aktion: \x8e \x84ndern (1020), L l\x94schen (1021), leer behalten";

}  // namespace vx::project
