// Clipping of blit and fill rectangles, one axis at a time, in 64-bit
// arithmetic so that no argument values (INT_MIN, INT_MAX, sums that would
// overflow 32 bits) can yield a span outside the surfaces.
#pragma once

#include <cstdint>
#include <vector>

namespace qhost {

struct clip_span {
  int32_t dst = 0;  // first destination pixel
  int32_t src = 0;  // first source pixel
  int32_t len = 0;  // pixels, > 0 when the clip succeeded
};

// A fill of [nPos, nPos + nLen) inside [0, nLimit). False when nothing is left.
bool clip_fill_axis(int64_t nPos, int64_t nLen, int64_t nLimit, clip_span& rSpan);

// A 1:1 copy of nLen pixels from source nSrcPos to destination nDstPos, both
// kept inside their surfaces. False when nothing is left.
bool clip_copy_axis(int64_t nDstPos, int64_t nLen, int64_t nDstLimit, int64_t nSrcPos,
                    int64_t nSrcLimit, clip_span& rSpan);

// A scaled axis with nearest sampling. Extents may be negative: an extent e
// at p covers [p + e, p); when the two extents differ in sign the axis is
// mirrored. Destination pixel i (counted from the low end of the destination
// range) samples source pixel floor((2i + 1) * |srcLen| / (2 * |dstLen|)),
// counted from the low or, mirrored, the high end of the source range. On
// success rMap holds the source index of each destination pixel from
// rDstStart on, all inside the source.
bool clip_scaled_axis(int64_t nDstPos, int64_t nDstLen, int64_t nDstLimit, int64_t nSrcPos,
                      int64_t nSrcLen, int64_t nSrcLimit, int32_t& rDstStart,
                      std::vector<int32_t>& rMap);

// The same kept inside [nLow, nHigh) instead of [0, nLimit): one visible part
// of a clipped destination.
inline bool clip_fill_range(int64_t nPos, int64_t nLen, int64_t nLow, int64_t nHigh,
                            clip_span& rSpan) {
  if (!clip_fill_axis(nPos - nLow, nLen, nHigh - nLow, rSpan)) return false;
  rSpan.dst += (int32_t)nLow;
  return true;
}
inline bool clip_copy_range(int64_t nDstPos, int64_t nLen, int64_t nLow, int64_t nHigh,
                            int64_t nSrcPos, int64_t nSrcLimit, clip_span& rSpan) {
  if (!clip_copy_axis(nDstPos - nLow, nLen, nHigh - nLow, nSrcPos, nSrcLimit, rSpan))
    return false;
  rSpan.dst += (int32_t)nLow;
  return true;
}
}  // namespace qhost
