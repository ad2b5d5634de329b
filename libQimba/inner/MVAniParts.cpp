/*
 * Turns a band given by its two edges into a BitBlt with one width and height for both sides, so
 * nothing is scaled: columns 10 to 25 copy 15 pixels wide over the full working height.
 */
#include "inner/MVAniParts.h"

#include "QimbaGenericBitmap.h"

BOOL MvAniCopyCols(CQimbaGenericBitmap* pDst, int xDst, CQimbaGenericBitmap* pSrc, int nLeft, int nRight,
                   const RECT& rcWork) {
  return pDst->BitBlt(xDst, rcWork.top, nRight - nLeft, rcWork.bottom - rcWork.top, pSrc, nLeft, rcWork.top,
                      SRCCOPY);
}

BOOL MvAniCopyRows(CQimbaGenericBitmap* pDst, int yDst, CQimbaGenericBitmap* pSrc, int nTop, int nBottom,
                   const RECT& rcWork) {
  return pDst->BitBlt(rcWork.left, yDst, rcWork.right - rcWork.left, nBottom - nTop, pSrc, rcWork.left, nTop,
                      SRCCOPY);
}
