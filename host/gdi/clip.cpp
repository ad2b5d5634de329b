#include "clip.h"

#include <algorithm>

namespace qhost {

bool clip_fill_axis(int64_t nPos, int64_t nLen, int64_t nLimit, clip_span& rSpan) {
  if (nLen <= 0 || nLimit <= 0) return false;
  const int64_t nBegin = std::max<int64_t>(nPos, 0);
  const int64_t nEnd = std::min<int64_t>(nPos + nLen, nLimit);
  if (nEnd <= nBegin) return false;
  rSpan.dst = (int32_t)nBegin;
  rSpan.src = 0;
  rSpan.len = (int32_t)(nEnd - nBegin);
  return true;
}

bool clip_copy_axis(int64_t nDstPos, int64_t nLen, int64_t nDstLimit, int64_t nSrcPos,
                    int64_t nSrcLimit, clip_span& rSpan) {
  if (nLen <= 0 || nDstLimit <= 0 || nSrcLimit <= 0) return false;
  // Pixel k of the blit (0 <= k < nLen) goes from nSrcPos + k to nDstPos + k;
  // keep the k for which both lie inside.
  const int64_t nFirst = std::max<int64_t>({0, -nDstPos, -nSrcPos});
  const int64_t nLast = std::min<int64_t>({nLen, nDstLimit - nDstPos, nSrcLimit - nSrcPos});
  if (nLast <= nFirst) return false;
  rSpan.dst = (int32_t)(nDstPos + nFirst);
  rSpan.src = (int32_t)(nSrcPos + nFirst);
  rSpan.len = (int32_t)(nLast - nFirst);
  return true;
}

bool clip_scaled_axis(int64_t nDstPos, int64_t nDstLen, int64_t nDstLimit, int64_t nSrcPos,
                      int64_t nSrcLen, int64_t nSrcLimit, int32_t& rDstStart,
                      std::vector<int32_t>& rMap) {
  rMap.clear();
  if (nDstLen == 0 || nSrcLen == 0 || nDstLimit <= 0 || nSrcLimit <= 0) return false;
  const bool bMirror = (nDstLen < 0) != (nSrcLen < 0);
  if (nDstLen < 0) {
    nDstPos += nDstLen;
    nDstLen = -nDstLen;
  }
  if (nSrcLen < 0) {
    nSrcPos += nSrcLen;
    nSrcLen = -nSrcLen;
  }
  const int64_t nBegin = std::max<int64_t>(nDstPos, 0);
  const int64_t nEnd = std::min<int64_t>(nDstPos + nDstLen, nDstLimit);
  if (nEnd <= nBegin) return false;
  rMap.reserve((size_t)(nEnd - nBegin));
  // s(i) = floor((2i + 1) * srcLen / (2 * dstLen)), stepped exactly as a
  // quotient and remainder; only the first value needs 128 bits, since
  // (2i + 1) * srcLen reaches 2^63 for extents near 2^31.
  const int64_t nDen = 2 * nDstLen;
  const int64_t nStepQ = (2 * nSrcLen) / nDen;
  const int64_t nStepR = (2 * nSrcLen) % nDen;
  const __int128 nFirstNum = (__int128)(2 * (nBegin - nDstPos) + 1) * nSrcLen;
  int64_t q = (int64_t)(nFirstNum / nDen);
  int64_t r = (int64_t)(nFirstNum % nDen);
  int64_t nStart = -1;
  for (int64_t x = nBegin; x < nEnd; ++x) {
    const int64_t s = bMirror ? nSrcLen - 1 - q : q;
    const int64_t nSrc = nSrcPos + s;
    q += nStepQ;
    r += nStepR;
    if (r >= nDen) {
      r -= nDen;
      ++q;
    }
    if (nSrc < 0 || nSrc >= nSrcLimit) {
      // The sampled source positions run monotonically, so the usable ones
      // are one run: stop once it has ended.
      if (nStart >= 0) break;
      continue;
    }
    if (nStart < 0) nStart = x;
    rMap.push_back((int32_t)nSrc);
  }
  if (rMap.empty()) return false;
  rDstStart = (int32_t)nStart;
  return true;
}

}  // namespace qhost
