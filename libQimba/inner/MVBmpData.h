// The shared pixel block of the bitmap objects, the process-wide empty block,
// the data lengths of both pixel formats, and the functions that create and
// deep-copy the blocks' sections.
//
// Pixels are DIB sections with a positive height (bottom row first), rows padded
// to 32 bits: 16 bits RGB565 (BI_BITFIELDS), 32 bits B, G, R, A (BI_RGB). A
// 16-bit block may carry a per-pixel alpha array: one byte per pixel, rows of
// the width rounded up to even, bottom row first, values 0..63.
#pragma once

#include <windows.h>

// nRefs: n >= 1 handles share the block (read-only while n >= 2); -1 locked:
// one handle owns it and its owner may change the pixels directly. Never 0.
struct MvBmpData {
  volatile LONG nRefs;
  HBITMAP hBitmap;
  LPBYTE pBmpBits;
  BITMAP bmInfo;
  LPBYTE pAlphaBits;
};

// The empty block: locked, every other field zero. One instance, held by the
// framework's singleton holder; never counted, written or freed.
class CInitMvBitmapData : public MvBmpData {
 public:
  CInitMvBitmapData();
};

namespace qimba {
MvBmpData* GetBmpDataNil();
}  // namespace qimba

// Lengths of pixel data: rows of MvDibRowBytes times the height.
DWORD MvGetBitmapDataLen(int nWidth, int nHeight, int nBitCount);
DWORD GetDibDataLen(int nWidth, int nHeight, int nBitsPixel);
DWORD GetAlphaDataLen(int nWidth, int nHeight);

// Empty sections; null on failure. *ppBits (optional) receives the pixels.
HBITMAP CreateEmptyDIB565(int nWidth, int nHeight, LPBYTE* ppBits);
HBITMAP CreateEmptyDIB32(int nWidth, int nHeight, LPBYTE* ppBits);

// Deep copies of a block with a bitmap into a block without bitmap or alpha.
BOOL CopyBmpData565(MvBmpData* pDstData, const MvBmpData* pSrcData);
BOOL CopyBmpData32(MvBmpData* pDstData, const MvBmpData* pSrcData);
