/*
 * Checks that a resource directory is set and joins it with a sub-directory and a name.
 * MvBuildResPath measures the directory without a null test, so MvCheckResDir has to succeed
 * first.
 */
#include "inner/MVResPath.h"

#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "inner/MVLog.h"

BOOL MvCheckResDir() {
  const WCHAR* pResDir = MvGetGVar()->GetGlobalData()->GetResDir();
  if (NULL == pResDir || 0 == pResDir[0]) {
    MvWriteLogW(MV_LOG_ERROR, MV_NO_RES_DIR_MESSAGE);
    return FALSE;
  }
  return TRUE;
}

BOOL MvBuildResPath(WCHAR* pPath, const WCHAR* pSubDir, const WCHAR* pName) {
  const WCHAR* pResDir = MvGetGVar()->GetGlobalData()->GetResDir();
  const size_t nLength = wcslen(pResDir) + wcslen(pSubDir) + wcslen(pName);
  pPath[0] = 0;
  if (nLength >= MAX_PATH) {
    // The name itself may be too long for a log line; the directory is short.
    MvWriteLogW(MV_LOG_ERROR, TEXT("the path of a resource in %s%s is too long"), pResDir, pSubDir);
    return FALSE;
  }
  // No separator is added between the parts, so the directory and pSubDir must bring their own.
  wcscpy(pPath, pResDir);
  wcscat(pPath, pSubDir);
  wcscat(pPath, pName);
  return TRUE;
}
