// Glyph coverage onto surfaces, in the surface's own format: per channel
// c = (text * a + dst * (255 - a) + 127) / 255 on the 5, 6 or 8 bits of the
// channel, the exact rounding of the quotient, so a = 255 gives the text
// colour and a = 0 leaves the pixel. Touched 32-bit pixels get alpha 0.
#pragma once

#include <windows.h>

#include <cstdint>

#include "glyph_cache.h"
#include "surface.h"

namespace qhost {

// A rectangle inside the surface that drawing stays within.
struct clip_box {
  int64_t nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
  bool empty() const { return nLeft >= nRight || nTop >= nBottom; }
};

// The glyph with its first column at x and first row at y.
void blend_glyph(const surface& rDst, const clip_box& rClip, int64_t x, int64_t y,
                 const glyph_bitmap& rGlyph, COLORREF crText);

// A solid box, clipped.
void fill_box(const surface& rDst, const clip_box& rClip, int64_t x, int64_t y, int64_t w,
              int64_t h, COLORREF cr);

}  // namespace qhost
