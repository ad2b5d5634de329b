// The copies the effects build their frames from: a band of columns or rows of
// the working rectangle of one image, placed at a column or row of the mixed
// bitmap. A band spans the whole working rectangle the other way.
#pragma once

#include <windows.h>

class CQimbaGenericBitmap;

// Columns nLeft .. nRight (exclusive) of pSrc, rows rcWork.top .. bottom, placed at column xDst.
BOOL MvAniCopyCols(CQimbaGenericBitmap* pDst, int xDst, CQimbaGenericBitmap* pSrc, int nLeft, int nRight,
                   const RECT& rcWork);
// Rows nTop .. nBottom (exclusive) of pSrc, columns rcWork.left .. right, placed at row yDst.
BOOL MvAniCopyRows(CQimbaGenericBitmap* pDst, int yDst, CQimbaGenericBitmap* pSrc, int nTop, int nBottom,
                   const RECT& rcWork);

// The middle column and row of the working rectangle (left of centre for odd sizes).
inline int MvAniMidX(const RECT& rc) { return rc.left + ((rc.right - rc.left) >> 1); }
inline int MvAniMidY(const RECT& rc) { return rc.top + ((rc.bottom - rc.top) >> 1); }
