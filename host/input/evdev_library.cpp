/*
 * Loads libevdev at run time with dlopen and hands out a table of its functions. The first call to
 * load_evdev_library runs load(), and the outcome, a full table or the reason for failure, stays
 * in a static. Later calls get that same outcome, so a failed load is not tried again.
 */
#include "evdev_library.h"

#include <dlfcn.h>

#include <mutex>

namespace qhost {
namespace {

// The soname of the libevdev the host is built against (its major version 2).
const char kLibraryName[] = "libevdev.so.2";

// T is deduced from the table's field, so the cast takes its signature from libevdev's own header.
template <typename T>
bool resolve(void* pLibrary, const char* pName, T& rFunction) {
  rFunction = reinterpret_cast<T>(dlsym(pLibrary, pName));
  return rFunction != nullptr;
}

struct loaded_library {
  evdev_library functions = {};
  bool bLoaded = false;
  std::string strError;
};

loaded_library load() {
  loaded_library lib;
  void* pLibrary = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (pLibrary == nullptr) {
    // dlerror clears its message when read, so it is called once and the result kept.
    const char* pReason = dlerror();
    lib.strError = pReason != nullptr ? pReason : kLibraryName;
    return lib;
  }
  evdev_library& f = lib.functions;
  // The chain stops at the first missing function and leaves the later fields null, so the table
  // may be used only when bLoaded is true.
  lib.bLoaded = resolve(pLibrary, "libevdev_new", f.new_record) &&
                resolve(pLibrary, "libevdev_free", f.free_record) &&
                resolve(pLibrary, "libevdev_set_name", f.set_name) &&
                resolve(pLibrary, "libevdev_enable_event_code", f.enable_event_code) &&
                resolve(pLibrary, "libevdev_has_event_code", f.has_event_code) &&
                resolve(pLibrary, "libevdev_get_abs_info", f.get_abs_info) &&
                resolve(pLibrary, "libevdev_get_abs_maximum", f.get_abs_maximum);
  if (!lib.bLoaded) lib.strError = std::string(kLibraryName) + " lacks a function the host uses";
  // The library stays loaded for the process's life, as if it were linked.
  return lib;
}

}  // namespace

const evdev_library* load_evdev_library(std::string& rError) {
  static std::once_flag s_once;
  static loaded_library s_library;
  // Threads that arrive during the first load wait here until it has finished.
  std::call_once(s_once, [] { s_library = load(); });
  if (!s_library.bLoaded) {
    rError = s_library.strError;
    return nullptr;
  }
  return &s_library.functions;
}

}  // namespace qhost
