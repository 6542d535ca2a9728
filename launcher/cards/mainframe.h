// The launcher's main window with its menus, toolbar, product bar, status
// bar and card area; the application's commands (groups, card order, help,
// login); and the windows' set-up for the application object.
#pragma once

#include <QMainWindow>
#include <QToolBar>

#include <map>

#include "launcher/cards/cardwindows.h"
#include "launcher/login.h"

class QAction;
class QLabel;
class QMenu;

namespace vx::launcher {

// A toolbar whose buttons carry command numbers and follow the route's states.
class CMyToolBar : public QToolBar {
 public:
  CMyToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}
  // Loads bar 163, 164 or 165 with its buttons; false when it has none.
  bool LoadFlatToolBar(int id, const std::function<void(unsigned)>& run);
  void OnUpdateCmdUI(const CommandRoute& route);
  QAction* Button(unsigned id) const;
  std::vector<unsigned> Commands() const;
};

class CMainFrame : public QMainWindow, public LauncherFrame, public CommandTarget {
 public:
  CMainFrame(CLauncherApp& app, const UiServices& ui, CUserLogin* login);
  ~CMainFrame() override;

  // LauncherFrame.
  std::vector<CardWindow*> CardWindows() const override;
  CardWindow* ActiveCardWindow() const override { return m_pActive; }
  void AddCardWindow(CardWindow* window) override;
  void ActivateCard(const QString& path) override;
  void ResetTabs() override;
  void SelectLastTab() override;
  void SetTitle(const QString& title) override { setWindowTitle(title); }
  void ShowWithSavedPlacement(int showCommand) override;
  void ShowAndActivate() override;
  void ComeForward() override;
  bool BigBar() const override { return m_bBigBar; }
  void SetToolbarMenuText(const QString& text) override;
  void InsertProductMenu(int group) override;

  bool OnCmdMsg(unsigned id, CommandState* state) override;

  // The route from the active view to the application.
  CommandRoute Route() const;
  CommandState UpdateCommand(unsigned id) const { return Route().Update(id); }
  // Runs a command as a menu item, button or accelerator does: never when disabled.
  bool Execute(unsigned id);
  // The idle pass: the bars' buttons follow their commands' states.
  void UpdateCommandUI();
  // The status bar's UF, NUM and RF panes follow the keyboard's lock lamps.
  void UpdateIndicators();

  void SelectCard(int index);
  void RemoveCardWindow(int index);
  void RecalcLayout();
  CChildWnd* ActiveChild() const { return m_pActive; }
  CTabMdiClient& Client() { return *m_pClient; }
  CTabCtrl* Tabs() const { return m_pClient->Tabs(); }
  const std::vector<CChildWnd*>& Children() const { return m_arrCardWindows; }
  void ClearTabsCreated() { m_bTabsCreated = false; }
  CLauncherApp& App() const { return m_app; }
  const UiServices& Ui() const { return m_ui; }
  LauncherServices& Services() const { return m_app.Services(); }
  CMyToolBar* ToolBar() const { return m_pToolBar; }
  CMyToolBar* ProductBar() const { return m_pProductBar; }
  // The menu bar as shown: 128 or 129, and its top-level titles.
  int MenuId() const { return m_nMenu; }
  QStringList MenuTitles() const;
  QMenu* Popup(const QString& title) const;
  bool AlwaysOnTop() const { return m_bAlwaysOnTop; }

  // Commands of the frame.
  void OnToggleBigBar();
  void OnAlwaysOnTop();
  // Commands of the application (groups, card order, help, login).
  void OnGroupButton(int group);
  void SwitchProduct(int group);
  void OnCardOrder();
  void OnAbout();
  void HelpFinder(const QString& file);
  // F1: the help of the active dialog at its context; false when no dialog
  // with a help button is active.
  bool ShowActiveDialogHelp();
  // The card-properties dialog of the active card (views and tabs).
  void CardProperties(CChildWnd* child);

 protected:
  void closeEvent(QCloseEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void ShowMenu(int id);
  void FillWindowMenu();
  void WriteWindowPos();
  bool ReadWindowPos(int& flags, int& show, QRect& normal) const;
  void LoadToolBar();
  QAction* Item(QMenu* menu, unsigned id, const QString& text, const QString& status = {});

  CLauncherApp& m_app;
  UiServices m_ui;
  CUserLogin* m_login;
  bool m_bBigBar = false;
  bool m_bAlwaysOnTop = false;
  bool m_bTabsCreated = false;
  int m_nMenu = 128;
  int m_nProductMenu = -1;
  CMyToolBar* m_pToolBar = nullptr;
  CMyToolBar* m_pProductBar = nullptr;
  CTabMdiClient* m_pClient = nullptr;
  std::vector<CChildWnd*> m_arrCardWindows;
  CChildWnd* m_pActive = nullptr;
  std::map<QString, QMenu*> m_menus;  // top-level pop-ups by title
  std::vector<QMenu*> m_products;     // menu 161
  std::vector<QAction*> m_items;      // every menu item, carrying its command
  QAction* m_pBigBarItem = nullptr;
  QLabel* m_indicators[3] = {};
};

// The windows for the application object: frame, card windows, login and
// the card-properties dialog.
class LauncherWindows : public CardWindowFactory, public CardPropertiesDialog {
 public:
  LauncherWindows(LauncherServices& services, const UiServices& ui);
  LauncherUi Ui();
  CardWindow* CreateCardWindow(CPropDoc& doc) override;
  void DestroyCardWindow(CardWindow* window) override;
  bool Run(CardProperties& props) override;
  CMainFrame* Frame() const { return m_frame; }
  CUserLogin& Login() { return m_login; }

 private:
  LauncherServices& m_services;
  UiServices m_ui;
  CUserLogin m_login;
  CMainFrame* m_frame = nullptr;
};

}  // namespace vx::launcher
