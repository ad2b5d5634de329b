// The C run-time functions of the framework on UTF-16 strings (char16_t
// overloads beside the C library's wchar_t ones) and the formatters with the
// Windows conventions: in the wide functions %s takes a UTF-16 string, in the
// narrow ones an 8-bit string; %S takes the other width. The count-limited
// formatters return a negative value when the output does not fit.
#pragma once

#include <cstdarg>
#include <cstddef>
// The C library's wide functions come first, so that the std:: names they
// export do not pick up the char16_t overloads below.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "wintypes.h"

size_t wcslen(const WCHAR* pString);
size_t wcsnlen(const WCHAR* pString, size_t nMax);
WCHAR* wcscpy(WCHAR* pDst, const WCHAR* pSrc);
WCHAR* wcsncpy(WCHAR* pDst, const WCHAR* pSrc, size_t nCount);
WCHAR* wcscat(WCHAR* pDst, const WCHAR* pSrc);
WCHAR* wcsncat(WCHAR* pDst, const WCHAR* pSrc, size_t nCount);
int wcscmp(const WCHAR* p1, const WCHAR* p2);
int wcsncmp(const WCHAR* p1, const WCHAR* p2, size_t nCount);
int _wcsicmp(const WCHAR* p1, const WCHAR* p2);
int _wcsnicmp(const WCHAR* p1, const WCHAR* p2, size_t nCount);
const WCHAR* wcschr(const WCHAR* pString, WCHAR c);
WCHAR* wcschr(WCHAR* pString, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* pString, WCHAR c);
WCHAR* wcsrchr(WCHAR* pString, WCHAR c);
const WCHAR* wcsstr(const WCHAR* pString, const WCHAR* pFind);
WCHAR* wcsstr(WCHAR* pString, const WCHAR* pFind);
WCHAR* _wcslwr(WCHAR* pString);
WCHAR* _wcsupr(WCHAR* pString);
WCHAR* _wcsdup(const WCHAR* pString);  // free() releases the copy
unsigned long wcstoul(const WCHAR* pString, WCHAR** ppEnd, int nBase);
long wcstol(const WCHAR* pString, WCHAR** ppEnd, int nBase);
long _wtol(const WCHAR* pString);
int _wtoi(const WCHAR* pString);
WCHAR towlower(WCHAR c);
WCHAR towupper(WCHAR c);
int iswdigit(WCHAR c);
int iswspace(WCHAR c);
int iswxdigit(WCHAR c);
int iswalpha(WCHAR c);

int lstrlenW(LPCWSTR pString);
int lstrcmpW(LPCWSTR p1, LPCWSTR p2);
int lstrcmpiW(LPCWSTR p1, LPCWSTR p2);
LPWSTR lstrcpyW(LPWSTR pDst, LPCWSTR pSrc);
LPWSTR lstrcatW(LPWSTR pDst, LPCWSTR pSrc);

// Formatters. swprintf writes into an array whose size the compiler knows, so
// it can never run past it (it returns -1 when the text does not fit).
int _vsnwprintf(WCHAR* pBuffer, size_t nCount, const WCHAR* pFormat, va_list args);
int _snwprintf(WCHAR* pBuffer, size_t nCount, const WCHAR* pFormat, ...);
int _vsnprintf(char* pBuffer, size_t nCount, const char* pFormat, va_list args);
int _snprintf(char* pBuffer, size_t nCount, const char* pFormat, ...);

template <size_t N>
int swprintf(WCHAR (&buffer)[N], const WCHAR* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  int nResult = _vsnwprintf(buffer, N - 1, pFormat, args);
  va_end(args);
  buffer[N - 1] = 0;
  return nResult;
}
