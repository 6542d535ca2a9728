// The card document: one card file, its page and its program items; and the
// document template through which the launcher opens and creates cards.
#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

#include "launcher/cards/iteminfo.h"
#include "launcher/frame.h"
#include "launcher/platform/services.h"

namespace vx::launcher {

class CPropDocTemplate;

// Document string 129; the filter extension is part 4.
inline constexpr const char* kDocString129 =
    "\nModul\nModul\nModul Dateien (*.mdl)\n.MDL\nModul.Document\nModul Document";
QString DocStringPart(int index);  // 0-based part of document string 129

// The button-face colour of the palette.
QColor ButtonFace();

class CPropDoc {
 public:
  explicit CPropDoc(CPropDocTemplate* tmpl);
  ~CPropDoc();
  CPropDoc(const CPropDoc&) = delete;
  CPropDoc& operator=(const CPropDoc&) = delete;

  bool OnNewDocument();
  bool OnOpenDocument(const QString& path);
  bool OnSaveDocument(const QString& path);
  void OnCloseDocument();
  bool SaveModified();
  bool DoSave(const QString& name, bool replace);
  void SetCardTitle(const QString& title) { m_strCardTitle = title; }
  QString GetCardTitle() const { return m_strCardTitle; }

  void FindFocusItem();
  CItemInfo* AddNewItem(const QString& commandLine, const QString& description,
                        const QString& workingDirectory, const QString& parameter,
                        const QString& iconFile, std::uint16_t iconNumber, int b16Bit,
                        int separateMemory);
  CItemInfo* AddItemCopy(const CItemInfo& item);
  void DeleteFocusItem();
  void ArrangeItems();
  bool SelectItemAt(QPoint pt);
  int GetFocusIndex() const;
  bool SetFocusIndex(int index);
  // Qt::Key_Left, Key_Up, Key_Right, Key_Down.
  bool MoveFocus(int key);
  bool ContainsItem(const CItemInfo* item) const;
  void RemoveMatchingItem(const CItemInfo* item);

  // The framework's part of a document.
  const QString& GetPathName() const { return m_strPathName; }
  void SetPathName(const QString& path) { m_strPathName = path; }
  const QString& GetTitle() const { return m_strTitle; }
  void SetTitle(const QString& title) { m_strTitle = title; }
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  CPropDocTemplate* GetDocTemplate() const { return m_pTemplate; }
  // A bare file name means a file in the system directory.
  std::filesystem::path CardPath(const QString& name) const;

  std::vector<std::unique_ptr<CItemInfo>> m_items;
  CItemInfo* m_pFocusItem = nullptr;
  QSize m_sizePage{500, 1000};
  QString m_strCardTitle;
  QColor m_colorTitle, m_colorPage;

 private:
  void NextFreePlace(int& x, int& y) const;
  void DeleteContents();
  void ReportFailure(unsigned stringId, const QString& file, const QString& reason) const;

  CPropDocTemplate* m_pTemplate;
  QString m_strPathName;
  QString m_strTitle;
  bool m_bModified = false;
};

class CPropDocTemplate {
 public:
  CPropDocTemplate(LauncherServices& services, CardWindowFactory* windows);
  ~CPropDocTemplate();

  // path empty: a new card; title empty: the card title.
  CPropDoc* OpenDocumentFile(const QString& path, bool makeVisible, const QString& title,
                             bool noWindow);
  // The framework's close step: the card's window is destroyed and the document deleted.
  void CloseDocument(CPropDoc* doc);
  // Every document's SaveModified; false when one failed.
  bool SaveAllModified();
  CardWindow* WindowOf(const CPropDoc* doc) const;
  std::vector<CPropDoc*> Documents() const;
  LauncherServices& Services() const { return m_services; }

 private:
  struct Entry {
    std::unique_ptr<CPropDoc> doc;
    CardWindow* window = nullptr;
  };
  LauncherServices& m_services;
  CardWindowFactory* m_windows;
  std::vector<Entry> m_docs;
};

}  // namespace vx::launcher
