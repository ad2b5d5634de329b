// The fast forms: whole rows at a time, memmove for same-format copies, and
// plain loops over typed rows that the compiler vectorises for the rest.
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "raster.h"

namespace qhost {
namespace {

template <pixel_format F>
struct pixel_of;
template <>
struct pixel_of<pixel_format::rgb565> {
  using type = uint16_t;
};
template <>
struct pixel_of<pixel_format::bgra8888> {
  using type = uint32_t;
};

template <pixel_format S, pixel_format D>
inline typename pixel_of<D>::type convert(typename pixel_of<S>::type p) {
  if constexpr (S == D) {
    return p;
  } else if constexpr (S == pixel_format::rgb565) {
    return rgb565_to_bgra(p);
  } else {
    return bgra_to_rgb565(p);
  }
}

template <pixel_format F>
inline uint32_t key_part(typename pixel_of<F>::type p) {
  if constexpr (F == pixel_format::rgb565) {
    return p;
  } else {
    return p & 0x00FFFFFFu;
  }
}

// The conversion rows, built for AVX2 as well where the compiler can, and
// picked at load time. 565 to 888 replication as multiplications of the
// field in place (r5 << 11 by 264 and taking the high half gives r5 << 3 |
// r5 >> 2, g6 << 5 by 8320 gives g6 << 2 | g6 >> 4), which vectorise as
// 16-bit high multiplies; the results equal rgb565_to_bgra's.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QHOST_ROW_CLONES __attribute__((target_clones("avx2", "default"), optimize("unroll-loops")))
#else
#define QHOST_ROW_CLONES
#endif

QHOST_ROW_CLONES
void row_565_to_8888(uint32_t* __restrict d, const uint16_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) {
    const uint16_t p = s[i];
    const uint16_t r = (uint16_t)(((uint32_t)(uint16_t)(p & 0xF800) * 264u) >> 16);
    const uint16_t g = (uint16_t)(((uint32_t)(uint16_t)(p & 0x07E0) * 8320u) >> 16);
    const uint16_t b = (uint16_t)(((uint32_t)(uint16_t)(p << 11) * 264u) >> 16);
    d[i] = ((uint32_t)r << 16) | (uint32_t)(uint16_t)(g << 8 | b);
  }
}

QHOST_ROW_CLONES
void row_8888_to_565(uint16_t* __restrict d, const uint32_t* __restrict s, int n) {
  for (int i = 0; i < n; ++i) d[i] = bgra_to_rgb565(s[i]);
}

template <pixel_format S, pixel_format D>
void convert_rows(const surface& dst, int dx, int dy, const surface& src, int sx, int sy, int w,
                  int h) {
  using SP = typename pixel_of<S>::type;
  using DP = typename pixel_of<D>::type;
  for (int j = 0; j < h; ++j) {
    const SP* s = reinterpret_cast<const SP*>(src.row(sy + j)) + sx;
    DP* d = reinterpret_cast<DP*>(dst.row(dy + j)) + dx;
    if constexpr (S == pixel_format::rgb565)
      row_565_to_8888(d, s, w);
    else
      row_8888_to_565(d, s, w);
  }
}

// Rows x .. x + w of rows y .. y + h as one block of memory, when they are
// whole rows without padding: the address of the lowest row, else null.
uint8_t* as_block(const surface& s, int x, int y, int w, int h) {
  if (x != 0 || (int64_t)w * bytes_per_pixel(s.format) != s.stride) return nullptr;
  return std::min(s.row(y), s.row(y + h - 1));
}

void copy_same_format(const surface& dst, int dx, int dy, const surface& src, int sx, int sy,
                      int w, int h) {
  const size_t nBytesPixel = (size_t)bytes_per_pixel(dst.format);
  const size_t nRowBytes = (size_t)w * nBytesPixel;
  // Whole frames in the same row order are one copy.
  if (src.top_down == dst.top_down) {
    uint8_t* pDst = as_block(dst, dx, dy, w, h);
    const uint8_t* pSrc = as_block(src, sx, sy, w, h);
    if (pDst != nullptr && pSrc != nullptr) {
      std::memmove(pDst, pSrc, nRowBytes * h);
      return;
    }
  }
  // Within one buffer, copy the rows in the order that reads every source
  // row before any write lands on it.
  bool bBackwards = false;
  if (dst.pixels == src.pixels && h > 1) {
    const uint8_t* pFirstDst = dst.row(dy);
    const uint8_t* pFirstSrc = src.row(sy);
    const ptrdiff_t nPitch = dst.row(dy + 1) - pFirstDst;
    bBackwards = (pFirstDst > pFirstSrc) == (nPitch > 0);
  }
  for (int k = 0; k < h; ++k) {
    const int j = bBackwards ? h - 1 - k : k;
    std::memmove(dst.row(dy + j) + dx * nBytesPixel, src.row(sy + j) + sx * nBytesPixel,
                 nRowBytes);
  }
}

QHOST_ROW_CLONES
void fill_16(uint16_t* d, size_t n, uint16_t v) {
  for (size_t i = 0; i < n; ++i) d[i] = v;
}

QHOST_ROW_CLONES
void fill_32(uint32_t* d, size_t n, uint32_t v) {
  for (size_t i = 0; i < n; ++i) d[i] = v;
}

// Same-format keyed rows: key_part compared, the source stored or the
// destination kept, in loops the compiler turns into vector blends.
QHOST_ROW_CLONES
void keyed_row_16(uint16_t* __restrict d, const uint16_t* __restrict s, int n, uint32_t nKey) {
  const uint16_t nKey16 = (uint16_t)nKey;
  for (int i = 0; i < n; ++i) d[i] = s[i] != nKey16 ? s[i] : d[i];
}

QHOST_ROW_CLONES
void keyed_row_32(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t nKey) {
  for (int i = 0; i < n; ++i) d[i] = (s[i] & 0x00FFFFFFu) != nKey ? s[i] : d[i];
}

template <pixel_format S, pixel_format D>
void keyed_rows(const surface& dst, int dx, int dy, const surface& src, int sx, int sy, int w,
                int h, uint32_t nKey) {
  using SP = typename pixel_of<S>::type;
  using DP = typename pixel_of<D>::type;
  for (int j = 0; j < h; ++j) {
    const SP* __restrict s = reinterpret_cast<const SP*>(src.row(sy + j)) + sx;
    DP* __restrict d = reinterpret_cast<DP*>(dst.row(dy + j)) + dx;
    if constexpr (S == D && S == pixel_format::rgb565) {
      keyed_row_16(d, s, w, nKey);
      continue;
    } else if constexpr (S == D) {
      keyed_row_32(d, s, w, nKey);
      continue;
    }
    // An unconditional store of either value keeps the loop a vector blend.
    for (int i = 0; i < w; ++i) {
      const SP p = s[i];
      d[i] = key_part<S>(p) != nKey ? convert<S, D>(p) : d[i];
    }
  }
}

// A column map that takes each source column twice, pXMap[i] = x0 +
// (i + nPhase) / 2 with nPhase 0 or 1 (a 2x stretch): the phase, else -1.
int doubling_phase(const int32_t* pXMap, int w) {
  if (w < 2) return -1;
  const int nPhase = pXMap[0] == pXMap[1] ? 0 : 1;
  const int32_t x0 = pXMap[0];
  for (int i = 0; i < w; ++i)
    if (pXMap[i] != x0 + ((i + nPhase) >> 1)) return -1;
  return nPhase;
}

// d[i] = s[(i + nPhase) / 2] for i in 0 .. w - 1: each source pixel twice.
template <class P>
void double_row(P* __restrict d, const P* __restrict s, int w, int nPhase) {
  int i = 0;
  if (nPhase == 1) d[i++] = *s++;
#if defined(__SSE2__)
  constexpr int kIn = 16 / (int)sizeof(P);  // source pixels a vector
  for (; i + 2 * kIn <= w; i += 2 * kIn, s += kIn) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i lo, hi;
    if constexpr (sizeof(P) == 2) {
      lo = _mm_unpacklo_epi16(v, v);
      hi = _mm_unpackhi_epi16(v, v);
    } else {
      lo = _mm_unpacklo_epi32(v, v);
      hi = _mm_unpackhi_epi32(v, v);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + kIn), hi);
  }
#endif
  for (; i + 1 < w; i += 2, ++s) d[i] = d[i + 1] = *s;
  if (i < w) d[i] = *s;
}

template <pixel_format S, pixel_format D, bool bKeyed>
void sample_rows(const surface& dst, int dx, int dy, int w, int h, const surface& src,
                 const int32_t* pXMap, const int32_t* pYMap, uint32_t nKey) {
  using SP = typename pixel_of<S>::type;
  using DP = typename pixel_of<D>::type;
  const int nPhase = !bKeyed && S == D ? doubling_phase(pXMap, w) : -1;
  for (int j = 0; j < h; ++j) {
    DP* __restrict d = reinterpret_cast<DP*>(dst.row(dy + j)) + dx;
    if (!bKeyed && j > 0 && pYMap[j] == pYMap[j - 1]) {
      // The same source row again: the row just written is the answer.
      std::memcpy(d, reinterpret_cast<const DP*>(dst.row(dy + j - 1)) + dx, (size_t)w * sizeof(DP));
      continue;
    }
    const SP* __restrict s = reinterpret_cast<const SP*>(src.row(pYMap[j]));
    if constexpr (S == D) {
      if (nPhase >= 0) {
        double_row(d, s + pXMap[0], w, nPhase);
        continue;
      }
    }
    for (int i = 0; i < w; ++i) {
      const SP p = s[pXMap[i]];
      if constexpr (bKeyed) {
        d[i] = key_part<S>(p) != nKey ? convert<S, D>(p) : d[i];
      } else {
        d[i] = convert<S, D>(p);
      }
    }
  }
}

template <bool bKeyed>
void sample_dispatch(const surface& dst, int dx, int dy, int w, int h, const surface& src,
                     const int32_t* pXMap, const int32_t* pYMap, uint32_t nKey) {
  constexpr pixel_format k16 = pixel_format::rgb565;
  constexpr pixel_format k32 = pixel_format::bgra8888;
  if (src.format == k16 && dst.format == k16)
    sample_rows<k16, k16, bKeyed>(dst, dx, dy, w, h, src, pXMap, pYMap, nKey);
  else if (src.format == k16)
    sample_rows<k16, k32, bKeyed>(dst, dx, dy, w, h, src, pXMap, pYMap, nKey);
  else if (dst.format == k16)
    sample_rows<k32, k16, bKeyed>(dst, dx, dy, w, h, src, pXMap, pYMap, nKey);
  else
    sample_rows<k32, k32, bKeyed>(dst, dx, dy, w, h, src, pXMap, pYMap, nKey);
}

}  // namespace

void raster_copy(const surface& dst, int dx, int dy, const surface& src, int sx, int sy, int w,
                 int h) {
  if (src.format == dst.format)
    copy_same_format(dst, dx, dy, src, sx, sy, w, h);
  else if (src.format == pixel_format::rgb565)
    convert_rows<pixel_format::rgb565, pixel_format::bgra8888>(dst, dx, dy, src, sx, sy, w, h);
  else
    convert_rows<pixel_format::bgra8888, pixel_format::rgb565>(dst, dx, dy, src, sx, sy, w, h);
}

void raster_fill(const surface& dst, int x, int y, int w, int h, uint32_t nPixel) {
  // Whole rows without padding are one run.
  if (uint8_t* pBlock = as_block(dst, x, y, w, h)) {
    const size_t n = (size_t)w * h;
    if (dst.format == pixel_format::rgb565)
      fill_16(reinterpret_cast<uint16_t*>(pBlock), n, (uint16_t)nPixel);
    else
      fill_32(reinterpret_cast<uint32_t*>(pBlock), n, nPixel);
    return;
  }
  for (int j = 0; j < h; ++j) {
    uint8_t* p = dst.row(y + j);
    if (dst.format == pixel_format::rgb565)
      fill_16(reinterpret_cast<uint16_t*>(p) + x, (size_t)w, (uint16_t)nPixel);
    else
      fill_32(reinterpret_cast<uint32_t*>(p) + x, (size_t)w, nPixel);
  }
}

void raster_copy_keyed(const surface& dst, int dx, int dy, const surface& src, int sx, int sy,
                       int w, int h, uint32_t nKey) {
  constexpr pixel_format k16 = pixel_format::rgb565;
  constexpr pixel_format k32 = pixel_format::bgra8888;
  if (src.format == k16 && dst.format == k16)
    keyed_rows<k16, k16>(dst, dx, dy, src, sx, sy, w, h, nKey);
  else if (src.format == k16)
    keyed_rows<k16, k32>(dst, dx, dy, src, sx, sy, w, h, nKey);
  else if (dst.format == k16)
    keyed_rows<k32, k16>(dst, dx, dy, src, sx, sy, w, h, nKey);
  else
    keyed_rows<k32, k32>(dst, dx, dy, src, sx, sy, w, h, nKey);
}

void raster_sample(const surface& dst, int dx, int dy, int w, int h, const surface& src,
                   const int32_t* pXMap, const int32_t* pYMap, raster_key key) {
  if (key.bOn)
    sample_dispatch<true>(dst, dx, dy, w, h, src, pXMap, pYMap, key.nValue);
  else
    sample_dispatch<false>(dst, dx, dy, w, h, src, pXMap, pYMap, 0);
}

}  // namespace qhost
