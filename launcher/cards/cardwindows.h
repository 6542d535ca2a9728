// The card windows: the tab strip CTabCtrl, the card area CTabMdiClient that
// holds the strip and the card windows, the card window CChildWnd and its
// view CPropView.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QWidget>

#include "launcher/cards/framework.h"
#include "launcher/cards/tablayout.h"

namespace vx::launcher {

class CMainFrame;
class CChildWnd;

// Tab i stands for the frame's i-th card window. Adding or removing a tab changes nothing but the
// strip, so the caller has to keep the windows in the same order.
class CTabCtrl : public QWidget {
 public:
  CTabCtrl(CMainFrame& frame, QWidget* parent);
  void AddTab(const QString& text);
  void InsertTab(const QString& text);
  void RemoveTab(int index);
  void SetCurrentTabText(const QString& text);
  bool SelectTab(int index);
  void Step(bool forward);
  void Layout(int anchor);
  void EnsureVisible(int index);
  void DeleteCard();
  int HitTest(QPoint pt) const;
  // Also 0 when there are no tabs; check Count() before using it as an index.
  int CurrentIndex() const { return m_nCurrent; }
  int Count() const { return static_cast<int>(m_tabs.size()); }
  const std::vector<TabGeometry>& Tabs() const { return m_tabs; }
  // The height found by the last Layout, which height() may not have reached yet.
  int StripHeight() const { return m_nHeight; }
  // The tab texts in order.
  QStringList Texts() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  // The focus frame is part of the painting, so it has to be redrawn when the focus comes or goes.
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }
  bool event(QEvent* e) override;

 private:
  void DrawTab(QPainter& p, const TabGeometry& tab, const QFont& font, QColor colour, bool current);
  void Click(QPoint pt);
  CMainFrame& m_frame;
  // The rectangles are valid only after a Layout that followed the last change of tabs, texts or
  // width.
  std::vector<TabGeometry> m_tabs;
  int m_nCurrent = 0, m_nAnchor = 0, m_nHeight = 23;
  // Set while resizeEvent runs, against its own resize().
  bool m_bInSize = false;
  QFont m_bold, m_light;
};

class CTabMdiClient : public QWidget {
 public:
  CTabMdiClient(CMainFrame& frame, QWidget* parent);
  void CreateTabs();
  void RecreateTabs();
  // RecreateTabs replaces the strip, so fetch this pointer again rather than keep it.
  CTabCtrl* Tabs() const { return m_pTabs; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  CMainFrame& m_frame;
  CTabCtrl* m_pTabs = nullptr;
};

// Holds the document by reference and does not own it; the document must live at least as long as
// the view.
class CPropView : public QAbstractScrollArea, public CommandTarget {
 public:
  CPropView(CPropDoc& doc, CMainFrame& frame, CChildWnd* parent);
  CPropDoc* GetDocument() const { return &m_doc; }
  // A borrowed copy of the document's pointer of the same name. Fetch it again after each call
  // that deletes an item or moves the focus.
  CItemInfo* m_pFocusItem = nullptr;

  void OnInitialUpdate();
  void OnUpdate();
  void SetLayoutSize();
  bool OnCmdMsg(unsigned id, CommandState* state) override;

  // Commands.
  void OnFileNew();
  void OnProperties();
  void OnArrangeItems();
  void OnRunItem();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnEditDelete();
  void OnRunAtStart();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override { viewport()->update(); }
  // The base class leaves moving the contents to this override; here the page is simply painted
  // again at the new offset.
  void scrollContentsBy(int, int) override { viewport()->update(); }

 private:
  QPoint PagePos(QPoint viewPos) const;
  bool HasFocus() const;
  CPropDoc& m_doc;
  CMainFrame& m_frame;
};

// Joins the frame's side of a card, through CardWindow, to the view that does the work.
class CChildWnd : public QWidget, public CardWindow {
 public:
  CChildWnd(CPropDoc& doc, CMainFrame& frame, QWidget* parent);
  CPropDoc* Document() const override { return m_pView->GetDocument(); }
  void SetTitle(const QString& title) override { m_strTitle = title; }
  void InitialUpdate(bool makeVisible) override;
  void ArrangeItems() override { m_pView->OnArrangeItems(); }
  QString Title() const { return m_strTitle; }
  CPropView* View() const { return m_pView; }
  // Places the strip and this window in the card area.
  void FitToClient();

 private:
  CMainFrame& m_frame;
  // A child widget, deleted by Qt together with this window.
  CPropView* m_pView;
  QString m_strTitle;
};

}  // namespace vx::launcher
