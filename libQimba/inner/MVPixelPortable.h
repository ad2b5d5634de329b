// Typed entry points of the portable kernels, for the SSE2 kernels' tails and
// for the parts they do not replace.
#pragma once

#include <windows.h>

namespace qimba {

void MvPortableBlendConst32(DWORD* pDst, const DWORD* pSrc, int nCount, int nAlpha);
// The alpha comes from the top byte of each source pixel.
void MvPortableBlendPerPixel32(DWORD* pDst, const DWORD* pSrc, int nCount);
void MvPortableMixColor32(DWORD* pDst, int nCount, COLORREF crColor, int nAlpha);
void MvPortablePreMulAlpha32(DWORD* pDst, int nCount);
void MvPortableSetGray32(DWORD* pDst, int nCount);
// Takes nOffsetHue with the same sign as the 565 version and turns it inside.
void MvPortableShiftHue32(DWORD* pDst, int nCount, int nOffsetHue);
// For angles 1 and 3 the destination has nWidth rows of nHeight pixels; the buffers must not
// overlap.
void MvPortableRotate32(DWORD* pDst, int nDstStride, const DWORD* pSrc, int nSrcStride, int nWidth,
                        int nHeight, int eAngle);

void MvPortableBlendConst565(WORD* pDst, const WORD* pSrc, int nCount, int nAlpha);
// pSrcAlpha has one byte per pixel, on the 0..63 scale; 63 and above copy the source.
void MvPortableBlendPerPixel565(WORD* pDst, const WORD* pSrc, const BYTE* pSrcAlpha, int nCount);
void MvPortableMixColor565(WORD* pDst, int nCount, COLORREF crColor, int nAlpha);
void MvPortableSetGray565(WORD* pDst, int nCount);
void MvPortableShiftHue565(WORD* pDst, int nCount, int nOffsetHue);
void MvPortableRotate565(WORD* pDst, int nDstStride, const WORD* pSrc, int nSrcStride, int nWidth,
                         int nHeight, int eAngle);

}  // namespace qimba
