// The kernel's string calls. As on Windows, a null string counts as empty for
// lstrlenW and the comparisons, and the copies return NULL for one. The
// comparisons are ordinal and return -1, 0 or 1.
#include "qhost/winbase.h"
#include "qhost/wincrt.h"

namespace {

const WCHAR* or_empty(LPCWSTR p) { return p != nullptr ? p : u""; }

int sign_of(int n) { return (n > 0) - (n < 0); }

}  // namespace

int lstrlenW(LPCWSTR pString) {
  if (pString == nullptr) return 0;
  size_t n = wcslen(pString);
  return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n);
}

int lstrcmpW(LPCWSTR p1, LPCWSTR p2) { return sign_of(wcscmp(or_empty(p1), or_empty(p2))); }

int lstrcmpiW(LPCWSTR p1, LPCWSTR p2) { return sign_of(_wcsicmp(or_empty(p1), or_empty(p2))); }

LPWSTR lstrcpyW(LPWSTR pDst, LPCWSTR pSrc) {
  if (pDst == nullptr || pSrc == nullptr) return nullptr;
  return wcscpy(pDst, pSrc);
}

LPWSTR lstrcatW(LPWSTR pDst, LPCWSTR pSrc) {
  if (pDst == nullptr || pSrc == nullptr) return nullptr;
  return wcscat(pDst, pSrc);
}
