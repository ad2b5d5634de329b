// The framework's UI element: a rectangle inside a window with a style, a text,
// a name, an ID, children and event handlers. The layers of a window form a
// tree owned by the window's layer control; the layer reaches the control, the
// window and its dialog only through the interfaces of QimbaLayerLinks.h.
#pragma once

#include <windows.h>

#include "QimbaLayerLinks.h"
#include "QimbaObject.h"
#include "QimbaStyle.h"

class CQimbaBgItem;
class CQimbaBgItemCtrl;
class CQimbaGenericBitmap;
class CQimbaXmlElem;
struct CQimbaLayerData;

class CQimbaLayer : public CQimbaObject {
  QIMBA_DYNCREATE_BEGIN(CQimbaLayer, CQimbaObject)
 public:
  CQimbaLayer();
  CQimbaLayer(const CQimbaLayer&) = delete;
  CQimbaLayer& operator=(const CQimbaLayer&) = delete;

  // The virtual operations keep this order.
  virtual ~CQimbaLayer();
  virtual BOOL SetProperties(CQimbaXmlElem* pCreateElem);
  virtual void OnLoad() {}
  virtual void OnInitLayer() {}
  virtual void OnTimer(UINT nIDEvent) { (void)nIDEvent; }
  virtual void OnCaptureLost() {}
  virtual LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
  virtual UINT OnUserEvent(UINT nEvent, UINT nParam1, UINT nParam2);
  virtual void OnLButtonDown(UINT nFlags, POINT pt) { (void)nFlags, (void)pt; }
  virtual void OnLButtonUp(UINT nFlags, POINT pt) { (void)nFlags, (void)pt; }
  virtual void OnLButtonDblClk(UINT nFlags, POINT pt) { (void)nFlags, (void)pt; }
  virtual void OnMouseMove(UINT nFlags, POINT pt) { (void)nFlags, (void)pt; }
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; }
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) { (void)nChar, (void)nRepCnt, (void)nFlags; }
  virtual void OnStaticLButtonDown(CQimbaLayer* pSender, UINT nFlags, POINT pt) { (void)pSender, (void)nFlags, (void)pt; }
  virtual void OnStaticMouseMove(CQimbaLayer* pSender, UINT nFlags, POINT pt) { (void)pSender, (void)nFlags, (void)pt; }
  virtual void OnStaticLButtonUp(CQimbaLayer* pSender, UINT nFlags, POINT pt) { (void)pSender, (void)nFlags, (void)pt; }
  virtual void OnStaticLButtonDblClk(CQimbaLayer* pSender, UINT nFlags, POINT pt) { (void)pSender, (void)nFlags, (void)pt; }
  virtual void OnButtonClick(CQimbaLayer* pButton) { (void)pButton; }
  virtual void OnScrollPageUp(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollPageDown(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollVThumbTrack(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollVThumbPos(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollLineUp(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollLineDown(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollPageLeft(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollPageRight(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollHThumbTrack(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollHThumbPos(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollLineLeft(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void OnScrollLineRight(CQimbaLayer* pScroll) { (void)pScroll; }
  virtual void UpdateText();
  virtual void OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw);
  virtual void OnDrawBackGround(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);
  virtual void OnDrawBgImgs(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);
  virtual void OnDrawText(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);
  virtual void OnDrawExtra(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);

  // Construction and ownership.
  CQimbaLayerData* GetData() const;
  void SetLayerCtrl(CQimbaLayerCtrlLink* pLayerCtrl);
  CQimbaLayerCtrlLink* GetLayerCtrl() const;
  CQimbaLayerWndLink* GetWindow() const;
  void SetUserData(DWORD dwUserData);
  DWORD GetUserData() const;
  void SetLayerID(UINT wID);
  WORD GetLayerID() const;

  // Tree navigation.
  CQimbaLayer* GetParent() const;
  CQimbaLayer* GetFirstChild() const;
  CQimbaLayer* GetLastChild() const;
  int GetChildCount() const;
  CQimbaLayer* GetChildAt(int nIndex) const;
  CQimbaLayer* GetPreBrother() const { return m_pPreBrother; }
  CQimbaLayer* GetNextBrother() const { return m_pNextBrother; }
  CQimbaLayer* PreChild(CQimbaLayer* pCurLayer) const;
  CQimbaLayer* NextChild(CQimbaLayer* pCurLayer) const;
  CQimbaLayer* GetNotifyLayer();
  // The nearest kind of "CQimbaDlg", this layer included.
  CQimbaLayer* GetDlg();

  // Changing the tree.
  BOOL AppendChild(CQimbaLayer* pNewChild);
  BOOL AddHeadChild(CQimbaLayer* pNewChild);
  BOOL InsertBefore(CQimbaLayer* pBeforeThis, CQimbaLayer* pNewChild);
  BOOL InsertAfter(CQimbaLayer* pAfterThis, CQimbaLayer* pNewChild);
  BOOL RemoveChild(CQimbaLayer* pChild);
  BOOL RemoveTail();
  BOOL MoveBefore(CQimbaLayer* pBeforeThis);
  BOOL MoveAfter(CQimbaLayer* pAfterThis);

  // Names, compared without regard to letter case.
  void SetName(const WCHAR* pName);
  const WCHAR* GetName() const;
  BOOL IsEqualName(const WCHAR* pName) const;
  CQimbaLayer* GetChildByName(const WCHAR* pChildName) const;
  CQimbaLayer* GetLayerByName(const WCHAR* pName);

  // Creation from XML and styles.
  BOOL CreateAllChilds(CQimbaXmlElem* pElem, CQimbaLayer** ppFirstCreated);
  BOOL SetStyle(const WCHAR* pStyleName);
  BOOL SetCommonStyle(const WCHAR* pCommonStyleName);
  CQimbaStyle* GetStyle() const;
  CQimbaStyle* GetCommonStyle() const;

  // Position: window coordinates are the client coordinates of the native
  // window; a layer's client coordinates start at its top-left corner.
  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void ClientToWindow(LPRECT lpRect) const;
  void WindowToClient(LPRECT lpRect) const;
  void ClientToWindow(LPPOINT lpPoint) const;
  void WindowToClient(LPPOINT lpPoint) const;
  void SetLayerPosition(const RECT* lpRect, int posWay, BOOL bRedraw);
  void MoveLayer(int x, int y, int cx, int cy, BOOL bRedraw);
  void MoveLayer(const RECT* lpRect, BOOL bRedraw);
  // nFlags: 1 keeps the size, 2 keeps the position.
  void SetLayerPos(int x, int y, int cx, int cy, UINT nFlags);

  // Flags.
  void ShowLayer(BOOL bShow, BOOL bAlsoCommon);
  void EnableLayer(BOOL bEnable, BOOL bAlsoCommon);
  void SetLayerContainer(BOOL bContainer);
  void SetLayerNoDraw(BOOL bNoDraw);
  void SetLayerNoInput(BOOL bNoInput);
  BOOL IsLayerVisible() const;
  BOOL IsLayerEnabled() const;
  BOOL IsLayerContainer() const;
  BOOL IsLayerNoDraw() const;
  BOOL IsLayerNoInput() const;
  void SetReDraw(BOOL bReDraw);
  BOOL IsReDraw() const;

  // Text: set directly, or resolved from the style's text ID on every read.
  void SetText(const WCHAR* pText);
  void SetTextID(const WCHAR* pTextID);
  void SetTextID(UINT nID);
  const WCHAR* GetTextID() const;
  const WCHAR* GetText();

  void InvalidateLayer(const RECT* lpRect);

  // Timers, messages and capture, through the window.
  void SetTimer(UINT nIDEvent, UINT uElapse);
  void KillTimer(UINT nIDEvent);
  void KillAllTimers();
  void RegisterMsg(UINT nMsg);
  void UnRegisterMsg(UINT nMsg);
  void UnRegisterAllMsg();
  CQimbaLayer* SetCapture();
  void ReleaseCapture();

  // Drawing helpers of OnDraw: the colour-mixing filter over the whole layer,
  // and one background image placed by its item.
  void OnDrawMixColorFilter(CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);
  void DrawOneBgImg(CQimbaBgItem* pBgItem, CQimbaGenericBitmap* pDrawBitmap, BOOL bToLayerBmp);

  void FreeBmpRes();
  BOOL HasAlphaFilter() const;
  // TRUE when the layers below may show through this one.
  BOOL IsLayerTransparent() const;

  // Where the list links live inside a layer, for the layer control's lists.
  static int GetDrawPreOffset();
  static int GetDrawNextOffset();
  static int GetNeedDrawNextOffset();
  static int GetInputNextOffset();
  static int GetChildPreOffset();
  static int GetChildNextOffset();

 private:
  BOOL LinkChild(CQimbaLayer* pNewChild, int nWhere, CQimbaLayer* pPlace);
  BOOL IsRootLayer() const;
  void RebuildLists(BOOL bDraw, BOOL bInput);
  // The cached bitmaps pItems holds now stay held by the layer until it goes
  // or gives its bitmaps back.
  void KeepHeldLooks(CQimbaBgItemCtrl* pItems);
  void ReleaseKeptLooks();

  // The fields keep this order; the lists reach the links by offset.
  CQimbaLayer* m_pPreDraw;
  CQimbaLayer* m_pNextDraw;
  CQimbaLayer* m_pNextNeedDraw;
  CQimbaLayer* m_pPreBrother;
  CQimbaLayer* m_pNextBrother;
  CQimbaLayer* m_pNextInput;
  CQimbaLayerData* m_pData;
};
QIMBA_DYNCREATE_END(CQimbaLayer)
