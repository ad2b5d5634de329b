// The libraries built into the host, reached through LoadLibraryW and
// GetProcAddressW by ordinal.
#pragma once

#include <windows.h>

namespace qhost {

struct builtin_export {
  WORD ordinal;
  FARPROC proc;
};

// "QimbaDll.dll", the framework's companion library: ordinal 2 decompresses a
// resource-pack item with zlib's uncompress.
const builtin_export* qimbadll_exports();
size_t qimbadll_export_count();

}  // namespace qhost
