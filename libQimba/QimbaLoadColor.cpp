/*
 * Resolves a colour from a cached object or from a value stored in the handle, and sends GetColor
 * and GetBrush through one lookup, GetColorInUse. Every change passes through Clean, which gives a
 * cached colour back and returns the handle to its own black. Setting an ID then clears the
 * pointer so that the next use fetches the object, while setting a value just overwrites the own
 * colour.
 */
#include "QimbaLoadColor.h"

#include "QimbaColor.h"
#include "QimbaLoadKind.h"
#include "QimbaResource.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/QuickString.h"

// m_pColor points to m_ownColor for a value of its own. By ID it is NULL until fetched and then
// points to the cache's object, which must go back through QimbaReleaseColor.
struct CQimbaLoadColor::Data {
  int m_nKind = QIMBA_LOAD_KIND_OWN;
  CQimbaColor* m_pColor = NULL;
  CQimbaColor m_ownColor;
  CQuickString<32> m_strResID;
};

CQimbaLoadColor::CQimbaLoadColor() : m_pData(new Data()) { GetData()->m_pColor = &GetData()->m_ownColor; }

CQimbaLoadColor::CQimbaLoadColor(const WCHAR* pColorID) : m_pData(new Data()) {
  // Set before the ID is checked, so that a rejected ID still leaves a usable black handle.
  GetData()->m_pColor = &GetData()->m_ownColor;
  if (!MV_CHECK(NULL != pColorID && 0 != pColorID[0])) return;
  SetColor(pColorID);
}

// m_pColor needs no setting here, because SetColor runs Clean, which points it to m_ownColor.
CQimbaLoadColor::CQimbaLoadColor(COLORREF crColor) : m_pData(new Data()) { SetColor(crColor); }

CQimbaLoadColor::CQimbaLoadColor(const CQimbaLoadColor& rhs) : m_pData(new Data()) {
  GetData()->m_pColor = &GetData()->m_ownColor;
  DoCopy(rhs);
}

CQimbaLoadColor& CQimbaLoadColor::operator=(const CQimbaLoadColor& rhs) {
  if (!MV_CHECK(this != &rhs)) return *this;
  Clean();
  DoCopy(rhs);
  return *this;
}

CQimbaLoadColor::~CQimbaLoadColor() {
  Clean();
  delete m_pData;
}

CQimbaLoadColor::Data* CQimbaLoadColor::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CQimbaLoadColor::SetColor(const WCHAR* pColorID) {
  if (!MV_CHECK(NULL != pColorID && 0 != pColorID[0])) return;
  Data* pData = GetData();
  // m_strResID outlives Clean, so equal text counts only while the kind is still by ID.
  if (QIMBA_LOAD_KIND_RES == pData->m_nKind && 0 == _wcsicmp(pData->m_strResID.GetString(), pColorID)) return;
  Clean();
  pData->m_strResID.SetString(pColorID);
  pData->m_nKind = QIMBA_LOAD_KIND_RES;
  pData->m_pColor = NULL;
}

void CQimbaLoadColor::SetColor(COLORREF crColor) {
  // Besides giving back a cached colour, this makes m_ownColor the colour in use; without it the
  // value set next would not be seen by GetColor.
  Clean();
  GetData()->m_ownColor.SetColor(crColor);
}

CQimbaColor* CQimbaLoadColor::GetColorInUse() {
  Data* pData = GetData();
  switch (pData->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      if (NULL == pData->m_pColor) {
        pData->m_pColor = QimbaGetColor(pData->m_strResID.GetString());
        if (NULL == pData->m_pColor)
          MvWriteLogW(MV_LOG_ERROR, TEXT("load color id %s failed, use black"), pData->m_strResID.GetString());
      }
      if (NULL != pData->m_pColor) return pData->m_pColor;
      // Still by ID, so the next use tries the cache again.
      pData->m_ownColor.SetColor(0);
      // The fallback is returned but not stored in m_pColor. Were it stored, the retry would stop
      // and Clean would hand the handle's own member to QimbaReleaseColor.
      return &pData->m_ownColor;
    case QIMBA_LOAD_KIND_OWN:
      if (!MV_CHECK(NULL != pData->m_pColor)) return &pData->m_ownColor;
      return pData->m_pColor;
    default:
      MV_CHECK(FALSE);
      return &pData->m_ownColor;
  }
}

COLORREF CQimbaLoadColor::GetColor() { return GetColorInUse()->GetColor(); }

HBRUSH CQimbaLoadColor::GetBrush() { return GetColorInUse()->GetBrush(); }

void CQimbaLoadColor::Clean() {
  Data* pData = GetData();
  // Must come before m_pColor is redirected below, or the cached colour could no longer be given
  // back.
  if (QIMBA_LOAD_KIND_RES == pData->m_nKind) QimbaReleaseColor(pData->m_pColor);
  pData->m_ownColor.SetColor(0);
  pData->m_pColor = &pData->m_ownColor;
  pData->m_nKind = QIMBA_LOAD_KIND_OWN;
}

void CQimbaLoadColor::DoCopy(const CQimbaLoadColor& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  const Data* pSrc = rhs.GetData();
  switch (pSrc->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      SetColor(pSrc->m_strResID.GetString());
      break;
    case QIMBA_LOAD_KIND_OWN:
      // Copies the COLORREF alone, so each handle keeps its own colour object and any brush that
      // belongs to it.
      SetColor(pSrc->m_ownColor.GetColor());
      break;
    default:
      MV_CHECK(FALSE);
      break;
  }
}

int CQimbaLoadColor::GetKind() const { return GetData()->m_nKind; }

const WCHAR* CQimbaLoadColor::GetResID() const { return GetData()->m_strResID.GetString(); }
