// CreateFileW: the five creation dispositions over open(2), with the share
// mode checked before anything is truncated.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "errno_map.h"
#include "file_object.h"
#include "qhost/hostctl.h"
#include "qhost/winbase.h"
#include "qhost/winerror.h"
#include "share_lock.h"

namespace qhost {

namespace {
std::atomic<unsigned long> g_nCreateFileCalls{0};
}  // namespace

unsigned long create_file_calls() { return g_nCreateFileCalls.load(std::memory_order_relaxed); }

bool file_object::can_read() const { return (m_dwAccess & GENERIC_READ) != 0; }
bool file_object::can_write() const { return (m_dwAccess & GENERIC_WRITE) != 0; }

file_object* lookup_file(HANDLE hFile) {
  return static_cast<file_object*>(lookup_object(hFile, object_kind::file));
}

}  // namespace qhost

namespace {

constexpr DWORD kGenericAll = 0x10000000u;

int open_retrying(const char* pPath, int nFlags, mode_t mode) {
  int fd;
  do {
    fd = open(pPath, nFlags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens an existing file, or creates it when bCreate; rbExisted tells which.
// Creation uses O_EXCL so that "existed" is exact even when others race.
int open_or_create(const char* pPath, int nFlags, mode_t mode, bool bCreate, bool& rbExisted) {
  for (int nTry = 0; nTry < 4; ++nTry) {
    int fd = open_retrying(pPath, nFlags, mode);
    if (fd >= 0 || errno != ENOENT || !bCreate) {
      rbExisted = true;
      return fd;
    }
    fd = open_retrying(pPath, nFlags | O_CREAT | O_EXCL, mode);
    if (fd >= 0 || errno != EEXIST) {
      rbExisted = false;
      return fd;
    }
  }
  // A dangling symbolic link exists for O_EXCL but not for a plain open.
  errno = ENOENT;
  return -1;
}

// Writing needs a readable descriptor too, for the share locks; a file that
// may be written but not read falls back to write-only.
int open_for_access(const char* pPath, DWORD dwAccess, int nExtra, mode_t mode, bool bCreate,
                    bool& rbExisted) {
  if ((dwAccess & GENERIC_WRITE) == 0) return open_or_create(pPath, O_RDONLY | nExtra, mode, bCreate, rbExisted);
  int fd = open_or_create(pPath, O_RDWR | nExtra, mode, bCreate, rbExisted);
  if (fd < 0 && errno == EACCES && (dwAccess & GENERIC_READ) == 0)
    fd = open_or_create(pPath, O_WRONLY | nExtra, mode, bCreate, rbExisted);
  return fd;
}

HANDLE fail_open(int fd, DWORD dwError) {
  if (fd >= 0) close(fd);
  SetLastError(dwError);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
  (void)lpSecurityAttributes;
  (void)hTemplateFile;
  qhost::g_nCreateFileCalls.fetch_add(1, std::memory_order_relaxed);
  if (dwDesiredAccess & kGenericAll) dwDesiredAccess |= GENERIC_READ | GENERIC_WRITE;
  if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING ||
      (dwCreationDisposition == TRUNCATE_EXISTING && (dwDesiredAccess & GENERIC_WRITE) == 0))
    return fail_open(-1, ERROR_INVALID_PARAMETER);
  std::string path;
  if (!qhost::to_host_path(lpFileName, path)) return INVALID_HANDLE_VALUE;

  // Non-blocking while opening, so that a FIFO cannot hang the call.
  const int nExtra = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  bool bExisted = true;
  int fd;
  if (dwCreationDisposition == CREATE_NEW) {
    fd = open_for_access(path.c_str(), dwDesiredAccess, nExtra | O_CREAT | O_EXCL, mode, false, bExisted);
    bExisted = false;
  } else {
    bool bCreate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    fd = open_for_access(path.c_str(), dwDesiredAccess, nExtra, mode, bCreate, bExisted);
  }
  if (fd < 0) {
    qhost::set_error_from_errno(errno, path);
    return INVALID_HANDLE_VALUE;
  }

  // Directories, devices and pipes are not files to CreateFileW.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail_open(fd, ERROR_ACCESS_DENIED);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  if (!qhost::acquire_share_locks(fd, dwDesiredAccess, dwShareMode)) return fail_open(fd, ERROR_SHARING_VIOLATION);

  bool bTruncate = dwCreationDisposition == TRUNCATE_EXISTING || (dwCreationDisposition == CREATE_ALWAYS && bExisted);
  if (bTruncate && ftruncate(fd, 0) != 0) return fail_open(fd, qhost::win32_error_from_errno(errno));

  HANDLE hFile = qhost::register_object(new qhost::file_object(fd, dwDesiredAccess));
  bool bReportsExisting = bExisted && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(bReportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return hFile;
}
