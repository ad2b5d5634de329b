// SSE2 kernels for 32-bit pixels: four pixels a step, channels widened to
// 16-bit lanes where they are weighted; the tails go to the portable kernels.
// Same results as the reference kernels, bit for bit.
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace qimba {
namespace {

inline __m128i FloorAvg(__m128i a, __m128i b) {
  // pavgb rounds up; take back the half where the sum was odd.
  return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1)));
}

inline __m128i KeepAlpha(__m128i colour, __m128i d) {
  const __m128i mAlpha = _mm_set1_epi32((int)0xFF000000u);
  return _mm_or_si128(_mm_andnot_si128(mAlpha, colour), _mm_and_si128(mAlpha, d));
}

inline __m128i Load(const DWORD* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(DWORD* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// (d * wd + s * ws) >> 8 per byte, both weights in every 16-bit lane.
inline __m128i Weigh(__m128i d, __m128i s, __m128i wd, __m128i ws) {
  const __m128i z = _mm_setzero_si128();
  __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), wd),
                             _mm_mullo_epi16(_mm_unpacklo_epi8(s, z), ws));
  __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), wd),
                             _mm_mullo_epi16(_mm_unpackhi_epi8(s, z), ws));
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

template <int Level>
inline __m128i BlendStep(__m128i d, __m128i s, __m128i wd, __m128i ws) {
  if (Level == 1) return FloorAvg(d, FloorAvg(d, s));
  if (Level == 2) return FloorAvg(d, s);
  if (Level == 3) return FloorAvg(s, FloorAvg(d, s));
  if (Level == 4) return s;
  return Weigh(d, s, wd, ws);
}

template <int Level>
int BlendLoop(DWORD* d, const DWORD* s, int n, int nAlpha) {
  const __m128i wd = _mm_set1_epi16((short)(255 - nAlpha)), ws = _mm_set1_epi16((short)nAlpha);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i d0 = Load(d + i), d1 = Load(d + i + 4);
    const __m128i r0 = BlendStep<Level>(d0, Load(s + i), wd, ws);
    const __m128i r1 = BlendStep<Level>(d1, Load(s + i + 4), wd, ws);
    Store(d + i, KeepAlpha(r0, d0));
    Store(d + i + 4, KeepAlpha(r1, d1));
  }
  return i;
}

template <int Level>
int MixLoop(DWORD* d, int n, __m128i s, int nAlpha) {
  const __m128i wd = _mm_set1_epi16((short)(255 - nAlpha)), ws = _mm_set1_epi16((short)nAlpha);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i d0 = Load(d + i);
    Store(d + i, KeepAlpha(BlendStep<Level>(d0, s, wd, ws), d0));
  }
  return i;
}

void BlendConst32(void* pDst, const void* pSrc, int n, int nAlpha) {
  DWORD* d = static_cast<DWORD*>(pDst);
  const DWORD* s = static_cast<const DWORD*>(pSrc);
  int i = 0;
  switch (GetAlphaLevel(nAlpha)) {
    case 0: return;
    case 1: i = BlendLoop<1>(d, s, n, nAlpha); break;
    case 2: i = BlendLoop<2>(d, s, n, nAlpha); break;
    case 3: i = BlendLoop<3>(d, s, n, nAlpha); break;
    case 4: i = BlendLoop<4>(d, s, n, nAlpha); break;
    default: i = BlendLoop<5>(d, s, n, nAlpha); break;
  }
  MvPortableBlendConst32(d + i, s + i, n - i, nAlpha);
}

// Each colour channel: ((d * (255 - alpha)) >> 8) + s, saturating; alpha from
// the source pixel's fourth byte, the destination's fourth byte kept.
inline __m128i PerPixelStep(__m128i d, __m128i s) {
  const __m128i z = _mm_setzero_si128();
  // 255 - alpha in the low 16 bits of each 32-bit lane, then copied to both halves.
  __m128i ia = _mm_xor_si128(_mm_srli_epi32(s, 24), _mm_set1_epi32(255));
  ia = _mm_or_si128(ia, _mm_slli_epi32(ia, 16));
  const __m128i ialo = _mm_unpacklo_epi32(ia, ia), iahi = _mm_unpackhi_epi32(ia, ia);
  const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, z), ialo), 8);
  const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, z), iahi), 8);
  return KeepAlpha(_mm_adds_epu8(_mm_packus_epi16(lo, hi), s), d);
}

void BlendPerPixel32(void* pDst, const void* pSrc, const BYTE*, int n) {
  DWORD* d = static_cast<DWORD*>(pDst);
  const DWORD* s = static_cast<const DWORD*>(pSrc);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i r0 = PerPixelStep(Load(d + i), Load(s + i));
    const __m128i r1 = PerPixelStep(Load(d + i + 4), Load(s + i + 4));
    Store(d + i, r0);
    Store(d + i + 4, r1);
  }
  MvPortableBlendPerPixel32(d + i, s + i, n - i);
}

void MixColor32(void* pDst, int n, COLORREF crColor, int nAlpha) {
  DWORD* d = static_cast<DWORD*>(pDst);
  const DWORD dwColour = ((crColor & 0xFF) << 16) | (crColor & 0xFF00) | ((crColor >> 16) & 0xFF);
  const __m128i s = _mm_set1_epi32((int)dwColour);
  int i = 0;
  switch (GetAlphaLevel(nAlpha)) {
    case 0: return;
    case 1: i = MixLoop<1>(d, n, s, nAlpha); break;
    case 2: i = MixLoop<2>(d, n, s, nAlpha); break;
    case 3: i = MixLoop<3>(d, n, s, nAlpha); break;
    case 4: i = MixLoop<4>(d, n, s, nAlpha); break;
    default: i = MixLoop<5>(d, n, s, nAlpha); break;
  }
  MvPortableMixColor32(d + i, n - i, crColor, nAlpha);
}

void PreMulAlpha32(void* pDst, int n) {
  DWORD* d = static_cast<DWORD*>(pDst);
  const __m128i z = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = Load(d + i);
    __m128i a = _mm_srli_epi32(p, 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, z), _mm_unpacklo_epi32(a, a)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, z), _mm_unpackhi_epi32(a, a)), 8);
    Store(d + i, KeepAlpha(_mm_packus_epi16(lo, hi), p));
  }
  MvPortablePreMulAlpha32(d + i, n - i);
}

void SetGray32(void* pDst, int n) {
  DWORD* d = static_cast<DWORD*>(pDst);
  const __m128i mLow = _mm_set1_epi32(0xFF);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i p = Load(d + i);
    const __m128i g = _mm_srli_epi32(p, 8), r = _mm_srli_epi32(p, 16);
    const __m128i mx = _mm_and_si128(_mm_max_epu8(_mm_max_epu8(p, g), r), mLow);
    const __m128i mn = _mm_and_si128(_mm_min_epu8(_mm_min_epu8(p, g), r), mLow);
    const __m128i L = _mm_srli_epi32(_mm_add_epi32(mx, mn), 1);
    const __m128i grey = _mm_or_si128(_mm_or_si128(L, _mm_slli_epi32(L, 8)), _mm_slli_epi32(L, 16));
    Store(d + i, KeepAlpha(grey, p));
  }
  MvPortableSetGray32(d + i, n - i);
}

void ShiftHue32(void* d, int n, int h) { MvPortableShiftHue32(static_cast<DWORD*>(d), n, h); }
void Rotate32(void* d, int ds, const void* s, int ss, int w, int h, int e) {
  MvPortableRotate32(static_cast<DWORD*>(d), ds, static_cast<const DWORD*>(s), ss, w, h, e);
}

const MvPixelKernels g_sse2_32 = {"sse2_32", 32, BlendConst32, BlendPerPixel32, MixColor32,
                                  PreMulAlpha32, SetGray32, ShiftHue32, Rotate32};

}  // namespace

const MvPixelKernels* MvGetSse2Kernels32() { return &g_sse2_32; }

}  // namespace qimba

#else

namespace qimba {
const MvPixelKernels* MvGetSse2Kernels32() { return NULL; }
}  // namespace qimba

#endif
