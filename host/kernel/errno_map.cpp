/*
 * Turns errno values into Win32 error codes. set_error_from_errno stores the result as the last
 * error: ENOENT goes to win32_error_for_missing, which looks at the parent directory, and other
 * values go through the plain switch. errno is passed in as an argument, so the stat made along
 * the way cannot disturb the value being translated.
 */
#include "errno_map.h"

#include <sys/stat.h>

#include <cerrno>

#include "qhost/winbase.h"
#include "qhost/winerror.h"

namespace qhost {

DWORD win32_error_from_errno(int nErrno) {
  switch (nErrno) {
    case 0:
      return ERROR_SUCCESS;
    // Without a path the switch cannot tell a missing file from a missing folder, so it reports
    // the file.
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EBUSY:
      return ERROR_BUSY;
    case EAGAIN:
      return ERROR_LOCK_VIOLATION;
    default:
      return ERROR_GEN_FAILURE;
  }
}

DWORD win32_error_for_missing(const std::string& hostPath) {
  // The parent is everything before the last component, trailing slashes
  // ignored; a bare name lives in the current directory, which exists.
  size_t nEnd = hostPath.find_last_not_of('/');
  // An empty path or one made only of slashes has no last component to look for.
  if (nEnd == std::string::npos) return ERROR_FILE_NOT_FOUND;
  size_t nSlash = hostPath.rfind('/', nEnd);
  if (nSlash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  // Keeps the slash, so the parent of "/a" is "/" and not an empty string; "/a/b/" gives "/a/".
  std::string parent = hostPath.substr(0, nSlash + 1);
  struct stat info;
  if (stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return ERROR_PATH_NOT_FOUND;
  return ERROR_FILE_NOT_FOUND;
}

void set_error_from_errno(int nErrno, const std::string& hostPath) {
  SetLastError(nErrno == ENOENT ? win32_error_for_missing(hostPath) : win32_error_from_errno(nErrno));
}

}  // namespace qhost
