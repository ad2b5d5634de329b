// The draggable thumb of a scroll bar. It moves along the scroll bar's axis
// within optional limits; while dragged it reports throttled track positions
// and on release the final one.
#pragma once

#include <windows.h>

#include "QimbaLayer.h"

class CQimbaScroll;
struct CQimbaScrThumbData;

class CQimbaScrThumb : public CQimbaLayer {
  QIMBA_DYNCREATE_BEGIN(CQimbaScrThumb, CQimbaLayer)
 public:
  CQimbaScrThumb();
  ~CQimbaScrThumb() override;
  BOOL SetProperties(CQimbaXmlElem* pCreateElem) override;
  void OnCaptureLost() override;
  void OnLButtonDown(UINT nFlags, POINT pt) override;
  void OnLButtonUp(UINT nFlags, POINT pt) override;
  void OnMouseMove(UINT nFlags, POINT pt) override;
  void OnDraw(CQimbaGenericBitmap* pWndBitmap, RECT rcDraw) override;

  // Limits of the thumb's top-left corner in window coordinates; unbounded
  // until the application sets them.
  void SetMoveLimits(int nMinX, int nMaxX, int nMinY, int nMaxY);
  int GetOrientation() const;
  BOOL IsDragging() const;
  BOOL IsReadOnly() const;
  // Puts the thumb's top-left corner at pt, within the limits.
  void JumpTo(POINT pt);

 private:
  // FALSE when the motion along the thumb's axis is below one pixel.
  BOOL DragTo(POINT pt);
  void MoveTo(int x, int y, BOOL bMoveX, BOOL bMoveY);
  void EndDrag(POINT pt, BOOL bApply);
  void SetStyleInPlace(const WCHAR* pStyleName);
  CQimbaScroll* GetScroll();
  CQimbaScrThumbData* GetThumbData() const;
  CQimbaScrThumbData* m_pThumbData;
};
QIMBA_DYNCREATE_END(CQimbaScrThumb)
