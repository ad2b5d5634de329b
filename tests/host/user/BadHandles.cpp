// Handles that are not live windows, made up or stale, are refused with
// ERROR_INVALID_WINDOW_HANDLE by every call, never followed.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::UserTest;

// Runs one table of window calls against a list of values that are not live windows, then against
// null. Each table entry wraps a call in a lambda that returns true when the call reported
// failure, so calls with different failure values share one loop. For every pair the loop clears
// the last error, makes the call, and checks both the result and the error code. Pairs where the
// value has a meaning of its own are skipped by the entry's name.
TEST_F(UserTest, EveryCallRefusesHandlesThatAreNoWindows) {
  HWND hDead = Make(WS_POPUP, 0, 0, 5, 5);
  DestroyWindow(hDead);
  // Only the address is used: it points to readable memory that holds no window, so code that
  // followed it would read unrelated data rather than fault at once.
  int nLocal = 0;
  // The list mixes a stale handle, plain numbers, a valid address and a value 4 past the stale
  // handle, which looks much like a handle that was really given out.
  const std::vector<HWND> bad = {hDead,
                                 (HWND)(uintptr_t)0x1234,
                                 (HWND)(uintptr_t)0x7FFFFFFC,
                                 (HWND)(intptr_t)-1,
                                 (HWND)(uintptr_t)0xFFFFFFFFFFFF0000ull,
                                 (HWND)&nLocal,
                                 (HWND)(uintptr_t)((uintptr_t)hDead + 4)};
  RECT rc = {};
  POINT pt = {};
  WCHAR sz[8];
  PAINTSTRUCT ps;
  MSG msg;
  // The lambdas capture the locals above by reference and use them as output buffers, so the table
  // must not outlive this test body.
  struct Call {
    const char* pName;
    std::function<bool(HWND)> failed;  // true when the call reported failure
  };
  // A zero from ShowWindow, SendMessageW, MapWindowPoints or GetWindowLongW can also be a normal
  // result, so for these the error code checked in the loops is what proves the refusal.
  const std::vector<Call> calls = {
      {"DestroyWindow", [&](HWND h) { return !DestroyWindow(h); }},
      {"ShowWindow", [&](HWND h) { return !ShowWindow(h, SW_SHOW); }},
      {"EnableWindow", [&](HWND h) { return !EnableWindow(h, FALSE); }},
      {"MoveWindow", [&](HWND h) { return !MoveWindow(h, 0, 0, 1, 1, TRUE); }},
      {"SetWindowPos", [&](HWND h) { return !SetWindowPos(h, HWND_TOP, 0, 0, 1, 1, 0); }},
      {"GetWindowRect", [&](HWND h) { return !GetWindowRect(h, &rc); }},
      {"GetClientRect", [&](HWND h) { return !GetClientRect(h, &rc); }},
      {"ClientToScreen", [&](HWND h) { return !ClientToScreen(h, &pt); }},
      {"ScreenToClient", [&](HWND h) { return !ScreenToClient(h, &pt); }},
      {"MapWindowPoints", [&](HWND h) { return MapWindowPoints(h, NULL, &pt, 1) == 0; }},
      {"SendMessageW", [&](HWND h) { return SendMessageW(h, WM_USER, 0, 0) == 0; }},
      {"PostMessageW", [&](HWND h) { return !PostMessageW(h, WM_USER, 0, 0); }},
      {"InvalidateRect", [&](HWND h) { return !InvalidateRect(h, NULL, TRUE); }},
      {"ValidateRect", [&](HWND h) { return !ValidateRect(h, NULL); }},
      {"UpdateWindow", [&](HWND h) { return !UpdateWindow(h); }},
      {"GetUpdateRect", [&](HWND h) { return !GetUpdateRect(h, &rc, TRUE); }},
      {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) == NULL; }},
      {"GetDC", [&](HWND h) { return GetDC(h) == NULL; }},
      {"GetWindowDC", [&](HWND h) { return GetWindowDC(h) == NULL; }},
      {"SetTimer", [&](HWND h) { return SetTimer(h, 1, 10, NULL) == 0; }},
      {"KillTimer", [&](HWND h) { return !KillTimer(h, 1); }},
      {"SetCapture", [&](HWND h) { return SetCapture(h) == NULL; }},
      {"SetFocus", [&](HWND h) { return SetFocus(h) == NULL; }},
      {"SetActiveWindow", [&](HWND h) { return SetActiveWindow(h) == NULL; }},
      {"SetForegroundWindow", [&](HWND h) { return !SetForegroundWindow(h); }},
      {"GetParent", [&](HWND h) { return GetParent(h) == NULL; }},
      {"SetParent", [&](HWND h) { return SetParent(h, NULL) == NULL; }},
      {"GetWindow", [&](HWND h) { return GetWindow(h, GW_CHILD) == NULL; }},
      {"GetWindowLongW", [&](HWND h) { return GetWindowLongW(h, GWL_STYLE) == 0; }},
      {"SetWindowLongPtrW", [&](HWND h) { return SetWindowLongPtrW(h, GWL_USERDATA, 1) == 0; }},
      {"SetWindowTextW", [&](HWND h) { return !SetWindowTextW(h, TEXT("x")); }},
      {"GetWindowTextW", [&](HWND h) { return GetWindowTextW(h, sz, 8) == 0; }},
      {"GetWindowTextLengthW", [&](HWND h) { return GetWindowTextLengthW(h) == 0; }},
      {"PeekMessageW", [&](HWND h) { return !PeekMessageW(&msg, h, 0, 0, PM_REMOVE); }},
      {"GetMessageW", [&](HWND h) { return GetMessageW(&msg, h, 0, 0) == -1; }},
      {"DispatchMessageW",
       [&](HWND h) {
         // DispatchMessageW takes its target from the message, so the handle is passed inside a
         // MSG.
         MSG m = {h, WM_USER, 0, 0, 0, {0, 0}};
         return DispatchMessageW(&m) == 0;
       }},
      {"CreateWindowExW (parent)",
       [&](HWND h) {
         // The handle is tested as the parent of a WS_CHILD window; the error expected is the one
         // for a bad window handle, not one about the class.
         return CreateWindowExW(0, usertest::ClassName(), NULL, WS_CHILD, 0, 0, 1, 1, h, NULL,
                                NULL, NULL) == NULL;
       }},
  };
  for (HWND h : bad) {
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_FALSE(IsWindowEnabled(h));
    // For the value -1 the test matches names holding "Message" and lets three of the five
    // through, so PeekMessageW and GetMessageW are skipped. A new entry with "Message" in its name
    // is skipped too unless it is added to the exceptions.
    for (const Call& c : calls) {
      // (HWND)-1 is a filter of the message calls, not a window.
      if (h == (HWND)(intptr_t)-1 && std::string(c.pName).find("Message") != std::string::npos &&
          std::string(c.pName) != "SendMessageW" && std::string(c.pName) != "PostMessageW" &&
          std::string(c.pName) != "DispatchMessageW")
        continue;
      // Without this reset, the code left by the previous refusal would satisfy the check even if
      // this call set none.
      SetLastError(0);
      EXPECT_TRUE(c.failed(h)) << c.pName << " with " << h;
      EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError()) << c.pName << " with " << h;
    }
  }
  // Null where a window is needed.
  for (const Call& c : calls) {
    // A std::string makes the comparisons below work on text rather than on pointers. They depend
    // on the exact names in the table; CreateWindowExW is matched by prefix because its entry
    // carries a suffix.
    const std::string strName = c.pName;
    // These take null for the desktop, the thread or "no window".
    if (strName == "InvalidateRect" || strName == "ValidateRect" || strName == "GetDC" ||
        strName == "GetWindowDC" || strName == "SetTimer" || strName == "KillTimer" ||
        strName == "SetFocus" || strName == "PostMessageW" || strName == "PeekMessageW" ||
        strName == "GetMessageW" || strName == "DispatchMessageW" || strName == "MapWindowPoints" ||
        strName.rfind("CreateWindowExW", 0) == 0)
      continue;
    SetLastError(0);
    EXPECT_TRUE(c.failed(NULL)) << c.pName << " with NULL";
    EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError()) << c.pName << " with NULL";
  }
}

}  // namespace
