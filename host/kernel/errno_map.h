// Win32 error codes for the errno values of the POSIX calls under the kernel
// functions.
#pragma once

#include <string>

#include "qhost/wintypes.h"

namespace qhost {

DWORD win32_error_from_errno(int nErrno);

// ENOENT means a missing file, or a missing path when the parent directory of
// the host path does not exist.
DWORD win32_error_for_missing(const std::string& hostPath);

// Sets the last error for errno after an operation on hostPath.
void set_error_from_errno(int nErrno, const std::string& hostPath);

}  // namespace qhost
