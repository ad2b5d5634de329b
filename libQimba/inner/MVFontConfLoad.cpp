/*
 * Both entry points read the description into a local LOGFONTW first and touch a font only once
 * that read has succeeded. A failed reload therefore leaves the font with the logical font it had
 * before.
 */
#include "inner/MVFontConfLoad.h"

#include <new>

#include "QimbaFont.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/ReadFontConfInfo.h"

namespace {

BOOL ReadLogFont(const WCHAR* pFontConfFile, LOGFONTW* pLogFont) {
  CReadFontConfInfo confInfo;
  if (!confInfo.LoadFontConfFile(pFontConfFile) || !confInfo.GetLogFont(pLogFont)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("load file %s failed"), pFontConfFile);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

CQimbaFont* MvLoadFontFromConfFile(const WCHAR* pFontConfFile) {
  if (!MV_CHECK(NULL != pFontConfFile)) return NULL;
  LOGFONTW logFont;
  if (!ReadLogFont(pFontConfFile, &logFont)) return NULL;
  CQimbaFont* pFont = new (std::nothrow) CQimbaFont;
  MV_ASSERT(NULL != pFont);
  // Execution can resume after the assertion, so this test still has to keep a null pointer from
  // reaching SetLogFont.
  if (NULL == pFont) return NULL;
  pFont->SetLogFont(logFont);
  return pFont;
}

BOOL MvReLoadFontFromConfFile(CQimbaFont* pFont, const WCHAR* pFontConfFile) {
  if (!MV_CHECK(NULL != pFont)) return FALSE;
  if (!MV_CHECK(NULL != pFontConfFile)) return FALSE;
  LOGFONTW logFont;
  if (!ReadLogFont(pFontConfFile, &logFont)) return FALSE;
  pFont->SetLogFont(logFont);
  return TRUE;
}
