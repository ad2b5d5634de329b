/*
 * Maps each pack path to a single CMvPackedFile and hands out plain pointers to it. A request
 * folds the path's case, searches the map and, on a miss, stores a new object without reading the
 * pack. The manager keeps ownership, so a returned pointer dies with it.
 */
#include "inner/MVPackedFileMgr.h"

#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVMapStringToType.h"
#include "inner/MVPackedFile.h"

struct CMvPackedFileMgr::Data {
  Data() : m_mapPackedFile(10) {}
  CMvMapStringToType<CMvPackedFile*> m_mapPackedFile;  // lower-cased path, keys copied
};

CMvPackedFileMgr::CMvPackedFileMgr() : m_pData(new Data()) {}

CMvPackedFileMgr::~CMvPackedFileMgr() {
  Data* pData = GetData();
  MvPos pos = pData->m_mapPackedFile.GetStartPosition();
  while (NULL != pos) {
    const WCHAR* pKey = NULL;
    CMvPackedFile* pPackedFile = NULL;
    pData->m_mapPackedFile.GetNextAssoc(pos, pKey, pPackedFile);
    // The map holds bare pointers, so each object is deleted here; GetNextAssoc has already moved
    // pos on.
    pPackedFile->Clean();
    delete pPackedFile;
  }
  pData->m_mapPackedFile.RemoveAll();
  delete m_pData;
}

CMvPackedFileMgr::Data* CMvPackedFileMgr::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

CMvPackedFile* CMvPackedFileMgr::GetPackedFile(const WCHAR* pPackPath) {
  Data* pData = GetData();
  if (!MV_CHECK(NULL != pPackPath)) return NULL;
  // 259 units plus the terminator just fill szKey.
  if (wcslen(pPackPath) >= MAX_PATH) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvPackedFileMgr::GetPackedFile, the pack path is too long"));
    return NULL;
  }
  WCHAR szKey[MAX_PATH];
  wcscpy(szKey, pPackPath);
  _wcslwr(szKey);

  CMvPackedFile* pPackedFile = NULL;
  if (pData->m_mapPackedFile.Lookup(szKey, pPackedFile)) return pPackedFile;
  // Takes the caller's spelling, not szKey: after "Data.pak", a request for "DATA.PAK" gets the
  // object made with "Data.pak".
  pPackedFile = new (std::nothrow) CMvPackedFile(pPackPath);
  if (NULL == pPackedFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvPackedFileMgr::GetPackedFile, new failed for %s"), szKey);
    return NULL;
  }
  // szKey is a local buffer, so the map needs its own copy.
  pData->m_mapPackedFile.SetAt(szKey, pPackedFile, TRUE);
  return pPackedFile;
}
