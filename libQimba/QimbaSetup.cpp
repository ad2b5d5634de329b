/*
 * Forwards the framework's set-up calls to the objects behind MvGetGVar, which hold the settings,
 * the language table and the resource caches; no state is kept here. QimbaInit fills in the
 * handle, the directories and the language, and the getters read the settings back. Changing the
 * resource directory stores the new path first and then makes the three caches reload.
 */
#include "QimbaSetup.h"

#include "inner/MVBitmapResLoader.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVDebug.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGVar.h"
#include "inner/MVGeometry.h"
#include "inner/MVGlobalData.h"
#include "inner/MVLanguage.h"
#include "inner/MVLog.h"

namespace {

CMvGlobalData* GlobalData() { return MvGetGVar()->GetGlobalData(); }

BOOL SetLanguage(const WCHAR* pLangFilePath, BOOL bConfOption) {
  return MvGetGVar()->GetLanguage()->SetLanguage(pLangFilePath, bConfOption);
}

BOOL ReloadBitmaps() { return MvGetGVar()->GetBitmapResLoader()->ReloadAll(); }
BOOL ReloadFonts() { return MvGetGVar()->GetFontResLoader()->ReloadAll(); }
BOOL ReloadColors() { return MvGetGVar()->GetColorResLoader()->ReloadAll(); }

}  // namespace

// All arguments are checked before anything is stored, so a null one leaves the settings as they
// were.
BOOL QimbaInit(HINSTANCE hInstance, const WCHAR* pWndDir, const WCHAR* pResDir,
               const WCHAR* pLangFilePath, BOOL bConfOption) {
  if (!MV_CHECK(NULL != hInstance)) return FALSE;
  if (!MV_CHECK(NULL != pWndDir)) return FALSE;
  if (!MV_CHECK(NULL != pResDir)) return FALSE;
  if (!MV_CHECK(NULL != pLangFilePath)) return FALSE;
  CMvGlobalData* pGlobalData = GlobalData();
  pGlobalData->SetInstanceHandle(hInstance);
  BOOL bDirs = pGlobalData->SetWndDir(pWndDir);
  // SetResDir stands on the left of the && so that it runs even when SetWndDir failed.
  bDirs = pGlobalData->SetResDir(pResDir) && bDirs;
  // A language file that does not load leaves the table empty; its own
  // messages report it.
  SetLanguage(pLangFilePath, bConfOption);
  return bDirs;
}

HINSTANCE QimbaGetInstanceHandle(void) {
  HINSTANCE hInstance = GlobalData()->GetInstanceHandle();
  // The check only reports; a null handle is still returned.
  MV_CHECK(NULL != hInstance);
  return hInstance;
}

BOOL QimbaChangeResDir(const WCHAR* pResDir) {
  if (!MV_CHECK(NULL != pResDir)) return FALSE;
  // The directory must be in place before the reloads, which read from it. If it is refused, the
  // caches are left alone.
  if (!GlobalData()->SetResDir(pResDir)) return FALSE;
  // All three always run, in this order.
  BOOL bBitmaps = ReloadBitmaps();
  BOOL bFonts = ReloadFonts();
  BOOL bColors = ReloadColors();
  // The results are combined only here, because chaining the calls themselves with && would skip
  // the fonts and colours after a failed bitmap reload.
  return bBitmaps && bFonts && bColors;
}

BOOL QimbAChangeLanguage(const WCHAR* pLangFilePath, BOOL bConfOption) {
  if (!MV_CHECK(NULL != pLangFilePath)) return FALSE;
  // Unlike QimbaInit, a language file that fails to load is logged here with its path and makes
  // the call fail.
  if (!SetLanguage(pLangFilePath, bConfOption)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("SetLanguage %s failed"), pLangFilePath);
    return FALSE;
  }
  return TRUE;
}

int QimbaGetBitsPixel(void) { return GlobalData()->GetBitsPixel(); }

int QimbaGetScreenWidth(void) { return GlobalData()->GetScreenWidth(); }

int QimbaGetScreenHeight(void) { return GlobalData()->GetScreenHeight(); }

const WCHAR* QimbaGetWndDir(void) { return GlobalData()->GetWndDir(); }

void QimbaSetPackPassword(const WCHAR* pPassword) { GlobalData()->SetPackPassword(pPassword); }

const WCHAR* QimbaGetPackPassword(void) { return GlobalData()->GetPackPassword(); }

BOOL QimbaSetLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize) {
  if (NULL == pLogFilePath || 0 == nMaxLogFileSize) return 0;
  return MvOpenLogFile(pLogFilePath, nMaxLogFileSize);
}

BOOL QimbaIsRectLarge(const RECT* lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  return IsRectLarge(lpRect);
}

void QimbaGetVerString(WCHAR* pVersionStr) {
  if (!MV_CHECK(NULL != pVersionStr)) return;
  GlobalData()->GetVersionString(pVersionStr);
}
