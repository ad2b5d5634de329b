// Number conversions of UTF-16 text with the ranges of Windows, where long is
// 32 bits: results are clamped to the 32-bit limits and errno is ERANGE.
#include <cerrno>
#include <cstdint>

#include "qhost/wincrt.h"

namespace {

constexpr uint64_t kUnsignedMax = 0xFFFFFFFFu;
constexpr uint64_t kSignedMax = 0x7FFFFFFFu;
constexpr uint64_t kSignedMinMagnitude = 0x80000000u;

int digit_value(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

bool has_hex_prefix(const WCHAR* p) {
  return p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && digit_value(p[2]) < 16;
}

struct Parsed {
  uint64_t nMagnitude = 0;  // saturates just above every limit
  bool bNegative = false;
  bool bValid = false;
};

// Reads white space, a sign, a base prefix and digits; *ppEnd is the text
// itself when there are no digits.
Parsed parse_integer(const WCHAR* pString, WCHAR** ppEnd, int nBase) {
  Parsed result;
  if (ppEnd != nullptr) *ppEnd = const_cast<WCHAR*>(pString);
  if (pString == nullptr || nBase < 0 || nBase == 1 || nBase > 36) {
    errno = EINVAL;
    return result;
  }

  const WCHAR* p = pString;
  while (iswspace(*p)) ++p;
  if (*p == u'+' || *p == u'-') result.bNegative = (*p++ == u'-');
  if (nBase == 0) {
    if (has_hex_prefix(p)) {
      nBase = 16;
      p += 2;
    } else {
      nBase = (*p == u'0') ? 8 : 10;
    }
  } else if (nBase == 16 && has_hex_prefix(p)) {
    p += 2;
  }

  const WCHAR* pDigits = p;
  for (int nDigit; (nDigit = digit_value(*p)) < nBase; ++p) {
    if (result.nMagnitude <= kUnsignedMax) result.nMagnitude = result.nMagnitude * nBase + nDigit;
  }
  if (p == pDigits) return result;

  result.bValid = true;
  if (ppEnd != nullptr) *ppEnd = const_cast<WCHAR*>(p);
  return result;
}

long clamp_signed(const Parsed& parsed) {
  if (parsed.bNegative) {
    if (parsed.nMagnitude > kSignedMinMagnitude) {
      errno = ERANGE;
      return -static_cast<long>(kSignedMinMagnitude);
    }
    return -static_cast<long>(parsed.nMagnitude);
  }
  if (parsed.nMagnitude > kSignedMax) {
    errno = ERANGE;
    return static_cast<long>(kSignedMax);
  }
  return static_cast<long>(parsed.nMagnitude);
}

}  // namespace

unsigned long wcstoul(const WCHAR* pString, WCHAR** ppEnd, int nBase) {
  Parsed parsed = parse_integer(pString, ppEnd, nBase);
  if (!parsed.bValid) return 0;
  if (parsed.nMagnitude > kUnsignedMax) {
    errno = ERANGE;
    return kUnsignedMax;
  }
  // As in C, a minus sign negates in the unsigned type: "-1" is 0xFFFFFFFF.
  uint32_t nValue = static_cast<uint32_t>(parsed.nMagnitude);
  return parsed.bNegative ? static_cast<uint32_t>(0u - nValue) : nValue;
}

long wcstol(const WCHAR* pString, WCHAR** ppEnd, int nBase) {
  Parsed parsed = parse_integer(pString, ppEnd, nBase);
  return parsed.bValid ? clamp_signed(parsed) : 0;
}

long _wtol(const WCHAR* pString) { return wcstol(pString, nullptr, 10); }

int _wtoi(const WCHAR* pString) { return static_cast<int>(_wtol(pString)); }
