// What the field editors take from the rest of the suite: the program's save
// hook and the status of its last save, the load bindings of the position
// and the load-reference dialog, the load take-over, the field help, and the
// source number that binds the field being edited to a load.
//
// Until the load and help parts install theirs, the stand-ins do nothing:
// no bindings, lowest free numbers 1 and 1, the dialog leaves the number as
// it is, the take-over gives 0, and the help call is only counted.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace vx::input {

class LoadBindingService {
 public:
  virtual ~LoadBindingService() = default;
  // The load bindings of the position (mode 3: write them to the
  // position's bind file and keep them in memory).
  virtual void Loadbind(std::int32_t mode) = 0;
  // The lowest free own and taken-over source numbers.
  virtual void FreeLoadNumbers(std::int32_t& own, std::int32_t& taken) = 0;
  // The load-reference dialog on a source number (0 afterwards: removed).
  virtual void ShowLoadReferenceDialog(std::int32_t& sourceNumber) = 0;
  // The load take-over on the field's edit buffer: 0 nothing taken, 2 the
  // list is to be opened again, other values above 0 a new value.
  virtual std::int32_t Lmlast(std::span<char> buffer) = 0;
  // Enables the frame-menu commands of the load transfer (120 and 121).
  virtual void EnableLoadCommands() = 0;
};

// Null: the stand-in. The service is not owned and must outlive its use.
void SetLoadBindingService(LoadBindingService* service);
LoadBindingService& loadBindings();

// The program's save hook. Every program gives its own at start; it sets the
// save status nonzero when it starts and 0 only once the position is saved.
using SaveHook = std::function<void()>;
void SetSaveHook(SaveHook hook);  // empty: no save, the status stays nonzero
// Runs the save hook; the status is nonzero until the hook says otherwise.
void Ippa();
// 0 only when the last save request saved the position: the save-status
// word of `vdx_mqw` (project/records.h).
std::int32_t& saveStatus();

// The field help (n -1: the help numbers of the field being edited).
using HelpHook = std::function<void(std::int32_t n)>;
void SetHelpHook(HelpHook hook);  // empty: the call is only counted
void Lmhelp(std::int32_t n);
// Calls of Lmhelp that reached no installed help.
std::int32_t& helpCallsWithoutHelp();

// The source number of the load-transfer values of the field about to be
// edited (0: not bound to a load; negative: an own value passed on;
// positive: a load taken over from another position).
std::int32_t& fieldSourceNumber();

// The text of a load-bound field for its push button: " V" for a source
// number of 0 or more, " " and byte 154 for a negative one, then the digits
// of its magnitude; the rest of `text` (up to `length` bytes) blank. A
// magnitude above 99999 gives only the two leading characters.
void FormatFieldLoadReference(std::span<char> text, std::int32_t length, std::int32_t fieldWidth);

}  // namespace vx::input
