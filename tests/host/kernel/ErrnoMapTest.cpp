#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>

// The kernel's internal errno table; the calls' own tests reach most entries
// through real files, this covers those a test cannot provoke (a full disk).
#include "../../../host/kernel/errno_map.h"

namespace {

TEST(ErrnoMap, Win32Codes) {
  struct Case {
    int nErrno;
    DWORD dwError;
  };
  const Case kCases[] = {
      {ENOENT, ERROR_FILE_NOT_FOUND}, {ENOTDIR, ERROR_PATH_NOT_FOUND},  {EACCES, ERROR_ACCESS_DENIED},
      {EPERM, ERROR_ACCESS_DENIED},   {EISDIR, ERROR_ACCESS_DENIED},    {EEXIST, ERROR_FILE_EXISTS},
      {ENOSPC, ERROR_DISK_FULL},      {EDQUOT, ERROR_DISK_FULL},        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
      {EROFS, ERROR_WRITE_PROTECT},   {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
      {ENOTEMPTY, ERROR_DIR_NOT_EMPTY}, {EBADF, ERROR_INVALID_HANDLE}, {EIO, ERROR_GEN_FAILURE},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.dwError, qhost::win32_error_from_errno(c.nErrno)) << c.nErrno;
}

}  // namespace
