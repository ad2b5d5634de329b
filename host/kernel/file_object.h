// The kernel object behind a file handle: an open POSIX file descriptor and
// the access it was opened with.
#pragma once

#include <unistd.h>

#include "handles.h"

namespace qhost {

class file_object : public kernel_object {
 public:
  file_object(int fd, DWORD dwAccess) : kernel_object(object_kind::file), m_fd(fd), m_dwAccess(dwAccess) {}
  ~file_object() override { close(m_fd); }

  int fd() const { return m_fd; }
  bool can_read() const;
  bool can_write() const;

 private:
  int m_fd;
  DWORD m_dwAccess;
};

// The file object of a handle, or null with ERROR_INVALID_HANDLE.
file_object* lookup_file(HANDLE hFile);

}  // namespace qhost
