/*
 * Pins down how the printf family formats on this host: Windows argument sizes and string letters,
 * and what the result and the buffer hold when the text does not fit. W() and A() format into a
 * large buffer and return a string, which the two tables compare with the expected text; a failing
 * row is reported by its line. All rows of a table are formatted before the first is compared, so
 * a crash in a call names no row. The later tests call the functions directly on small buffers,
 * mostly filled with '#', so that a missing terminator or a write past the count shows.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Formats through _vsnwprintf with a count of 512. Any negative result, a refused call as well as
// text that is too long, comes back as "<overflow>", which no row expects.
std::u16string W(const WCHAR* pFormat, ...) {
  WCHAR szBuffer[512];
  va_list args;
  va_start(args, pFormat);
  int n = _vsnwprintf(szBuffer, 512, pFormat, args);
  va_end(args);
  // The length is passed on because a text of exactly 512 units would have no terminator.
  return n < 0 ? std::u16string(u"<overflow>") : std::u16string(szBuffer, static_cast<size_t>(n));
}

// The 8-bit twin of W(): its count and result are bytes, so a character outside ASCII takes
// several of them.
std::string A(const char* pFormat, ...) {
  char szBuffer[512];
  va_list args;
  va_start(args, pFormat);
  int n = _vsnprintf(szBuffer, 512, pFormat, args);
  va_end(args);
  return n < 0 ? std::string("<overflow>") : std::string(szBuffer, static_cast<size_t>(n));
}

struct WideCase {
  std::u16string expected;
  std::u16string actual;
  int nLine;
};

struct NarrowCase {
  std::string expected;
  std::string actual;
  int nLine;
};

// Some rows worked out: %hd keeps 16 bits, so 70000 gives 70000 - 65536 = 4464, and %hhd keeps 8,
// so 300 gives 44. In %05.3d the precision makes 042 and switches the 0 flag off, so spaces fill
// the width. For %.3hs the precision counts UTF-16 units after conversion: "a" is 1 and the emoji
// 2, so both fit, while %.2hs stops after "a".
TEST(Format, WideConversionsFollowWindowsConventions) {
  // Its address goes to the %n row; the value must still be 7 after the whole table has been
  // formatted.
  int n = 7;
  const WideCase kCases[] = {
      {u"42", W(u"%d", 42), __LINE__},
      {u"-42", W(u"%i", -42), __LINE__},
      {u"   42", W(u"%5d", 42), __LINE__},
      {u"42   |", W(u"%-5d|", 42), __LINE__},
      {u"00042", W(u"%05d", 42), __LINE__},
      {u"-0042", W(u"%05d", -42), __LINE__},
      {u"42   ", W(u"%-05d", 42), __LINE__},
      {u"  042", W(u"%5.3d", 42), __LINE__},
      {u"  042", W(u"%05.3d", 42), __LINE__},
      {u"", W(u"%.0d", 0), __LINE__},
      {u"+5", W(u"%+d", 5), __LINE__},
      {u" 5", W(u"% d", 5), __LINE__},
      {u"5", W(u"%+u", 5u), __LINE__},
      {u"-2147483648", W(u"%d", INT_MIN), __LINE__},
      {u"4294967295", W(u"%u", 0xFFFFFFFFu), __LINE__},
      {u"ff FF 0xff 0XFF 0", W(u"%x %X %#x %#X %#x", 255, 255, 255, 255, 0), __LINE__},
      {u"17 017 0", W(u"%o %#o %#o", 15, 15, 0), __LINE__},
      {u"000000ff", W(u"%08x", 255), __LINE__},
      {u"0x00ff", W(u"%#06x", 255), __LINE__},
      {u"4464 44 5", W(u"%hd %hhd %hu", 70000, 300, 65541), __LINE__},
      // l is 32 bits as on Windows: LONG and DWORD arguments.
      {u"-5 4294967295 ffffffff", W(u"%ld %lu %lx", LONG(-5), DWORD(0xFFFFFFFF), DWORD(0xFFFFFFFF)),
       __LINE__},
      {u"-9223372036854775808", W(u"%lld", INT64_MIN), __LINE__},
      {u"18446744073709551615", W(u"%I64u", UINT64_MAX), __LINE__},
      {u"123456789abc", W(u"%I64x", int64_t(0x123456789ABC)), __LINE__},
      {u"7", W(u"%I32d", 7), __LINE__},
      {u"0000000000001234", W(u"%p", reinterpret_cast<void*>(0x1234)), __LINE__},
      {u"100%", W(u"100%%"), __LINE__},
      {u"   42", W(u"%*d", 5, 42), __LINE__},
      {u"42   |", W(u"%*d|", -5, 42), __LINE__},
      {u"  042", W(u"%*.*d", 5, 3, 42), __LINE__},
      {u"42", W(u"%.*d", -1, 42), __LINE__},
      // Strings: %s is UTF-16 in the wide functions, %S and %hs 8-bit.
      {u"abc", W(u"%s", u"abc"), __LINE__},
      {u"abc", W(u"%ls", u"abc"), __LINE__},
      {u"abc", W(u"%ws", u"abc"), __LINE__},
      {u"abc é", W(u"%S", "abc \xC3\xA9"), __LINE__},
      {u"abc", W(u"%hs", "abc"), __LINE__},
      {u"(null)", W(u"%s", static_cast<const WCHAR*>(nullptr)), __LINE__},
      {u"(null)", W(u"%S", static_cast<const char*>(nullptr)), __LINE__},
      {u"(nu", W(u"%.3s", static_cast<const WCHAR*>(nullptr)), __LINE__},
      {u"     ab", W(u"%7s", u"ab"), __LINE__},
      {u"ab     |", W(u"%-7s|", u"ab"), __LINE__},
      {u"000ab", W(u"%05s", u"ab"), __LINE__},
      {u"abc", W(u"%.3s", u"abcdef"), __LINE__},
      {u"  abc", W(u"%*.*s", 5, 3, u"abcdef"), __LINE__},
      {u"\xFFFD", W(u"%S", "\xFF"), __LINE__},
      // A precision never splits a character of converted text.
      {u"a", W(u"%.2hs", "a\xF0\x9F\x98\x80"), __LINE__},
      {u"a\U0001F600", W(u"%.3hs", "a\xF0\x9F\x98\x80"), __LINE__},
      // Text of the function's own width passes through unit by unit.
      {u"\xD800x", W(u"%s", u"\xD800x"), __LINE__},
      {u"A", W(u"%c", u'A'), __LINE__},
      {u"\x20AC", W(u"%c", u'\x20AC'), __LINE__},
      {u"b", W(u"%C", 'b'), __LINE__},
      {u"b", W(u"%hc", 'b'), __LINE__},
      {u"\x20AC", W(u"%lc", u'\x20AC'), __LINE__},
      {u"    x", W(u"%5c", u'x'), __LINE__},
      {u"3.141590", W(u"%f", 3.14159), __LINE__},
      {u"3.14", W(u"%.2f", 3.14159), __LINE__},
      {u"-003.500", W(u"%08.3f", -3.5), __LINE__},
      {u"+1.5", W(u"%+.1f", 1.5), __LINE__},
      {u"1.5     |", W(u"%-8.1f|", 1.5), __LINE__},
      {u"1.234568e+04", W(u"%e", 12345.678), __LINE__},
      {u"1.2E+04", W(u"%.1E", 12345.678), __LINE__},
      {u"0.0001 1e+10", W(u"%g %g", 0.0001, 1e10), __LINE__},
      {u"     inf", W(u"%08f", HUGE_VAL), __LINE__},
      {u"ab", W(u"a%nb", &n), __LINE__},
      {u"ab", W(u"ab%"), __LINE__},
      {u"a 1 b 2 c", W(u"a %d %s %u %S", 1, u"b", 2u, "c"), __LINE__},
  };
  for (const WideCase& c : kCases) EXPECT_EQ(c.expected, c.actual) << "case at line " << c.nLine;
  EXPECT_EQ(7, n) << "%n never writes through its argument";
}

// Width and precision count UTF-8 bytes here. The euro sign takes 3, so %.4S has room for "a" and
// the sign, %.3S only for "a", and %6S puts 3 spaces before it.
TEST(Format, NarrowConversionsTakeUtf16ForCapitalS) {
  const NarrowCase kCases[] = {
      {"42 abc", A("%d %s", 42, "abc"), __LINE__},
      {"abc", A("%S", u"abc"), __LINE__},
      {"abc", A("%ls", u"abc"), __LINE__},
      {"abc", A("%hs", "abc"), __LINE__},
      // UTF-16 text reaches 8-bit output as UTF-8.
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", A("%S", u"\u00E9\u20AC\U0001F600"), __LINE__},
      {"\xEF\xBF\xBD", A("%S", u"\xDC00"), __LINE__},
      {"a\xE2\x82\xAC", A("%.4S", u"a\u20ACb"), __LINE__},
      {"a", A("%.3S", u"a\u20ACb"), __LINE__},
      {"   \xE2\x82\xAC", A("%6S", u"\u20AC"), __LINE__},
      {"(null)", A("%s", static_cast<const char*>(nullptr)), __LINE__},
      {"(null)", A("%S", static_cast<const WCHAR*>(nullptr)), __LINE__},
      {"\xFF", A("%c", 0xFF), __LINE__},
      {"\xC3\xA9", A("%C", u'\u00E9'), __LINE__},
      {"x", A("%lc", u'x'), __LINE__},
      {"-5 ffffffff", A("%ld %lx", LONG(-5), DWORD(0xFFFFFFFF)), __LINE__},
      {"main.cpp(12):", A("%s(%d):", "main.cpp", 12), __LINE__},
      {"00:07:09 2010-05-21", A("%02d:%02d:%02d %04d-%02d-%02d", 0, 7, 9, 2010, 5, 21), __LINE__},
      {"2.50", A("%.2f", 2.5), __LINE__},
  };
  for (const NarrowCase& c : kCases) EXPECT_EQ(c.expected, c.actual) << "case at line " << c.nLine;
}

// Fills a buffer with a marker so that every unit written can be seen.
struct MarkedBuffer {
  // The tests below pass a count of 8, which leaves four marked units behind it to show an
  // overrun.
  WCHAR sz[12];
  MarkedBuffer() {
    for (WCHAR& c : sz) c = u'#';
  }
  // Takes n units as they are, zeros and markers included; n must not exceed 12.
  std::u16string Text(size_t n) const { return std::u16string(sz, n); }
};

// Text shorter than the count is terminated and its length returned. Text of exactly the count
// fills it without a terminator and still returns its length. Longer text gives -1, with the first
// 8 units stored.
TEST(Format, WideCountSemantics) {
  struct Case {
    const WCHAR* pText;
    int nExpected;
    const WCHAR* pStored;  // the first 8 units after the call
    bool bTerminated;
  };
  const Case kCases[] = {
      {u"abc", 3, u"abc\0####", true},
      {u"abcdefgh", 8, u"abcdefgh", false},
      {u"abcdefghi", -1, u"abcdefgh", false},
      {u"", 0, u"\0#######", true},
  };
  for (const Case& c : kCases) {
    MarkedBuffer buffer;
    EXPECT_EQ(c.nExpected, _snwprintf(buffer.sz, 8, u"%s", c.pText)) << "text " << c.nExpected;
    // Both sides are built with a length of 8, since a string ending at the first zero would hide
    // the markers behind it.
    EXPECT_EQ(std::u16string(c.pStored, 8), buffer.Text(8));
    EXPECT_EQ(u'#', buffer.sz[8]) << "nothing is written past the count";
  }
}

TEST(Format, NarrowCountSemantics) {
  char sz[8];
  memset(sz, '#', sizeof(sz));
  EXPECT_EQ(3, _snprintf(sz, 4, "%s", "abc"));
  EXPECT_STREQ("abc", sz);
  memset(sz, '#', sizeof(sz));
  EXPECT_EQ(4, _snprintf(sz, 4, "%s", "abcd"));
  // Five bytes are compared, one more than the count, so the marker after the text is checked too.
  EXPECT_EQ(0, memcmp(sz, "abcd#", 5));
  memset(sz, '#', sizeof(sz));
  EXPECT_EQ(-1, _snprintf(sz, 4, "%d", 12345));
  EXPECT_EQ(0, memcmp(sz, "1234#", 5));
  // A UTF-8 sequence cut by the count stays cut: the bytes are counted units.
  memset(sz, '#', sizeof(sz));
  // The euro sign is E2 82 AC in UTF-8 and two bytes of it are stored. A precision would have left
  // the whole character out; the count does not look at characters.
  EXPECT_EQ(-1, _snprintf(sz, 2, "%S", u"\u20AC"));
  EXPECT_EQ(0, memcmp(sz, "\xE2\x82#", 3));
}

// A null buffer is accepted only together with a count of 0; the result is then the full length,
// without a terminator.
TEST(Format, MeasuresWithNullBufferAndZeroCount) {
  EXPECT_EQ(5, _snwprintf(nullptr, 0, u"%d", 12345));
  EXPECT_EQ(3, _snprintf(nullptr, 0, "%s", "abc"));
}

TEST(Format, RefusesBadArgumentsWithoutCrashing) {
  WCHAR sz[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(-1, _snwprintf(nullptr, 10, u"%d", 1));
  EXPECT_EQ(-1, _snwprintf(sz, 4, nullptr));
  EXPECT_EQ(-1, _snprintf(nullptr, 10, "x"));
  EXPECT_EQ(-1, _snprintf(reinterpret_cast<char*>(sz), 4, nullptr));
  // The null format was refused before anything was written to the buffer.
  EXPECT_EQ(u'#', sz[0]);
  // Empty text fits a count of 0, so this is a success and not a refusal.
  EXPECT_EQ(0, _snwprintf(sz, 0, u""));
}

TEST(Format, HugeWidthsAndCountsStayInsideTheBuffer) {
  MarkedBuffer buffer;
  // The width is INT_MAX. The padding comes before the digit, so the 8 units stored are all
  // spaces.
  EXPECT_EQ(-1, _snwprintf(buffer.sz, 8, u"%2147483647d", 1));
  EXPECT_EQ(u"        ", buffer.Text(8));
  EXPECT_EQ(u'#', buffer.sz[8]);

  MarkedBuffer star;
  // A negative width from * means left alignment with its absolute value, but that of INT_MIN does
  // not fit an int. The digit must still come first, with padding after it.
  EXPECT_EQ(-1, _snwprintf(star.sz, 8, u"%*d", INT_MIN, 1));
  EXPECT_EQ(u"1       ", star.Text(8));

  MarkedBuffer precision;
  // This precision is too large for 32 bits; it must act as a very large one and not wrap or turn
  // negative, so zeros fill the count.
  EXPECT_EQ(-1, _snwprintf(precision.sz, 8, u"%.99999999999d", 1));
  EXPECT_EQ(u"00000000", precision.Text(8));

  MarkedBuffer width;
  EXPECT_EQ(-1, _snwprintf(width.sz, 8, u"%999999999f", 1.0));
  EXPECT_EQ(u'#', width.sz[8]);

  // A count far beyond the buffer is fine as long as the text fits.
  MarkedBuffer big;
  // The end of the buffer can not be found by adding this count to its start, as the address would
  // wrap.
  EXPECT_EQ(2, _snwprintf(big.sz, SIZE_MAX, u"%d", 42));
  // One unit past the terminator is compared as well: the rest of the count is not filled.
  EXPECT_EQ(std::u16string(u"42\0#", 4), big.Text(4));
}

// These calls pass no count; the limit comes from the array's own size. Text that is too long
// gives -1 but leaves a terminated string, "abc" in 4 units, where _snwprintf would have filled
// all 4.
TEST(Format, SwprintfNeverRunsPastItsArray) {
  WCHAR sz[4];
  EXPECT_EQ(3, swprintf(sz, u"%s", u"abc"));
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(sz));
  EXPECT_EQ(-1, swprintf(sz, u"%s", u"abcdef"));
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(sz));
  WCHAR szName[260];
  // 6 units of folder, 6 of "qimba_", 10 digits, "_", 5 digits and 4 of ".bmp" make 32; the
  // terminator is not counted.
  EXPECT_EQ(32, swprintf(szName, u"%sqimba_%010d_%05d.bmp", u"\\Temp\\", 1234, 7));
  EXPECT_EQ(std::u16string(u"\\Temp\\qimba_0000001234_00007.bmp"), std::u16string(szName));
}

}  // namespace
