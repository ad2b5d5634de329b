// Helpers the parts of a scroll bar share.
#pragma once

#include <windows.h>

class CQimbaLayer;
class CQimbaScroll;

// Copies at most 63 code units of pSrc (null: empty) and a terminating zero.
void MvCopyScrollStyleName(WCHAR (&szDst)[64], const WCHAR* pSrc);
// The layer's parent when it is a scroll bar, else null.
CQimbaScroll* MvGetParentScroll(CQimbaLayer* pLayer);
