/*
 * Draws one frame of a strip effect from table data. A caller looks up the direction, gets the
 * distance its strips travel and draws with the part of it, s, that the frame has reached. The
 * edges are computed afresh from s and the working rectangle, so no state is kept between frames.
 */
#include "inner/MVAniStrips.h"

#include "QimbaGenericBitmap.h"
#include "inner/MVDebug.h"

const MvAniDirection* MvFindAniDirection(const MvAniStripEffect& rEffect, int nDirection) {
  for (int i = 0; i < rEffect.nDirections; ++i) {
    if (rEffect.pDirections[i].nDirection == nDirection) return &rEffect.pDirections[i];
  }
  return NULL;
}

int MvAniStripDistance(const MvAniDirection& rDirection, const RECT& rcWork) {
  const int nExtent = rDirection.bRows ? rcWork.bottom - rcWork.top : rcWork.right - rcWork.left;
  // An odd extent rounds down, as nMid does below: 101 gives 50.
  return rDirection.bHalf ? nExtent >> 1 : nExtent;
}

BOOL MvAniDrawStrips(const char* pClassName, const MvAniDirection& rDirection, CQimbaGenericBitmap* pMixed,
                     CQimbaGenericBitmap* pFrom, CQimbaGenericBitmap* pTo, int s, const RECT& rcWork) {
  static const char* const kCopyChecks[] = {"bTemp1", "bTemp2", "bTemp3", "bTemp4"};
  const int nStart = rDirection.bRows ? rcWork.top : rcWork.left;
  const int nEnd = rDirection.bRows ? rcWork.bottom : rcWork.right;
  const int nMid = nStart + ((nEnd - nStart) >> 1);
  auto place = [&](const MvAniPos& pos) {
    const int nEdge = MV_ANI_EDGE_START == pos.eEdge ? nStart : MV_ANI_EDGE_MID == pos.eEdge ? nMid : nEnd;
    // For a width of 100 from column 10, the middle with sign -1 and s = 20 gives 60 - 20 = 40.
    return nEdge + pos.nSign * s;
  };

  // Where strips overlap, the later copy covers the earlier one. nStrips may not exceed 4, the
  // length of both strips and kCopyChecks.
  for (int i = 0; i < rDirection.nStrips; ++i) {
    const MvAniStrip& strip = rDirection.strips[i];
    CQimbaGenericBitmap* pSrc = strip.bToImage ? pTo : pFrom;
    const int nFirst = place(strip.first);
    const int nSize = place(strip.last) - nFirst;
    const int nAt = place(strip.at);
    const BOOL bCopied =
        rDirection.bRows
            ? pMixed->BitBlt(rcWork.left, nAt, rcWork.right - rcWork.left, nSize, pSrc, rcWork.left, nFirst, SRCCOPY)
            : pMixed->BitBlt(nAt, rcWork.top, nSize, rcWork.bottom - rcWork.top, pSrc, nFirst, rcWork.top, SRCCOPY);
    if (!bCopied) return MvCheckFailedIn(pClassName, rDirection.pDrawingName, kCopyChecks[i], __FILE__, __LINE__);
  }
  return TRUE;
}
