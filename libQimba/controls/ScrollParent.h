// The scroll bar that a part of it (button, page area, thumb) belongs to.
#pragma once

#include <windows.h>

class CQimbaLayer;
class CQimbaScroll;

// The layer's parent when it is a scroll bar, else null.
CQimbaScroll* MvGetParentScroll(CQimbaLayer* pLayer);
