// Headless stand-ins of the launcher's windows: the main frame, the login
// and the card-properties dialog, recording what the core asked of them.
#pragma once

#include <QStringList>

#include <algorithm>
#include <deque>

#include "launcher/frame.h"
#include "launcher/launcherapp.h"

namespace vx::launcher::testing {

// Cards are held as raw pointers that this class never deletes, so the test must keep them alive
// for as long as it asks for titles.
class StandInFrame : public LauncherFrame {
 public:
  std::vector<CardWindow*> CardWindows() const override { return cards; }
  CardWindow* ActiveCardWindow() const override { return active; }
  void AddCardWindow(CardWindow* w) override {
    // Dropping null here keeps the list free of it, which the loops below rely on when they
    // dereference each entry.
    if (!w) return;
    cards.push_back(w);
    active = w;
  }
  void ActivateCard(const QString& path) override {
    // The loop runs to the end, so of two cards with the same path the later one becomes active.
    // Without a match the active card stays as it was.
    for (CardWindow* w : cards)
      if (w->Document() && SameName(w->Document()->GetPathName(), path)) active = w;
  }
  void ResetTabs() override {
    cards.clear();
    active = nullptr;
    ++tabResets;
  }
  void SelectLastTab() override { active = cards.empty() ? nullptr : cards.back(); }
  void SetTitle(const QString& t) override { title = t; }
  void ShowWithSavedPlacement(int cmd) override { showCommand = cmd; }
  void ShowAndActivate() override { shown = true; }
  void ComeForward() override { ++comeForward; }
  bool BigBar() const override { return bigBar; }
  void SetToolbarMenuText(const QString& t) override { toolbarMenuText = t; }
  void InsertProductMenu(int group) override { productMenu = group; }

  // The titles of the open cards in tab order.
  QStringList Titles() const {
    QStringList t;
    // Each listed card needs a document by now, whereas ActivateCard also copes with cards that
    // have none.
    for (CardWindow* w : cards) t << w->Document()->GetCardTitle();
    return t;
  }
  QString ActiveTitle() const { return active ? active->Document()->GetCardTitle() : QString(); }

  std::vector<CardWindow*> cards;
  CardWindow* active = nullptr;
  QString title, toolbarMenuText;
  // The -1 values tell "not called yet" apart from a call that passed 0.
  int showCommand = -1, productMenu = -1, tabResets = 0, comeForward = 0;
  bool shown = false, bigBar = false;
};

class StandInLogin : public LoginService {
 public:
  bool Login(CLauncherApp& app) override {
    ++asked;
    // A refused login still counts in asked but leaves the app's user name untouched.
    if (succeed) app.m_strUserName = user;
    return succeed;
  }
  bool ComeForward() override { return false; }
  bool succeed = true;
  QString user = "user1";
  int asked = 0;
};

class StandInCardDialog : public CardPropertiesDialog {
 public:
  bool Run(CardProperties& props) override {
    // An empty queue acts as a cancelled dialog: props stay unchanged. Each expected dialog uses
    // up one queued answer, front first.
    if (answers.empty()) return false;
    props = answers.front();
    answers.pop_front();
    return true;
  }
  std::deque<CardProperties> answers;
};

}  // namespace vx::launcher::testing
