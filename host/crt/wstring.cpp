// The C library's string functions on zero-terminated UTF-16 strings. As in
// the Windows run-time, the case-insensitive comparisons, _wcslwr, _wcsupr
// and _wcsdup refuse a null string (errno EINVAL); the others expect valid
// pointers.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "qhost/wincrt.h"

namespace {

// What the Windows run-time returns from a comparison it refused.
constexpr int kCompareError = INT_MAX;

// The units are widened to int first, so the difference cannot overflow and stays within -65535 to
// 65535, clear of kCompareError.
int compare_units(WCHAR c1, WCHAR c2) { return static_cast<int>(c1) - static_cast<int>(c2); }

}  // namespace

size_t wcslen(const WCHAR* pString) {
  const WCHAR* p = pString;
  while (*p != 0) ++p;
  return static_cast<size_t>(p - pString);
}

size_t wcsnlen(const WCHAR* pString, size_t nMax) {
  // The bound is tested before the unit is read, so a buffer of nMax units needs no terminator.
  size_t n = 0;
  while (n < nMax && pString[n] != 0) ++n;
  return n;
}

WCHAR* wcscpy(WCHAR* pDst, const WCHAR* pSrc) {
  WCHAR* p = pDst;
  // The test comes after the store, so the terminator is copied as well.
  while ((*p++ = *pSrc++) != 0) {
  }
  return pDst;
}

// Writes exactly nCount units: "abc" with 5 gives a, b, c, 0, 0, but with 3 the result has no
// terminator.
WCHAR* wcsncpy(WCHAR* pDst, const WCHAR* pSrc, size_t nCount) {
  size_t i = 0;
  for (; i < nCount && pSrc[i] != 0; ++i) pDst[i] = pSrc[i];
  for (; i < nCount; ++i) pDst[i] = 0;
  return pDst;
}

WCHAR* wcscat(WCHAR* pDst, const WCHAR* pSrc) {
  wcscpy(pDst + wcslen(pDst), pSrc);
  return pDst;
}

// Unlike wcsncpy this always terminates, so pDst needs room for up to nCount + 1 units after its
// old text.
WCHAR* wcsncat(WCHAR* pDst, const WCHAR* pSrc, size_t nCount) {
  WCHAR* p = pDst + wcslen(pDst);
  size_t i = 0;
  for (; i < nCount && pSrc[i] != 0; ++i) p[i] = pSrc[i];
  p[i] = 0;
  return pDst;
}

int wcscmp(const WCHAR* p1, const WCHAR* p2) {
  for (;; ++p1, ++p2) {
    // Testing one string for the end is enough, because at that point both units are equal.
    if (*p1 != *p2 || *p1 == 0) return compare_units(*p1, *p2);
  }
}

int wcsncmp(const WCHAR* p1, const WCHAR* p2, size_t nCount) {
  for (size_t i = 0; i < nCount; ++i) {
    if (p1[i] != p2[i] || p1[i] == 0) return compare_units(p1[i], p2[i]);
  }
  return 0;
}

int _wcsicmp(const WCHAR* p1, const WCHAR* p2) {
  // The largest size_t stands for no limit; the terminator or a difference ends the comparison.
  return _wcsnicmp(p1, p2, static_cast<size_t>(-1));
}

int _wcsnicmp(const WCHAR* p1, const WCHAR* p2, size_t nCount) {
  if (p1 == nullptr || p2 == nullptr) {
    errno = EINVAL;
    return kCompareError;
  }
  for (size_t i = 0; i < nCount; ++i) {
    // The order is that of the lower-case units: "_" (0x5F) sorts before "A", which is compared as
    // 0x61.
    WCHAR c1 = towlower(p1[i]);
    WCHAR c2 = towlower(p2[i]);
    if (c1 != c2 || c1 == 0) return compare_units(c1, c2);
  }
  return 0;
}

const WCHAR* wcschr(const WCHAR* pString, WCHAR c) {
  for (;; ++pString) {
    // The match is tested before the end, so searching for 0 returns the terminator.
    if (*pString == c) return pString;
    if (*pString == 0) return nullptr;
  }
}

WCHAR* wcschr(WCHAR* pString, WCHAR c) {
  // The cast to const selects the other overload; without it this function would call itself.
  return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(pString), c));
}

const WCHAR* wcsrchr(const WCHAR* pString, WCHAR c) {
  const WCHAR* pFound = nullptr;
  for (;; ++pString) {
    // Looking for 0 finds the terminator here too, as the match is noted before the return.
    if (*pString == c) pFound = pString;
    if (*pString == 0) return pFound;
  }
}

WCHAR* wcsrchr(WCHAR* pString, WCHAR c) {
  return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(pString), c));
}

const WCHAR* wcsstr(const WCHAR* pString, const WCHAR* pFind) {
  // An empty pFind matches at the start, even in an empty string.
  if (*pFind == 0) return pString;
  for (; *pString != 0; ++pString) {
    size_t i = 0;
    while (pFind[i] != 0 && pString[i] == pFind[i]) ++i;
    // The inner loop cannot run past pString, whose terminator differs from every non-zero unit of
    // pFind. A mismatch restarts one unit further on.
    if (pFind[i] == 0) return pString;
  }
  return nullptr;
}

WCHAR* wcsstr(WCHAR* pString, const WCHAR* pFind) {
  return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(pString), pFind));
}

WCHAR* _wcslwr(WCHAR* pString) {
  if (pString == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // Works in place: each unit maps to exactly one unit, so the length never changes.
  for (WCHAR* p = pString; *p != 0; ++p) *p = towlower(*p);
  return pString;
}

WCHAR* _wcsupr(WCHAR* pString) {
  if (pString == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  for (WCHAR* p = pString; *p != 0; ++p) *p = towupper(*p);
  return pString;
}

// The copy comes from malloc and belongs to the caller, who releases it with free.
WCHAR* _wcsdup(const WCHAR* pString) {
  if (pString == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // Counts the terminator, which memcpy then copies along: "ab" takes 6 bytes.
  size_t nBytes = (wcslen(pString) + 1) * sizeof(WCHAR);
  WCHAR* pCopy = static_cast<WCHAR*>(malloc(nBytes));
  if (pCopy == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  memcpy(pCopy, pString, nBytes);
  return pCopy;
}
