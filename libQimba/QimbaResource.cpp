/*
 * Hands out and takes back shared bitmaps, fonts and colours by passing each request to the
 * matching loader of the global object. Bitmap and font IDs are first rewritten into a local
 * buffer, so that "a/b" and "a\b" reach the loader as one key, while colour IDs go through as
 * given.
 */
#include "QimbaResource.h"

#include "inner/MVBitmapResLoader.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVDebug.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGVar.h"
#include "inner/MVLog.h"

namespace {

// The ID as the caches key it: at most 259 code units, '/' turned into '\'.
BOOL NormaliseID(const WCHAR* pID, WCHAR* pNormalID, const WCHAR* pFunction) {
  size_t nLength = wcslen(pID);
  // An ID of 259 units plus its terminator just fills the callers' MAX_PATH buffers; one of 260 is
  // refused, not cut.
  if (nLength >= MAX_PATH) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, the id is longer than %d characters"), pFunction, MAX_PATH - 1);
    return FALSE;
  }
  // The bound is inclusive so that the terminator is copied too.
  for (size_t i = 0; i <= nLength; ++i) pNormalID[i] = (TEXT('/') == pID[i]) ? TEXT('\\') : pID[i];
  return TRUE;
}

}  // namespace

CQimbaGenericBitmap* QimbaGetBitmap(const WCHAR* pBitmapID) {
  if (!MV_CHECK(NULL != pBitmapID)) return NULL;
  WCHAR szID[MAX_PATH];
  if (!NormaliseID(pBitmapID, szID, TEXT("QimbaGetBitmap"))) return NULL;
  return MvGetGVar()->GetBitmapResLoader()->Get(szID);
}

CQimbaFont* QimbaGetFont(const WCHAR* pFontID) {
  if (!MV_CHECK(NULL != pFontID)) return NULL;
  WCHAR szID[MAX_PATH];
  if (!NormaliseID(pFontID, szID, TEXT("QimbaGetFont"))) return NULL;
  return MvGetGVar()->GetFontResLoader()->Get(szID);
}

CQimbaColor* QimbaGetColor(const WCHAR* pColorID) {
  if (!MV_CHECK(NULL != pColorID)) return NULL;
  return MvGetGVar()->GetColorResLoader()->Get(pColorID);
}

void QimbaReleaseBitmap(CQimbaGenericBitmap* pBitmap) {
  // The object goes back to its loader and must not be deleted by the caller.
  if (NULL != pBitmap) MvGetGVar()->GetBitmapResLoader()->Release(pBitmap);
}

void QimbaReleaseFont(CQimbaFont* pFont) {
  if (NULL != pFont) MvGetGVar()->GetFontResLoader()->Release(pFont);
}

void QimbaReleaseColor(CQimbaColor* pColor) {
  if (NULL != pColor) MvGetGVar()->GetColorResLoader()->Release(pColor);
}
