/*
 * Does its rectangle arithmetic in 64-bit integers, or in doubles for scaling, and narrows results
 * to LONG by saturation. CalcStretchBltRects hands equal sizes to CalcBitBltRects; otherwise it
 * maps the clipped source to the destination, clips there and maps the result back.
 * CalcAlignBltRects builds on CalcAlignRects, which treats each axis on its own through
 * MvAlignAxis. No state is kept between calls, and the functions with reference inputs copy them
 * before writing, so one rectangle may serve as input and output.
 */
#include "inner/MVGeometry.h"

#include "inner/MVDebug.h"
#include "inner/MVRect.h"
#include "inner/MVString.h"

namespace {

// Both limits are LONGLONG so that comparisons with them are made in 64 bits, before any
// narrowing.
const LONGLONG c_nLongMax = 0x7FFFFFFFLL;
const LONGLONG c_nLongMin = -0x80000000LL;

LONG MvSaturate(LONGLONG n) { return CMvRect::Saturate(n); }

// Truncates toward zero; values beyond the LONG range (or not a number) saturate
// instead of being undefined.
LONG MvTruncate(double d) {
  // NaN is the only value unequal to itself; it becomes 0 here, before the range tests, which it
  // would pass.
  if (!(d == d)) return 0;
  if (d >= static_cast<double>(c_nLongMax)) return static_cast<LONG>(c_nLongMax);
  if (d <= static_cast<double>(c_nLongMin)) return static_cast<LONG>(c_nLongMin);
  return static_cast<LONG>(d);
}

// Each edge saturates by itself, so a rectangle pushed against the limit shrinks: left 2147483640
// and right 2147483645 moved by 10 both end at 2147483647.
CMvRect MvOffset(const CMvRect& rc, LONGLONG dx, LONGLONG dy) {
  return CMvRect(MvSaturate(rc.left + dx), MvSaturate(rc.top + dy), MvSaturate(rc.right + dx),
                 MvSaturate(rc.bottom + dy));
}

// One axis of the placing: a window of the smaller extent inside the larger.
// nAreaMin/nAreaMax and nImageMin/nImageMax are the two ranges; bCentre and
// bEnd pick the placement of the window.
void MvAlignAxis(LONG nAreaMin, LONG nAreaMax, LONG nImageMin, LONG nImageMax, bool bCentre,
                 bool bEnd, LONG& rDstMin, LONG& rDstMax, LONG& rSrcMin, LONG& rSrcMax) {
  LONGLONG nArea = static_cast<LONGLONG>(nAreaMax) - nAreaMin;
  LONGLONG nImage = static_cast<LONGLONG>(nImageMax) - nImageMin;
  LONGLONG nMin = 0;
  if (nArea < nImage) {
    // The area is smaller: it shows a window of the image.
    rDstMin = nAreaMin;
    rDstMax = nAreaMax;
    // For an image 0..100 in an area 0..60, centring starts the window at 40 >> 1 = 20 and shows
    // 20..80; bEnd shows 40..100, and neither flag shows 0..60.
    if (bCentre) nMin = nImageMin + ((nImage - nArea) >> 1);
    else if (bEnd) nMin = nImageMax - nArea;
    else nMin = nImageMin;
    rSrcMin = MvSaturate(nMin);
    rSrcMax = MvSaturate(nMin + nArea);
  } else {
    rSrcMin = nImageMin;
    rSrcMax = nImageMax;
    // For an area 10..110 and an image 31 wide, centring gives 10 + (69 >> 1) = 44, so the image
    // lands on 44..75. The odd pixel of the gap goes to the far side.
    if (bCentre) nMin = nAreaMin + ((nArea - nImage) >> 1);
    else if (bEnd) nMin = nAreaMax - nImage;
    else nMin = nAreaMin;
    rDstMin = MvSaturate(nMin);
    rDstMax = MvSaturate(nMin + nImage);
  }
}

}  // namespace

void SetRectLarge(LPRECT lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return;
  lpRect->left = MV_RECT_LARGE_MIN;
  lpRect->top = MV_RECT_LARGE_MIN;
  lpRect->right = MV_RECT_LARGE_MAX;
  lpRect->bottom = MV_RECT_LARGE_MAX;
}

// All four edges must match exactly; a rectangle that is even larger does not count.
BOOL IsRectLarge(const RECT* lpRect) {
  if (!MV_CHECK(NULL != lpRect)) return FALSE;
  return lpRect->left == MV_RECT_LARGE_MIN && lpRect->top == MV_RECT_LARGE_MIN &&
         lpRect->right == MV_RECT_LARGE_MAX && lpRect->bottom == MV_RECT_LARGE_MAX;
}

BOOL ConvertRectStrToRect(const WCHAR* pRectStr, LPRECT lpRect) {
  if (!MV_CHECK(NULL != pRectStr)) return FALSE;
  if (!MV_CHECK(NULL != lpRect)) return FALSE;

  // A digit starts a number at the start of the text or after a separator; a
  // minus sign before it belongs to it.
  const WCHAR* apStart[4];
  int nFound = 0;
  // Later digits of a number follow another digit, not a separator, so they start nothing. In
  // "10,20-5 7" the starts are 10, 20, -5 and 7. A digit after a letter is skipped, and text after
  // the fourth start is not examined.
  for (const WCHAR* p = pRectStr; *p != 0 && nFound < 4; ++p) {
    if (!iswdigit(*p)) continue;
    if (p == pRectStr) {
      apStart[nFound++] = p;
    } else if (p[-1] == TEXT('-')) {
      apStart[nFound++] = p - 1;
    } else if (MvIsCharInStr(p[-1], TEXT("\t\r\n ,"))) {
      apStart[nFound++] = p;
    }
  }
  if (nFound < 4) return FALSE;

  LONGLONG anValue[4];
  for (int i = 0; i < 4; ++i) {
    const WCHAR* p = apStart[i];
    bool bNegative = *p == TEXT('-');
    if (bNegative) ++p;
    LONGLONG n = 0;
    for (; *p >= TEXT('0') && *p <= TEXT('9'); ++p) {
      n = n * 10 + (*p - TEXT('0'));
      // Tested after each digit, so n cannot overflow however long the number is. One more than
      // the maximum passes here because -2147483648 needs it; without the minus sign, the range
      // test below rejects it.
      if (n > c_nLongMax + 1) return FALSE;
    }
    anValue[i] = bNegative ? -n : n;
    if (anValue[i] > c_nLongMax || anValue[i] < c_nLongMin) return FALSE;
  }
  // The third and fourth numbers are sizes: "10, 20, 30, 40" becomes {10, 20, 40, 60}. A negative
  // size is accepted and puts right before left or bottom before top.
  LONGLONG nRight = anValue[0] + anValue[2];
  LONGLONG nBottom = anValue[1] + anValue[3];
  if (nRight > c_nLongMax || nRight < c_nLongMin || nBottom > c_nLongMax || nBottom < c_nLongMin) {
    return FALSE;
  }
  lpRect->left = static_cast<LONG>(anValue[0]);
  lpRect->top = static_cast<LONG>(anValue[1]);
  lpRect->right = static_cast<LONG>(nRight);
  lpRect->bottom = static_cast<LONG>(nBottom);
  return TRUE;
}

BOOL CalcBitBltRects(RECT& rcFinalDst, RECT& rcFinalSrc, const RECT& rcDstClip,
                     const RECT& rcSrcClip, const RECT& rcDstIn, const RECT& rcSrcIn) {
  // Copies first: an output may be one of the inputs.
  const CMvRect rcDst(rcDstIn), rcSrc(rcSrcIn), rcDClip(rcDstClip), rcSClip(rcSrcClip);
  CMvRect rcOutDst, rcOutSrc;
  // The outputs are reset before the first check, so each FALSE return below leaves them in this
  // state.
  rcFinalDst = rcOutDst;
  rcFinalSrc = rcOutSrc;
  if (!MV_CHECK(rcDst.Width() == rcSrc.Width())) return FALSE;
  if (!MV_CHECK(rcDst.Height() == rcSrc.Height())) return FALSE;
  // Width() saturates: sizes beyond the 32-bit range must still match exactly.
  if (!MV_CHECK(rcDst.Width64() == rcSrc.Width64())) return FALSE;
  if (!MV_CHECK(rcDst.Height64() == rcSrc.Height64())) return FALSE;

  CMvRect rcA, rcB;
  if (!rcA.IntersectRect(rcDst, rcDClip)) return FALSE;
  if (!rcB.IntersectRect(rcSrc, rcSClip)) return FALSE;
  if (rcB == rcSrc && rcA == rcDst) {
    rcFinalDst = rcDst;
    rcFinalSrc = rcSrc;
    return TRUE;
  }

  // B lies in rcSrc, so moved by the offset between the two it lies in rcDst.
  LONGLONG dx = static_cast<LONGLONG>(rcDst.left) - rcSrc.left;
  LONGLONG dy = static_cast<LONGLONG>(rcDst.top) - rcSrc.top;
  // With source 0..100, destination 50..150, source clip 10..100 and destination clip 0..120, rcB
  // is 10..100 and dx is 50. That gives rcT 60..150, clipped to 60..120, and moving it back by 50
  // yields the source 10..70, again 60 wide.
  CMvRect rcT = MvOffset(rcB, dx, dy);
  if (!rcOutDst.IntersectRect(rcT, rcDClip)) return FALSE;
  rcOutSrc = MvOffset(rcOutDst, -dx, -dy);

  rcFinalDst = rcOutDst;
  rcFinalSrc = rcOutSrc;
  CMvRect rcTemp;
  // Moving back must not leave the source clip, since rcOutDst is part of the moved rcB; the
  // assertions below verify this.
  BOOL bTemp = rcTemp.IntersectRect(rcFinalSrc, rcSClip);
  MV_ASSERT(bTemp);
  MV_ASSERT(rcTemp == rcFinalSrc);
  return TRUE;
}

BOOL CalcStretchBltRects(RECT& rcFinalDst, RECT& rcFinalSrc, const RECT& rcDstClip,
                         const RECT& rcSrcClip, const RECT& rcDstIn, const RECT& rcSrcIn) {
  const CMvRect rcDst(rcDstIn), rcSrc(rcSrcIn), rcDClip(rcDstClip), rcSClip(rcSrcClip);
  // Equal sizes take the unscaled path, which keeps exact offsets instead of rounding through
  // doubles.
  if (rcDst.Width64() == rcSrc.Width64() && rcDst.Height64() == rcSrc.Height64()) {
    return CalcBitBltRects(rcFinalDst, rcFinalSrc, rcDClip, rcSClip, rcDst, rcSrc);
  }
  CMvRect rcOutDst, rcOutSrc;
  rcFinalDst = rcOutDst;
  rcFinalSrc = rcOutSrc;

  CMvRect rcA, rcB;
  if (!rcA.IntersectRect(rcDst, rcDClip)) return FALSE;
  if (!rcB.IntersectRect(rcSrc, rcSClip)) return FALSE;
  // With nothing clipped, the rectangles are returned as given, so truncation cannot alter them.
  if (rcB == rcSrc && rcA == rcDst) {
    rcFinalDst = rcDst;
    rcFinalSrc = rcSrc;
    return TRUE;
  }

  // Both rectangles are non-empty here, so both factors are positive.
  double sx = static_cast<double>(rcDst.Width64()) / static_cast<double>(rcSrc.Width64());
  double sy = static_cast<double>(rcDst.Height64()) / static_cast<double>(rcSrc.Height64());

  CMvRect rcT;
  // With source 0..10, destination 0..25 and source clip 3..10, sx is 2.5 and rcB is 3..10. The
  // left edge is 7.5 truncated to 7.
  rcT.left = MvSaturate(rcDst.left + static_cast<LONGLONG>(MvTruncate(sx * (static_cast<double>(rcB.left) - rcSrc.left))));
  rcT.top = MvSaturate(rcDst.top + static_cast<LONGLONG>(MvTruncate(sy * (static_cast<double>(rcB.top) - rcSrc.top))));
  // Right and bottom are the truncated size added to the truncated origin, not edges scaled by
  // themselves. In the example, 7 * 2.5 = 17.5 gives 17, so rcT is 7..24.
  rcT.right = MvSaturate(rcT.left + static_cast<LONGLONG>(MvTruncate(static_cast<double>(rcB.Width64()) * sx)));
  rcT.bottom = MvSaturate(rcT.top + static_cast<LONGLONG>(MvTruncate(static_cast<double>(rcB.Height64()) * sy)));
  if (!rcOutDst.IntersectRect(rcT, rcDClip)) return FALSE;

  CMvRect rcU;
  rcU.left = MvSaturate(rcSrc.left + static_cast<LONGLONG>(MvTruncate((static_cast<double>(rcOutDst.left) - rcDst.left) / sx)));
  rcU.top = MvSaturate(rcSrc.top + static_cast<LONGLONG>(MvTruncate((static_cast<double>(rcOutDst.top) - rcDst.top) / sy)));
  rcU.right = MvSaturate(rcU.left + static_cast<LONGLONG>(MvTruncate(static_cast<double>(rcOutDst.Width64()) / sx)));
  rcU.bottom = MvSaturate(rcU.top + static_cast<LONGLONG>(MvTruncate(static_cast<double>(rcOutDst.Height64()) / sy)));
  // Truncation can carry the mapped source outside its clip, so it is clipped again. In the
  // example, 7 / 2.5 gives left 2 and 17 / 2.5 gives width 6; rcU 2..8 is cut to 3..8.
  if (!rcOutSrc.IntersectRect(rcU, rcSClip)) {
    rcOutDst.SetRectEmpty();
    return FALSE;
  }
  rcFinalDst = rcOutDst;
  rcFinalSrc = rcOutSrc;
  return TRUE;
}

void CalcAlignRects(RECT& rcDst, RECT& rcSrc, const RECT& rcAreaIn, const RECT& rcImageIn,
                    UINT nFlags) {
  const RECT rcArea = rcAreaIn, rcImage = rcImageIn;
  // The centre flag is tested before the end flag in MvAlignAxis, which gives centring its
  // precedence on each axis.
  MvAlignAxis(rcArea.left, rcArea.right, rcImage.left, rcImage.right,
              (nFlags & MV_ALIGN_HCENTER) != 0, (nFlags & MV_ALIGN_RIGHT) != 0, rcDst.left,
              rcDst.right, rcSrc.left, rcSrc.right);
  MvAlignAxis(rcArea.top, rcArea.bottom, rcImage.top, rcImage.bottom,
              (nFlags & MV_ALIGN_VCENTER) != 0, (nFlags & MV_ALIGN_BOTTOM) != 0, rcDst.top,
              rcDst.bottom, rcSrc.top, rcSrc.bottom);
}

void CalcAlignBltRects(RECT& rcDst, RECT& rcSrc, const RECT& rcAreaIn, const RECT& rcImageIn,
                       UINT nFlags) {
  const CMvRect rcArea(rcAreaIn), rcImage(rcImageIn);
  CMvRect rcPlacedDst, rcPlacedSrc;
  CalcAlignRects(rcPlacedDst, rcPlacedSrc, rcArea, rcImage, nFlags);

  CMvRect rcQ, rcP;
  rcQ.IntersectRect(rcArea, rcPlacedDst);
  rcP.IntersectRect(rcImage, rcPlacedSrc);
  // Both rectangles are cut to the smaller width and height, so the outputs agree in size even if
  // only one of them lost something in its intersection.
  LONGLONG nWidth = rcQ.Width64() < rcP.Width64() ? rcQ.Width64() : rcP.Width64();
  LONGLONG nHeight = rcQ.Height64() < rcP.Height64() ? rcQ.Height64() : rcP.Height64();
  rcQ.right = MvSaturate(rcQ.left + nWidth);
  rcQ.bottom = MvSaturate(rcQ.top + nHeight);
  rcP.right = MvSaturate(rcP.left + nWidth);
  rcP.bottom = MvSaturate(rcP.top + nHeight);
  rcDst = rcQ;
  rcSrc = rcP;
}

// An axis without a flag keeps its position; it is not moved to the left or top edge of rcRef.
void AlignRectInRect(RECT& rcMove, const RECT& rcRef, UINT nFlags) {
  const CMvRect rcF(rcRef);
  CMvRect rcM(rcMove);
  // The size is taken before any edge moves, because the new edges are derived from it.
  LONGLONG nWidth = rcM.Width64();
  LONGLONG nHeight = rcM.Height64();
  if (nFlags & MV_ALIGN_HCENTER) {
    // A rectangle wider than the reference overhangs on both sides: width 15 over 0..10 gives -5
    // >> 1 = -3, so it covers -3..12.
    LONGLONG nLeft = rcF.left + ((rcF.Width64() - nWidth) >> 1);
    rcM.left = MvSaturate(nLeft);
    rcM.right = MvSaturate(nLeft + nWidth);
  } else if (nFlags & MV_ALIGN_RIGHT) {
    // The right edge is set exactly and the left one follows from the width.
    rcM.right = rcF.right;
    rcM.left = MvSaturate(rcF.right - nWidth);
  }
  if (nFlags & MV_ALIGN_VCENTER) {
    LONGLONG nTop = rcF.top + ((rcF.Height64() - nHeight) >> 1);
    rcM.top = MvSaturate(nTop);
    rcM.bottom = MvSaturate(nTop + nHeight);
  } else if (nFlags & MV_ALIGN_BOTTOM) {
    rcM.bottom = rcF.bottom;
    rcM.top = MvSaturate(rcF.bottom - nHeight);
  }
  rcMove = rcM;
}
