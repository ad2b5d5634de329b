// What a layer asks of the objects around it: the layer control that owns its
// tree, the window that shows the tree and the dialog whose style file holds
// its styles. Every such call of the layer goes through these two interfaces;
// the layer control derives from CQimbaLayerCtrlLink and the layered window
// from CQimbaLayerWndLink.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;
class CQimbaLayer;
class CQimbaStyle;
class CQimbaWndAnimate;

class CQimbaLayerWndLink {
 public:
  // Marks a part of the window (null: all of it) for repainting.
  virtual BOOL InvalidateRect(const RECT* lpRect, BOOL bErase) = 0;
  virtual UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) = 0;
  virtual BOOL KillTimer(UINT_PTR nIDEvent) = 0;
  // pLayer's OnMessage receives nMsg while it is registered.
  virtual void RegisterMsg(UINT nMsg, CQimbaLayer* pLayer) = 0;
  virtual void UnRegisterMsg(UINT nMsg, CQimbaLayer* pLayer) = 0;
  // Returns the previous capture layer.
  virtual CQimbaLayer* SetCapture(CQimbaLayer* pCaptureLayer) = 0;
  virtual void ReleaseCapture(CQimbaLayer* pLayer) = 0;
  virtual CQimbaLayer* GetCapture() = 0;

  // What a running dialog asks of its window: the native window's place,
  // a message to its queue, and show and close transitions (Apply records the
  // image to start from, null: the present one; Play runs the animations to
  // the present image). A window that offers none of these answers FALSE.
  virtual BOOL MoveWindow(const RECT* lpRect, BOOL bRepaint) {
    (void)lpRect, (void)bRepaint;
    return FALSE;
  }
  virtual BOOL PostMessage(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    (void)nMsg, (void)wParam, (void)lParam;
    return FALSE;
  }
  // Paints what is invalid now instead of at the next WM_PAINT.
  virtual BOOL UpdateWindow() { return FALSE; }
  virtual BOOL Apply(CQimbaGenericBitmap* pFromBitmap) {
    (void)pFromBitmap;
    return FALSE;
  }
  virtual BOOL Play(CQimbaWndAnimate** ppWndAnimate, int nWndAnimate, BOOL bIgnoreMsg) {
    (void)ppWndAnimate, (void)nWndAnimate, (void)bIgnoreMsg;
    return FALSE;
  }

 protected:
  ~CQimbaLayerWndLink() {}
};

class CQimbaLayerCtrlLink {
 public:
  virtual CQimbaLayer* RootLayer() = 0;
  virtual void ReBuildDrawList() = 0;
  virtual void ReBuildInputList() = 0;
  // A new layer of class pType, appended to pParent, registered under pName
  // and loaded; null when it cannot be made.
  virtual CQimbaLayer* CreateLayer(CQimbaLayer* pParent, const WCHAR* pType, const WCHAR* pName) = 0;
  virtual CQimbaLayerWndLink* GetWindow() = 0;
  // Gives pNode a fresh ID, enters it in the index and names it.
  virtual void InitLayerInfo(CQimbaLayer* pNode, const WCHAR* pName) = 0;
  // Fills *pStyle with the named style of pDlg's style file; pDlg is a kind
  // of "CQimbaDlg", which only the layer control's side knows as a class.
  virtual BOOL GetDlgStyleData(CQimbaLayer* pDlg, const WCHAR* pStyleName, CQimbaStyle* pStyle) = 0;

 protected:
  ~CQimbaLayerCtrlLink() {}
};
