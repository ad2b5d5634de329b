// A layer's text, invalidation, timers, message registrations, mouse capture
// and bitmap resources: what it asks of the window that shows it.
#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaGenericBitmap.h"
#include "QimbaLayer.h"
#include "QimbaLayerData.h"
#include "QimbaStyleData.h"
#include "inner/MVDebug.h"

namespace {

// Gives the position of the first element equal to value, or NULL when the list has none. Callers
// use it both as a membership test and to get the position that RemoveAt needs.
template <class TYPE>
MvPos FindInList(CMvList<TYPE>& list, TYPE value) {
  for (MvPos pos = list.GetHeadPosition(); NULL != pos;) {
    // GetNext returns the element at pos and moves pos on, so the position has to be saved first.
    // Returning pos itself would point past the match.
    MvPos cur = pos;
    if (list.GetNext(pos) == value) return cur;
  }
  return NULL;
}

UINT_PTR CompositeTimerID(UINT nIDEvent, WORD wLayerID) {
  // Packs the event into the high 16 bits and the layer into the low 16, so layers sharing one
  // window can use the same event number. Event 3 on layer 7 gives 0x00030007. An event above
  // 0xFFFF loses its upper bits: 0x10003 gives the same ID as 3.
  return (UINT_PTR)((((UINT)nIDEvent & 0xFFFF) << 16) | wLayerID);
}

// TRUE when the bitmap lets what lies below show through.
BOOL IsSeeThroughBitmap(CQimbaGenericBitmap* pBitmap) {
  if (NULL == pBitmap) return FALSE;
  int nAlpha = 0;
  // Only the result of GetConstantAlpha counts here; the value put in nAlpha is not looked at.
  return pBitmap->HasPerPixelAlpha() || pBitmap->GetConstantAlpha(&nAlpha);
}

BOOL HasSeeThroughItem(const CQimbaBgItemCtrl* pItems) {
  for (CQimbaBgItem* pItem = pItems->GetHead(); NULL != pItem; pItem = pItems->GetNext(pItem)) {
    if (IsSeeThroughBitmap(pItem->GetBitmap())) return TRUE;
  }
  return FALSE;
}

void FreeItemBitmaps(const CQimbaBgItemCtrl* pItems) {
  for (CQimbaBgItem* pItem = pItems->GetHead(); NULL != pItem; pItem = pItems->GetNext(pItem)) pItem->FreeBmpRes();
}

}  // namespace

// ---- Text

void CQimbaLayer::SetText(const WCHAR* pText) {
  if (!MV_CHECK(NULL != pText)) return;
  // From here on UpdateText leaves m_strText alone, so a text ID in the style cannot overwrite
  // this text until SetTextID clears the flag.
  GetData()->m_bTextSet = TRUE;
  GetData()->m_strText.SetString(pText);
  InvalidateLayer(NULL);
}

void CQimbaLayer::SetTextID(const WCHAR* pTextID) {
  // Hands the text back to the ID. The string is not looked up here but at the next UpdateText,
  // and a null ID is stored as an empty one, which UpdateText turns into empty text.
  GetData()->m_bTextSet = FALSE;
  GetStyle()->SetTextID(NULL != pTextID ? pTextID : TEXT(""));
  InvalidateLayer(NULL);
}

void CQimbaLayer::SetTextID(UINT nID) {
  WCHAR szID[64];
  _snwprintf(szID, 64, TEXT("%u"), nID);
  // _snwprintf writes no terminator when the output fills the buffer, so the last element is set
  // by hand. A 32-bit number needs at most 10 digits and leaves plenty of room.
  szID[63] = 0;
  SetTextID(szID);
}

const WCHAR* CQimbaLayer::GetTextID() const { return GetStyle()->GetTextID(); }

void CQimbaLayer::UpdateText() {
  CQimbaLayerData* pData = GetData();
  if (pData->m_bTextSet) return;
  const WCHAR* pTextID = GetTextID();
  if (NULL == pTextID || 0 == *pTextID) {
    pData->m_strText.Clear();
    return;
  }
  // An unchanged ID keeps the string already looked up, so running this on every GetText is cheap.
  // After MarkDirty the same ID is looked up again, and the text follows the language object.
  pData->m_LoadString.SetTextResID(pTextID);
  const WCHAR* pString = pData->m_LoadString.GetString();
  if (NULL != pString && 0 != wcscmp(pString, pData->m_strText.GetString())) pData->m_strText.SetString(pString);
}

const WCHAR* CQimbaLayer::GetText() {
  UpdateText();
  return GetData()->m_strText.GetString();
}

// ---- Invalidation

void CQimbaLayer::InvalidateLayer(const RECT* lpRect) {
  // A container paints nothing itself: what shows of it are its children.
  if (IsLayerContainer()) {
    // The same lpRect goes to every child. With NULL each child that is not a container falls back
    // to its own window rectangle, and nested containers pass the call further down.
    for (CQimbaLayer* pChild = GetFirstChild(); NULL != pChild; pChild = pChild->GetNextBrother()) {
      pChild->InvalidateLayer(lpRect);
    }
    return;
  }
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL == pWnd) return;
  RECT rcWindow;
  if (NULL == lpRect) {
    // Emptied first so that the rectangle has a defined value before GetWindowRect fills it. The
    // local must stay in scope until InvalidateRect below, because lpRect points to it.
    SetRectEmpty(&rcWindow);
    GetWindowRect(&rcWindow);
    lpRect = &rcWindow;
  }
  pWnd->InvalidateRect(lpRect, TRUE);
}

// ---- Timers

void CQimbaLayer::SetTimer(UINT nIDEvent, UINT uElapse) {
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL == pWnd) return;
  CMvList<WORD>& list = GetData()->m_TimerList;
  WORD wID = (WORD)(nIDEvent & 0xFFFF);
  // Setting a running timer again adds no second entry but still reaches the window with the new
  // uElapse. One entry per event is what lets KillTimer remove a single position and be done.
  if (NULL == FindInList(list, wID)) list.AddTail(wID);
  pWnd->SetTimer(CompositeTimerID(wID, GetLayerID()), uElapse, NULL);
}

void CQimbaLayer::KillTimer(UINT nIDEvent) {
  CMvList<WORD>& list = GetData()->m_TimerList;
  WORD wID = (WORD)(nIDEvent & 0xFFFF);
  MvPos pos = FindInList(list, wID);
  // A timer this layer did not set is ignored, so the window is asked to kill only what is on the
  // list.
  if (NULL == pos) return;
  list.RemoveAt(pos);
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL != pWnd) pWnd->KillTimer(CompositeTimerID(wID, GetLayerID()));
}

void CQimbaLayer::KillAllTimers() {
  CMvList<WORD>& list = GetData()->m_TimerList;
  if (list.IsEmpty()) return;
  CQimbaLayerWndLink* pWnd = GetWindow();
  for (MvPos pos = list.GetHeadPosition(); NULL != pos;) {
    WORD wID = list.GetNext(pos);
    // The list keeps bare event numbers, so the window's timer ID is rebuilt from the event and
    // the layer ID. It matches the one used in SetTimer only while GetLayerID returns the same
    // value.
    if (NULL != pWnd) pWnd->KillTimer(CompositeTimerID(wID, GetLayerID()));
  }
  // Emptied even when there is no window, so no stale entry is left behind.
  list.RemoveAll();
}

// ---- Messages

void CQimbaLayer::RegisterMsg(UINT nMsg) {
  CMvList<UINT>& list = GetData()->m_MsgList;
  // A message is registered once however often this is called, so a single UnRegisterMsg undoes
  // repeated calls.
  if (NULL != FindInList(list, nMsg)) return;
  CQimbaLayerWndLink* pWnd = GetWindow();
  // Without a window nothing is recorded, so the call has to be repeated once the layer has one.
  if (NULL == pWnd) return;
  // The list entry comes before the window's registration. If it cannot be added the window is not
  // told, since UnRegisterMsg would not find the message later and could not take it back.
  if (NULL == list.AddTail(nMsg)) return;
  pWnd->RegisterMsg(nMsg, this);
}

void CQimbaLayer::UnRegisterMsg(UINT nMsg) {
  CMvList<UINT>& list = GetData()->m_MsgList;
  MvPos pos = FindInList(list, nMsg);
  if (NULL == pos) return;
  list.RemoveAt(pos);
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL != pWnd) pWnd->UnRegisterMsg(nMsg, this);
}

void CQimbaLayer::UnRegisterAllMsg() {
  CMvList<UINT>& list = GetData()->m_MsgList;
  if (list.IsEmpty()) return;
  CQimbaLayerWndLink* pWnd = GetWindow();
  for (MvPos pos = list.GetHeadPosition(); NULL != pos;) {
    UINT nMsg = list.GetNext(pos);
    // The window is told message by message while the list is still whole; RemoveAll follows after
    // the walk, so pos stays valid throughout.
    if (NULL != pWnd) pWnd->UnRegisterMsg(nMsg, this);
  }
  list.RemoveAll();
}

// ---- Capture

CQimbaLayer* CQimbaLayer::SetCapture() {
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL == pWnd) return NULL;
  return pWnd->SetCapture(this);
}

void CQimbaLayer::ReleaseCapture() {
  CQimbaLayerWndLink* pWnd = GetWindow();
  if (NULL == pWnd) return;
  // Another layer of the same window may hold the capture by now, and its capture must not be
  // ended from here.
  if (this == pWnd->GetCapture()) pWnd->ReleaseCapture(this);
}

// ---- Bitmap resources

void CQimbaLayer::FreeBmpRes() {
  FreeItemBitmaps(GetStyle()->GetBgItemCtrl());
  FreeItemBitmaps(GetCommonStyle()->GetBgItemCtrl());
  ReleaseKeptLooks();
}

BOOL CQimbaLayer::HasAlphaFilter() const { return GetStyle()->GetAlphaFilterCtrl()->IsEnabled(); }

BOOL CQimbaLayer::IsLayerTransparent() const {
  CQimbaStyle* pStyle = GetStyle();
  if (pStyle->GetBgColorCtrl()->IsTransparent()) return TRUE;
  CQimbaStyle* pCommon = GetCommonStyle();
  // Items of the common style count only when that style says they are specified, while the
  // layer's own items below are tested without such a condition. One see-through item is enough
  // for TRUE.
  if (pCommon->IsBgItemsSpecified() && HasSeeThroughItem(pCommon->GetBgItemCtrl())) return TRUE;
  if (HasSeeThroughItem(pStyle->GetBgItemCtrl())) return TRUE;
  return HasAlphaFilter();
}
