// The message queue: sent against posted against input against paint
// against timers, WM_QUIT, filters, time stamps, translation and dispatch.
#include <windows.h>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::UserTest;

// Fixes the clock at 1000 and gives each Queue test a visible 20 by 20 popup whose creation
// messages and first paint are already gone. The tests then fill the queue by several routes and
// read it back with GetMessageW or PeekMessageW, so the order of retrieval is what they check,
// while the recording procedure's log shows what was sent or dispatched. The last two tests build
// on UserTest directly and leave the manual clock off.
class Queue : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(1000);
    m_hWnd = Make(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20);
    // A new visible window has a paint pending; undispatched, it would turn up among the messages
    // a test counts.
    Pump();
    Log().clear();
  }
  // Stops early on WM_QUIT (0) or an error (-1), so a missing message gives a short list.
  // Dispatching matters: an unvalidated window would yield WM_PAINT again and the timer would
  // never be reached.
  std::vector<UINT> Drain(int nCount) {
    std::vector<UINT> out;
    MSG msg;
    for (int i = 0; i < nCount && GetMessageW(&msg, NULL, 0, 0) > 0; ++i) {
      out.push_back(msg.message);
      DispatchMessageW(&msg);
    }
    return out;
  }
  HWND m_hWnd = NULL;
};

TEST_F(Queue, SentGoesAtOnceThenPostedInputPaintAndTimerLast) {
  // The sources are filled in the reverse of the expected order, so arrival order cannot explain
  // the result. The timer set at 1000 is due at 1010, which the advance by 10 just reaches.
  SetTimer(m_hWnd, 1, 10, NULL);
  qhost::advance_manual_clock(10);
  InvalidateRect(m_hWnd, NULL, FALSE);
  qhost::post_touch(qhost::display_input_touch_down, 15, 15);
  PostMessageW(m_hWnd, WM_USER, 1, 2);
  // Sending calls the procedure directly, so the log holds this message alone while the posted one
  // still waits.
  EXPECT_EQ(0, SendMessageW(m_hWnd, WM_USER + 1, 0, 0));
  EXPECT_EQ(std::vector<UINT>{WM_USER + 1}, MessagesOf(m_hWnd));
  const std::vector<UINT> want = {WM_USER, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER};
  EXPECT_EQ(want, Drain(4));
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndBeforeInput) {
  qhost::post_touch(qhost::display_input_touch_down, 15, 15);
  PostMessageW(m_hWnd, WM_USER, 0, 0);
  PostQuitMessage(3);
  MSG msg;
  EXPECT_EQ(TRUE, GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_USER, msg.message);
  EXPECT_EQ(FALSE, GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ((WPARAM)3, msg.wParam);
  EXPECT_EQ(nullptr, msg.hwnd);
  // The quit request is used up once retrieved, and reading goes on with the input behind it.
  EXPECT_EQ(TRUE, GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_LBUTTONDOWN, msg.message);
  // WM_QUIT passes any filter.
  PostQuitMessage(4);
  // PM_NOREMOVE leaves the quit pending for the GetMessageW below; after that none is left.
  EXPECT_TRUE(PeekMessageW(&msg, m_hWnd, WM_USER, WM_USER, PM_NOREMOVE));
  EXPECT_EQ((UINT)WM_QUIT, msg.message);
  EXPECT_EQ(FALSE, GetMessageW(&msg, m_hWnd, WM_USER, WM_USER));
  EXPECT_FALSE(PeekMessageW(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(Queue, PeekFiltersByWindowAndRangeAndNoRemoveKeeps) {
  HWND hOther = Make(WS_POPUP, 0, 0, 5, 5);
  PostMessageW(m_hWnd, WM_USER + 1, 0, 0);
  PostMessageW(hOther, WM_USER + 2, 0, 0);
  PostMessageW(NULL, WM_USER + 3, 0, 0);
  PostMessageW(m_hWnd, WM_APP, 0, 0);
  // A range of 0 to 0 means no range, and (HWND)-1 selects messages posted to no window. The
  // fourth row finds nothing because m_hWnd holds only WM_USER + 1 and WM_APP, both outside its
  // range.
  struct Case {
    HWND hFilter;
    UINT nMin, nMax;
    UINT want;  // 0: nothing
  } cases[] = {
      {hOther, 0, 0, WM_USER + 2},
      {(HWND)-1, 0, 0, WM_USER + 3},
      {NULL, WM_APP, WM_APP + 10, WM_APP},
      {m_hWnd, WM_USER + 2, WM_USER + 3, 0},
      {NULL, WM_USER + 1, WM_USER + 3, WM_USER + 1},
  };
  for (const Case& c : cases) {
    MSG msg = {};
    const BOOL bGot = PeekMessageW(&msg, c.hFilter, c.nMin, c.nMax, PM_NOREMOVE);
    EXPECT_EQ(c.want != 0, bGot != FALSE);
    if (c.want) {
      EXPECT_EQ(c.want, msg.message);
    }
  }
  // Nothing was removed: the order is still that of posting.
  MSG msg;
  std::vector<UINT> got;
  while (PeekMessageW(&msg, NULL, WM_USER, WM_APP, PM_REMOVE)) got.push_back(msg.message);
  EXPECT_EQ((std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_APP}), got);
  // A filter window must be a window of this thread.
  EXPECT_EQ(-1, GetMessageW(&msg, (HWND)(uintptr_t)0x4440, 0, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST_F(Queue, MessageTimeIsTheInputsTimeStamp) {
  // The stamp 777 is older than the clock's 1000, yet the posted message still comes first: kind
  // outranks time.
  qhost::post_touch(qhost::display_input_touch_down, 12, 13, 777);
  PostMessageW(m_hWnd, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ(1000u, msg.time);  // posted at the clock's time
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ(777u, msg.time);
  EXPECT_EQ(12, msg.pt.x);
  EXPECT_EQ(777, GetMessageTime());
  EXPECT_EQ((DWORD)MAKELONG(12, 13), GetMessagePos());
  DispatchMessageW(&msg);
  EXPECT_EQ(777u, Log().back().dwTime);
}

TEST_F(Queue, TranslatePostsCharactersOfKeys) {
  MSG key = {m_hWnd, WM_KEYDOWN, 'A', 1, 0, {0, 0}};
  EXPECT_TRUE(TranslateMessage(&key));
  // Key-up is accepted but posts no character, so exactly one WM_CHAR is found below.
  key.message = WM_KEYUP;
  EXPECT_TRUE(TranslateMessage(&key));
  MSG other = {m_hWnd, WM_USER, 'A', 1, 0, {0, 0}};
  EXPECT_FALSE(TranslateMessage(&other));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ((UINT)WM_CHAR, msg.message);
  EXPECT_EQ((WPARAM)u'a', msg.wParam);
  EXPECT_FALSE(PeekMessageW(&msg, NULL, WM_CHAR, WM_CHAR, PM_REMOVE));
}

int g_nTimerCalls = 0;
void CALLBACK CountingTimer(HWND, UINT, UINT_PTR, DWORD) {
  ++g_nTimerCalls;
}

TEST_F(Queue, DispatchCallsOnlyTheProcedureOfALiveTimer) {
  g_nTimerCalls = 0;
  // A posted WM_TIMER naming a function is not a timer.
  MSG forged = {m_hWnd, WM_TIMER, 5, (LPARAM)CountingTimer, 0, {0, 0}};
  EXPECT_EQ(0, DispatchMessageW(&forged));
  EXPECT_EQ(0, g_nTimerCalls);
  EXPECT_TRUE(MessagesOf(m_hWnd).empty());
  EXPECT_EQ((UINT_PTR)5, SetTimer(m_hWnd, 5, 20, CountingTimer));
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_TIMER, msg.message);
  DispatchMessageW(&msg);
  EXPECT_EQ(1, g_nTimerCalls);
  // The timer's procedure is called in place of the window's, so nothing is logged.
  EXPECT_TRUE(MessagesOf(m_hWnd).empty());
}

TEST_F(UserTest, PostFromAnotherThreadWakesAWaitAndSendsAcrossThreadsAreRefused) {
  HWND h = Make(WS_POPUP, 0, 0, 5, 5);
  const DWORD dwMain = GetCurrentThreadId();
  LRESULT lSent = 1;
  DWORD dwSendError = 0;
  std::thread poster([&] {
    lSent = SendMessageW(h, WM_USER, 0, 0);
    // The last error belongs to the calling thread, so it must be read here.
    dwSendError = GetLastError();
    PostThreadMessageW(dwMain, WM_USER + 1, 0, 0);
    PostMessageW(h, WM_USER + 2, 0, 0);
  });
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_USER + 1, msg.message);
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_USER + 2, msg.message);
  EXPECT_EQ(h, msg.hwnd);
  poster.join();
  EXPECT_EQ(0, lSent);
  EXPECT_EQ((DWORD)ERROR_NOT_SUPPORTED, dwSendError);
  EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0u, WM_USER, 0, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_THREAD_ID, GetLastError());
}

TEST_F(UserTest, AFullQueueRefusesMorePosts) {
  HWND h = Make(WS_POPUP, 0, 0, 5, 5);
  // Counts accepted posts only; the bound of 20000 ends the loop even if no post is refused.
  int nPosted = 0;
  while (nPosted < 20000 && PostMessageW(h, WM_USER, 0, 0)) ++nPosted;
  EXPECT_EQ(10000, nPosted);
  EXPECT_EQ((DWORD)ERROR_NOT_ENOUGH_QUOTA, GetLastError());
}

}  // namespace
