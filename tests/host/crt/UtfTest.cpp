/*
 * Checks the conversions between UTF-16 and UTF-8 with well-formed text, broken sequences, counted
 * lengths and null. Broken input does not stop a conversion: U+FFFD, which is EF BF BD in UTF-8,
 * takes its place and the text after it is kept. The last test chains both directions over
 * boundary code points.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "qhost/hostctl.h"

namespace {

TEST(Utf, Utf16ToUtf8) {
  struct Case {
    std::u16string input;
    std::string expected;
  };
  const Case kCases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {std::u16string(1, u'\xD83D'), "\xEF\xBF\xBD"},                // high surrogate at the end
      {std::u16string(u"\xDE00x"), "\xEF\xBF\xBDx"},                  // low surrogate alone
      {std::u16string(u"\xD83Dx"), "\xEF\xBF\xBDx"},                  // high surrogate, no low
      {std::u16string(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, qhost::utf16_to_utf8(c.input.c_str())) << c.expected;
    EXPECT_EQ(c.expected, qhost::utf16_to_utf8(c.input.data(), c.input.size())) << c.expected;
  }
  // With a length given, a zero unit is data and does not end the text.
  EXPECT_EQ(std::string("a\0b", 3), qhost::utf16_to_utf8(u"a\0b", 3));
  // A pair split by the length limit is not read beyond it.
  EXPECT_EQ("\xEF\xBF\xBD", qhost::utf16_to_utf8(u"\xD83D\xDE00", 1));
  EXPECT_EQ("", qhost::utf16_to_utf8(nullptr));
  EXPECT_EQ("", qhost::utf16_to_utf8(nullptr, 5));
}

TEST(Utf, Utf8ToUtf16ReplacesEachIllFormedPart) {
  struct Case {
    const char* pInput;
    std::u16string expected;
  };
  // A truncated but valid beginning gives one replacement, so E2 82 becomes one U+FFFD. In E0 80
  // 80 the second byte already rules out a valid sequence, so each of the three bytes is replaced
  // by itself.
  const Case kCases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600"},
      {"\xC0\xAF", u"\xFFFD\xFFFD"},                  // overlong '/'
      {"\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},        // overlong
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},        // encoded surrogate
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
      {"\xE2\x82", u"\xFFFD"},                        // cut at the end
      {"\xE2\x82z", u"\xFFFDz"},
      {"\x80\xBF", u"\xFFFD\xFFFD"},
      {"\xFF", u"\xFFFD"},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.expected, qhost::utf8_to_utf16(c.pInput)) << c.pInput;
  EXPECT_EQ(u"", qhost::utf8_to_utf16(nullptr));
}

TEST(Utf, RoundTripsEveryPlane) {
  std::u16string text;
  // These sit where the UTF-8 length changes (7F/80, 7FF/800, FFFF/10000), beside the surrogate
  // gap and at the last code point.
  for (char32_t c : {U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xD7FF', U'\xE000', U'\xFFFF', U'\x10000',
                     U'\x10FFFF'}) {
    if (c < 0x10000) {
      text.push_back(static_cast<char16_t>(c));
    } else {
      // 0x10FFFF less 0x10000 is 0xFFFFF: its upper ten bits give DBFF, its lower ten DFFF.
      text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  EXPECT_EQ(text, qhost::utf8_to_utf16(qhost::utf16_to_utf8(text.c_str()).c_str()));
}

}  // namespace
