/*
 * Builds the demo's paths from a base directory, a setting and a fixed pattern, without looking at
 * the disk. The functions that fill a buffer go through Format and so fail alike when a path is
 * too long; the name functions return constant strings that the caller must not free.
 */
#include "DemoPaths.h"

namespace {

BOOL Format(WCHAR* pBuffer, size_t nSize, const WCHAR* pFormat, const WCHAR* pDir, const WCHAR* pName) {
  const int n = _snwprintf(pBuffer, nSize, pFormat, pDir, pName);
  // A negative count means the text did not fit, and a count equal to nSize leaves no room for the
  // terminator; either way the caller gets an empty string, not a cut path.
  if (n < 0 || (size_t)n >= nSize) {
    if (nSize > 0) pBuffer[0] = 0;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL DemoWndDir(const WCHAR* pDemoDir, int nWidth, int nHeight, WCHAR* pBuffer, size_t nSize) {
  const BOOL bLarge = 800 == nWidth && 480 == nHeight;
  return Format(pBuffer, nSize, TEXT("%s%s\\"), pDemoDir, bLarge ? TEXT("wnd-800x480") : TEXT("wnd"));
}

const WCHAR* DemoSkinFolder(int nSkin, int nBitsPixel) {
  const BOOL bNight = DEMO_SKIN_NIGHT == nSkin;
  if (32 == nBitsPixel) return bNight ? TEXT("night32") : TEXT("day32");
  return bNight ? TEXT("night") : TEXT("day");
}

BOOL DemoResDir(const WCHAR* pSkinsDir, int nSkin, BOOL bFromPack, int nBitsPixel, WCHAR* pBuffer, size_t nSize) {
  const WCHAR* pFolder = DemoSkinFolder(nSkin, nBitsPixel);
  return Format(pBuffer, nSize, bFromPack ? TEXT("%spacked\\%s.pack\\") : TEXT("%s%s\\"), pSkinsDir, pFolder);
}

const WCHAR* DemoLangName(int nLanguage) {
  static const WCHAR* const kNames[DEMO_LANG_COUNT] = {TEXT("en"), TEXT("ru"), TEXT("ar"), TEXT("he")};
  // An unknown language falls back to English.
  return nLanguage >= 0 && nLanguage < DEMO_LANG_COUNT ? kNames[nLanguage] : kNames[DEMO_LANG_EN];
}

BOOL DemoLangFile(const WCHAR* pSkinsDir, int nLanguage, WCHAR* pBuffer, size_t nSize) {
  return Format(pBuffer, nSize, TEXT("%slang\\%s.lang"), pSkinsDir, DemoLangName(nLanguage));
}
