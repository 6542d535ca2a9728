/*
 * Checks a name and access code against the user file and keeps the outcome for later calls. A
 * successful login stores the name, the stored code and the check value in the application object,
 * and the record index in the login object. Reading the user's properties and changing the code
 * work with that index, so both need a login first. Messages go through the prompter and dialogs
 * through the UI services; either may be absent, and the code then goes on without them.
 */
#include "launcher/login.h"

#include <QApplication>
#include <QDialog>

#include "launcher/cards/dialogs.h"
#include "launcher/names.h"
#include "launcher/strings.h"
#include "launcher/users/userfile.h"
#include "runtime/dospath.h"

namespace vx::launcher {
namespace {

// The user file's path: the rights management's ini may name its directory
// in DOS form; the file name is matched without regard to case.
std::filesystem::path PathOf(const QString& path) {
  const std::string p = path.toStdString();
  // A backslash anywhere, or a colon as second character, marks a DOS path: "C:\DATA\X.DBF" and
  // "C:X.DBF" count, "/srv/x.dbf" does not. The size test must come before p[1].
  const bool dos = p.find('\\') != std::string::npos || (p.size() >= 2 && p[1] == ':');
  if (dos) {
    const auto resolved = vx::ResolveDosPath(p);
    // A DOS path that cannot be resolved becomes an empty path without a message; reporting is
    // left to the callers, through the status of their read or write.
    return resolved ? *resolved : std::filesystem::path();
  }
  return ResolveCaseBlind(p);
}

// The stored form's field widths are checked by the writer; codes are wiped
// from the heap as soon as they are no longer needed.
void Wipe(std::string& s) {
  // clear() only sets the length to zero, so the characters are overwritten first; otherwise the
  // code would stay readable in the buffer.
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}

}  // namespace

void CUserLogin::Show(unsigned id, const QString& detail) {
  if (m_services.prompter) m_services.prompter->Show(id, Buttons::Ok, detail);
}

QString CUserLogin::KelvHelp(const CLauncherApp& app) const { return app.m_strWinDir + QStringLiteral("/Kelvhelp.HLP"); }

// m_shown is set only while Login runs its dialog, so false tells the caller that there is no
// login dialog to raise.
bool CUserLogin::ComeForward() {
  if (!m_shown) return false;
  m_shown->raise();
  m_shown->activateWindow();
  return true;
}

bool CUserLogin::Login(CLauncherApp& app) {
  const auto path = PathOf(app.m_strUserDbPath);
  // Used when the first read fails. If the rights management has a window open, it is restored
  // when minimised, brought to the front, and the user is asked to close it; the general file
  // message follows in either case.
  auto cannotOpen = [&] {
    if (m_services.windows) {
      const auto found = m_services.windows->FindByTitle(Str(IDS_RIGHTS_WINDOW));
      if (!found.empty()) {
        if (found.front().minimised) m_services.windows->Restore(found.front().id);
        m_services.windows->Activate(found.front().id);
        Show(IDS_CLOSE_RIGHTS);
      }
    }
    Show(IDS_USER_FILE);
  };
  users::LoginTable table;
  // This read supplies the offered names and lets an unreadable file end the login before a dialog
  // appears.
  if (users::ReadLoginTable(path, table) != users::Status::Ok) {
    cannotOpen();
    return false;
  }
  std::vector<std::string> recent;
  if (CProfileStringList* list = app.GetUserList())
    for (const QString& n : list->Entries()) recent.push_back(n.toStdString());
  QStringList offered;
  for (const std::string& n : users::OfferedNames(table, recent)) offered << QString::fromStdString(n);
  // Nobody logged in here before: the last user of the file is offered (the
  // demo's own user on a new installation), not a name the file lacks.
  if (offered.isEmpty()) {
    for (auto it = table.users.rbegin(); it != table.users.rend(); ++it)
      if (it->active && !it->logName.empty() && !(it->flags & (users::kFlagHidden | users::kFlagRefused))) {
        offered << QString::fromStdString(it->logName);
        break;
      }
  }

  // Only names or codes that do not match use up an attempt. A cancelled dialog or a failed read
  // returns at once, without the closing message below.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Centred over the main window when there is one.
    CLoginDlg dlg(offered, m_ui.help, KelvHelp(app), QApplication::activeWindow());
    // ComeForward reaches the dialog through this pointer while Run is under way; it is taken back
    // before dlg ends with this pass.
    m_shown = &dlg;
    const int r = m_ui.dialogs ? m_ui.dialogs->Run(dlg) : QDialog::Rejected;
    m_shown = nullptr;
    if (r != QDialog::Accepted) {
      dlg.ClearCode();
      return false;
    }
    const QString name = dlg.Name();
    std::string code = dlg.Password().toStdString();
    dlg.ClearCode();
    // Read again so that the match sees changes made to the file while the dialog was open.
    if (users::ReadLoginTable(path, table) != users::Status::Ok) {
      Wipe(code);
      Show(IDS_USER_FILE);
      return false;
    }
    users::UserEntry entry;
    const users::LoginMatch m = users::MatchLogin(table, name.toStdString(), code, &entry);
    Wipe(code);
    if (m == users::LoginMatch::Ok) {
      app.m_strUserName = name;
      app.m_strStoredCode = QString::fromStdString(entry.storedCode);
      app.m_strCheckValue = QString::fromStdString(entry.checkValue);
      m_nUserRecord = entry.index;
      if (CProfileStringList* list = app.GetUserList()) {
        list->Remove(name);
        list->Add(name, true);
        list->Save(true);
      }
      app.m_bLoggedIn = 1;
      return true;
    }
    Show(m == users::LoginMatch::Refused ? IDS_USER_REFUSED
         : m == users::LoginMatch::WrongCode ? IDS_WRONG_CODE
                                             : IDS_NO_USER);
  }
  Show(IDS_LOGIN_FAILED);
  return false;
}

void CUserLogin::OnNewLogin(CLauncherApp& app, const std::function<void(int)>& switchProduct,
                            const std::function<void()>& closeMain, const std::function<void()>& redraw) {
  if (m_services.prompter && m_services.prompter->Show(IDS_NEW_LOGIN, Buttons::YesNo) != IDYES) return;
  // Cleared before the new login, so a cancelled or failed one leaves the program logged out;
  // Login sets it again only on success.
  app.m_bLoggedIn = 0;
  if (Login(app)) {
    if (redraw) redraw();
    return;
  }
  // Group 2 is passed over. With groups 1 and 2 present the switch goes to 1; with only group 2
  // present the main window is closed.
  for (int g = 0; g < kGroupCount; ++g)
    if (g != 2 && app.m_wGroupPresent[g]) {
      if (switchProduct) switchProduct(g);
      return;
    }
  if (closeMain) closeMain();
}

// Reads the record found by the last successful login. `values` is replaced only when the read
// succeeds; on failure it keeps its content.
bool CUserLogin::ReadUserRecord(CLauncherApp& app, QStringList& values) {
  std::vector<std::string> v;
  const users::Status s = users::ReadUserRecord(PathOf(app.m_strUserDbPath), m_nUserRecord, v);
  if (s != users::Status::Ok) {
    Show(s == users::Status::Locked ? IDS_USER_FILE_LOCKED : s == users::Status::Changed ? IDS_USER_CHANGED : IDS_USER_FILE);
    return false;
  }
  values.clear();
  for (const std::string& x : v) values << QString::fromStdString(x);
  return true;
}

void CUserLogin::OnWhoAmI(CLauncherApp& app) {
  QStringList values;
  if (!ReadUserRecord(app, values)) return;
  CUserPropDlg dlg(values, m_ui.help, app.m_strHelpDefault);
  if (m_ui.dialogs) m_ui.dialogs->Run(dlg);
}

void CUserLogin::OnChangeAccessCode(CLauncherApp& app) {
  CAccessCodeDlg dlg(app.m_strUserName, m_ui.help, app.m_strHelpDefault);
  const int r = m_ui.dialogs ? m_ui.dialogs->Run(dlg) : QDialog::Rejected;
  // The texts are copied out and the dialog cleared before the result is looked at, so a cancelled
  // dialog is emptied too. Each return path below calls wipeAll.
  std::string oldCode = dlg.OldCode().toStdString(), newCode = dlg.NewCode().toStdString(),
              confirm = dlg.ConfirmCode().toStdString();
  dlg.ClearCodes();
  auto wipeAll = [&] {
    Wipe(oldCode);
    Wipe(newCode);
    Wipe(confirm);
  };
  if (r != QDialog::Accepted) return wipeAll();
  if (!users::VerifyAccessCode(oldCode, app.m_strStoredCode.toStdString())) {
    wipeAll();
    return Show(IDS_WRONG_OLD_CODE);
  }
  if (newCode != confirm) {
    wipeAll();
    return Show(IDS_CONFIRM_DIFFERS);
  }
  const std::string stored = users::ScrambleAccessCode(newCode);
  // An empty scrambled code means failure unless the new code is empty itself. This has to be
  // worked out before wipeAll, which clears newCode.
  const bool scrambled = newCode.empty() || !stored.empty();
  wipeAll();
  if (!scrambled) return Show(IDS_CODE_DOES_NOT_FIT);
  const std::string user = app.m_strUserName.toStdString();
  // The check value covers the name followed by the stored code, "AB" and "XY" giving the value of
  // "ABXY", so it must be renewed with each code change.
  const std::string check = users::CheckValue(user + stored);
  const users::Status s = users::WriteAccessCode(PathOf(app.m_strUserDbPath), m_nUserRecord, user,
                                                 app.m_strStoredCode.toStdString(), stored, check);
  switch (s) {
    case users::Status::Ok:
      // The copies in memory follow only after a successful write; the next change checks the old
      // code against them.
      app.m_strStoredCode = QString::fromStdString(stored);
      app.m_strCheckValue = QString::fromStdString(check);
      return;
    case users::Status::Locked: return Show(IDS_USER_FILE_LOCKED);
    case users::Status::DoesNotFit: return Show(IDS_CODE_DOES_NOT_FIT);
    case users::Status::Changed: return Show(IDS_USER_CHANGED);
    case users::Status::WriteFailed: return Show(IDS_CODE_DOES_NOT_FIT, app.m_strUserDbPath);
    case users::Status::CannotOpen: return Show(IDS_USER_FILE);
  }
}

}  // namespace vx::launcher
