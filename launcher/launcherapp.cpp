/*
 * Takes the launcher from start to exit and moves its settings between the profile and the
 * application object's fields. InitInstance first claims the single instance, then loads the
 * settings, logs in if the current group needs it, and only then makes the document template and
 * the frame and opens the cards. LoadSettings and SaveSettings are counterparts: defaults and
 * directories that one fills in are partly left out again by the other. The string lists share the
 * application's one Profile by reference, and several of them write to the same section, so the
 * order of saving matters.
 */
#include "launcher/launcherapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <filesystem>

#include "launcher/names.h"
#include "launcher/platform/instance_guard.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

// Set by the first object constructed and cleared only by that same object; a second one never
// replaces it.
CLauncherApp* g_app = nullptr;

const QString kSettings = QStringLiteral("Deskbay-Settings");
const QString kUsers = QStringLiteral("Deskbay-Users");
const QString kGroupsSection = QStringLiteral("Deskbay-Groups");

QString S(unsigned id) { return QString::fromUtf8(StringText(id).data(), static_cast<qsizetype>(StringText(id).size())); }

bool DirectoryExists(const QString& dirWithSeparator) {
  const QString d = QString::fromStdString(WithoutTrailingSeparator(dirWithSeparator.toStdString()));
  if (d.isEmpty()) return true;  // the root directory
  return QFileInfo(d).isDir();
}

// strtok over a text: the next part after skipping any separator.
struct Tokenizer {
  std::string text;
  std::size_t pos = 0;
  // The separators may change from call to call. The one that ends a part is consumed with it, so
  // the next call does not see it even if its own set lacks that character.
  std::optional<std::string> Next(std::string_view seps) {
    while (pos < text.size() && seps.find(text[pos]) != std::string_view::npos) ++pos;
    if (pos >= text.size()) return std::nullopt;
    std::size_t end = pos;
    while (end < text.size() && seps.find(text[end]) == std::string_view::npos) ++end;
    std::string part = text.substr(pos, end - pos);
    pos = end < text.size() ? end + 1 : end;
    return part;
  }
};

}  // namespace

QString FormatKey(const QString& format, int n) {
  // Works on a copy because replace changes the string in place: "Page1-%d" with 3 gives
  // "Page1-3".
  QString s = format;
  return s.replace(QStringLiteral("%d"), QString::number(n));
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// --- CProfileStringList ----------------------------------------------------

CProfileStringList::CProfileStringList(Profile& profile, QString section, QString countKey,
                                       QString itemFormat)
    : m_profile(profile),
      m_strSection(std::move(section)),
      m_strCountKey(std::move(countKey)),
      m_strItemFormat(std::move(itemFormat)) {}

int CProfileStringList::Find(const QString& text) const {
  for (qsizetype i = 0; i < m_entries.size(); ++i)
    if (SameName(m_entries[i], text)) return static_cast<int>(i);
  return -1;
}

// An entry that is already there, ignoring case, keeps its place and spelling, even when atHead is
// set. This keeps the list free of duplicates, so Remove needs to take out only one match.
void CProfileStringList::Add(const QString& text, bool atHead) {
  if (Find(text) >= 0) return;
  if (atHead) m_entries.prepend(text);
  else m_entries.append(text);
}

void CProfileStringList::MoveToEnd(const QString& text) {
  // Without the removal Add would find the old entry and do nothing. The entry also takes on the
  // spelling of the new text, and a text not yet in the list is simply appended.
  Remove(text);
  Add(text, false);
}

void CProfileStringList::Remove(const QString& text) {
  const int i = Find(text);
  if (i >= 0) m_entries.removeAt(i);
}

// Appends to what the list already holds; it does not clear it first.
void CProfileStringList::Load() {
  const int n = m_profile.GetInt(m_strSection, m_strCountKey, 0);
  for (int i = 1; i <= n; ++i) {
    const QString v = m_profile.GetString(m_strSection, FormatKey(m_strItemFormat, i), QString());
    // The first missing or empty key ends the list, whatever the count says: with a count of 5 and
    // no key 3, two entries are read.
    if (v.isEmpty()) break;
    Add(v, false);
  }
}

void CProfileStringList::Save(bool clearSection) {
  // Removes the whole section, including keys that do not belong to this list, so anything else
  // kept there has to be written afterwards.
  if (clearSection) m_profile.DeleteSection(m_strSection);
  if (!m_entries.isEmpty()) m_profile.WriteInt(m_strSection, m_strCountKey, static_cast<int>(m_entries.size()));
  int k = 0;
  for (const QString& e : m_entries) {
    if (e.isEmpty()) continue;
    // The number rises only for entries that are written, so the keys run from 1 without a gap, at
    // which Load would stop.
    m_profile.WriteString(m_strSection, FormatKey(m_strItemFormat, ++k), e);
  }
}

// --- CLauncherApp ----------------------------------------------------------

CLauncherApp::CLauncherApp(LauncherServices& services, LauncherUi ui, InstanceGuard* guard)
    : m_services(services), m_ui(std::move(ui)), m_guard(guard) {
  if (!g_app) g_app = this;
}

CLauncherApp::~CLauncherApp() {
  // The template goes before the frame; left to the members' own destruction, the frame would go
  // first. Instance() still returns this object while both are torn down, as g_app is cleared
  // last.
  m_pStartupDoc = nullptr;
  m_pDocTemplate.reset();
  m_pMainWnd.reset();
  if (g_app == this) g_app = nullptr;
}

CLauncherApp* CLauncherApp::Instance() { return g_app; }

QString CLauncherApp::ProfilePath() const { return m_strWinDir + QStringLiteral("/progdesk.ini"); }

// Returns 1 when this process may go on and 0 when it must end; without a guard it goes on
// unchecked.
int CLauncherApp::FindRunningInstance() {
  if (!m_guard) return 1;
  // Set before Acquire, so the handler is in place by the time the guard is held.
  m_guard->SetComeForward([this] { OnComeForward(); });
  if (m_guard->Acquire()) return 1;
  if (!m_guard->Error().isEmpty() && m_services.prompter)
    m_services.prompter->Show(IDS_INSTANCE_LOCK, Buttons::Ok, m_guard->Error());
  return 0;
}

void CLauncherApp::OnComeForward() {
  // The login runs before the frame is made, so during it the dialog is the only window that can
  // come forward and m_pMainWnd is still null.
  if (m_ui.login && m_ui.login->ComeForward()) return;
  if (m_pMainWnd) m_pMainWnd->ComeForward();
}

bool CLauncherApp::InitInstance(int showCommand) {
  if (!FindRunningInstance()) return false;                          // 1
  m_bToolhelp = LoadToolhelp();                                      // 2
  // Must be known before LoadSettings, which builds the profile's path from it.
  m_strWinDir = m_services.systemDirectory ? m_services.systemDirectory->Path() : QDir::currentPath();  // 3
  // A directory that was set beforehand is kept.
  if (m_strProgramDir.isEmpty() && QCoreApplication::instance())
    m_strProgramDir = QCoreApplication::applicationDirPath();
  LoadSettings();                                                    // 4
  // Group indices count from 0, so this is the third entry of kGroups. If its login fails, the
  // first other present group takes over; with none, the program ends.
  if (m_nCurGroup == 2) {                                            // 5
    if (m_ui.login && m_ui.login->Login(*this)) {
      m_bLoggedIn = 1;
    } else {
      int next = -1;
      for (int g = 0; g < kGroupCount && next < 0; ++g)
        if (g != 2 && m_wGroupPresent[g]) next = g;
      if (next < 0) return false;
      m_nCurGroup = static_cast<std::uint16_t>(next);
    }
  }
  m_pDocTemplate = std::make_unique<CPropDocTemplate>(m_services, m_ui.cardWindows);  // 6
  m_pMainWnd = m_ui.createFrame ? m_ui.createFrame() : nullptr;     // 7
  if (!m_pMainWnd) return false;
  m_pMainWnd->ShowWithSavedPlacement(showCommand);
  // The frame has to exist by now, and the arranging further down needs the card windows to be
  // open.
  OpenPages();                                                       // 8
  if (!m_strStartup.isEmpty()) m_pStartupDoc = OpenCardFile(m_strStartup, true);  // 9
  const QString title = S(IDS_APP_TITLE) + " - " + kGroups[m_nCurGroup].name;     // 10
  m_pMainWnd->SetTitle(title);
  m_pMainWnd->ShowAndActivate();
  // The menu item offers the size that is not in use: a big bar gets the text for the small one.
  m_pMainWnd->SetToolbarMenuText(m_pMainWnd->BigBar() ? QStringLiteral("Symbolleiste &klein")
                                                      : QStringLiteral("Symbolleiste &groß"));  // 11
  m_pMainWnd->InsertProductMenu(m_nCurGroup);                        // 12
  m_profile.WriteString(kSettings, QStringLiteral("WindowTitle"), title);  // 13
  // A one-time request: the cards are arranged at this start and the value is set back to 0.
  if (m_profile.GetInt(kSettings, QStringLiteral("StartOrder"), 0) != 0) {  // 14
    for (CardWindow* w : m_pMainWnd->CardWindows()) w->ArrangeItems();
    m_profile.WriteInt(kSettings, QStringLiteral("StartOrder"), 0);
  }
  // An error is shown to the user but does not stop the start.
  const QString err = m_profile.TakeError();
  if (!err.isEmpty() && m_services.prompter)
    m_services.prompter->Show(IDS_SAVE_FAILED, Buttons::Ok, ProfilePath() + "\n" + err);
  RunStartupItems();                                                 // 15
  return true;
}

int CLauncherApp::ExitInstance() {
  CloseSettingsWindow();
  // Undoes the title written at start. It comes before SaveSettings so that an error in this write
  // is reported there too.
  m_profile.WriteString(kSettings, QStringLiteral("WindowTitle"), QString());
  SaveSettings();
  return 0;
}

bool CLauncherApp::SaveAllModified() {
  if (!m_bSaveOnExit) return true;
  return m_pDocTemplate ? m_pDocTemplate->SaveAllModified() : true;
}

void CLauncherApp::LoadSettings() {
  // Assigned into the existing member, whose address stays the same for the lists that refer to
  // it.
  m_profile = Profile(ProfilePath().toStdString());
  // 1. The user database.
  const Profile durwin((m_strWinDir + QStringLiteral("/Durwin.ini")).toStdString());
  QString dbDir = durwin.GetString(QStringLiteral("RECHTEVW-Directories"), QStringLiteral("F2DataDir"),
                                   QStringLiteral("empty"), 259);
  if (SameName(dbDir, QStringLiteral("empty"))) dbDir = m_strWinDir;
  m_strUserDbPath = QString::fromStdString(WithTrailingSeparator(dbDir.toStdString())) + "z2_user.dbf";
  // 2. The start-up card.
  m_strStartup = m_profile.GetString(kSettings, QStringLiteral("Startup"), QString());
  // Three cases: no entry gives the default file in the system directory, a bare name is looked up
  // in that directory, and a text with a separator is taken as it is.
  if (m_strStartup.isEmpty()) m_strStartup = m_strWinDir + QStringLiteral("/DeskStart.ini");
  else if (!HasSeparator(m_strStartup.toStdString())) m_strStartup = m_strWinDir + "/" + m_strStartup;
  // 3. Help files.
  const QString h = m_profile.GetString(kSettings, QStringLiteral("HelpRoot"), QString());
  m_strHelpUsage = h + QStringLiteral("/onld0012.hlp");
  m_strHelpDocUsage = h + QStringLiteral("/onld0011.hlp");
  m_strHelpDoc = h + QStringLiteral("/onld0000.hlp");
  m_strHelpDefault = m_strWinDir + QStringLiteral("/progdesk.hlp");
  // 4. The version.
  Tokenizer info{m_profile.GetString(kSettings, QStringLiteral("Info"), QStringLiteral("4.50.1997-1998")).toStdString()};
  auto major = info.Next(" .,;");
  auto minor = info.Next(" .,;");
  auto years = info.Next(".,;");
  m_nVersionMajor = major ? static_cast<int>(SplitNumbers(*major, "").front()) : 0;
  // A major version of 0 is replaced by 4, and a years text shorter than four characters by the
  // default.
  if (m_nVersionMajor == 0) m_nVersionMajor = 4;
  m_nVersionMinor = minor ? static_cast<int>(SplitNumbers(*minor, "").front()) : 0;
  m_strVersionYears = years && years->size() >= 4 ? QString::fromStdString(*years) : QStringLiteral("1997-1998");
  // 5. Recent users.
  m_pUserList = std::make_unique<CProfileStringList>(m_profile, kUsers, "UserNum", "User%d");
  m_pUserList->Load();
  // 6. Present groups.
  for (int g = 0; g < kGroupCount; ++g)
    m_wGroupPresent[g] = static_cast<std::uint16_t>(m_profile.GetInt(kGroupsSection, kGroups[g].section, 0));
  // 7. The current group; a value outside 1 to 6 counts as 1.
  const int cur = m_profile.GetInt(kGroupsSection, QStringLiteral("CurGroup"), 1);
  // The profile counts groups from 1, the fields from 0: a stored 3 becomes index 2.
  m_nCurGroup = static_cast<std::uint16_t>(cur >= 1 && cur <= kGroupCount ? cur - 1 : 0);
  // 8. Each group's lists and directories.
  for (int g = 0; g < kGroupCount; ++g) {
    const QString sec = kGroups[g].section;
    m_pPageList[g] = std::make_unique<CProfileStringList>(m_profile, sec, "PageNum", kGroups[g].pageKeys);
    m_pPageList[g]->Load();
    m_pDefList[g] = std::make_unique<CProfileStringList>(m_profile, sec, "DefNum", kGroups[g].defaultKeys);
    m_pDefList[g]->Load();
    m_strCurPage[g] = m_profile.GetString(sec, QStringLiteral("CurPage"), QString());
    QString home = m_profile.GetString(sec, QStringLiteral("HomeDir"), QString());
    if (home.isEmpty()) home = m_strWinDir;
    m_strHomeDir[g] = QString::fromStdString(WithTrailingSeparator(home.toStdString()));
    // A group whose home directory is missing counts as absent, whatever the profile says, and
    // SaveSettings writes that 0 back. This has to be settled before the current group is checked
    // below.
    if (!DirectoryExists(m_strHomeDir[g])) m_wGroupPresent[g] = 0;
  }
  // 9.
  if (!m_wGroupPresent[m_nCurGroup]) {
    for (int g = 0; g < kGroupCount; ++g) {
      if (m_wGroupPresent[g]) {
        m_nCurGroup = static_cast<std::uint16_t>(g);
        break;
      }
    }
  }
  // 10.
  m_pModuleList = std::make_unique<CProfileStringList>(m_profile, kSettings, "ModulNum", "Modul%d");
  m_pModuleList->Load();
}

void CLauncherApp::SaveSettings() {
  m_profile.BeginBatch();
  // 1. A start-up card in the system directory is written by its name.
  if (HasSeparator(m_strStartup.toStdString()) &&
      SameName(QString::fromStdString(std::string(DirectoryPart(m_strStartup.toStdString()))), m_strWinDir))
    m_strStartup = QString::fromStdString(std::string(FilePart(m_strStartup.toStdString())));
  // The field itself has been shortened, so after saving it can hold a bare name until
  // LoadSettings puts the directory in front again.
  m_profile.WriteString(kSettings, QStringLiteral("Startup"), m_strStartup);
  // 2.
  for (int g = 0; g < kGroupCount; ++g) m_profile.WriteInt(kGroupsSection, kGroups[g].section, m_wGroupPresent[g]);
  // 3.
  for (int g = 0; g < kGroupCount; ++g) {
    const QString sec = kGroups[g].section;
    // The page list clears the section it shares with the default list, CurPage and HomeDir, so it
    // must be saved first. The default list must not clear it again, or the pages just written
    // would be lost.
    if (m_pPageList[g]) m_pPageList[g]->Save(true);
    if (m_pDefList[g]) m_pDefList[g]->Save(false);
    if (!m_strCurPage[g].isEmpty()) m_profile.WriteString(sec, QStringLiteral("CurPage"), m_strCurPage[g]);
    const QString home = QString::fromStdString(WithoutTrailingSeparator(m_strHomeDir[g].toStdString()));
    // A home equal to the system directory is left out; LoadSettings fills in that directory when
    // the key is missing.
    if (!m_strHomeDir[g].isEmpty() && !SameName(home, m_strWinDir))
      m_profile.WriteString(sec, QStringLiteral("HomeDir"), home);
  }
  m_profile.EndBatch();
  // Taken after EndBatch, so an error from ending the batch is included.
  const QString err = m_profile.TakeError();
  if (!err.isEmpty() && m_services.prompter)
    m_services.prompter->Show(IDS_SAVE_FAILED, Buttons::Ok, ProfilePath() + "\n" + err);
}

void CLauncherApp::CloseSettingsWindow() {
  if (!m_services.windows) return;
  for (const char* title : {"Vendrix-Einstellungen", "Solvatic-Einstellungen"}) {
    const auto found = m_services.windows->FindByTitle(QString::fromUtf8(title));
    if (!found.empty()) {
      // Only the first match is asked to close; a window with the second title is left alone when
      // the first is found.
      m_services.windows->RequestClose(found.front().id);
      return;
    }
  }
}

bool CLauncherApp::IsInModuleList(const QString& commandLine) const {
  if (!m_pModuleList) return false;
  // Both sides are cut down to their file part, so the directory plays no role: "C:/A/X.EXE"
  // matches an entry "D:/B/x.exe".
  const QString file = QString::fromStdString(std::string(FilePart(commandLine.toStdString())));
  for (const QString& e : m_pModuleList->Entries())
    if (SameName(file, QString::fromStdString(std::string(FilePart(e.toStdString()))))) return true;
  return false;
}

void CLauncherApp::AddListEntry(CProfileStringList& list, const QString& text, bool move) {
  // With move an existing entry goes to the end; without it, it stays where it is.
  if (move) list.MoveToEnd(text);
  else list.Add(text, false);
}

void CLauncherApp::RemoveListEntry(CProfileStringList& list, const QString& text) { list.Remove(text); }

}  // namespace vx::launcher
