/*
 * Hands out shared colour objects by ID, creating each on first request from a text table that is
 * itself loaded on first use. Later requests for a cached ID only raise its count, and each is
 * matched by a Release. A reload replaces the table and then rewrites the cached objects in place,
 * so pointers already handed out stay usable.
 */
#include "inner/MVColorResLoader.h"

#include "QimbaColor.h"
#include "inner/MVConfDoc.h"
#include "inner/MVResCache.h"
#include "inner/MVResPath.h"
#include "inner/MVString.h"

struct CMvColorResLoader::Data {
  CMvResCache<CQimbaColor> m_cache{
      TEXT("call QimbaReleaseColor Release but pQimbaColor not found"),
      TEXT("%s is not released, reference count is %d. call QimbaReleaseColor to release")};
  CMvConfDoc m_colorTable;
};

CMvColorResLoader::CMvColorResLoader() : m_pData(new Data()) {}

CMvColorResLoader::~CMvColorResLoader() { delete m_pData; }

CMvColorResLoader::Data* CMvColorResLoader::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

BOOL CMvColorResLoader::LoadColorTable() {
  if (!MvCheckResDir()) return FALSE;
  WCHAR szTablePath[MAX_PATH];
  if (!MvBuildResPath(szTablePath, TEXT("color\\"), TEXT("qimba.color"))) return FALSE;
  if (!GetData()->m_colorTable.LoadFile(szTablePath, FALSE)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load file %s failed"), szTablePath);
    return FALSE;
  }
  return TRUE;
}

CQimbaColor* CMvColorResLoader::Get(const WCHAR* pColorID) {
  if (!MV_CHECK(NULL != pColorID)) return NULL;
  Data* pData = GetData();
  // A failed load leaves the table unloaded, so the next call tries again.
  if (!pData->m_colorTable.IsLoaded() && !LoadColorTable()) return NULL;
  CQimbaColor* pColor = pData->m_cache.AddRef(pColorID);
  if (NULL != pColor) return pColor;

  const WCHAR* pValue = pData->m_colorTable.GetValue(pColorID);
  // An unknown ID is not cached, so it is looked up again each time.
  if (NULL == pValue) return NULL;
  pColor = new (std::nothrow) CQimbaColor(MvHexStrToColor(pValue));
  MV_ASSERT(NULL != pColor);
  if (NULL == pColor) return NULL;
  return pData->m_cache.Insert(pColorID, pColor);
}

void CMvColorResLoader::Release(CQimbaColor* pColor) { GetData()->m_cache.Release(pColor); }

BOOL CMvColorResLoader::ReloadAll() {
  CMvConfDoc& colorTable = GetData()->m_colorTable;
  // LoadFile refuses a table that is still loaded, so the old one must go first. If the new one
  // then fails to load, the cached colours keep their values.
  if (colorTable.IsLoaded()) colorTable.Clean();
  if (!LoadColorTable()) return FALSE;
  return GetData()->m_cache.ForEach([&colorTable](const WCHAR* pColorID, CQimbaColor* pColor) {
    const WCHAR* pValue = colorTable.GetValue(pColorID);
    if (NULL == pValue) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("load %s color failed when changing skin"), pColorID);
      return FALSE;
    }
    // The object is changed rather than replaced, because holders keep its address.
    pColor->SetColor(MvHexStrToColor(pValue));
    return TRUE;
  });
}

int CMvColorResLoader::GetCount() const { return GetData()->m_cache.GetCount(); }
