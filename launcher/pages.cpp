// The cards of the current product group: opening and closing them, the
// start-up list, new cards and the group's default cards.
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <system_error>

#include "launcher/launcherapp.h"
#include "launcher/names.h"
#include "launcher/strings.h"
#include "runtime/atomic_file.h"

namespace vx::launcher {
namespace {

std::string Std(const QString& s) { return s.toStdString(); }
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A path inside home for a page entry: home + its file part; nullopt when the
// file part cannot name a card there.
std::optional<std::filesystem::path> CardInHome(const QString& home, const QString& entry) {
  // Copied at once, because FilePart returns a view into the temporary string that ends with this
  // statement. Cutting to the file part keeps the result inside home: "../x/A.MDL" becomes
  // home/A.MDL.
  const std::string name(FilePart(Std(entry)));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return std::filesystem::path(Std(home)) / name;
}

// The comparison works on the text alone: "a/./b" equals "a/b", but links are not followed.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
  return SameName(QString::fromStdString(a.lexically_normal().string()),
                  QString::fromStdString(b.lexically_normal().string()));
}

}  // namespace

// Returns null after a message when there is no document template, so callers test the result
// before using the card.
CPropDoc* CLauncherApp::OpenCardFile(const QString& path, bool noWindow) {
  if (!m_pDocTemplate) {
    if (m_services.prompter) m_services.prompter->Show(IDS_OPEN_FAILED, Buttons::Ok, path);
    return nullptr;
  }
  return m_pDocTemplate->OpenDocumentFile(path, true, QString(), noWindow);
}

void CLauncherApp::OpenPages() {
  const int g = m_nCurGroup;
  if (m_pPageList[g]) {
    for (const QString& entry : m_pPageList[g]->Entries()) {
      const QString name = Q(FilePart(Std(entry)));
      if (name.isEmpty()) continue;
      // Directory and name are joined without a separator, so m_strHomeDir must end in one.
      CPropDoc* doc = OpenCardFile(m_strHomeDir[g] + name, false);
      if (doc && m_pMainWnd) m_pMainWnd->AddCardWindow(m_pDocTemplate->WindowOf(doc));
    }
  }
  if (m_pMainWnd) m_pMainWnd->ActivateCard(m_strHomeDir[g] + m_strCurPage[g]);
}

void CLauncherApp::ClosePages() {
  if (!m_pMainWnd || m_pMainWnd->CardWindows().empty()) return;
  // The active card's name is handed to SetCurPage before the windows close, while there is still
  // a document to ask. With no card window open the current page is left as it is.
  if (CardWindow* active = m_pMainWnd->ActiveCardWindow(); active && active->Document())
    SetCurPage(Q(FilePart(Std(active->Document()->GetPathName()))));
  for (CardWindow* w : m_pMainWnd->CardWindows())
    if (w->Document()) m_pDocTemplate->CloseDocument(w->Document());
  m_pMainWnd->ResetTabs();
}

void CLauncherApp::RunStartupItems() {
  if (!m_pStartupDoc) return;
  std::vector<CItemInfo*> items;
  // Run is called over a copy of the pointers, so an item that adds to the card's list while
  // running does not upset the loop.
  for (const auto& item : m_pStartupDoc->m_items) items.push_back(item.get());
  for (CItemInfo* item : items) item->Run();
}

// Keys count from 1. A missing key and an empty one both give an empty text, which the callers
// take as the end of the filled keys.
QString CLauncherApp::PageKeyValue(int i) const {
  const auto& grp = kGroups[m_nCurGroup];
  return m_profile.GetString(grp.section, FormatKey(grp.pageKeys, i), QString());
}

// Takes the extension of the group's first default card, or ".MDL" without one, and the number of
// the first empty key. If keys 1 to 3 are filled and the third is "PAGE3.MDL", i is 4, the stem is
// "PAGE" and the first try is "PAGE4.MDL"; if that is taken, "PAGE5.MDL" follows.
QString CLauncherApp::NewCardName() {
  const int g = m_nCurGroup;
  const auto& grp = kGroups[g];
  const QStringList& defs = m_pDefList[g]->Entries();
  const QString ext = defs.isEmpty() ? QStringLiteral(".MDL") : Q(Extension(Std(defs.front())));
  int i = 1;
  while (!PageKeyValue(i).isEmpty()) ++i;
  // The name the profile's keys suggest; a name that is in use already
  // (the profile is written only at exit) counts on with the same stem.
  QString stem;
  // Only the file part: the cards are opened from the home directory itself.
  if (i > 1) stem = Q(StripTrailingDigits(CutBeforeLastPoint(FilePart(Std(PageKeyValue(i - 1))))));
  // Both the page list and the disk are asked: a listed card may have no file, and a file may lie
  // in the directory without being listed. The disk is searched without regard to case.
  auto taken = [&](const QString& name) {
    for (const QString& e : m_pPageList[g]->Entries())
      if (SameName(Q(FilePart(Std(e))), name)) return true;
    std::error_code ec;
    const auto p = std::filesystem::path(Std(m_strHomeDir[g])) / Std(name);
    return std::filesystem::exists(ResolveCaseBlind(p), ec);
  };
  for (int j = i;; ++j) {
    const QString name = (i == 1 ? FormatKey(grp.pageKeys, j) : stem + QString::number(j)) + ext;
    if (!taken(name)) return name;
  }
}

void CLauncherApp::OnNewCard() {
  CardProperties props{QString(), ButtonFace(), ButtonFace()};
  if (!m_ui.cardProperties || !m_ui.cardProperties->Run(props)) return;
  if (props.description.isEmpty()) {
    if (m_services.prompter) m_services.prompter->Show(IDS_NEED_DESCRIPTION, Buttons::Ok);
    return;
  }
  if (!m_pDocTemplate) return;
  CPropDoc* doc = m_pDocTemplate->OpenDocumentFile(QString(), true, props.description, false);
  if (!doc) return;
  doc->m_colorTitle = props.tabColor;
  doc->m_colorPage = props.pageColor;
  doc->SetCardTitle(props.description);
  doc->SetTitle(props.description);
  if (m_pMainWnd) m_pMainWnd->AddCardWindow(m_pDocTemplate->WindowOf(doc));
  // The name is chosen before the card is saved and listed; afterwards NewCardName would find it
  // taken and count on.
  const QString name = NewCardName();
  const QString path = m_strHomeDir[m_nCurGroup] + name;
  doc->SetPathName(path);
  doc->DoSave(path, true);
  if (m_pMainWnd) m_pMainWnd->SelectLastTab();
  AddListEntry(*m_pPageList[m_nCurGroup], name, false);
}

void CLauncherApp::OnRestoreDefaults() {
  // This deletes files, so it needs an explicit Yes; without a prompter nothing is done.
  if (!m_services.prompter || m_services.prompter->Show(IDS_RESTORE_DEFAULTS, Buttons::YesNo) != IDYES) return;
  const int g = m_nCurGroup;
  const auto& grp = kGroups[g];
  const QString home = m_strHomeDir[g];
  std::error_code ec;
  // The cards are closed before their files are deleted or rewritten; OpenPages below loads the
  // new contents.
  ClosePages();
  // The start-up card becomes empty.
  if (!m_strStartup.isEmpty()) {
    if (m_pStartupDoc) m_pDocTemplate->CloseDocument(m_pStartupDoc);
    m_pStartupDoc = nullptr;
    std::filesystem::path startup = Std(m_strStartup);
    // A bare name lies in m_strWinDir; a name with a separator is taken as a path of its own.
    if (!HasSeparator(Std(m_strStartup))) startup = std::filesystem::path(Std(m_strWinDir)) / startup;
    std::filesystem::remove(ResolveCaseBlind(startup), ec);
  }
  // Every default is read before anything is deleted or written.
  const QStringList defs = m_pDefList[g]->Entries();
  // Runs parallel to defs. An entry without a value marks a default that could not be read: its
  // page is still listed below, but no file is written for it.
  std::vector<std::optional<std::string>> contents;
  std::vector<std::filesystem::path> defaultFiles;
  for (const QString& d : defs) {
    const auto file = ResolveCaseBlind(std::filesystem::path(Std(home)) / Std(d));
    defaultFiles.push_back(file);
    std::string data;
    contents.push_back(vx::ReadFile(file, data) ? std::optional<std::string>(std::move(data)) : std::nullopt);
  }
  // The cards that were shown go, never a default file.
  for (const QString& entry : m_pPageList[g]->Entries()) {
    const auto file = CardInHome(home, entry);
    if (!file) continue;
    const auto resolved = ResolveCaseBlind(*file);
    bool isDefault = false;
    // Both paths have been through ResolveCaseBlind, so a default listed in other letter case is
    // still recognised and kept.
    for (const auto& d : defaultFiles) isDefault = isDefault || SamePath(d, resolved);
    if (!isDefault) std::filesystem::remove(resolved, ec);
  }
  // Emptied only now, because the loop above needs the old entries to find the files to delete.
  m_pPageList[g]->RemoveAll();
  // Fresh copies of the defaults under the group's page names.
  const bool key1 = !PageKeyValue(1).isEmpty();
  for (qsizetype n = 0; n < defs.size(); ++n) {
    const int i = static_cast<int>(n) + 1;
    const QString ext = Q(Extension(Std(defs[n])));
    // A filled key is used whole, with its own extension; ext serves only for names made up here.
    QString target = PageKeyValue(i);
    if (target.isEmpty()) {
      if (!key1) target = FormatKey(grp.pageKeys, i) + ext;
      else target = Q(StripTrailingDigits(CutBeforeLastPoint(Std(PageKeyValue(i - 1))))) + QString::number(i) + ext;
    }
    AddListEntry(*m_pPageList[g], target, false);
    const auto file = CardInHome(home, target);
    if (file && contents[static_cast<std::size_t>(n)]) {
      // An empty text means the write succeeded. A failure is reported and the loop goes on, so
      // one bad file does not stop the others.
      const std::string err = vx::WriteFileAtomic(ResolveCaseBlind(*file), *contents[static_cast<std::size_t>(n)]);
      if (!err.empty() && m_services.prompter)
        m_services.prompter->Show(IDS_SAVE_FAILED, Buttons::Ok, Q(file->string()) + "\n" + Q(err));
    }
  }
  OpenPages();
  if (!m_strStartup.isEmpty()) m_pStartupDoc = OpenCardFile(m_strStartup, true);
  if (m_pMainWnd)
    for (CardWindow* w : m_pMainWnd->CardWindows()) w->ArrangeItems();
}

// The cards are closed and opened again even when the new card was cancelled.
void CLauncherApp::NewCardAndReopen() {
  OnNewCard();
  ClosePages();
  OpenPages();
}

// Directory and extension are left out of the comparison, so "D:\X\TOOLS.MDL" matches the entry
// "TOOLS.BAK".
bool CLauncherApp::IsInPageList(const QString& path) const {
  const CProfileStringList* list = GetPageList();
  if (!list) return false;
  const QString base = Q(BaseName(Std(path)));
  for (const QString& e : list->Entries())
    if (SameName(base, Q(BaseName(Std(e))))) return true;
  return false;
}

}  // namespace vx::launcher
