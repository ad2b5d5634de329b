/*
 * Checks how Windows-style paths become Linux paths, first through qhost::to_host_path directly
 * and then through the file calls that take a path. The direct tests cover the mapping and its
 * length limit; the others show that the calls apply the same limit and reach the expected host
 * files.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"
#include "qhost/hostctl.h"

namespace {

TEST(HostPath, MapsWindowsFormToLinux) {
  struct Case {
    const WCHAR* pPath;
    const char* pExpected;
  };
  // A drive prefix is dropped only if it is a letter, so "1:" stays. Without a separator after the
  // colon the result is relative: "C:a\b" gives "a/b", and "C:" alone gives ".". Other characters
  // become UTF-8, as U+00E9 turns into the bytes C3 A9.
  const Case kCases[] = {
      {u"C:\\x\\y.txt", "/x/y.txt"},
      {u"c:/x", "/x"},
      {u"\\Windows\\app\\", "/Windows/app/"},
      {u"/work/x", "/work/x"},
      {u"a\\b/c", "a/b/c"},
      {u"C:a\\b", "a/b"},
      {u"C:", "."},
      {u"\\\\server\\share", "//server/share"},
      {u"1:\\x", "1:/x"},
      {u"\\caf\u00E9", "/caf\xC3\xA9"},
  };
  for (const Case& c : kCases) {
    std::string host;
    EXPECT_TRUE(qhost::to_host_path(c.pPath, host)) << c.pExpected;
    EXPECT_EQ(c.pExpected, host);
  }
}

TEST(HostPath, RefusesNullEmptyAndTooLong) {
  // Starts non-empty to show that a refused path clears the output.
  std::string host = "stale";
  SetLastError(0);
  EXPECT_FALSE(qhost::to_host_path(nullptr, host));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_TRUE(host.empty());
  EXPECT_FALSE(qhost::to_host_path(u"", host));
  EXPECT_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND), GetLastError());

  // 1 + 258 = 259 units is the longest path accepted; one more is refused, as 260 units and a
  // terminator exceed MAX_PATH.
  std::u16string path259 = u"\\" + std::u16string(258, u'a');
  EXPECT_TRUE(qhost::to_host_path(path259.c_str(), host));
  EXPECT_EQ(259u, host.size());
  std::u16string path260 = path259 + u"b";
  EXPECT_FALSE(qhost::to_host_path(path260.c_str(), host));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE), GetLastError());
}

TEST(HostPath, EveryPathCallRefuses260Units) {
  // The prefix takes 5 units, which leaves a name of 255, the longest that common Linux file
  // systems take. The refusal therefore comes from the total length.
  std::u16string path = u"\\tmp\\" + std::u16string(260 - 5, u'x');
  ASSERT_EQ(260u, path.size());
  // Clears the code after checking it, so the next call has to set its own.
  auto expect_refused = [](const char* pCall) {
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE), GetLastError()) << pCall;
    SetLastError(0);
  };
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  expect_refused("CreateFileW");
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(path.c_str()));
  expect_refused("GetFileAttributesW");
  EXPECT_FALSE(CreateDirectoryW(path.c_str(), nullptr));
  expect_refused("CreateDirectoryW");
  EXPECT_FALSE(RemoveDirectoryW(path.c_str()));
  expect_refused("RemoveDirectoryW");
  EXPECT_FALSE(DeleteFileW(path.c_str()));
  expect_refused("DeleteFileW");
}

TEST(HostPath, BothSeparatorsAndDrivesReachTheSameFile) {
  qtest::ScratchDir dir;
  std::u16string base = dir.WinPath();
  // Created with a drive letter and a forward slash, then queried below with neither.
  HANDLE h = CreateFileW((u"C:" + base + u"/mixed.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD n;
  WriteFile(h, "ok", 2, &n, nullptr);
  CloseHandle(h);
  EXPECT_EQ("ok", qtest::ReadHostFile(dir.Host("mixed.txt")));
  EXPECT_EQ(FILE_ATTRIBUTE_ARCHIVE, GetFileAttributesW((base + u"\\mixed.txt").c_str()));
}

TEST(HostPath, RelativePathsStayRelativeToTheWorkingDirectory) {
  qtest::ScratchDir dir;
  char szOld[4096];
  ASSERT_NE(nullptr, getcwd(szOld, sizeof(szOld)));
  // The working directory belongs to the whole process. Up to the chdir back, the checks are
  // EXPECTs, which do not leave the test early and skip the restore.
  ASSERT_EQ(0, chdir(dir.HostPath().c_str()));
  EXPECT_TRUE(CreateDirectoryW(u"sub", nullptr));
  HANDLE h = CreateFileW(u"sub\\rel.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
  ASSERT_EQ(0, chdir(szOld));
  EXPECT_EQ(0, access(dir.Host("sub/rel.txt").c_str(), F_OK));
}

}  // namespace
