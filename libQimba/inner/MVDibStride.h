// The row length of DIBs and BMP files: width times bits per pixel, rounded up
// to 32 bits. Computed in 64 bits; callers check or narrow the result.
#pragma once

#include <windows.h>

inline ULONGLONG MvDibRowBytes(ULONGLONG nWidth, ULONGLONG nBitsPixel) { return ((nWidth * nBitsPixel + 31) >> 5) * 4; }
