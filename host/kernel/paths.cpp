// Windows-form paths at the OS boundary: either separator, an optional drive,
// at most 259 code units.
#include "qhost/hostctl.h"
#include "qhost/winbase.h"
#include "qhost/wincrt.h"
#include "qhost/winerror.h"

namespace qhost {

bool to_host_path(const WCHAR* pPath, std::string& rHostPath) {
  rHostPath.clear();
  if (pPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  size_t nLength = wcsnlen(pPath, MAX_PATH);
  if (nLength >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (nLength == 0) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }

  // There is one file system: a drive letter names nothing, so "C:\x" is
  // "/x" and "C:x" is relative like "x"; "C:" alone is the current directory.
  const WCHAR* p = pPath;
  if (nLength >= 2 && p[1] == u':' && iswalpha(p[0]) && p[0] < 0x80) {
    p += 2;
    nLength -= 2;
    if (nLength == 0) {
      rHostPath = ".";
      return true;
    }
  }
  rHostPath = utf16_to_utf8(p, nLength);
  for (char& c : rHostPath) {
    if (c == '\\') c = '/';
  }
  return true;
}

}  // namespace qhost
