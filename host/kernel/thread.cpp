// The calling thread's identifier: the kernel's thread id, unique among live threads.
#include <sys/syscall.h>
#include <unistd.h>

#include "qhost/winbase.h"

DWORD GetCurrentThreadId(void) {
  static thread_local const DWORD s_dwId = static_cast<DWORD>(syscall(SYS_gettid));
  return s_dwId;
}
