// Names in the file system: attributes, directories and deleting files.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "errno_map.h"
#include "qhost/hostctl.h"
#include "qhost/winbase.h"
#include "qhost/winerror.h"

namespace {

BOOL fail_from_errno(int nErrno, const std::string& path) {
  qhost::set_error_from_errno(nErrno, path);
  return FALSE;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
  std::string path;
  if (!qhost::to_host_path(lpFileName, path)) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    qhost::set_error_from_errno(errno, path);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (S_ISDIR(info.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  // Files carry the archive bit as Windows sets it on every written file; no
  // write permission for anyone is the read-only attribute.
  DWORD dwAttributes = FILE_ATTRIBUTE_ARCHIVE;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) dwAttributes |= FILE_ATTRIBUTE_READONLY;
  return dwAttributes;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  (void)lpSecurityAttributes;
  std::string path;
  if (!qhost::to_host_path(lpPathName, path)) return FALSE;
  if (mkdir(path.c_str(), 0777) == 0) return TRUE;
  int nErrno = errno;
  if (nErrno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // A missing or non-directory parent is a missing path.
  if (nErrno == ENOENT || nErrno == ENOTDIR) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return fail_from_errno(nErrno, path);
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
  std::string path;
  if (!qhost::to_host_path(lpPathName, path)) return FALSE;
  if (rmdir(path.c_str()) == 0) return TRUE;
  int nErrno = errno;
  if (nErrno == ENOTEMPTY || nErrno == EEXIST) {
    SetLastError(ERROR_DIR_NOT_EMPTY);
    return FALSE;
  }
  // ENOTDIR names either the last component (a file: not a directory name)
  // or one before it (a missing path).
  struct stat info;
  if (nErrno == ENOTDIR && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  return fail_from_errno(nErrno, path);
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
  std::string path;
  if (!qhost::to_host_path(lpFileName, path)) return FALSE;
  if (unlink(path.c_str()) == 0) return TRUE;
  return fail_from_errno(errno, path);
}
