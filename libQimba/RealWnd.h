// A native window made by the framework in its own window class "QimbaWnd".
// The class's procedure finds the object of a window handle and calls its
// WindowProc, which turns the messages into calls of the virtual handlers.
#pragma once

#include <windows.h>

#include "RealGenericWnd.h"

// Posted by IgnoreMsgBeforeTime; reaches OnCaptureChanged(NULL), so that a
// pressed state held across a transition is cancelled.
#define QIMBA_WM_IGNORE_MSG_BEFORE_TIME 0x2A03E592

class CRealWnd : public CRealGenericWnd {
  QIMBA_DYNCREATE_BEGIN(CRealWnd, CRealGenericWnd)

 public:
  CRealWnd();
  // Destroys a window that still exists, with a warning: its owner should
  // have destroyed it.
  virtual ~CRealWnd();

  virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);

  virtual void OnLButtonDown(UINT /*nFlags*/, POINT /*pt*/) {}
  virtual void OnLButtonUp(UINT /*nFlags*/, POINT /*pt*/) {}
  virtual void OnMouseMove(UINT /*nFlags*/, POINT /*pt*/) {}
  virtual void OnLButtonDblClk(UINT /*nFlags*/, POINT /*pt*/) {}
  virtual void OnKeyDown(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {}
  virtual void OnKeyUp(UINT /*nChar*/, UINT /*nRepCnt*/, UINT /*nFlags*/) {}
  virtual void OnCaptureChanged(HWND /*hWndNew*/) {}
  // Nothing is erased: the window paints all of itself.
  virtual BOOL OnEraseBkgnd(HDC /*hDC*/) { return TRUE; }
  virtual void OnPaint(HDC /*hDC*/, RECT /*rcPaint*/) {}
  virtual void OnTimer(UINT_PTR /*nIDEvent*/) {}
  virtual void OnClose();
  virtual void OnDestroy() {}
  virtual int OnCreate(LPCREATESTRUCTW /*lpCreateStruct*/) { return 0; }
  virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);

  // m_hWnd is already set while OnCreate runs.
  BOOL Create(DWORD dwStyle, const RECT* lpRect, HWND hWndParent);
  BOOL DestroyWindow();
  // Input of the ignored kinds stamped no later than dwTime (0: now) is
  // dropped by the message loops.
  void IgnoreMsgBeforeTime(DWORD dwTime);

  static BOOL AddIgnoreMsg(UINT nMsg);
  static void RemoveIgnoreMsg(UINT nMsg);
  static BOOL IsIgnoreMsg(const MSG* lpMsg);
  static void InvalidateAllWindows();
};
QIMBA_DYNCREATE_END(CRealWnd)
