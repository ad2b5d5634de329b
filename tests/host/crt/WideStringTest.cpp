/*
 * Exercises the wide string functions on 16-bit units: comparing, copying, searching, changing
 * case, classifying and duplicating. Results are checked as std::u16string values or as pointers
 * into the source text. Null arguments go to several of the functions, which must answer with a
 * fixed value instead of reading them.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// Reduces a comparison to -1, 0 or 1, because the size of a nonzero result carries no meaning.
int sign_of(int n) { return (n > 0) - (n < 0); }

TEST(WideString, CaseInsensitiveCompareFoldsAsciiAndLatin1ToLowerCase) {
  struct Case {
    const WCHAR* p1;
    const WCHAR* p2;
    int nSign;
  };
  // The direction of folding decides the '_' row: '_' is 5F, below 'a' at 61 but above 'A' at 41,
  // so folding to upper case would turn the sign.
  const Case kCases[] = {
      {u"abc", u"ABC", 0},
      {u"Layer_Name", u"lAYER_nAME", 0},
      {u"\u00C9t\u00C9", u"\u00E9T\u00E9", 0},  // Été
      {u"\u00DE\u00C0", u"\u00FE\u00E0", 0},
      {u"\u00D7", u"\u00F7", -1},  // multiplication and division signs have no case
      {u"\u0178", u"\u00FF", 0},   // Ÿ and ÿ
      {u"\u0391\u0414", u"\u03B1\u0434", 0},
      {u"a", u"b", -1},
      {u"ab", u"abc", -1},
      {u"abc", u"ab", 1},
      {u"", u"", 0},
      // Folding goes to lower case, so '_' sorts before letters.
      {u"_", u"A", -1},
      {u"\xFFFF", u"a", 1},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.nSign, sign_of(_wcsicmp(c.p1, c.p2))) << c.nSign;
  // Three units end the comparison before x meets y, four let that pair decide, and a count of
  // zero makes any two texts equal.
  EXPECT_EQ(0, _wcsnicmp(u"ABCx", u"abcy", 3));
  EXPECT_GT(_wcsnicmp(u"ABCy", u"abcx", 4), 0);
  EXPECT_EQ(0, _wcsnicmp(u"a", u"b", 0));
}

TEST(WideString, CaseInsensitiveCompareRefusesNull) {
  errno = 0;
  // A caller that looks only at the sign would take this error value for "greater".
  EXPECT_EQ(INT_MAX, _wcsicmp(nullptr, u"a"));
  EXPECT_EQ(EINVAL, errno);
  EXPECT_EQ(INT_MAX, _wcsnicmp(u"a", nullptr, 1));
  EXPECT_EQ(nullptr, _wcslwr(nullptr));
  EXPECT_EQ(nullptr, _wcsupr(nullptr));
  EXPECT_EQ(nullptr, _wcsdup(nullptr));
}

TEST(WideString, CompareIsByUnsignedCodeUnit) {
  // As a signed 16-bit number 8000 would be negative and sort below 'a'.
  EXPECT_GT(wcscmp(u"\x8000", u"a"), 0);
  EXPECT_LT(wcscmp(u"a", u"ab"), 0);
  EXPECT_EQ(0, wcscmp(u"", u""));
  EXPECT_EQ(0, wcsncmp(u"abX", u"abY", 2));
  EXPECT_LT(wcsncmp(u"abX", u"abY", 3), 0);
  EXPECT_EQ(1, lstrcmpW(u"b", u"a"));
  EXPECT_EQ(-1, lstrcmpiW(u"A", u"b"));
  EXPECT_EQ(0, lstrcmpiW(u"ABC", u"abc"));
  EXPECT_EQ(1, lstrcmpW(u"a", nullptr));
}

TEST(WideString, LengthCopyAndConcatenate) {
  EXPECT_EQ(0u, wcslen(u""));
  EXPECT_EQ(3u, wcslen(u"abc"));
  EXPECT_EQ(2u, wcsnlen(u"abc", 2));
  EXPECT_EQ(3u, wcsnlen(u"abc", 10));
  EXPECT_EQ(0, lstrlenW(nullptr));

  WCHAR sz[8];
  EXPECT_EQ(sz, wcscpy(sz, u"ab"));
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(wcscat(sz, u"c")));
  // The count limits the units taken from the source; the terminator comes on top, so the buffer
  // needs room for one unit more.
  EXPECT_EQ(std::u16string(u"abcde"), std::u16string(wcsncat(sz, u"defg", 2)));
  EXPECT_EQ(std::u16string(u"abcde"), std::u16string(wcsncat(sz, u"", 2)));

  // wcsncpy fills the rest with zeros and does not terminate a cut copy.
  WCHAR szPad[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
  wcsncpy(szPad, u"ab", 5);
  EXPECT_EQ(std::u16string(u"ab\0\0\0#", 6), std::u16string(szPad, 6));
  // The zeros after "wx" are left over from the call before, since this one writes only two units.
  wcsncpy(szPad, u"wxyz", 2);
  EXPECT_EQ(std::u16string(u"wx\0\0\0#", 6), std::u16string(szPad, 6));

  EXPECT_EQ(nullptr, lstrcpyW(nullptr, u"a"));
  EXPECT_EQ(std::u16string(u"x"), std::u16string(lstrcpyW(sz, u"x")));
  EXPECT_EQ(std::u16string(u"xy"), std::u16string(lstrcatW(sz, u"y")));
}

TEST(WideString, SearchFunctions) {
  // Seven units at indexes 0 to 6, which puts the terminator at 7.
  const WCHAR* p = u"a\\b/c\\d";
  EXPECT_EQ(p + 1, wcschr(p, u'\\'));
  EXPECT_EQ(p + 5, wcsrchr(p, u'\\'));
  EXPECT_EQ(p + 7, wcschr(p, u'\0')) << "the terminator is part of the string";
  EXPECT_EQ(p + 7, wcsrchr(p, u'\0'));
  EXPECT_EQ(nullptr, wcschr(p, u'x'));
  EXPECT_EQ(nullptr, wcsrchr(p, u'x'));

  const WCHAR* pText = u"aab.pack\\x";
  // The match at index 0 fails on its second unit, so the search has to resume at index 1 and not
  // behind the units already read.
  EXPECT_EQ(pText + 1, wcsstr(pText, u"ab"));
  EXPECT_EQ(pText + 3, wcsstr(pText, u".pack\\"));
  EXPECT_EQ(pText, wcsstr(pText, u""));
  EXPECT_EQ(nullptr, wcsstr(pText, u"packs"));
  EXPECT_EQ(nullptr, wcsstr(u"", u"a"));

  WCHAR szMutable[] = u"abc";
  WCHAR* pFound = wcschr(szMutable, u'b');
  ASSERT_NE(nullptr, pFound);
  *pFound = u'B';
  EXPECT_EQ(std::u16string(u"aBc"), std::u16string(szMutable));
}

TEST(WideString, LowerAndUpperInPlace) {
  // Lower and upper case lie at different distances: 20 hex from C0 to E0, 50 from 0401 to 0451, 1
  // from 0100 to 0101. The multiplication sign D7 stands among the capitals but must stay as it
  // is.
  WCHAR sz[] = u"ABC xyz \u00C0\u00C9\u00CE\u00D7 \u03A9 \u0414 \u0401 \u0100\u0139";
  EXPECT_EQ(sz, _wcslwr(sz));
  EXPECT_EQ(std::u16string(u"abc xyz \u00E0\u00E9\u00EE\u00D7 \u03C9 \u0434 \u0451 \u0101\u013A"),
            std::u16string(sz));
  _wcsupr(sz);
  EXPECT_EQ(std::u16string(u"ABC XYZ \u00C0\u00C9\u00CE\u00D7 \u03A9 \u0414 \u0401 \u0100\u0139"),
            std::u16string(sz));
  // The capital of this Latin-1 letter lies outside Latin-1.
  EXPECT_EQ(u'\u0178', towupper(u'\u00FF'));
  EXPECT_EQ(u'\u00DF', towupper(u'\u00DF')) << "sharp s has no one-unit capital";
  EXPECT_EQ(u'1', towlower(u'1'));
}

TEST(WideString, CharacterClasses) {
  EXPECT_TRUE(iswdigit(u'7'));
  EXPECT_FALSE(iswdigit(u'a'));
  EXPECT_FALSE(iswdigit(u'\u00B2'));
  EXPECT_TRUE(iswxdigit(u'F'));
  EXPECT_FALSE(iswxdigit(u'g'));
  for (WCHAR c : {u' ', u'\t', u'\n', u'\r', u'\v', u'\f', u'\u00A0', u'\u3000'}) EXPECT_TRUE(iswspace(c)) << int(c);
  EXPECT_FALSE(iswspace(u'x'));
  EXPECT_TRUE(iswalpha(u'q'));
  EXPECT_TRUE(iswalpha(u'\u00E9'));
  // The division sign stands in the middle of the Latin-1 letters without being one.
  EXPECT_FALSE(iswalpha(u'\u00F7'));
  EXPECT_FALSE(iswalpha(u'5'));
}

TEST(WideString, DuplicateIsAnIndependentCopy) {
  WCHAR* p = _wcsdup(u"copy me");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(std::u16string(u"copy me"), std::u16string(p));
  // The copy is heap memory that belongs to the caller.
  free(p);
}

}  // namespace
