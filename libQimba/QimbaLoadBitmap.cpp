/*
 * Holds one bitmap that is either borrowed from the cache by ID or copied from the application,
 * and m_nKind records which, so that it is given back the right way. Setters first run Clean,
 * which releases or deletes the old bitmap, and then store the new source. An ID is merely noted
 * at that point; GetBitmap does the fetching. Copying a handle goes through the same setters, so
 * two handles never share an owned bitmap.
 */
#include "QimbaLoadBitmap.h"

#include "QimbaGenericBitmap.h"
#include "QimbaLoadKind.h"
#include "QimbaResource.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/QuickString.h"

// m_nKind must match where m_pBitmap came from, as it picks between QimbaReleaseBitmap and delete.
// NULL means not fetched yet for an ID, and no bitmap for an owned copy.
struct CQimbaLoadBitmap::Data {
  CQimbaGenericBitmap* m_pBitmap = NULL;
  int m_nKind = QIMBA_LOAD_KIND_OWN;
  CQuickString<32> m_strResID;
};

CQimbaLoadBitmap::CQimbaLoadBitmap() : m_pData(new Data()) {}

CQimbaLoadBitmap::CQimbaLoadBitmap(const WCHAR* pBitmapID) : m_pData(new Data()) { SetBitmapFromRes(pBitmapID); }

CQimbaLoadBitmap::CQimbaLoadBitmap(CQimbaGenericBitmap* pBitmap) : m_pData(new Data()) {
  TakeCopy(pBitmap, TEXT("In CQimbaLoadBitmap(CQimbaGenericBitmap* pBitmap), pBitmap->MakeACopy failed"));
}

CQimbaLoadBitmap::CQimbaLoadBitmap(const CQimbaLoadBitmap& rhs) : m_pData(new Data()) { DoCopy(rhs); }

CQimbaLoadBitmap& CQimbaLoadBitmap::operator=(const CQimbaLoadBitmap& rhs) {
  // Self-assignment has to stop here, because Clean would drop the bitmap before DoCopy could read
  // it.
  if (!MV_CHECK(this != &rhs)) return *this;
  Clean();
  DoCopy(rhs);
  return *this;
}

CQimbaLoadBitmap::~CQimbaLoadBitmap() {
  Clean();
  delete m_pData;
}

CQimbaLoadBitmap::Data* CQimbaLoadBitmap::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CQimbaLoadBitmap::SetBitmapFromRes(const WCHAR* pBitmapID) {
  if (!MV_CHECK(NULL != pBitmapID && 0 != pBitmapID[0])) return;
  Data* pData = GetData();
  // The kind is tested too because Clean leaves m_strResID as it was. After a switch to an
  // application bitmap the old ID still matches, though nothing from the cache is held.
  if (QIMBA_LOAD_KIND_RES == pData->m_nKind && 0 == _wcsicmp(pData->m_strResID.GetString(), pBitmapID)) return;
  Clean();
  pData->m_strResID.SetString(pBitmapID);
  pData->m_nKind = QIMBA_LOAD_KIND_RES;
}

void CQimbaLoadBitmap::SetBitmapFromApp(CQimbaGenericBitmap* pBitmap) {
  // The source may be this handle's own copy, which Clean deletes.
  if (NULL != pBitmap && pBitmap == GetData()->m_pBitmap && QIMBA_LOAD_KIND_OWN == GetData()->m_nKind) return;
  Clean();
  TakeCopy(pBitmap, TEXT("In CQimbaLoadBitmap::SetBitmapFromApp, pBitmap->MakeACopy failed"));
}

void CQimbaLoadBitmap::TakeCopy(CQimbaGenericBitmap* pBitmap, const WCHAR* pFailMessage) {
  Data* pData = GetData();
  // Overwrites m_pBitmap without freeing it, so Data must be new or just cleaned. A null or
  // unloaded source, or a failed copy, leaves an empty handle of the own kind.
  pData->m_nKind = QIMBA_LOAD_KIND_OWN;
  pData->m_pBitmap = NULL;
  if (NULL == pBitmap || !pBitmap->IsLoaded()) return;
  CQimbaGenericBitmap* pCopy = NULL;
  if (!pBitmap->MakeACopy(&pCopy) || NULL == pCopy) {
    MvWriteLogW(MV_LOG_ERROR, pFailMessage);
    // A failed MakeACopy may have set pCopy all the same; deleting NULL does nothing.
    delete pCopy;
    return;
  }
  pData->m_pBitmap = pCopy;
}

CQimbaGenericBitmap* CQimbaLoadBitmap::GetBitmap() {
  Data* pData = GetData();
  switch (pData->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      if (NULL == pData->m_pBitmap) {
        pData->m_pBitmap = QimbaGetBitmap(pData->m_strResID.GetString());
        // After a failure m_pBitmap stays NULL with the kind still by ID, so the next call tries
        // the cache again and logs again if it fails.
        if (NULL == pData->m_pBitmap) {
          MvWriteLogW(MV_LOG_ERROR,
                      TEXT("bitmap id %s not found or not loaded: its description is bitmap\\%s of the resource ")
                      TEXT("directory"), pData->m_strResID.GetString(), pData->m_strResID.GetString());
          MvWriteLogW(MV_LOG_ERROR, TEXT("In CQimbaLoadBitmap::GetBitmap, load bitmap id %s failed"),
                      pData->m_strResID.GetString());
        }
      }
      return pData->m_pBitmap;
    case QIMBA_LOAD_KIND_OWN:
      return pData->m_pBitmap;
    default:
      MV_CHECK(FALSE);
      return NULL;
  }
}

void CQimbaLoadBitmap::UnloadBitmap() {
  Data* pData = GetData();
  // An owned copy stays, since there is no ID from which it could be loaded again.
  if (QIMBA_LOAD_KIND_RES != pData->m_nKind) return;
  QimbaReleaseBitmap(pData->m_pBitmap);
  pData->m_pBitmap = NULL;
}

void CQimbaLoadBitmap::Clean() {
  Data* pData = GetData();
  switch (pData->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      QimbaReleaseBitmap(pData->m_pBitmap);
      break;
    case QIMBA_LOAD_KIND_OWN:
      delete pData->m_pBitmap;
      break;
    default:
      MV_CHECK(FALSE);
      break;
  }
  // Clearing the pointer keeps a second Clean, such as the one in the destructor, from freeing the
  // same bitmap twice.
  pData->m_pBitmap = NULL;
  pData->m_nKind = QIMBA_LOAD_KIND_OWN;
}

void CQimbaLoadBitmap::DoCopy(const CQimbaLoadBitmap& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  const Data* pSrc = rhs.GetData();
  switch (pSrc->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      // Passes on the ID alone, even if the source has its bitmap loaded. This handle takes its
      // own bitmap from the cache at its first GetBitmap.
      SetBitmapFromRes(pSrc->m_strResID.GetString());
      break;
    case QIMBA_LOAD_KIND_OWN:
      SetBitmapFromApp(pSrc->m_pBitmap);
      break;
    default:
      MV_CHECK(FALSE);
      break;
  }
}

BOOL CQimbaLoadBitmap::HoldsCachedBitmap() const {
  const Data* pData = GetData();
  // FALSE for an owned copy even when a bitmap is present, and FALSE for an ID that is not fetched
  // yet or failed to load.
  return QIMBA_LOAD_KIND_RES == pData->m_nKind && NULL != pData->m_pBitmap;
}

int CQimbaLoadBitmap::GetKind() const { return GetData()->m_nKind; }

const WCHAR* CQimbaLoadBitmap::GetResID() const { return GetData()->m_strResID.GetString(); }
