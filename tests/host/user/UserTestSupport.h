// A fixture for the window manager's tests: a memory display of its own, a
// window class whose procedure records every message, and clean-up of the
// windows a test leaves behind.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "../display/DisplayTestSupport.h"
#include "qhost/hostctl.h"
#include "qhost/inputctl.h"

namespace usertest {

struct Record {
  HWND hWnd;
  UINT nMsg;
  WPARAM wParam;
  LPARAM lParam;
  DWORD dwTime;  // GetMessageTime() at the call
};

inline std::vector<Record>& Log() {
  static std::vector<Record> s_log;
  return s_log;
}

// Per-window reactions; the default is DefWindowProcW.
typedef std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> Handler;
inline std::map<HWND, Handler>& Handlers() {
  static std::map<HWND, Handler> s_handlers;
  return s_handlers;
}
// A handler for windows not created yet (WM_NCCREATE, WM_CREATE).
inline Handler& NextHandler() {
  static Handler s_next;
  return s_next;
}

inline LRESULT CALLBACK RecordingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  Log().push_back({hWnd, nMsg, wParam, lParam, (DWORD)GetMessageTime()});
  auto it = Handlers().find(hWnd);
  if (it != Handlers().end()) return it->second(hWnd, nMsg, wParam, lParam);
  if (NextHandler()) return NextHandler()(hWnd, nMsg, wParam, lParam);
  return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

inline const WCHAR* ClassName() {
  return TEXT("QhostTestWnd");
}

// The messages of one window (or all with NULL), in order, leaving out those given.
inline std::vector<UINT> MessagesOf(HWND hWnd, std::vector<UINT> skip = {}) {
  std::vector<UINT> out;
  for (const Record& r : Log()) {
    if (hWnd != NULL && r.hWnd != hWnd) continue;
    bool bSkip = false;
    for (UINT n : skip) bSkip = bSkip || n == r.nMsg;
    if (!bSkip) out.push_back(r.nMsg);
  }
  return out;
}

class UserTest : public ::testing::Test {
 protected:
  UserTest() : m_display("memory", "64x48x32") {}

  void SetUp() override {
    Log().clear();
    Handlers().clear();
    NextHandler() = nullptr;
    WNDCLASSW wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = ClassName();
    wc.hbrBackground = NULL;
    ASSERT_NE(0, RegisterClassW(&wc));
  }

  void TearDown() override {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it)
      if (IsWindow(*it)) DestroyWindow(*it);
    // Whatever is left in the queue of this thread goes too.
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    Handlers().clear();
    NextHandler() = nullptr;
    EXPECT_TRUE(UnregisterClassW(ClassName(), NULL));
    qhost::use_manual_clock(false);
  }

  HWND Make(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent = NULL,
            DWORD dwExStyle = 0) {
    HWND h = CreateWindowExW(dwExStyle, ClassName(), TEXT(""), dwStyle, x, y, cx, cy, hParent,
                             NULL, NULL, NULL);
    EXPECT_NE(nullptr, h);
    m_windows.push_back(h);
    return h;
  }

  // Dispatches everything queued except timers, painting included.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_TIMER) continue;
      DispatchMessageW(&msg);
    }
  }

  displaytest::ScopedDisplay m_display;
  std::vector<HWND> m_windows;
};

}  // namespace usertest
