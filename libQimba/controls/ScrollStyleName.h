// Helpers the parts of a scroll bar share.
#pragma once

#include <windows.h>

class CQimbaLayer;
class CQimbaScroll;

// Copies at most 63 code units of pSrc and a terminating zero; a null pSrc
// leaves szDst as it was (an attribute that is absent keeps the name).
void MvCopyScrollStyleName(WCHAR (&szDst)[64], const WCHAR* pSrc);
// The layer's parent when it is a scroll bar, else null.
CQimbaScroll* MvGetParentScroll(CQimbaLayer* pLayer);
