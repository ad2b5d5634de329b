#include "share_lock.h"

#include <fcntl.h>

#include <initializer_list>

#include "qhost/winbase.h"
#include "qhost/winerror.h"

namespace qhost {
namespace {

// One byte each, near the largest offset: no file reaches them.
constexpr off_t kMarkerBase = 0x7FFFFFFFFFFFFF00;
enum marker : off_t { holds_read = 0, holds_write = 1, denies_read = 2, denies_write = 3 };

bool set_marker(int fd, marker m) {
  struct flock lock = {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkerBase + m;
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether another open of the file holds the marker: a write lock would
// conflict with its shared lock.
bool other_holds(int fd, marker m) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkerBase + m;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

}  // namespace

bool acquire_share_locks(int fd, DWORD dwAccess, DWORD dwShareMode) {
  bool bRead = (dwAccess & GENERIC_READ) != 0;
  bool bWrite = (dwAccess & GENERIC_WRITE) != 0;
  bool bDenyRead = (dwShareMode & FILE_SHARE_READ) == 0;
  bool bDenyWrite = (dwShareMode & FILE_SHARE_WRITE) == 0;

  // Marks first, checks second: of two opens racing each other at least one
  // sees the other, so two conflicting opens never both succeed.
  if ((bRead && !set_marker(fd, holds_read)) || (bWrite && !set_marker(fd, holds_write)) ||
      (bDenyRead && !set_marker(fd, denies_read)) ||
      (bDenyWrite && !set_marker(fd, denies_write))) {
    // A file system without these locks cannot enforce share modes.
    return true;
  }

  bool bConflict = (bRead && other_holds(fd, denies_read)) ||
                   (bWrite && other_holds(fd, denies_write)) ||
                   (bDenyRead && other_holds(fd, holds_read)) ||
                   (bDenyWrite && other_holds(fd, holds_write));
  if (bConflict) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return false;
  }
  return true;
}

bool others_hold_share_locks(int fd) {
  for (marker m : {holds_read, holds_write, denies_read, denies_write})
    if (other_holds(fd, m)) return true;
  return false;
}

}  // namespace qhost
