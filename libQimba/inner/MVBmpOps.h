// The pixel operations of the bitmap objects on their blocks: rectangles in
// image coordinates (y = 0 at the top) turned into spans of memory rows (bottom
// row first) and handed to the pixel kernels. Arguments are already checked and
// clipped; whole bitmaps go through as one span.
#pragma once

#include <windows.h>

#include "inner/MVBmpData.h"

namespace qimba {

// rcDst and rcSrc have equal sizes and lie inside their blocks, of one depth.
// bPerPixel: the source's alpha (pixel byte or alpha array); else nAlpha.
void MvBlendBlocks(MvBmpData* pDst, const RECT& rcDst, const MvBmpData* pSrc, const RECT& rcSrc,
                   BOOL bPerPixel, int nAlpha);
// rc lies inside the block.
void MvMixColorBlock(MvBmpData* pDst, const RECT& rc, COLORREF crColor, int nAlpha);
void MvPreMulAlphaBlock(MvBmpData* pData);
void MvSetGrayBlock(MvBmpData* pData);
void MvShiftHueBlock(MvBmpData* pData, int nOffsetHue);
// pDst has the rotated size and the source's depth.
void MvRotateBlock(MvBmpData* pDst, const MvBmpData* pSrc, int eAngle);

}  // namespace qimba
