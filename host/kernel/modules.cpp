// Dynamic libraries. The host has no loader for device DLLs; the libraries a
// program may load are built in, each with its table of exports by ordinal.
#include <windows.h>

#include "builtin_modules.h"

namespace qhost {
namespace {

struct builtin_module {
  const char16_t* name;
  const builtin_export* exports;
  size_t export_count;
};

const builtin_module* modules(size_t& count) {
  static const builtin_module s_modules[] = {
      {u"qimbadll.dll", qimbadll_exports(), qimbadll_export_count()},
  };
  count = sizeof(s_modules) / sizeof(s_modules[0]);
  return s_modules;
}

char16_t fold(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

// The file-name part of a library path, compared without regard to case, with
// ".dll" implied when the name has no extension (as LoadLibrary does).
bool name_matches(const char16_t* path, const char16_t* name) {
  const char16_t* base = path;
  bool has_dot = false;
  for (const char16_t* p = path; *p != 0; ++p) {
    if (*p == u'\\' || *p == u'/') {
      base = p + 1;
      has_dot = false;
    } else if (*p == u'.') {
      has_dot = true;
    }
  }
  const char16_t* n = name;
  const char16_t* b = base;
  for (; *b != 0 && *n != 0; ++b, ++n) {
    if (fold(*b) != *n) return false;
  }
  if (*b == 0 && *n == 0) return true;
  return *b == 0 && !has_dot && n[0] == u'.' && n[1] == u'd' && n[2] == u'l' && n[3] == u'l' &&
         n[4] == 0;
}

const builtin_module* module_of(HMODULE hModule) {
  size_t count = 0;
  const builtin_module* list = modules(count);
  for (size_t i = 0; i < count; ++i) {
    if (reinterpret_cast<HMODULE>(const_cast<builtin_module*>(&list[i])) == hModule) return &list[i];
  }
  return nullptr;
}

}  // namespace
}  // namespace qhost

HMODULE LoadLibraryW(LPCWSTR lpLibFileName) {
  if (lpLibFileName == nullptr || lpLibFileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  size_t count = 0;
  const qhost::builtin_module* list = qhost::modules(count);
  for (size_t i = 0; i < count; ++i) {
    if (qhost::name_matches(lpLibFileName, list[i].name))
      return reinterpret_cast<HMODULE>(const_cast<qhost::builtin_module*>(&list[i]));
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return NULL;
}

BOOL FreeLibrary(HMODULE hLibModule) {
  if (qhost::module_of(hLibModule) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

FARPROC GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
  const qhost::builtin_module* module = qhost::module_of(hModule);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  // Only exports by ordinal: the name pointer carries the ordinal in its low word.
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(lpProcName);
  if ((value >> 16) == 0) {
    for (size_t i = 0; i < module->export_count; ++i) {
      if (module->exports[i].ordinal == (WORD)value) return module->exports[i].proc;
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return NULL;
}
