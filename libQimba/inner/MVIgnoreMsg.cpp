/*
 * Decides whether a message is to be ignored: its kind must be listed and its time must not be
 * later than the mark set for its window. Kinds and marks sit in two bounded arrays, filled from
 * the front. IsIgnoreMsg also drops a window's marks once they are outdated.
 */
#include "inner/MVIgnoreMsg.h"

#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CMvIgnoreMsg::CMvIgnoreMsg() : m_nIgnoreMsgCount(0), m_nHwndTimeCount(0) {
  AddIgnoreMsg(WM_LBUTTONDOWN);
  AddIgnoreMsg(WM_MOUSEMOVE);
  AddIgnoreMsg(WM_LBUTTONUP);
}

CMvIgnoreMsg::~CMvIgnoreMsg() {}

BOOL CMvIgnoreMsg::AddIgnoreMsg(UINT nMsg) {
  if (m_nIgnoreMsgCount >= MAX_IGNORE_MSG) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CMvIgnoreMsg::AddIgnoreMsg, Too many ignore messages"));
    return FALSE;
  }
  m_aIgnoreMsg[m_nIgnoreMsgCount++] = nMsg;
  return TRUE;
}

void CMvIgnoreMsg::RemoveIgnoreMsg(UINT nMsg) {
  int nKept = 0;
  for (int i = 0; i < m_nIgnoreMsgCount; i++) {
    // Compacts in place, which removes duplicates too; nKept never passes i, so no unread entry is
    // overwritten.
    if (m_aIgnoreMsg[i] != nMsg) m_aIgnoreMsg[nKept++] = m_aIgnoreMsg[i];
  }
  m_nIgnoreMsgCount = nKept;
}

BOOL CMvIgnoreMsg::AddHwndTime(HWND hWnd, DWORD dwTime) {
  // Zero stands for the current tick count.
  if (0 == dwTime) dwTime = GetTickCount();
  if (m_nHwndTimeCount >= MAX_IGNORE_HWND) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("In CMvIgnoreMsg::AddHwndTime, Too many ignore HWNDs"));
    return FALSE;
  }
  m_aHwndTime[m_nHwndTimeCount].hWnd = hWnd;
  m_aHwndTime[m_nHwndTimeCount].dwTime = dwTime;
  m_nHwndTimeCount++;
  return TRUE;
}

void CMvIgnoreMsg::RemoveHwnd(HWND hWnd) {
  int nKept = 0;
  for (int i = 0; i < m_nHwndTimeCount; i++) {
    // The order of the remaining marks is kept, because IsIgnoreMsg takes the last one as the
    // newest.
    if (m_aHwndTime[i].hWnd != hWnd) m_aHwndTime[nKept++] = m_aHwndTime[i];
  }
  m_nHwndTimeCount = nKept;
}

BOOL CMvIgnoreMsg::IsIgnoredKind(UINT nMsg) const {
  for (int i = 0; i < m_nIgnoreMsgCount; i++) {
    if (m_aIgnoreMsg[i] == nMsg) return TRUE;
  }
  return FALSE;
}

BOOL CMvIgnoreMsg::IsIgnoreMsg(const MSG* lpMsg) {
  MV_ASSERT(0 != lpMsg);
  if (0 == lpMsg) return FALSE;

  // The newest mark of the window decides.
  for (int i = m_nHwndTimeCount - 1; i >= 0; i--) {
    if (m_aHwndTime[i].hWnd != lpMsg->hwnd) continue;
    if (!IsIgnoredKind(lpMsg->message)) return FALSE;
    // With a mark of 1000, a listed message stamped 1000 is ignored; one stamped 1001 passes and
    // removes all marks of the window.
    if (lpMsg->time <= m_aHwndTime[i].dwTime) return TRUE;
    RemoveHwnd(lpMsg->hwnd);
    return FALSE;
  }
  return FALSE;
}
