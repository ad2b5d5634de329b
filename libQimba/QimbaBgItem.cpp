/*
 * Stores the settings of one background image in a separately allocated data block, while the two
 * list links stay in the item itself. The accessors reach the block through GetData, and copying
 * goes through DoCopy, which transfers the block's fields and leaves the links alone. The bitmap
 * handle in the block decides whether the image comes from a resource ID or from the application.
 */
#include "QimbaBgItem.h"

#include <new>

#include "QimbaGenericBitmap.h"
#include "QimbaLoadBitmap.h"
#include "QimbaLoadKind.h"
#include "inner/MVDebug.h"
#include "inner/MVGeometry.h"
#include "inner/QuickString.h"

struct CQimbaBgItemData {
  CQimbaLoadBitmap m_Bitmap;
  CQuickString<16> m_strName;
  RECT m_rcSrc;
  RECT m_rcDst;
  UINT m_nAlign = 0;
  BOOL m_bZoom = FALSE;
  int m_nCommonIndex = 0;

  CQimbaBgItemData() {
    // Both rectangles start unbounded, so an item whose rectangles were never set shows its whole
    // bitmap over the whole layer.
    SetRectLarge(&m_rcSrc);
    SetRectLarge(&m_rcDst);
  }
};

CQimbaBgItem::CQimbaBgItem()
    : m_pPreBgItem(NULL), m_pNextBgItem(NULL), m_pBgItemData(new (std::nothrow) CQimbaBgItemData) {
  MV_CHECK(NULL != m_pBgItemData);
}

// The links start null instead of being taken from rhs; copied links would point into a list that
// does not know this item.
CQimbaBgItem::CQimbaBgItem(const CQimbaBgItem& rhs)
    : m_pPreBgItem(NULL), m_pNextBgItem(NULL), m_pBgItemData(new (std::nothrow) CQimbaBgItemData) {
  if (!MV_CHECK(NULL != m_pBgItemData)) return;
  DoCopy(rhs);
}

CQimbaBgItem& CQimbaBgItem::operator=(const CQimbaBgItem& rhs) {
  if (this == &rhs) return *this;
  // The old bitmap is released before the new one is taken over. The links are not touched, so an
  // item that is assigned to while in a list keeps its position there.
  GetData()->m_Bitmap.Clean();
  DoCopy(rhs);
  return *this;
}

CQimbaBgItem::~CQimbaBgItem() {
  if (NULL != m_pBgItemData) m_pBgItemData->m_Bitmap.Clean();
  delete m_pBgItemData;
}

void CQimbaBgItem::DoCopy(const CQimbaBgItem& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  CQimbaBgItemData* pData = GetData();
  const CQimbaBgItemData* pSrc = rhs.GetData();
  pData->m_Bitmap = pSrc->m_Bitmap;
  pData->m_strName = pSrc->m_strName;
  pData->m_rcSrc = pSrc->m_rcSrc;
  pData->m_rcDst = pSrc->m_rcDst;
  pData->m_nAlign = pSrc->m_nAlign;
  pData->m_bZoom = pSrc->m_bZoom;
  pData->m_nCommonIndex = pSrc->m_nCommonIndex;
}

CQimbaBgItemData* CQimbaBgItem::GetData() const {
  MV_CHECK(NULL != m_pBgItemData);
  return m_pBgItemData;
}

void CQimbaBgItem::SetName(const WCHAR* pBgItemName) {
  if (!MV_CHECK(NULL != pBgItemName)) return;
  GetData()->m_strName.SetString(pBgItemName);
}

const WCHAR* CQimbaBgItem::GetName() const { return GetData()->m_strName.GetString(); }

void CQimbaBgItem::SetBitmapFromRes(const WCHAR* pBitmapID) {
  if (!MV_CHECK(NULL != pBitmapID)) return;
  if (!MV_CHECK(0 != pBitmapID[0])) return;
  GetData()->m_Bitmap.SetBitmapFromRes(pBitmapID);
}

void CQimbaBgItem::SetBitmapFromApp(CQimbaGenericBitmap* pBitmap) {
  CQimbaLoadBitmap& bitmap = GetData()->m_Bitmap;
  // Cleaning comes first, so a null or unloaded pBitmap leaves the item with no bitmap rather than
  // with the former one.
  bitmap.Clean();
  if (NULL != pBitmap && pBitmap->IsLoaded()) bitmap.SetBitmapFromApp(pBitmap);
}

CQimbaGenericBitmap* CQimbaBgItem::GetBitmap() { return GetData()->m_Bitmap.GetBitmap(); }

const WCHAR* CQimbaBgItem::GetBitmapID() const {
  const CQimbaLoadBitmap& bitmap = GetData()->m_Bitmap;
  // The kind is tested first because only a resource bitmap has an ID to report here; the fallback
  // is an empty string, not null, so callers can compare it directly.
  return QIMBA_LOAD_KIND_RES == bitmap.GetKind() ? bitmap.GetResID() : TEXT("");
}

void CQimbaBgItem::FreeBmpRes() { GetData()->m_Bitmap.UnloadBitmap(); }

const WCHAR* CQimbaBgItem::GetHeldBitmapID() const {
  const CQimbaLoadBitmap& bitmap = GetData()->m_Bitmap;
  return bitmap.HoldsCachedBitmap() ? bitmap.GetResID() : NULL;
}

void CQimbaBgItem::SetSrcRect(const RECT* lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return;
  GetData()->m_rcSrc = *lpRect;
}

void CQimbaBgItem::GetSrcRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  *lpRect = GetData()->m_rcSrc;
}

void CQimbaBgItem::SetDstRect(const RECT* lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return;
  GetData()->m_rcDst = *lpRect;
}

void CQimbaBgItem::GetDstRect(LPRECT lpRect) const {
  if (!MV_CHECK(NULL != lpRect)) return;
  *lpRect = GetData()->m_rcDst;
}

void CQimbaBgItem::SetAlign(UINT nAlign) {
  // The result is built from nothing, so flags other than these four are dropped. DT_RIGHT,
  // DT_CENTER and DT_BOTTOM together store DT_RIGHT and DT_BOTTOM; a result of 0 means left and
  // top, as DT_LEFT and DT_TOP are both 0.
  UINT nStored = 0;
  if (nAlign & DT_RIGHT)
    nStored |= DT_RIGHT;
  else if (nAlign & DT_CENTER)
    nStored |= DT_CENTER;
  if (nAlign & DT_VCENTER)
    nStored |= DT_VCENTER;
  else if (nAlign & DT_BOTTOM)
    nStored |= DT_BOTTOM;
  GetData()->m_nAlign = nStored;
}

UINT CQimbaBgItem::GetAlign() const { return GetData()->m_nAlign; }

void CQimbaBgItem::SetZoom(BOOL bZoom) { GetData()->m_bZoom = bZoom; }

BOOL CQimbaBgItem::IsZoom() const { return GetData()->m_bZoom; }

void CQimbaBgItem::SetCommonIndex(int nCommonIndex) { GetData()->m_nCommonIndex = nCommonIndex; }

int CQimbaBgItem::GetCommonIndex() const { return GetData()->m_nCommonIndex; }
