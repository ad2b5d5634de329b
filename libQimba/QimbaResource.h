// Shared resources by ID: bitmaps and fonts named by paths below the resource
// directory's "bitmap\" and "font\" (slashes and backslashes alike), colours by
// their key in "color\qimba.color". Each Get that returns an object is matched
// by one Release; until then the object stays valid, and a skin change
// (QimbaChangeResDir) updates it in place.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;
class CQimbaFont;
class CQimbaColor;

// Null, after a log line, when the resource cannot be loaded. The caller does
// not own the object.
CQimbaGenericBitmap* QimbaGetBitmap(const WCHAR* pBitmapID);
CQimbaFont* QimbaGetFont(const WCHAR* pFontID);
// Null without a log line when the colour table lacks the ID.
CQimbaColor* QimbaGetColor(const WCHAR* pColorID);

// Null is ignored.
void QimbaReleaseBitmap(CQimbaGenericBitmap* pBitmap);
void QimbaReleaseFont(CQimbaFont* pFont);
void QimbaReleaseColor(CQimbaColor* pColor);
