// IgnoreMsgBeforeTime: input that queued up while the thread was busy is
// dropped by the modal loop, the pressed state is cancelled through the
// private message, and the first newer input passes again. Time stamps come
// from the manual clock.
#include "RealWndTestSupport.h"

namespace realwndtest {
namespace {

using IgnoreMsgTest = RealWndTest;

const RECT g_rcDlg = {10, 10, 90, 70};

// The calls after OnInitDialog, without painting.
std::vector<std::string> InputNames(const CProbeDlg& dlg) {
  std::vector<std::string> names;
  bool bAfterInit = false;
  for (const Call& c : dlg.m_calls) {
    if (bAfterInit && c.strName != "paint" && c.strName != "erase") names.push_back(c.strName);
    bAfterInit = bAfterInit || c.strName == "init";
  }
  return names;
}

TEST_F(IgnoreMsgTest, TouchesStampedUpToNowAreDroppedAndTheNextOnePasses) {
  CProbeDlg dlg;
  dlg.m_fnInit = [](CProbeDlg* p) {
    // Taps made during a transition, stamped 1000.
    qhost::post_touch(qhost::display_input_touch_down, 30, 30);
    qhost::post_touch(qhost::display_input_touch_move, 32, 30);
    qhost::post_touch(qhost::display_input_touch_up, 32, 30);
    p->IgnoreMsgBeforeTime(0);
    qhost::advance_manual_clock(5);
    qhost::post_touch(qhost::display_input_touch_down, 40, 20);
  };
  dlg.m_fnInput = [](CProbeDlg* p, const Call& c) {
    if (c.strName == "down") p->EndDialog(1);
  };
  EXPECT_EQ(1, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  std::vector<std::string> expected = {"capture", "down", "destroy"};
  EXPECT_EQ(expected, InputNames(dlg));
  for (const Call& c : dlg.m_calls) {
    if (c.strName == "capture") {
      EXPECT_EQ(nullptr, c.hWnd);
    } else if (c.strName == "down") {
      EXPECT_EQ(30, c.pt.x);
    }
  }
}

TEST_F(IgnoreMsgTest, AnExplicitTimeDropsInputUpToItAndKeysPass) {
  CProbeDlg dlg;
  dlg.m_fnInit = [](CProbeDlg* p) {
    p->IgnoreMsgBeforeTime(1500);
    qhost::post_touch(qhost::display_input_touch_down, 30, 30, 1200);
    qhost::post_touch(qhost::display_input_touch_up, 30, 30, 1500);
    qhost::post_key(qhost::display_input_key_down, VK_RETURN, 1300);
    qhost::post_touch(qhost::display_input_touch_up, 50, 50, 1501);
  };
  dlg.m_fnInput = [](CProbeDlg* p, const Call& c) {
    if (c.strName == "up" || c.strName == "down") p->EndDialog(2);
  };
  EXPECT_EQ(2, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  // Keys are not among the dropped kinds; the first touch after the mark is.
  std::vector<std::string> expected = {"capture", "keydown", "up", "destroy"};
  EXPECT_EQ(expected, InputNames(dlg));
}

TEST_F(IgnoreMsgTest, TheFirstNewerMessageClearsTheMark) {
  CProbeDlg dlg;
  RECT rc = g_rcDlg;
  ASSERT_TRUE(dlg.Create(WS_VISIBLE, &rc, NULL));
  dlg.IgnoreMsgBeforeTime(2000);
  MSG msg = {};
  msg.hwnd = dlg.m_hWnd;
  msg.message = WM_LBUTTONDOWN;
  msg.time = 2000;
  EXPECT_TRUE(CRealWnd::IsIgnoreMsg(&msg));
  msg.message = WM_KEYDOWN;
  EXPECT_FALSE(CRealWnd::IsIgnoreMsg(&msg));
  msg.message = WM_MOUSEMOVE;
  msg.time = 2001;
  EXPECT_FALSE(CRealWnd::IsIgnoreMsg(&msg));
  msg.message = WM_LBUTTONUP;
  msg.time = 10;
  EXPECT_FALSE(CRealWnd::IsIgnoreMsg(&msg));
  // The posted private message is waiting in the queue.
  ASSERT_TRUE(PeekMessageW(&msg, dlg.m_hWnd, 0, 0, PM_REMOVE));
  EXPECT_EQ((UINT)QIMBA_WM_IGNORE_MSG_BEFORE_TIME, msg.message);
  EXPECT_EQ(0u, msg.wParam);
  EXPECT_EQ(0, msg.lParam);
  EXPECT_TRUE(dlg.DestroyWindow());
}

TEST_F(IgnoreMsgTest, AddedKindsAreDroppedUntilRemoved) {
  CProbeDlg dlg;
  RECT rc = g_rcDlg;
  ASSERT_TRUE(dlg.Create(WS_VISIBLE, &rc, NULL));
  ASSERT_TRUE(CRealWnd::AddIgnoreMsg(WM_KEYDOWN));
  dlg.IgnoreMsgBeforeTime(0);
  MSG msg = {};
  msg.hwnd = dlg.m_hWnd;
  msg.message = WM_KEYDOWN;
  msg.time = 1000;
  EXPECT_TRUE(CRealWnd::IsIgnoreMsg(&msg));
  CRealWnd::RemoveIgnoreMsg(WM_KEYDOWN);
  EXPECT_FALSE(CRealWnd::IsIgnoreMsg(&msg));
  // Another window's input is never affected.
  msg.hwnd = (HWND)0x4321;
  msg.message = WM_LBUTTONDOWN;
  EXPECT_FALSE(CRealWnd::IsIgnoreMsg(&msg));
  EXPECT_TRUE(dlg.DestroyWindow());
}

TEST_F(IgnoreMsgTest, StaleTouchesFromTheVirtualDisplaysQueueAreDropped) {
  displaytest::VirtualFile file;
  displaytest::ScopedDisplay display(file.selection(), "120x80x16");
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  ASSERT_NE(nullptr, pDisplay);
  CProbeDlg dlg;
  dlg.m_fnInit = [&](CProbeDlg* p) {
    // Written by another process while this one was busy; read only by the loop.
    qhost::display_input_event down = {qhost::display_input_touch_down, 30, 30, 0, 990, 0};
    qhost::display_input_event up = {qhost::display_input_touch_up, 30, 30, 0, 1000, 0};
    qhost::display_input_event fresh = {qhost::display_input_touch_down, 60, 50, 0, 1001, 0};
    ASSERT_TRUE(pDisplay->push_input(down));
    ASSERT_TRUE(pDisplay->push_input(up));
    p->IgnoreMsgBeforeTime(0);
    ASSERT_TRUE(pDisplay->push_input(fresh));
  };
  dlg.m_fnInput = [](CProbeDlg* p, const Call& c) {
    if (c.strName == "down") p->EndDialog(3);
  };
  EXPECT_EQ(3, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  std::vector<std::string> expected = {"capture", "down", "destroy"};
  EXPECT_EQ(expected, InputNames(dlg));
  for (const Call& c : dlg.m_calls) {
    if (c.strName == "down") {
      EXPECT_EQ(50, c.pt.x);
      EXPECT_EQ(40, c.pt.y);
    }
  }
}

}  // namespace
}  // namespace realwndtest
