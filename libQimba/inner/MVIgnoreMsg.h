// Decides which queued input messages the message loops drop. After a window's
// thread was blocked (a transition), it records a time mark; input of the
// registered kinds for that window stamped no later than the mark is dropped,
// until the first such message newer than the mark clears the window's marks.
#pragma once

#include <windows.h>

#define MAX_IGNORE_MSG 64
#define MAX_IGNORE_HWND 128

class CMvIgnoreMsg {
 public:
  // Registers WM_LBUTTONDOWN, WM_MOUSEMOVE and WM_LBUTTONUP.
  CMvIgnoreMsg();
  ~CMvIgnoreMsg();

  BOOL AddIgnoreMsg(UINT nMsg);
  void RemoveIgnoreMsg(UINT nMsg);
  // A dwTime of 0 means now.
  BOOL AddHwndTime(HWND hWnd, DWORD dwTime);
  void RemoveHwnd(HWND hWnd);

  BOOL IsIgnoreMsg(const MSG* lpMsg);

 protected:
  struct CHwndTime {
    HWND hWnd;
    DWORD dwTime;
  };

  UINT m_aIgnoreMsg[MAX_IGNORE_MSG];
  int m_nIgnoreMsgCount;
  CHwndTime m_aHwndTime[MAX_IGNORE_HWND];
  int m_nHwndTimeCount;

  BOOL IsIgnoredKind(UINT nMsg) const;
};
