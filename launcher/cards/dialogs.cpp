/*
 * Builds the launcher's dialogs widget by widget in code and hands their results back through
 * getters. A constructor creates the controls, fills them from its arguments and connects them;
 * the caller then runs the dialog, checks its result and reads the getters, which do not look at
 * whether the dialog was accepted. Helpers such as file chooser, icon provider and prompter come
 * in as pointers that are tested for null before use and must outlive the dialog. The program
 * dialog is the most involved: it keeps a working copy of its values and opens the icon dialog
 * itself. The functions near the top decode the built-in pixmaps and cut single images out of the
 * toolbar strips.
 */
#include "launcher/cards/dialogs.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdlib>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "launcher/cards/cardformat.h"
#include "launcher/names.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

QString Ctl(int id) { return QStringLiteral("ctl%1").arg(id); }

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression.
template <typename W>
W* Named(W* w, int id) {
  w->setObjectName(Ctl(id));
  return w;
}

// The limit also cuts text set by the program: a longer value passed to setText loses its end.
QLineEdit* Edit(int id, int maxLength, QWidget* parent, bool password = false) {
  auto* e = Named(new QLineEdit(parent), id);
  e->setMaxLength(maxLength);
  if (password) e->setEchoMode(QLineEdit::Password);
  return e;
}

// OK (1), "Abbrechen" (2) and "&Hilfe" with the given number, in a row.
struct ButtonRow {
  QPushButton *ok, *cancel, *help;
};
// The help pointer is captured as it is, the file name as a copy. With a null pointer the button
// stays visible but does nothing.
ButtonRow AddButtons(QDialog* d, QBoxLayout* layout, int helpId, Help* help, const QString& helpFile,
                     int context) {
  auto* row = new QHBoxLayout;
  ButtonRow b{Named(new QPushButton(QStringLiteral("OK"), d), 1),
              Named(new QPushButton(QStringLiteral("Abbrechen"), d), 2),
              Named(new QPushButton(QStringLiteral("&Hilfe"), d), helpId)};
  b.ok->setDefault(true);
  b.help->setProperty(kHelpButtonProperty, true);
  row->addStretch();
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  row->addWidget(b.help);
  layout->addLayout(row);
  // accept is virtual, so this connection reaches an override too; CChangeIconDlg relies on that
  // to check the selection before it closes.
  QObject::connect(b.ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(b.cancel, &QPushButton::clicked, d, &QDialog::reject);
  QObject::connect(b.help, &QPushButton::clicked, d, [help, helpFile, context] {
    if (help) help->Show(helpFile, context);
  });
  // F1 in a dialog shows the dialog's own help.
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), d);
  // Going through click() keeps the key and the button on one path, so a disabled button would
  // also silence the key.
  QObject::connect(f1, &QShortcut::activated, b.help, &QPushButton::click);
  return b;
}

void Setup(QDialog* d, int id, const QString& caption) {
  d->setObjectName(QStringLiteral("dlg%1").arg(id));
  d->setWindowTitle(caption);
}

}  // namespace

// The images are text images built into the program.
#include "launcher/cards/images/login162.xpm"
#include "launcher/cards/images/logo136.xpm"
#include "launcher/cards/images/productbar165.xpm"
#include "launcher/cards/images/toolbar163.xpm"
#include "launcher/cards/images/toolbar164.xpm"

// Works in three steps whose order matters: clear the mask colour, repair the pixels beside it,
// then cut out one image. The whole strip is decoded and cleaned again on each call, so callers
// that need an image often should keep it.
QPixmap ToolbarImage(int bar, int index) {
  // Each bar is one strip of equal images.
  const char* const* xpm = bar == 163   ? toolbar163_xpm
                           : bar == 164 ? toolbar164_xpm
                           : bar == 165 ? productbar165_xpm
                                        : nullptr;
  // An unknown bar also gets 9 here, but its null strip is turned away by the next line.
  const int count = bar == 165 ? 6 : 9;
  if (!xpm || index < 0 || index >= count) return {};
  // ARGB32 stores one unpremultiplied 32-bit value per pixel, which the QRgb casts below need and
  // which lets colour and alpha be set independently.
  QImage strip = QPixmap(xpm).toImage().convertToFormat(QImage::Format_ARGB32);
  if (strip.isNull()) return {};
  // The bars were drawn on the mask colour magenta: its pixels, also those
  // blended into the rounded corners, are transparent.
  const int width = strip.width(), height = strip.height();
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
      // Red and blue must both be strong and close together, and green weak. (255, 0, 255) and
      // (0xC0, 0x20, 0xD0) are cleared; a purple of (128, 0, 128) stays, because 128 is below
      // 0xA0. Writing 0 clears alpha along with the colour.
      if (qAlpha(line[x]) != 0 && r >= 0xA0 && b >= 0xA0 && g <= 0x40 && std::abs(r - b) <= 0x20) line[x] = 0;
    }
  }
  // The edge pixels beside the mask hold magenta blended into the image's
  // own colour (dark purple at the corners): the magenta share becomes
  // transparency and the pixel keeps the image's colour. Inside an image a
  // purple of its own drawing stays as it is.
  const QImage masked = strip;
  // Reads the snapshot, not the strip being changed. The copy shares its data until scanLine
  // detaches the strip for writing, so pixels altered in this pass cannot affect the test of their
  // neighbours. Positions outside the strip count as clear, which makes its border pixels edge
  // pixels.
  const auto clearAt = [&](int x, int y) {
    return x < 0 || y < 0 || x >= width || y >= height || qAlpha(masked.pixel(x, y)) == 0;
  };
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const QRgb p = line[x];
      if (qAlpha(p) == 0) continue;
      // Magenta adds equally to red and blue and nothing to green, so the excess of the weaker of
      // the two over green is the share. (128, 0, 128) gives 128, (90, 120, 90) gives -30 and is
      // left alone.
      const int share = std::min(qRed(p), qBlue(p)) - qGreen(p);  // of 255
      // A share of 255 would make keep zero and the division below impossible.
      if (share <= 0 || share >= 255) continue;
      bool edge = false;
      for (int dy = -1; dy <= 1 && !edge; ++dy)
        for (int dx = -1; dx <= 1 && !edge; ++dx) edge = clearAt(x + dx, y + dy);
      if (!edge) continue;
      const double m = share / 255.0, keep = 1.0 - m;
      // Reverses the blend c = own * keep + magenta * m. For an opaque (128, 0, 128), m is
      // 128/255, red and blue come out as 0, and the pixel becomes black with alpha 127. The clamp
      // catches results that leave the range of a channel.
      const auto own = [&](int c, int magenta) { return std::clamp(static_cast<int>((c - magenta * m) / keep + 0.5), 0, 255); };
      line[x] = qRgba(own(qRed(p), 255), own(qGreen(p), 0), own(qBlue(p), 255),
                      static_cast<int>(qAlpha(p) * keep + 0.5));
    }
  }
  // Whole division: a strip 144 wide with 9 images gives 16, and index 2 copies columns 32 to 47.
  // Columns left over at the right end would belong to no image.
  const int w = strip.width() / count;
  return QPixmap::fromImage(strip.copy(index * w, 0, w, strip.height()));
}

// The strip numbers 163 to 165 give a null pixmap here; their single images come from
// ToolbarImage.
QPixmap BuiltInImage(int id) {
  if (id == 136) return QPixmap(logo136_xpm);
  if (id == 162) return QPixmap(login162_xpm);
  return {};
}

// --- CIconButton -----------------------------------------------------------

CIconButton::CIconButton(QWidget* parent) : QAbstractButton(parent) { SizeToIcon(); }

// The 6 extra pixels are 1 of frame and 1 of gap on both sides of the icon, plus 2 of shadow on
// the right and below. At 38 wide the frame covers columns 0 to 35, the icon 2 to 33 and the
// shadow 36 and 37.
void CIconButton::SizeToIcon() { resize(32 + 6, 32 + 6); }
QSize CIconButton::sizeHint() const { return {32 + 6, 32 + 6}; }

void CIconButton::paintEvent(QPaintEvent*) {
  if (m_icon.isNull()) m_icon = m_fallback;
  const int a = width(), b = height();
  QPainter p(this);
  // The icon at its natural size when the button is 6 larger than it.
  QPixmap face(32, 32);
  // The face is composed at 32 x 32 and stretched to the button afterwards. An icon that is not
  // square keeps its proportions and sits at the top left; the button colour fills the rest.
  face.fill(palette().button().color());
  {
    // The inner block ends this painter before face is drawn onto the button; a pixmap should not
    // be read while a painter is still active on it.
    QPainter f(&face);
    if (!m_icon.isNull()) f.drawPixmap(0, 0, m_icon.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen covers one column and row more than the size given, so a width of 38 yields
  // lines at columns 0 and 35.
  p.drawRect(0, 0, a - 3, b - 3);  // (0, 0) to (a - 2, b - 2)
  // A QRect made from two points includes both of them, so this strip is two columns wide. It
  // starts at row 2, which offsets the shadow from the frame.
  p.fillRect(QRect(QPoint(a - 2, 2), QPoint(a - 1, b - 1)), Qt::darkGray);
  p.fillRect(QRect(QPoint(2, b - 2), QPoint(a - 1, b - 1)), Qt::darkGray);
  p.drawPixmap(QRect(2, 2, a - 6, b - 6), face);
}

// --- 133, 135, 137 -----------------------------------------------------------

CLoginDlg::CLoginDlg(const QStringList& names, Help* help, QString helpFile, QWidget* parent) : QDialog(parent) {
  Setup(this, 133, Str(IDS_LOGIN_CAPTION));
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* picture = Named(new QLabel(this), 1005);
  picture->setFixedSize(161, 161);
  picture->setScaledContents(true);
  picture->setPixmap(BuiltInImage(162));
  row->addWidget(picture);
  auto* form = new QFormLayout;
  m_cbName = Named(new QComboBox(this), 1004);
  m_cbName->setEditable(true);
  // The combo box has a line edit only once it is editable, so setEditable has to come first.
  m_cbName->lineEdit()->setMaxLength(10);
  m_cbName->addItems(names);
  // The text is set even when the list has entries, so the field never opens empty unless the
  // first name itself is empty.
  m_cbName->setEditText(names.isEmpty() ? QStringLiteral("SysAdmin") : names.front());
  m_password = Edit(1003, 40, this, true);
  form->addRow(QStringLiteral("&Benutzername:"), m_cbName);
  form->addRow(QStringLiteral("&Zugriffskennung:"), m_password);
  row->addLayout(form);
  top->addLayout(row);
  AddButtons(this, top, 1000, help, helpFile, kHelpLogin);
  // The name is already filled in, so typing starts in the password field.
  m_password->setFocus();
}
QString CLoginDlg::Name() const { return m_cbName->currentText().left(10); }
QString CLoginDlg::Password() const { return m_password->text(); }
// Leaves the name as it is, so that only the password has to be typed again.
void CLoginDlg::ClearCode() { m_password->clear(); }

// Shows user data for reading only: the fields are disabled and Cancel is hidden. The labels, the
// length limits and the entries of values go by the same index, so a change to one order must be
// made in all three.
CUserPropDlg::CUserPropDlg(const QStringList& values, Help* help, QString helpFile, QWidget* parent)
    : QDialog(parent) {
  Setup(this, 135, QStringLiteral("Eigenschaften des Benutzers"));
  static const char* const kLabels[9] = {"Anrede:", "Vorname:", "Nachname:", "Straße:", "Ort:",
                                         "PLZ:",    "Land:",    "Telefon:",  "Fax:"};
  static const int kMax[9] = {15, 40, 40, 40, 40, 15, 40, 20, 20};
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (int i = 0; i < 9; ++i) {
    QLineEdit* e = Edit(1011 + i, kMax[i], this);
    // A short list is allowed: with three values, fields 3 to 8 stay empty. Entries beyond the
    // ninth are ignored.
    const QString v = i < values.size() ? values[i] : QString();
    // A value made up of blanks leaves the field empty, so Values() returns an empty string for
    // it.
    if (!v.trimmed().isEmpty()) e->setText(v);
    e->setEnabled(false);
    form->addRow(QString::fromUtf8(kLabels[i]), e);
    m_edits.push_back(e);
  }
  top->addLayout(form);
  ButtonRow b = AddButtons(this, top, 57670, help, helpFile, kHelpUserProps);
  // The button is hidden, not removed, and Escape still closes the dialog as rejected.
  b.cancel->hide();
}
// Gives nine entries in label order, however many were passed in, each cut to the limit of its
// field.
QStringList CUserPropDlg::Values() const {
  QStringList v;
  for (QLineEdit* e : m_edits) v << e->text();
  return v;
}

// OK closes the dialog with any input, even with empty codes or a confirmation that differs.
// Comparing the three codes is left to the caller, who can use ClearCodes before another attempt.
CAccessCodeDlg::CAccessCodeDlg(const QString& user, Help* help, QString helpFile, QWidget* parent)
    : QDialog(parent) {
  Setup(this, 137, QStringLiteral("Zugriffskennung ändern"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* name = Edit(1030, 10, this);
  name->setText(user);
  name->setReadOnly(true);
  m_old = Edit(1027, 40, this, true);
  m_new = Edit(1028, 40, this, true);
  m_confirm = Edit(1029, 40, this, true);
  form->addRow(QStringLiteral("Benutzer:"), name);
  form->addRow(QStringLiteral("&Alte Zugriffskennung:"), m_old);
  form->addRow(QStringLiteral("&Neue Zugriffskennung:"), m_new);
  form->addRow(QStringLiteral("&Bestätigung:"), m_confirm);
  top->addLayout(form);
  AddButtons(this, top, 57670, help, helpFile, kHelpChangeCode);
}
QString CAccessCodeDlg::OldCode() const { return m_old->text(); }
QString CAccessCodeDlg::NewCode() const { return m_new->text(); }
QString CAccessCodeDlg::ConfirmCode() const { return m_confirm->text(); }
void CAccessCodeDlg::ClearCodes() {
  m_old->clear();
  m_new->clear();
  m_confirm->clear();
}

// --- 134, 131 --------------------------------------------------------------

CNewObjectDlg::CNewObjectDlg(Help* help, QString helpFile, QWidget* parent) : QDialog(parent) {
  Setup(this, 134, QStringLiteral("Neues Objekt"));
  auto* top = new QVBoxLayout(this);
  m_program = Named(new QRadioButton(QStringLiteral("&Programm"), this), 1003);
  m_card = Named(new QRadioButton(QStringLiteral("&Karteikarte"), this), 1002);
  // Radio buttons with the same parent exclude one another without a button group. One is checked
  // from the start, so Choice() only has to look at the other.
  m_program->setChecked(true);
  top->addWidget(m_program);
  top->addWidget(m_card);
  AddButtons(this, top, 57670, help, helpFile, kHelpNewObject);
  m_program->setFocus();
}
int CNewObjectDlg::Choice() const { return m_card->isChecked() ? 1 : 0; }

// The colours are edited in the dialog's own copies. Properties() returns them after Cancel as
// well, so the caller must test the result before taking them over.
CCardPropDlg::CCardPropDlg(const CardProperties& props, const UiServices& ui, QString helpFile, QWidget* parent)
    : QDialog(parent), m_colorTitle(props.tabColor), m_colorPage(props.pageColor) {
  Setup(this, 131, QStringLiteral("Karten-Eigenschaften"));
  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_title = Edit(1004, 259, this);
  m_title->setText(props.description);
  grid->addWidget(new QLabel(QStringLiteral("&Beschreibung:"), this), 0, 0);
  grid->addWidget(m_title, 0, 1, 1, 2);
  m_tabSample = Named(new QLineEdit(this), 1041);
  m_pageSample = Named(new QLineEdit(this), 1042);
  m_tabSample->setReadOnly(true);
  m_pageSample->setReadOnly(true);
  auto* tabButton = Named(new QPushButton(QStringLiteral("&Farbe..."), this), 1040);
  auto* pageButton = Named(new QPushButton(QStringLiteral("Far&be..."), this), 1043);
  grid->addWidget(new QLabel(QStringLiteral("Reiter"), this), 1, 0);
  grid->addWidget(m_tabSample, 1, 1);
  grid->addWidget(tabButton, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Karte"), this), 2, 0);
  grid->addWidget(m_pageSample, 2, 1);
  grid->addWidget(pageButton, 2, 2);
  top->addLayout(grid);
  ButtonRow b = AddButtons(this, top, 57670, ui.help, helpFile, kHelpCardProps);
  m_ok = b.ok;
  // The title was set before textChanged is connected, so this line alone decides whether OK is
  // available at opening.
  m_ok->setEnabled(!props.description.isEmpty());
  connect(m_title, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(true); });
  // Copied out of ui because the lambdas outlive the constructor, while the reference may not.
  ColorChooser* colors = ui.colors;
  connect(tabButton, &QPushButton::clicked, this, [this, colors] {
    if (colors && colors->Choose(this, m_colorTitle)) ShowColours();
  });
  connect(pageButton, &QPushButton::clicked, this, [this, colors] {
    if (colors && colors->Choose(this, m_colorPage)) ShowColours();
  });
  ShowColours();
}

// name() gives the form #rrggbb, so the samples show a colour without its alpha.
void CCardPropDlg::ShowColours() {
  m_tabSample->setStyleSheet(QStringLiteral("background-color: %1").arg(m_colorTitle.name()));
  m_pageSample->setStyleSheet(QStringLiteral("background-color: %1").arg(m_colorPage.name()));
  update();
}

CardProperties CCardPropDlg::Properties() const { return {m_title->text(), m_colorTitle, m_colorPage}; }

// --- 138 -------------------------------------------------------------------

CProgramPropDlg::CProgramPropDlg(const ProgramProps& props, LauncherServices& services, const UiServices& ui,
                                 QString helpFile, QString systemDir, QWidget* parent)
    : QDialog(parent), m_services(services), m_ui(ui), m_systemDir(std::move(systemDir)), m_props(props) {
  // The services are held by reference and must outlive the dialog; ui is copied, though the
  // objects it points to are not.
  Setup(this, 138, QStringLiteral("Programm-Eigenschaften"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_commandLine = Edit(1007, 259, this);
  m_description = Edit(1004, 259, this);
  m_workingDirectory = Edit(1008, 259, this);
  m_parameter = Edit(1015, 259, this);
  form->addRow(QStringLiteral("Befehls&zeile:"), m_commandLine);
  form->addRow(QStringLiteral("&Beschreibung:"), m_description);
  form->addRow(QStringLiteral("&Arbeitsverzeichnis:"), m_workingDirectory);
  form->addRow(QStringLiteral("Pa&rameter:"), m_parameter);
  top->addLayout(form);
  m_separateMemory = Named(new QCheckBox(QStringLiteral("&Getrennter Speicherbereich"), this), 1061);
  top->addWidget(m_separateMemory);
  auto* row = new QHBoxLayout;
  m_btnIcon = Named(new CIconButton(this), 1022);
  // The button only displays the icon; changing it goes through control 1010.
  m_btnIcon->setEnabled(false);
  if (m_services.icons) m_btnIcon->SetFallback(m_services.icons->AppIcon());
  auto* browse = Named(new QPushButton(QStringLiteral("&Durchsuchen..."), this), 1002);
  m_changeIcon = Named(new QPushButton(QStringLiteral("&Symbol wechseln"), this), 1010);
  row->addWidget(m_btnIcon);
  row->addWidget(browse);
  row->addWidget(m_changeIcon);
  row->addStretch();
  top->addLayout(row);
  ButtonRow b = AddButtons(this, top, 57670, ui.help, helpFile, kHelpProgramProps);
  m_ok = b.ok;
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(m_changeIcon, &QPushButton::clicked, this, [this] { ChangeIcon(); });
  connect(m_commandLine, &QLineEdit::textChanged, this, [this] { EnableButtons(); });
  if (!m_props.iconFile.isEmpty() && m_services.icons)
    m_btnIcon->SetIcon(m_services.icons->Icon(m_props.iconFile, m_props.iconNumber));
  ShowProps();
  // The box shows its stored state in any case, but can be switched only when b16Bit is set.
  m_separateMemory->setEnabled(m_props.b16Bit != 0);
}

// Overwrites the controls with m_props. Code that wants to keep what the user has typed must first
// call m_props = Props(), as Browse and ChangeIcon do.
void CProgramPropDlg::ShowProps() {
  m_commandLine->setText(m_props.commandLine);
  m_description->setText(m_props.description);
  m_workingDirectory->setText(m_props.workingDirectory);
  m_parameter->setText(m_props.parameter);
  m_separateMemory->setChecked(m_props.separateMemory != 0);
  // Called directly because setText sends no textChanged when the text stays the same, as with an
  // empty command line at opening.
  EnableButtons();
}

// Only emptiness counts here; whether the file exists is tested in DoModal after the dialog
// closes.
void CProgramPropDlg::EnableButtons() {
  const bool any = !m_commandLine->text().isEmpty();
  m_ok->setEnabled(any);
  m_changeIcon->setEnabled(any);
}

// Starts from m_props because the icon file, the icon number and b16Bit have no control to read
// them from; the other fields are then replaced by what the controls show.
ProgramProps CProgramPropDlg::Props() const {
  ProgramProps p = m_props;
  p.commandLine = m_commandLine->text();
  p.description = m_description->text().left(259);
  p.workingDirectory = m_workingDirectory->text();
  p.parameter = m_parameter->text();
  p.separateMemory = m_separateMemory->isChecked() ? 1 : 0;
  return p;
}

void CProgramPropDlg::ExtractIcon() {
  m_btnIcon->SetIcon(m_services.icons ? m_services.icons->Icon(m_props.iconFile, m_props.iconNumber) : QPixmap());
}

// Cancelling the file choice leaves everything untouched. Otherwise the command line and icon are
// replaced, while a description or working directory already typed is kept.
void CProgramPropDlg::Browse() {
  if (!m_ui.files) return;
  const QString path = m_ui.files->Open(
      this, QStringLiteral("Durchsuchen"),
      {QStringLiteral("Alle Dateien (*)"), QStringLiteral("Programme (*.exe *.com *.bat)")});
  if (path.isEmpty()) return;
  // Takes in the typed values before ShowProps writes the controls again; without it, unsaved
  // edits would be lost.
  m_props = Props();
  m_props.commandLine = path;
  const QFileInfo info(path);
  if (m_props.description.isEmpty()) m_props.description = info.fileName();
  if (m_props.workingDirectory.isEmpty()) {
    // /opt/calc/calc.exe gives /opt/calc. For /calc.exe the slash is at 0 and the root itself is
    // used, since left(0) would be empty; a path without a slash also gets the root.
    const qsizetype slash = path.lastIndexOf('/');
    m_props.workingDirectory = slash <= 0 ? QStringLiteral("/") : path.left(slash);
  }
  m_props.iconFile = path;
  m_props.iconNumber = 0;
  ExtractIcon();
  const std::optional<std::uint32_t> os = m_services.versions ? m_services.versions->OsField(path) : std::nullopt;
  // When no flags can be derived for the file, the earlier ones stay in force.
  if (const std::optional<RunFlags> run = RunFlagsOfKind(os)) {
    m_props.b16Bit = run->b16Bit;
    m_props.separateMemory = run->separateMemory;
  }
  ShowProps();
  // ShowProps sets only the check mark, so the enabled state has to follow b16Bit separately.
  m_separateMemory->setEnabled(m_props.b16Bit != 0);
  update();
}

// The icon dialog runs to its end inside this call, so its getters are read while it still exists.
// Without a dialog runner, or after Cancel, the icon stays the same.
void CProgramPropDlg::ChangeIcon() {
  m_props = Props();
  CChangeIconDlg dlg(m_props.iconFile, m_props.iconNumber, m_services.icons, m_ui, m_services.prompter,
                     QString(), m_systemDir, this);
  if (!m_ui.dialogs || m_ui.dialogs->Run(dlg) != QDialog::Accepted) return;
  m_props.iconFile = dlg.FileName();
  m_props.iconNumber = dlg.IconIndex();
  ExtractIcon();
  ShowProps();
}

// Prefer this to running the dialog directly: the check for an existing file happens only here,
// after closing, and can turn an accepted dialog into a rejected one.
int CProgramPropDlg::DoModal() {
  if (!m_ui.dialogs) return QDialog::Rejected;
  const int r = m_ui.dialogs->Run(*this);
  // Done for Cancel too, so m_props matches the controls whatever the result.
  m_props = Props();
  if (r == QDialog::Accepted) {
    const QString cmd = m_props.commandLine;
    // The whole text is taken as one file name, so arguments typed behind the program make the
    // check fail; they have a field of their own. A relative name is looked up from the current
    // directory.
    if (cmd.isEmpty() || !QFileInfo::exists(cmd)) {
      const QString detail = cmd.isEmpty() ? QStringLiteral("Keine Befehlszeile angegeben.") : QStringLiteral("Gesucht: ") + cmd;
      // The user may keep a missing file with OK. Without a prompter the answer counts as OK.
      const int a = m_services.prompter ? m_services.prompter->Show(IDS_FILE_NOT_FOUND, Buttons::OkCancel, detail) : IDOK;
      return a == IDOK ? QDialog::Accepted : QDialog::Rejected;
    }
    if (m_btnIcon->Icon().isNull()) {
      m_props.iconFile = cmd;
      m_props.iconNumber = 0;
      ExtractIcon();
    }
  }
  return r;
}

// --- 132 -------------------------------------------------------------------

CChangeIconDlg::CChangeIconDlg(const QString& file, std::uint16_t icon, IconProvider* icons, const UiServices& ui,
                               Prompter* prompter, QString helpFile, QString systemDir, QWidget* parent)
    : QDialog(parent), m_icons(icons), m_prompter(prompter), m_systemDir(std::move(systemDir)), m_nIcon(icon) {
  Setup(this, 132, QStringLiteral("Symbol wechseln"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_fileName = Edit(1017, 259, this);
  m_fileName->setText(file);
  auto* browse = Named(new QPushButton(QStringLiteral("&Durchsuchen..."), this), 1014);
  auto* row = new QHBoxLayout;
  row->addWidget(m_fileName);
  row->addWidget(browse);
  form->addRow(QStringLiteral("Datei&Name:"), row);
  m_list = Named(new QListWidget(this), 1016);
  m_list->setViewMode(QListView::IconMode);
  m_list->setFlow(QListView::LeftToRight);
  m_list->setWrapping(false);
  m_list->setIconSize(QSize(32, 32));
  m_list->setGridSize(QSize(40, 44));
  m_list->setFixedHeight(64);
  form->addRow(QStringLiteral("Aktuelles &Symbol:"), m_list);
  top->addLayout(form);
  AddButtons(this, top, 57670, ui.help, helpFile, kHelpChangeIcon);
  // A double click runs the same check as the OK button, through the accept of this class.
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  FileChooser* files = ui.files;
  connect(browse, &QPushButton::clicked, this, [this, files] {
    if (!files) return;
    const QString p = files->Open(this, QStringLiteral("Durchsuchen"),
                                  {QStringLiteral("Symboldateien (*.ico *.png *.svg *.xpm)"),
                                   QStringLiteral("Alle Dateien (*)")});
    if (p.isEmpty()) return;
    m_fileName->setText(p);
    FillIcons();
  });
  // FillIcons selects the first icon; the loop then moves to the one passed in. If that number is
  // not listed, the first stays selected.
  FillIcons();
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->item(i)->data(Qt::UserRole).toUInt() == m_nIcon) m_list->setCurrentRow(i);
}

// When the icon set stands in, its path is returned in place of the name in the field, because the
// listed numbers count within the set.
QString CChangeIconDlg::FileName() const { return m_source.isEmpty() ? m_fileName->text() : m_source; }

// Runs at opening and after a file is chosen. Clearing m_source first matters: otherwise a set
// used earlier would still be reported after a file with icons of its own was loaded.
void CChangeIconDlg::FillIcons() {
  m_list->clear();
  m_source.clear();
  if (!m_icons) return;
  // A file's icons are numbered from 0 without gaps; at most 256 are listed.
  auto fill = [this](const QString& file) {
    for (unsigned n = 0; n < 256; ++n) {
      const QPixmap pm = m_icons->Icon(file, n);
      if (pm.isNull()) break;
      auto* item = new QListWidgetItem(QIcon(pm), QString());
      item->setData(Qt::UserRole, n);
      m_list->addItem(item);
    }
    // The count speaks for this call alone, since the list was cleared above and the second call
    // happens only if the first added nothing.
    return m_list->count() > 0;
  };
  if (!fill(m_fileName->text())) {
    // The suite's own icon set stands in for a file without icons.
    const QString set = m_systemDir.isEmpty() ? QString() : QDir(m_systemDir).filePath(QStringLiteral("icons"));
    // With neither source giving icons, the list stays empty and accept() will not close the
    // dialog.
    if (set.isEmpty() || !fill(set)) return;
    m_source = set;
  }
  // Making a row current also selects it, so OK works without a click in the list.
  m_list->setCurrentRow(0);
}

// Closes only with a selected icon; otherwise the dialog stays open and the focus goes to the
// list. m_nIcon changes only here, so after Cancel IconIndex() still returns the number passed in.
void CChangeIconDlg::accept() {
  QListWidgetItem* item = m_list->currentItem();
  // An item can be current without being selected, so both are tested.
  if (!item || !item->isSelected()) {
    if (m_prompter) m_prompter->Show(IDS_SELECT_ICON, Buttons::Ok);
    m_list->setFocus();
    return;
  }
  m_nIcon = static_cast<std::uint16_t>(item->data(Qt::UserRole).toUInt());
  QDialog::accept();
}

// --- 144 -------------------------------------------------------------------

CCardOrderDlg::CCardOrderDlg(const QStringList& titles, Help* help, QString helpFile, QWidget* parent)
    : QDialog(parent) {
  Setup(this, 144, QStringLiteral("Reihenfolge der Karteikarten"));
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  m_listCards = Named(new QListWidget(this), 1049);
  m_listCards->addItems(titles);
  row->addWidget(m_listCards);
  auto* col = new QVBoxLayout;
  m_up = Named(new QPushButton(QStringLiteral("Nach &oben"), this), 1057);
  m_down = Named(new QPushButton(QStringLiteral("Nach &unten"), this), 1058);
  col->addWidget(m_up);
  col->addWidget(m_down);
  col->addStretch();
  row->addLayout(col);
  top->addLayout(row);
  AddButtons(this, top, 57670, help, helpFile, kHelpCardOrder);
  connect(m_up, &QPushButton::clicked, this, [this] { Move(true); });
  connect(m_down, &QPushButton::clicked, this, [this] { Move(false); });
  connect(m_listCards, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  if (m_listCards->count()) m_listCards->setCurrentRow(0);
  // Needed for an empty list, where no row change arrives: the current row is -1 and both buttons
  // go off.
  UpdateButtons();
}

// With three cards, row 0 can only go down, row 2 only up, and row 1 both ways.
void CCardOrderDlg::UpdateButtons() {
  const int i = m_listCards->currentRow();
  m_up->setEnabled(i > 0);
  m_down->setEnabled(i >= 0 && i < m_listCards->count() - 1);
}

void CCardOrderDlg::Move(bool up) {
  // The flag is not taken back, so moving a card up and then down again still counts as a change.
  m_bChanged = true;
  const int i = m_listCards->currentRow();
  if (i < 0) return;
  const int to = up ? i - 1 : i + 1;
  if (to >= 0 && to < m_listCards->count()) {
    // takeItem hands the item over to this code until insertItem gives it back to the list. The
    // target needs no correction for the gap: in A, B, C, moving B down takes it out, leaving A,
    // C, and inserting at 2 gives A, C, B.
    QListWidgetItem* item = m_listCards->takeItem(i);
    m_listCards->insertItem(to, item);
    // Removing the item made another row current; this returns to the moved card, so repeated
    // clicks carry the same one along.
    m_listCards->setCurrentRow(to);
  }
  UpdateButtons();
}

// Returns the texts alone, so two cards with equal titles cannot be told apart in the result.
QStringList CCardOrderDlg::Titles() const {
  QStringList t;
  for (int i = 0; i < m_listCards->count(); ++i) t << m_listCards->item(i)->text();
  return t;
}

// --- 100 -------------------------------------------------------------------

QString CAboutDlg::MemoryText(std::uint64_t totalBytes) {
  // Whole division rounds down: 8589934592 bytes become 8388608, and 1536 bytes become 1.
  return Str(IDS_MEMORY).replace(QStringLiteral("%lu"), QString::number(totalBytes / 1024));
}

QString CAboutDlg::DiskText(std::int64_t freeBytes) {
  // Zero is a valid amount and is shown as a number; only negative values choose the other text.
  // The test also makes the cast to unsigned below harmless.
  if (freeBytes < 0) return Str(IDS_DISK_NONE);
  return Str(IDS_DISK_FREE).replace(QStringLiteral("%lu"), QString::number(static_cast<std::uint64_t>(freeBytes) / 1024));
}

CAboutDlg::CAboutDlg(int major, int minor, const QString& years, QWidget* parent) : QDialog(parent) {
  Setup(this, 100, QStringLiteral("Über Tarvisco-Manager"));
  auto* top = new QVBoxLayout(this);
  auto* logo = Named(new QLabel(this), 1008);
  logo->setFixedSize(64, 64);
  logo->setScaledContents(true);
  logo->setPixmap(BuiltInImage(136));
  top->addWidget(logo, 0, Qt::AlignHCenter);
  auto* version = Named(new QLabel(this), 1065);
  version->setAlignment(Qt::AlignCenter);
  version->setText(Str(IDS_ABOUT_VERSION).replace(QStringLiteral("%d.%d"), QStringLiteral("%1.%2").arg(major).arg(minor)));
  auto* yearsLine = Named(new QLabel(Str(IDS_COPYRIGHT) + years, this), 1066);
  yearsLine->setAlignment(Qt::AlignCenter);
  top->addWidget(version);
  top->addWidget(yearsLine);
  top->addWidget(new QLabel(QStringLiteral("Programmverwaltung der Tragwerksplanung"), this), 0, Qt::AlignHCenter);
  auto* grid = new QGridLayout;
  struct sysinfo si {};
  std::uint64_t total = 0;
  // totalram counts in units of mem_unit bytes. It is widened to 64 bits before multiplying, as
  // the product may not fit in a 32-bit long. If the call fails, the total stays 0.
  if (sysinfo(&si) == 0) total = std::uint64_t{si.totalram} * si.mem_unit;
  const QStorageInfo disk(QDir::currentPath());
  // Measures the volume that holds the current directory; -1 makes DiskText choose its text for a
  // disk that cannot be queried.
  const std::int64_t free = disk.isValid() && disk.isReady() ? disk.bytesAvailable() : -1;
  grid->addWidget(new QLabel(QStringLiteral("Verfügbarer Speicher:"), this), 0, 0);
  grid->addWidget(Named(new QLabel(MemoryText(total), this), 101), 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Plattengröße:"), this), 1, 0);
  grid->addWidget(Named(new QLabel(DiskText(free), this), 107), 1, 1);
  top->addLayout(grid);
  auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), 1);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  top->addWidget(ok, 0, Qt::AlignHCenter);
}

// A press on the dialog's surface or on its labels, which pass mouse presses on to their parent,
// closes it as rejected. The OK button handles its own presses.
void CAboutDlg::mousePressEvent(QMouseEvent*) { reject(); }

}  // namespace vx::launcher
