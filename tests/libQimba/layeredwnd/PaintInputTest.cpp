// Painting the layer tree into the display, and input routed to the layers.
#include "support/LayeredWndFixture.h"
#include "support/BreakCatcher.h"

namespace layeredwnd {

namespace {

using Events = std::vector<std::string>;

// Expected colours pass through the same 16-bit storage as the display, so the precision lost
// there does not count as a difference.
COLORREF Stored(COLORREF cr) { return displaytest::as_stored(cr, 16); }

TEST_F(LayeredWndTest, PaintComposesTheTreeIntoTheDisplay) {
  // A null rectangle invalidates the whole client area, and UpdateWindow then paints before it
  // returns, so the display can be read straight away.
  InvalidateRect(m_pWnd->m_hWnd, NULL, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  EXPECT_EQ(Stored(RGB(0, 0, 255)), Screen(0, 0));
  EXPECT_EQ(Stored(RGB(255, 0, 0)), Screen(5, 5));
  // b lies over a where they overlap.
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(12, 12));
  // The last pixel of the 40 x 30 window, which shows that the composition reaches the far corner.
  EXPECT_EQ(Stored(RGB(0, 0, 255)), Screen(39, 29));
  CQimbaGenericBitmap* pWndBmp = m_pWnd->GetData()->m_pWndBitmap;
  ASSERT_TRUE(pWndBmp->IsLoaded());
  EXPECT_EQ(40, pWndBmp->GetWidth());
  EXPECT_EQ(30, pWndBmp->GetHeight());
  EXPECT_EQ(16, pWndBmp->GetBitsPixel());
}

TEST_F(LayeredWndTest, OnlyTheInvalidRectangleIsRecomposedAndCopied) {
  InvalidateRect(m_pWnd->m_hWnd, NULL, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  // The new fills invalidate nothing by themselves. White can therefore appear only where the
  // rectangle below causes a repaint.
  m_pA->m_crFill = RGB(255, 255, 255);
  m_pB->m_crFill = RGB(255, 255, 255);
  // Covers pixels 5 to 7 both ways. (9, 9) lies in the same layer but outside the rectangle and
  // must keep its old red, as (12, 12) must keep its green.
  RECT rc = {5, 5, 8, 8};
  InvalidateRect(m_pWnd->m_hWnd, &rc, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  EXPECT_EQ(Stored(RGB(255, 255, 255)), Screen(5, 5));
  EXPECT_EQ(Stored(RGB(255, 0, 0)), Screen(9, 9));
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(12, 12));
}

TEST_F(LayeredWndTest, AnEmptyPaintRectangleCreatesNoBitmap) {
  CQimbaRealWnd wnd;
  RECT rcWnd = {60, 10, 100, 40};
  ASSERT_TRUE(wnd.Create(0, &rcWnd, NULL));
  HDC hdc = GetDC(wnd.m_hWnd);
  // Left equals right, so the rectangle is empty although it is 7 rows high. OnPaint is called
  // directly to hand it exactly this rectangle.
  wnd.OnPaint(hdc, RECT{3, 3, 3, 10});
  ReleaseDC(wnd.m_hWnd, hdc);
  // The bitmap object exists from the start; what must be missing is its pixel data.
  EXPECT_FALSE(wnd.GetData()->m_pWndBitmap->IsLoaded());
  wnd.DestroyWindow();
}

TEST_F(LayeredWndTest, AResizedWindowGetsABitmapOfTheNewSize) {
  InvalidateRect(m_pWnd->m_hWnd, NULL, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  m_pWnd->MoveWindow(10, 10, 30, 20, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  EXPECT_EQ(30, m_pWnd->GetData()->m_pWndBitmap->GetWidth());
  EXPECT_EQ(20, m_pWnd->GetData()->m_pWndBitmap->GetHeight());
  // The caller owns the returned bitmap, hence the unique_ptr.
  std::unique_ptr<CQimbaGenericBitmap> pLast(m_pWnd->GetLastWndBmp());
  ASSERT_NE(nullptr, pLast);
  EXPECT_EQ(30, pLast->GetWidth());
}

TEST_F(LayeredWndTest, MouseGoesToTheTopmostInputLayerUnderThePoint) {
  struct Case {
    UINT nMsg;
    int x, y;
    const char* pExpected;  // null: dropped
  };
  // The points probe the edges of the layers: (10, 10) already belongs to b, (14, 9) is one row
  // above it and falls to a, and (19, 19) is still inside b while (20, 20) is outside. Events
  // carry window coordinates.
  const Case cases[] = {
      {WM_LBUTTONDOWN, 6, 6, "a:down(6,6)"},    {WM_LBUTTONDOWN, 12, 12, "b:down(12,12)"},
      {WM_LBUTTONUP, 19, 19, "b:up(19,19)"},    {WM_MOUSEMOVE, 14, 9, "a:move(14,9)"},
      {WM_LBUTTONDBLCLK, 10, 10, "b:dblclk(10,10)"},
      // Right and bottom edges are outside.
      {WM_LBUTTONUP, 20, 20, nullptr},          {WM_LBUTTONDOWN, 30, 2, nullptr},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a dropped message shows as an empty list.
    g_events.clear();
    Send(c.nMsg, c.x, c.y);
    if (c.pExpected) {
      EXPECT_EQ(Events{c.pExpected}, g_events) << c.x << "," << c.y;
    } else {
      EXPECT_TRUE(g_events.empty()) << c.x << "," << c.y;
    }
  }
}

TEST_F(LayeredWndTest, KeysGoToTheTopmostDialog) {
  SendMessageW(m_pWnd->m_hWnd, WM_KEYDOWN, 'Q', 1);
  SendMessageW(m_pWnd->m_hWnd, WM_KEYUP, 'Q', 1);
  // 81 is the key code of 'Q'.
  EXPECT_EQ((Events{"dlg:keydown(81,0)", "dlg:keyup(81,0)"}), g_events);
}

TEST_F(LayeredWndTest, TheCaptureLayerGetsTheMouseWhereverThePointerIs) {
  // SetCapture returns the layer that held the capture before, here none.
  EXPECT_EQ(nullptr, m_pA->SetCapture());
  EXPECT_EQ(m_pWnd->m_hWnd, GetCapture());
  // At (15, 15) b lies on top, and (35, 25) is over neither layer, so both events reach a through
  // the capture alone.
  Send(WM_MOUSEMOVE, 15, 15);
  Send(WM_LBUTTONUP, 35, 25);
  EXPECT_EQ((Events{"a:move(15,15)", "a:up(35,25)"}), g_events);
  g_events.clear();
  // A second layer taking the capture makes the first lose it.
  EXPECT_EQ(m_pA, m_pB->SetCapture());
  EXPECT_EQ((Events{"a:lost(0,0)"}), g_events);
  g_events.clear();
  // A layer that gives up the capture itself gets no lost event, unlike one that has it taken
  // away. The system's capture must be released along with the window's own record.
  m_pB->ReleaseCapture();
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_TRUE(g_events.empty());
  Send(WM_MOUSEMOVE, 6, 6);
  EXPECT_EQ((Events{"a:move(6,6)"}), g_events);
}

TEST_F(LayeredWndTest, TheSystemTakingTheCaptureAwayTellsTheLayerOnce) {
  m_pA->SetCapture();
  ReleaseCapture();  // the system's own, not the layer's
  EXPECT_EQ((Events{"a:lost(0,0)"}), g_events);
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  g_events.clear();
  // With the capture gone, the point decides again: b is on top at (12, 12), although a held the
  // capture last.
  Send(WM_MOUSEMOVE, 12, 12);
  EXPECT_EQ((Events{"b:move(12,12)"}), g_events);
}

TEST_F(LayeredWndTest, TimersReachTheLayerThatSetThem) {
  m_pB->SetTimer(7, 10);
  // The manual clock moves by exactly the timer's interval, so the timer is due once and Drain
  // delivers a single event.
  qhost::advance_manual_clock(10);
  Drain();
  m_pB->KillTimer(7);
  EXPECT_EQ((Events{"b:timer(7,0)"}), g_events);
  g_events.clear();
  // Low 16 bits 0, and a layer that no longer exists: nothing.
  const WORD wGone = m_pA->GetLayerID();
  // The ID was read beforehand because the layer is gone after this call; clearing the pointer
  // keeps later code from using it.
  m_pWnd->GetLayerCtrl()->DeleteLayer(m_pA);
  m_pA = NULL;
  // The timer message packs the timer's number into the high 16 bits and the layer's ID into the
  // low ones. Here the ID part is 0; the next message carries the ID of the deleted layer.
  SendMessageW(m_pWnd->m_hWnd, WM_TIMER, (WPARAM)(7 << 16), 0);
  SendMessageW(m_pWnd->m_hWnd, WM_TIMER, (WPARAM)((7 << 16) | wGone), 0);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(LayeredWndTest, RegisteredMessagesReachTheLayersInOrder) {
  const UINT nMsg = WM_USER + 40;
  // b registers first and is therefore called first, although a is the older layer in name.
  m_pB->RegisterMsg(nMsg);
  m_pA->RegisterMsg(nMsg);
  m_pB->m_lResult = 5;
  m_pA->m_lResult = 9;
  // Both layers are called, and the result is that of the last one, 9 from a rather than 5 from b.
  EXPECT_EQ(9, SendMessageW(m_pWnd->m_hWnd, nMsg, 3, 0));
  EXPECT_EQ((Events{"b:msg(1064,3)", "a:msg(1064,3)"}), g_events);
  m_pB->UnRegisterMsg(nMsg);
  m_pA->UnRegisterMsg(nMsg);
  // Removing the last layer of a message must also remove the message's entry from the map.
  EXPECT_TRUE(m_pWnd->GetData()->m_MsgLayerMap.IsEmpty());
  g_events.clear();
  SendMessageW(m_pWnd->m_hWnd, nMsg, 3, 0);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(LayeredWndTest, UnregisteringWhatWasNeverRegisteredIsLogged) {
  // Two different failures: first the message number has no entry at all, then it has one that
  // holds b but not a. WM_USER is 1024, so the number logged is 1065.
  m_pWnd->UnRegisterMsg(WM_USER + 41, m_pA);
  m_pWnd->RegisterMsg(WM_USER + 41, m_pB);
  m_pWnd->UnRegisterMsg(WM_USER + 41, m_pA);
  std::vector<std::string> msgs = m_log.NewMessages();
  EXPECT_TRUE(Contains(msgs, "CQimbaRealWnd::UnRegisterMsg failed, nMsg 1065 is not registered"));
  EXPECT_TRUE(Contains(msgs, "CQimbaRealWnd::UnRegisterMsg failed, can not find the layer"));
  m_pWnd->UnRegisterMsg(WM_USER + 41, m_pB);
  EXPECT_TRUE(m_pWnd->GetData()->m_MsgLayerMap.IsEmpty());
}

TEST_F(LayeredWndTest, DestroyingTheWindowReportsDialogsLeftInIt) {
  CPaintDlg* pSecond = new CPaintDlg;
  pSecond->SetLayerCtrl(m_pWnd->GetLayerCtrl());
  m_pWnd->GetLayerCtrl()->InitLayerInfo(pSecond, TEXT("second"));
  m_pWnd->GetLayerCtrl()->RootLayer()->AppendChild(pSecond);
  CQimbaRealWnd* pWnd = m_pWnd;
  // OnDestroy is called directly, not through DestroyWindow, so the window object stays usable and
  // the call can be repeated below.
  pWnd->OnDestroy();
  EXPECT_TRUE(Contains(m_log.NewMessages(), "error in CQimbaRealWnd::OnDestroy, the QimbaDlgLayer was not closed normally"));
  // The leftover dialogs are reported but not removed from the tree.
  EXPECT_EQ(2, pWnd->GetLayerCtrl()->RootLayer()->GetChildCount());
  pWnd->GetLayerCtrl()->DeleteLayer(pSecond);
  // One dialog that does not run modeless stays.
  pWnd->OnDestroy();
  EXPECT_TRUE(Contains(m_log.NewMessages(), "error in CQimbaRealWnd::OnDestroy, the QimbaDlgLayer was not closed normally 2"));
  EXPECT_EQ(1, pWnd->GetLayerCtrl()->RootLayer()->GetChildCount());
}

TEST_F(LayeredWndTest, CloseIsIgnored) {
  SendMessageW(m_pWnd->m_hWnd, WM_CLOSE, 0, 0);
  // SendMessageW returns after the message has been handled, so a window destroyed by it would
  // already be gone here.
  EXPECT_TRUE(IsWindow(m_pWnd->m_hWnd));
}

TEST_F(LayeredWndTest, HueOutsideTheRangeShowsTheWindowUnshifted) {
  m_pWnd->SetOffsetHue(200);
  std::unique_ptr<CQimbaGenericBitmap> pBmp(m_pWnd->GetCurWndBmp());
  ASSERT_NE(nullptr, pBmp);
  // A null result means there is no shifted image, and the window is to be shown as it is.
  EXPECT_EQ(nullptr, m_pWnd->GetOffsetHueBmp(pBmp.get(), NULL));
  m_pWnd->SetOffsetHue(30);
  // The shifted bitmap has the size of the rectangle, not of the window: 10 - 5 = 5 by 8 - 5 = 3.
  RECT rc = {5, 5, 10, 8};
  std::unique_ptr<CQimbaGenericBitmap> pHue(m_pWnd->GetOffsetHueBmp(pBmp.get(), &rc));
  ASSERT_NE(nullptr, pHue);
  EXPECT_EQ(5, pHue->GetWidth());
  EXPECT_EQ(3, pHue->GetHeight());
  m_pWnd->SetOffsetHue(0);
  EXPECT_EQ(0, m_pWnd->GetOffsetHue());
}

}  // namespace
}  // namespace layeredwnd
