// The load-transfer dialog: binds a number field to an own value ("Eigener
// Wert": value and factor) or to a support reaction of another position of
// the project ("Lastübernahme": position, support, load, reaction by name,
// and a factor). It runs through the dialog host of the common services, so
// that the window front end shows it and the scripted responder answers it.
//
// Dialog 150, fields: 1 kind ("E" own value, "L" taken over), 2 value,
// 3 factor, 4 source position, 5 support, 6 load, 7 reaction (names as the
// source's load store gives them). Its texts list the positions of the
// project that hold a load store (one whose store cannot be read with the
// reason) and, for the position shown, its supports, loads and reactions. Numbers take a point or a comma. Input that names
// nothing known gives a message and the dialog again with what was typed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vexostore/vexostore.h"

namespace vx::vexodlg {

inline constexpr int kLoadTransferDialog = 150;

// A position of the project that has a load store: its contents, or, when
// the store cannot be read, the reason (code page 850).
struct LoadSource {
  std::string name;       // code page 850
  std::string storeFile;  // DOS path of its load store
  bool readable = false;
  std::string reason;     // when not readable
  vexostore::LoadStoreContents contents;
};
// What the dialog offers, for a window that shows it with lists: the
// positions with a load store but the current one, and the load kind of the
// field (1 kN, 2 kNm, 3 kNm2).
struct LoadTransferChoices {
  std::int16_t kind = 1;
  std::vector<LoadSource> sources;
};
// The choices of the dialog that is open (null when none is): valid while
// DoModalLoadTransferDialog waits for the dialog host.
const LoadTransferChoices* ShownLoadTransferChoices();

// sourcePath: the project directory followed by the source position's name
// (in/out; out: project directory + the chosen position's name);
// positionName: the current position's name (never offered as a source).
// A negative source number asks for an own value, another for a taken-over
// load. Returns nonzero only when the values changed; the option words are
// carried unchanged.
int DoModalLoadTransferDialog(std::int32_t& source, std::int16_t kind, std::int32_t& support,
                              std::int32_t& load, std::int32_t& reaction, double& factor, double& value,
                              std::int32_t& option1, std::int32_t& option2, std::int32_t& option3,
                              std::string& sourcePath, std::string& positionName);

}  // namespace vx::vexodlg
