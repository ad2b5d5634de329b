// Fonts made from font descriptions: a new object on first use, and the
// reload in place of a cached font when the skin changes.
#pragma once

#include <windows.h>

class CQimbaFont;

// A new font (the caller owns it) from the description pFontConfFile; null on failure.
CQimbaFont* MvLoadFontFromConfFile(const WCHAR* pFontConfFile);
// Gives pFont the logical font of the description. FALSE, after a log line, on failure.
BOOL MvReLoadFontFromConfFile(CQimbaFont* pFont, const WCHAR* pFontConfFile);
