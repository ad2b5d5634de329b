// AVX-512BW kernels for the kernels whose arithmetic bounds them (the 16-bit
// blends and the hue shift): the vector kernels over 512-bit operations, with
// mask registers and three-way logic for the joins and selects. Every other
// kernel is the AVX2 one. Only called where the processor reports AVX-512BW;
// the kernels are compiled for it, the functions that hand them out are not.
#include <cstdint>
#include <cstring>

#include "inner/MVHue.h"
#include "inner/MVHueResults.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"
#include "inner/MVTargetPragmas.h"

#if defined(__x86_64__) || defined(__i386__)
// GCC 12's 512-bit intrinsics start from a self-initialised "undefined"
// vector (the unused source of their masked forms), which its own
// uninitialised-value warnings report where they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
MV_TARGET_BEGIN("avx2,avx512f,avx512bw")

namespace {

// The operations the blend and hue kernels use, with the meanings of the AVX2
// ones; comparisons give mask registers.
struct CMvAvx512 {
  typedef __m512i Vec;
  typedef __mmask32 Mask16;
  static const int kBytes = 64;
  static const bool kMulAddBytes = true;
  static const bool kHueOps = true;
  static const bool kLookupWords = true;
  static const bool kLaneMasks = true;
  static Vec Load(const void* p) { return _mm512_loadu_si512(p); }
  static void Store(void* p, Vec v) { _mm512_storeu_si512(p, v); }
  static Vec LoadBytesAs16(const BYTE* p) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  static Vec Zero() { return _mm512_setzero_si512(); }
  // v, as a value the compiler cannot see: a multiply by a constant stays
  // one multiply instead of a longer chain of shifts and adds.
  static Vec Opaque(Vec v) {
    __asm__("" : "+v"(v));
    return v;
  }
  static Vec Set8(char v) { return _mm512_set1_epi8(v); }
  static Vec Set16(short v) { return _mm512_set1_epi16(v); }
  static Vec Set32(int v) { return _mm512_set1_epi32(v); }
  static Vec And(Vec a, Vec b) { return _mm512_and_si512(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm512_andnot_si512(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm512_or_si512(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm512_xor_si512(a, b); }
  // a | (b & m) in one three-way logic operation (its table over a, b, m).
  static Vec OrAnd(Vec a, Vec b, Vec m) { return _mm512_ternarylogic_epi32(a, b, m, 0xF8); }
  static Vec Add16(Vec a, Vec b) { return _mm512_add_epi16(a, b); }
  static Vec AddUS16(Vec a, Vec b) { return _mm512_adds_epu16(a, b); }
  static Vec SubUS8(Vec a, Vec b) { return _mm512_subs_epu8(a, b); }
  static Vec SubUS16(Vec a, Vec b) { return _mm512_subs_epu16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm512_sub_epi16(a, b); }
  static Vec Mul16(Vec a, Vec b) { return _mm512_mullo_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm512_mulhi_epu16(a, b); }
  static Vec MulHiS16(Vec a, Vec b) { return _mm512_mulhi_epi16(a, b); }
  // Unsigned bytes of a times signed bytes of b, adjacent products summed.
  static Vec MulAddBytes(Vec a, Vec b) { return _mm512_maddubs_epi16(a, b); }
  // The bytes of the low, respectively high, half of v as 16-bit lanes.
  static Vec WidenLo8(Vec v) { return _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v)); }
  static Vec WidenHi8(Vec v) { return _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1)); }
  // Each 16-bit lane's low byte from lo, its high byte from hi.
  static Vec JoinBytes16(Vec lo, Vec hi) { return _mm512_mask_blend_epi8(0xAAAAAAAAAAAAAAAAull, lo, hi); }
  // Bit 0 set where the low half of v is all zero bytes, bit 1 where the high half is.
  static unsigned ZeroHalves(Vec v) {
    const unsigned m = _mm512_test_epi64_mask(v, v);  // a bit per 8 bytes
    return ((m & 0x0Fu) == 0) | ((m & 0xF0u) == 0) << 1;
  }
  // v stored at p but in the lanes where x equals y.
  static void StoreUnlessEq16(void* p, Vec v, Vec x, Vec y) {
    _mm512_mask_storeu_epi16(p, _mm512_cmpneq_epi16_mask(x, y), v);
  }
  // Entries of a table of 64 words at the indices (0..63) of the lanes.
  static Vec Lookup64(const WORD* pTable, Vec index) {
    return _mm512_permutex2var_epi16(Load(pTable), index, Load(pTable + 32));
  }
  // Entries of a table of 256 words at the indices (0..255) of the lanes:
  // a lookup in each quarter, kept where the index's top bits pick it.
  static Vec Lookup256(const WORD* pTable, Vec index) {
    const Vec quarter = _mm512_srli_epi16(index, 6);
    Vec r = Lookup64(pTable, index);
    r = _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(quarter, Set16(1)), r, Lookup64(pTable + 64, index));
    r = _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(quarter, Set16(2)), r, Lookup64(pTable + 128, index));
    return _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(quarter, Set16(3)), r, Lookup64(pTable + 192, index));
  }
  static Vec Max16(Vec a, Vec b) { return _mm512_max_epi16(a, b); }
  static Vec Min16(Vec a, Vec b) { return _mm512_min_epi16(a, b); }
  static Vec MinU16(Vec a, Vec b) { return _mm512_min_epu16(a, b); }
  static Mask16 CmpGt16(Vec a, Vec b) { return _mm512_cmpgt_epi16_mask(a, b); }
  static Mask16 CmpEq16(Vec a, Vec b) { return _mm512_cmpeq_epi16_mask(a, b); }
  static Mask16 And(Mask16 a, Mask16 b) { return a & b; }
  static Mask16 AndNot(Mask16 a, Mask16 b) { return ~a & b; }
  static Vec Select(Mask16 mask, Vec a, Vec b) { return _mm512_mask_blend_epi16(mask, b, a); }
  static Vec Sra16(Vec a, int n) { return _mm512_srai_epi16(a, n); }
  static Vec Srl16(Vec a, int n) { return _mm512_srli_epi16(a, n); }
  static Vec Sll16(Vec a, int n) { return _mm512_slli_epi16(a, n); }
  static Vec Mul32(Vec a, Vec b) { return _mm512_mullo_epi32(a, b); }
  static Vec Sra32(Vec a, int n) { return _mm512_srai_epi32(a, n); }
  // Unpacks and packs within 128-bit quarters, as the AVX2 ones within halves.
  static Vec UnpackLo8(Vec a, Vec b) { return _mm512_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm512_unpackhi_epi8(a, b); }
  static Vec UnpackLo16(Vec a, Vec b) { return _mm512_unpacklo_epi16(a, b); }
  static Vec UnpackHi16(Vec a, Vec b) { return _mm512_unpackhi_epi16(a, b); }
  static Vec UnpackLo32(Vec a, Vec b) { return _mm512_unpacklo_epi32(a, b); }
  static Vec UnpackHi32(Vec a, Vec b) { return _mm512_unpackhi_epi32(a, b); }
  static Vec PackS32(Vec a, Vec b) { return _mm512_packs_epi32(a, b); }
  // Bytes of a picked by the indices in ctl, within each 128-bit quarter.
  static Vec ShuffleBytes(Vec a, Vec ctl) { return _mm512_shuffle_epi8(a, ctl); }
  static Vec SetLaneBytes(const char b[16]) {
    return _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  }
  // Bytes of a where the top bit of mask's byte is set, else of b.
  static Vec Select(Vec mask, Vec a, Vec b) { return _mm512_mask_blend_epi8(_mm512_movepi8_mask(mask), b, a); }
  // Bytes of a where the byte of code has bit nBit set, else of b.
  static Vec SelectOnBit(Vec code, int nBit, Vec a, Vec b) {
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(_mm512_slli_epi16(code, 7 - nBit)), b, a);
  }
  // The lanes whose code has bit nBit set in both bytes.
  static Mask16 BitMask16(Vec code, int nBit) { return _mm512_test_epi16_mask(code, _mm512_set1_epi16((short)(1 << nBit))); }

  // Lane masks on the arithmetic itself (a lane left out takes a given value
  // or zero), and a bit per byte for the bytes of a whole vector.
  typedef __mmask64 Mask8;
  static Mask8 NonZeroBytes(Vec v) { return _mm512_test_epi8_mask(v, v); }
  // The bits of m in a general register, kept there: branches on them cost
  // less than branches on tests of the mask register.
  static uint64_t MaskBits(Mask8 m) {
    uint64_t n = _cvtmask64_u64(m);
    __asm__("" : "+r"(n));
    return n;
  }
  // The lanes of the 16-bit vector that bytes 0..31, respectively 32..63, of
  // a byte vector widen to.
  static Mask16 LowLanes(Mask8 m) { return (Mask16)m; }
  static Mask16 HighLanes(Mask8 m) { return (Mask16)_kshiftri_mask64(m, 32); }
  static void StoreLanes(void* p, Mask16 m, Vec v) { _mm512_mask_storeu_epi16(p, m, v); }
  static Vec AddUS8(Vec a, Vec b) { return _mm512_adds_epu8(a, b); }
  // The bits of a where m has them set, else of b; (a & m) | c. Their first
  // operand is the one the instruction overwrites: a value, not a constant.
  static Vec SelectBits(Vec m, Vec a, Vec b) { return _mm512_ternarylogic_epi32(a, b, m, 0xE4); }
  static Vec AndOr(Vec a, Vec m, Vec c) { return _mm512_ternarylogic_epi32(a, m, c, 0xEA); }
  // The 64-bit quarters of v in the order 0, 4, 1, 5, 2, 6, 3, 7: the byte
  // unpacks within 128-bit quarters then take bytes 0..31, respectively
  // 32..63, in their order.
  static Vec OrderForUnpack8(Vec v) {
    return _mm512_permutexvar_epi64(_mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0), v);
  }
};

}  // namespace

#include "inner/MVPixelSimd.h"

namespace {

typedef CMvSimd<CMvAvx512> CMvAvx512Kernels;
void ShiftHue32(void* d, int n, int h) { CMvAvx512Kernels::ShiftHue32(d, n, h); }
void ShiftHue565(void* d, int n, int h) { CMvAvx512Kernels::ShiftHue565(d, n, h); }
void BlendConst565(void* d, const void* s, int n, int a) { CMvAvx512Kernels::BlendConst565(d, s, n, a); }
void BlendPerPixel565(void* d, const void* s, const BYTE* a, int n) { CMvAvx512Kernels::BlendPerPixel565(d, s, a, n); }

}  // namespace

// What follows runs on any processor.
MV_TARGET_END()

namespace qimba {

namespace {

// Asked once: the answer does not change while the process runs.
const BOOL g_bHasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");

// The AVX2 set with the kernels that have a 512-bit form.
MvPixelKernels Avx512Set(const MvPixelKernels& rAvx2, const char* pName, void (*pfnShiftHue)(void*, int, int)) {
  MvPixelKernels k = rAvx2;
  k.pName = pName;
  k.pfnShiftHue = pfnShiftHue;
  if (k.nBitsPixel == 16) {
    k.pfnBlendConst = BlendConst565;
    k.pfnBlendPerPixel = BlendPerPixel565;
  }
  return k;
}

}  // namespace

const MvPixelKernels* MvGetAvx512Kernels32() {
  const MvPixelKernels* pAvx2 = MvGetAvx2Kernels32();
  if (!g_bHasAvx512 || pAvx2 == NULL) return NULL;
  static const MvPixelKernels k = Avx512Set(*pAvx2, "avx512_32", ShiftHue32);
  return &k;
}

const MvPixelKernels* MvGetAvx512Kernels565() {
  const MvPixelKernels* pAvx2 = MvGetAvx2Kernels565();
  if (!g_bHasAvx512 || pAvx2 == NULL) return NULL;
  static const MvPixelKernels k = Avx512Set(*pAvx2, "avx512_565", ShiftHue565);
  return &k;
}

}  // namespace qimba

#else

namespace qimba {
const MvPixelKernels* MvGetAvx512Kernels32() { return NULL; }
const MvPixelKernels* MvGetAvx512Kernels565() { return NULL; }
}  // namespace qimba

#endif
