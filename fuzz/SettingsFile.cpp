// Bytes as qimba.xml beside the executable (widened to UTF-16 unless they
// start with its byte-order mark), read by the screen settings on a memory
// display. Whatever the file says, the settings must be a screen a bitmap can
// hold: sides 1 to 32767, 16 or 32 bits, at most 256 MiB of pixels.
#include <windows.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "qhost/hostctl.h"

namespace {

std::string& SettingsPath() {
  static std::string s_strPath;
  return s_strPath;
}

void RemoveSettings() { std::remove(SettingsPath().c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QIMBA_DISPLAY", "memory", 1);
  setenv("QIMBA_DISPLAY_SIZE", "320x240x32", 1);
  char szExe[4096];
  const ssize_t n = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
  if (n <= 0) std::abort();
  std::string strExe(szExe, (size_t)n);
  SettingsPath() = strExe.substr(0, strExe.find_last_of('/') + 1) + "qimba.xml";
  atexit(RemoveSettings);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  std::string bytes;
  if (nSize >= 2 && pData[0] == 0xFF && pData[1] == 0xFE) {
    bytes.assign(reinterpret_cast<const char*>(pData), nSize);
  } else {
    bytes = "\xFF\xFE";
    for (size_t i = 0; i < nSize; ++i) {
      bytes += static_cast<char>(pData[i]);
      bytes += '\0';
    }
  }
  FILE* pFile = std::fopen(SettingsPath().c_str(), "wb");
  if (pFile == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), pFile);
  std::fclose(pFile);

  CMvGlobalData* pSettings = MvGetGVar()->GetGlobalData();
  pSettings->SetBitsPixel(0);  // read the file again
  const long long w = pSettings->GetScreenWidth(), h = pSettings->GetScreenHeight();
  const int nBits = pSettings->GetBitsPixel();
  const long long nStride = (w * nBits / 8 + 3) & ~3LL;
  if (w < 1 || w > 32767 || h < 1 || h > 32767 || (nBits != 16 && nBits != 32) ||
      nStride * h > 256LL * 1024 * 1024)
    __builtin_trap();
  RemoveSettings();
  return 0;
}
