// Pixel kernels of the bitmap operations, per format, behind one dispatcher.
// Every kernel set computes exactly the same pixels: the reference set is the
// per-pixel, per-channel statement of each formula; the portable set works on
// whole words in loops the compiler vectorises; the fast set is the widest
// vector set the processor has (AVX2, SSE2; where it has AVX-512BW, the
// 16-bit blends and the hue shift are 512-bit ones), else the portable one.
// Spans are counted in pixels, strides in pixels.
#pragma once

#include <windows.h>

namespace qimba {

// The shift-only blend levels of a constant alpha (0 nothing, 1 a quarter,
// 2 a half, 3 three quarters, 4 the source, 5 exact weighting).
int GetAlphaLevel(int nAlpha);

enum MvKernelSet { MV_KERNELS_REFERENCE = 0, MV_KERNELS_PORTABLE = 1, MV_KERNELS_FAST = 2 };

struct MvPixelKernels {
  const char* pName;
  int nBitsPixel;
  // Constant-alpha blend of a source span onto a destination span, nAlpha 0..255.
  void (*pfnBlendConst)(void* pDst, const void* pSrc, int nCount, int nAlpha);
  // Per-pixel blend of a premultiplied source; pSrcAlpha is the 16-bit alpha
  // array's span (unused for 32 bits).
  void (*pfnBlendPerPixel)(void* pDst, const void* pSrc, const BYTE* pSrcAlpha, int nCount);
  // A COLORREF blended in with constant weight nAlpha 0..255.
  void (*pfnMixColor)(void* pDst, int nCount, COLORREF crColor, int nAlpha);
  // 32 bits only (null for 16): colour channels times alpha / 256.
  void (*pfnPreMulAlpha)(void* pDst, int nCount);
  void (*pfnSetGray)(void* pDst, int nCount);
  // nOffsetHue -180..180, not 0.
  void (*pfnShiftHue)(void* pDst, int nCount, int nOffsetHue);
  // Whole image, rows bottom row first; eAngle 1 (90 clockwise), 2, 3. The
  // destination is nSrcHeight wide for angles 1 and 3.
  void (*pfnRotate)(void* pDst, int nDstStride, const void* pSrc, int nSrcStride, int nSrcWidth,
                    int nSrcHeight, int eAngle);
};

// nBitsPixel 16 or 32; null for any other depth.
const MvPixelKernels* MvGetPixelKernels(int nBitsPixel, MvKernelSet eSet = MV_KERNELS_FAST);

const MvPixelKernels* MvGetReferenceKernels565();
const MvPixelKernels* MvGetReferenceKernels32();
const MvPixelKernels* MvGetPortableKernels565();
const MvPixelKernels* MvGetPortableKernels32();
// Null where the target has no SSE2, respectively the processor no AVX2.
const MvPixelKernels* MvGetSse2Kernels32();
const MvPixelKernels* MvGetSse2Kernels565();
const MvPixelKernels* MvGetAvx2Kernels32();
const MvPixelKernels* MvGetAvx2Kernels565();
// The AVX2 sets with the 16-bit blends and the hue shift over 512 bits; null
// where the processor has no AVX-512BW (or no AVX2).
const MvPixelKernels* MvGetAvx512Kernels32();
const MvPixelKernels* MvGetAvx512Kernels565();

}  // namespace qimba
