// AVX-512BW kernels for the 16-bit blends, the two kernels whose arithmetic
// bounds them: the vector kernels over 512-bit operations, with the three-way
// logic and lane masks of AVX-512 for the joins and selects. Every other
// 16-bit kernel is the AVX2 one. Only called where the processor reports
// AVX-512BW; the file is compiled for it from here on.
#include <cstdint>
#include <cstring>

// Included before the target switch, so that their inline functions stay
// compiled for the baseline wherever they are emitted.
#include "inner/MVHue.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"

#if defined(__x86_64__)
#if !defined(__clang__)
// GCC 12's AVX-512 intrinsics pass an unset vector as the unused source of
// their masked forms, which its own warning takes for a read.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512bw")
#endif

namespace {

struct CMvAvx512 {
  typedef __m512i Vec;
  static const int kBytes = 64;
  static const bool kMulAddBytes = true;
  static const bool kInt32Ops = true;
  static Vec Load(const void* p) { return _mm512_loadu_si512(p); }
  static void Store(void* p, Vec v) { _mm512_storeu_si512(p, v); }
  static Vec LoadBytesAs16(const BYTE* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  static Vec Set8(char v) { return _mm512_set1_epi8(v); }
  static Vec Set16(short v) { return _mm512_set1_epi16(v); }
  // v as a value the optimiser cannot see into.
  static Vec Opaque(Vec v) {
    __asm__("" : "+v"(v));
    return v;
  }
  static Vec And(Vec a, Vec b) { return _mm512_and_si512(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm512_andnot_si512(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm512_or_si512(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm512_add_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm512_mulhi_epu16(a, b); }
  static Vec AddUS16(Vec a, Vec b) { return _mm512_adds_epu16(a, b); }
  static Vec Min16(Vec a, Vec b) { return _mm512_min_epi16(a, b); }
  static Vec Srl16(Vec a, int n) { return _mm512_srli_epi16(a, (unsigned)n); }
  static Vec Sll16(Vec a, int n) { return _mm512_slli_epi16(a, (unsigned)n); }
  static Vec SubUS8(Vec a, Vec b) { return _mm512_subs_epu8(a, b); }
  static Vec SubUS16(Vec a, Vec b) { return _mm512_subs_epu16(a, b); }
  // The bytes of the low, respectively high, half of v as 16-bit lanes.
  static Vec WidenLo8(Vec v) { return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v)); }
  static Vec WidenHi8(Vec v) { return _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1)); }
  // Bit 0 set where the low half of v is all zero bytes, bit 1 where the high half is.
  static unsigned ZeroHalves(Vec v) {
    const unsigned m = _mm512_test_epi64_mask(v, v);  // a bit per 8 bytes
    return ((m & 0x0Fu) == 0) | ((m & 0xF0u) == 0) << 1;
  }
  // a | (b & m) in one three-way logic operation (its table over a, b, m).
  static Vec OrAnd(Vec a, Vec b, Vec m) { return _mm512_ternarylogic_epi32(a, b, m, 0xF8); }
  // v stored at p but in the lanes where x equals y.
  static void StoreUnlessEq16(void* p, Vec v, Vec x, Vec y) {
    _mm512_mask_storeu_epi16(p, _mm512_cmpneq_epi16_mask(x, y), v);
  }
  // Each 16-bit lane's low byte from lo, its high byte from hi.
  static Vec JoinBytes16(Vec lo, Vec hi) { return _mm512_mask_blend_epi8(0xAAAAAAAAAAAAAAAAull, lo, hi); }
  // Unsigned bytes of a times signed bytes of b, adjacent products summed.
  static Vec MulAddBytes(Vec a, Vec b) { return _mm512_maddubs_epi16(a, b); }
};

}  // namespace

#include "inner/MVPixelSimd.h"

namespace {

typedef CMvSimd<CMvAvx512> CMvAvx512Kernels;
void (*const g_pfnBlendConst565)(void*, const void*, int, int) = CMvAvx512Kernels::BlendConst565;
void (*const g_pfnBlendPerPixel565)(void*, const void*, const BYTE*, int) = CMvAvx512Kernels::BlendPerPixel565;

}  // namespace

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace qimba {

const MvPixelKernels* MvGetAvx512Kernels565() {
  // AVX-512BW implies AVX2, whose table holds the other kernels.
  static const BOOL bHasAvx512 = __builtin_cpu_supports("avx512bw") && MvGetAvx2Kernels565() != NULL;
  if (!bHasAvx512) return NULL;
  static const MvPixelKernels k565 = [] {
    MvPixelKernels k = *MvGetAvx2Kernels565();
    k.pName = "avx512_565";
    k.pfnBlendConst = g_pfnBlendConst565;
    k.pfnBlendPerPixel = g_pfnBlendPerPixel565;
    return k;
  }();
  return &k565;
}

}  // namespace qimba

#else

namespace qimba {
const MvPixelKernels* MvGetAvx512Kernels565() { return NULL; }
}  // namespace qimba

#endif
