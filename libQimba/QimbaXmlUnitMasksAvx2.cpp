// The unit masks over 256-bit operations, 64 units a word. Only called where
// the processor reports AVX2; the mask loop is compiled for it, the function
// that checks for it is not.
#include "QimbaXmlUnitMasks.h"
#include "inner/MVTargetPragmas.h"

#if defined(__x86_64__)
#include <immintrin.h>
MV_TARGET_BEGIN("avx2")

namespace {

// Units 0 to 31 of the compare results a and b (16 units each), one bit each.
unsigned Bits32(__m256i a, __m256i b) {
  // The pack interleaves the halves of a and b; the permute puts them in order.
  const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
  return static_cast<unsigned>(_mm256_movemask_epi8(packed));
}

void MaskWord(const WCHAR* p, WCHAR* pCopy, unsigned long long* pnLow, unsigned long long* pnQuote) {
  const __m256i vGt = _mm256_set1_epi16('>');
  const __m256i vQuote = _mm256_set1_epi16('"');
  const __m256i vZero = _mm256_setzero_si256();
  __m256i aLow[4];
  __m256i aQuote[4];
  for (int j = 0; j < 4; ++j) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 16 * j));
    if (NULL != pCopy) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pCopy + 16 * j), v);
    aLow[j] = _mm256_cmpeq_epi16(_mm256_subs_epu16(v, vGt), vZero);
    aQuote[j] = _mm256_or_si256(_mm256_cmpeq_epi16(v, vQuote), _mm256_cmpeq_epi16(v, vGt));
  }
  *pnLow = Bits32(aLow[0], aLow[1]) | static_cast<unsigned long long>(Bits32(aLow[2], aLow[3])) << 32;
  *pnQuote = Bits32(aQuote[0], aQuote[1]) | static_cast<unsigned long long>(Bits32(aQuote[2], aQuote[3])) << 32;
}

// From the last word to the first, as every builder goes.
void MaskWords(const WCHAR* pSource, WCHAR* pCopy, size_t nWords, unsigned long long* pWords) {
  for (size_t w = nWords; w-- > 0;) {
    MaskWord(pSource + 64 * w, NULL != pCopy ? pCopy + 64 * w : NULL, &pWords[2 * w], &pWords[2 * w + 1]);
  }
}

}  // namespace

MV_TARGET_END()

// Asked once: the answer does not change while the process runs.
static const BOOL g_bXmlHasAvx2 = __builtin_cpu_supports("avx2");

BOOL CQimbaXmlUnitMasks::HasAvx2() { return g_bXmlHasAvx2; }

void CQimbaXmlUnitMasks::BuildWordsAvx2(const WCHAR* pSource, WCHAR* pCopy, size_t nWords) {
  MaskWords(pSource, pCopy, nWords, m_pWords);
}

#else
BOOL CQimbaXmlUnitMasks::HasAvx2() { return FALSE; }
void CQimbaXmlUnitMasks::BuildWordsAvx2(const WCHAR*, WCHAR*, size_t) {}
#endif
