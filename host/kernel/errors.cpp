/*
 * Keeps the last error code separately per thread; reading it doesn't clear it.
 */
#include <windows.h>

namespace {
thread_local DWORD t_dwLastError = ERROR_SUCCESS;
}

DWORD GetLastError(void) {
  return t_dwLastError;
}

void SetLastError(DWORD dwErrCode) {
  t_dwLastError = dwErrCode;
}
