/*
 * Checks GetModuleFileNameW and GetModuleHandleW against the path the kernel gives for the running
 * program. ExpectedModulePath supplies that reference, and the tests compare full, truncated and
 * refused results with it.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <string>

#include "qhost/hostctl.h"

namespace {

std::u16string ExpectedModulePath() {
  char sz[4096];
  ssize_t n = readlink("/proc/self/exe", sz, sizeof(sz) - 1);
  // readlink writes no terminator and returns -1 on failure. The byte held back above leaves room
  // for the terminator, and a failure gives an empty path.
  sz[n < 0 ? 0 : n] = 0;
  std::u16string path = qhost::utf8_to_utf16(sz);
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
  return path;
}

TEST(Module, FileNameIsTheExecutableInWindowsForm) {
  std::u16string expected = ExpectedModulePath();
  // Keeps the path and its terminator inside MAX_PATH, so the call below cannot truncate.
  ASSERT_LT(expected.size(), 259u) << "the build directory is too deep for this test";
  WCHAR sz[MAX_PATH];
  SetLastError(12345);
  DWORD n = GetModuleFileNameW(nullptr, sz, MAX_PATH);
  EXPECT_EQ(expected.size(), n);
  EXPECT_EQ(expected, std::u16string(sz));
  EXPECT_EQ(u'\\', sz[0]);
  EXPECT_EQ(nullptr, wcschr(sz, u'/'));
  EXPECT_EQ(n, GetModuleFileNameW(GetModuleHandleW(nullptr), sz, MAX_PATH));
}

TEST(Module, TruncatesLikeWin32) {
  std::u16string expected = ExpectedModulePath();
  DWORD nLength = static_cast<DWORD>(expected.size());
  WCHAR sz[MAX_PATH + 2];
  // Even nLength is one unit short, since the terminator needs a place: the call stores nSize - 1
  // characters and a null, and returns nSize. For a size of 1 that is just the null.
  for (DWORD nSize : {nLength, nLength - 5, DWORD(1)}) {
    for (WCHAR& c : sz) c = u'#';
    SetLastError(0);
    EXPECT_EQ(nSize, GetModuleFileNameW(nullptr, sz, nSize)) << nSize;
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(expected.substr(0, nSize - 1), std::u16string(sz)) << nSize;
    EXPECT_EQ(u'#', sz[nSize]) << "nothing is written past nSize";
  }
  EXPECT_EQ(nLength, GetModuleFileNameW(nullptr, sz, nLength + 1)) << "room for the terminator is enough";
}

TEST(Module, BadArguments) {
  WCHAR sz[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(0u, GetModuleFileNameW(nullptr, sz, 0));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // With a size of 0 not even a terminator is written.
  EXPECT_EQ(u'#', sz[0]);
  EXPECT_EQ(0u, GetModuleFileNameW(nullptr, nullptr, 260));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  int nNotAModule = 0;
  EXPECT_EQ(0u, GetModuleFileNameW(reinterpret_cast<HMODULE>(&nNotAModule), sz, 4));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
}

TEST(Module, HandleByName) {
  std::u16string path = ExpectedModulePath();
  // The handle is looked up by the bare file name, without its folder.
  std::u16string name = path.substr(path.find_last_of(u'\\') + 1);
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleW(name.c_str()));
  EXPECT_EQ(nullptr, GetModuleHandleW(u"QimbaDll.dll"));
  EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), GetLastError());
}

}  // namespace
