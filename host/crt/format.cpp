// The printf-style formatters with the Windows conventions. One engine serves
// the wide and the narrow functions: %s and %c take the function's own width,
// %S and %C the other one (as do %ls/%ws and %hs); UTF-16 text reaches 8-bit
// output as UTF-8 and 8-bit text reaches UTF-16 output decoded from UTF-8.
// Integer arguments without a size prefix, and with l, are 32 bits as on
// Windows; ll, I64, I, z, j and t take 64 bits.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "qhost/wincrt.h"
#include "utf_codec.h"

namespace {

// Counts every unit of the output and stores those that fit into the buffer.
template <typename C>
class output_sink {
 public:
  output_sink(C* pBuffer, size_t nCapacity) : m_pBuffer(pBuffer), m_nCapacity(nCapacity) {}

  void put(C c) {
    if (m_nLength < m_nCapacity) m_pBuffer[m_nLength] = c;
    ++m_nLength;
  }

  void put(const C* p, size_t n) {
    for (size_t i = 0; i < n && m_nLength + i < m_nCapacity; ++i) m_pBuffer[m_nLength + i] = p[i];
    m_nLength += n;
  }

  // Widths may be huge; only what fits is stored, the rest is counted.
  void pad(C c, size_t n) {
    for (size_t i = 0; i < n && m_nLength + i < m_nCapacity; ++i) m_pBuffer[m_nLength + i] = c;
    m_nLength += n;
  }

  size_t length() const { return m_nLength; }

 private:
  C* m_pBuffer;
  size_t m_nCapacity;
  size_t m_nLength = 0;
};

// The size prefix of a conversion: hh, h, l or w (for text: 8-bit, 8-bit,
// UTF-16, UTF-16), and ll, I64, I, z, j or t for 64-bit integers.
enum class arg_size { unsized, char_size, short_size, long_size, wide_int };

struct conversion_spec {
  bool bLeft = false;
  bool bPlus = false;
  bool bBlank = false;
  bool bAlternate = false;
  bool bZero = false;
  size_t nWidth = 0;
  int nPrecision = -1;  // -1: none given
  arg_size size = arg_size::unsized;
};

template <typename C>
size_t text_length(const C* p, int nPrecision) {
  size_t nMax = nPrecision < 0 ? SIZE_MAX : static_cast<size_t>(nPrecision);
  size_t n = 0;
  while (n < nMax && p[n] != 0) ++n;
  return n;
}

void put_code_point(output_sink<char>* pSink, char32_t c, size_t& rUnits) {
  char szUnits[4];
  size_t n = qhost::encode_utf8(c, szUnits);
  rUnits += n;
  if (pSink != nullptr) pSink->put(szUnits, n);
}

void put_code_point(output_sink<char16_t>* pSink, char32_t c, size_t& rUnits) {
  char16_t szUnits[2];
  size_t n = qhost::encode_utf16(c, szUnits);
  rUnits += n;
  if (pSink != nullptr) pSink->put(szUnits, n);
}

size_t encoded_units(char, char32_t c) {
  char szUnits[4];
  return qhost::encode_utf8(c, szUnits);
}

size_t encoded_units(char16_t, char32_t c) {
  char16_t szUnits[2];
  return qhost::encode_utf16(c, szUnits);
}

char32_t decode_one(const char*& p) {
  const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(p);
  char32_t c = qhost::decode_utf8(pBytes, nullptr);
  p = reinterpret_cast<const char*>(pBytes);
  return c;
}

char32_t decode_one(const char16_t*& p) { return qhost::decode_utf16(p, nullptr); }

// Converts text of the other width; the precision limits the output units and
// never splits a character. Counts only when pSink is null.
template <typename Out, typename In>
size_t convert_text(output_sink<Out>* pSink, const In* p, int nPrecision) {
  size_t nMax = nPrecision < 0 ? SIZE_MAX : static_cast<size_t>(nPrecision);
  size_t nUnits = 0;
  while (*p != 0 && nUnits < nMax) {
    const In* pNext = p;
    char32_t c = decode_one(pNext);
    if (encoded_units(Out(), c) > nMax - nUnits) break;
    put_code_point(pSink, c, nUnits);
    p = pNext;
  }
  return nUnits;
}

template <typename Out>
void put_padded(output_sink<Out>& rSink, const conversion_spec& conv, size_t nLength, Out cPad) {
  if (!conv.bLeft && conv.nWidth > nLength) rSink.pad(cPad, conv.nWidth - nLength);
}

template <typename Out>
void put_trailing(output_sink<Out>& rSink, const conversion_spec& conv, size_t nLength) {
  if (conv.bLeft && conv.nWidth > nLength) rSink.pad(Out(' '), conv.nWidth - nLength);
}

// The Windows run-time pads strings with zeros when the 0 flag is given.
template <typename Out>
Out string_pad(const conversion_spec& conv) {
  return conv.bZero ? Out('0') : Out(' ');
}

template <typename Out, typename In>
void put_text(output_sink<Out>& rSink, const conversion_spec& conv, const In* p) {
  static const In kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
  if (p == nullptr) p = kNull;
  if constexpr (sizeof(Out) == sizeof(In)) {
    size_t n = text_length(p, conv.nPrecision);
    put_padded(rSink, conv, n, string_pad<Out>(conv));
    rSink.put(reinterpret_cast<const Out*>(p), n);
    put_trailing(rSink, conv, n);
  } else {
    size_t n = convert_text<Out>(nullptr, p, conv.nPrecision);
    put_padded(rSink, conv, n, string_pad<Out>(conv));
    convert_text(&rSink, p, conv.nPrecision);
    put_trailing(rSink, conv, n);
  }
}

// One unit of the output's own width, passed through as it is.
template <typename Out>
void put_unit(output_sink<Out>& rSink, const conversion_spec& conv, Out c) {
  put_padded(rSink, conv, 1, string_pad<Out>(conv));
  rSink.put(c);
  put_trailing(rSink, conv, 1);
}

template <typename Out>
void put_char(output_sink<Out>& rSink, const conversion_spec& conv, char32_t c) {
  size_t n = encoded_units(Out(), c);
  put_padded(rSink, conv, n, string_pad<Out>(conv));
  size_t nIgnored = 0;
  put_code_point(&rSink, c, nIgnored);
  put_trailing(rSink, conv, n);
}

// A narrow character argument is one byte of 8-bit text: ASCII passes, any
// other byte is no character on its own.
char32_t narrow_char(int nArg) {
  unsigned char c = static_cast<unsigned char>(nArg);
  return c < 0x80 ? c : qhost::kReplacementChar;
}

template <typename Out>
void put_ascii(output_sink<Out>& rSink, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) rSink.put(static_cast<Out>(static_cast<unsigned char>(p[i])));
}

template <typename Out>
void put_integer(output_sink<Out>& rSink, const conversion_spec& conv, char cConversion, uint64_t nValue,
                 bool bNegative) {
  const char* pDigitSet = cConversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  unsigned nBase = 10;
  if (cConversion == 'x' || cConversion == 'X') nBase = 16;
  if (cConversion == 'o') nBase = 8;

  char szDigits[24];
  size_t nDigits = 0;
  for (uint64_t n = nValue; n != 0; n /= nBase) szDigits[sizeof(szDigits) - 1 - nDigits++] = pDigitSet[n % nBase];
  const char* pDigits = szDigits + sizeof(szDigits) - nDigits;
  // Zero prints as "0" unless the precision is zero.
  if (nValue == 0 && conv.nPrecision != 0) {
    pDigits = "0";
    nDigits = 1;
  }

  char szPrefix[2];
  size_t nPrefix = 0;
  bool bSigned = cConversion == 'd' || cConversion == 'i';
  if (bNegative) szPrefix[nPrefix++] = '-';
  else if (bSigned && conv.bPlus) szPrefix[nPrefix++] = '+';
  else if (bSigned && conv.bBlank) szPrefix[nPrefix++] = ' ';
  if (conv.bAlternate && nValue != 0 && nBase == 16) {
    szPrefix[nPrefix++] = '0';
    szPrefix[nPrefix++] = cConversion;
  }

  size_t nZeros = 0;
  if (conv.nPrecision >= 0 && static_cast<size_t>(conv.nPrecision) > nDigits)
    nZeros = static_cast<size_t>(conv.nPrecision) - nDigits;
  if (conv.bAlternate && nBase == 8 && nZeros == 0 && (nDigits == 0 || pDigits[0] != '0')) nZeros = 1;
  if (conv.bZero && !conv.bLeft && conv.nPrecision < 0 && conv.nWidth > nPrefix + nDigits + nZeros)
    nZeros = conv.nWidth - nPrefix - nDigits;

  size_t nLength = nPrefix + nZeros + nDigits;
  put_padded(rSink, conv, nLength, Out(' '));
  put_ascii(rSink, szPrefix, nPrefix);
  rSink.pad(Out('0'), nZeros);
  put_ascii(rSink, pDigits, nDigits);
  put_trailing(rSink, conv, nLength);
}

template <typename Out>
void put_pointer(output_sink<Out>& rSink, const conversion_spec& conv, const void* p) {
  // As the Windows run-time: every digit of the pointer, in capitals.
  char szDigits[2 * sizeof(void*)];
  uintptr_t n = reinterpret_cast<uintptr_t>(p);
  for (size_t i = sizeof(szDigits); i-- > 0; n >>= 4) szDigits[i] = "0123456789ABCDEF"[n & 15];
  put_padded(rSink, conv, sizeof(szDigits), Out(' '));
  put_ascii(rSink, szDigits, sizeof(szDigits));
  put_trailing(rSink, conv, sizeof(szDigits));
}

// The C library makes the digits; width and zero padding are applied here so
// that a huge width costs no memory.
template <typename Out>
void put_float(output_sink<Out>& rSink, const conversion_spec& conv, char cConversion, double dValue) {
  char szFormat[16];
  size_t n = 0;
  szFormat[n++] = '%';
  if (conv.bPlus) szFormat[n++] = '+';
  if (conv.bBlank) szFormat[n++] = ' ';
  if (conv.bAlternate) szFormat[n++] = '#';
  szFormat[n++] = '.';
  szFormat[n++] = '*';
  szFormat[n++] = cConversion;
  szFormat[n] = 0;
  int nPrecision = conv.nPrecision;
  if (nPrecision < 0) nPrecision = (cConversion == 'a' || cConversion == 'A') ? -1 : 6;

  char szSmall[64];
  std::string large;
  const char* pText = szSmall;
  int nText = snprintf(szSmall, sizeof(szSmall), szFormat, nPrecision, dValue);
  if (nText < 0) return;
  if (static_cast<size_t>(nText) >= sizeof(szSmall)) {
    large.resize(static_cast<size_t>(nText) + 1);
    snprintf(large.data(), large.size(), szFormat, nPrecision, dValue);
    pText = large.data();
  }

  size_t nLength = static_cast<size_t>(nText);
  size_t nSign = (pText[0] == '-' || pText[0] == '+' || pText[0] == ' ') ? 1 : 0;
  if ((cConversion == 'a' || cConversion == 'A') && pText[nSign] == '0') nSign += 2;
  if (conv.bZero && !conv.bLeft && std::isfinite(dValue) && conv.nWidth > nLength) {
    put_ascii(rSink, pText, nSign);
    rSink.pad(Out('0'), conv.nWidth - nLength);
    put_ascii(rSink, pText + nSign, nLength - nSign);
    return;
  }
  put_padded(rSink, conv, nLength, Out(' '));
  put_ascii(rSink, pText, nLength);
  put_trailing(rSink, conv, nLength);
}

template <typename C>
size_t read_number(const C*& p) {
  size_t n = 0;
  for (; *p >= C('0') && *p <= C('9'); ++p) n = n > INT_MAX ? n : n * 10 + (*p - C('0'));
  return n > INT_MAX ? INT_MAX : n;
}

template <typename C>
bool starts_with(const C* p, const char* pText) {
  for (; *pText != 0; ++p, ++pText)
    if (*p != C(*pText)) return false;
  return true;
}

// Whether a %c or %s argument is UTF-16: the function's own width for the
// small letter, the other width for the capital, unless h or l/w says which.
template <typename C>
bool is_wide_arg(const conversion_spec& conv, bool bSmallLetter) {
  if (conv.size == arg_size::short_size) return false;
  if (conv.size == arg_size::long_size) return true;
  return bSmallLetter == (sizeof(C) == 2);
}

// The arguments, handed on between the pieces below: a va_list parameter
// cannot portably be passed on by reference, a struct holding one can.
struct format_args {
  va_list list;
};

// Flags: any of - + blank # 0, in any order.
template <typename C>
const C* read_flags(const C* p, conversion_spec& rConv) {
  for (;; ++p) {
    if (*p == C('-')) rConv.bLeft = true;
    else if (*p == C('+')) rConv.bPlus = true;
    else if (*p == C(' ')) rConv.bBlank = true;
    else if (*p == C('#')) rConv.bAlternate = true;
    else if (*p == C('0')) rConv.bZero = true;
    else return p;
  }
}

// Width and precision, digits or * from the arguments; a negative * width
// means left alignment, a negative * precision none.
template <typename C>
const C* read_width_and_precision(const C* p, conversion_spec& rConv, format_args& rArgs) {
  if (*p == C('*')) {
    ++p;
    int nWidth = va_arg(rArgs.list, int);
    if (nWidth < 0) {
      rConv.bLeft = true;
      rConv.nWidth = nWidth == INT_MIN ? static_cast<size_t>(INT_MAX) : static_cast<size_t>(-nWidth);
    } else {
      rConv.nWidth = static_cast<size_t>(nWidth);
    }
  } else {
    rConv.nWidth = read_number(p);
  }
  if (*p == C('.')) {
    ++p;
    if (*p == C('*')) {
      ++p;
      int nPrecision = va_arg(rArgs.list, int);
      rConv.nPrecision = nPrecision < 0 ? -1 : nPrecision;
    } else {
      rConv.nPrecision = static_cast<int>(read_number(p));
    }
  }
  return p;
}

// The size prefix of the argument: I64, ll, I32, hh, h, l, w, I, z, j, t, L.
template <typename C>
const C* read_size(const C* p, conversion_spec& rConv) {
  if (starts_with(p, "I64") || starts_with(p, "ll")) {
    rConv.size = arg_size::wide_int;
    return p + ((*p == C('I')) ? 3 : 2);
  }
  if (starts_with(p, "I32")) return p + 3;
  if (starts_with(p, "hh")) {
    rConv.size = arg_size::char_size;
    return p + 2;
  }
  if (*p == C('h')) {
    rConv.size = arg_size::short_size;
    return p + 1;
  }
  if (*p == C('l') || *p == C('w')) {
    rConv.size = arg_size::long_size;
    return p + 1;
  }
  if (*p == C('I') || *p == C('z') || *p == C('j') || *p == C('t')) {
    rConv.size = arg_size::wide_int;
    return p + 1;
  }
  if (*p == C('L')) return p + 1;
  return p;
}

// Takes the conversion's argument and writes it.
template <typename C>
void put_conversion(output_sink<C>& rSink, const conversion_spec& conv, C cConversion, format_args& rArgs) {
  switch (cConversion) {
    case C('d'):
    case C('i'): {
      int64_t n;
      if (conv.size == arg_size::wide_int) n = va_arg(rArgs.list, long long);
      else if (conv.size == arg_size::short_size) n = static_cast<short>(va_arg(rArgs.list, int));
      else if (conv.size == arg_size::char_size) n = static_cast<signed char>(va_arg(rArgs.list, int));
      else n = va_arg(rArgs.list, int);
      uint64_t nMagnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
      put_integer(rSink, conv, 'd', nMagnitude, n < 0);
      break;
    }
    case C('u'):
    case C('x'):
    case C('X'):
    case C('o'): {
      uint64_t n;
      if (conv.size == arg_size::wide_int) n = va_arg(rArgs.list, unsigned long long);
      else if (conv.size == arg_size::short_size) n = static_cast<unsigned short>(va_arg(rArgs.list, unsigned));
      else if (conv.size == arg_size::char_size) n = static_cast<unsigned char>(va_arg(rArgs.list, unsigned));
      else n = va_arg(rArgs.list, unsigned);
      put_integer(rSink, conv, static_cast<char>(cConversion), n, false);
      break;
    }
    case C('c'):
    case C('C'): {
      int nArg = va_arg(rArgs.list, int);
      if (is_wide_arg<C>(conv, cConversion == C('c'))) {
        char16_t c = static_cast<char16_t>(nArg);
        if (sizeof(C) == 2) put_unit(rSink, conv, static_cast<C>(c));
        else put_char(rSink, conv, c);
      } else {
        if (sizeof(C) == 1) put_unit(rSink, conv, static_cast<C>(nArg));
        else put_char(rSink, conv, narrow_char(nArg));
      }
      break;
    }
    case C('s'):
    case C('S'):
      if (is_wide_arg<C>(conv, cConversion == C('s'))) put_text(rSink, conv, va_arg(rArgs.list, const char16_t*));
      else put_text(rSink, conv, va_arg(rArgs.list, const char*));
      break;
    case C('p'):
      put_pointer(rSink, conv, va_arg(rArgs.list, const void*));
      break;
    case C('e'):
    case C('E'):
    case C('f'):
    case C('F'):
    case C('g'):
    case C('G'):
    case C('a'):
    case C('A'):
      put_float(rSink, conv, static_cast<char>(cConversion), va_arg(rArgs.list, double));
      break;
    case C('n'):
      // Writing through an argument is refused, as in the Windows run-time.
      (void)va_arg(rArgs.list, void*);
      break;
    default:
      // "%%" and any unknown conversion print the character itself.
      rSink.put(cConversion);
      break;
  }
}

template <typename C>
size_t format_into(output_sink<C>& rSink, const C* pFormat, va_list args) {
  format_args rest;
  va_copy(rest.list, args);
  for (const C* p = pFormat; *p != 0;) {
    if (*p != C('%')) {
      rSink.put(*p++);
      continue;
    }
    conversion_spec conv;
    p = read_flags(p + 1, conv);
    p = read_width_and_precision(p, conv, rest);
    p = read_size(p, conv);
    const C cConversion = *p;
    if (cConversion == 0) break;
    ++p;
    put_conversion(rSink, conv, cConversion, rest);
  }
  va_end(rest.list);
  return rSink.length();
}

// Windows count semantics: shorter than nCount is terminated; exactly nCount
// is stored unterminated; longer stores nCount units and returns -1.
template <typename C>
int format_counted(C* pBuffer, size_t nCount, const C* pFormat, va_list args) {
  if (pFormat == nullptr || (pBuffer == nullptr && nCount != 0)) {
    errno = EINVAL;
    return -1;
  }
  output_sink<C> sink(pBuffer, nCount);
  size_t nLength = format_into(sink, pFormat, args);
  if (nLength > INT_MAX) return -1;
  if (pBuffer == nullptr) return static_cast<int>(nLength);  // only measuring
  if (nLength < nCount) {
    pBuffer[nLength] = 0;
    return static_cast<int>(nLength);
  }
  return nLength == nCount ? static_cast<int>(nLength) : -1;
}

}  // namespace

int _vsnwprintf(WCHAR* pBuffer, size_t nCount, const WCHAR* pFormat, va_list args) {
  return format_counted(pBuffer, nCount, pFormat, args);
}

int _snwprintf(WCHAR* pBuffer, size_t nCount, const WCHAR* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  int nResult = _vsnwprintf(pBuffer, nCount, pFormat, args);
  va_end(args);
  return nResult;
}

int _vsnprintf(char* pBuffer, size_t nCount, const char* pFormat, va_list args) {
  return format_counted(pBuffer, nCount, pFormat, args);
}

int _snprintf(char* pBuffer, size_t nCount, const char* pFormat, ...) {
  va_list args;
  va_start(args, pFormat);
  int nResult = _vsnprintf(pBuffer, nCount, pFormat, args);
  va_end(args);
  return nResult;
}
