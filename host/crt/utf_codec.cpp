/*
 * Converts one code point at a time between UTF-8 or UTF-16 units and a char32_t. The decoders
 * move the caller's pointer by at least one unit on each call, so a loop over them ends even on
 * ill-formed text, and they report such text in band as kReplacementChar. The encoders replace
 * unencodable values themselves, so a decoder's result can go straight into an encoder. Nothing is
 * kept between calls.
 */
#include "utf_codec.h"

namespace qhost {
namespace {

// With a null end there is no limit to test; the zero terminator then fails the range check in
// decode_utf8.
bool is_available(const unsigned char* p, const unsigned char* pEnd) {
  return pEnd == nullptr || p < pEnd;
}

}  // namespace

char32_t decode_utf8(const unsigned char*& p, const unsigned char* pEnd) {
  unsigned char c0 = *p++;
  if (c0 < 0x80) return c0;

  // The lead byte fixes the length and the range of the second byte, which
  // rules out overlong forms, surrogates and values above U+10FFFF.
  size_t nLength;
  unsigned char nLow = 0x80, nHigh = 0xBF;
  char32_t c;
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    nLength = 2;
    c = c0 & 0x1F;
  } else if (c0 >= 0xE0 && c0 <= 0xEF) {
    nLength = 3;
    c = c0 & 0x0F;
    if (c0 == 0xE0) nLow = 0xA0;
    if (c0 == 0xED) nHigh = 0x9F;
  } else if (c0 >= 0xF0 && c0 <= 0xF4) {
    nLength = 4;
    c = c0 & 0x07;
    if (c0 == 0xF0) nLow = 0x90;
    if (c0 == 0xF4) nHigh = 0x8F;
  } else {
    return kReplacementChar;
  }

  for (size_t i = 1; i < nLength; ++i) {
    if (!is_available(p, pEnd)) return kReplacementChar;
    unsigned char cn = *p;
    // The offending byte is not consumed, since it may start the next character: E2 41 gives
    // U+FFFD and then "A".
    if (cn < nLow || cn > nHigh) return kReplacementChar;
    // Only the second byte has a narrowed range; the later ones take all of 80 to BF.
    nLow = 0x80;
    nHigh = 0xBF;
    c = (c << 6) | (cn & 0x3F);
    ++p;
  }
  return c;
}

char32_t decode_utf16(const char16_t*& p, const char16_t* pEnd) {
  char16_t c0 = *p++;
  if (c0 < 0xD800 || c0 > 0xDFFF) return c0;
  if (c0 >= 0xDC00) return kReplacementChar;
  if (pEnd != nullptr && p >= pEnd) return kReplacementChar;
  char16_t c1 = *p;
  // An unpaired high surrogate consumes one unit only, so c1 is decoded by the next call.
  if (c1 < 0xDC00 || c1 > 0xDFFF) return kReplacementChar;
  ++p;
  // D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600.
  return 0x10000 + ((static_cast<char32_t>(c0 - 0xD800) << 10) | (c1 - 0xDC00));
}

size_t encode_utf8(char32_t c, char* pOut) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    pOut[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    pOut[0] = static_cast<char>(0xC0 | (c >> 6));
    pOut[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    // U+20AC becomes E2 82 AC: 4, 6 and 6 bits under their marker bits.
    pOut[0] = static_cast<char>(0xE0 | (c >> 12));
    pOut[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    pOut[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  pOut[0] = static_cast<char>(0xF0 | (c >> 18));
  pOut[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  pOut[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  pOut[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

size_t encode_utf16(char32_t c, char16_t* pOut) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x10000) {
    pOut[0] = static_cast<char16_t>(c);
    return 1;
  }
  // The offset leaves 20 bits, ten for each surrogate: U+1F600 leaves 0xF600, giving D83D DE00.
  c -= 0x10000;
  pOut[0] = static_cast<char16_t>(0xD800 + (c >> 10));
  pOut[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  return 2;
}

}  // namespace qhost
