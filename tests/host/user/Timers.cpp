// Timers under the manual clock: exact due times, coalescing of late timers,
// replacing and killing, thread timers and the wrap of the tick count.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::UserTest;

class Timers : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(1000);
    m_hWnd = Make(WS_POPUP, 0, 0, 5, 5);
  }
  // The next message, which must be a WM_TIMER; its ID and time.
  std::pair<WPARAM, DWORD> Next() {
    MSG msg = {};
    EXPECT_EQ(TRUE, GetMessageW(&msg, NULL, 0, 0));
    EXPECT_EQ((UINT)WM_TIMER, msg.message);
    EXPECT_EQ(msg.time, GetTickCount());
    return {msg.wParam, msg.time};
  }
  HWND m_hWnd = NULL;
};

TEST_F(Timers, AWaitJumpsTheClockToEachDueTime) {
  EXPECT_EQ((UINT_PTR)7, SetTimer(m_hWnd, 7, 100, NULL));
  EXPECT_EQ((std::pair<WPARAM, DWORD>{7, 1100}), Next());
  EXPECT_EQ((std::pair<WPARAM, DWORD>{7, 1200}), Next());
}

TEST_F(Timers, TwoTimersInterleaveByDueTime) {
  SetTimer(m_hWnd, 1, 30, NULL);
  SetTimer(m_hWnd, 2, 50, NULL);
  const std::vector<std::pair<WPARAM, DWORD>> want = {
      {1, 1030}, {2, 1050}, {1, 1060}, {1, 1090}, {2, 1100}, {1, 1120}};
  for (const auto& w : want) EXPECT_EQ(w, Next());
}

TEST_F(Timers, ALateReaderGetsOneTimerMessageAndTheGridIsKept) {
  SetTimer(m_hWnd, 1, 100, NULL);
  qhost::advance_manual_clock(350);
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 1350}), Next());
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 1400}), Next());
  // PM_NOREMOVE leaves a due timer due.
  qhost::advance_manual_clock(100);
  EXPECT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(Timers, ResettingRestartsThePeriodAndKillingStopsIt) {
  SetTimer(m_hWnd, 1, 100, NULL);
  qhost::advance_manual_clock(60);
  SetTimer(m_hWnd, 1, 100, NULL);
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 1160}), Next());
  EXPECT_TRUE(KillTimer(m_hWnd, 1));
  EXPECT_FALSE(KillTimer(m_hWnd, 1));
  // Nothing is left that could ever arrive: the wait fails instead of hanging.
  MSG msg;
  EXPECT_EQ(-1, GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((DWORD)ERROR_TIMEOUT, GetLastError());
  // A short period is raised to the minimum.
  SetTimer(m_hWnd, 2, 0, NULL);
  EXPECT_EQ((std::pair<WPARAM, DWORD>{2, 1160 + USER_TIMER_MINIMUM}), Next());
  // A window's timers end with it.
  DestroyWindow(m_hWnd);
  EXPECT_EQ(-1, GetMessageW(&msg, NULL, 0, 0));
}

UINT_PTR g_nCalledId = 0;
DWORD g_dwCalledTime = 0;
void CALLBACK ThreadTimer(HWND hWnd, UINT nMsg, UINT_PTR nId, DWORD dwTime) {
  EXPECT_EQ(nullptr, hWnd);
  EXPECT_EQ((UINT)WM_TIMER, nMsg);
  g_nCalledId = nId;
  g_dwCalledTime = dwTime;
}

TEST_F(Timers, ThreadTimersGetTheirOwnIdsAndCallTheirProcedure) {
  const UINT_PTR a = SetTimer(NULL, 0, 40, ThreadTimer);
  const UINT_PTR b = SetTimer(NULL, 0, 70, ThreadTimer);
  EXPECT_NE(0u, a);
  EXPECT_NE(a, b);
  // Naming an existing thread timer replaces it.
  EXPECT_EQ(b, SetTimer(NULL, b, 90, ThreadTimer));
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ(nullptr, msg.hwnd);
  EXPECT_EQ(a, msg.wParam);
  DispatchMessageW(&msg);
  EXPECT_EQ(a, g_nCalledId);
  EXPECT_EQ(1040u, g_dwCalledTime);
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ(1080u, msg.time);  // a again, before b at 1090
  EXPECT_TRUE(KillTimer(NULL, a));
  EXPECT_TRUE(KillTimer(NULL, b));
}

TEST_F(Timers, DueTimesWrapWithTheTickCount) {
  qhost::set_manual_clock(0xFFFFFFF0u);
  SetTimer(m_hWnd, 1, 0x20, NULL);
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 0x10}), Next());
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 0x30}), Next());
}

TEST_F(Timers, PaintComesBeforeADueTimer) {
  SetTimer(m_hWnd, 1, 10, NULL);
  qhost::advance_manual_clock(10);
  ShowWindow(m_hWnd, SW_SHOWNA);
  MSG msg;
  ASSERT_TRUE(GetMessageW(&msg, NULL, 0, 0));
  EXPECT_EQ((UINT)WM_PAINT, msg.message);
  DispatchMessageW(&msg);
  EXPECT_EQ((std::pair<WPARAM, DWORD>{1, 1010}), Next());
}

}  // namespace
