// The native window that shows a layer tree: it composes the window's image
// off screen through its layer control, routes input to the layers, and plays
// transitions between two images of the window.
#pragma once

#include <windows.h>

#include "QimbaCommon.h"
#include "QimbaLayerLinks.h"
#include "RealDlg.h"

class CQimbaGenericBitmap;
class CQimbaLayer;
class CQimbaLayerCtrl;
class CQimbaWndAnimate;
struct CQimbaRealWndData;

class CQimbaRealWnd : public CRealDlg, public CQimbaLayerWndLink {
  QIMBA_DYNCREATE_BEGIN(CQimbaRealWnd, CRealDlg)

 public:
  CQimbaRealWnd();
  virtual ~CQimbaRealWnd();
  CQimbaRealWnd(const CQimbaRealWnd&) = delete;
  CQimbaRealWnd& operator=(const CQimbaRealWnd&) = delete;

  void OnLButtonDown(UINT nFlags, POINT pt) override;
  void OnLButtonUp(UINT nFlags, POINT pt) override;
  void OnMouseMove(UINT nFlags, POINT pt) override;
  void OnLButtonDblClk(UINT nFlags, POINT pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnCaptureChanged(HWND hWndNew) override;
  void OnPaint(HDC hDC, RECT rcPaint) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  // WM_CLOSE is ignored: the window closes only when its owner destroys it.
  void OnClose() override {}
  void OnDestroy() override;
  LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  // The finished window image, just before it is copied to the screen.
  virtual void OnPaintWndBmp(CQimbaGenericBitmap* pWndBmp) { (void)pWndBmp; }

  CQimbaRealWndData* GetData() const;
  CQimbaLayerCtrl* GetLayerCtrl() const;

  // The window link of the layers.
  BOOL InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE) override {
    return CRealGenericWnd::InvalidateRect(lpRect, bErase);
  }
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc = NULL) override {
    return CRealGenericWnd::SetTimer(nIDEvent, uElapse, lpTimerFunc);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) override { return CRealGenericWnd::KillTimer(nIDEvent); }
  // What a dialog asks of its window: the native window's own calls.
  using CRealGenericWnd::MoveWindow;
  BOOL MoveWindow(const RECT* lpRect, BOOL bRepaint = TRUE) override {
    return CRealGenericWnd::MoveWindow(lpRect, bRepaint);
  }
  BOOL UpdateWindow() override { return CRealGenericWnd::UpdateWindow(); }
  BOOL PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
    return CRealGenericWnd::PostMessage(nMsg, wParam, lParam);
  }
  void RegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override;
  void UnRegisterMsg(UINT nMsg, CQimbaLayer* pLayer) override;
  CQimbaLayer* SetCapture(CQimbaLayer* pCaptureLayer) override;
  void ReleaseCapture(CQimbaLayer* pLayer) override;
  CQimbaLayer* GetCapture() override;

  // Shows a whole window image at once (the frames of a transition).
  BOOL PaintWnd(CQimbaGenericBitmap* pWndBmp);
  // New bitmaps the caller owns: a fresh rendering of the whole tree, and a
  // copy of the image last composed.
  CQimbaGenericBitmap* GetCurWndBmp();
  CQimbaGenericBitmap* GetLastWndBmp();
  // The window's own bitmap that transitions mix their frames in.
  CQimbaGenericBitmap* CreateMixedBitmap();

  void SetOffsetHue(int nHue);
  int GetOffsetHue() const;
  // A hue-shifted copy of the rectangle (null: all) of pBitmap, or null when
  // no shift applies.
  CQimbaGenericBitmap* GetOffsetHueBmp(CQimbaGenericBitmap* pBitmap, const RECT* lpRect);

  CQimbaLayer* GetLayerFromPoint(POINT pt);
  void FreeBmpRes();

  // A transition: Apply with the image before a change (null: the tree as it
  // is now), change the tree, then Play the animations.
  BOOL Apply(CQimbaGenericBitmap* pFromBitmap) override;
  BOOL Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, BOOL bIgnoreMsg) override;

 protected:
  CQimbaLayer* TopDlg() const;
  // Resizes pBmp to the client size when it differs; FALSE when it cannot.
  BOOL FitToClient(CQimbaGenericBitmap* pBmp);

 private:
  CQimbaRealWndData* m_pData;
};
QIMBA_DYNCREATE_END(CQimbaRealWnd)
