#include "text_blend.h"

#include <algorithm>

#include "raster.h"

namespace qhost {
namespace {

// (t * a + d * (255 - a) + 127) / 255, with the division done as
// (x + 128 + ((x + 128) >> 8)) >> 8, which equals it for every x up to 255 * 255.
inline uint32_t mix(uint32_t t, uint32_t d, uint32_t a) {
  const uint32_t x = t * a + d * (255 - a) + 128;
  return (x + (x >> 8)) >> 8;
}

// Branch-free rows, so that the compiler can vectorise them: coverage 0 gives
// the pixel back and 255 the text colour through the same formula.
void blend_rows_565(const surface& s, int x0, int y0, int w, int h, const uint8_t* pCov,
                    int nCovPitch, COLORREF cr) {
  const uint32_t c = colorref_to_pixel(pixel_format::rgb565, cr);
  const uint32_t tr = c >> 11, tg = (c >> 5) & 0x3F, tb = c & 0x1F;
  for (int j = 0; j < h; ++j) {
    uint16_t* __restrict d = reinterpret_cast<uint16_t*>(s.row(y0 + j)) + x0;
    const uint8_t* __restrict a = pCov + (ptrdiff_t)j * nCovPitch;
    for (int i = 0; i < w; ++i) {
      const uint32_t k = a[i];
      const uint32_t p = d[i];
      d[i] = (uint16_t)((mix(tr, p >> 11, k) << 11) | (mix(tg, (p >> 5) & 0x3F, k) << 5) |
                        mix(tb, p & 0x1F, k));
    }
  }
}

// Red and blue side by side in one word, green in another: the same formula
// on two 16-bit lanes at once (no lane exceeds 255 * 255 + 128 + 254, so
// nothing carries across).
inline uint32_t mix2(uint32_t t, uint32_t d, uint32_t k) {
  const uint32_t x = t * k + d * (255 - k) + 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

void blend_rows_8888(const surface& s, int x0, int y0, int w, int h, const uint8_t* pCov,
                     int nCovPitch, COLORREF cr) {
  const uint32_t c = colorref_to_pixel(pixel_format::bgra8888, cr);
  const uint32_t trb = c & 0x00FF00FFu, tg = (c >> 8) & 0xFFu;
  for (int j = 0; j < h; ++j) {
    uint32_t* __restrict d = reinterpret_cast<uint32_t*>(s.row(y0 + j)) + x0;
    const uint8_t* __restrict a = pCov + (ptrdiff_t)j * nCovPitch;
    for (int i = 0; i < w; ++i) {
      const uint32_t k = a[i];
      // Untouched pixels keep their alpha byte too; touched ones get 0.
      if (k == 0) continue;
      const uint32_t p = d[i];
      d[i] = mix2(trb, p & 0x00FF00FFu, k) | (mix2(tg, (p >> 8) & 0xFFu, k) << 8);
    }
  }
}

}  // namespace

void blend_glyph(const surface& rDst, const clip_box& rClip, int64_t x, int64_t y,
                 const glyph_bitmap& g, COLORREF crText) {
  const int64_t x0 = std::max(x, rClip.nLeft), y0 = std::max(y, rClip.nTop);
  const int64_t x1 = std::min(x + g.nWidth, rClip.nRight);
  const int64_t y1 = std::min(y + g.nRows, rClip.nBottom);
  if (x0 >= x1 || y0 >= y1) return;
  const uint8_t* pCov = g.coverage.data() + (size_t)(y0 - y) * g.nWidth + (size_t)(x0 - x);
  if (rDst.format == pixel_format::rgb565)
    blend_rows_565(rDst, (int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0), pCov, g.nWidth,
                   crText);
  else
    blend_rows_8888(rDst, (int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0), pCov, g.nWidth,
                    crText);
}

void fill_box(const surface& rDst, const clip_box& rClip, int64_t x, int64_t y, int64_t w,
              int64_t h, COLORREF cr) {
  const int64_t x0 = std::max(x, rClip.nLeft), y0 = std::max(y, rClip.nTop);
  const int64_t x1 = std::min(x + w, rClip.nRight), y1 = std::min(y + h, rClip.nBottom);
  if (x0 >= x1 || y0 >= y1) return;
  raster_fill(rDst, (int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0),
              colorref_to_pixel(rDst.format, cr));
}

}  // namespace qhost
