// Decoding and encoding of single code points in UTF-8 and UTF-16, shared by
// the conversions and the formatter. Ill-formed input decodes to U+FFFD, one
// replacement per maximal ill-formed subsequence.
#pragma once

#include <cstddef>

namespace qhost {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at p and advances p past it. p must point at a unit
// before pEnd; a null pEnd means the text is zero-terminated, and decoding
// never reads past the terminator (it is no continuation unit).
char32_t decode_utf8(const unsigned char*& p, const unsigned char* pEnd);
char32_t decode_utf16(const char16_t*& p, const char16_t* pEnd);

// Writes the code point (U+FFFD for a surrogate or a value above U+10FFFF)
// and returns the number of units written: at most 4 bytes, at most 2 units.
size_t encode_utf8(char32_t c, char* pOut);
size_t encode_utf16(char32_t c, char16_t* pOut);

}  // namespace qhost
