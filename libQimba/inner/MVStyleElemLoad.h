// Reads the sections of one style element of a style file ("position",
// "layout", "text", "background", "filters", "adv-properties") into a style
// object, marking each group it sets as specified.
#pragma once

#include <windows.h>

class CQimbaStyle;
class CQimbaXmlElem;

// The sections in that order; the first one that fails ends the load with
// FALSE after its message (pStyleName names the style in it). What was read
// before stays in pStyle.
BOOL MvLoadStyleSections(CQimbaStyle* pStyle, const CQimbaXmlElem* pStyleElem, const WCHAR* pStyleName);

// The attribute's value, or null when it is absent or empty: an empty name or
// ID would reach operations that require a non-empty one.
const WCHAR* MvGetNonEmptyAttr(const CQimbaXmlElem* pElem, const WCHAR* pAttrName);

// A colour value of a style file is a literal colour when it has more than two
// characters and begins with "0x" (lower-case x); anything else is a colour ID.
BOOL MvIsLiteralColor(const WCHAR* pColor);
