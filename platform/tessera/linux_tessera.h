// The common services on Linux.
//
// Locks are open-file-description locks (fcntl F_OFD_SETLK): taken in one
// step, held while the process keeps the file open, gone when it ends in any
// way. A position's lock file "posNNNN.lck" lies in the project directory
// and names its holder (user, host, process) in three lines.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/tessera/tessera.h"

namespace vx::tessera {

// Who holds a position, as its lock file says.
struct LockHolder {
  std::string user;  // code page 850
  std::string host;
  long pid = 0;
};

struct LinuxTesseraOptions {
  // The directory of the instance locks and the viewer's socket; empty:
  // UserRuntimeDirectory().
  std::filesystem::path runtimeDirectory{};
  // The name of the instance lock; empty: the running executable's name.
  std::string programName{};
  // Where the suite's programs lie; empty: vx::ProgramDirectory().
  std::filesystem::path programDirectory{};
  // The page-numbering file; empty: "seitnum.dat" in the current directory
  // (the suite folder).
  std::filesystem::path pageFile{};
  // The list viewer's socket; empty: ListViewerSocketPath().
  std::filesystem::path listViewerSocket{};
};

class LinuxTessera : public Tessera {
 public:
  LinuxTessera() = default;
  explicit LinuxTessera(LinuxTesseraOptions options) : options_(std::move(options)) {}
  ~LinuxTessera() override;
  LinuxTessera(const LinuxTessera&) = delete;
  LinuxTessera& operator=(const LinuxTessera&) = delete;

  std::int32_t Is_Another_APP_Runing() override;
  void Create_Listen_der_Eingabe_Dialog(std::string_view programNumber, WindowHandle frame,
                                        std::string_view positionName) override;
  void AboutVendrixQuickWinDlg(WindowHandle owner, std::int32_t programRecord) override;
  void Center_Window(WindowHandle dialog) override;
  void Error_Message(std::string_view text) override;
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
  void SetForeground_VendrixQXManager() override {}
  void Aktualisieren_VendrixQXManager() override {}
  void Run_Solvatic_Rechenkern(std::string_view commandLine) override;
  void RW_Page_dbs(std::int32_t mode, std::int32_t& value1, std::int32_t& value2) override;
  void TAB_N1(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;
  void TAB_N2(std::array<std::int16_t, 2>& offsets, std::int32_t resolutionClass) override;
  void TAB_N3(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;
  void TAB_N4(std::array<std::int16_t, 4>& offsets, std::int32_t resolutionClass) override;

  // The holder found by the last refused IsPositionLocked or LockPosition.
  std::optional<LockHolder> LastRefusedHolder() const;
  // The process id of the last program started (0 when none), so that a
  // caller that does not end may wait for it.
  pid_t LastStartedProcess() const;

 private:
  enum class LockResult { kOurs, kOther, kError };
  LockResult TryLockPosition(std::int32_t position, std::string_view user,
                             std::string_view projectDirectory, bool nameHolder,
                             std::string* problem);
  std::int32_t Spawn(const std::string& name, const std::vector<std::string>& args);
  void DropInheritedLocks();
  void ReleaseAllPositions();

  struct HeldLock {
    int fd = -1;
    pid_t pid = 0;
  };

  LinuxTesseraOptions options_;
  mutable std::mutex mu_;
  std::map<std::string, HeldLock> positions_;  // by lock file path
  HeldLock instance_;
  std::optional<LockHolder> lastRefused_;
  pid_t lastStarted_ = 0;
};

// The decimal separator of a locale name ("de_DE.UTF-8"); '.' when the
// locale is not installed or its separator is not a code page 850 character.
char DecimalSeparatorOfLocale(const std::string& localeName);

// The holder named by a lock file's text (user, host, process, one a line).
LockHolder ParseLockHolder(std::string_view text);

// The two page-numbering values of their file's text (two integer lines);
// false, leaving the values alone, when the text is not two such lines.
bool ParsePageNumbering(std::string_view text, std::int32_t& value1, std::int32_t& value2);

// The lock file name of a position: "pos0003.lck"; empty outside 1 to 9999.
std::string PositionLockFileName(std::int32_t position);

}  // namespace vx::tessera
