/*
 * Runs UTF-16 text through the wide number parsers and checks the value, the place where parsing
 * stopped and errno, all against 32-bit results. A table gives the same input to wcstol and
 * wcstoul; the shorter tests cover unsigned overflow, the _wtol and _wtoi forms and refused
 * arguments. errno is set to 0 before the calls that check it, since success does not clear it.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

namespace {

struct Case {
  const WCHAR* pText;
  int nBase;
  long nSigned;           // wcstol
  // A minus sign negates modulo 2^32, so "-17" gives 0xFFFFFFEF.
  unsigned long nUnsigned;  // wcstoul
  // Stays 0 when no digit is found, even after blanks or a sign. "0x" with no hex digit behind it
  // reads as the number 0 and stops after one unit.
  size_t nEnd;            // units consumed by both
  bool bRange;            // wcstol reports ERANGE
  int nLine;
};

TEST(NumberConversion, ParsesLikeTheWindowsRunTime) {
  const Case kCases[] = {
      {u"42", 10, 42, 42, 2, false, __LINE__},
      {u"  42xyz", 10, 42, 42, 4, false, __LINE__},
      {u"\t\r\n -17", 10, -17, 0xFFFFFFEFul, 7, false, __LINE__},
      {u"\u3000+7", 10, 7, 7, 3, false, __LINE__},
      {u"0x1F", 16, 31, 31, 4, false, __LINE__},
      {u"1f", 16, 31, 31, 2, false, __LINE__},
      {u"0X1fz", 0, 31, 31, 4, false, __LINE__},
      {u"-0x10", 0, -16, 0xFFFFFFF0ul, 5, false, __LINE__},
      {u"017", 0, 15, 15, 3, false, __LINE__},
      {u"09", 0, 0, 0, 1, false, __LINE__},
      {u"0x", 16, 0, 0, 1, false, __LINE__},
      {u"0xg", 0, 0, 0, 1, false, __LINE__},
      {u"zz", 36, 1295, 1295, 2, false, __LINE__},
      {u"", 10, 0, 0, 0, false, __LINE__},
      {u"   ", 10, 0, 0, 0, false, __LINE__},
      {u"-", 10, 0, 0, 0, false, __LINE__},
      {u"abc", 10, 0, 0, 0, false, __LINE__},
      {u"2147483647", 10, 2147483647, 2147483647, 10, false, __LINE__},
      {u"2147483648", 10, 2147483647, 2147483648ul, 10, true, __LINE__},
      {u"-2147483648", 10, -2147483647L - 1, 2147483648ul, 11, false, __LINE__},
      {u"-2147483649", 10, -2147483647L - 1, 2147483647ul, 11, true, __LINE__},
      {u"4294967295", 10, 2147483647, 0xFFFFFFFFul, 10, true, __LINE__},
      {u"FFFFFFFF", 16, 2147483647, 0xFFFFFFFFul, 8, true, __LINE__},
      {u"99999999999999999999999", 10, 2147483647, 0xFFFFFFFFul, 23, true, __LINE__},
  };
  for (const Case& c : kCases) {
    WCHAR* pEnd = nullptr;
    errno = 0;
    EXPECT_EQ(c.nSigned, wcstol(c.pText, &pEnd, c.nBase)) << "line " << c.nLine;
    EXPECT_EQ(c.pText + c.nEnd, pEnd) << "line " << c.nLine;
    EXPECT_EQ(c.bRange ? ERANGE : 0, errno) << "line " << c.nLine;
    // Without this reset the check on wcstoul could pass with the position that wcstol left.
    pEnd = nullptr;
    EXPECT_EQ(c.nUnsigned, wcstoul(c.pText, &pEnd, c.nBase)) << "line " << c.nLine;
    EXPECT_EQ(c.pText + c.nEnd, pEnd) << "line " << c.nLine;
  }
}

// The range check applies to the digits before the sign: -4294967296 overflows and clamps, while
// -1 fits and wraps to 0xFFFFFFFF without an error.
TEST(NumberConversion, UnsignedOverflowClampsToThe32BitMaximum) {
  errno = 0;
  EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"4294967296", nullptr, 10));
  EXPECT_EQ(ERANGE, errno);
  errno = 0;
  EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"-4294967296", nullptr, 10));
  EXPECT_EQ(ERANGE, errno);
  errno = 0;
  EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"-1", nullptr, 10));
  EXPECT_EQ(0, errno);
}

TEST(NumberConversion, DecimalShortcutsClampToo) {
  EXPECT_EQ(-123, _wtol(u"  -123abc"));
  EXPECT_EQ(2147483647, _wtol(u"99999999999"));
  EXPECT_EQ(-2147483647L - 1, _wtol(u"-99999999999"));
  EXPECT_EQ(0, _wtol(u"0x10")) << "decimal only";
  EXPECT_EQ(12, _wtoi(u"12"));
}

TEST(NumberConversion, RefusesNullTextAndBadBases) {
  // A start value other than null proves that the call itself stores null.
  WCHAR* pEnd = reinterpret_cast<WCHAR*>(1);
  errno = 0;
  EXPECT_EQ(0ul, wcstoul(nullptr, &pEnd, 10));
  EXPECT_EQ(EINVAL, errno);
  EXPECT_EQ(nullptr, pEnd);
  EXPECT_EQ(0, _wtol(nullptr));

  const WCHAR* pText = u"12";
  for (int nBase : {-1, 1, 37}) {
    errno = 0;
    EXPECT_EQ(0, wcstol(pText, &pEnd, nBase));
    EXPECT_EQ(pText, pEnd);
    EXPECT_EQ(EINVAL, errno);
  }
}

}  // namespace
