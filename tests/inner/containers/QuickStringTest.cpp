/*
 * Follows a string that keeps short text in a buffer inside the object and longer text in a heap
 * copy. The tests move it back and forth across that limit, feed it pointers into its own text,
 * copy it, and pass null. Text supplies the contents and QuickStringProbe tells which storage is
 * in use.
 */
#include "inner/QuickString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// The text is inline exactly when GetString returns the address of the member buffer.
template <int N>
class QuickStringProbe : public CQuickString<N> {
 public:
  bool IsInline() const { return this->GetString() == this->m_szBuffer; }
};

// Runs through a to z and repeats, so text copied from a wrong offset does not compare equal.
std::u16string Text(size_t nLength) {
  std::u16string s;
  for (size_t i = 0; i < nLength; i++) s.push_back(u'a' + (char16_t)(i % 26));
  return s;
}

}  // namespace

TEST(QuickString, StartsEmptyAndInline) {
  QuickStringProbe<16> str;
  EXPECT_TRUE(str.IsInline());
  EXPECT_EQ(std::u16string(), str.GetString());
}

TEST(QuickString, SwitchesBetweenInlineBufferAndHeapCopy) {
  QuickStringProbe<16> str;
  // 15 code units and the terminator fill the 16-unit buffer exactly.
  std::u16string fits = Text(15);
  EXPECT_TRUE(str.SetString(fits.c_str()));
  EXPECT_TRUE(str.IsInline());
  EXPECT_EQ(fits, str.GetString());

  std::u16string longer = Text(16);  // 17 code units with the terminator
  EXPECT_TRUE(str.SetString(longer.c_str()));
  EXPECT_FALSE(str.IsInline());
  EXPECT_EQ(longer, str.GetString());

  std::u16string longest = Text(300);
  EXPECT_TRUE(str.SetString(longest.c_str()));
  EXPECT_EQ(longest, str.GetString());

  EXPECT_TRUE(str.SetString(TEXT("short")));
  EXPECT_TRUE(str.IsInline());
  EXPECT_EQ(std::u16string(u"short"), str.GetString());

  str.SetString(longer.c_str());
  str.Clear();
  EXPECT_TRUE(str.IsInline());
  EXPECT_EQ(std::u16string(), str.GetString());
}

TEST(QuickString, SetFromItsOwnTextIsSafe) {
  QuickStringProbe<32> str;
  std::u16string longer = Text(40);
  str.SetString(longer.c_str());
  // The source is the block about to be replaced, so it has to be copied before that block is
  // released.
  EXPECT_TRUE(str.SetString(str.GetString()));  // the heap copy it replaces
  EXPECT_EQ(longer, str.GetString());
  // 20 of the 40 units remain and fit the 32-unit buffer, but they still have to be read before
  // the heap copy goes.
  EXPECT_TRUE(str.SetString(str.GetString() + 20));  // from the old copy into the buffer
  EXPECT_TRUE(str.IsInline());
  EXPECT_EQ(longer.substr(20), str.GetString());
  // Source and destination are the same buffer five units apart, so the copy must tolerate
  // overlap. 15 units remain.
  EXPECT_TRUE(str.SetString(str.GetString() + 5));  // overlapping, inline
  EXPECT_EQ(longer.substr(25), str.GetString());
}

TEST(QuickString, CopiesOwnTheirText) {
  QuickStringProbe<16> a;
  std::u16string longer = Text(20);
  a.SetString(longer.c_str());
  CQuickString<16> b(a);
  CQuickString<16> c;
  c = a;
  // A copy that shared the heap pointer would change or dangle here.
  a.SetString(TEXT("x"));
  EXPECT_EQ(longer, b.GetString());
  EXPECT_EQ(longer, c.GetString());
  EXPECT_NE(b.GetString(), c.GetString());
}

TEST(QuickString, NullIsAProgrammingErrorAndKeepsTheText) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  CQuickString<16> str;
  str.SetString(TEXT("kept"));
  EXPECT_FALSE(str.SetString(NULL));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ((std::vector<std::string>{"CQuickString::SetString,check(NULL != pString)fail"}),
            log.Messages());
  EXPECT_EQ(std::u16string(u"kept"), str.GetString());
}
