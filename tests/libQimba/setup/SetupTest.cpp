// Set-up functions: version, the unbounded rectangle, directories, the pack
// password, the log file and the argument checks.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "QimbaSetup.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVLog.h"
#include "inner/MVPath.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// Tests the set-up functions and the CMvGlobalData behind them. The directory rules are checked on
// objects local to a test, while QimbaInit, the password and the log file act on process-wide
// state that later tests in the same run still see. BreakCatcher counts the programming errors
// that bad arguments raise. ExeDir gives the executable's directory, closing separator included,
// as the base for the paths expected from relative input.
std::u16string ExeDir() {
  WCHAR szExeDir[MAX_PATH];
  MvGetExePath(szExeDir);
  return szExeDir;
}

}  // namespace

TEST(Setup, VersionStringIsTwoZeroZeroZero) {
  // Starts with other text, so the comparison proves that the function wrote and closed the
  // string. The version takes 8 of the 16 units, zero included.
  WCHAR szVersion[16] = {'x', 0};
  QimbaGetVerString(szVersion);
  EXPECT_EQ(std::u16string(u"2.0.0.0"), szVersion);

  qtest::BreakCatcher breaks;
  QimbaGetVerString(NULL);
  EXPECT_EQ(1, breaks.Count());
}

struct RectCase {
  RECT rc;
  BOOL bLarge;
};

// One row has the four exact limits, and four rows miss by 1 on a single side, so a comparison
// that skips a side fails.
class SetupRectLarge : public ::testing::TestWithParam<RectCase> {};

TEST_P(SetupRectLarge, OnlyTheUnboundedRectangle) {
  RECT rc = GetParam().rc;
  EXPECT_EQ(GetParam().bLarge, QimbaIsRectLarge(&rc));
}

INSTANTIATE_TEST_SUITE_P(Rects, SetupRectLarge,
                         ::testing::Values(RectCase{{-65535, -65535, 65535, 65535}, TRUE},
                                           RectCase{{-65534, -65535, 65535, 65535}, FALSE},
                                           RectCase{{-65535, -65534, 65535, 65535}, FALSE},
                                           RectCase{{-65535, -65535, 65534, 65535}, FALSE},
                                           RectCase{{-65535, -65535, 65535, 65534}, FALSE},
                                           RectCase{{0, 0, 0, 0}, FALSE}));

TEST(Setup, RectLargeOfNullIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(QimbaIsRectLarge(NULL));
  EXPECT_EQ(1, breaks.Count());
}

struct DirCase {
  const char16_t* input;
  const char16_t* expected;  // "~" stands for the executable's directory
};

class SetupResDir : public ::testing::TestWithParam<DirCase> {};

// A path that starts with a slash, a backslash or a drive is kept as written; others are joined to
// the executable's directory, with dots resolved and slashes turned into backslashes. The closing
// backslash is added only if no separator ends the path, so /home/me/skin/ stays unchanged.
TEST_P(SetupResDir, StoresAnAbsoluteDirectoryEndingWithASeparator) {
  CMvGlobalData data;
  ASSERT_TRUE(data.SetResDir(GetParam().input));
  std::u16string expected = GetParam().expected;
  if (!expected.empty() && expected[0] == u'~') expected = ExeDir() + expected.substr(1);
  EXPECT_EQ(expected, data.GetResDir());
  EXPECT_EQ(std::u16string(), data.GetWndDir());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SetupResDir,
    ::testing::Values(DirCase{u"res", u"~res\\"}, DirCase{u"res\\", u"~res\\"},
                      DirCase{u"\\Storage\\ui\\", u"\\Storage\\ui\\"},
                      DirCase{u"\\Storage\\ui", u"\\Storage\\ui\\"},
                      DirCase{u"/home/me/skin", u"/home/me/skin\\"},
                      DirCase{u"/home/me/skin/", u"/home/me/skin/"},
                      DirCase{u"C:\\skin", u"C:\\skin\\"}, DirCase{u".", u"~"},
                      DirCase{u"a\\..\\b", u"~b\\"}, DirCase{u"skins/blue", u"~skins\\blue\\"}));

// The real path must fit 259 code units with its closing separator.
TEST(Setup, TooLongDirectoryIsRefusedAndKeepsTheOldOne) {
  qtest::LogCapture log;
  CMvGlobalData data;
  // A known value, so that the refusals below can be seen to leave it alone.
  ASSERT_TRUE(data.SetWndDir(u"\\ok\\"));
  std::u16string tooLong = u"\\" + std::u16string(258, u'd');  // 259 units, no room for '\'
  EXPECT_FALSE(data.SetWndDir(tooLong.c_str()));
  EXPECT_FALSE(data.SetWndDir((std::u16string(300, u'r')).c_str()));
  EXPECT_EQ(std::u16string(u"\\ok\\"), data.GetWndDir());
  // One message for each refused directory.
  EXPECT_EQ(2u, log.Messages().size());
  EXPECT_TRUE(log.Contains("CMvGlobalData::SetWndDir, the directory is too long"));

  std::u16string longest = u"\\" + std::u16string(257, u'd');  // 258 units + '\' = 259
  // The longest that fits: 259 units and the closing zero fill the 260 of MAX_PATH.
  EXPECT_TRUE(data.SetWndDir(longest.c_str()));
  EXPECT_EQ(longest + u"\\", data.GetWndDir());
}

TEST(Setup, NullDirectoriesAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  CMvGlobalData data;
  EXPECT_FALSE(data.SetWndDir(NULL));
  EXPECT_FALSE(data.SetResDir(NULL));
  EXPECT_EQ(2, breaks.Count());
}

TEST(Setup, InitStoresHandleAndDirectories) {
  HINSTANCE hInstance = GetModuleHandleW(NULL);
  // Returns TRUE whether or not lang.txt loads. The window directory is relative and gets the
  // executable's directory, while the resource directory starts with a backslash and is kept.
  ASSERT_TRUE(QimbaInit(hInstance, u"wnd", u"\\res\\skin", u"lang.txt", FALSE));
  EXPECT_EQ(hInstance, QimbaGetInstanceHandle());
  EXPECT_EQ(ExeDir() + u"wnd\\", QimbaGetWndDir());
  EXPECT_EQ(std::u16string(u"\\res\\skin\\"),
            MvGetGVar()->GetGlobalData()->GetResDir());

  // The directory changes even though it holds no colour table to reload,
  // and a language file that is not there is reported.
  EXPECT_FALSE(QimbaChangeResDir(u"other"));
  EXPECT_EQ(ExeDir() + u"other\\", MvGetGVar()->GetGlobalData()->GetResDir());
  EXPECT_FALSE(QimbAChangeLanguage(u"lang2.txt", TRUE));
}

TEST(Setup, NullArgumentsAreRefused) {
  qtest::BreakCatcher breaks;
  HINSTANCE hInstance = GetModuleHandleW(NULL);
  EXPECT_FALSE(QimbaInit(NULL, u"w", u"r", u"l", FALSE));
  EXPECT_FALSE(QimbaInit(hInstance, NULL, u"r", u"l", FALSE));
  EXPECT_FALSE(QimbaInit(hInstance, u"w", NULL, u"l", FALSE));
  EXPECT_FALSE(QimbaInit(hInstance, u"w", u"r", NULL, FALSE));
  EXPECT_FALSE(QimbaChangeResDir(NULL));
  EXPECT_FALSE(QimbAChangeLanguage(NULL, FALSE));
  // Each call has a single null argument, so each check is proved by itself: four in QimbaInit and
  // one in each of the two change functions.
  EXPECT_EQ(6, breaks.Count());
}

TEST(Setup, InstanceHandleBeforeInitIsAProgrammingError) {
  // An earlier test may have stored a handle through QimbaInit; clearing it makes the result
  // independent of the order of tests.
  MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
  qtest::BreakCatcher breaks;
  EXPECT_EQ(NULL, QimbaGetInstanceHandle());
  EXPECT_EQ(1, breaks.Count());
}

TEST(Setup, PackPasswordIsACopy) {
  std::u16string password = u"first";
  QimbaSetPackPassword(password.c_str());
  // If just the pointer were kept, the getter would now give Xirst.
  password[0] = u'X';
  EXPECT_EQ(std::u16string(u"first"), QimbaGetPackPassword());
  QimbaSetPackPassword(u"");
  EXPECT_EQ(std::u16string(), QimbaGetPackPassword());
  // Null is distinct from an empty password: the getter gives NULL back, not an empty string. It
  // also leaves no password set for later tests.
  QimbaSetPackPassword(NULL);
  EXPECT_EQ(NULL, QimbaGetPackPassword());
}

TEST(Setup, SetLogFileIgnoresNullOrZero) {
  EXPECT_EQ(0, QimbaSetLogFile(NULL, 1000));
  // The path is usable here and the size is at fault; the call above has it the other way round.
  EXPECT_EQ(0, QimbaSetLogFile(u"\\tmp\\", 0));
}

TEST(Setup, SetLogFileMovesTheLog) {
  qtest::ScratchDir dir;
  ASSERT_TRUE(QimbaSetLogFile(dir.WinPath().c_str(), 4096));
  MvWriteLogW(MV_LOG_ERROR, TEXT("moved here"));
  // Read while the log is still open, so the message must have reached the file by the time
  // MvWriteLogW returned.
  std::string bytes = qtest::ReadHostFile(dir.Host(qtest::ExecutableName() + ".qimbalog"));
  // Closes the log before dir, where the file lies, goes out of scope.
  MvCloseLogFile();
  // The log is UTF-16, so the five letters of moved take 10 bytes. The length is given because a
  // plain literal would end at the first zero byte and match a lone m.
  EXPECT_NE(std::string::npos, bytes.find(std::string("m\0o\0v\0e\0d\0", 10)));
}
