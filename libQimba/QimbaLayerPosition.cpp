// A layer's position, coordinate conversions and flags, and the operations
// through which its own style forwards position and flag changes to it.
#include "QimbaLayer.h"
#include "QimbaLayerData.h"
#include "QimbaStyleData.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVStyleOwner.h"

namespace {

// Holds a layer's place and flags in its own style record and answers questions about them. The
// stored rectangle is relative to the origin its posWay names, and window coordinates are computed
// from it on each call. The setters write the record directly, since the style forwards such
// changes to the layer, and then rebuild the orderings; most also invalidate. A table of
// forwarding functions, installed by a static object, gives the style its way to these methods.
CQimbaStyleData* OwnStyle(const CQimbaLayer* pLayer) { return pLayer->GetStyle()->GetData(); }

void OffsetRectBy(LPRECT lpRect, int dx, int dy) {
  lpRect->left += dx;
  lpRect->top += dy;
  lpRect->right += dx;
  lpRect->bottom += dy;
}

// The window top-left of the origin of posWay, or FALSE when posWay is invalid.
BOOL GetPosOrigin(const CQimbaLayer* pLayer, int posWay, POINT* pOrigin) {
  pOrigin->x = 0;
  pOrigin->y = 0;
  if (LAYER_POS_WINDOW == posWay) return TRUE;
  if (LAYER_POS_PARENT != posWay) return FALSE;
  CQimbaLayer* pParent = pLayer->GetParent();
  if (NULL == pParent) return TRUE;
  RECT rcParent = {0, 0, 0, 0};
  // Climbs through GetWindowRect until a layer placed by LAYER_POS_WINDOW or one without a parent.
  // If the parent's own way is invalid, rcParent keeps its zeros and the origin is (0, 0).
  pParent->GetWindowRect(&rcParent);
  pOrigin->x = rcParent.left;
  pOrigin->y = rcParent.top;
  return TRUE;
}

// Compares truth, not value: 1 and 2 count as the same flag.
BOOL SameFlag(BOOL bOld, BOOL bNew) { return (0 != bOld) == (0 != bNew); }

}  // namespace

void CQimbaLayer::GetClientRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  const RECT& rc = OwnStyle(this)->m_rcPosition;
  SetRect(lpRect, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
}

// Adds the origin to the stored rectangle: a parent at (100, 50) and a stored (10, 5, 60, 25) give
// (110, 55, 160, 75). An invalid way leaves *lpRect untouched, so the callers in this file zero
// their rectangle first.
void CQimbaLayer::GetWindowRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  const CQimbaStyleData* pStyle = OwnStyle(this);
  POINT ptOrigin;
  if (!GetPosOrigin(this, pStyle->m_posWay, &ptOrigin)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::GetWindowRect, posWay is invalid", "CQimbaLayer");
    return;
  }
  *lpRect = pStyle->m_rcPosition;
  OffsetRectBy(lpRect, ptOrigin.x, ptOrigin.y);
}

void CQimbaLayer::ClientToWindow(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  RECT rcWindow = {0, 0, 0, 0};
  GetWindowRect(&rcWindow);
  OffsetRectBy(lpRect, rcWindow.left, rcWindow.top);
}

void CQimbaLayer::WindowToClient(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  RECT rcWindow = {0, 0, 0, 0};
  GetWindowRect(&rcWindow);
  OffsetRectBy(lpRect, -rcWindow.left, -rcWindow.top);
}

void CQimbaLayer::ClientToWindow(LPPOINT lpPoint) const {
  if (!MV_CHECK(NULL != lpPoint)) return;
  RECT rcWindow = {0, 0, 0, 0};
  GetWindowRect(&rcWindow);
  lpPoint->x += rcWindow.left;
  lpPoint->y += rcWindow.top;
}

void CQimbaLayer::WindowToClient(LPPOINT lpPoint) const {
  if (!MV_CHECK(NULL != lpPoint)) return;
  RECT rcWindow = {0, 0, 0, 0};
  GetWindowRect(&rcWindow);
  lpPoint->x -= rcWindow.left;
  lpPoint->y -= rcWindow.top;
}

void CQimbaLayer::SetLayerPosition(const RECT* lpRect, int posWay, BOOL bRedraw) {
  if (!MV_CHECK(NULL != lpRect)) return;
  POINT ptOrigin;
  if (!GetPosOrigin(this, posWay, &ptOrigin)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::SetLayerPosition, posWay is invalid", "CQimbaLayer");
    return;
  }
  RECT rcOld = {0, 0, 0, 0};
  GetWindowRect(&rcOld);
  RECT rcNew = *lpRect;
  OffsetRectBy(&rcNew, ptOrigin.x, ptOrigin.y);
  // The comparison is in window coordinates, so naming the present place with another posWay
  // returns here and the stored way stays.
  if (EqualRect(&rcOld, &rcNew)) return;
  if (bRedraw) {
    InvalidateLayer(&rcOld);
    InvalidateLayer(&rcNew);
  }
  CQimbaStyleData* pStyle = OwnStyle(this);
  // Only this layer's record changes. Children placed by LAYER_POS_PARENT follow it, as their
  // window place is computed when asked; those placed by LAYER_POS_WINDOW stay.
  pStyle->m_rcPosition = *lpRect;
  pStyle->m_posWay = posWay;
  RebuildLists(FALSE, TRUE);
}

void CQimbaLayer::MoveLayer(int x, int y, int cx, int cy, BOOL bRedraw) {
  int posWay = OwnStyle(this)->m_posWay;
  POINT ptOrigin;
  if (!GetPosOrigin(this, posWay, &ptOrigin)) {
    MvWriteLogA(MV_LOG_ERROR, "%s::MoveLayer, posWay is invalid", "CQimbaLayer");
    return;
  }
  // Turns window coordinates back into the stored way: origin (100, 50) with x 130, y 70, cx 40,
  // cy 20 gives (30, 20, 70, 40), and SetLayerPosition adds the origin again.
  RECT rc = {x - ptOrigin.x, y - ptOrigin.y, x - ptOrigin.x + cx, y - ptOrigin.y + cy};
  SetLayerPosition(&rc, posWay, bRedraw);
}

void CQimbaLayer::MoveLayer(const RECT* lpRect, BOOL bRedraw) {
  if (!MV_CHECK(NULL != lpRect)) return;
  MoveLayer(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRedraw);
}

// Value 2 in nFlags keeps the present corner and value 1 the present size. With both, MoveLayer
// gets the present rectangle and SetLayerPosition returns without a change.
void CQimbaLayer::SetLayerPos(int x, int y, int cx, int cy, UINT nFlags) {
  RECT rcWindow = {0, 0, 0, 0};
  GetWindowRect(&rcWindow);
  if (0 != (nFlags & 2)) {
    x = rcWindow.left;
    y = rcWindow.top;
  }
  if (0 != (nFlags & 1)) {
    cx = rcWindow.right - rcWindow.left;
    cy = rcWindow.bottom - rcWindow.top;
  }
  MoveLayer(x, y, cx, cy, TRUE);
}

// ---- Flags

void CQimbaLayer::ShowLayer(BOOL bShow, BOOL bAlsoCommon) {
  if (NULL == GetLayerCtrl()) return;
  if (bAlsoCommon) {
    CQimbaStyle* pCommon = GetCommonStyle();
    pCommon->SetVisible(bShow);
    pCommon->SetVisibleSpecified(TRUE);
  }
  CQimbaStyleData* pStyle = OwnStyle(this);
  // Tests the layer's own flag, not IsLayerVisible: under a hidden parent the flag can still
  // change, and it counts once the parent is shown. The common style above is updated even when
  // this returns.
  if (SameFlag(pStyle->m_bVisible, bShow)) return;
  pStyle->m_bVisible = bShow ? TRUE : FALSE;
  RebuildLists(TRUE, TRUE);
  InvalidateLayer(NULL);
}

void CQimbaLayer::EnableLayer(BOOL bEnable, BOOL bAlsoCommon) {
  if (NULL == GetLayerCtrl()) return;
  if (bAlsoCommon) {
    CQimbaStyle* pCommon = GetCommonStyle();
    pCommon->SetEnabled(bEnable);
    pCommon->SetEnabledSpecified(TRUE);
  }
  CQimbaStyleData* pStyle = OwnStyle(this);
  if (SameFlag(pStyle->m_bEnabled, bEnable)) return;
  pStyle->m_bEnabled = bEnable ? TRUE : FALSE;
  // A disabled layer must not keep receiving the mouse.
  if (!bEnable) ReleaseCapture();
  RebuildLists(TRUE, TRUE);
  InvalidateLayer(NULL);
}

void CQimbaLayer::SetLayerContainer(BOOL bContainer) {
  if (NULL == GetLayerCtrl()) return;
  CQimbaStyleData* pStyle = OwnStyle(this);
  if (SameFlag(pStyle->m_bContainer, bContainer)) return;
  // A container is neither painted nor given input itself, while its children still can be, so the
  // flag matters to both drawing and input.
  pStyle->m_bContainer = bContainer ? TRUE : FALSE;
  RebuildLists(TRUE, TRUE);
  InvalidateLayer(NULL);
}

void CQimbaLayer::SetLayerNoDraw(BOOL bNoDraw) {
  if (NULL == GetLayerCtrl()) return;
  CQimbaStyleData* pStyle = OwnStyle(this);
  if (SameFlag(pStyle->m_bNoDraw, bNoDraw)) return;
  pStyle->m_bNoDraw = bNoDraw ? TRUE : FALSE;
  RebuildLists(TRUE, FALSE);
}

// On a layer that is not a container this also shuts its children out of the input list, since
// ReBuildInputList does not descend into it.
void CQimbaLayer::SetLayerNoInput(BOOL bNoInput) {
  if (NULL == GetLayerCtrl()) return;
  CQimbaStyleData* pStyle = OwnStyle(this);
  if (SameFlag(pStyle->m_bNoInput, bNoInput)) return;
  pStyle->m_bNoInput = bNoInput ? TRUE : FALSE;
  RebuildLists(FALSE, TRUE);
}

// One hidden ancestor is enough to hide the layer, whatever its own flag says.
BOOL CQimbaLayer::IsLayerVisible() const {
  for (const CQimbaLayer* p = this; NULL != p; p = p->GetParent()) {
    if (!OwnStyle(p)->m_bVisible) return FALSE;
  }
  return TRUE;
}

BOOL CQimbaLayer::IsLayerEnabled() const {
  for (const CQimbaLayer* p = this; NULL != p; p = p->GetParent()) {
    if (!OwnStyle(p)->m_bEnabled) return FALSE;
  }
  return TRUE;
}

BOOL CQimbaLayer::IsLayerContainer() const { return OwnStyle(this)->m_bContainer; }

BOOL CQimbaLayer::IsLayerNoDraw() const {
  if (IsLayerContainer()) return TRUE;
  // Keeps BuildNeedDrawList from handing OnDraw a layer that would fail its IsReDraw check.
  // Ancestors are not asked, so children of a no-draw layer can still be painted.
  if (!IsReDraw()) return TRUE;
  return OwnStyle(this)->m_bNoDraw;
}

BOOL CQimbaLayer::IsLayerNoInput() const {
  if (IsLayerContainer()) return TRUE;
  return OwnStyle(this)->m_bNoInput;
}

void CQimbaLayer::SetReDraw(BOOL bReDraw) {
  GetData()->m_bReDraw = bReDraw;
  if (bReDraw) InvalidateLayer(NULL);
}

BOOL CQimbaLayer::IsReDraw() const { return GetData()->m_bReDraw; }

// ---- The style's owner operations

namespace {

void OwnerSetLayerPosition(CQimbaLayer* p, const RECT* lpRect, int posWay, BOOL bRedraw) {
  p->SetLayerPosition(lpRect, posWay, bRedraw);
}
void OwnerShowLayer(CQimbaLayer* p, BOOL b, BOOL bAlsoCommon) { p->ShowLayer(b, bAlsoCommon); }
void OwnerEnableLayer(CQimbaLayer* p, BOOL b, BOOL bAlsoCommon) { p->EnableLayer(b, bAlsoCommon); }
void OwnerSetLayerContainer(CQimbaLayer* p, BOOL b) { p->SetLayerContainer(b); }
void OwnerSetLayerNoDraw(CQimbaLayer* p, BOOL b) { p->SetLayerNoDraw(b); }
void OwnerSetLayerNoInput(CQimbaLayer* p, BOOL b) { p->SetLayerNoInput(b); }
BOOL OwnerIsLayerVisible(const CQimbaLayer* p) { return p->IsLayerVisible(); }
BOOL OwnerIsLayerEnabled(const CQimbaLayer* p) { return p->IsLayerEnabled(); }
BOOL OwnerIsLayerContainer(const CQimbaLayer* p) { return p->IsLayerContainer(); }
BOOL OwnerIsLayerNoDraw(const CQimbaLayer* p) { return p->IsLayerNoDraw(); }
BOOL OwnerIsLayerNoInput(const CQimbaLayer* p) { return p->IsLayerNoInput(); }

// Filled by position, so the entries must keep the member order of MvStyleOwnerOps. Several share
// one signature, and swapped ones would still compile.
const MvStyleOwnerOps s_LayerOwnerOps = {
    &OwnerSetLayerPosition, &OwnerShowLayer,      &OwnerEnableLayer,      &OwnerSetLayerContainer,
    &OwnerSetLayerNoDraw,   &OwnerSetLayerNoInput, &OwnerIsLayerVisible,  &OwnerIsLayerEnabled,
    &OwnerIsLayerContainer, &OwnerIsLayerNoDraw,  &OwnerIsLayerNoInput};

struct CLayerOwnerOpsInstaller {
  CLayerOwnerOpsInstaller() { MvSetStyleOwnerOps(&s_LayerOwnerOps); }
};
// The constructor runs during static initialisation. Its order against static objects of other
// source files is not fixed, so their constructors must not count on the table being installed.
const CLayerOwnerOpsInstaller s_LayerOwnerOpsInstaller;

}  // namespace
