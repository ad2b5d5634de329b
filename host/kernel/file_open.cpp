// CreateFileW: the five creation dispositions over open(2), with the share
// mode checked before anything is truncated.
#include <fcntl.h>
#include <sched.h>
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

// The kernel's protected-symlinks rule: in a sticky folder that everyone may
// write, a symbolic link is followed only when it belongs to the running
// user or to the folder's owner; anyone else may have planted it there.
bool may_follow_link(const char* pPath) {
  struct stat link;
  if (lstat(pPath, &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  std::string folder(pPath);
  const size_t nSlash = folder.find_last_of('/');
  folder = nSlash == std::string::npos ? "." : nSlash == 0 ? "/" : folder.substr(0, nSlash);
  struct stat dir;
  if (stat(folder.c_str(), &dir) != 0) return false;
  const bool bShared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !bShared || link.st_uid == geteuid() || link.st_uid == dir.st_uid;
}

// Opens without following a final symbolic link first; a link is then
// followed only when the rule above allows it (EACCES otherwise).
int open_checking_links(const char* pPath, int nFlags, mode_t mode) {
  int fd = open_retrying(pPath, nFlags | O_NOFOLLOW, mode);
  if (fd >= 0 || errno != ELOOP) return fd;
  if (!may_follow_link(pPath)) {
    errno = EACCES;
    return -1;
  }
  return open_retrying(pPath, nFlags, mode);
}

// Opens an existing file, or creates it when bCreate; rbExisted tells which.
// Creation uses O_EXCL so that "existed" is exact even when others race.
int open_or_create(const char* pPath, int nFlags, mode_t mode, bool bCreate, bool& rbExisted) {
  for (int nTry = 0; nTry < 4; ++nTry) {
    int fd = open_checking_links(pPath, nFlags, mode);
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

// A file this call created and then could not keep (two opens that ruled
// each other out both fail): removed once it is still empty and no other
// open holds it, so that the lost race leaves no empty file behind. Another
// open that failed too lets go at once; one that won writes, or keeps the
// file past the bounded wait, and the file stays.
HANDLE fail_created(int fd, const std::string& path, DWORD dwError) {
  constexpr int kWaits = 4096;
  struct stat mine;
  const bool bKnown = fstat(fd, &mine) == 0;
  close(fd);
  const int check = bKnown ? open_retrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0) : -1;
  for (int i = 0; check >= 0 && i < kWaits; ++i) {
    struct stat now;
    if (fstat(check, &now) != 0 || now.st_dev != mine.st_dev || now.st_ino != mine.st_ino ||
        now.st_size != 0)
      break;
    if (!qhost::others_hold_share_locks(check)) {
      unlink(path.c_str());
      break;
    }
    sched_yield();
  }
  if (check >= 0) close(check);
  return fail_open(-1, dwError);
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

  if (!qhost::acquire_share_locks(fd, dwDesiredAccess, dwShareMode))
    return bExisted ? fail_open(fd, ERROR_SHARING_VIOLATION)
                    : fail_created(fd, path, ERROR_SHARING_VIOLATION);

  bool bTruncate = dwCreationDisposition == TRUNCATE_EXISTING || (dwCreationDisposition == CREATE_ALWAYS && bExisted);
  if (bTruncate && ftruncate(fd, 0) != 0) return fail_open(fd, qhost::win32_error_from_errno(errno));

  HANDLE hFile = qhost::register_object(new qhost::file_object(fd, dwDesiredAccess));
  bool bReportsExisting = bExisted && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(bReportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return hFile;
}
