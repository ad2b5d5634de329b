// Bytes as a configuration file, read with and without escapes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "inner/MVConfDoc.h"
#include "qhost/hostctl.h"

// Each input overwrites one file named after the process ID, which a fresh CMvConfDoc then loads
// once per option value. Lookups by text key and by number follow only a successful load.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static const std::string path = "/tmp/qimba_fuzz_confdoc_" + std::to_string(getpid()) + ".conf";
  static const std::u16string wpath = qhost::utf8_to_utf16(path.c_str());
  FILE* pFile = fopen(path.c_str(), "wb");
  if (pFile == nullptr) return 0;
  fwrite(pData, 1, nSize, pFile);
  // Closing flushes the buffered bytes, so LoadFile sees the whole input.
  fclose(pFile);
  for (BOOL bOption : {FALSE, TRUE}) {
    CMvConfDoc conf;
    if (conf.LoadFile(reinterpret_cast<const WCHAR*>(wpath.c_str()), bOption)) {
      conf.GetValue(u"key");
      conf.GetValue(7u);
    }
  }
  return 0;
}
