// An owned, zero-terminated copy of a UTF-16 string. Strings that fit in N
// code units with their terminator stay in the inline buffer; longer ones get
// a heap copy of exactly their size.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

template <int N>
class CQuickString {
  static_assert(N > 0, "room for the terminator");

 public:
  CQuickString() : m_pString(m_szBuffer) { m_szBuffer[0] = 0; }
  ~CQuickString() { FreeHeapCopy(); }
  // Copies take their own copy of the text; the pointer must never be shared.
  CQuickString(const CQuickString& other) : m_pString(m_szBuffer) {
    m_szBuffer[0] = 0;
    SetString(other.m_pString);
  }
  CQuickString& operator=(const CQuickString& other) {
    SetString(other.m_pString);
    return *this;
  }

  // FALSE when pString is null or no memory could be had (the string is then empty).
  BOOL SetString(const WCHAR* pString);
  void Clear() { SetString(TEXT("")); }
  const WCHAR* GetString() const { return m_pString; }

 protected:
  WCHAR m_szBuffer[N];
  WCHAR* m_pString;

  void FreeHeapCopy() {
    if (m_pString != m_szBuffer) free(m_pString);
    m_pString = m_szBuffer;
  }
};

template <int N>
BOOL CQuickString<N>::SetString(const WCHAR* pString) {
  if (!MV_CHECK(NULL != pString)) return FALSE;

  // The old copy goes only after the new text is in place: pString may point
  // into it.
  size_t nLength = wcslen(pString) + 1;
  WCHAR* pOld = (m_pString != m_szBuffer) ? m_pString : NULL;
  if (nLength > (size_t)N) {
    m_pString = (WCHAR*)malloc(nLength * sizeof(WCHAR));
    MV_ASSERT(NULL != m_pString);
    if (NULL == m_pString) {
      m_pString = m_szBuffer;
      m_szBuffer[0] = 0;
      free(pOld);
      return FALSE;
    }
    memcpy(m_pString, pString, nLength * sizeof(WCHAR));
  } else {
    memmove(m_szBuffer, pString, nLength * sizeof(WCHAR));
    m_pString = m_szBuffer;
  }
  free(pOld);
  return TRUE;
}
