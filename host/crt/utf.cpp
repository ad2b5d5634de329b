// The UTF-8 / UTF-16 conversions of the host controls.
#include "qhost/hostctl.h"
#include "qhost/wincrt.h"
#include "utf_codec.h"

namespace qhost {

// Measures with wcslen, so this form stops at the first zero unit.
std::string utf16_to_utf8(const WCHAR* pText) {
  if (pText == nullptr) return std::string();
  return utf16_to_utf8(pText, wcslen(pText));
}

// Only nLength ends the conversion, so zero units inside the text are converted too, each to one
// zero byte.
std::string utf16_to_utf8(const WCHAR* pText, size_t nLength) {
  std::string result;
  if (pText == nullptr) return result;
  // One byte per unit is exact for ASCII; other text grows the string, as U+20AC takes three
  // bytes.
  result.reserve(nLength);
  const char16_t* p = pText;
  const char16_t* pEnd = pText + nLength;
  char szUnits[4];
  while (p < pEnd) {
    size_t n = encode_utf8(decode_utf16(p, pEnd), szUnits);
    result.append(szUnits, n);
  }
  return result;
}

std::u16string utf8_to_utf16(const char* pText) {
  std::u16string result;
  if (pText == nullptr) return result;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(pText);
  char16_t szUnits[2];
  while (*p != 0) {
    // Without an end pointer the terminator stops a cut-off sequence: decode_utf8 leaves p on it
    // and the loop ends.
    size_t n = encode_utf16(decode_utf8(p, nullptr), szUnits);
    result.append(szUnits, n);
  }
  return result;
}

}  // namespace qhost
