// The style names a control reads from its creating element ("style",
// "down.style", "drag.style", ...), kept in buffers of 64 code units.
#pragma once

#include <windows.h>

// Copies at most 63 code units of pSrc and a terminating zero; longer names
// are cut. A null pSrc leaves szDst as it was (an attribute that is absent
// keeps the name).
void MvCopyStyleName(WCHAR (&szDst)[64], const WCHAR* pSrc);
