// Bitmaps made from bitmap descriptions: a new object on first use, and the
// reload in place of a cached object when the skin changes.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;

// A new bitmap (the caller owns it) from the description pBitmapConfFile; null on failure.
CQimbaGenericBitmap* MvLoadBitmapFromConfFile(const WCHAR* pBitmapConfFile);
// Replaces the pixels and attributes of pBitmap from the description; the file
// must have the object's depth. FALSE, after a log line, on failure.
BOOL MvLoadBitmapFromConfFile(CQimbaGenericBitmap* pBitmap, const WCHAR* pBitmapConfFile);
