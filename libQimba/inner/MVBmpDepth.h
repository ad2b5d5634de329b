// Pixels of one depth rewritten in the other, for drawing a bitmap onto a
// bitmap of the other depth. Both sides are in the layout of MvBmpData: rows
// bottom first, padded to 32 bits; 16-bit alpha arrays in rows of the width
// rounded up to even, on the 0..63 scale.
#pragma once

#include <windows.h>

// 16-bit colours (with their alpha array, or opaque without one) become
// 32-bit pixels with alpha bytes; colours stay premultiplied as they were.
void MvConvert565To32(int nWidth, int nHeight, const BYTE* pBits565, const BYTE* pAlpha565, BYTE* pBits32);
// 32-bit pixels become RGB565 colours; with pAlpha565 their alpha bytes also
// become the 0..63 alpha array.
void MvConvert32To565(int nWidth, int nHeight, const BYTE* pBits32, BYTE* pBits565, BYTE* pAlpha565);
