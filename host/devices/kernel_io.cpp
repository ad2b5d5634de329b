// The real kernel behind qhost::kernel(): each call passed straight through.
#include "qhost/kernel_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace qhost {
namespace {

class real_kernel : public kernel_io {
 public:
  int open(const char* pPath, int nFlags) override { return ::open(pPath, nFlags); }
  int close(int fd) override { return ::close(fd); }
  int ioctl(int fd, unsigned long nRequest, void* pArg) override {
    int n;
    // A signal can interrupt the call before it is done, so EINTR repeats it; other errors go to
    // the caller with errno intact.
    do {
      n = ::ioctl(fd, nRequest, pArg);
    } while (n == -1 && errno == EINTR);
    return n;
  }
  void* mmap(size_t nLength, int nProt, int nFlags, int fd, off_t nOffset) override {
    // The null address lets the kernel choose the place. Failure is MAP_FAILED, not null.
    return ::mmap(nullptr, nLength, nProt, nFlags, fd, nOffset);
  }
  int munmap(void* pAddr, size_t nLength) override { return ::munmap(pAddr, nLength); }
  // Retries only on EINTR; a short count, or 0 at the end of the file, is returned as it is.
  ssize_t read(int fd, void* pBuffer, size_t nCount) override {
    ssize_t n;
    do {
      n = ::read(fd, pBuffer, nCount);
    } while (n == -1 && errno == EINTR);
    return n;
  }
  // Not repeated on EINTR, unlike read and ioctl: a plain retry would start the whole timeout
  // again.
  int poll(pollfd* pFds, nfds_t nFds, int nTimeoutMs) override {
    return ::poll(pFds, nFds, nTimeoutMs);
  }
  // Appends to rNames without clearing it, in the order readdir gives, which is not sorted.
  bool list_dir(const char* pPath, std::vector<std::string>& rNames) override {
    DIR* pDir = opendir(pPath);
    if (pDir == nullptr) return false;
    while (dirent* pEntry = readdir(pDir)) {
      if (std::strcmp(pEntry->d_name, ".") != 0 && std::strcmp(pEntry->d_name, "..") != 0)
        rNames.push_back(pEntry->d_name);
    }
    closedir(pDir);
    return true;
  }
};

real_kernel g_real;
// Never null, since set_kernel turns null into &g_real; kernel() relies on this.
std::atomic<kernel_io*> g_pKernel{&g_real};

}  // namespace

kernel_io& kernel() {
  return *g_pKernel.load();
}

// Returns the kernel used until now, so that a caller can put it back later. Ownership is not
// taken: pKernel must outlive its use here.
kernel_io* set_kernel(kernel_io* pKernel) {
  return g_pKernel.exchange(pKernel != nullptr ? pKernel : &g_real);
}

}  // namespace qhost
