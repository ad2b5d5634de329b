// The parser's scans over UTF-16 text: eight code units at a time where the
// processor has 128-bit vectors, four in a 64-bit word elsewhere. Every scan
// takes the end of its range and reads nothing at or beyond it.
#pragma once

#include <windows.h>

#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// " \r\n\t": one range test and one bit test instead of four compares.
static inline BOOL IsXmlSpace(WCHAR c) {
  const unsigned long long kSpaces = (1ull << ' ') | (1ull << '\r') | (1ull << '\n') | (1ull << '\t');
  return c <= ' ' && 0 != ((kSpaces >> c) & 1);
}

#if defined(__SSE2__)
// The index of the first marked code unit of a compare result.
static inline int FirstUnit(int nMask) { return __builtin_ctz(static_cast<unsigned>(nMask)) >> 1; }
#endif

// The first c in [p, pEnd), or null.
static inline WCHAR* FindChar(WCHAR* p, const WCHAR* pEnd, WCHAR c) {
#if defined(__SSE2__)
  const __m128i vChar = _mm_set1_epi16(static_cast<short>(c));
  // Sixteen units a turn while they last, one test for both halves.
  for (; pEnd - p >= 16; p += 16) {
    __m128i v0 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), vChar);
    __m128i v1 = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)), vChar);
    if (0 == _mm_movemask_epi8(_mm_or_si128(v0, v1))) continue;
    int nMask = _mm_movemask_epi8(v0);
    return 0 != nMask ? p + FirstUnit(nMask) : p + 8 + FirstUnit(_mm_movemask_epi8(v1));
  }
  for (; pEnd - p >= 8; p += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int nMask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, vChar));
    if (0 != nMask) return p + FirstUnit(nMask);
  }
#else
  // A lane equal to c becomes zero, and zero lanes show in the top bits.
  const unsigned long long kOnes = 0x0001000100010001ull;
  const unsigned long long kHighs = 0x8000800080008000ull;
  const unsigned long long nPattern = kOnes * c;
  for (; pEnd - p >= 4; p += 4) {
    unsigned long long nWord;
    memcpy(&nWord, p, sizeof(nWord));
    nWord ^= nPattern;
    if (0 != ((nWord - kOnes) & ~nWord & kHighs)) break;
  }
#endif
  for (; p < pEnd; ++p) {
    if (*p == c) return p;
  }
  return NULL;
}

// The first code unit at or below nLimit in [p, pEnd), or pEnd. Names are
// cut by such units: "=", quotes, blanks and terminators all lie below the
// letters.
static inline WCHAR* FindUnitAtMost(WCHAR* p, const WCHAR* pEnd, WCHAR nLimit) {
#if defined(__SSE2__)
  const __m128i vLimit = _mm_set1_epi16(static_cast<short>(nLimit));
  const __m128i vZero = _mm_setzero_si128();
  for (; pEnd - p >= 8; p += 8) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Unsigned saturation leaves zero exactly where a unit is at most nLimit.
    int nMask = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(v, vLimit), vZero));
    if (0 != nMask) return p + FirstUnit(nMask);
  }
#endif
  for (; p < pEnd; ++p) {
    if (*p <= nLimit) return p;
  }
  return const_cast<WCHAR*>(pEnd);
}

#if defined(__SSE2__)
// One bit per code unit of the 16 from p: those equal to c0 or c1.
static inline unsigned EitherCharMask16(const WCHAR* p, __m128i v0, __m128i v1) {
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  __m128i ma = _mm_or_si128(_mm_cmpeq_epi16(a, v0), _mm_cmpeq_epi16(a, v1));
  __m128i mb = _mm_or_si128(_mm_cmpeq_epi16(b, v0), _mm_cmpeq_epi16(b, v1));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ma, mb)));
}

// One bit per code unit of the 16 from p: those at most the limit.
static inline unsigned UnitsAtMostMask16(const WCHAR* p, __m128i vLimit) {
  const __m128i vZero = _mm_setzero_si128();
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
  __m128i ma = _mm_cmpeq_epi16(_mm_subs_epu16(a, vLimit), vZero);
  __m128i mb = _mm_cmpeq_epi16(_mm_subs_epu16(b, vLimit), vZero);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ma, mb)));
}
#endif

// The first c0 or c1 in [p, pEnd), or null.
static inline WCHAR* FindEitherChar(WCHAR* p, const WCHAR* pEnd, WCHAR c0, WCHAR c1) {
#if defined(__SSE2__)
  const __m128i v0 = _mm_set1_epi16(static_cast<short>(c0));
  const __m128i v1 = _mm_set1_epi16(static_cast<short>(c1));
  for (; pEnd - p >= 16; p += 16) {
    const unsigned nMask = EitherCharMask16(p, v0, v1);
    if (0 != nMask) return p + __builtin_ctz(nMask);
  }
#endif
  for (; p < pEnd; ++p) {
    if (*p == c0 || *p == c1) return p;
  }
  return NULL;
}

// The units that end a name in a plain tag: blanks, "/", "=" and ">".
static inline BOOL IsXmlNameStop(WCHAR c) {
  const unsigned long long kStops = (1ull << ' ') | (1ull << '\r') | (1ull << '\n') | (1ull << '\t') |
                                    (1ull << '/') | (1ull << '=') | (1ull << '>');
  return c <= '>' && 0 != ((kStops >> c) & 1);
}

// The first name stop in [p, pEnd), or pEnd.
static inline WCHAR* FindXmlNameStop(WCHAR* p, const WCHAR* pEnd) {
#if defined(__SSE2__)
  // Names are short: the first 16 units at once.
  if (pEnd - p >= 16) {
    const unsigned nMask = UnitsAtMostMask16(p, _mm_set1_epi16('>'));
    if (0 != nMask && IsXmlNameStop(p[__builtin_ctz(nMask)])) return p + __builtin_ctz(nMask);
  }
#endif
  for (;; ++p) {
    p = FindUnitAtMost(p, pEnd, '>');
    if (p == pEnd || IsXmlNameStop(*p)) return p;
  }
}

// The first of c0 c1 c2 in a row in [p, pEnd), or null.
static inline WCHAR* FindText(WCHAR* p, const WCHAR* pEnd, WCHAR c0, WCHAR c1, WCHAR c2) {
  for (; pEnd - p >= 3; ++p) {
    p = FindChar(p, pEnd - 2, c0);
    if (NULL == p) return NULL;
    if (p[1] == c1 && p[2] == c2) return p;
  }
  return NULL;
}

// The first of c0 c1 in a row in [p, pEnd), or null.
static inline WCHAR* FindText(WCHAR* p, const WCHAR* pEnd, WCHAR c0, WCHAR c1) {
  for (; pEnd - p >= 2; ++p) {
    p = FindChar(p, pEnd - 1, c0);
    if (NULL == p) return NULL;
    if (p[1] == c1) return p;
  }
  return NULL;
}
