#include "QimbaXmlString.h"

#include "inner/MVDebug.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

WCHAR* MvXmlAllocString(size_t nCodeUnits) {
  WCHAR* pString = new (std::nothrow) WCHAR[nCodeUnits];
  MV_ASSERT(NULL != pString);
  return pString;
}

WCHAR* MvXmlCopyString(const WCHAR* pString) {
  size_t nLength = wcslen(pString);
  WCHAR* pCopy = MvXmlAllocString(nLength + 1);
  if (NULL != pCopy) {
    for (size_t i = 0; i <= nLength; ++i) pCopy[i] = pString[i];
  }
  return pCopy;
}

// Whole words are read only from 8-byte aligned addresses: such a word never
// reaches into another page, so reading past the terminator inside it is
// harmless, as in a C library's strlen. The address checker's bounds are byte
// exact, so it is told to leave this one function alone, and the word type may
// alias the code units.
#if defined(__GNUC__) || defined(__clang__)
#define MV_XML_WORD_SCAN __attribute__((no_sanitize_address))
typedef unsigned long long __attribute__((may_alias)) MvXmlWord;
#else
#define MV_XML_WORD_SCAN
typedef unsigned long long MvXmlWord;
#endif

MV_XML_WORD_SCAN size_t MvXmlStringLength(const WCHAR* pString) {
  const WCHAR* p = pString;
#if defined(__SSE2__)
  // Aligned 16-byte blocks hold the same guarantee as words, and so do the
  // aligned 64-byte groups of four of them that long texts are read in.
  while (0 != (reinterpret_cast<UINT_PTR>(p) & 15)) {
    if (0 == *p) return static_cast<size_t>(p - pString);
    ++p;
  }
  const __m128i vZero = _mm_setzero_si128();
  for (; 0 != (reinterpret_cast<UINT_PTR>(p) & 63); p += 8) {
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    if (0 != _mm_movemask_epi8(_mm_cmpeq_epi16(v, vZero))) {
      while (0 != *p) ++p;
      return static_cast<size_t>(p - pString);
    }
  }
  for (;; p += 32) {
    const __m128i* pBlock = reinterpret_cast<const __m128i*>(p);
    __m128i v = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(pBlock), vZero), _mm_cmpeq_epi16(_mm_load_si128(pBlock + 1), vZero)),
        _mm_or_si128(_mm_cmpeq_epi16(_mm_load_si128(pBlock + 2), vZero), _mm_cmpeq_epi16(_mm_load_si128(pBlock + 3), vZero)));
    if (0 != _mm_movemask_epi8(v)) break;
  }
#else
  while (0 != (reinterpret_cast<UINT_PTR>(p) & 7)) {
    if (0 == *p) return static_cast<size_t>(p - pString);
    ++p;
  }
  // A word holds a zero code unit exactly when this test is true; the first
  // such unit is then found one by one inside the word.
  const unsigned long long kOnes = 0x0001000100010001ull;
  const unsigned long long kHighs = 0x8000800080008000ull;
  for (;; p += 4) {
    unsigned long long nWord = *reinterpret_cast<const MvXmlWord*>(p);
    if (0 != ((nWord - kOnes) & ~nWord & kHighs)) break;
  }
#endif
  while (0 != *p) ++p;
  return static_cast<size_t>(p - pString);
}
