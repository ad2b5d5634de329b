/*
 * Hands out shared bitmaps by ID. Get looks in the cache first and loads from the description on a
 * miss, adding the new object to the cache; a Get is balanced by a Release. ReloadAll refills the
 * cached objects in place, so pointers already handed out still work after a skin change.
 */
#include "inner/MVBitmapResLoader.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVBitmapConfLoad.h"
#include "inner/MVResCache.h"
#include "inner/MVResPath.h"

namespace {
const WCHAR kBitmapDir[] = TEXT("bitmap\\");
}  // namespace

// Defined here so that the header needs no cache template; it lives from the constructor to the
// destructor.
struct CMvBitmapResLoader::Data {
  CMvResCache<CQimbaGenericBitmap> m_cache{
      TEXT("call QimbaReleaseBitmap Release but pQimbaBitmap not found"),
      TEXT("%s is not released, reference count is %d. call QimbaReleaseBitmap to release")};
};

CMvBitmapResLoader::CMvBitmapResLoader() : m_pData(new Data()) {}

CMvBitmapResLoader::~CMvBitmapResLoader() { delete m_pData; }

CMvBitmapResLoader::Data* CMvBitmapResLoader::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

CQimbaGenericBitmap* CMvBitmapResLoader::Get(const WCHAR* pBitmapID) {
  if (!MV_CHECK(NULL != pBitmapID)) return NULL;
  // Checked before the lookup, so a bitmap already cached is refused too when this fails.
  if (!MvCheckResDir()) return NULL;
  CMvResCache<CQimbaGenericBitmap>& cache = GetData()->m_cache;
  CQimbaGenericBitmap* pBitmap = cache.AddRef(pBitmapID);
  if (NULL != pBitmap) return pBitmap;

  WCHAR szConfPath[MAX_PATH];
  if (!MvBuildResPath(szConfPath, kBitmapDir, pBitmapID)) return NULL;
  pBitmap = MvLoadBitmapFromConfFile(szConfPath);
  if (NULL == pBitmap) return NULL;
  // The ID is the key for later lookups and for rebuilding the path in ReloadAll.
  return cache.Insert(pBitmapID, pBitmap);
}

void CMvBitmapResLoader::Release(CQimbaGenericBitmap* pBitmap) { GetData()->m_cache.Release(pBitmap); }

BOOL CMvBitmapResLoader::ReloadAll() {
  if (!MvCheckResDir()) return FALSE;
  return GetData()->m_cache.ForEach([](const WCHAR* pBitmapID, CQimbaGenericBitmap* pBitmap) {
    WCHAR szConfPath[MAX_PATH];
    if (MvBuildResPath(szConfPath, kBitmapDir, pBitmapID) && MvLoadBitmapFromConfFile(pBitmap, szConfPath))
      return TRUE;
    MvWriteLogW(MV_LOG_ERROR, TEXT("change skin load %s failed"), szConfPath);
    return FALSE;
  });
}

int CMvBitmapResLoader::GetCount() const { return GetData()->m_cache.GetCount(); }
