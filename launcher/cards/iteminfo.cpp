/*
 * Keeps one program item of a card and converts it between Qt types and the plain ItemData record
 * used for the ini file. Reading passes from the section through ReadItemSection to SetData, and
 * writing from Data to WriteItemSection, so a new stored field has to be carried by both
 * converters. Draw works from the same fields and takes the page colour and the card path from the
 * owning document when there is one.
 */
#include "launcher/cards/iteminfo.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionFocusRect>

#include "launcher/cards/propdoc.h"
#include "launcher/names.h"
#include "launcher/platform/services.h"

namespace vx::launcher {

// A new item has the focus flag set and a cell whose corners lie 100 apart: x 20 and y 30 give the
// corners (20, 30) and (120, 130).
CItemInfo::CItemInfo(CPropDoc* doc, const QString& commandLine, const QString& description,
                     const QString& workingDirectory, const QString& parameter,
                     const QString& iconFile, std::uint16_t iconNumber, int x, int y, int b16Bit,
                     int separateMemory)
    : m_strCommandLine(commandLine),
      m_strDescription(description),
      m_strWorkingDirectory(workingDirectory),
      m_strParameter(parameter),
      m_strIconFile(iconFile),
      m_nIconNumber(iconNumber),
      m_bFocus(1),
      m_rect(QPoint(x, y), QPoint(x + 100, y + 100)),
      m_pDoc(doc),
      m_b16Bit(b16Bit),
      m_bSeparateMemory(separateMemory) {}

// Icon, position, focus and run settings do not count, so an item that was only moved stays equal.
bool CItemInfo::operator==(const CItemInfo& o) const {
  return m_strCommandLine == o.m_strCommandLine && m_strDescription == o.m_strDescription &&
         m_strWorkingDirectory == o.m_strWorkingDirectory && m_strParameter == o.m_strParameter;
}

ItemData CItemInfo::Data() const {
  ItemData d;
  d.commandLine = m_strCommandLine.toStdString();
  d.description = m_strDescription.toStdString();
  d.workingDirectory = m_strWorkingDirectory.toStdString();
  d.parameter = m_strParameter.toStdString();
  d.iconFile = m_strIconFile.toStdString();
  d.iconNumber = m_nIconNumber;
  d.focus = m_bFocus;
  // The cell travels as its two corner points, not as width and height; SetData builds the
  // rectangle from the same corners, so a round trip changes nothing.
  d.rect = {m_rect.left(), m_rect.top(), m_rect.right(), m_rect.bottom()};
  d.run = {m_b16Bit, m_bSeparateMemory};
  return d;
}

void CItemInfo::SetData(const ItemData& d) {
  m_strCommandLine = QString::fromStdString(d.commandLine);
  m_strDescription = QString::fromStdString(d.description);
  m_strWorkingDirectory = QString::fromStdString(d.workingDirectory);
  m_strParameter = QString::fromStdString(d.parameter);
  m_strIconFile = QString::fromStdString(d.iconFile);
  m_nIconNumber = d.iconNumber;
  m_bFocus = d.focus;
  m_rect = QRect(QPoint(d.rect[0], d.rect[1]), QPoint(d.rect[2], d.rect[3]));
  m_b16Bit = d.run.b16Bit;
  m_bSeparateMemory = d.run.separateMemory;
}

void CItemInfo::ReadIni(const vx::IniFile& card, const QString& section, VersionInfo* versions) {
  OsFieldOf os;
  // Without a version service `os` stays an empty function.
  if (versions) os = [versions](const std::string& f) { return versions->OsField(QString::fromStdString(f)); };
  SetData(ReadItemSection(card, section.toStdString(), os));
}

void CItemInfo::WriteIni(int k, vx::IniFile& card) const { WriteItemSection(card, k, Data()); }

QString FittedCaption(const QString& description, const QFont& font) {
  const QFontMetrics fm(font);
  return QString::fromStdString(FitCaption(description.toStdString(), [&fm](const std::string& s) {
    return fm.horizontalAdvance(QString::fromStdString(s));
  }));
}

void CItemInfo::Draw(QPainter& p, bool viewHasFocus, IconProvider* icons) const {
  const int L = m_rect.left(), T = m_rect.top();
  QPixmap icon;
  if (icons) {
    // A bare icon file name lies in the launcher's directory; the icon set
    // "icons" there stands for the program manager's icons.
    QString file = m_strIconFile;
    // Only the file part is compared, so a full path to the program manager is replaced as well.
    if (QString::fromStdString(std::string(FilePart(file.toStdString()))).compare("PROGMAN.EXE", Qt::CaseInsensitive) == 0)
      file = QStringLiteral("icons");
    if (m_pDoc && !file.isEmpty()) file = QString::fromStdString(m_pDoc->CardPath(file).string());
    icon = icons->Icon(file, m_nIconNumber);
    // A missing icon falls back to the application's own; without a provider the pixmap stays null
    // and only the caption is drawn.
    if (icon.isNull()) icon = icons->AppIcon();
  }
  const QString caption = FittedCaption(m_strDescription, p.font());
  const QFontMetrics fm(p.font());
  const CaptionBox box = CaptionRect(L, T, fm.horizontalAdvance(caption), fm.height());
  // Page rectangles exclude their right and bottom edges.
  const QRect cell(QPoint(L, T), QPoint(m_rect.right() - 1, m_rect.bottom() - 1));
  // QRect counts its right column as inside, so a box from 10 to 60 ends at column 59 and is 50
  // pixels wide.
  const QRect text(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
  const QColor page = m_pDoc ? m_pDoc->m_colorPage : ButtonFace();
  const QPalette pal = QGuiApplication::palette();

  p.save();
  p.fillRect(cell, page);
  // An offset of 34 centres an icon 32 pixels wide in a cell of 100: 34 + 32 + 34.
  if (!icon.isNull()) p.drawPixmap(L + 34, T, icon);
  if (viewHasFocus && m_bFocus) {
    p.fillRect(text, pal.color(QPalette::Highlight));
    p.setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle, so it is shrunk
    // by one to stay on the filled area.
    p.drawRect(text.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::HighlightedText));
  } else {
    p.fillRect(text, page);
    p.setPen(pal.color(QPalette::WindowText));
  }
  p.setBackgroundMode(Qt::TransparentMode);
  p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
  p.restore();
}

}  // namespace vx::launcher
