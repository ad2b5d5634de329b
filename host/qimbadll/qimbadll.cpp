// The companion library of the framework. Its only export the framework uses,
// ordinal 2, has the arguments and result of zlib's uncompress. zlib is
// loaded on the first decompression, so that a program that reads no packed
// item (the capture tool) neither loads nor relocates it.
#include <windows.h>
#include <dlfcn.h>
#include <zlib.h>

#include <mutex>

#include "builtin_modules.h"

namespace qhost {
namespace {

// The soname of the zlib the host is built against (its major version 1).
const char kZlibName[] = "libz.so.1";

using uncompress_function = decltype(&uncompress);

uncompress_function load_uncompress() {
  static std::once_flag s_once;
  static uncompress_function s_pUncompress = nullptr;
  std::call_once(s_once, [] {
    // The library stays loaded for the process's life, as if it were linked.
    void* pLibrary = dlopen(kZlibName, RTLD_NOW | RTLD_LOCAL);
    if (pLibrary != nullptr) s_pUncompress = reinterpret_cast<uncompress_function>(dlsym(pLibrary, "uncompress"));
  });
  return s_pUncompress;
}

int qimbadll_uncompress(BYTE* pDest, DWORD* pDestLen, const BYTE* pSource, DWORD nSourceLen) {
  if (pDestLen == nullptr) return Z_STREAM_ERROR;
  uncompress_function pUncompress = load_uncompress();
  // Without zlib nothing can be decompressed: the caller sees a failed call.
  if (pUncompress == nullptr) return Z_MEM_ERROR;
  uLongf nDestLen = *pDestLen;
  int nResult = pUncompress(pDest, &nDestLen, pSource, nSourceLen);
  *pDestLen = (DWORD)nDestLen;
  return nResult;
}

const builtin_export s_exports[] = {
    {2, reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&qimbadll_uncompress))},
};

}  // namespace

const builtin_export* qimbadll_exports() { return s_exports; }
size_t qimbadll_export_count() { return sizeof(s_exports) / sizeof(s_exports[0]); }

}  // namespace qhost
