// Tag and attribute names compare without regard to letter case, exactly as
// _wcsicmp tells (code unit by code unit through towlower), with ASCII letters
// folded inline: most names differ in their first letters and need no call.
#pragma once

#include <windows.h>

static inline BOOL SameNameUnit(WCHAR c1, WCHAR c2) {
  if (c1 == c2) return TRUE;
  if (c1 >= 0x80 || c2 >= 0x80) return towlower(c1) == towlower(c2);
  if (c1 >= 'A' && c1 <= 'Z') c1 = static_cast<WCHAR>(c1 + ('a' - 'A'));
  if (c2 >= 'A' && c2 <= 'Z') c2 = static_cast<WCHAR>(c2 + ('a' - 'A'));
  return c1 == c2;
}

// Two zero-terminated names.
static inline BOOL SameName(const WCHAR* p1, const WCHAR* p2) {
  for (;; ++p1, ++p2) {
    if (!SameNameUnit(*p1, *p2)) return FALSE;
    if (0 == *p1) return TRUE;
  }
}

// Two names of nLength code units each, not yet cut out of the text.
static inline BOOL SameNameOfLength(const WCHAR* p1, const WCHAR* p2, size_t nLength) {
  for (size_t i = 0; i < nLength; ++i) {
    if (!SameNameUnit(p1[i], p2[i])) return FALSE;
  }
  return TRUE;
}
