/*
 * Runs the launcher's main window and connects the cards, menus, bars and keyboard to the
 * application's commands. Menu commands, bar buttons and accelerators go through Execute, which
 * tries the active card's view first and the frame after it; a timer and the opening of a menu ask
 * along the same route for states. The frame keeps its card windows in tab order, so a position in
 * that list also serves as a tab index. Changing the group or the card order saves modified cards,
 * closes the pages and opens them again.
 */
#include "launcher/cards/mainframe.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWhatsThis>

#include "launcher/cards/dialogs.h"
#include "launcher/names.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

const QString kSettings = QStringLiteral("Deskbay-Settings");
const QString kGroupsSection = QStringLiteral("Deskbay-Groups");
// The menu item names the size a click switches to, so this text is shown while the large bar is
// in use.
const QString kSmall = QStringLiteral("Symbolleiste &klein");
const QString kLarge = QStringLiteral("Symbolleiste &groß");

// The position in this list is also the position of the tool tip and the image index, so all three
// must be reordered together.
constexpr unsigned kToolButtons[9] = {ID_FILE_NEW,    ID_RUN_ITEM,    ID_EDIT_CUT,   ID_EDIT_COPY,   ID_EDIT_PASTE,
                                      ID_EDIT_DELETE, ID_PROPERTIES, ID_APP_ABOUT, ID_CONTEXT_HELP};
const char* const kToolTips[9] = {"Neu",      "Ausführen",    "Ausschneiden", "Kopieren", "Einfügen",
                                  "Entfernen", "Eigenschaften", "Info",        "Direkthilfe"};

// Accelerator table 128.
struct Accel {
  int key;
  Qt::KeyboardModifiers mods;
  unsigned id;
};
// Modifiers must match exactly, and Return and Enter are listed separately because Qt reports the
// keypad's key under its own code.
const Accel kAccelerators[] = {
    {Qt::Key_A, Qt::ControlModifier, ID_NEW_LOGIN},   {Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY},
    {Qt::Key_N, Qt::ControlModifier, ID_FILE_NEW},    {Qt::Key_S, Qt::ControlModifier, ID_FILE_SAVE},
    {Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE},  {Qt::Key_F1, Qt::NoModifier, ID_HELP},
    {Qt::Key_F1, Qt::ShiftModifier, ID_CONTEXT_HELP}, {Qt::Key_Return, Qt::AltModifier, ID_PROPERTIES},
    {Qt::Key_Enter, Qt::AltModifier, ID_PROPERTIES},  {Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT},
};

// The lock panes of the status bar, left to right.
constexpr unsigned kIndicatorTexts[3] = {IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM, IDS_INDICATOR_SCROLL};

// Help contexts that stand for pages of the help file.
constexpr int kHelpUsingPage = -1;

}  // namespace

// --- CMyToolBar --------------------------------------------------------------

bool CMyToolBar::LoadFlatToolBar(int id, const std::function<void(unsigned)>& run) {
  // The same bar is loaded again when its size changes, so the old buttons have to go first or the
  // new ones would be added behind them.
  clear();
  const int n = id == 165 ? 6 : 9;
  const int size = id == 164 ? 16 : 32;
  setIconSize(QSize(size, size));
  for (int i = 0; i < n; ++i) {
    // Bar 165 counts its commands up from the first group, so its button 2 runs 32791 + 2 = 32793;
    // the other bars take theirs from the fixed list.
    const unsigned cmd = id == 165 ? ID_GROUP_FIRST + i : kToolButtons[i];
    QAction* a = addAction(QIcon(ToolbarImage(id, i)), id == 165 ? QString::fromUtf8(kGroups[i].name)
                                                                  : QString::fromUtf8(kToolTips[i]));
    a->setData(cmd);
    a->setObjectName(QStringLiteral("cmd%1").arg(cmd));
    // Callback and number are captured by value because the click comes long after this call has
    // returned.
    connect(a, &QAction::triggered, this, [run, cmd] { run(cmd); });
  }
  return true;
}

QAction* CMyToolBar::Button(unsigned id) const {
  for (QAction* a : actions())
    if (a->data().toUInt() == id && !a->isSeparator()) return a;
  return nullptr;
}

std::vector<unsigned> CMyToolBar::Commands() const {
  std::vector<unsigned> c;
  for (QAction* a : actions())
    if (!a->isSeparator()) c.push_back(a->data().toUInt());
  return c;
}

void CMyToolBar::OnUpdateCmdUI(const CommandRoute& route) {
  for (QAction* a : actions()) {
    if (a->isSeparator()) continue;
    const CommandState s = route.Update(a->data().toUInt());
    a->setEnabled(s.enabled);
    // A button is checkable only while its command reports a check mark. Qt therefore does not
    // flip an unchecked button on a click; the mark appears with the next update, once the command
    // has really changed its state.
    a->setCheckable(s.checked);
    a->setChecked(s.enabled && s.checked);
  }
}

// --- CMainFrame ----------------------------------------------------------------

CMainFrame::CMainFrame(CLauncherApp& app, const UiServices& ui, CUserLogin* login)
    : m_app(app), m_ui(ui), m_login(login) {
  setObjectName(QStringLiteral("mainframe"));
  // The saved size must be known before LoadToolBar, which chooses the images by it, and before
  // BuildMenus, which words the size item by it.
  m_bBigBar = m_app.AppProfile().GetInt(kSettings, QStringLiteral("BigBar"), 0) != 0;
  m_pToolBar = new CMyToolBar(QStringLiteral("Symbolleiste"), this);
  m_pToolBar->setObjectName(QStringLiteral("toolbar"));
  addToolBar(Qt::TopToolBarArea, m_pToolBar);
  LoadToolBar();
  statusBar()->setObjectName(QStringLiteral("statusbar"));
  for (int i = 0; i < 3; ++i) {
    // Caps, Num and Scroll Lock: each pane keeps its text's width and shows
    // the text only while its lock is on.
    m_indicators[i] = new QLabel(this);
    m_indicators[i]->setObjectName(QStringLiteral("indicator%1").arg(kIndicatorTexts[i]));
    m_indicators[i]->setAlignment(Qt::AlignCenter);
    m_indicators[i]->setMinimumWidth(m_indicators[i]->fontMetrics().horizontalAdvance(Str(kIndicatorTexts[i])) + 8);
    statusBar()->addPermanentWidget(m_indicators[i]);
  }
  m_pProductBar = new CMyToolBar(QStringLiteral("Produktleiste"), this);
  m_pProductBar->setObjectName(QStringLiteral("productbar"));
  addToolBar(Qt::LeftToolBarArea, m_pProductBar);
  m_pProductBar->LoadFlatToolBar(165, [this](unsigned id) { Execute(id); });
  // As soon as one group is marked present, the bar is rebuilt with the present groups only. Each
  // button keeps its group's own number and image instead of its position in the bar: with groups
  // 1 and 4 present the two commands are 32792 and 32795. With no group marked, the full set
  // loaded above stays.
  if (std::any_of(m_app.m_wGroupPresent.begin(), m_app.m_wGroupPresent.end(), [](auto p) { return p != 0; })) {
    m_pProductBar->clear();
    for (int g = 0; g < kGroupCount; ++g) {
      if (!m_app.m_wGroupPresent[g]) continue;
      const unsigned cmd = ID_GROUP_FIRST + g;
      QAction* a = m_pProductBar->addAction(QIcon(ToolbarImage(165, g)), QString::fromUtf8(kGroups[g].name));
      a->setData(cmd);
      a->setObjectName(QStringLiteral("cmd%1").arg(cmd));
      a->setProperty("image", g);
      connect(a, &QAction::triggered, this, [this, cmd] { Execute(cmd); });
    }
  } else {
    // Indexing by group relies on the full bar having one button per group in group order, so
    // kGroupCount must not exceed the six buttons that LoadFlatToolBar creates for bar 165.
    for (int g = 0; g < kGroupCount; ++g) m_pProductBar->actions()[g]->setProperty("image", g);
  }
  m_pClient = new CTabMdiClient(*this, this);
  setCentralWidget(m_pClient);
  // The pop-ups must exist before ShowMenu, which only looks them up and puts them on the bar.
  BuildMenus();
  ShowMenu(128);
  // Polling four times a second keeps the bars and lock panes current without the commands having
  // to announce changes; a new state can show up to 250 ms late. The timer is a child of the frame
  // and ends with it.
  auto* idle = new QTimer(this);
  connect(idle, &QTimer::timeout, this, [this] { UpdateCommandUI(); });
  idle->start(250);
  // Installed on the application, the filter sees a key before the focused widget does, so
  // accelerators work wherever the focus is in the window. The destructor takes it out again.
  qApp->installEventFilter(this);
  resize(640, 480);
}

CMainFrame::~CMainFrame() { qApp->removeEventFilter(this); }

void CMainFrame::LoadToolBar() {
  m_pToolBar->LoadFlatToolBar(m_bBigBar ? 163 : 164, [this](unsigned id) { Execute(id); });
}

// One number may belong to several items, as ID_FILE_NEW does in both file menus. Each gets its
// own action under the same object name, so a search by that name can meet more than one. The
// status text also serves as the item's What's This help.
QAction* CMainFrame::Item(QMenu* menu, unsigned id, const QString& text, const QString& status) {
  QAction* a = menu->addAction(text);
  a->setData(id);
  a->setObjectName(QStringLiteral("cmd%1").arg(id));
  if (!status.isEmpty()) {
    a->setStatusTip(status);
    a->setWhatsThis(status);
  }
  connect(a, &QAction::triggered, this, [this, id] { Execute(id); });
  m_items.push_back(a);
  return a;
}

void CMainFrame::BuildMenus() {
  auto popup = [this](const QString& title) {
    auto* m = new QMenu(title, this);
    m->setObjectName(title);
    connect(m, &QMenu::aboutToShow, this, [this, m] {
      for (QAction* a : m->actions()) {
        // Entries of the window list have numbers from ID_WINDOW_FIRST up and call SelectCard
        // directly; no target on the frame's side answers for them, so asking the route could
        // disable them.
        if (a->isSeparator() || a->menu() || a->data().toUInt() >= ID_WINDOW_FIRST) continue;
        const CommandState s = UpdateCommand(a->data().toUInt());
        a->setEnabled(s.enabled);
        // An item that has once been checked stays checkable, and Qt then flips it on a click. The
        // next opening sets the mark from the command's state again, so the flip does not last.
        a->setCheckable(s.checked || a->isCheckable());
        a->setChecked(s.checked);
      }
    });
    // The title is the key, so two pop-ups with the same title would overwrite each other here.
    m_menus[title] = m;
    return m;
  };
  // Menu 128 has &Datei, &Einstellungen, &Ansicht and &Hilfe; menu 129 has
  // &Datei, &Bearbeiten, &Ansicht, &Einstellungen, &Fenster and &Hilfe.
  QMenu* file0 = popup(QStringLiteral("&Datei"));
  Item(file0, ID_FILE_NEW, QStringLiteral("&Neu...\tStrg+N"), QStringLiteral("Legt ein neues Objekt an"));
  Item(file0, ID_CARD_ORDER, QStringLiteral("Reihenfolge der &Karteikarten..."), QStringLiteral("Ändert die Reihenfolge der Karteikarten"));
  file0->addSeparator();
  Item(file0, ID_APP_EXIT, QStringLiteral("&Beenden"), QStringLiteral("Beendet den Manager"));
  // The trailing blank gives the second file menu a key of its own in m_menus. Its visible title
  // is then set to the plain text, so Popup finds whichever of the two is on the bar under the
  // same name.
  QMenu* file1 = popup(QStringLiteral("&Datei "));
  file1->setTitle(QStringLiteral("&Datei"));
  Item(file1, ID_FILE_NEW, QStringLiteral("&Neu...\tStrg+N"), QStringLiteral("Legt ein neues Objekt an"));
  Item(file1, ID_FILE_SAVE, QStringLiteral("&Speichern\tStrg+S"), QStringLiteral("Speichert die Karteikarte"));
  file1->addSeparator();
  Item(file1, ID_RUN_ITEM, QStringLiteral("&Ausführen...\tEingabetaste"), QStringLiteral("Startet das Programm"));
  Item(file1, ID_PROPERTIES, QStringLiteral("Eigensch&aften...\tAlt+Enter"), QStringLiteral("Zeigt die Eigenschaften"));
  Item(file1, ID_RUN_AT_START, QStringLiteral("&Beim Start des Managers ausführen"),
       QStringLiteral("Startet das Programm mit dem Manager"));
  Item(file1, ID_CARD_ORDER, QStringLiteral("Reihenfolge der &Karteikarten..."), QStringLiteral("Ändert die Reihenfolge der Karteikarten"));
  file1->addSeparator();
  Item(file1, ID_APP_EXIT, QStringLiteral("B&eenden"), QStringLiteral("Beendet den Manager"));
  QMenu* edit = popup(QStringLiteral("&Bearbeiten"));
  Item(edit, ID_EDIT_CUT, QStringLiteral("Aus&schneiden\tStrg+X"), QStringLiteral("Schneidet das Symbol aus"));
  Item(edit, ID_EDIT_COPY, QStringLiteral("&Kopieren\tStrg+C"), QStringLiteral("Kopiert das Symbol"));
  Item(edit, ID_EDIT_PASTE, QStringLiteral("E&infügen\tStrg+V"), QStringLiteral("Fügt das Symbol ein"));
  Item(edit, ID_EDIT_DELETE, QStringLiteral("&Entfernen\tEntf"), QStringLiteral("Entfernt das Symbol oder die Karteikarte"));
  edit->addSeparator();
  Item(edit, ID_ARRANGE, QStringLiteral("&Symbole anordnen"), QStringLiteral("Ordnet die Symbole an"));
  QMenu* view = popup(QStringLiteral("&Ansicht"));
  Item(view, ID_VIEW_TOOLBAR, QStringLiteral("&Symbolleiste"), QStringLiteral("Zeigt oder verbirgt die Symbolleiste"));
  Item(view, ID_VIEW_PRODUCTBAR, QStringLiteral("&Produktleiste"), QStringLiteral("Zeigt oder verbirgt die Produktleiste"));
  // Kept in a member because the item's text changes with each switch of the size.
  m_pBigBarItem = Item(view, ID_TOGGLE_BIGBAR, m_bBigBar ? kSmall : kLarge, QStringLiteral("Wechselt die Größe der Symbolleiste"));
  Item(view, ID_VIEW_STATUS_BAR, QStringLiteral("S&tatusleiste"), QStringLiteral("Zeigt oder verbirgt die Statusleiste"));
  view->addSeparator();
  Item(view, ID_ALWAYS_ON_TOP, QStringLiteral("&Immer im Vordergrund"), QStringLiteral("Hält das Fenster über den anderen"));
  QMenu* settings = popup(QStringLiteral("&Einstellungen"));
  Item(settings, ID_RESTORE_DEFAULTS, QStringLiteral("&Standard-Einstellungen wiederherstellen"),
       QStringLiteral("Stellt die Standard-Karteikarten wieder her"));
  Item(settings, ID_SAVE_NOW, QStringLiteral("Einstellungen &jetzt speichern"), QStringLiteral("Speichert die Einstellungen"));
  Item(settings, ID_SAVE_AT_EXIT, QStringLiteral("&Einstellungen beim Beenden speichern"),
       QStringLiteral("Speichert die Einstellungen beim Beenden"));
  QMenu* window = popup(QStringLiteral("&Fenster"));
  // Qt calls slots in the order they were connected, so the state update from `popup` runs first,
  // passes over the old entries because of their numbers, and only then is the list rebuilt.
  connect(window, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });
  QMenu* help = popup(QStringLiteral("&Hilfe"));
  Item(help, ID_HELP_INDEX, QStringLiteral("&Hilfethemen"), QStringLiteral("Zeigt den Index der Hilfe"));
  Item(help, ID_HELP_DOC, QStringLiteral("Online-&Dokumentation ..."), QStringLiteral("Öffnet die Online-Dokumentation"));
  Item(help, ID_HELP_DOC_USING, QStringLiteral("Online-Dokumentation &verwenden ..."),
       QStringLiteral("Erklärt die Online-Dokumentation"));
  Item(help, ID_HELP_USING, QStringLiteral("&Hilfe verwenden ..."), QStringLiteral("Erklärt die Hilfe"));
  help->addSeparator();
  Item(help, ID_APP_ABOUT, QStringLiteral("In&fo ..."), QStringLiteral("Zeigt Version und Speicher"));
  // Menu 161: one pop-up per group.
  static const char* const kTitles[6] = {"&Mirabo", "&Kastor", "D&urwin", "&Pelko", "&Solvatic", "&Vendrix"};
  // The third text is empty because group 2 has login commands in its pop-up and no documentation
  // item.
  static const char* const kDoc[6] = {"Mirabo Online-Dokumentation",  "Kastor Online-Dokumentation", "",
                                      "Pelko Online-Dokumentation",   "Solvatic Online-Dokumentation",
                                      "Vendrix QX Online-Dokumentation"};
  for (int g = 0; g < kGroupCount; ++g) {
    QMenu* m = popup(QString::fromUtf8(kTitles[g]));
    if (g == 2) {
      Item(m, ID_WHO_AM_I, QStringLiteral("&Wer bin ich ..."), QStringLiteral("Eigenschaften des Benutzers"));
      Item(m, ID_CHANGE_CODE, QStringLiteral("&Zugriffskennung ändern"), QStringLiteral("Ändert Ihre Zugriffskennung"));
      m->addSeparator();
      Item(m, ID_NEW_LOGIN, QStringLiteral("Neu &anmelden\tStrg+A"),
           QStringLiteral("Meldet den Benutzer unter einem neuen Namen an"));
    } else {
      // Group 5 gives 32801 + 5 = 32806, which is ID_VENDRIX_DOC, the number under which OnCmdMsg
      // opens that documentation.
      Item(m, ID_GROUP_DOC_FIRST + g, QStringLiteral("&Online-Dokumentation ..."), QString::fromUtf8(kDoc[g]));
    }
    // Appended in group order, so a group's number is its index when ShowMenu picks the pop-up.
    m_products.push_back(m);
  }
}

void CMainFrame::ShowMenu(int id) {
  m_nMenu = id;
  QMenuBar* bar = menuBar();
  // Clearing takes the pop-ups off the bar but does not delete them, since the frame is their
  // parent; the same objects are put back on every switch between the menus.
  bar->clear();
  const QStringList titles = id == 128 ? QStringList{"&Datei", "&Einstellungen", "&Ansicht", "&Hilfe"}
                                       : QStringList{"&Datei ", "&Bearbeiten", "&Ansicht", "&Einstellungen", "&Fenster", "&Hilfe"};
  // The current group's pop-up stands before "&Fenster", or before "&Hilfe" in menu 128.
  const QString before = id == 128 ? QStringLiteral("&Hilfe") : QStringLiteral("&Fenster");
  for (const QString& t : titles) {
    // With group 2 current, menu 129 ends in "&Einstellungen", "D&urwin", "&Fenster", "&Hilfe"; a
    // value of -1 leaves the product pop-up out.
    if (t == before && m_nProductMenu >= 0) bar->addMenu(m_products[m_nProductMenu]);
    bar->addMenu(m_menus[t]);
  }
}

QStringList CMainFrame::MenuTitles() const {
  QStringList t;
  for (QAction* a : menuBar()->actions()) t << a->text();
  return t;
}

QMenu* CMainFrame::Popup(const QString& title) const {
  for (QAction* a : menuBar()->actions())
    if (a->text() == title) return a->menu();
  return nullptr;
}

void CMainFrame::FillWindowMenu() {
  QMenu* m = m_menus[QStringLiteral("&Fenster")];
  m->clear();
  for (std::size_t i = 0; i < m_arrCardWindows.size(); ++i) {
    CPropDoc* doc = m_arrCardWindows[i]->Document();
    QAction* a = m->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(doc ? doc->GetTitle() : QString()));
    // The third card gets 0xFF00 + 2. The position captured below stays valid because the list is
    // filled anew each time the menu opens.
    a->setData(static_cast<unsigned>(ID_WINDOW_FIRST + i));
    a->setCheckable(true);
    a->setChecked(m_arrCardWindows[i] == m_pActive);
    connect(a, &QAction::triggered, this, [this, i] { SelectCard(static_cast<int>(i)); });
  }
}

void CMainFrame::InsertProductMenu(int group) {
  // A number outside the groups is stored as -1, which keeps ShowMenu from indexing m_products
  // with it.
  m_nProductMenu = group >= 0 && group < kGroupCount ? group : -1;
  ShowMenu(m_nMenu);
}

void CMainFrame::SetToolbarMenuText(const QString& text) {
  if (m_pBigBarItem) m_pBigBarItem->setText(text);
}

std::vector<CardWindow*> CMainFrame::CardWindows() const {
  return {m_arrCardWindows.begin(), m_arrCardWindows.end()};
}

void CMainFrame::AddCardWindow(CardWindow* window) {
  // Only the frame's own kind of card window can be shown in its client area; another
  // implementation of the interface is ignored.
  auto* child = dynamic_cast<CChildWnd*>(window);
  if (!child) return;
  m_arrCardWindows.push_back(child);
  // The window and its tab are added before SelectCard runs, because that call needs the new index
  // to be valid in both. The tabs themselves are created once, with the first card after the start
  // or after ResetTabs.
  Tabs()->AddTab(child->Document() ? child->Document()->GetTitle() : QString());
  if (!m_bTabsCreated) {
    m_pClient->CreateTabs();
    m_bTabsCreated = true;
  }
  SelectCard(static_cast<int>(m_arrCardWindows.size()) - 1);
  if (m_nMenu != 129) ShowMenu(129);
  RecalcLayout();
}

void CMainFrame::RemoveCardWindow(int index) {
  if (index < 0 || index >= static_cast<int>(m_arrCardWindows.size())) return;
  CChildWnd* w = m_arrCardWindows[index];
  m_arrCardWindows.erase(m_arrCardWindows.begin() + index);
  // Route and closeEvent follow this pointer, so it must not outlast the window. Until another
  // card is selected, commands go to the frame alone.
  if (m_pActive == w) m_pActive = nullptr;
  if (m_arrCardWindows.empty() && m_nMenu != 128) ShowMenu(128);
}

void CMainFrame::SelectCard(int index) {
  if (index < 0 || index >= static_cast<int>(m_arrCardWindows.size())) return;
  Tabs()->SelectTab(index);
  // Exactly one card window is left visible. It is fitted to the client area afterwards, since
  // RecalcLayout passes over hidden windows and its size may be out of date.
  for (CChildWnd* w : m_arrCardWindows) w->setVisible(w == m_arrCardWindows[index]);
  m_pActive = m_arrCardWindows[index];
  m_pActive->FitToClient();
}

void CMainFrame::ActivateCard(const QString& path) {
  // Both paths are compared without their extensions, so a card is found even when the two differ
  // only there; letter case does count. A card that is already current in the tabs and active in
  // the frame is not selected again.
  const QString want = WithoutExtension(path);
  for (std::size_t i = 0; i < m_arrCardWindows.size(); ++i) {
    CPropDoc* doc = m_arrCardWindows[i]->Document();
    if (!doc) break;
    if (WithoutExtension(doc->GetPathName()) == want) {
      if (Tabs()->CurrentIndex() != static_cast<int>(i) || m_pActive != m_arrCardWindows[i])
        SelectCard(static_cast<int>(i));
    }
  }
}

void CMainFrame::ResetTabs() {
  // The frame only forgets its windows here and deletes none of them. List and active pointer are
  // emptied before the tabs are rebuilt, and clearing m_bTabsCreated lets the next card create the
  // tabs again.
  m_arrCardWindows.clear();
  m_pActive = nullptr;
  m_pClient->RecreateTabs();
  m_bTabsCreated = false;
  if (m_nMenu != 128) ShowMenu(128);
}

// With no cards the index becomes -1, which SelectCard rejects.
void CMainFrame::SelectLastTab() { SelectCard(static_cast<int>(m_arrCardWindows.size()) - 1); }

void CMainFrame::RecalcLayout() {
  for (CChildWnd* w : m_arrCardWindows)
    if (w->isVisible()) w->FitToClient();
  if (CTabCtrl* t = Tabs(); t && t->isVisible())
    setMinimumSize(width() - m_pClient->width() + 135, height() - m_pClient->height() + t->height() + 170);
  m_pClient->update();
}

// Expects at least ten numbers separated by commas. The first two are flags and show state, the
// last four left, top, right and bottom. The results are written only after all ten have parsed,
// so on failure the caller's values stay untouched.
bool CMainFrame::ReadWindowPos(int& flags, int& show, QRect& normal) const {
  const QString v = m_app.AppProfile().GetString(kSettings, QStringLiteral("WindowPos"), QString());
  const QStringList parts = v.split(',');
  if (v.isEmpty() || parts.size() < 10) return false;
  int n[10];
  for (int i = 0; i < 10; ++i) {
    bool ok = false;
    n[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  flags = n[0];
  show = n[1];
  // The stored right and bottom lie just outside the window, so one is taken off: 100, 50, 740,
  // 530 gives a rectangle of 640 by 480.
  normal = QRect(QPoint(n[6], n[7]), QPoint(n[8] - 1, n[9] - 1));
  return true;
}

void CMainFrame::WriteWindowPos() {
  // For a maximized window this is the size it returns to, not the size of the screen, so a later
  // restore still has a sensible rectangle.
  const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
  const int show = isMaximized() ? 3 : isMinimized() ? 2 : 1;
  const int flags = isMaximized() ? 2 : 0;
  // The four -1 values fill places that ReadWindowPos parses but does not use; they must stay,
  // because it finds the rectangle by position.
  m_app.AppProfile().WriteString(kSettings, QStringLiteral("WindowPos"),
                                 QStringLiteral("%1,%2,-1,-1,-1,-1,%3,%4,%5,%6")
                                     .arg(flags)
                                     .arg(show)
                                     .arg(g.left())
                                     .arg(g.top())
                                     .arg(g.left() + g.width())
                                     .arg(g.top() + g.height()));
}

void CMainFrame::ShowWithSavedPlacement(int showCommand) {
  int flags = 0, show = showCommand;
  QRect normal;
  if (ReadWindowPos(flags, show, normal)) {
    // A show command of 1 lets the saved state decide, while another value overrides it: with 3
    // saved, command 1 opens maximized and command 2 minimized. The saved rectangle applies in
    // either case.
    if (showCommand != 1) show = showCommand;
    // The rectangle is set before the window is maximized or minimized, so that it becomes the one
    // a restore goes back to.
    if (normal.width() > 0 && normal.height() > 0) setGeometry(normal);
  }
  if (show == 3) showMaximized();
  else if (show == 2 || show == 6 || show == 7) showMinimized();
  else showNormal();
}

void CMainFrame::ShowAndActivate() {
  show();
  raise();
  activateWindow();
}

void CMainFrame::ComeForward() {
  // Only a minimized window is restored; calling showNormal on a maximized one would shrink it.
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  WriteWindowPos();
  // The current card is noted by file name without its directory, and only if there is one, so
  // closing without a card leaves the earlier choice in place.
  if (m_pActive && m_pActive->Document())
    m_app.SetCurPage(FilePartOf(m_pActive->Document()->GetPathName()));
  e->accept();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Qt also sends keys through the application's filter to window objects that are not widgets;
  // these pass, so a key does not act twice. Keys in a dialog pass too, because its window is not
  // the frame.
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  auto* k = static_cast<QKeyEvent*>(event);
  // Other modifier bits, such as the one for the keypad, are dropped; otherwise Alt with the
  // keypad's Enter would not match its entry.
  const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (k->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
    if (CTabCtrl* t = Tabs(); t && t->Count()) {
      t->Step(true);
      t->setFocus();
    }
    // Ctrl+Tab is swallowed even without tabs, so no child widget gets to use it for itself.
    return true;
  }
  for (const Accel& a : kAccelerators)
    if (k->key() == a.key && mods == a.mods) {
      // The key counts as used whether or not the command was enabled, so a disabled accelerator
      // does not reach the focused widget as ordinary input.
      Execute(a.id);
      return true;
    }
  return false;
}

// The view stands before the frame and can therefore answer a command the frame also knows. The
// route holds plain pointers and is built anew for each use, so it should not be kept beyond a
// change of the active card.
CommandRoute CMainFrame::Route() const {
  std::vector<CommandTarget*> t;
  if (m_pActive) t.push_back(m_pActive->View());
  t.push_back(const_cast<CMainFrame*>(this));
  return CommandRoute(std::move(t));
}

bool CMainFrame::Execute(unsigned id) { return Route().Execute(id); }

void CMainFrame::UpdateCommandUI() {
  const CommandRoute route = Route();
  m_pToolBar->OnUpdateCmdUI(route);
  m_pProductBar->OnUpdateCmdUI(route);
  UpdateIndicators();
}

void CMainFrame::UpdateIndicators() {
  const std::optional<KeyLocks> locks = m_ui.keyboard ? m_ui.keyboard->Read() : std::nullopt;
  // The order must match kIndicatorTexts. Without a keyboard service or a reading, all three panes
  // go blank.
  const bool lit[3] = {locks && locks->caps, locks && locks->num, locks && locks->scroll};
  for (int i = 0; i < 3; ++i) {
    const QString text = lit[i] ? Str(kIndicatorTexts[i]) : QString();
    // This runs on every timer tick, so a label is touched only when its text differs.
    if (m_indicators[i]->text() != text) m_indicators[i]->setText(text);
  }
}

// With a state the call only reports, without one it acts; true ends the route in both cases.
// Commands that go through `run` leave the state as they got it, so a command that can be disabled
// or checked needs its own branch.
bool CMainFrame::OnCmdMsg(unsigned id, CommandState* state) {
  auto toggle = [&](QWidget* w) {
    if (state) state->checked = w->isVisible();
    else w->setVisible(!w->isVisible());
    return true;
  };
  auto run = [&](const std::function<void()>& f) {
    if (!state) f();
    return true;
  };
  LauncherServices& sv = m_app.Services();
  if (id >= ID_GROUP_FIRST && id < ID_GROUP_FIRST + kGroupCount) {
    const int g = static_cast<int>(id - ID_GROUP_FIRST);
    // A group that is not present has its button disabled, and Execute then refuses the command as
    // well.
    if (state) state->enabled = m_app.m_wGroupPresent[g] != 0;
    else OnGroupButton(g);
    return true;
  }
  switch (id) {
    case ID_VIEW_TOOLBAR: return toggle(m_pToolBar);
    case ID_VIEW_PRODUCTBAR: return toggle(m_pProductBar);
    case ID_VIEW_STATUS_BAR: return toggle(statusBar());
    case ID_TOGGLE_BIGBAR: return run([this] { OnToggleBigBar(); });
    case ID_ALWAYS_ON_TOP:
      if (state) state->checked = m_bAlwaysOnTop;
      else OnAlwaysOnTop();
      return true;
    case ID_APP_ABOUT: return run([this] { OnAbout(); });
    case ID_APP_EXIT: return run([this] { close(); });
    case ID_HELP:
      return run([this] {
        // An open dialog's own help button takes precedence; the general help appears only when no
        // such button was found.
        if (!ShowActiveDialogHelp() && m_ui.help) m_ui.help->Show(m_app.m_strHelpDefault, 0);
      });
    case ID_HELP_INDEX:
    case ID_DEFAULT_HELP:
      return run([this] {
        if (m_ui.help) m_ui.help->Show(m_app.m_strHelpDefault, 0);
      });
    case ID_HELP_USING_HELP:
      return run([this] {
        if (m_ui.help) m_ui.help->Show(m_app.m_strHelpDefault, kHelpUsingPage);
      });
    case ID_CONTEXT_HELP: return run([] { QWhatsThis::enterWhatsThisMode(); });
    case ID_HELP_DOC: return run([this] { HelpFinder(m_app.m_strHelpDefault); });
    case ID_HELP_DOC_USING: return run([this] { HelpFinder(m_app.m_strHelpDocUsage); });
    case ID_HELP_USING: return run([this] { HelpFinder(m_app.m_strHelpUsage); });
    case ID_VENDRIX_DOC: return run([this] { HelpFinder(m_app.m_strHelpDoc); });
    case ID_CARD_ORDER:
      // There is nothing to reorder with fewer than two open cards.
      if (state) state->enabled = m_app.DocTemplate() && m_app.DocTemplate()->Documents().size() > 1;
      else OnCardOrder();
      return true;
    case ID_FILE_NEW: return run([this] { m_app.OnNewCard(); });
    case ID_RESTORE_DEFAULTS: return run([this] { m_app.OnRestoreDefaults(); });
    case ID_SAVE_NOW: return run([this] { m_app.OnSaveSettingsNow(); });
    case ID_SAVE_AT_EXIT:
      if (state) m_app.OnUpdateSaveSettingsAtExit(*state);
      else m_app.OnSaveSettingsAtExit();
      return true;
    case ID_NEW_LOGIN:
      return run([this] {
        if (m_login)
          m_login->OnNewLogin(m_app, [this](int g) { SwitchProduct(g); }, [this] { close(); },
                              [this] { update(); });
      });
    case ID_WHO_AM_I: return run([this] { if (m_login) m_login->OnWhoAmI(m_app); });
    case ID_CHANGE_CODE: return run([this] { if (m_login) m_login->OnChangeAccessCode(m_app); });
    default: (void)sv; return false;
  }
}

void CMainFrame::OnToggleBigBar() {
  m_bBigBar = !m_bBigBar;
  SetToolbarMenuText(m_bBigBar ? kSmall : kLarge);
  // Loading replaces the bar's buttons, and its visibility is carried across so that a bar the
  // user has hidden does not come back with the new size.
  const bool visible = m_pToolBar->isVisible();
  LoadToolBar();
  m_pToolBar->setVisible(visible);
  RecalcLayout();
  m_app.AppProfile().WriteString(kSettings, QStringLiteral("BigBar"), m_bBigBar ? QStringLiteral("1") : QStringLiteral("0"));
}

void CMainFrame::OnAlwaysOnTop() {
  const bool visible = isVisible();
  // The member still holds the old value here and is flipped last, so the flag is set from its
  // negation.
  setWindowFlag(Qt::WindowStaysOnTopHint, !m_bAlwaysOnTop);
  if (visible) show();  // changing a window's flags hides it
  m_bAlwaysOnTop = !m_bAlwaysOnTop;
}

void CMainFrame::OnGroupButton(int group) {
  if (group == m_app.GetCurGroup()) return;
  // Group 2 needs a login. A refused one returns before anything is closed, so the current group
  // and its cards stay as they were.
  if (group == 2 && !m_app.m_bLoggedIn) {
    if (!m_login || !m_login->Login(m_app)) return;
  }
  SwitchProduct(group);
}

void CMainFrame::SwitchProduct(int n) {
  m_app.CloseSettingsWindow();
  // Saving comes before ClosePages, while the documents are still open. The group number changes
  // between closing and opening, so the old pages close under the old number and the new ones open
  // under the new. `n` must be a valid group, since it indexes kGroups below.
  m_app.SaveAllModified();
  m_app.ClosePages();
  m_app.m_nCurGroup = static_cast<std::uint16_t>(n);
  m_app.OpenPages();
  const QString title = Str(IDS_APP_TITLE) + QStringLiteral(" - ") + QString::fromUtf8(kGroups[n].name);
  SetTitle(title);
  InsertProductMenu(n);
  m_app.AppProfile().WriteString(kSettings, QStringLiteral("WindowTitle"), title);
  // Stored counting from one: group 0 is written as 1.
  m_app.AppProfile().WriteInt(kGroupsSection, QStringLiteral("CurGroup"), n + 1);
}

void CMainFrame::OnCardOrder() {
  QStringList titles;
  for (CChildWnd* w : m_arrCardWindows) titles << (w->Document() ? w->Document()->GetCardTitle() : QString());
  CCardOrderDlg dlg(titles, m_ui.help, m_app.m_strHelpDefault, this);
  if (!m_ui.dialogs || m_ui.dialogs->Run(dlg) != QDialog::Accepted || !dlg.Changed()) return;
  const QStringList order = dlg.Titles();
  m_app.SaveAllModified();
  CProfileStringList* list = m_app.GetPageList();
  if (!list) return;
  // Names are removed and added again from the last title to the first: for the order A, B, C the
  // calls come as C, B, A. The inner loop goes on after a match, so cards that share a title are
  // all moved.
  for (qsizetype t = order.size() - 1; t >= 0; --t)
    for (auto it = m_arrCardWindows.rbegin(); it != m_arrCardWindows.rend(); ++it) {
      CPropDoc* doc = (*it)->Document();
      if (!doc || doc->GetCardTitle() != order[t]) continue;
      const QString name = FilePartOf(doc->GetPathName());
      list->Remove(name);
      list->Add(name, true);
    }
  // Reopening the pages is what brings the windows and tabs into line with the changed list.
  m_app.ClosePages();
  m_app.OpenPages();
}

void CMainFrame::OnAbout() {
  CAboutDlg dlg(m_app.m_nVersionMajor, m_app.m_nVersionMinor, m_app.m_strVersionYears, this);
  if (m_ui.dialogs) m_ui.dialogs->Run(dlg);
}

bool CMainFrame::ShowActiveDialogHelp() {
  QWidget* active = QApplication::activeModalWidget();
  // A modal dialog is looked for first, since it blocks the other windows; failing that, the
  // active window counts if it is a dialog.
  if (!active) active = QApplication::activeWindow();
  auto* dialog = qobject_cast<QDialog*>(active);
  if (!dialog) return false;
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->property(kHelpButtonProperty).toBool()) {
      // Clicking the marked button runs whatever the dialog has connected to it, so F1 and the
      // button open the same page.
      b->click();
      return true;
    }
  return false;
}

void CMainFrame::HelpFinder(const QString& file) {
  if (m_ui.help) m_ui.help->Show(file, 0);
}

void CMainFrame::CardProperties(CChildWnd* child) {
  if (!child || !child->Document()) return;
  CPropDoc* doc = child->Document();
  CCardPropDlg dlg({doc->GetCardTitle(), doc->m_colorTitle, doc->m_colorPage}, m_ui, m_app.m_strHelpDefault, this);
  if (!m_ui.dialogs || m_ui.dialogs->Run(dlg) != QDialog::Accepted) return;
  // Inside the frame the bare name means this method, so the struct has to be named with its
  // namespace.
  const vx::launcher::CardProperties p = dlg.Properties();
  doc->SetCardTitle(p.description);
  const auto& kids = m_arrCardWindows;
  const auto it = std::find(kids.begin(), kids.end(), child);
  // SetCurrentTabText works on the current tab, so the text is changed only if that tab belongs to
  // `child`; otherwise another card's tab would be renamed.
  if (it != kids.end() && Tabs() && Tabs()->CurrentIndex() == it - kids.begin()) Tabs()->SetCurrentTabText(p.description);
  doc->m_colorTitle = p.tabColor;
  doc->m_colorPage = p.pageColor;
  // Title and colours are already in the document at this point, so the saved file and the
  // repainted view both show the new values.
  doc->DoSave(doc->GetPathName(), true);
  child->View()->OnUpdate();
  doc->SetTitle(p.description);
}

// --- LauncherWindows ---------------------------------------------------------

LauncherWindows::LauncherWindows(LauncherServices& services, const UiServices& ui)
    : m_services(services), m_ui(ui), m_login(services, ui) {}

// The callback and the pointers in the result refer to this object, which must therefore outlive
// their use.
LauncherUi LauncherWindows::Ui() {
  LauncherUi ui;
  ui.createFrame = [this]() -> std::unique_ptr<LauncherFrame> {
    CLauncherApp* app = CLauncherApp::Instance();
    if (!app) return nullptr;
    auto f = std::make_unique<CMainFrame>(*app, m_ui, &m_login);
    // Ownership goes to the caller with the unique_ptr; this plain pointer is kept only to reach
    // the frame when card windows are created or removed.
    m_frame = f.get();
    return f;
  };
  ui.cardWindows = this;
  ui.login = &m_login;
  ui.cardProperties = this;
  return ui;
}

CardWindow* LauncherWindows::CreateCardWindow(CPropDoc& doc) {
  // A card window is built on the frame and its client area, so the result is null until the frame
  // has been created.
  if (!m_frame) return nullptr;
  return new CChildWnd(doc, *m_frame, &m_frame->Client());
}

void LauncherWindows::DestroyCardWindow(CardWindow* window) {
  auto* w = dynamic_cast<CChildWnd*>(window);
  if (!w) return;
  if (m_frame) {
    const auto& kids = m_frame->Children();
    const auto it = std::find(kids.begin(), kids.end(), w);
    // The window leaves the frame's list before it is deleted, so the frame never walks over a
    // dead pointer.
    if (it != kids.end()) m_frame->RemoveCardWindow(static_cast<int>(it - kids.begin()));
  }
  w->hide();
  // Deletion waits until control is back in the event loop, so a window can be destroyed from
  // within one of its own handlers; hiding it makes it vanish at once.
  w->deleteLater();
}

bool LauncherWindows::Run(CardProperties& props) {
  CCardPropDlg dlg(props, m_ui, CLauncherApp::Instance() ? CLauncherApp::Instance()->m_strHelpDefault : QString(),
                   m_frame);
  if (!m_ui.dialogs || m_ui.dialogs->Run(dlg) != QDialog::Accepted) return false;
  // The caller's values are replaced only after the dialog was accepted; on cancel, or without a
  // dialog runner, they stay as they were.
  props = dlg.Properties();
  return true;
}

}  // namespace vx::launcher
