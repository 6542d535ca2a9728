/*
 * Runs the card area: a strip of tabs over the view of the current card. A click or key on the
 * strip settles a tab index, which the strip hands to the frame's SelectCard; a click or key in a
 * view settles the document's focus item, which the view copies for its commands. Tab i and the
 * frame's child window i must stand for the same card, because painting and deleting look up one
 * by the index of the other. Geometry is worked out in two steps: Layout gives the tabs their
 * rectangles, then FitToClient puts strip and card into the area.
 */
#include "launcher/cards/cardwindows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "launcher/cards/dialogs.h"
#include "launcher/cards/mainframe.h"
#include "launcher/names.h"
#include "launcher/strings.h"

namespace vx::launcher {
namespace {

// Rect excludes its right and bottom edge while a QRect built from two points includes them, hence
// the -1: {0, 0, 100, 23} gives a QRect 100 wide and 23 high.
QRect ToQ(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

}  // namespace

// --- CTabCtrl --------------------------------------------------------------

CTabCtrl::CTabCtrl(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
  setObjectName(QStringLiteral("tabs"));
  setFocusPolicy(Qt::StrongFocus);
  // Layout measures all tabs in bold although only the current one is drawn so; a tab therefore
  // needs no new rectangle when it becomes current.
  m_bold = QApplication::font();
  m_bold.setWeight(QFont::Bold);
  m_light = QApplication::font();
  m_light.setWeight(QFont::Light);
  setAutoFillBackground(true);
}

QStringList CTabCtrl::Texts() const {
  QStringList t;
  for (const TabGeometry& g : m_tabs) t << g.text;
  return t;
}

// A new tab has an empty rectangle, which paintEvent skips, until the next Layout.
void CTabCtrl::AddTab(const QString& text) { m_tabs.push_back({text, {}, {}, -1}); }
// The current index is not moved along: with index 2 current, the same 2 afterwards names the tab
// that was at 1, so the caller has to select again.
void CTabCtrl::InsertTab(const QString& text) { m_tabs.insert(m_tabs.begin(), {text, {}, {}, -1}); }

// Indexes out of range are ignored. Removing the last tab resets the index to 0, tells the frame
// and hides the strip; no layout is made for an empty strip.
void CTabCtrl::RemoveTab(int index) {
  if (index < 0 || index >= Count()) return;
  m_tabs.erase(m_tabs.begin() + index);
  if (m_tabs.empty()) {
    m_nCurrent = 0;
    m_frame.ClearTabsCreated();
    hide();
    return;
  }
  // Count() is already the reduced number here, since the erase came first.
  m_nCurrent = IndexAfterRemove(m_nCurrent, index, Count());
  Layout(0);
  update();
}

// The index is 0 on an empty strip, so the test keeps this from writing past the end. The tab's
// width stays as it was until the next Layout.
void CTabCtrl::SetCurrentTabText(const QString& text) {
  if (m_nCurrent < Count()) m_tabs[m_nCurrent].text = text;
  update();
}

// Returns false only for an index out of range, and true also when the tab was current already.
// The frame is not told; Step and Click call SelectCard themselves.
bool CTabCtrl::SelectTab(int index) {
  if (index < 0 || index >= Count()) return false;
  if (index != m_nCurrent) {
    m_nCurrent = index;
    update();
  }
  const TabGeometry& t = m_tabs[m_nCurrent];
  // A tab that is shown whole stays where it is; one without a rectangle or with a torn edge
  // becomes the anchor of a new layout.
  if (!t.rect.IsEmpty() && !t.Truncated()) return true;
  EnsureVisible(m_nCurrent);
  return true;
}

void CTabCtrl::Step(bool forward) {
  if (m_tabs.empty()) return;
  const int next = StepIndex(Count(), m_nCurrent, forward);
  if (!SelectTab(next)) return;
  m_frame.SelectCard(m_nCurrent);
  // Taking the focus after the card change keeps it on the strip, so that the next arrow key steps
  // on.
  setFocus();
  update();
}

// LayoutTabs fills in the rectangles of m_tabs and returns the strip height. The anchor is kept
// for resizeEvent to repeat. The widget itself gets the new height only in resizeEvent.
void CTabCtrl::Layout(int anchor) {
  m_nAnchor = anchor;
  const QFontMetrics fm(m_bold);
  StripLayout l = LayoutTabs(m_tabs, width(), fm.boundingRect(QStringLiteral("M")).height(), anchor,
                             [&fm](const QString& s) { return fm.horizontalAdvance(s); });
  m_nHeight = std::max(l.height, 1);
  update();
}

void CTabCtrl::EnsureVisible(int index) { Layout(index); }

// Gives -1 when no tab lies under the point. The answer is as fresh as the last Layout.
int CTabCtrl::HitTest(QPoint pt) const {
  for (int i = 0; i < Count(); ++i)
    if (m_tabs[i].rect.Contains(pt.x(), pt.y())) return i;
  return -1;
}

// The resize() below brings another resizeEvent while this one still runs; m_bInSize makes that
// inner call return at once. EnsureVisible comes last, so the current tab ends up as the anchor
// after each resize.
void CTabCtrl::resizeEvent(QResizeEvent*) {
  if (m_bInSize) return;
  m_bInSize = true;
  Layout(m_nAnchor);
  EnsureVisible(m_nCurrent);
  if (height() != m_nHeight) resize(width(), m_nHeight);
  m_bInSize = false;
}

bool CTabCtrl::event(QEvent* e) {
  // The arrows and Tab belong to the strip, not to the focus chain.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // QWidget::event would spend Tab on moving the focus before keyPressEvent saw it, so the key
    // is passed on directly. Ctrl+Tab is left to the base class.
    if ((k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ControlModifier)) || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QWidget::event(e);
}

// The fill and the text stay within the tab's own rectangle; only the edge lines of the current
// tab reach beyond it.
void CTabCtrl::DrawTab(QPainter& p, const TabGeometry& tab, const QFont& font, QColor colour, bool current) {
  Rect r = tab.rect;
  p.fillRect(ToQ(r), colour);
  // The edge grows by 2 pixels on each side: {10, 2, 60, 22} becomes {8, 0, 62, 24}. It then
  // overlaps the neighbours, which is why paintEvent draws this tab last.
  if (current) r = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
  const int L = r.left, T = r.top, R = r.right, B = r.bottom;
  p.setPen(Qt::white);
  p.drawPolyline(QPolygon({QPoint(L, B - 1), QPoint(L, T + 2), QPoint(L + 2, T), QPoint(R - 1, T)}));
  const QColor shadow = palette().color(QPalette::Dark), dark = palette().color(QPalette::ButtonText);
  p.setPen(shadow);
  if (!tab.Truncated()) {
    p.drawLine(QPoint(R - 1, T), QPoint(R - 1, B));
    p.setPen(dark);
    p.drawLine(QPoint(R, T + 2), QPoint(R, B));
  } else {
    // The right edge of a cut-off tab is drawn as strokes of 3 pixels, each shifted by
    // TornEdgeOffset. From T = 0 to B = 20 they start at 0, 3 and so on to 18, and the last one is
    // cut at 20.
    for (int y = T; y < B; y += 3) {
      const int o = TornEdgeOffset(y, T);
      p.drawLine(QPoint(R + o, y), QPoint(R + o, std::min(B, y + 3)));
    }
  }
  const QColor text = palette().color(QPalette::ButtonText);
  p.setPen(current ? text : DimmedTextColor(text));
  p.setFont(font);
  const QFontMetrics fm(font);
  // A cut-off tab centres its text in the width it would need, not in the width it has, so the
  // text starts where it would in the whole tab and the clip cuts its end. With 120 needed and a
  // text of 80, it starts 60 - 40 = 20 pixels from the left.
  const int w = tab.Truncated() ? tab.neededWidth : tab.rect.Width();
  const int x = w / 2 - fm.horizontalAdvance(tab.text) / 2 + tab.rect.left;
  const int y = r.Height() / 2 - fm.height() / 2 + r.top;
  p.save();
  p.setClipRect(ToQ(tab.rect));
  // drawText wants the baseline, while y is the top of the text line; the ascent makes up the
  // difference.
  p.drawText(QPoint(x, y + fm.ascent()), tab.text);
  p.restore();
}

void CTabCtrl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const auto cards = m_frame.Children();
  auto colourOf = [&](int i) {
    // A tab without a window or document of its own takes the button colour, so the strip can be
    // painted even while it has more tabs than the frame has windows.
    return i < static_cast<int>(cards.size()) && cards[i]->Document() ? cards[i]->Document()->m_colorTitle
                                                                      : palette().color(QPalette::Button);
  };
  for (int i = 0; i < Count(); ++i)
    if (i != m_nCurrent && !m_tabs[i].rect.IsEmpty()) DrawTab(p, m_tabs[i], m_light, colourOf(i), false);
  // An empty strip gives an empty rectangle, which switches off the current tab and the focus
  // frame below.
  const Rect cur = m_nCurrent < Count() ? m_tabs[m_nCurrent].rect : Rect{};
  if (!cur.IsEmpty()) DrawTab(p, m_tabs[m_nCurrent], m_bold, colourOf(m_nCurrent), true);
  p.setPen(Qt::white);
  const int y = height() - 1;
  for (auto [x0, x1] : BaselineSegments(cur, width())) p.drawLine(x0, y, x1, y);
  if (hasFocus() && !cur.IsEmpty()) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    // One pixel outside the tab's rectangle puts the focus frame just inside the enlarged edge.
    o.rect = ToQ(cur).adjusted(-1, -1, 1, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
  }
}

void CTabCtrl::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: Step(false); break;
    case Qt::Key_Right: Step(true); break;
    // Tab goes to the active card's view, whose own Tab key comes back to the strip.
    case Qt::Key_Tab:
      if (CChildWnd* c = m_frame.ActiveChild()) {
        c->View()->setFocus();
        c->View()->viewport()->update();
      }
      update();
      break;
    case Qt::Key_Delete: DeleteCard(); break;
    default: QWidget::keyPressEvent(e);
  }
}

// A click beside the tabs keeps the card but still takes the focus. The view is repainted because
// it draws its items according to whether it has the focus.
void CTabCtrl::Click(QPoint pt) {
  const int hit = HitTest(pt);
  if (hit >= 0 && SelectTab(hit)) m_frame.SelectCard(hit);
  setFocus();
  if (CChildWnd* c = m_frame.ActiveChild()) c->View()->viewport()->update();
  update();
}

void CTabCtrl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Click(e->position().toPoint());
}

void CTabCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Qt delivers the second press of a double click as this event instead of a press event, so the
  // selection is done here too. The properties opened with Alt are then those of the card just
  // selected.
  Click(e->position().toPoint());
  if ((e->modifiers() & Qt::AltModifier) && HitTest(e->position().toPoint()) >= 0)
    m_frame.CardProperties(m_frame.ActiveChild());
}

// CPropView::OnEditDelete also ends up here, so the focus test matters: nothing is deleted unless
// the strip itself has the focus. Without a prompter the card goes unasked.
void CTabCtrl::DeleteCard() {
  if (!hasFocus() || m_tabs.empty()) return;
  LauncherServices& sv = m_frame.Services();
  if (sv.prompter && sv.prompter->Show(IDS_DELETE_CARD, Buttons::YesNo) != IDYES) return;
  // Index and document are fetched before the window and the tab go, because RemoveTab changes
  // m_nCurrent. The document has to outlive its window: its path is still needed below, and it is
  // closed last.
  const int index = m_nCurrent;
  CChildWnd* child = m_frame.Children()[index];
  CPropDoc* doc = child->Document();
  m_frame.RemoveCardWindow(index);
  RemoveTab(index);
  const QString path = doc->GetPathName();
  const auto file = doc->CardPath(path);
  std::error_code ec;
  // With the error code this does not throw; if the file can't be removed, the list entry and the
  // document still go.
  std::filesystem::remove(file, ec);
  CLauncherApp& app = m_frame.App();
  if (CProfileStringList* list = app.GetPageList())
    app.RemoveListEntry(*list, FilePartOf(path));
  if (app.DocTemplate()) app.DocTemplate()->CloseDocument(doc);
  // The card at the strip's current index is shown.
  if (!m_tabs.empty()) m_frame.SelectCard(m_nCurrent);
  m_frame.RecalcLayout();
}

// --- CTabMdiClient -----------------------------------------------------------

CTabMdiClient::CTabMdiClient(CMainFrame& frame, QWidget* parent) : QWidget(parent), m_frame(frame) {
  setObjectName(QStringLiteral("mdiclient"));
  setAutoFillBackground(true);
  m_pTabs = new CTabCtrl(frame, this);
  m_pTabs->hide();
}

// The size set here is provisional: the strip's resizeEvent finds the height, and FitToClient the
// place and width.
void CTabMdiClient::CreateTabs() {
  if (!m_pTabs) m_pTabs = new CTabCtrl(m_frame, this);
  m_pTabs->setGeometry(0, 0, 100, 10);
  m_pTabs->show();
}

// The old strip dies at once with all its tabs, so pointers taken from Tabs() earlier are invalid
// afterwards. The new one is empty and hidden until CreateTabs.
void CTabMdiClient::RecreateTabs() {
  delete m_pTabs;
  m_pTabs = new CTabCtrl(m_frame, this);
  m_pTabs->hide();
}

void CTabMdiClient::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  // A hidden strip counts as 23 pixels high, the same value as in CChildWnd::FitToClient; the two
  // must agree or the frame would not surround the card.
  const int t = m_pTabs && m_pTabs->isVisible() ? m_pTabs->height() : 23;
  const Rect f = CardAreaFrame(width(), height(), t);
  const int l = f.left, tp = f.top, r = f.right, b = f.bottom;
  p.setPen(Qt::white);
  p.drawPolyline(QPolygon({QPoint(r - 1, tp - 1), QPoint(l, tp - 1), QPoint(l, b - 1)}));
  p.setPen(palette().color(QPalette::Dark));
  // This line shares the corners (l, b - 1) and (r - 1, tp - 1) with the white one; drawn later,
  // the dark colour wins there.
  p.drawPolyline(QPolygon({QPoint(l, b - 1), QPoint(r - 1, b - 1), QPoint(r - 1, tp - 1)}));
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawPolyline(QPolygon({QPoint(r, tp), QPoint(r, b), QPoint(l - 1, b)}));
}

void CTabMdiClient::resizeEvent(QResizeEvent*) { m_frame.RecalcLayout(); }

// --- CChildWnd ---------------------------------------------------------------

CChildWnd::CChildWnd(CPropDoc& doc, CMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_pView(new CPropView(doc, frame, this)) {
  setObjectName(QStringLiteral("card"));
  // A child hidden explicitly does not appear along with its parent; the card waits until it is
  // shown by a call of its own.
  hide();
}

void CChildWnd::InitialUpdate(bool makeVisible) {
  m_pView->OnInitialUpdate();
  if (makeVisible) FitToClient();
}

// Works in two passes, because the strip's new width can change its height: setGeometry runs its
// resizeEvent, which lays out the tabs again. If the strip goes from 23 to 40 pixels, the card
// rectangle is computed anew with 40; otherwise the first result holds.
void CChildWnd::FitToClient() {
  CTabCtrl* tabs = m_frame.Tabs();
  if (!tabs) return;
  CTabMdiClient& client = m_frame.Client();
  const int t = tabs->isVisible() ? tabs->height() : 23;
  // The qualified name reaches the free function; a plain FitToClient would find this member.
  const ClientFit fit = vx::launcher::FitToClient(client.width(), client.height(), t);
  tabs->setGeometry(fit.stripX, fit.stripY, std::max(1, fit.stripWidth), tabs->height());
  const int th = tabs->isVisible() ? tabs->height() : t;
  const ClientFit again = th == t ? fit : vx::launcher::FitToClient(client.width(), client.height(), th);
  setGeometry(ToQ(again.card));
  m_pView->setGeometry(rect());
}

// --- CPropView ---------------------------------------------------------------

CPropView::CPropView(CPropDoc& doc, CMainFrame& frame, CChildWnd* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_frame(frame) {
  setObjectName(QStringLiteral("view"));
  // A click takes the focus in mousePressEvent itself: the click that brings
  // the focus selects nothing.
  setFocusPolicy(Qt::TabFocus);
  setFrameShape(QFrame::NoFrame);
  // paintEvent fills the whole viewport with the page colour itself.
  viewport()->setAutoFillBackground(false);
}

bool CPropView::HasFocus() const { return hasFocus(); }

// Undoes the translation of paintEvent: scrolled down by 120, a click at (30, 10) means (30, 130)
// on the page.
QPoint CPropView::PagePos(QPoint v) const {
  return v + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CPropView::OnInitialUpdate() {
  OnUpdate();
  m_pFocusItem = m_doc.m_pFocusItem;
}

// The page size is written back to the document and is the starting point of the next call. A
// scroll range is the page minus the viewport, so a page of 900 in a viewport of 600 scrolls from
// 0 to 300, and one that fits does not scroll.
void CPropView::SetLayoutSize() {
  const Size2 page{m_doc.m_sizePage.width(), m_doc.m_sizePage.height()};
  const Size2 s = ViewLayoutSize(viewport()->width(), viewport()->height(), static_cast<int>(m_doc.m_items.size()), page);
  m_doc.m_sizePage = QSize(s.width, s.height);
  horizontalScrollBar()->setRange(0, std::max(0, s.width - viewport()->width()));
  verticalScrollBar()->setRange(0, std::max(0, s.height - viewport()->height()));
  horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

void CPropView::OnUpdate() {
  SetLayoutSize();
  viewport()->update();
}

void CPropView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  SetLayoutSize();
}

// Any way of giving the view the focus also activates its card, which the frame finds by the path
// name.
void CPropView::focusInEvent(QFocusEvent*) {
  m_frame.ActivateCard(m_doc.GetPathName());
  viewport()->update();
}

void CPropView::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // An invalid page colour stands for the button-face colour.
  p.fillRect(viewport()->rect(), m_doc.m_colorPage.isValid() ? m_doc.m_colorPage : ButtonFace());
  p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  p.setFont(QApplication::font());
  for (const auto& item : m_doc.m_items) item->Draw(p, HasFocus(), m_frame.Services().icons);
}

void CPropView::mousePressEvent(QMouseEvent* e) {
  if (!HasFocus()) {
    setFocus(Qt::MouseFocusReason);
    viewport()->update();
    return;  // nothing is selected by this click
  }
  // A click that hits no item leaves the view's focus item as it is and opens no menu.
  if (m_doc.SelectItemAt(PagePos(e->position().toPoint()))) {
    m_pFocusItem = m_doc.m_pFocusItem;
    viewport()->update();
    if (e->button() == Qt::RightButton) {
      QMenu menu(this);
      menu.setObjectName(QStringLiteral("menu139"));
      const std::pair<unsigned, const char*> items[] = {
          {ID_RUN_ITEM, "Ausfüh&ren..."}, {ID_EDIT_COPY, "&Kopieren"}, {ID_EDIT_CUT, "&Ausschneiden"},
          {ID_EDIT_PASTE, "E&infügen"},   {ID_EDIT_DELETE, "&Entfernen"}, {ID_PROPERTIES, "Eigensch&aften..."}};
      for (auto [id, text] : items) {
        QAction* a = menu.addAction(QString::fromUtf8(text));
        // The state is asked for after the selection has moved, so it holds for the item just
        // clicked.
        a->setEnabled(m_frame.UpdateCommand(id).enabled);
        connect(a, &QAction::triggered, this, [this, id] { m_frame.Execute(id); });
      }
      menu.exec(e->globalPosition().toPoint());
    }
  }
}

// A double click acts on the item under the pointer: the press before it may
// only have brought the focus (and selected nothing), so the item selected
// earlier is never the one run. On empty space nothing runs.
void CPropView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (!HasFocus()) setFocus(Qt::MouseFocusReason);
  const bool onItem = m_doc.SelectItemAt(PagePos(e->position().toPoint()));
  if (onItem) m_pFocusItem = m_doc.m_pFocusItem;
  viewport()->update();
  // Alt is tested before the run, so a double click with Alt never starts a program.
  if (e->modifiers() & Qt::AltModifier) return OnProperties();
  if (onItem && m_pFocusItem) m_pFocusItem->Run();
}

void CPropView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Tab:
      if (CTabCtrl* t = m_frame.Tabs()) t->setFocus();
      viewport()->update();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: OnRunItem(); break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      m_doc.MoveFocus(e->key());
      // The document moves the focus; the view must fetch the result, or its commands would act on
      // the item before.
      m_pFocusItem = m_doc.m_pFocusItem;
      if (m_pFocusItem) viewport()->update();
      break;
    case Qt::Key_Delete: OnEditDelete(); break;
    default: QAbstractScrollArea::keyPressEvent(e);
  }
}

// With a state this is a question and nothing is carried out; without one the command runs. True
// means the command belongs to the view, even if it then found nothing to do; false leaves it to
// others.
bool CPropView::OnCmdMsg(unsigned id, CommandState* state) {
  CLauncherApp& app = m_frame.App();
  const bool focus = HasFocus();
  // For a question this returns true without touching the state, so these commands keep whatever
  // the caller has set in it.
  auto run = [&](void (CPropView::*f)()) {
    if (!state) (this->*f)();
    return true;
  };
  switch (id) {
    case ID_FILE_NEW: return run(&CPropView::OnFileNew);
    case ID_PROPERTIES: return run(&CPropView::OnProperties);
    case ID_ARRANGE: return run(&CPropView::OnArrangeItems);
    case ID_EDIT_DELETE: return run(&CPropView::OnEditDelete);
    case ID_RUN_ITEM:
    case ID_EDIT_CUT:
    case ID_EDIT_COPY:
      if (state) {
        state->enabled = focus && m_pFocusItem;
        return true;
      }
      return run(id == ID_RUN_ITEM ? &CPropView::OnRunItem : id == ID_EDIT_CUT ? &CPropView::OnEditCut : &CPropView::OnEditCopy);
    case ID_EDIT_PASTE:
      if (state) {
        // Each group has a clipboard slot of its own; only that of the current group counts.
        state->enabled = focus && app.m_pClipboard[app.GetCurGroup()] != nullptr;
        return true;
      }
      return run(&CPropView::OnEditPaste);
    case ID_RUN_AT_START:
      if (state) {
        // Without a focus item or a start-up card the check mark is left as the caller set it.
        if (m_pFocusItem && app.GetStartupDoc()) state->checked = app.GetStartupDoc()->ContainsItem(m_pFocusItem);
        return true;
      }
      return run(&CPropView::OnRunAtStart);
    case ID_FILE_SAVE:
      if (!state) m_doc.DoSave(m_doc.GetPathName(), true);
      return true;
    default: return false;
  }
}

// Marks the document as modified even when no item moved. OnFileNew and OnEditPaste rely on this
// and set no flag of their own.
void CPropView::OnArrangeItems() {
  SetLayoutSize();
  m_doc.ArrangeItems();
  m_doc.SetModifiedFlag();
  OnUpdate();
}

void CPropView::OnRunItem() {
  if (m_pFocusItem) m_pFocusItem->Run();
}

// Two dialogs follow each other: the first chooses between card and program, the second asks for
// the program's values. Cancelling either leaves the card unchanged, and a missing dialog service
// counts as cancelling.
void CPropView::OnFileNew() {
  const UiServices& ui = m_frame.Ui();
  CLauncherApp& app = m_frame.App();
  CNewObjectDlg choose(ui.help, app.m_strHelpDefault, this);
  if (!ui.dialogs || ui.dialogs->Run(choose) != QDialog::Accepted) return;
  if (choose.Choice() == 1) return app.OnNewCard();
  CProgramPropDlg dlg(ProgramProps{}, m_frame.Services(), ui, app.m_strHelpDefault, app.m_strWinDir, this);
  if (dlg.DoModal() != QDialog::Accepted) return;
  const ProgramProps v = dlg.Props();
  m_pFocusItem = m_doc.AddNewItem(v.commandLine, v.description, v.workingDirectory, v.parameter, v.iconFile,
                                  v.iconNumber, v.b16Bit, v.separateMemory);
  OnArrangeItems();
}

void CPropView::OnProperties() {
  CLauncherApp& app = m_frame.App();
  const UiServices& ui = m_frame.Ui();
  // The item's properties are shown only while the view has the focus; otherwise the command means
  // the card.
  if (HasFocus() && m_pFocusItem) {
    CItemInfo& it = *m_pFocusItem;
    // The dialog works on a copy, and the item is written only after it was accepted, so Cancel
    // needs no undoing.
    ProgramProps p{it.m_strCommandLine, it.m_strDescription, it.m_strWorkingDirectory, it.m_strParameter,
                   it.m_strIconFile, static_cast<std::uint16_t>(it.m_nIconNumber), it.m_b16Bit, it.m_bSeparateMemory};
    CProgramPropDlg dlg(p, m_frame.Services(), ui, app.m_strHelpDefault, app.m_strWinDir, this);
    if (dlg.DoModal() != QDialog::Accepted) return;
    const ProgramProps v = dlg.Props();
    it.m_strCommandLine = v.commandLine;
    it.m_strDescription = v.description;
    it.m_strWorkingDirectory = v.workingDirectory;
    it.m_strParameter = v.parameter;
    it.m_strIconFile = v.iconFile;
    it.m_nIconNumber = v.iconNumber;
    it.m_b16Bit = v.b16Bit;
    it.m_bSeparateMemory = v.separateMemory;
    m_doc.SetModifiedFlag();
    viewport()->update();
    return;
  }
  // The constructor takes a CChildWnd as parent, which is what makes this cast valid.
  m_frame.CardProperties(static_cast<CChildWnd*>(parentWidget()));
}

void CPropView::OnEditCopy() {
  if (!m_pFocusItem) return;
  CLauncherApp& app = m_frame.App();
  // The slot owns a separate item, so the original may be deleted afterwards, as OnEditCut does.
  // What the group had there before is dropped.
  app.m_pClipboard[app.GetCurGroup()] = std::make_unique<CItemInfo>(*m_pFocusItem);
}

void CPropView::OnEditCut() {
  if (!m_pFocusItem) return;
  // The copy must come first, since DeleteFocusItem removes the item that m_pFocusItem points to;
  // the pointer is fetched again right after that.
  OnEditCopy();
  m_doc.DeleteFocusItem();
  m_pFocusItem = m_doc.m_pFocusItem;
  m_doc.SetModifiedFlag();
  OnArrangeItems();
}

void CPropView::OnEditPaste() {
  CLauncherApp& app = m_frame.App();
  auto& slot = app.m_pClipboard[app.GetCurGroup()];
  if (!slot) return;
  m_pFocusItem = m_doc.AddItemCopy(*slot);
  // The copy comes from an item that may belong to another card, so it is tied to this document.
  if (m_pFocusItem) m_pFocusItem->m_pDoc = &m_doc;
  OnArrangeItems();
  // Emptying the slot means that what was copied or cut can be pasted once.
  slot.reset();
}

void CPropView::OnEditDelete() {
  // The strip checks its own focus, so Delete in a focused view without an item removes nothing.
  if (!HasFocus() || !m_pFocusItem) {
    if (CTabCtrl* t = m_frame.Tabs()) t->DeleteCard();
    return;
  }
  LauncherServices& sv = m_frame.Services();
  if (sv.prompter && sv.prompter->Show(IDS_DELETE_ITEM, Buttons::YesNo) != IDYES) return;
  m_doc.DeleteFocusItem();
  m_pFocusItem = m_doc.m_pFocusItem;
  m_doc.SetModifiedFlag();
  OnArrangeItems();
}

// Works as a switch: an item already on the start-up card is taken off, any other is added. That
// card holds copies, so the item has to be found by a match and not by its pointer. Only the
// start-up document is marked as modified.
void CPropView::OnRunAtStart() {
  CPropDoc* start = m_frame.App().GetStartupDoc();
  if (!m_pFocusItem || !start) return;
  if (start->ContainsItem(m_pFocusItem)) start->RemoveMatchingItem(m_pFocusItem);
  else start->AddItemCopy(*m_pFocusItem);
  start->SetModifiedFlag();
}

}  // namespace vx::launcher
