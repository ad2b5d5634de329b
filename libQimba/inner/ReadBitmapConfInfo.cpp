/*
 * Reads a bitmap description into a Data record and answers queries from that record.
 * LoadBitmapConfFile clears the record, lets Parse fill it and sets m_bLoaded only when Parse
 * succeeds; after a failure it clears again, so no half-read values remain. Parse's document is
 * local, and the paths are copied into the record. Colour and constant alpha use -1 for not set,
 * which their getters report as FALSE.
 */
#include "inner/ReadBitmapConfInfo.h"

#include "inner/MVBmpFile.h"
#include "inner/MVConfDoc.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVPath.h"
#include "inner/MVString.h"
#include "inner/QuickString.h"

// Clean repeats these starting values, so a new field needs its reset there as well.
struct CReadBitmapConfInfo::Data {
  CQuickString<64> m_strBitmapPath;
  CQuickString<64> m_strAlphaPath;
  // -1 has all bits set, which no 0x00bbggrr colour has, so black (0) remains usable as a
  // transparent colour.
  LONG m_crTrans = -1;
  BOOL m_bPerPixelAlpha = FALSE;
  LONG m_nConstantAlpha = -1;
  BOOL m_bLoaded = FALSE;
};

CReadBitmapConfInfo::CReadBitmapConfInfo() : m_pData(new Data()) {}

CReadBitmapConfInfo::~CReadBitmapConfInfo() { delete m_pData; }

CReadBitmapConfInfo::Data* CReadBitmapConfInfo::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CReadBitmapConfInfo::Clean() {
  Data* pData = GetData();
  pData->m_strBitmapPath.Clear();
  pData->m_strAlphaPath.Clear();
  pData->m_crTrans = -1;
  pData->m_bPerPixelAlpha = FALSE;
  pData->m_nConstantAlpha = -1;
  pData->m_bLoaded = FALSE;
}

BOOL CReadBitmapConfInfo::IsLoaded() const { return GetData()->m_bLoaded; }

BOOL CReadBitmapConfInfo::LoadBitmapConfFile(const WCHAR* pBitmapConfFile) {
  if (!MV_CHECK(NULL != pBitmapConfFile)) return FALSE;
  // Cleared before parsing, so a key missing from the new file cannot keep its value from an
  // earlier load.
  Clean();
  if (!Parse(pBitmapConfFile)) {
    Clean();
    return FALSE;
  }
  GetData()->m_bLoaded = TRUE;
  return TRUE;
}

BOOL CReadBitmapConfInfo::Parse(const WCHAR* pBitmapConfFile) {
  Data* pData = GetData();
  CMvConfDoc confDoc;
  if (!confDoc.LoadFile(pBitmapConfFile, FALSE)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("can not load file %s"), pBitmapConfFile);
    return FALSE;
  }
  // The directory of the description is the base of a relative src.
  WCHAR szConfDir[MAX_PATH];
  // The copy below has no bound of its own: with MAX_PATH at 260, at most 259 characters and the
  // terminator fit.
  if (wcslen(pBitmapConfFile) >= MAX_PATH) return FALSE;
  wcscpy(szConfDir, pBitmapConfFile);
  if (!MvGetDirPathFromFilePath(szConfDir)) return FALSE;

  const WCHAR* pSrc = confDoc.GetValue(TEXT("src"));
  if (NULL == pSrc) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load %s failed no src item"), pBitmapConfFile);
    return FALSE;
  }
  WCHAR szBitmapPath[MAX_PATH];
  MvGetRealPath(szBitmapPath, pSrc, szConfDir);
  // The real-path helper leaves the result empty when it would not fit.
  if (0 == szBitmapPath[0]) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("the src path in %s is too long"), pBitmapConfFile);
    return FALSE;
  }
  if (!pData->m_strBitmapPath.SetString(szBitmapPath)) return FALSE;

  const WCHAR* pPerPixelAlpha = confDoc.GetValue(TEXT("pa"));
  // Only the word true, in upper or lower case, turns this on. The alpha path is derived in a copy
  // of the bitmap path, and the flag is set last, once that path is stored.
  if (NULL != pPerPixelAlpha && 0 == _wcsicmp(pPerPixelAlpha, TEXT("true"))) {
    WCHAR szAlphaPath[MAX_PATH];
    wcscpy(szAlphaPath, szBitmapPath);
    if (!GetAlphaPathFromBmpPath(szAlphaPath)) return FALSE;
    if (!pData->m_strAlphaPath.SetString(szAlphaPath)) return FALSE;
    pData->m_bPerPixelAlpha = TRUE;
  }

  const WCHAR* pTransColor = confDoc.GetValue(TEXT("tc"));
  // A missing key and the word false both leave the colour at -1.
  if (NULL != pTransColor && 0 != _wcsicmp(pTransColor, TEXT("false")))
    pData->m_crTrans = (LONG)MvHexStrToColor(pTransColor);

  const WCHAR* pConstantAlpha = confDoc.GetValue(TEXT("ca"));
  if (NULL != pConstantAlpha && 0 != _wcsicmp(pConstantAlpha, TEXT("false"))) {
    // _wtol saturates, so a long run of digits cannot wrap into the range.
    long nConstantAlpha = _wtol(pConstantAlpha);
    // 128 is stored, while 300 or -5 makes the whole load fail. Text that does not start with a
    // number reads as 0 and so leaves the alpha at -1.
    if (nConstantAlpha < 0 || nConstantAlpha > 255) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("invalid ca in %s"), pBitmapConfFile);
      return FALSE;
    }
    // A bitmap takes a constant alpha of 1 to 255 only; 0 means none.
    if (nConstantAlpha > 0) pData->m_nConstantAlpha = (LONG)nConstantAlpha;
  }
  return TRUE;
}

const WCHAR* CReadBitmapConfInfo::GetBitmapFullPath() const {
  // The check does not end the call here: without a load the caller gets the cleared path, not
  // null.
  MV_CHECK(GetData()->m_bLoaded);
  return GetData()->m_strBitmapPath.GetString();
}

const WCHAR* CReadBitmapConfInfo::GetAlphaFullPath() const {
  MV_CHECK(GetData()->m_bLoaded);
  return GetData()->m_strAlphaPath.GetString();
}

BOOL CReadBitmapConfInfo::HasPerPixelAlpha() const {
  MV_CHECK(GetData()->m_bLoaded);
  return GetData()->m_bPerPixelAlpha;
}

BOOL CReadBitmapConfInfo::GetTransColor(COLORREF* pcrTrans) const {
  if (!MV_CHECK(GetData()->m_bLoaded)) return FALSE;
  if (!MV_CHECK(NULL != pcrTrans)) return FALSE;
  // The output is written only when the answer is TRUE, so the caller's own value survives a
  // description without a colour.
  if (-1 == GetData()->m_crTrans) return FALSE;
  *pcrTrans = (COLORREF)GetData()->m_crTrans;
  return TRUE;
}

BOOL CReadBitmapConfInfo::GetConstantAlpha(int* pnConstantAlpha) const {
  if (!MV_CHECK(GetData()->m_bLoaded)) return FALSE;
  if (!MV_CHECK(NULL != pnConstantAlpha)) return FALSE;
  if (-1 == GetData()->m_nConstantAlpha) return FALSE;
  *pnConstantAlpha = (int)GetData()->m_nConstantAlpha;
  return TRUE;
}
