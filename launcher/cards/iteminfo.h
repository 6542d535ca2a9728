// One program item of a card: a program (or a document) with its caption,
// working directory, parameters, icon and cell on the card.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

#include "launcher/cards/cardformat.h"

class QPainter;

namespace vx::launcher {

class CPropDoc;
class IconProvider;
class VersionInfo;

class CItemInfo {
 public:
  CItemInfo() = default;
  CItemInfo(CPropDoc* doc, const QString& commandLine, const QString& description,
            const QString& workingDirectory, const QString& parameter, const QString& iconFile,
            std::uint16_t iconNumber, int x, int y, int b16Bit, int separateMemory);
  CItemInfo(const CItemInfo&) = default;
  CItemInfo& operator=(const CItemInfo&) = default;

  // Equal: same command line, description, working directory and parameter.
  bool operator==(const CItemInfo& o) const;

  void ReadIni(const vx::IniFile& card, const QString& section, VersionInfo* versions);
  void WriteIni(int k, vx::IniFile& card) const;

  // Draws icon and caption in the item's cell; painter's font is the caption font.
  void Draw(QPainter& painter, bool viewHasFocus, IconProvider* icons) const;

  // Starts the program or opens the document (the application's services).
  void Run();

  ItemData Data() const;
  void SetData(const ItemData& d);

  QString m_strCommandLine;
  QString m_strDescription;
  QString m_strWorkingDirectory;
  QString m_strParameter;
  QString m_strIconFile;
  std::uint32_t m_nIconNumber = 0;
  int m_bFocus = 0;
  QRect m_rect{QPoint(0, 0), QPoint(100, 100)};  // coordinates as left, top, right, bottom
  CPropDoc* m_pDoc = nullptr;
  int m_b16Bit = 0;
  int m_bSeparateMemory = 1;
};

// The caption as drawn: FitCaption with the painter's font.
QString FittedCaption(const QString& description, const QFont& font);

}  // namespace vx::launcher
