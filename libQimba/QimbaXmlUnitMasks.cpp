#include "QimbaXmlUnitMasks.h"

#include <new>

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

BOOL IsLowUnit(WCHAR c) { return c <= '>'; }
BOOL IsQuoteUnit(WCHAR c) { return '"' == c || '>' == c; }

#if defined(__SSE2__)
// The masks of the 16 units from p, one bit each.
void Masks16(const WCHAR* p, unsigned* pnLow, unsigned* pnQuote) {
  const __m128i vGt = _mm_set1_epi16('>');
  const __m128i vQuote = _mm_set1_epi16('"');
  const __m128i vZero = _mm_setzero_si128();
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  // Unsigned saturation leaves zero exactly where a unit is at most ">".
  const __m128i aLow = _mm_cmpeq_epi16(_mm_subs_epu16(a, vGt), vZero);
  const __m128i bLow = _mm_cmpeq_epi16(_mm_subs_epu16(b, vGt), vZero);
  const __m128i aQuote = _mm_or_si128(_mm_cmpeq_epi16(a, vQuote), _mm_cmpeq_epi16(a, vGt));
  const __m128i bQuote = _mm_or_si128(_mm_cmpeq_epi16(b, vQuote), _mm_cmpeq_epi16(b, vGt));
  *pnLow = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(aLow, bLow)));
  *pnQuote = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(aQuote, bQuote)));
}

// The masks of the 64 units from p.
void Masks64Sse2(const WCHAR* p, unsigned long long* pnLow, unsigned long long* pnQuote) {
  unsigned long long nLow = 0;
  unsigned long long nQuote = 0;
  for (int j = 0; j < 4; ++j) {
    unsigned nLow16 = 0;
    unsigned nQuote16 = 0;
    Masks16(p + 16 * j, &nLow16, &nQuote16);
    nLow |= static_cast<unsigned long long>(nLow16) << (16 * j);
    nQuote |= static_cast<unsigned long long>(nQuote16) << (16 * j);
  }
  *pnLow = nLow;
  *pnQuote = nQuote;
}
#endif

void Masks64Units(const WCHAR* p, unsigned long long* pnLow, unsigned long long* pnQuote) {
  unsigned long long nLow = 0;
  unsigned long long nQuote = 0;
  for (int k = 0; k < 64; ++k) {
    nLow |= static_cast<unsigned long long>(IsLowUnit(p[k])) << k;
    nQuote |= static_cast<unsigned long long>(IsQuoteUnit(p[k])) << k;
  }
  *pnLow = nLow;
  *pnQuote = nQuote;
}

// Copies whole words of 64 units unless pCopy is null, and stores the pair
// of masks that Masks64 makes of each, from the last word to the first.
template <void (*Masks64)(const WCHAR*, unsigned long long*, unsigned long long*)>
void BuildWordsBy(const WCHAR* pSource, WCHAR* pCopy, size_t nWords, unsigned long long* pWords) {
  for (size_t w = nWords; w-- > 0;) {
    const WCHAR* p = pSource + 64 * w;
    if (NULL != pCopy) memcpy(pCopy + 64 * w, p, 64 * sizeof(WCHAR));
    Masks64(p, &pWords[2 * w], &pWords[2 * w + 1]);
  }
}

}  // namespace

BOOL CQimbaXmlUnitMasks::HasBuilder(Builder eBuilder) {
  if (BUILDER_AVX2 == eBuilder) return HasAvx2();
#if !defined(__SSE2__)
  if (BUILDER_SSE2 == eBuilder) return FALSE;
#endif
  return TRUE;
}

void CQimbaXmlUnitMasks::BuildWordsSse2(const WCHAR* pSource, WCHAR* pCopy, size_t nWords) {
#if defined(__SSE2__)
  BuildWordsBy<Masks64Sse2>(pSource, pCopy, nWords, m_pWords);
#else
  BuildWordsUnits(pSource, pCopy, nWords);
#endif
}

void CQimbaXmlUnitMasks::BuildWordsUnits(const WCHAR* pSource, WCHAR* pCopy, size_t nWords) {
  BuildWordsBy<Masks64Units>(pSource, pCopy, nWords, m_pWords);
}

BOOL CQimbaXmlUnitMasks::BuildFrom(const WCHAR* pSource, WCHAR* pCopy, size_t nLength, Builder eBuilder) {
  Free();
  if (!HasBuilder(eBuilder)) return FALSE;
  if (BUILDER_FAST == eBuilder) eBuilder = HasAvx2() ? BUILDER_AVX2 : BUILDER_SSE2;
  const size_t nPairs = (nLength >> 6) + 2;
  m_pWords = new (std::nothrow) unsigned long long[2 * nPairs];
  if (NULL == m_pWords) return FALSE;
  m_pText = NULL != pCopy ? pCopy : pSource;
  m_nLength = nLength;
  // The text is taken from its end to its start: the parser reads a long
  // copy from the start, and then finds that part of it still in the cache.
  // First the units of the last, partial word, then ones from the end of the
  // text.
  const size_t nFull = nLength >> 6;
  unsigned long long nLow = ~0ull;
  unsigned long long nQuote = ~0ull;
  const WCHAR* p = pSource + 64 * nFull;
  for (size_t k = 0; k < (nLength & 63); ++k) {
    if (NULL != pCopy) pCopy[64 * nFull + k] = p[k];
    if (!IsLowUnit(p[k])) nLow &= ~(1ull << k);
    if (!IsQuoteUnit(p[k])) nQuote &= ~(1ull << k);
  }
  m_pWords[2 * nFull] = nLow;
  m_pWords[2 * nFull + 1] = nQuote;
  m_pWords[2 * nFull + 2] = ~0ull;
  m_pWords[2 * nFull + 3] = ~0ull;
  if (BUILDER_AVX2 == eBuilder) {
    BuildWordsAvx2(pSource, pCopy, nFull);
  } else if (BUILDER_SSE2 == eBuilder) {
    BuildWordsSse2(pSource, pCopy, nFull);
  } else {
    BuildWordsUnits(pSource, pCopy, nFull);
  }
  return TRUE;
}

void CQimbaXmlUnitMasks::CutAt(size_t nLength) {
  if (NULL == m_pWords || nLength >= m_nLength) return;
  for (size_t w = nLength >> 6; w <= m_nLength >> 6; ++w) {
    // Set from the later of the word's start and the new end.
    const size_t nFrom = w == nLength >> 6 ? (nLength & 63) : 0;
    m_pWords[2 * w] |= ~0ull << nFrom;
    m_pWords[2 * w + 1] |= ~0ull << nFrom;
  }
  m_nLength = nLength;
}
