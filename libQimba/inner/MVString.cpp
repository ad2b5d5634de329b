/*
 * Searches a string for a character and turns hexadecimal colour text into a COLORREF.
 */
#include "inner/MVString.h"

#include "inner/MVDebug.h"

BOOL MvIsCharInStr(WCHAR c, const WCHAR* pStr) {
  MV_ASSERT(0 != pStr);
  if (0 == pStr) return FALSE;
  for (; *pStr != 0; ++pStr) {
    if (*pStr == c) return TRUE;
  }
  return FALSE;
}

COLORREF MvHexStrToColor(const WCHAR* pHexStr) {
  MV_ASSERT(0 != pHexStr);
  if (0 == pHexStr) return 0;
  DWORD dwValue = static_cast<DWORD>(wcstoul(pHexStr, NULL, 16));
  DWORD dwRed = (dwValue >> 16) & 0xFF;
  DWORD dwGreen = (dwValue >> 8) & 0xFF;
  DWORD dwBlue = dwValue & 0xFF;
  // Red and blue swap ends: "FF8000" gives red 0xFF, green 0x80, blue 0, hence 0x000080FF.
  return dwRed | (dwGreen << 8) | (dwBlue << 16);
}
