// WindowProc: each message reaches its handler with its arguments unpacked,
// everything else goes through the virtual default; and the wrapper calls.
#include <string>

#include "RealWndTestSupport.h"
#include "support/BreakCatcher.h"

namespace realwndtest {
namespace {

// Each test starts with a visible 80 x 60 dialog at (10, 10) and an empty call record, so exact
// counts and indexes into m_calls cover only what the test itself caused.
class DispatchTest : public RealWndTest {
 protected:
  void SetUp() override {
    RealWndTest::SetUp();
    RECT rc = Rect(10, 10, 90, 70);
    ASSERT_TRUE(m_dlg.Create(WS_VISIBLE, &rc, NULL));
    // Whatever creation left in the queue is dispatched before the record is cleared. The other
    // way round, those calls would turn up among the ones a test counts.
    Drain();
    m_dlg.m_calls.clear();
  }
  void TearDown() override {
    // A test may have closed the window already. If it is still there it must go before the base
    // TearDown, which expects the window count to be zero.
    if (IsWindow(m_dlg.m_hWnd)) m_dlg.DestroyWindow();
    RealWndTest::TearDown();
  }
  // Dispatches everything queued except timers.
  void Drain() {
    MSG msg;
    // The filter is NULL, so messages for every window of the thread are taken. Timer messages are
    // removed as well, but thrown away instead of being dispatched.
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message != WM_TIMER) DispatchMessageW(&msg);
    }
  }
  CProbeDlg m_dlg;
};

TEST_F(DispatchTest, InputMessagesReachTheirHandlersWithSignedPoints) {
  struct Case {
    UINT nMsg;
    const char* pHandler;
    WPARAM wParam;
    int x, y;
  };
  // MAKELPARAM keeps 16 bits of each coordinate, so -5 travels as 0xFFFB and must come back as -5,
  // not 65531. The move case uses both ends of the signed 16-bit range.
  const Case cases[] = {
      {WM_LBUTTONDOWN, "down", MK_LBUTTON, 3, 4},
      {WM_LBUTTONUP, "up", 0, -5, -7},
      {WM_MOUSEMOVE, "move", MK_LBUTTON, 32767, -32768},
      {WM_LBUTTONDBLCLK, "dblclk", MK_LBUTTON, -1, 70},
  };
  for (const Case& c : cases) {
    m_dlg.m_calls.clear();
    EXPECT_EQ(0, SendMessageW(m_dlg.m_hWnd, c.nMsg, c.wParam, MAKELPARAM(c.x, c.y)));
    // An ASSERT rather than an EXPECT, because the next line indexes the first call.
    ASSERT_EQ(1u, m_dlg.m_calls.size()) << c.pHandler;
    const Call& call = m_dlg.m_calls[0];
    EXPECT_EQ(c.pHandler, call.strName);
    EXPECT_EQ((UINT)c.wParam, call.nA);
    EXPECT_EQ(c.x, call.pt.x) << c.pHandler;
    EXPECT_EQ(c.y, call.pt.y) << c.pHandler;
  }
}

TEST_F(DispatchTest, KeysCarryTheRepeatCountAndTheFlagsApart) {
  // The low word is the repeat count and the high word the flags: 0x40030002 gives 2 and 0x4003.
  // In the second message the top bit is set, and the flags must still arrive as plain 0xC001.
  SendMessageW(m_dlg.m_hWnd, WM_KEYDOWN, VK_RETURN, (LPARAM)0x40030002);
  SendMessageW(m_dlg.m_hWnd, WM_KEYUP, VK_LEFT, (LPARAM)0xC0010001u);
  ASSERT_EQ(2u, m_dlg.m_calls.size());
  EXPECT_EQ("keydown", m_dlg.m_calls[0].strName);
  EXPECT_EQ((UINT)VK_RETURN, m_dlg.m_calls[0].nA);
  EXPECT_EQ(2u, m_dlg.m_calls[0].nB);
  EXPECT_EQ(0x4003u, m_dlg.m_calls[0].nC);
  EXPECT_EQ("keyup", m_dlg.m_calls[1].strName);
  EXPECT_EQ((UINT)VK_LEFT, m_dlg.m_calls[1].nA);
  EXPECT_EQ(1u, m_dlg.m_calls[1].nB);
  EXPECT_EQ(0xC001u, m_dlg.m_calls[1].nC);
}

TEST_F(DispatchTest, CaptureChangesAndThePrivateMessageReachOnCaptureChanged) {
  // Not a real window. The value is only carried through lParam to the handler and compared there.
  HWND hOther = (HWND)0x1230;
  SendMessageW(m_dlg.m_hWnd, WM_CAPTURECHANGED, 0, (LPARAM)hOther);
  // This one is posted, so the handler runs only once Drain dispatches it. It must arrive with a
  // null window, unlike the sent message before it.
  ASSERT_TRUE(PostMessageW(m_dlg.m_hWnd, QIMBA_WM_IGNORE_MSG_BEFORE_TIME, 0, 0));
  Drain();
  ASSERT_EQ(2u, m_dlg.m_calls.size());
  EXPECT_EQ("capture", m_dlg.m_calls[0].strName);
  EXPECT_EQ(hOther, m_dlg.m_calls[0].hWnd);
  EXPECT_EQ("capture", m_dlg.m_calls[1].strName);
  EXPECT_EQ(nullptr, m_dlg.m_calls[1].hWnd);
}

TEST_F(DispatchTest, PaintGetsThePaintContextAndTheInvalidRectangle) {
  RECT rcDirty = Rect(4, 6, 20, 18);
  EXPECT_TRUE(m_dlg.InvalidateRect(&rcDirty, TRUE));
  // UpdateWindow paints before it returns, so both calls are on record without draining the queue.
  // The erase comes first because TRUE was passed for it above.
  EXPECT_TRUE(m_dlg.UpdateWindow());
  ASSERT_EQ(2u, m_dlg.m_calls.size());
  EXPECT_EQ("erase", m_dlg.m_calls[0].strName);
  // Call has no field for a device context; CProbeDlg stores it in hWnd.
  EXPECT_NE(nullptr, m_dlg.m_calls[0].hWnd);
  EXPECT_EQ("paint", m_dlg.m_calls[1].strName);
  EXPECT_TRUE(EqualRect(&rcDirty, &m_dlg.m_calls[1].rc));
  // EndPaint validated it: nothing is left to paint.
  RECT rcLeft = {};
  EXPECT_FALSE(GetUpdateRect(m_dlg.m_hWnd, &rcLeft, FALSE));
}

TEST_F(DispatchTest, TheInvalidationSwitchDropsInvalidations) {
  m_dlg.SetInvalidate(FALSE);
  EXPECT_FALSE(m_dlg.GetInvalidate());
  RECT rcDirty = Rect(0, 0, 10, 10);
  // The result is not checked here. What counts is that no update region appears.
  m_dlg.InvalidateRect(&rcDirty, TRUE);
  RECT rcLeft = {};
  EXPECT_FALSE(GetUpdateRect(m_dlg.m_hWnd, &rcLeft, FALSE));
  m_dlg.SetInvalidate(TRUE);
  // The same rectangle gets through once the switch is back on, which shows that the switch alone
  // held it back.
  EXPECT_TRUE(m_dlg.InvalidateRect(&rcDirty, TRUE));
  EXPECT_TRUE(GetUpdateRect(m_dlg.m_hWnd, &rcLeft, FALSE));
  EXPECT_TRUE(EqualRect(&rcDirty, &rcLeft));
}

TEST_F(DispatchTest, EraseBackgroundAnswersTrueWithoutErasing) {
  HDC hDC = m_dlg.GetDC();
  ASSERT_NE(nullptr, hDC);
  // The probe records the call and then returns what CRealDlg::OnEraseBkgnd answers, so TRUE is
  // the library's own reply.
  EXPECT_EQ(TRUE, SendMessageW(m_dlg.m_hWnd, WM_ERASEBKGND, (WPARAM)hDC, 0));
  EXPECT_EQ(1, m_dlg.ReleaseDC(hDC));
  ASSERT_EQ(1u, m_dlg.m_calls.size());
  EXPECT_EQ((HWND)hDC, m_dlg.m_calls[0].hWnd);
}

TEST_F(DispatchTest, TimersReachOnTimerWithTheirID) {
  EXPECT_NE(0u, m_dlg.SetTimer(42, 50));
  MSG msg;
  // Drain would discard the timer message, so it is fetched by hand. Under the manual clock the
  // wait can end because a timer is pending.
  ASSERT_EQ(TRUE, GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  DispatchMessageW(&msg);
  EXPECT_TRUE(m_dlg.KillTimer(42));
  ASSERT_EQ(1u, m_dlg.m_calls.size());
  EXPECT_EQ("timer", m_dlg.m_calls[0].strName);
  EXPECT_EQ(42u, m_dlg.m_calls[0].nA);
}

TEST_F(DispatchTest, CloseByDefaultDestroysTheWindow) {
  // Kept in a local because m_hWnd is NULL once the window is gone.
  HWND hWnd = m_dlg.m_hWnd;
  // The probe's OnClose passes the call on to CRealDlg::OnClose, which destroys the window. That
  // happens inside the send, so both calls are recorded when it returns.
  EXPECT_EQ(0, SendMessageW(hWnd, WM_CLOSE, 0, 0));
  EXPECT_EQ(1, m_dlg.CountOf("close"));
  EXPECT_EQ(1, m_dlg.CountOf("destroy"));
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(nullptr, m_dlg.m_hWnd);
}

TEST_F(DispatchTest, OtherMessagesGoThroughTheVirtualDefault) {
  // The number stays clear of WM_PROBE_STEP (WM_USER + 1), which the probe handles itself without
  // calling the base class.
  EXPECT_EQ(0, SendMessageW(m_dlg.m_hWnd, WM_USER + 9, 5, 0));
  ASSERT_EQ(1u, m_dlg.m_calls.size());
  EXPECT_EQ("other", m_dlg.m_calls[0].strName);
  EXPECT_EQ((UINT)(WM_USER + 9), m_dlg.m_calls[0].nA);
  // The default of the default is the window manager's: the text is kept.
  EXPECT_TRUE(SetWindowTextW(m_dlg.m_hWnd, u"abc"));
  EXPECT_EQ(3, GetWindowTextLengthW(m_dlg.m_hWnd));
}

TEST_F(DispatchTest, WindowTextIsSetOnlyWhenItDiffers) {
  // The probe records WM_SETTEXT as "other", so the count tells how often the text was really set.
  // Repeating the same title must leave it at 1.
  m_dlg.SetWindowText(u"Title");
  EXPECT_EQ(1, m_dlg.CountOf("other"));
  m_dlg.SetWindowText(u"Title");
  EXPECT_EQ(1, m_dlg.CountOf("other"));
  // The new text starts with the whole old one, so comparing only the old length would wrongly
  // find them equal.
  QimbaSetWindowText(m_dlg.m_hWnd, u"Titles");
  EXPECT_EQ(2, m_dlg.CountOf("other"));
  QimbaSetWindowText(m_dlg.m_hWnd, u"Titlf");
  EXPECT_EQ(3, m_dlg.CountOf("other"));

  // Past 256 code units the current text is not read: the text is set each time.
  std::u16string strLong(300, u'x');
  QimbaSetWindowText(m_dlg.m_hWnd, strLong.c_str());
  QimbaSetWindowText(m_dlg.m_hWnd, strLong.c_str());
  // Three sets so far plus two for the long text, although the second long text equals the first.
  EXPECT_EQ(5, m_dlg.CountOf("other"));
  EXPECT_EQ(300, GetWindowTextLengthW(m_dlg.m_hWnd));
}

TEST_F(DispatchTest, WindowTextRefusesNullArguments) {
  qtest::BreakCatcher breaks;
  QimbaSetWindowText(NULL, u"x");
  QimbaSetWindowText(m_dlg.m_hWnd, NULL);
  EXPECT_EQ(2, breaks.Count());
  EXPECT_TRUE(m_log.Contains("QimbaSetWindowText,check(NULL != hWndCtrl)fail"));
  EXPECT_TRUE(m_log.Contains("QimbaSetWindowText,check(NULL != lpszNew)fail"));
  // Neither refused call got as far as sending WM_SETTEXT.
  EXPECT_EQ(0, m_dlg.CountOf("other"));
}

TEST_F(DispatchTest, InvalidateAllWindowsInvalidatesEveryMappedWindow) {
  CProbeDlg second;
  RECT rc = Rect(0, 0, 30, 30);
  // Created without WS_VISIBLE, so the test covers a hidden window too.
  ASSERT_TRUE(second.Create(0, &rc, NULL));
  // Paints what is pending, so that the update regions found below come from InvalidateAllWindows.
  Drain();
  CRealWnd::InvalidateAllWindows();
  RECT rcLeft = {};
  EXPECT_TRUE(GetUpdateRect(m_dlg.m_hWnd, &rcLeft, FALSE));
  // The full width of the dialog, 90 - 10. The other window is checked by its full height of 30.
  EXPECT_EQ(80, rcLeft.right - rcLeft.left);
  EXPECT_TRUE(GetUpdateRect(second.m_hWnd, &rcLeft, FALSE));
  EXPECT_EQ(30, rcLeft.bottom - rcLeft.top);
  // The base TearDown expects no window to be left, so windows made inside a test are destroyed
  // there.
  EXPECT_TRUE(second.DestroyWindow());
}

TEST_F(DispatchTest, WrappersReachTheWindow) {
  EXPECT_TRUE(m_dlg.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(0u, m_dlg.GetExStyle());
  RECT rcMove = Rect(1, 2, 41, 32);
  EXPECT_TRUE(m_dlg.MoveWindow(&rcMove));
  RECT rc = {};
  EXPECT_TRUE(m_dlg.GetWindowRect(&rc));
  EXPECT_TRUE(EqualRect(&rcMove, &rc));
  EXPECT_TRUE(m_dlg.GetClientRect(&rc));
  EXPECT_EQ(40, rc.right);
  EXPECT_EQ(30, rc.bottom);
  POINT pt = {11, 12};
  // The window now starts at (1, 2), so (11, 12) on the screen becomes (10, 10).
  EXPECT_TRUE(m_dlg.ScreenToClient(&pt));
  EXPECT_EQ(10, pt.x);
  EXPECT_EQ(10, pt.y);
  // SWP_NOSIZE makes the two zero sizes ignored; only the position changes.
  EXPECT_TRUE(m_dlg.SetWindowPos(NULL, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_TRUE(m_dlg.GetWindowRect(&rc));
  EXPECT_EQ(5, rc.left);
  EXPECT_EQ(6, rc.top);
  m_dlg.EnableWindow(FALSE);
  EXPECT_FALSE(IsWindowEnabled(m_dlg.m_hWnd));
  m_dlg.EnableWindow(TRUE);
  m_dlg.ShowWindow(SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(m_dlg.m_hWnd));
  EXPECT_EQ(nullptr, m_dlg.GetParent());
  EXPECT_EQ(0, m_dlg.SendMessage(WM_USER + 3, 0, 0));
  EXPECT_TRUE(m_dlg.PostMessage(WM_PROBE_STEP, 1, 0));
  // The step was posted, so it is recorded only after the queue has been dispatched.
  Drain();
  EXPECT_EQ(1, m_dlg.CountOf("step"));
}

TEST_F(DispatchTest, ARectangleToClientSwapsItsSidesForRightToLeftLayouts) {
  RECT rc = Rect(20, 30, 50, 40);
  EXPECT_TRUE(m_dlg.ScreenToClient(&rc));
  RECT rcExpected = Rect(10, 20, 40, 30);
  EXPECT_TRUE(EqualRect(&rcExpected, &rc));

  // With this style the points still map to 10 and 40, but the two sides change places: left
  // becomes 40 and right 10. The coordinates themselves are not mirrored within the width of 80.
  SetWindowLongW(m_dlg.m_hWnd, GWL_EXSTYLE, WS_EX_LAYOUTRTL);
  RECT rcRtl = Rect(20, 30, 50, 40);
  EXPECT_TRUE(m_dlg.ScreenToClient(&rcRtl));
  EXPECT_EQ(40, rcRtl.left);
  EXPECT_EQ(10, rcRtl.right);
}

TEST_F(DispatchTest, CallsWithoutAWindowFailTheirCheckAndThePlatformCall) {
  CProbeDlg none;
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(none.UpdateWindow());
  EXPECT_FALSE(none.KillTimer(1));
  RECT rc = {};
  EXPECT_FALSE(none.GetClientRect(&rc));
  EXPECT_FALSE(none.DestroyWindow());
  // One break for each of the four calls.
  EXPECT_EQ(4, breaks.Count());
  EXPECT_TRUE(m_log.Contains("CRealGenericWnd::UpdateWindow,check(::IsWindow(m_hWnd))fail"));
  EXPECT_TRUE(m_log.Contains("CRealWnd::DestroyWindow,check(::IsWindow(m_hWnd))fail"));
  breaks.Reset();
  EXPECT_FALSE(m_dlg.GetWindowRect(NULL));
  EXPECT_FALSE(m_dlg.MoveWindow(NULL));
  // ScreenToClient is overloaded for points and rectangles, so a bare NULL would be ambiguous.
  POINT* pNoPoint = NULL;
  EXPECT_FALSE(m_dlg.ScreenToClient(pNoPoint));
  EXPECT_EQ(3, breaks.Count());
  EXPECT_TRUE(m_log.Contains("CRealGenericWnd::MoveWindow,check(NULL != lpRect)fail"));
}

TEST_F(DispatchTest, CenterWindowCentresOnTheScreenWhenTheOwnerIsHidden) {
  CProbeDlg owned;
  RECT rc = Rect(0, 0, 40, 20);
  ASSERT_TRUE(owned.Create(WS_POPUP, &rc, m_dlg.m_hWnd));
  EXPECT_EQ(m_dlg.m_hWnd, GetWindow(owned.m_hWnd, GW_OWNER));
  // Visible owner at (10, 10)-(90, 70): centred on it.
  EXPECT_TRUE(owned.CenterWindow());
  RECT rcGot = {};
  owned.GetWindowRect(&rcGot);
  // Owner 80 x 60, window 40 x 20: 10 + (80 - 40) / 2 = 30 and 10 + (60 - 20) / 2 = 30.
  EXPECT_EQ(30, rcGot.left);
  EXPECT_EQ(30, rcGot.top);
  // Hidden owner: centred on the 120 x 80 screen.
  m_dlg.ShowWindow(SW_HIDE);
  EXPECT_TRUE(owned.CenterWindow());
  owned.GetWindowRect(&rcGot);
  // (120 - 40) / 2 = 40. The top is 30 in both cases, so only the left side tells the two areas
  // apart.
  EXPECT_EQ(40, rcGot.left);
  EXPECT_EQ(30, rcGot.top);
  EXPECT_EQ(40, rcGot.right - rcGot.left);
  EXPECT_TRUE(owned.DestroyWindow());
}

TEST_F(DispatchTest, CenterWindowKeepsTheWindowInsideTheArea) {
  CProbeDlg wide;
  RECT rc = Rect(0, 0, 60, 20);
  ASSERT_TRUE(wide.Create(WS_VISIBLE, &rc, NULL));
  // Centred on a window at the right edge it would stick out: moved left.
  CProbeDlg edge;
  RECT rcEdge = Rect(100, 0, 120, 80);
  ASSERT_TRUE(edge.Create(WS_VISIBLE, &rcEdge, NULL));
  EXPECT_TRUE(wide.CenterWindow(edge.m_hWnd));
  RECT rcGot = {};
  wide.GetWindowRect(&rcGot);
  // The middle of the edge window is x = 110, which would put the wide one at 80 to 140. That is
  // 20 past the screen's right side, so it moves to 60 to 120.
  EXPECT_EQ(60, rcGot.left);
  EXPECT_EQ(120, rcGot.right);
  EXPECT_EQ(30, rcGot.top);
  EXPECT_TRUE(edge.DestroyWindow());
  EXPECT_TRUE(wide.DestroyWindow());
}

TEST_F(DispatchTest, CenterWindowCentresAChildInItsParentsClientArea) {
  CProbeDlg child;
  RECT rc = Rect(0, 0, 20, 10);
  ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, &rc, m_dlg.m_hWnd));
  EXPECT_TRUE(child.CenterWindow());
  RECT rcGot = {};
  child.GetWindowRect(&rcGot);
  // The parent's client area is 80 x 60 at (10, 10) on the screen.
  EXPECT_EQ(10 + 30, rcGot.left);
  // GetWindowRect gives screen coordinates, hence the parent's offset of 10 added to (60 - 10) /
  // 2.
  EXPECT_EQ(10 + 25, rcGot.top);
  EXPECT_TRUE(child.DestroyWindow());
}

}  // namespace
}  // namespace realwndtest
