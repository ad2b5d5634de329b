// Path helpers: the executable's directory, resolving relative paths, cutting
// a file name off, creating directories; no input overflows a 260-unit buffer.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <windows.h>

#include "inner/MVPath.h"
#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

// Expected and actual paths are compared as UTF-8 so that a failed check prints readable text.
// Callers also pass char16_t pointers, which convert to a temporary std::u16string, so a null
// pointer must not be given.
std::string Utf8(const std::u16string& str) { return qhost::utf16_to_utf8(str.c_str()); }

TEST(ExePath, IsTheModuleDirectoryWithSeparator) {
  WCHAR szModule[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, szModule, MAX_PATH);
  ASSERT_GT(n, 0u);
  // The returned length excludes the terminator, so the string holds the path alone.
  std::u16string strModule(szModule, n);
  WCHAR szDir[MAX_PATH];
  MvGetExePath(szDir);
  std::u16string strDir(szDir);
  // This has to stop the test, because back() on an empty string is undefined.
  ASSERT_FALSE(strDir.empty());
  EXPECT_TRUE(MvIsPathSeparator(strDir.back()));
  EXPECT_EQ(strModule.substr(0, strDir.size()), strDir);
  // With the directory cut off, only the bare file name may remain, which proves the cut was made
  // at the last separator.
  EXPECT_EQ(Utf8(strModule.substr(strDir.size())), qtest::ExecutableName());
}

// Plain pointers are enough here because the cases use string literals, which live as long as the
// program.
struct RealPathCase {
  const char16_t* pInput;
  const char16_t* pBase;
  const char16_t* pResult;
};

// Googletest finds this by argument-dependent lookup and uses it to describe the parameter, so it
// must stay in the namespace of the struct.
void PrintTo(const RealPathCase& c, std::ostream* os) {
  *os << "\"" << Utf8(c.pInput) << "\" in \"" << Utf8(c.pBase) << "\"";
}

class RealPath : public testing::TestWithParam<RealPathCase> {};

TEST_P(RealPath, Resolves) {
  WCHAR szResult[MAX_PATH];
  MvGetRealPath(szResult, GetParam().pInput, GetParam().pBase);
  EXPECT_EQ(Utf8(szResult), Utf8(GetParam().pResult)) << Utf8(GetParam().pInput);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealPath,
    testing::Values(
        RealPathCase{u"C:\\x", u"\\d\\", u"C:\\x"},
        RealPathCase{u"\\x\\y", u"\\d\\", u"\\x\\y"},
        // On this host a path starting with a slash is absolute too.
        RealPathCase{u"/x/y", u"\\d\\", u"/x/y"},
        RealPathCase{u".", u"\\d\\", u"\\d\\"},
        RealPathCase{u"", u"\\d\\", u"\\d\\"},
        RealPathCase{u"\\", u"\\d\\", u"\\"},
        RealPathCase{u"/", u"\\d\\", u"/"},
        RealPathCase{u"a", u"\\d\\", u"\\d\\a"},
        RealPathCase{u"a\\..\\b", u"\\d\\", u"\\d\\b"},
        RealPathCase{u"..\\res\\.\\skin\\a.bmp", u"\\Windows\\app\\", u"\\Windows\\res\\skin\\a.bmp"},
        RealPathCase{u"../res/./skin/a.bmp", u"\\Windows\\app\\", u"\\Windows\\res\\skin\\a.bmp"},
        RealPathCase{u"..\\..\\..\\x", u"\\a\\", u"\\x"},
        RealPathCase{u"a\\..", u"\\d\\", u"\\d\\a\\.."},
        RealPathCase{u"a\\\\b", u"\\d\\", u"\\d\\a\\\\b"},
        RealPathCase{u"skin\\", u"\\d\\", u"\\d\\skin\\"}));

TEST(RealPath, NullBaseIsTheExecutablesDirectory) {
  WCHAR szExeDir[MAX_PATH];
  MvGetExePath(szExeDir);
  WCHAR szResult[MAX_PATH];
  MvGetRealPath(szResult, TEXT("res\\a.bmp"), NULL);
  EXPECT_EQ(Utf8(szResult), Utf8(szExeDir) + "res\\a.bmp");
}

// The result, at 7 units, is longer than the 6-unit input it overwrites, so the input must not be
// lost while the base is put in front of it.
TEST(RealPath, ResultMayBeTheInputBuffer) {
  WCHAR szPath[MAX_PATH] = u"x\\..\\y";
  MvGetRealPath(szPath, szPath, TEXT("\\base\\"));
  EXPECT_EQ(Utf8(szPath), "\\base\\y");
}

// These cases own their strings because the long ones are built at run time.
struct TooLongCase {
  std::u16string strInput;
  std::u16string strBase;
};

void PrintTo(const TooLongCase& c, std::ostream* os) {
  *os << c.strInput.size() << " units in " << c.strBase.size();
}

class RealPathTooLong : public testing::TestWithParam<TooLongCase> {};

TEST_P(RealPathTooLong, IsRefusedWithAnEmptyResult) {
  // The 8 extra units are guards: the function may use the first 260, and the fill character must
  // survive in the rest.
  WCHAR szResult[MAX_PATH + 8];
  for (WCHAR& c : szResult) c = u'#';
  MvGetRealPath(szResult, GetParam().strInput.c_str(), GetParam().strBase.c_str());
  EXPECT_EQ(szResult[0], 0);
  for (size_t i = MAX_PATH; i < MAX_PATH + 8; ++i) EXPECT_EQ(szResult[i], u'#');
}

// Each case needs more than 260 units with the terminator. The second joins 10 units of base to
// 250 of input, which makes 261 with the terminator; in the fourth the base alone is too long.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealPathTooLong,
    testing::Values(TooLongCase{u"\\" + std::u16string(259, u'a'), u"\\d\\"},
                    TooLongCase{std::u16string(250, u'a'), u"\\dir\\base\\"},
                    TooLongCase{u"x", u"\\" + std::u16string(258, u'b') + u"\\"},
                    TooLongCase{u"", u"\\" + std::u16string(300, u'b') + u"\\"},
                    TooLongCase{std::u16string(200, u'a') + u"\\" + std::u16string(60, u'c'), u"\\"}));

TEST(RealPath, LongestThatFitsIsKept) {
  // 1 + 258 units and the terminator fill the 260-unit buffer exactly.
  std::u16string strInput = u"\\" + std::u16string(258, u'a');
  WCHAR szResult[MAX_PATH];
  MvGetRealPath(szResult, strInput.c_str(), TEXT("\\d\\"));
  EXPECT_EQ(std::u16string(szResult), strInput);
}

struct DirCase {
  const char16_t* pPath;
  BOOL bResult;
  const char16_t* pDir;
};

void PrintTo(const DirCase& c, std::ostream* os) { *os << "\"" << Utf8(c.pPath) << "\""; }

class DirFromFile : public testing::TestWithParam<DirCase> {};

TEST_P(DirFromFile, CutsAfterTheLastSeparator) {
  WCHAR szPath[MAX_PATH];
  // The function cuts the path in place, so it gets a writable copy of the literal.
  wcscpy(szPath, GetParam().pPath);
  EXPECT_EQ(MvGetDirPathFromFilePath(szPath), GetParam().bResult);
  EXPECT_EQ(Utf8(szPath), Utf8(GetParam().pDir));
}

// Both kinds of slash count as separators. Without any separator the result is FALSE and the text
// stays as it was.
INSTANTIATE_TEST_SUITE_P(Cases, DirFromFile,
                         testing::Values(DirCase{u"\\a\\b\\c.xml", TRUE, u"\\a\\b\\"},
                                         DirCase{u"\\a/b/c.xml", TRUE, u"\\a/b/"},
                                         DirCase{u"\\a\\b\\", TRUE, u"\\a\\b\\"},
                                         DirCase{u"c.xml", FALSE, u"c.xml"},
                                         DirCase{u"", FALSE, u""}));

TEST(DirFromFile, NullIsChecked) {
  qtest::LogCapture log;
  qtest::BreakCatcher breaks;
  // The captured text is dropped below; capturing keeps the expected failure out of the test
  // output.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(MvGetDirPathFromFilePath(NULL));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_EQ(log.Messages(),
            std::vector<std::string>{"MvGetDirPathFromFilePath,check(NULL != pFilePath)fail"});
}

TEST(MakeDir, CreatesEveryMissingLevel) {
  qtest::ScratchDir dir;
  std::u16string strPath = dir.Win(u"one/two\\three");
  EXPECT_TRUE(MvMakeDir(strPath.c_str()));
  EXPECT_TRUE(qtest::HostFileExists(dir.Host("one/two/three")));
  // Directories that already exist count as success, with or without a trailing separator.
  EXPECT_TRUE(MvMakeDir(strPath.c_str()));
  EXPECT_TRUE(MvMakeDir((strPath + u"\\").c_str()));
  EXPECT_TRUE(MvMakeDir(dir.WinPath().c_str()));
}

TEST(MakeDir, FileInTheWayFails) {
  qtest::ScratchDir dir;
  // The temporary stream closes at the end of this statement, so the file exists before the calls
  // below.
  std::ofstream(dir.Host("file")) << "x";
  EXPECT_FALSE(MvMakeDir(dir.Win(u"file").c_str()));
  // Here the file stands where a parent directory is needed.
  EXPECT_FALSE(MvMakeDir(dir.Win(u"file\\sub").c_str()));
}

TEST(MakeDir, PathThatWouldNotFitIsRefused) {
  qtest::ScratchDir dir;
  std::u16string strPath = dir.Win(std::u16string(300, u'd'));
  EXPECT_FALSE(MvMakeDir(strPath.c_str()));
}

}  // namespace
