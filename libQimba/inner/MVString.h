// Small text helpers.
#pragma once

#include <windows.h>

// TRUE when c occurs in pStr before its terminator.
BOOL MvIsCharInStr(WCHAR c, const WCHAR* pStr);

// Hexadecimal RRGGBB (an optional "0x" prefix; reading stops at the first
// non-hex character) to a COLORREF: red in the lowest byte, 0 in the top byte.
COLORREF MvHexStrToColor(const WCHAR* pHexStr);
