// What the launcher's core asks of its windows. The main frame, the card
// windows, the login and the card-properties dialog implement these; the
// core's tests use headless stand-ins.
#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vx::launcher {

class CPropDoc;
class CLauncherApp;

// One card's child window with its view.
class CardWindow {
 public:
  virtual ~CardWindow() = default;
  virtual CPropDoc* Document() const = 0;
  virtual void SetTitle(const QString& title) = 0;
  // The framework's initial update: the view takes the document, the window shows.
  virtual void InitialUpdate(bool makeVisible) = 0;
  // The card view's arrange command (arranges, marks modified, redraws).
  virtual void ArrangeItems() = 0;
};

// Makes and destroys the child window of a card for CPropDocTemplate.
class CardWindowFactory {
 public:
  virtual ~CardWindowFactory() = default;
  // nullptr when the window cannot be made.
  virtual CardWindow* CreateCardWindow(CPropDoc& doc) = 0;
  virtual void DestroyCardWindow(CardWindow* window) = 0;
};

// The main frame with its card tabs.
class LauncherFrame {
 public:
  virtual ~LauncherFrame() = default;
  // The card windows in tab order, and the active one (or nullptr).
  virtual std::vector<CardWindow*> CardWindows() const = 0;
  virtual CardWindow* ActiveCardWindow() const = 0;
  virtual void AddCardWindow(CardWindow* window) = 0;
  // Activates the card whose document's path is `path` (name comparison).
  virtual void ActivateCard(const QString& path) = 0;
  // Empties the card-window list and makes a fresh tab strip.
  virtual void ResetTabs() = 0;
  virtual void SelectLastTab() = 0;
  virtual void SetTitle(const QString& title) = 0;
  // Shows the frame with its saved placement and the given show command.
  virtual void ShowWithSavedPlacement(int showCommand) = 0;
  virtual void ShowAndActivate() = 0;
  // Brings the frame forward and restores it when it is minimised.
  virtual void ComeForward() = 0;
  virtual bool BigBar() const = 0;
  // The text of the toolbar-size item (32798) of the view menu.
  virtual void SetToolbarMenuText(const QString& text) = 0;
  // Puts the product menu of `group` into the menu bar.
  virtual void InsertProductMenu(int group) = 0;
};

// The login at start (rights-management group).
class LoginService {
 public:
  virtual ~LoginService() = default;
  virtual bool Login(CLauncherApp& app) = 0;
  // Brings the login dialog forward, when it is shown; false when it is not.
  virtual bool ComeForward() = 0;
};

struct CardProperties {
  QString description;
  QColor tabColor, pageColor;
};

// The card-properties dialog of the new-card command.
class CardPropertiesDialog {
 public:
  virtual ~CardPropertiesDialog() = default;
  // True for OK; the dialog fills `props`.
  virtual bool Run(CardProperties& props) = 0;
};

struct LauncherUi {
  std::function<std::unique_ptr<LauncherFrame>()> createFrame;  // nullptr result: failed
  CardWindowFactory* cardWindows = nullptr;
  LoginService* login = nullptr;
  CardPropertiesDialog* cardProperties = nullptr;
};

}  // namespace vx::launcher
