/*
 * Loads, edits and saves launcher cards, and keeps the list of open ones. The template creates the
 * window first, then has the document read its file into a list of items, and registers the pair
 * once that has worked; closing takes the pair out again and destroys both. Within a document the
 * focus is held twice, as a flag in the items and as a pointer into the item list, so code that
 * adds, removes or selects items has to keep both in step.
 */
#include "launcher/cards/propdoc.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <system_error>

#include "launcher/launcherapp.h"
#include "launcher/names.h"
#include "launcher/profile.h"
#include "launcher/strings.h"
#include "runtime/atomic_file.h"

namespace vx::launcher {
namespace {

Rgb ToRgb(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}
QColor ToColor(const std::optional<Rgb>& c) { return c ? QColor(c->r, c->g, c->b) : ButtonFace(); }

// The right and bottom edges are excluded, unlike in QRect::contains: of two neighbours at x 0 to
// 100 and 100 to 200, a click at x = 100 hits the second alone.
bool Contains(const QRect& r, QPoint pt) {
  return pt.x() >= r.left() && pt.x() < r.right() && pt.y() >= r.top() && pt.y() < r.bottom();
}

}  // namespace

// An index past the last part gives an empty string. The string starts with a line break, so part
// 0 is empty and part 4 is ".MDL".
QString DocStringPart(int index) { return QString::fromUtf8(kDocString129).split('\n').value(index); }

QColor ButtonFace() { return QGuiApplication::palette().color(QPalette::Button); }

CPropDoc::CPropDoc(CPropDocTemplate* tmpl)
    : m_colorTitle(ButtonFace()), m_colorPage(ButtonFace()), m_pTemplate(tmpl) {}

CPropDoc::~CPropDoc() = default;

// A name with a separator is used as it stands. A bare name without a template or system directory
// stays relative to the current directory.
std::filesystem::path CPropDoc::CardPath(const QString& name) const {
  if (!HasSeparator(name.toStdString()) && m_pTemplate && m_pTemplate->Services().systemDirectory)
    return std::filesystem::path(m_pTemplate->Services().systemDirectory->Path().toStdString()) /
           name.toStdString();
  return std::filesystem::path(name.toStdString());
}

void CPropDoc::ReportFailure(unsigned stringId, const QString& file, const QString& reason) const {
  if (m_pTemplate && m_pTemplate->Services().prompter)
    m_pTemplate->Services().prompter->Show(stringId, Buttons::Ok, file + "\n" + reason);
}

bool CPropDoc::OnNewDocument() {
  DeleteContents();
  m_bModified = false;
  m_sizePage = QSize(500, 1000);
  FindFocusItem();
  return true;
}

// The pointer must go with the items it points into, and FindFocusItem leaves it alone when no
// item carries the flag.
void CPropDoc::DeleteContents() {
  m_items.clear();
  m_pFocusItem = nullptr;
}

// The file is read before the old contents are dropped, so a failed read leaves the document as it
// was. Storing the path name is left to the caller.
bool CPropDoc::OnOpenDocument(const QString& path) {
  const auto file = ResolveCaseBlind(CardPath(path));
  vx::IniFile ini;
  std::string reason;
  // Only a missing card opens empty; one that cannot be read gives no document.
  if (!LoadIniText(file, ini, &reason)) {
    ReportFailure(IDS_OPEN_FAILED, path, QString::fromStdString(reason));
    return false;
  }
  VersionInfo* versions = m_pTemplate ? m_pTemplate->Services().versions : nullptr;
  OsFieldOf os;
  if (versions) os = [versions](const std::string& f) { return versions->OsField(QString::fromStdString(f)); };
  const CardData card = ReadCard(ini, path.toStdString(), os);
  DeleteContents();
  m_sizePage = QSize(card.width, card.height);
  m_strCardTitle = QString::fromStdString(card.title);
  m_colorTitle = ToColor(card.colorTitle);
  m_colorPage = ToColor(card.colorPage);
  for (const ItemData& d : card.items) {
    auto item = std::make_unique<CItemInfo>();
    item->SetData(d);
    item->m_pDoc = this;
    m_items.push_back(std::move(item));
  }
  SetModifiedFlag(false);
  FindFocusItem();
  return true;
}

// The modified flag is cleared after a successful write and stays as it was on failure.
bool CPropDoc::OnSaveDocument(const QString& path) {
  if (path.isEmpty()) {
    ReportFailure(IDS_SAVE_FAILED, path, QStringLiteral("kein Dateiname"));
    return false;
  }
  const auto file = ResolveCaseBlind(CardPath(path));
  CardData card;
  card.width = m_sizePage.width();
  card.height = m_sizePage.height();
  card.title = m_strCardTitle.toStdString();
  card.colorTitle = ToRgb(m_colorTitle);
  card.colorPage = ToRgb(m_colorPage);
  for (const auto& item : m_items) card.items.push_back(item->Data());
  const std::string text = WriteCard(card).text();
  // The new content replaces the old file in one step and keeps its mode.
  std::string err;
  if (m_pTemplate && m_pTemplate->Services().writeFile)
    err = m_pTemplate->Services().writeFile(file, text);
  else
    err = vx::WriteFileAtomic(file, text);
  if (!err.empty()) {
    ReportFailure(IDS_SAVE_FAILED, path, QString::fromStdString(err));
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

// The template deletes this document during the call, so no member may be touched afterwards.
void CPropDoc::OnCloseDocument() {
  if (m_pTemplate) m_pTemplate->CloseDocument(this);
}

bool CPropDoc::SaveModified() { return DoSave(m_strPathName, true); }

// The name is the argument, else the stored path, else, with replace set, one made from the title:
// its first 8 characters, cut at the first blank or special character, plus the extension. "Spiele
// 2 neu" becomes "Spiele 2", then "Spiele.MDL".
bool CPropDoc::DoSave(const QString& nameIn, bool replace) {
  QString name = nameIn;
  if (name.isEmpty()) name = m_strPathName;
  if (name.isEmpty() && replace) {
    QString t = m_strTitle.left(8);
    const qsizetype cut = t.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    if (cut >= 0) t.truncate(cut);
    name = t + DocStringPart(4);
  }
  std::error_code ec;
  const auto file = ResolveCaseBlind(CardPath(name));
  // This has to be asked before saving, since afterwards the file would exist in either case.
  const bool existed = std::filesystem::exists(file, ec);
  if (!OnSaveDocument(name)) {
    // Only a file this save created is removed again.
    if (nameIn.isEmpty() && !existed) std::filesystem::remove(file, ec);
    return false;
  }
  // Without replace the document keeps its own path name, as for a copy written elsewhere.
  if (replace) SetPathName(name);
  return true;
}

void CPropDoc::FindFocusItem() {
  for (const auto& item : m_items) {
    if (item->m_bFocus) {
      m_pFocusItem = item.get();
      return;
    }
  }
}

// The place is to the right of the last item in the list. On a 500 by 1000 page, a last item at
// (300, 5) gives (400, 5); one at (400, 5) gives x = 500, which reaches the limit of 450, so the
// next place is (0, 105). Below y = 950 no new row is started and x simply grows.
void CPropDoc::NextFreePlace(int& x, int& y) const {
  x = 0;
  y = 5;
  if (m_items.empty()) return;
  const QRect& last = m_items.back()->m_rect;
  x = last.left() + 100;
  y = last.top();
  if (x >= m_sizePage.width() - 50 && y <= m_sizePage.height() - 50) {
    x = 0;
    y += 100;
  }
}

CItemInfo* CPropDoc::AddNewItem(const QString& commandLine, const QString& description,
                                const QString& workingDirectory, const QString& parameter,
                                const QString& iconFile, std::uint16_t iconNumber, int b16Bit,
                                int separateMemory) {
  for (auto& item : m_items) item->m_bFocus = 0;
  int x, y;
  // The place is worked out from the last item, so this comes before the new one is appended.
  NextFreePlace(x, y);
  m_items.push_back(std::make_unique<CItemInfo>(this, commandLine, description, workingDirectory,
                                                parameter, iconFile, iconNumber, x, y, b16Bit,
                                                separateMemory));
  m_pFocusItem = m_items.back().get();
  SetModifiedFlag();
  return m_pFocusItem;
}

// The place and the 100 by 100 size are set anew, whatever the source had; the source itself is
// not changed.
CItemInfo* CPropDoc::AddItemCopy(const CItemInfo& source) {
  auto copy = std::make_unique<CItemInfo>(source);
  for (auto& item : m_items) item->m_bFocus = 0;
  int x, y;
  NextFreePlace(x, y);
  copy->m_rect = QRect(QPoint(x, y), QPoint(x + 100, y + 100));
  copy->m_pDoc = this;  // the copy belongs to the card that receives it
  m_items.push_back(std::move(copy));
  m_pFocusItem = m_items.back().get();
  SetModifiedFlag();
  return m_pFocusItem;
}

void CPropDoc::DeleteFocusItem() {
  if (!m_items.empty() && m_pFocusItem) {
    auto it = std::find_if(m_items.begin(), m_items.end(),
                           [this](const auto& p) { return p.get() == m_pFocusItem; });
    if (it != m_items.end()) {
      // The item is kept alive outside the list because the startup card still has to be compared
      // with it.
      std::unique_ptr<CItemInfo> removed = std::move(*it);
      m_items.erase(it);
      CLauncherApp* app = CLauncherApp::Instance();
      CPropDoc* startup = app ? app->GetStartupDoc() : nullptr;
      // When this is the startup card itself, a second removal would take out another item with
      // equal contents.
      if (startup && startup != this) startup->RemoveMatchingItem(removed.get());
    }
  }
  m_pFocusItem = m_items.empty() ? nullptr : m_items.back().get();
  if (m_pFocusItem) m_pFocusItem->m_bFocus = 1;
  SetModifiedFlag();
}

// A row goes on while x is below the page width less 100. At width 500 that gives x = 0, 100, 200
// and 300, so the fifth item starts the next row at (0, 105).
void CPropDoc::ArrangeItems() {
  int x = 0, y = 5;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    m_items[i]->m_rect = QRect(QPoint(x, y), QPoint(x + 100, y + 100));
    x += 100;
    if (!(i + 1 < m_items.size() && x < m_sizePage.width() - 100)) {
      y += 100;
      x = 0;
    }
  }
}

// Where items overlap, the one earlier in the list wins. A click beside all items leaves the focus
// unchanged.
bool CPropDoc::SelectItemAt(QPoint pt) {
  for (const auto& item : m_items) {
    if (Contains(item->m_rect, pt)) {
      if (m_pFocusItem) m_pFocusItem->m_bFocus = 0;
      item->m_bFocus = 1;
      m_pFocusItem = item.get();
      return true;
    }
  }
  return false;
}

// The result is 0 both for the first item and when no item has the focus, even on an empty card;
// SetFocusIndex does the range check.
int CPropDoc::GetFocusIndex() const {
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i]->m_bFocus) return static_cast<int>(i);
  return 0;
}

bool CPropDoc::SetFocusIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return false;
  if (m_pFocusItem) m_pFocusItem->m_bFocus = 0;
  m_pFocusItem = m_items[static_cast<std::size_t>(index)].get();
  m_pFocusItem->m_bFocus = 1;
  SetModifiedFlag();
  return true;
}

bool CPropDoc::MoveFocus(int key) {
  // The row length of ArrangeItems.
  const int w = m_sizePage.width() - 100;
  // Rounds up to match ArrangeItems: w = 400 gives 4 items in a row, w = 401 gives 5. A narrow
  // page still counts one.
  const int n = std::max(1, w > 0 ? (w + 99) / 100 : 1);
  const int i = GetFocusIndex();
  switch (key) {
    case Qt::Key_Left: return SetFocusIndex(i - 1);
    // Nothing wraps round: from index 2 with rows of 4 this asks for -2, which SetFocusIndex
    // refuses, and the focus stays.
    case Qt::Key_Up: return SetFocusIndex(i - n);
    case Qt::Key_Right: return SetFocusIndex(i + 1);
    case Qt::Key_Down: return SetFocusIndex(i + n);
    default: return false;
  }
}

// Items are compared by value, so an item of another card can be looked up here.
bool CPropDoc::ContainsItem(const CItemInfo* item) const {
  if (!item) return false;
  return std::any_of(m_items.begin(), m_items.end(), [item](const auto& p) { return *p == *item; });
}

void CPropDoc::RemoveMatchingItem(const CItemInfo* item) {
  if (!item) return;
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return *p == *item; });
  if (it != m_items.end()) m_items.erase(it);
  // The old pointer may refer to the item just erased, so it is set again from the list.
  m_pFocusItem = m_items.empty() ? nullptr : m_items.back().get();
  if (m_pFocusItem) m_pFocusItem->m_bFocus = 1;
  SetModifiedFlag();
}

// --- the template ---------------------------------------------------------

CPropDocTemplate::CPropDocTemplate(LauncherServices& services, CardWindowFactory* windows)
    : m_services(services), m_windows(windows) {}

// Each CloseDocument takes its entry out of the list, which ends the loop. The window factory is
// still used here and must outlive the template.
CPropDocTemplate::~CPropDocTemplate() {
  while (!m_docs.empty()) CloseDocument(m_docs.back().doc.get());
}

CPropDoc* CPropDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible,
                                             const QString& title, bool noWindow) {
  auto doc = std::make_unique<CPropDoc>(this);
  CardWindow* window = nullptr;
  if (!noWindow) {
    window = m_windows ? m_windows->CreateCardWindow(*doc) : nullptr;
    if (!window) {
      if (m_services.prompter) m_services.prompter->Show(IDS_CREATE_FAILED, Buttons::Ok, path);
      return nullptr;
    }
  }
  // Destroys the window while the document it was created for still exists; the document itself
  // goes when the function returns.
  auto drop = [&] {
    if (window) m_windows->DestroyCardWindow(window);
    return nullptr;
  };
  if (!path.isEmpty()) {
    if (!doc->OnOpenDocument(path)) return drop();
    doc->SetPathName(path);
  } else {
    doc->SetTitle(title);
    if (!doc->OnNewDocument()) return drop();
  }
  // Taken before the move, which leaves doc empty.
  CPropDoc* result = doc.get();
  m_docs.push_back({std::move(doc), window});
  if (noWindow) return result;
  const QString t = title.isEmpty() ? result->GetCardTitle() : title;
  window->SetTitle(t);
  result->SetTitle(t);
  // Comes last, so that the window finds its document loaded, titled and already listed in the
  // template.
  window->InitialUpdate(makeVisible);
  return result;
}

// The entry leaves the list before the window is destroyed, so a repeated close for the same
// document finds nothing and returns. The document outlives its window and is deleted at the end
// of the function.
void CPropDocTemplate::CloseDocument(CPropDoc* doc) {
  auto it = std::find_if(m_docs.begin(), m_docs.end(), [doc](const Entry& e) { return e.doc.get() == doc; });
  if (it == m_docs.end()) return;
  Entry e = std::move(*it);
  m_docs.erase(it);
  if (e.window && m_windows) m_windows->DestroyCardWindow(e.window);
}

bool CPropDocTemplate::SaveAllModified() {
  bool ok = true;
  // SaveModified stands before ok, so one failed card does not keep the later ones from being
  // saved.
  for (auto& e : m_docs) ok = e.doc->SaveModified() && ok;
  return ok;
}

// Null means either an unknown document or one opened without a window.
CardWindow* CPropDocTemplate::WindowOf(const CPropDoc* doc) const {
  for (const auto& e : m_docs)
    if (e.doc.get() == doc) return e.window;
  return nullptr;
}

// The list is a copy and stays usable while documents are closed, but the template owns the
// documents, and a pointer to a closed one is no longer valid.
std::vector<CPropDoc*> CPropDocTemplate::Documents() const {
  std::vector<CPropDoc*> out;
  for (const auto& e : m_docs) out.push_back(e.doc.get());
  return out;
}

}  // namespace vx::launcher
