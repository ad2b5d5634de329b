// The log file: where it lies, its byte-order mark, appending, the size limit
// and its trim, and the lock against a second writer.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <windows.h>

#include "inner/MVGVar.h"
#include "inner/MVLog.h"
#include "inner/MVWriteLogFile.h"
#include "qhost/hostctl.h"
#include "support/LogCapture.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

CMvWriteLogFile* LogFile() { return MvGetGVar()->GetWriteLogFile(); }

std::string Utf8(const WCHAR* p) { return qhost::utf16_to_utf8(p); }

// "hh:mm:ss yyyy-mm-dd  error: " and CR LF around the message: 30 units.
const size_t c_nLineOverhead = 30;

void WriteMessageOfLength(size_t nLength) {
  std::string str(nLength, 'x');
  MvWriteLogA(MV_LOG_ERROR, "%s", str.c_str());
}

TEST(LogFile, DefaultLogLiesBesideTheExecutable) {
  WCHAR szExe[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, szExe, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::string strExpected = Utf8(szExe) + ".qimbalog";
  // Another test process may hold the file already; the path is set either way.
  LogFile()->OpenDefaultLogFile();
  EXPECT_EQ(Utf8(LogFile()->GetLogFilePath()), strExpected);
  EXPECT_EQ(LogFile()->GetMaxLogFileSize(), 512000u);

  std::string strHost = strExpected;
  for (char& c : strHost) {
    if (c == '\\') c = '/';
  }
  EXPECT_TRUE(qtest::HostFileExists(strHost));
  MvCloseLogFile();
}

TEST(LogFile, NewFileStartsWithByteOrderMark) {
  qtest::LogCapture log;
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(log.Bytes(), std::string("\xFF\xFE"));
}

TEST(LogFile, ExistingFileIsAppendedTo) {
  qtest::LogCapture log;
  MvWriteLogA(MV_LOG_ERROR, "first");
  ASSERT_TRUE(MvOpenLogFile(log.Dir().WinPath().c_str(), 512000));
  MvWriteLogA(MV_LOG_ERROR, "second");
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"first", "second"}));
  std::string strBytes = log.Bytes();
  EXPECT_EQ(strBytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(strBytes.find("\xFF\xFE", 2), std::string::npos);
}

TEST(LogFile, DirectoryWithOrWithoutSeparatorGivesTheSameFile) {
  qtest::ScratchDir dir;
  std::u16string strExpected = dir.Win(qhost::utf8_to_utf16((qtest::ExecutableName() + ".qimbalog").c_str()));
  for (const std::u16string& strDir : {dir.WinPath(), dir.WinPath() + u"\\", dir.WinPath() + u"/"}) {
    ASSERT_TRUE(MvOpenLogFile(strDir.c_str(), 512000));
    std::u16string strPath = LogFile()->GetLogFilePath();
    std::u16string strWant = strExpected;
    if (strDir.back() == u'/') strWant = dir.WinPath() + u"/" + strExpected.substr(dir.WinPath().size() + 1);
    EXPECT_EQ(strPath, strWant);
  }
  MvCloseLogFile();
}

TEST(LogFile, MissingDirectoryLevelsAreCreated) {
  qtest::ScratchDir dir;
  std::u16string strDir = dir.Win(u"a\\b/c");
  ASSERT_TRUE(MvOpenLogFile(strDir.c_str(), 512000));
  MvWriteLogA(MV_LOG_ERROR, "deep");
  MvCloseLogFile();
  EXPECT_TRUE(qtest::HostFileExists(dir.Host("a/b/c/" + qtest::ExecutableName() + ".qimbalog")));
}

struct ClampCase {
  DWORD nGiven;
  DWORD nLimit;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.nGiven << " bytes"; }

class LogFileClamp : public testing::TestWithParam<ClampCase> {};

TEST_P(LogFileClamp, SizeLimitIsClamped) {
  qtest::LogCapture log(GetParam().nGiven);
  ASSERT_TRUE(log.IsOpen());
  EXPECT_EQ(LogFile()->GetMaxLogFileSize(), GetParam().nLimit);
}

INSTANTIATE_TEST_SUITE_P(Limits, LogFileClamp,
                         testing::Values(ClampCase{1, 4096}, ClampCase{100, 4096},
                                         ClampCase{4096, 4096}, ClampCase{5000, 5000},
                                         ClampCase{10240000, 10240000},
                                         ClampCase{20000000, 10240000}));

TEST(LogFile, PathThatWouldNotFitIsRefused) {
  std::u16string strDir = u"\\tmp\\" + std::u16string(250, u'd');
  EXPECT_FALSE(MvOpenLogFile(strDir.c_str(), 512000));
  EXPECT_FALSE(LogFile()->IsOpen());
  std::u16string strTooLong(300, u'd');
  EXPECT_FALSE(MvOpenLogFile(strTooLong.c_str(), 512000));
}

// The trimmed file is the mark and the newest k bytes of what the file held
// after the last write, k = size - size / 4, rounded down to even.
void ExpectTrimmedTo(const std::string& strBefore, const std::string& strAfter) {
  // The last line is whole at the end of the trimmed file.
  ASSERT_GE(strAfter.size(), 6u);
  size_t nLastStart = strAfter.rfind(std::string("\r\0\n\0", 4), strAfter.size() - 5);
  ASSERT_NE(nLastStart, std::string::npos);
  std::string strLastLine = strAfter.substr(nLastStart + 4);
  std::string strFull = strBefore + strLastLine;
  size_t nSize = strFull.size();
  size_t nKeep = (nSize - (nSize >> 2)) & ~size_t(1);
  EXPECT_EQ(strAfter.size(), nKeep + 2);
  EXPECT_EQ(strAfter.substr(0, 2), "\xFF\xFE");
  EXPECT_TRUE(strAfter.substr(2) == strFull.substr(nSize - nKeep)) << "kept part differs";
}

TEST(LogFile, TrimAtDefaultLimitLeavesMarkAndNewest384000Bytes) {
  qtest::LogCapture log(512000);
  // 1153 lines of 222 units and one of 33 bring the file to exactly 512000 bytes.
  for (int i = 0; i < 1153; ++i) WriteMessageOfLength(192);
  std::string strBefore = log.Bytes();
  ASSERT_EQ(strBefore.size(), 2 + 2 * 1153 * (c_nLineOverhead + 192));
  WriteMessageOfLength(33 - c_nLineOverhead);
  std::string strAfter = log.Bytes();
  EXPECT_EQ(strAfter.size(), 384002u);
  ExpectTrimmedTo(strBefore, strAfter);

  // The log goes on after the trim.
  MvWriteLogA(MV_LOG_ERROR, "after trim");
  EXPECT_EQ(log.Messages().back(), "after trim");
  EXPECT_EQ(log.Bytes().size(), 384002u + 2 * (c_nLineOverhead + 10));
}

TEST(LogFile, BelowTheLimitNothingIsTrimmed) {
  qtest::LogCapture log(4096);
  // 4094 bytes of lines leave the file 2 bytes short of the limit.
  for (int i = 0; i < 10; ++i) WriteMessageOfLength(170);
  WriteMessageOfLength(47 - c_nLineOverhead - 1);
  EXPECT_EQ(log.Bytes().size(), 4094u);
  EXPECT_EQ(log.Lines().size(), 11u);
}

TEST(LogFile, WriteBeyondTheLimitTrimsToThreeQuarters) {
  qtest::LogCapture log(100);  // clamped to 4096
  std::string strBefore;
  for (int i = 0; i < 100; ++i) {
    strBefore = log.Bytes();
    WriteMessageOfLength(100 + i);
    if (log.Bytes().size() < strBefore.size()) break;
  }
  std::string strAfter = log.Bytes();
  ASSERT_LT(strAfter.size(), strBefore.size());
  ExpectTrimmedTo(strBefore, strAfter);
}

// In a folder every user may write, a link another user put in place of the
// log between its close and the trim's reopen is not followed: the file it
// points at keeps its bytes, and the log stops.
TEST(LogFile, TheTrimFollowsNoLinkPlantedByAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  qtest::LogCapture log(100);  // clamped to 4096
  ASSERT_TRUE(log.IsOpen());
  const std::string strVictim = log.Dir().Host("victim");
  // Larger than the log's limit, so that a followed trim would cut it.
  const std::string strPrecious(8192, 'p');
  ASSERT_TRUE(qtest::WriteHostFile(strVictim, strPrecious));
  ASSERT_EQ(0, chmod(log.Dir().HostPath().c_str(), 01777));
  // The log file is moved aside and a stranger's link takes its place; the
  // open handle still writes the moved file until the trim reopens the path.
  ASSERT_EQ(0, rename(log.FilePath().c_str(), log.Dir().Host("moved").c_str()));
  ASSERT_EQ(0, symlink(strVictim.c_str(), log.FilePath().c_str()));
  ASSERT_EQ(0, lchown(log.FilePath().c_str(), 4321, 4321));
  for (int i = 0; i < 60; ++i) WriteMessageOfLength(100);
  EXPECT_TRUE(strPrecious == qtest::ReadHostFile(strVictim)) << "the trim wrote through the link";
  EXPECT_FALSE(LogFile()->IsOpen());
  ASSERT_EQ(0, chmod(log.Dir().HostPath().c_str(), 0700));
}

// A second process of the same program cannot open the log for writing while
// the first holds it, and runs without a log.
TEST(LogFile, SecondProcessRunsWithoutLog) {
  qtest::LogCapture log;
  ASSERT_TRUE(log.IsOpen());
  MvWriteLogA(MV_LOG_ERROR, "parent");

  std::string strEnv = "QIMBA_LOG_CHILD_DIR=" + log.Dir().HostPath();
  std::string strFilter = "--gtest_filter=LogChild.CannotOpenLogHeldByAnotherProcess";
  char* apArgs[] = {const_cast<char*>("child"), strFilter.data(), nullptr};
  std::vector<char*> env;
  for (char** p = environ; *p != nullptr; ++p) env.push_back(*p);
  env.push_back(strEnv.data());
  env.push_back(nullptr);

  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, apArgs, env.data()), 0);
  int nStatus = 0;
  ASSERT_EQ(waitpid(pid, &nStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(nStatus));
  EXPECT_EQ(WEXITSTATUS(nStatus), 0);

  EXPECT_EQ(log.Messages(), std::vector<std::string>{"parent"});
  MvWriteLogA(MV_LOG_ERROR, "parent again");
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"parent", "parent again"}));
}

// Runs only as the child of the test above.
TEST(LogChild, CannotOpenLogHeldByAnotherProcess) {
  const char* pDir = getenv("QIMBA_LOG_CHILD_DIR");
  if (pDir == nullptr) GTEST_SKIP() << "runs as the child of SecondProcessRunsWithoutLog";
  std::u16string strDir = qtest::ToWinPath(pDir);
  EXPECT_FALSE(MvOpenLogFile(strDir.c_str(), 512000));
  EXPECT_FALSE(LogFile()->IsOpen());
  MvWriteLogA(MV_LOG_ERROR, "child");
}

}  // namespace
