// The launcher's application object: settings, the six product groups with
// their card pages, the start-up card, the clipboard slots and the user.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "launcher/cards/propdoc.h"
#include "launcher/frame.h"
#include "launcher/platform/services.h"
#include "launcher/profile.h"

namespace vx::launcher {

class InstanceGuard;

struct ProductGroup {
  const char* name;
  const char* section;
  const char* pageKeys;
  const char* defaultKeys;
};
inline constexpr int kGroupCount = 6;
inline constexpr std::array<ProductGroup, kGroupCount> kGroups{{
    {"Mirabo", "Mirabo-Group", "Page1-%d", "Def1-%d"},
    {"Kastor", "Kastor-Group", "Page2-%d", "Def2-%d"},
    {"Durwin", "Durwin-Group", "Page3-%d", "Def3-%d"},
    {"Pelko", "Pelko-Group", "Page4-%d", "Def4-%d"},
    {"Solvatic", "Solvatic-Group", "Page5-%d", "Def5-%d"},
    {"Vendrix", "Vendrix-Group", "Page6-%d", "Def6-%d"},
}};

// A key format with one "%d", filled with n.
QString FormatKey(const QString& format, int n);
// Name comparison without regard to case.
bool SameName(const QString& a, const QString& b);

// A list of texts kept in the profile as a count key and numbered keys.
class CProfileStringList {
 public:
  CProfileStringList(Profile& profile, QString section, QString countKey, QString itemFormat);

  void Add(const QString& text, bool atHead);
  void MoveToEnd(const QString& text);
  void Remove(const QString& text);
  // The index of the first equal entry (ignoring case), or -1.
  int Find(const QString& text) const;
  void Load();
  void Save(bool clearSection);

  const QStringList& Entries() const { return m_entries; }
  void RemoveAll() { m_entries.clear(); }
  const QString& Section() const { return m_strSection; }

 private:
  Profile& m_profile;
  QString m_strSection, m_strCountKey, m_strItemFormat;
  QStringList m_entries;
};

// The check mark and enabled state of a menu command.
struct CommandState {
  bool enabled = true;
  bool checked = false;
};

class CLauncherApp {
 public:
  CLauncherApp(LauncherServices& services, LauncherUi ui, InstanceGuard* guard = nullptr);
  ~CLauncherApp();
  CLauncherApp(const CLauncherApp&) = delete;
  CLauncherApp& operator=(const CLauncherApp&) = delete;

  // The application object of the process (the first one made), or nullptr.
  static CLauncherApp* Instance();

  // Start-up; false ends the program at once. showCommand as the frame's.
  bool InitInstance(int showCommand = 1);
  int ExitInstance();
  bool SaveAllModified();
  int FindRunningInstance();
  // A second start asked this one to come forward.
  void OnComeForward();

  // The 17 operations the card classes call.
  void NewCardAndReopen();
  bool IsInModuleList(const QString& commandLine) const;
  bool IsInPageList(const QString& path) const;
  void AddListEntry(CProfileStringList& list, const QString& text, bool move);
  void RemoveListEntry(CProfileStringList& list, const QString& text);
  int GetCurGroup() const { return m_nCurGroup; }
  void SetCurPage(const QString& name) { m_strCurPage[m_nCurGroup] = name; }
  CProfileStringList* GetPageList() const { return m_pPageList[m_nCurGroup].get(); }
  CProfileStringList* GetUserList() const { return m_pUserList.get(); }
  CPropDoc* GetStartupDoc() const { return m_pStartupDoc; }
  void OpenPages();
  void ClosePages();
  void LoadSettings();
  void SaveSettings();
  void RunStartupItems();
  CPropDoc* OpenCardFile(const QString& path, bool noWindow);

  void CloseSettingsWindow();

  // Commands.
  void OnSaveSettingsNow() { SaveAllModified(); }                 // 32780
  void OnSaveSettingsAtExit() { m_bSaveOnExit = !m_bSaveOnExit; }  // 32779
  void OnUpdateSaveSettingsAtExit(CommandState& state) const { state.checked = m_bSaveOnExit != 0; }
  void OnNewCard();          // 57600
  void OnRestoreDefaults();  // 32786

  // Running programs.
  int LoadToolhelp();
  int IsRunningToolhelp(const QString& path, const QString& parameters);
  bool RaiseWindowsProc(const WindowInfo& window, std::int64_t pid);

  LauncherServices& Services() const { return m_services; }
  CPropDocTemplate* DocTemplate() const { return m_pDocTemplate.get(); }
  LauncherFrame* MainFrame() const { return m_pMainWnd.get(); }
  Profile& AppProfile() { return m_profile; }
  QString ProfilePath() const;
  // The directory of the suite's programs, where a bare command line is looked up.
  QString m_strProgramDir;

  // Fields.
  int m_bToolhelp = 0;
  std::array<std::unique_ptr<CItemInfo>, kGroupCount> m_pClipboard;
  std::array<std::uint16_t, kGroupCount> m_wGroupPresent{};
  QString m_strWinDir;
  QString m_szLastArgs;
  QString m_strHelpDefault, m_strHelpUsage, m_strHelpDocUsage, m_strHelpDoc;
  QString m_strUserDbPath;
  std::array<QString, kGroupCount> m_strHomeDir;
  std::array<QString, kGroupCount> m_strCurPage;
  std::array<std::unique_ptr<CProfileStringList>, kGroupCount> m_pPageList, m_pDefList;
  std::unique_ptr<CProfileStringList> m_pModuleList;
  std::unique_ptr<CProfileStringList> m_pUserList;
  QString m_strStartup;
  CPropDoc* m_pStartupDoc = nullptr;
  QString m_strUserName, m_strStoredCode, m_strCheckValue;
  int m_bLoggedIn = 0;
  int m_bSaveOnExit = 1;
  std::uint16_t m_nCurGroup = 0;
  int m_nVersionMajor = 1, m_nVersionMinor = 0;
  QString m_strVersionYears;
  // Set while the windows of a running program are being closed (Run).
  bool s_bCloseWindows = false;

 private:
  QString NewCardName();
  QString PageKeyValue(int i) const;

  LauncherServices& m_services;
  LauncherUi m_ui;
  InstanceGuard* m_guard;
  Profile m_profile{std::filesystem::path()};
  std::unique_ptr<CPropDocTemplate> m_pDocTemplate;
  std::unique_ptr<LauncherFrame> m_pMainWnd;
  std::vector<std::uint64_t> m_closeRequested;
};

}  // namespace vx::launcher
