/*
 * Turns operations on image rectangles into runs of pixels for the kernels of the block's depth.
 * When the rectangles cover their whole blocks, the rows and their padding form one contiguous
 * run; otherwise each row is handed over separately. A depth without kernels leaves the pixels
 * unchanged. Only the colour bits are written here, so a 16-bit block's own alpha array stays as
 * it was.
 */
#include "inner/MVBmpOps.h"

#include "inner/MVDibStride.h"
#include "inner/MVPixelOps.h"

namespace qimba {
namespace {

int Bits(const MvBmpData* p) { return p->bmInfo.bmBitsPixel; }
int Width(const MvBmpData* p) { return p->bmInfo.bmWidth; }
int Height(const MvBmpData* p) { return p->bmInfo.bmHeight; }
int BytesPixel(const MvBmpData* p) { return Bits(p) / 8; }
// Row length in pixels: rows are padded to 32 bits, which for 16 bits is an
// even number of pixels, the length of the alpha array's rows too.
int StridePixels(const MvBmpData* p) {
  // A 16-bit image 3 pixels wide has rows of 8 bytes, so its stride is 4 pixels.
  return (int)(MvDibRowBytes(Width(p), Bits(p)) / BytesPixel(p));
}
size_t TotalPixels(const MvBmpData* p) { return (size_t)StridePixels(p) * (size_t)Height(p); }

// Offset in pixels of image point (x, y).
size_t PixelIndex(const MvBmpData* p, int x, int y) {
  // Row 0 of the image is the last in memory: with height 10 and stride 4, point (1, 0) has index
  // 9 * 4 + 1 = 37.
  return (size_t)(Height(p) - 1 - y) * (size_t)StridePixels(p) + (size_t)x;
}

BYTE* PixelAt(MvBmpData* p, int x, int y) { return p->pBmpBits + PixelIndex(p, x, y) * BytesPixel(p); }
const BYTE* PixelAt(const MvBmpData* p, int x, int y) {
  return p->pBmpBits + PixelIndex(p, x, y) * BytesPixel(p);
}

BOOL IsWhole(const MvBmpData* p, const RECT& rc) {
  return rc.left == 0 && rc.top == 0 && rc.right == Width(p) && rc.bottom == Height(p);
}

}  // namespace

void MvBlendBlocks(MvBmpData* pDst, const RECT& rcDst, const MvBmpData* pSrc, const RECT& rcSrc,
                   BOOL bPerPixel, int nAlpha) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pDst));
  if (k == NULL) return;
  // Only 16-bit sources keep alpha in a separate array; 32-bit pixels carry it themselves, so
  // their kernel gets null.
  const BOOL bAlpha = bPerPixel && Bits(pSrc) == 16;
  if (IsWhole(pDst, rcDst) && IsWhole(pSrc, rcSrc)) {
    // Equal size and depth give both blocks the same stride, so one count fits both, and the alpha
    // array as well.
    const int n = (int)TotalPixels(pDst);
    if (bPerPixel) k->pfnBlendPerPixel(pDst->pBmpBits, pSrc->pBmpBits, bAlpha ? pSrc->pAlphaBits : NULL, n);
    else k->pfnBlendConst(pDst->pBmpBits, pSrc->pBmpBits, n, nAlpha);
    return;
  }
  const int cx = rcDst.right - rcDst.left;
  for (int y = 0; y < rcDst.bottom - rcDst.top; ++y) {
    // The address is worked out anew for each row, because going down the image means going back
    // in memory.
    BYTE* d = PixelAt(pDst, rcDst.left, rcDst.top + y);
    const BYTE* s = PixelAt(pSrc, rcSrc.left, rcSrc.top + y);
    if (bPerPixel) {
      // The same index serves without scaling, as alpha takes one byte per pixel.
      const BYTE* a = bAlpha ? pSrc->pAlphaBits + PixelIndex(pSrc, rcSrc.left, rcSrc.top + y) : NULL;
      k->pfnBlendPerPixel(d, s, a, cx);
    } else {
      k->pfnBlendConst(d, s, cx, nAlpha);
    }
  }
}

void MvMixColorBlock(MvBmpData* pDst, const RECT& rc, COLORREF crColor, int nAlpha) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pDst));
  if (k == NULL) return;
  if (IsWhole(pDst, rc)) {
    k->pfnMixColor(pDst->pBmpBits, (int)TotalPixels(pDst), crColor, nAlpha);
    return;
  }
  // The right and bottom edges are exclusive.
  for (int y = rc.top; y < rc.bottom; ++y) k->pfnMixColor(PixelAt(pDst, rc.left, y), rc.right - rc.left, crColor, nAlpha);
}

void MvPreMulAlphaBlock(MvBmpData* pData) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pData));
  // This kernel may be absent for a depth that has the others, hence the second test.
  if (k != NULL && k->pfnPreMulAlpha != NULL) k->pfnPreMulAlpha(pData->pBmpBits, (int)TotalPixels(pData));
}

void MvSetGrayBlock(MvBmpData* pData) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pData));
  if (k != NULL) k->pfnSetGray(pData->pBmpBits, (int)TotalPixels(pData));
}

void MvShiftHueBlock(MvBmpData* pData, int nOffsetHue) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pData));
  if (k != NULL) k->pfnShiftHue(pData->pBmpBits, (int)TotalPixels(pData), nOffsetHue);
}

// Source and target need their own strides: at 16 bits a 3 by 2 image has stride 4, its quarter
// turn of 2 by 3 has stride 2.
void MvRotateBlock(MvBmpData* pDst, const MvBmpData* pSrc, int eAngle) {
  const MvPixelKernels* k = MvGetPixelKernels(Bits(pSrc));
  if (k != NULL)
    k->pfnRotate(pDst->pBmpBits, StridePixels(pDst), pSrc->pBmpBits, StridePixels(pSrc), Width(pSrc),
                 Height(pSrc), eAngle);
}

}  // namespace qimba
