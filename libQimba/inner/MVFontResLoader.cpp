/*
 * Get looks the ID up in the cache and only on a miss builds the path below the font directory,
 * loads the description and inserts the new font. What Get hands out is given back through
 * Release. ReloadAll walks the same cache and changes the font objects in place, so pointers that
 * callers already hold stay valid across a skin change.
 */
#include "inner/MVFontResLoader.h"

#include "QimbaFont.h"
#include "inner/MVFontConfLoad.h"
#include "inner/MVResCache.h"
#include "inner/MVResPath.h"

namespace {
const WCHAR kFontDir[] = TEXT("font\\");
}  // namespace

struct CMvFontResLoader::Data {
  CMvResCache<CQimbaFont> m_cache{
      TEXT("call QimbaReleaseFont Release but pQimbaFont not found"),
      TEXT("%s is not released, reference count is %d. call QimbaReleaseFont to release")};
};

CMvFontResLoader::CMvFontResLoader() : m_pData(new Data()) {}

CMvFontResLoader::~CMvFontResLoader() { delete m_pData; }

CMvFontResLoader::Data* CMvFontResLoader::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

CQimbaFont* CMvFontResLoader::Get(const WCHAR* pFontID) {
  if (!MV_CHECK(NULL != pFontID)) return NULL;
  if (!MvCheckResDir()) return NULL;
  CMvResCache<CQimbaFont>& cache = GetData()->m_cache;
  CQimbaFont* pFont = cache.AddRef(pFontID);
  if (NULL != pFont) return pFont;

  WCHAR szConfPath[MAX_PATH];
  if (!MvBuildResPath(szConfPath, kFontDir, pFontID)) return NULL;
  pFont = MvLoadFontFromConfFile(szConfPath);
  if (NULL == pFont) return NULL;
  return cache.Insert(pFontID, pFont);
}

void CMvFontResLoader::Release(CQimbaFont* pFont) { GetData()->m_cache.Release(pFont); }

BOOL CMvFontResLoader::ReloadAll() {
  if (!MvCheckResDir()) return FALSE;
  return GetData()->m_cache.ForEach([](const WCHAR* pFontID, CQimbaFont* pFont) {
    WCHAR szConfPath[MAX_PATH];
    // The path is built again from the ID because the resource directory may differ from the one
    // the font was first loaded from.
    if (MvBuildResPath(szConfPath, kFontDir, pFontID) && MvReLoadFontFromConfFile(pFont, szConfPath))
      return TRUE;
    MvWriteLogW(MV_LOG_ERROR, TEXT("change skin load %s failed"), szConfPath);
    return FALSE;
  });
}

int CMvFontResLoader::GetCount() const { return GetData()->m_cache.GetCount(); }
