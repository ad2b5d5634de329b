// Iteration handle of the framework's containers: an element pointer in
// disguise. Null means no entries are left; all bits set means before the first.
#pragma once

#include <windows.h>

struct MvPosTag {};
typedef MvPosTag* MvPos;

#define MV_BEFORE_START_POSITION ((MvPos)(UINT_PTR)-1)
