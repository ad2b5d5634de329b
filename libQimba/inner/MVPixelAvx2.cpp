// AVX2 kernels: the vector kernels over 256-bit operations. Only called where
// the processor reports AVX2; the kernels are compiled for it, the functions
// that hand them out are not.
#include <cstdint>
#include <cstring>

#include "inner/MVHue.h"
#include "inner/MVHueResults.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"
#include "inner/MVTargetPragmas.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
MV_TARGET_BEGIN("avx2")

namespace {

struct CMvAvx2 {
  typedef __m256i Vec;
  static const int kBytes = 32;
  static const bool kMulAddBytes = true;
  static const bool kHueOps = true;
  static const bool kLookupWords = false;  // tables of words in registers need AVX-512
  static const bool kLaneMasks = false;    // masked arithmetic and stores need AVX-512
  static constexpr const char* kName32 = "avx2_32";
  static constexpr const char* kName565 = "avx2_565";
  static Vec Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void Store(void* p, Vec v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  static Vec LoadBytesAs16(const BYTE* p) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static Vec Zero() { return _mm256_setzero_si256(); }
  // v, as a value the compiler cannot see: a multiply by a constant stays
  // one multiply instead of a longer chain of shifts and adds.
  static Vec Opaque(Vec v) {
    __asm__("" : "+x"(v));
    return v;
  }
  static Vec Set8(char v) { return _mm256_set1_epi8(v); }
  static Vec Set16(short v) { return _mm256_set1_epi16(v); }
  static Vec Set32(int v) { return _mm256_set1_epi32(v); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec AndNot(Vec a, Vec b) { return _mm256_andnot_si256(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
  static Vec Avg8(Vec a, Vec b) { return _mm256_avg_epu8(a, b); }
  static Vec Sub8(Vec a, Vec b) { return _mm256_sub_epi8(a, b); }
  static Vec AddUS8(Vec a, Vec b) { return _mm256_adds_epu8(a, b); }
  static Vec Max8(Vec a, Vec b) { return _mm256_max_epu8(a, b); }
  static Vec Min8(Vec a, Vec b) { return _mm256_min_epu8(a, b); }
  static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
  static Vec Sub16(Vec a, Vec b) { return _mm256_sub_epi16(a, b); }
  static Vec Mul16(Vec a, Vec b) { return _mm256_mullo_epi16(a, b); }
  static Vec MulHiU16(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
  static Vec AddUS16(Vec a, Vec b) { return _mm256_adds_epu16(a, b); }
  static Vec Min16(Vec a, Vec b) { return _mm256_min_epi16(a, b); }
  static Vec CmpGt16(Vec a, Vec b) { return _mm256_cmpgt_epi16(a, b); }
  static Vec CmpEq16(Vec a, Vec b) { return _mm256_cmpeq_epi16(a, b); }
  static Vec Srl16(Vec a, int n) { return _mm256_srli_epi16(a, n); }
  static Vec Sll16(Vec a, int n) { return _mm256_slli_epi16(a, n); }
  static Vec Add32(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
  static Vec Srl32(Vec a, int n) { return _mm256_srli_epi32(a, n); }
  static Vec Sll32(Vec a, int n) { return _mm256_slli_epi32(a, n); }
  static Vec UnpackLo8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
  static Vec UnpackHi8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
  static Vec UnpackLo16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
  static Vec UnpackHi16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
  // The 128-bit half n (0 low, 1 high) of v stored at p.
  static void StoreHalf(void* p, Vec v, int n) {
    _mm_storeu_si128(static_cast<__m128i*>(p), n == 0 ? _mm256_castsi256_si128(v) : _mm256_extracti128_si256(v, 1));
  }
  static Vec UnpackLo32(Vec a, Vec b) { return _mm256_unpacklo_epi32(a, b); }
  static Vec UnpackHi32(Vec a, Vec b) { return _mm256_unpackhi_epi32(a, b); }
  static Vec UnpackLo64(Vec a, Vec b) { return _mm256_unpacklo_epi64(a, b); }
  static Vec UnpackHi64(Vec a, Vec b) { return _mm256_unpackhi_epi64(a, b); }
  // The low 128-bit halves of a and b, respectively the high ones, as one vector.
  static Vec LowHalves(Vec a, Vec b) { return _mm256_permute2x128_si256(a, b, 0x20); }
  static Vec HighHalves(Vec a, Vec b) { return _mm256_permute2x128_si256(a, b, 0x31); }
  static Vec PackUS16(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
  static Vec Max16(Vec a, Vec b) { return _mm256_max_epi16(a, b); }
  static Vec MinU16(Vec a, Vec b) { return _mm256_min_epu16(a, b); }
  // Bytes of a picked by the indices in ctl, within each 128-bit half.
  static Vec ShuffleBytes(Vec a, Vec ctl) { return _mm256_shuffle_epi8(a, ctl); }
  static Vec SetLaneBytes(const char b[16]) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
  }
  // Within 128-bit halves: a's lanes, then b's, as 16 bits, saturated.
  static Vec PackS32(Vec a, Vec b) { return _mm256_packs_epi32(a, b); }
  static Vec PackUS32(Vec a, Vec b) { return _mm256_packus_epi32(a, b); }
  static Vec Mul32(Vec a, Vec b) { return _mm256_mullo_epi32(a, b); }
  static Vec Sra32(Vec a, int n) { return _mm256_srai_epi32(a, n); }
  // Lanes of a where mask is set, else of b.
  static Vec Select(Vec mask, Vec a, Vec b) { return _mm256_blendv_epi8(b, a, mask); }
  // Comparisons give vectors of lane masks.
  typedef Vec Mask16;
  static Vec Sra16(Vec a, int n) { return _mm256_srai_epi16(a, n); }
  // Bytes of a where the byte of code has bit nBit set, else of b.
  static Vec SelectOnBit(Vec code, int nBit, Vec a, Vec b) { return Select(Sll16(code, 7 - nBit), a, b); }
  // The lanes whose code has bit nBit set in both bytes.
  static Mask16 BitMask16(Vec code, int nBit) { return Sll16(code, 7 - nBit); }
  // The table's entries at the 32-bit lanes' indices.
  static Vec Gather32(const int* pTable, Vec index) { return _mm256_i32gather_epi32(pTable, index, 4); }
  // Unsigned bytes of a times signed bytes of b, adjacent products summed.
  static Vec MulAddBytes(Vec a, Vec b) { return _mm256_maddubs_epi16(a, b); }
  static Vec SubUS8(Vec a, Vec b) { return _mm256_subs_epu8(a, b); }
  static Vec SubUS16(Vec a, Vec b) { return _mm256_subs_epu16(a, b); }
  // The bytes of the low, respectively high, half of v as 16-bit lanes.
  static Vec WidenLo8(Vec v) { return _mm256_cvtepu8_epi16(_mm256_castsi256_si128(v)); }
  static Vec WidenHi8(Vec v) { return _mm256_cvtepu8_epi16(_mm256_extracti128_si256(v, 1)); }
  // Bit 0 set where the low half of v is all zero bytes, bit 1 where the high half is.
  static unsigned ZeroHalves(Vec v) {
    const unsigned m = (unsigned)_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()));
    return ((m & 0xFFFFu) == 0xFFFFu) | ((m >> 16) == 0xFFFFu) << 1;
  }
  // a | (b & m).
  static Vec OrAnd(Vec a, Vec b, Vec m) { return _mm256_or_si256(a, _mm256_and_si256(b, m)); }
  // v stored at p but in the lanes where x equals y.
  static void StoreUnlessEq16(void* p, Vec v, Vec x, Vec y) {
    Store(p, _mm256_blendv_epi8(v, Load(p), _mm256_cmpeq_epi16(x, y)));
  }
  // Each 16-bit lane's low byte from lo, its high byte from hi.
  static Vec JoinBytes16(Vec lo, Vec hi) { return _mm256_blendv_epi8(lo, hi, _mm256_set1_epi16((short)0xFF00)); }
};

}  // namespace

#include "inner/MVPixelSimd.h"

namespace {

const qimba::MvPixelKernels* const g_pAvx2Kernels32 = &CMvSimdSets<CMvAvx2>::k32;
const qimba::MvPixelKernels* const g_pAvx2Kernels565 = &CMvSimdSets<CMvAvx2>::k565;

}  // namespace

// What follows runs on any processor.
MV_TARGET_END()

namespace qimba {

// Asked once: the answer does not change while the process runs.
const BOOL g_bHasAvx2 = __builtin_cpu_supports("avx2");

const MvPixelKernels* MvGetAvx2Kernels32() { return g_bHasAvx2 ? g_pAvx2Kernels32 : NULL; }
const MvPixelKernels* MvGetAvx2Kernels565() { return g_bHasAvx2 ? g_pAvx2Kernels565 : NULL; }

}  // namespace qimba

#else

namespace qimba {
const MvPixelKernels* MvGetAvx2Kernels32() { return NULL; }
const MvPixelKernels* MvGetAvx2Kernels565() { return NULL; }
}  // namespace qimba

#endif
