// A layered window on a memory display of the test's own, with the manual
// clock, and layers that paint a solid colour and record what reaches them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "QimbaGenericBitmap.h"
#include "QimbaLayer.h"
#include "QimbaLayerCtrl.h"
#include "QimbaDlg.h"
#include "QimbaRealWnd.h"
#include "QimbaRealWndData.h"
#include "host/display/DisplayTestSupport.h"
#include "inner/MVBmpData.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "qhost/hostctl.h"
#include "support/LogCapture.h"

namespace layeredwnd {

// Every call a layer got, "name:event", in order.
extern std::vector<std::string> g_events;

// A layer (or dialog) that paints its rectangle in one colour and records
// every call it gets.
template <class TBase>
class CPaintLayerOf : public TBase {
 public:
  // Fills only the part of the layer that lies inside rcDraw, so pixels outside the area being
  // redrawn keep their colour. The count rises even when the two do not meet.
  void OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) override {
    RECT rc;
    this->GetWindowRect(&rc);
    RECT rcFill;
    if (::IntersectRect(&rcFill, &rc, &rcDraw)) pWndBitmap->FillColor(m_crFill, &rcFill);
    ++m_nDraws;
  }
  void OnLButtonDown(UINT, POINT pt) override { Event("down", pt); }
  void OnLButtonUp(UINT, POINT pt) override { Event("up", pt); }
  void OnMouseMove(UINT, POINT pt) override { Event("move", pt); }
  void OnLButtonDblClk(UINT, POINT pt) override { Event("dblclk", pt); }
  // Events without a point put their number in x: key 13 is recorded as "keydown(13,0)".
  void OnKeyDown(UINT nChar, UINT, UINT) override { Event("keydown", {(LONG)nChar, 0}); }
  void OnKeyUp(UINT nChar, UINT, UINT) override { Event("keyup", {(LONG)nChar, 0}); }
  void OnTimer(UINT nIDEvent) override { Event("timer", {(LONG)nIDEvent, 0}); }
  void OnCaptureLost() override { Event("lost", {0, 0}); }
  // Records the message number as x and wParam as y, both narrowed to LONG; lParam is not
  // recorded.
  LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM) override {
    Event("msg", {(LONG)nMsg, (LONG)wParam});
    return m_lResult;
  }

  COLORREF m_crFill = RGB(0, 0, 0);
  // The answer OnMessage gives; a test sets it before the message is sent.
  LRESULT m_lResult = 0;
  int m_nDraws = 0;

 protected:
  // Layer "a" pressed at (3,4) adds "a:down(3,4)". The name is narrowed unit by unit, so only
  // ASCII names come out readable.
  void Event(const char* pName, POINT pt) {
    std::string str;
    for (const WCHAR* p = this->GetName(); NULL != p && *p; ++p) str += (char)*p;
    g_events.push_back(str + ":" + pName + "(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")");
  }
};

// Add has the layer control make this class from its name as text, which is why it carries the
// dynamic creation macro.
class CPaintLayer : public CPaintLayerOf<CQimbaLayer> {
  QIMBA_DYNCREATE_BEGIN(CPaintLayer, CQimbaLayer)
};

// The children of the root are dialogs.
class CPaintDlg : public CPaintLayerOf<CQimbaDlg> {
  QIMBA_DYNCREATE_BEGIN(CPaintDlg, CQimbaDlg)
};

class LayeredWndTest : public ::testing::Test {
 protected:
  // The event list is global and would otherwise still hold the entries of the test before.
  LayeredWndTest() : m_display("memory", "120x80x16") { g_events.clear(); }

  void SetUp() override {
    ASSERT_TRUE(m_log.IsOpen());
    MvGetGVar()->GetGlobalData()->SetInstanceHandle(GetModuleHandleW(NULL));
    // From here the clock stands at 1000 until a test moves it, so timers do not depend on how
    // fast the test runs.
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(1000);
    m_pWnd = new CQimbaRealWnd;
    // Left, top, right, bottom: 40 wide and 30 high, the size given to the dialog and the
    // background below.
    RECT rc = {10, 10, 50, 40};
    ASSERT_TRUE(m_pWnd->CreateModeless(WS_VISIBLE, &rc, NULL));
    CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
    // Made with new and not by CreateLayer, so the control, the ID, the name and the place under
    // the root are set by hand.
    m_pDlg = new CPaintDlg;
    m_pDlg->SetLayerCtrl(pCtrl);
    pCtrl->InitLayerInfo(m_pDlg, TEXT("dlg"));
    pCtrl->RootLayer()->AppendChild(m_pDlg);
    m_pDlg->MoveLayer(0, 0, 40, 30, FALSE);
    m_pDlg->SetLayerNoInput(TRUE);
    m_pDlg->SetLayerContainer(TRUE);
    // A container draws nothing itself: the background is a layer of its own.
    m_pBg = Add(TEXT("bg"), 0, 0, 40, 30, RGB(0, 0, 255));
    m_pBg->SetLayerNoInput(TRUE);
    // The layer a spans 5 to 15 and b 10 to 20 on both axes, so they share the square from 10 to
    // 15, where a test can see which one is on top.
    m_pA = Add(TEXT("a"), 5, 5, 10, 10, RGB(255, 0, 0));
    m_pB = Add(TEXT("b"), 10, 10, 10, 10, RGB(0, 255, 0));
    // Handles what creating the window queued, then moves the log mark, so a test's first
    // NewMessages holds only its own lines.
    Drain();
    m_log.NewMessages();
  }

  void TearDown() override {
    // Still NULL when an assertion in SetUp stopped before the window was made.
    if (NULL != m_pWnd) {
      CQimbaLayerCtrl* pCtrl = m_pWnd->GetLayerCtrl();
      // Capture is given up before the layers are deleted, so it cannot name a deleted layer.
      if (NULL != m_pWnd->GetCapture()) m_pWnd->GetCapture()->ReleaseCapture();
      // The loop takes the last child until none is left, so it relies on DeleteLayer unlinking
      // the layer from the root.
      CQimbaLayer* pRoot = pCtrl->RootLayer();
      while (NULL != pRoot->GetLastChild()) pCtrl->DeleteLayer(pRoot->GetLastChild());
      // A test may have destroyed the window already; the object is deleted in either case.
      if (IsWindow(m_pWnd->m_hWnd)) m_pWnd->DestroyWindow();
      delete m_pWnd;
    }
    // Messages left over are removed without being dispatched, so that they do not reach the next
    // test on this thread.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
    qhost::use_manual_clock(false);
  }

  // The cast holds because the class asked for by name is CPaintLayer. Both lists are rebuilt
  // last, once the layer has its rectangle.
  CPaintLayer* Add(const WCHAR* pName, int x, int y, int cx, int cy, COLORREF cr) {
    CPaintLayer* p = static_cast<CPaintLayer*>(m_pWnd->GetLayerCtrl()->CreateLayer(m_pDlg, TEXT("CPaintLayer"), pName));
    EXPECT_NE(nullptr, p);
    p->MoveLayer(x, y, cx, cy, FALSE);
    p->m_crFill = cr;
    m_pWnd->GetLayerCtrl()->ReBuildDrawList();
    m_pWnd->GetLayerCtrl()->ReBuildInputList();
    return p;
  }

  // Dispatches everything queued, timers included.
  static void Drain() {
    // Messages posted by the handlers themselves are dispatched too, since the loop ends only at
    // an empty queue.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }


 public:
  // The pixel of the display under the window's client point.
  COLORREF Screen(int x, int y) {
    // With the client area starting at (10,10), point (5,5) reads display pixel (15,15).
    POINT pt = {x, y};
    ClientToScreen(m_pWnd->m_hWnd, &pt);
    HDC hdc = GetDC(NULL);
    COLORREF cr = GetPixel(hdc, pt.x, pt.y);
    ReleaseDC(NULL, hdc);
    return cr;
  }


 protected:
  // Calls the window procedure directly, without the queue. MK_LBUTTON is set for every message,
  // button-up and plain moves included.
  void Send(UINT nMsg, int x, int y) { SendMessageW(m_pWnd->m_hWnd, nMsg, MK_LBUTTON, MAKELPARAM(x, y)); }

  // Declared first, so it is destroyed last, after the log capture.
  displaytest::ScopedDisplay m_display;
  qtest::LogCapture m_log;
  CQimbaRealWnd* m_pWnd = NULL;
  CPaintDlg* m_pDlg = NULL;
  CPaintLayer* m_pBg = NULL;
  CPaintLayer* m_pA = NULL;
  CPaintLayer* m_pB = NULL;
};

// Matches part of an entry: "down" also finds "a:keydown(13,0)".
inline bool Contains(const std::vector<std::string>& v, const std::string& s) {
  for (const std::string& m : v)
    if (m.find(s) != std::string::npos) return true;
  return false;
}

}  // namespace layeredwnd
