#include "inner/MVUncompress.h"

#include "inner/MVLog.h"

namespace {
const WCHAR kCompanionDll[] = TEXT("QimbaDll.dll");
const WORD kUncompressOrdinal = 2;

// The library stays loaded for the life of the process once it was found.
MV_UNCOMPRESS_PROC GetUncompressProc() {
  static MV_UNCOMPRESS_PROC s_pProc = NULL;
  if (NULL != s_pProc) return s_pProc;

  HMODULE hModule = LoadLibraryW(kCompanionDll);
  if (NULL == hModule) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("LoadLibrary %s failed, GetLastError is %d"), kCompanionDll,
                (int)GetLastError());
    return NULL;
  }
  FARPROC pProc = GetProcAddressW(hModule, MAKEINTRESOURCEW(kUncompressOrdinal));
  if (NULL == pProc) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("GetProcAddress %d in %s failed, GetLastError is %d"),
                (int)kUncompressOrdinal, kCompanionDll, (int)GetLastError());
    FreeLibrary(hModule);
    return NULL;
  }
  // Through void (*)(): the generic function pointer type, cast back to the real one.
  s_pProc = reinterpret_cast<MV_UNCOMPRESS_PROC>(reinterpret_cast<void (*)()>(pProc));
  return s_pProc;
}
}  // namespace

int MvUncompress(BYTE* pDest, DWORD* pDestLen, const BYTE* pSource, DWORD nSourceLen) {
  MV_UNCOMPRESS_PROC pProc = GetUncompressProc();
  if (NULL == pProc) return -1;
  return pProc(pDest, pDestLen, pSource, nSourceLen);
}
