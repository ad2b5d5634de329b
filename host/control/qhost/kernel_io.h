// Host-only: the calls device code (framebuffer, DRM, evdev) makes into the
// kernel, behind one narrow interface so that tests can put a scripted fake
// kernel in its place. Each call returns what the system call returns and
// sets errno the same way (-1 and errno on failure).
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qhost {

class kernel_io {
 public:
  virtual ~kernel_io() = default;
  virtual int open(const char* pPath, int nFlags) = 0;
  virtual int close(int fd) = 0;
  virtual int ioctl(int fd, unsigned long nRequest, void* pArg) = 0;
  virtual void* mmap(size_t nLength, int nProt, int nFlags, int fd, off_t nOffset) = 0;
  virtual int munmap(void* pAddr, size_t nLength) = 0;
  virtual ssize_t read(int fd, void* pBuffer, size_t nCount) = 0;
  virtual int poll(pollfd* pFds, nfds_t nFds, int nTimeoutMs) = 0;
  // The names in a directory (without "." and ".."); false with errno when
  // it cannot be read.
  virtual bool list_dir(const char* pPath, std::vector<std::string>& rNames) = 0;
};

// The kernel device code talks to: the real one unless a test installed another.
kernel_io& kernel();
// Installs pKernel (null: the real kernel again) and returns the one before.
kernel_io* set_kernel(kernel_io* pKernel);

}  // namespace qhost
