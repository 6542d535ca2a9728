// A stand-in for the common services in tests of the programs: records every
// call with its arguments and answers from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/tessera/tessera.h"

namespace vx::tessera {

// One logged call. Entries stand in the order in which they were recorded, so a test can check the
// sequence of different operations as well as their arguments.
struct TesseraCall {
  std::string operation;          // the operation's name, e.g. "LockPosition"
  // Window handles appear as %p text. The reason of Error_Message_Openan and the elements of an
  // argument vector are kept untrimmed.
  std::vector<std::string> args;  // texts as passed (CallerText), numbers in decimal
};

// SetTessera does not take ownership, so the object must outlive its use as the current
// implementation, and SetTessera(nullptr) belongs before its destruction. Recording a call and
// fetching its answer are two separate locked steps: when threads call the same operation at once,
// answers may be handed out in another order than the log shows.
class RecordingTessera : public Tessera {
 public:
  // The next answer of an operation that returns a number or hands out one
  // number (locked of IsPositionLocked, status of copyf); answers are used in
  // order, then 0.
  void Script(std::string_view operation, std::int32_t answer);
  // This setter and the next two take no lock; call them before other threads use the object.
  void SetUserName(std::string_view name) { userName_ = std::string(name); }
  void SetModifyDate(std::string_view date) { modifyDate_ = std::string(date); }
  void SetDecimalSeparator(char c) { separator_ = c; }

  std::vector<TesseraCall> calls() const;
  // The calls of one operation.
  std::vector<TesseraCall> calls(std::string_view operation) const;
  void Clear();

  std::int32_t Is_Another_APP_Runing() override;
  void Create_Listen_der_Eingabe_Dialog(std::string_view programNumber, WindowHandle frame,
                                        std::string_view positionName) override;
  void AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) override;
  void Center_Window(WindowHandle dialog) override;
  void Error_Message(std::string_view text) override;
  // The default is repeated because C++ takes default arguments from the static type: without it,
  // a call through RecordingTessera would have to pass a reason.
  void Error_Message_Openan(std::string_view fullName, std::int32_t code,
                            std::string_view reason = {}) override;
  void mesbox(std::string_view text) override;
  void Message_LockPosition(WindowHandle frame) override;
  void Message_Temporary_Speichern(WindowHandle frame) override;
  std::int32_t TemporarySpeichernDlg(WindowHandle owner) override;
  void IsPositionLocked(std::int32_t position, std::int32_t& locked,
                        std::string_view projectDirectory) override;
  std::int32_t LockPosition(std::int32_t position, std::string_view userName,
                            std::string_view projectDirectory) override;
  void UnLockPosition(std::int32_t position, std::string_view projectDirectory) override;
  std::int32_t Is_Projekt_Schreibgeschuzt(std::string_view positionListPath) override;
  void get_name(Text<50>& name) override;
  void modify_date(std::string_view path, Text<25>& date) override;
  void copyf(std::string_view source, std::string_view target, std::int32_t& status) override;
  void punkt_line(std::span<char> text) override;
  std::int32_t Run_Next_Program(std::string_view code) override;
  std::int32_t Run_Next_Windows_Program(std::string_view commandLine) override;
  std::int32_t Run_Next_Windows_Program_Argv(const std::vector<std::string>& argv) override;
  std::int32_t Run_MDI_Window(std::string_view listPath) override;
  void SetForeground_VendrixQXManager() override;
  void Aktualisieren_VendrixQXManager() override;
  void Run_Solvatic_Rechenkern(std::string_view commandLine) override;
  void RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) override;
  void TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;
  void TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) override;
  void TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;
  void TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;

 private:
  // Record and Answer must be called without mu_ held, as both lock it.
  void Record(std::string_view operation, std::vector<std::string> args);
  std::int32_t Answer(std::string_view operation);

  // Mutable so that the const calls() functions can lock it.
  mutable std::mutex mu_;
  std::vector<TesseraCall> calls_;
  // One queue per operation, so the order of scripting matters only within an operation.
  // std::less<> allows a lookup by string_view without building a string.
  std::map<std::string, std::deque<std::int32_t>, std::less<>> script_;
  std::string userName_ = "TEST";
  // Has the "dd/mm/yyyy hh:mm:ss" form that modify_date promises; its 19 characters fit the 25 of
  // the result.
  std::string modifyDate_ = "01/01/2000 00:00:00";
  char separator_ = '.';
  // The pair last stored by RW_Page_dbs in mode 0; kept per object, so a new recorder starts from
  // zeros.
  std::int32_t page1_ = 0;
  std::int32_t page2_ = 0;
};

}  // namespace vx::tessera
