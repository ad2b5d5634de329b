#include "text_blend.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
// The same formula on eight 16-bit lanes: t * k + d * (255 - k) + 128 stays
// below 65536, and (x + (x >> 8)) >> 8 is the exact quotient.
inline __m128i mix_lanes(__m128i t, __m128i d, __m128i k, __m128i kInv) {
  const __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(t, k), _mm_mullo_epi16(d, kInv)),
                                  _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Eight 5-6-5 pixels at once; returns the pixels done.
int blend_565_wide(uint16_t* d, const uint8_t* a, int w, uint32_t tr, uint32_t tg, uint32_t tb) {
  const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi16(255);
  const __m128i vr = _mm_set1_epi16((short)tr), vg = _mm_set1_epi16((short)tg),
                vb = _mm_set1_epi16((short)tb);
  const __m128i m6 = _mm_set1_epi16(0x3F), m5 = _mm_set1_epi16(0x1F);
  int i = 0;
  for (; i + 8 <= w; i += 8) {
    uint64_t nCov;
    std::memcpy(&nCov, a + i, 8);
    if (nCov == 0) continue;
    const __m128i k = _mm_unpacklo_epi8(_mm_cvtsi64_si128((long long)nCov), zero);
    const __m128i kInv = _mm_sub_epi16(all, k);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i r = mix_lanes(vr, _mm_srli_epi16(p, 11), k, kInv);
    const __m128i g = mix_lanes(vg, _mm_and_si128(_mm_srli_epi16(p, 5), m6), k, kInv);
    const __m128i b = mix_lanes(vb, _mm_and_si128(p, m5), k, kInv);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  // Four more in the low half: glyph rows are often narrower than eight.
  if (i + 4 <= w) {
    uint32_t nCov;
    std::memcpy(&nCov, a + i, 4);
    if (nCov != 0) {
      const __m128i k = _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)nCov), zero);
      const __m128i kInv = _mm_sub_epi16(all, k);
      const __m128i p = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + i));
      const __m128i r = mix_lanes(vr, _mm_srli_epi16(p, 11), k, kInv);
      const __m128i g = mix_lanes(vg, _mm_and_si128(_mm_srli_epi16(p, 5), m6), k, kInv);
      const __m128i b = mix_lanes(vb, _mm_and_si128(p, m5), k, kInv);
      const __m128i out =
          _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), b);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), out);
    }
    i += 4;
  }
  return i;
}

// Four 8-8-8-8 pixels at once; touched pixels get alpha 0, untouched ones
// keep theirs. Returns the pixels done.
int blend_8888_wide(uint32_t* d, const uint8_t* a, int w, uint32_t c) {
  const __m128i zero = _mm_setzero_si128(), all = _mm_set1_epi16(255);
  const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32((int)(c & 0x00FFFFFFu)), zero);
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i + 4 <= w; i += 4) {
    uint32_t nCov;
    std::memcpy(&nCov, a + i, 4);
    if (nCov == 0) continue;
    const __m128i k8 = _mm_cvtsi32_si128((int)nCov);
    const __m128i k32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(k8, zero), zero);
    const __m128i kRep = _mm_unpacklo_epi16(_mm_unpacklo_epi8(k8, k8), _mm_unpacklo_epi8(k8, k8));
    const __m128i kLo = _mm_unpacklo_epi8(kRep, zero), kHi = _mm_unpackhi_epi8(kRep, zero);
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = mix_lanes(t, _mm_unpacklo_epi8(p, zero), kLo, _mm_sub_epi16(all, kLo));
    const __m128i hi = mix_lanes(t, _mm_unpackhi_epi8(p, zero), kHi, _mm_sub_epi16(all, kHi));
    const __m128i untouched = _mm_cmpeq_epi32(k32, zero);
    const __m128i out = _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour),
                                     _mm_andnot_si128(colour, _mm_and_si128(p, untouched)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
  }
  return i;
}
#endif

void blend_rows_565(const surface& s, int x0, int y0, int w, int h, const uint8_t* pCov,
                    int nCovPitch, COLORREF cr) {
  const uint32_t c = colorref_to_pixel(pixel_format::rgb565, cr);
  const uint32_t tr = c >> 11, tg = (c >> 5) & 0x3F, tb = c & 0x1F;
  for (int j = 0; j < h; ++j) {
    uint16_t* __restrict d = reinterpret_cast<uint16_t*>(s.row(y0 + j)) + x0;
    const uint8_t* __restrict a = pCov + (ptrdiff_t)j * nCovPitch;
    int i = 0;
#if defined(__SSE2__)
    i = blend_565_wide(d, a, w, tr, tg, tb);
#endif
    for (; i < w; ++i) {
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
    int i = 0;
#if defined(__SSE2__)
    i = blend_8888_wide(d, a, w, c);
#endif
    for (; i < w; ++i) {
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
