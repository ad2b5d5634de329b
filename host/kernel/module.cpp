// The module path: the executable's Linux path in Windows form.
#include <unistd.h>

#include <string>

#include "qhost/hostctl.h"
#include "qhost/winbase.h"
#include "qhost/wincrt.h"
#include "qhost/winerror.h"

namespace {

// The one module of the process; its handle is an address nothing else has.
HINSTANCE__ g_module = {};

std::u16string executable_path() {
  std::string path(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return std::u16string();
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      break;
    }
    path.resize(path.size() * 2);
  }
  std::u16string result = qhost::utf8_to_utf16(path.c_str());
  for (char16_t& c : result) {
    if (c == u'/') c = u'\\';
  }
  return result;
}

std::u16string file_name_of(const std::u16string& path) {
  size_t nSlash = path.find_last_of(u'\\');
  return nSlash == std::u16string::npos ? path : path.substr(nSlash + 1);
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  if (hModule != nullptr && hModule != &g_module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (lpFilename == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string path = executable_path();
  if (path.empty()) {
    SetLastError(ERROR_GEN_FAILURE);
    return 0;
  }
  if (nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Win32 truncation: nSize - 1 units and a terminator, the result nSize.
  if (path.size() >= nSize) {
    path.copy(lpFilename, nSize - 1);
    lpFilename[nSize - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  path.copy(lpFilename, path.size());
  lpFilename[path.size()] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName) {
  if (lpModuleName == nullptr) return &g_module;
  // The executable's own file name, with or without its extension.
  std::u16string name = file_name_of(executable_path());
  std::u16string stem = name.substr(0, name.find_last_of(u'.'));
  if (_wcsicmp(lpModuleName, name.c_str()) == 0 || _wcsicmp(lpModuleName, stem.c_str()) == 0) return &g_module;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}
