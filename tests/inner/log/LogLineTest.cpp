// The log line: time stamp, level prefix, message of at most 192 characters, CR LF.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include <windows.h>

#include "inner/MVLog.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// Matches 21 characters: 8 of time, a space, 10 of date and two spaces. The tests below put it
// before the expected rest of the line.
const char* const c_pStamp = "\\d{2}:\\d{2}:\\d{2} \\d{4}-\\d{2}-\\d{2}  ";

TEST(LogLine, NarrowErrorLineHasStampPrefixAndMessage) {
  qtest::LogCapture log;
  ASSERT_TRUE(log.IsOpen());
  MvWriteLogA(MV_LOG_ERROR, "%s::GetWidth, IsLoaded() return FALSE", "CQimba32Bitmap");

  std::string strBytes = log.Bytes();
  ASSERT_GE(strBytes.size(), 4u);
  // CR and LF as little-endian UTF-16 units. The length 4 is given because the literal holds zero
  // bytes, at which a plain C string would end.
  EXPECT_EQ(strBytes.substr(strBytes.size() - 4), std::string("\r\0\n\0", 4));
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // regex_match must cover the whole line, so text left over after the message fails too. The
  // parentheses of the message are escaped to be taken literally.
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(std::string(c_pStamp) +
                           "error: CQimba32Bitmap::GetWidth, IsLoaded\\(\\) return FALSE")))
      << lines[0];
}

TEST(LogLine, StampIsTheLocalTime) {
  qtest::LogCapture log;
  SYSTEMTIME before, after;
  // The clock is read on both sides of the write, since a second may pass in between; the stamp
  // must equal one of the two readings.
  GetLocalTime(&before);
  MvWriteLogW(MV_LOG_INFO, TEXT("tick"));
  GetLocalTime(&after);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  char szBefore[64], szAfter[64];
  snprintf(szBefore, sizeof(szBefore), "%02d:%02d:%02d %04d-%02d-%02d  ", before.wHour,
           before.wMinute, before.wSecond, before.wYear, before.wMonth, before.wDay);
  snprintf(szAfter, sizeof(szAfter), "%02d:%02d:%02d %04d-%02d-%02d  ", after.wHour, after.wMinute,
           after.wSecond, after.wYear, after.wMonth, after.wDay);
  // 21 is the length of the stamp with its two closing spaces, the same text the two format
  // strings produce.
  std::string strStamp = lines[0].substr(0, 21);
  EXPECT_TRUE(strStamp == szBefore || strStamp == szAfter) << strStamp;
}

struct LevelCase {
  int nLevel;
  // Expected text between stamp and message, with its colon and space. It is pasted into a regular
  // expression, so special characters would need escaping.
  const char* pPrefix;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.nLevel; }

class LogLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(LogLevel, WideAndNarrowLinesCarryTheLevelPrefix) {
  qtest::LogCapture log;
  // U+00E9 checks that wide text survives: the capture gives lines back as UTF-8, where this
  // character is the two bytes C3 A9.
  MvWriteLogW(GetParam().nLevel, TEXT("%s=%d"), TEXT("wide \x00e9"), 7);
  MvWriteLogA(GetParam().nLevel, "%s=%d", "narrow", 8);
  auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(std::string(c_pStamp) + GetParam().pPrefix +
                                                    "wide \xc3\xa9=7")))
      << lines[0];
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(std::string(c_pStamp) + GetParam().pPrefix + "narrow=8")))
      << lines[1];
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevel,
                         testing::Values(LevelCase{MV_LOG_INFO, "info: "},
                                         LevelCase{MV_LOG_WARNING, "warning: "},
                                         LevelCase{MV_LOG_ERROR, "error: "}));

struct LengthCase {
  size_t nLength;
  // False means that neither the narrow nor the wide message of this length may reach the file.
  bool bWritten;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.nLength << " characters"; }

class LogMessageLength : public testing::TestWithParam<LengthCase> {};

// Both writers get the same length, so the limit is shown to count characters and not bytes: 192
// wide characters still pass.
TEST_P(LogMessageLength, LongerThan192OrEmptyIsDroppedWhole) {
  qtest::LogCapture log;
  std::string strNarrow(GetParam().nLength, 'n');
  std::u16string strWide(GetParam().nLength, u'w');
  MvWriteLogA(MV_LOG_ERROR, "%s", strNarrow.c_str());
  MvWriteLogW(MV_LOG_ERROR, TEXT("%s"), strWide.c_str());

  auto messages = log.Messages();
  if (!GetParam().bWritten) {
    EXPECT_TRUE(messages.empty());
    // Only the byte-order mark is left, so a dropped message leaves no stamp or line end behind
    // either.
    EXPECT_EQ(log.Bytes(), std::string("\xFF\xFE"));
    return;
  }
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], strNarrow);
  EXPECT_EQ(messages[1], std::string(GetParam().nLength, 'w'));
}

// 192 and 193 are the two sides of the limit. A message that is too long is not shortened to fit.
INSTANTIATE_TEST_SUITE_P(Lengths, LogMessageLength,
                         testing::Values(LengthCase{0, false}, LengthCase{1, true},
                                         LengthCase{191, true}, LengthCase{192, true},
                                         LengthCase{193, false}, LengthCase{400, false}));

TEST(LogLine, BadLevelAssertsAndWritesTheLineWithoutPrefix) {
  for (int nLevel : {0, 4}) {
    // A new capture and catcher for each level keep the expected counts at one; shared ones would
    // add up over the passes.
    qtest::LogCapture log;
    qtest::BreakCatcher breaks;
    // The assertion text goes to stderr, which is captured around this one call and released
    // before the checks print anything.
    testing::internal::CaptureStderr();
    MvWriteLogA(nLevel, "odd level %d", nLevel);
    std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(breaks.Count(), 1) << nLevel;
    EXPECT_NE(strErr.find("*** ASSERTION FAILED in "), std::string::npos);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(std::string(c_pStamp) + "odd level \\d")))
        << lines[0];
  }
}

TEST(LogLine, ClosedLogDropsLines) {
  qtest::LogCapture log;
  MvWriteLogA(MV_LOG_ERROR, "kept");
  MvCloseLogFile();
  MvWriteLogA(MV_LOG_ERROR, "dropped");
  // Messages can still be read after the log is closed, and the line written after the close is
  // missing.
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"kept"});
}

}  // namespace
