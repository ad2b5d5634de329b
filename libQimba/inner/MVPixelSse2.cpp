// SSE2 kernels: the vector kernels over 128-bit operations.
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

struct CMvSse2 {
  typedef __m128i Vec;
  static const int kBytes = 16;
  static const bool kMulAddBytes = false;  // a byte multiply-add needs SSSE3
  static const bool kHueOps = false;       // byte shuffles, selects, 32-bit multiplies need SSSE3, SSE4.1
  static const bool kLaneMasks = false;    // masked arithmetic and stores need AVX-512
  static constexpr const char* kName32 = "sse2_32";
  static constexpr const char* kName565 = "sse2_565";
  static Vec Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void Store(void* p, Vec v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  static Vec LoadBytesAs16(const BYTE* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  }
  static Vec Zero() { return _mm_setzero_si128(); }
  static Vec Set8(char v) { return _mm_set1_epi8(v); }
  static Vec Set16(short v) { return _mm_set1_epi16(v); }
  // v as a value the optimiser cannot see into.
  static Vec Opaque(Vec v) {
    __asm__("" : "+x"(v));
    return v;
  }
  static Vec Set32(int v) { return _mm_set1_epi32(v); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm_andnot_si128(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
  static Vec Avg8(Vec a, Vec b) { return _mm_avg_epu8(a, b); }
  static Vec Sub8(Vec a, Vec b) { return _mm_sub_epi8(a, b); }
  static Vec AddUS8(Vec a, Vec b) { return _mm_adds_epu8(a, b); }
  static Vec Max8(Vec a, Vec b) { return _mm_max_epu8(a, b); }
  static Vec Min8(Vec a, Vec b) { return _mm_min_epu8(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
  static Vec Mul16(Vec a, Vec b) { return _mm_mullo_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
  static Vec AddUS16(Vec a, Vec b) { return _mm_adds_epu16(a, b); }
  static Vec Min16(Vec a, Vec b) { return _mm_min_epi16(a, b); }
  static Vec CmpGt16(Vec a, Vec b) { return _mm_cmpgt_epi16(a, b); }
  static Vec CmpEq16(Vec a, Vec b) { return _mm_cmpeq_epi16(a, b); }
  static Vec Srl16(Vec a, int n) { return _mm_srli_epi16(a, n); }
  static Vec Sll16(Vec a, int n) { return _mm_slli_epi16(a, n); }
  static Vec Add32(Vec a, Vec b) { return _mm_add_epi32(a, b); }
  static Vec Srl32(Vec a, int n) { return _mm_srli_epi32(a, n); }
  static Vec Sll32(Vec a, int n) { return _mm_slli_epi32(a, n); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
  static Vec UnpackLo16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
  static Vec UnpackHi16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
  static void StoreHalf(void* p, Vec v, int) { Store(p, v); }
  static Vec UnpackLo32(Vec a, Vec b) { return _mm_unpacklo_epi32(a, b); }
  static Vec UnpackHi32(Vec a, Vec b) { return _mm_unpackhi_epi32(a, b); }
  static Vec UnpackLo64(Vec a, Vec b) { return _mm_unpacklo_epi64(a, b); }
  static Vec UnpackHi64(Vec a, Vec b) { return _mm_unpackhi_epi64(a, b); }
  static Vec PackUS16(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
  static Vec SubUS8(Vec a, Vec b) { return _mm_subs_epu8(a, b); }
  static Vec SubUS16(Vec a, Vec b) { return _mm_subs_epu16(a, b); }
  // The bytes of the low, respectively high, half of v as 16-bit lanes.
  static Vec WidenLo8(Vec v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static Vec WidenHi8(Vec v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Bit 0 set where the low half of v is all zero bytes, bit 1 where the high half is.
  static unsigned ZeroHalves(Vec v) {
    const unsigned m = (unsigned)_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128()));
    return ((m & 0xFFu) == 0xFFu) | ((m >> 8) == 0xFFu) << 1;
  }
  // a | (b & m).
  static Vec OrAnd(Vec a, Vec b, Vec m) { return _mm_or_si128(a, _mm_and_si128(b, m)); }
  // v stored at p but in the lanes where x equals y.
  static void StoreUnlessEq16(void* p, Vec v, Vec x, Vec y) {
    const Vec m = _mm_cmpeq_epi16(x, y);
    Store(p, _mm_or_si128(_mm_and_si128(m, Load(p)), _mm_andnot_si128(m, v)));
  }
};

}  // namespace

#include "inner/MVPixelSimd.h"

namespace qimba {

const MvPixelKernels* MvGetSse2Kernels32() { return &CMvSimdSets<CMvSse2>::k32; }
const MvPixelKernels* MvGetSse2Kernels565() { return &CMvSimdSets<CMvSse2>::k565; }

}  // namespace qimba

#else

namespace qimba {
const MvPixelKernels* MvGetSse2Kernels32() { return NULL; }
const MvPixelKernels* MvGetSse2Kernels565() { return NULL; }
}  // namespace qimba

#endif
