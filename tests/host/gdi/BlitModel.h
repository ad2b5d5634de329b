// What the blits must leave, worked out pixel by pixel from the destination's
// side in 64-bit (and 128-bit) arithmetic, independently of the clipping code.
#pragma once

#include <vector>

#include "GdiTestSupport.h"

namespace gditest {

inline std::vector<uint32_t> pixels(const Canvas& c) {
  std::vector<uint32_t> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.push_back(c.at(x, y));
  return out;
}

// BitBlt SRCCOPY: each destination pixel inside the rectangle whose source
// position lies inside the source takes it; everything else is unchanged.
inline std::vector<uint32_t> expected_copy(const Canvas& dst, const Canvas& src, int64_t x,
                                           int64_t y, int64_t cx, int64_t cy, int64_t xs,
                                           int64_t ys) {
  std::vector<uint32_t> out;
  for (int py = 0; py < dst.height(); ++py)
    for (int px = 0; px < dst.width(); ++px) {
      const int64_t sx = px - x + xs, sy = py - y + ys;
      const bool bIn = px >= x && px < x + cx && py >= y && py < y + cy && sx >= 0 &&
                       sx < src.width() && sy >= 0 && sy < src.height();
      out.push_back(bIn ? convert(src.at((int)sx, (int)sy), src.bits(), dst.bits())
                        : dst.at(px, py));
    }
  return out;
}

// Nearest sampling along one axis: an extent e at p covers [p + e, p) when
// negative; destination pixel i of the normalised range samples
// floor((2i + 1) * |ws| / (2 * |wd|)), from the far end when mirrored.
// Returns INT64_MIN when pos is not covered.
inline int64_t sample(int64_t pos, int64_t d0, int64_t wd, int64_t s0, int64_t ws) {
  if (wd == 0 || ws == 0) return INT64_MIN;
  const bool bMirror = (wd < 0) != (ws < 0);
  if (wd < 0) d0 += wd, wd = -wd;
  if (ws < 0) s0 += ws, ws = -ws;
  if (pos < d0 || pos >= d0 + wd) return INT64_MIN;
  int64_t s = (int64_t)(((__int128)2 * (pos - d0) + 1) * ws / ((__int128)2 * wd));
  if (bMirror) s = ws - 1 - s;
  return s0 + s;
}

struct Blit {
  int xd, yd, wd, hd, xs, ys, ws, hs;
};

// StretchBlt and the transparent blits (bKeyed: source pixels whose colour
// in the source format equals nKey are left out).
inline std::vector<uint32_t> expected_stretch(const Canvas& dst, const Canvas& src, const Blit& b,
                                              bool bKeyed, uint32_t nKey) {
  std::vector<uint32_t> out;
  for (int py = 0; py < dst.height(); ++py)
    for (int px = 0; px < dst.width(); ++px) {
      const int64_t sx = sample(px, b.xd, b.wd, b.xs, b.ws);
      const int64_t sy = sample(py, b.yd, b.hd, b.ys, b.hs);
      uint32_t v = dst.at(px, py);
      if (sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height()) {
        const uint32_t p = src.at((int)sx, (int)sy);
        const uint32_t k = src.bits() == 16 ? p : (p & 0xFFFFFF);
        if (!bKeyed || k != nKey) v = convert(p, src.bits(), dst.bits());
      }
      out.push_back(v);
    }
  return out;
}

}  // namespace gditest
