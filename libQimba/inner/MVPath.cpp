#include "inner/MVPath.h"

#include "inner/MVDebug.h"

namespace {

// The index of the last separator in the first nLength units, or -1.
int MvFindLastSeparator(const WCHAR* pPath, size_t nLength) {
  for (size_t i = nLength; i > 0; --i) {
    if (MvIsPathSeparator(pPath[i - 1])) return static_cast<int>(i - 1);
  }
  return -1;
}

// Appends nLength units of pText to the path of length rLength in pPath; FALSE,
// and no change, when the result would not fit in MV_MAX_PATH units.
BOOL MvAppend(WCHAR* pPath, size_t& rLength, const WCHAR* pText, size_t nLength) {
  if (rLength + nLength >= MV_MAX_PATH) return FALSE;
  for (size_t i = 0; i < nLength; ++i) pPath[rLength + i] = pText[i];
  rLength += nLength;
  pPath[rLength] = 0;
  return TRUE;
}

BOOL MvIsDirectory(const WCHAR* pPath) {
  DWORD dwAttributes = GetFileAttributesW(pPath);
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A path that does not depend on the base directory: it starts with a
// separator or names a drive.
BOOL MvIsAbsolutePath(const WCHAR* pPath, size_t nLength) {
  if (nLength >= 1 && MvIsPathSeparator(pPath[0])) return TRUE;
  return nLength >= 2 && pPath[1] == TEXT(':');
}

// MvGetRealPath into szResult; FALSE when the result would not fit.
BOOL MvResolvePath(WCHAR* szResult, size_t& rResult, const WCHAR* pInputPath,
                   const WCHAR* pBaseDir) {
  size_t nInput = wcslen(pInputPath);
  szResult[0] = 0;
  rResult = 0;
  if (nInput == 1 && MvIsPathSeparator(pInputPath[0])) {
    return MvAppend(szResult, rResult, pInputPath, 1);
  }
  if (MvIsAbsolutePath(pInputPath, nInput)) return MvAppend(szResult, rResult, pInputPath, nInput);
  if (!MvAppend(szResult, rResult, pBaseDir, wcslen(pBaseDir))) return FALSE;
  if (nInput == 1 && pInputPath[0] == TEXT('.')) return TRUE;

  const WCHAR* pComponent = pInputPath;
  for (;;) {
    const WCHAR* pEnd = pComponent;
    while (*pEnd != 0 && !MvIsPathSeparator(*pEnd)) ++pEnd;
    size_t nComponent = static_cast<size_t>(pEnd - pComponent);
    // The last component goes in as it is, "." and ".." included.
    if (*pEnd == 0) return MvAppend(szResult, rResult, pComponent, nComponent);

    if (nComponent == 2 && pComponent[0] == TEXT('.') && pComponent[1] == TEXT('.')) {
      // Drop the final component of the result; a bare root stays.
      size_t nEnd = rResult;
      if (nEnd > 0 && MvIsPathSeparator(szResult[nEnd - 1])) --nEnd;
      int nSeparator = MvFindLastSeparator(szResult, nEnd);
      if (nSeparator >= 0) {
        rResult = static_cast<size_t>(nSeparator) + 1;
        szResult[rResult] = 0;
      }
    } else if (!(nComponent == 1 && pComponent[0] == TEXT('.'))) {
      if (!MvAppend(szResult, rResult, pComponent, nComponent)) return FALSE;
      if (!MvAppend(szResult, rResult, TEXT("\\"), 1)) return FALSE;
    }
    pComponent = pEnd + 1;
  }
}

}  // namespace

void MvGetExePath(WCHAR* pExePath) {
  MV_ASSERT(0 != pExePath);
  if (0 == pExePath) return;
  pExePath[0] = 0;

  // A result of MV_MAX_PATH means the name was cut short.
  DWORD nLength = GetModuleFileNameW(NULL, pExePath, MV_MAX_PATH);
  if (nLength == 0 || nLength >= MV_MAX_PATH) {
    pExePath[0] = 0;
    return;
  }
  pExePath[nLength] = 0;
  int nSeparator = MvFindLastSeparator(pExePath, nLength);
  pExePath[nSeparator + 1] = 0;
}

void MvGetRealPath(WCHAR* pRealPath, const WCHAR* pInputPath, const WCHAR* pBaseDir) {
  MV_ASSERT(0 != pRealPath);
  MV_ASSERT(0 != pInputPath);
  if (0 == pRealPath) return;
  if (0 == pInputPath) {
    pRealPath[0] = 0;
    return;
  }

  WCHAR szExePath[MV_MAX_PATH];
  if (0 == pBaseDir) {
    MvGetExePath(szExePath);
    pBaseDir = szExePath;
  }
  // Built apart, so that pRealPath may be one of the inputs; a result that
  // would not fit leaves it empty.
  WCHAR szResult[MV_MAX_PATH];
  size_t nResult = 0;
  if (!MvResolvePath(szResult, nResult, pInputPath, pBaseDir)) nResult = 0;
  szResult[nResult] = 0;
  for (size_t i = 0; i <= nResult; ++i) pRealPath[i] = szResult[i];
}

BOOL MvGetDirPathFromFilePath(WCHAR* pFilePath) {
  if (!MV_CHECK(NULL != pFilePath)) return FALSE;
  int nSeparator = MvFindLastSeparator(pFilePath, wcslen(pFilePath));
  if (nSeparator < 0) return FALSE;
  pFilePath[nSeparator + 1] = 0;
  return TRUE;
}

BOOL MvMakeDir(const WCHAR* pMakeDir) {
  MV_ASSERT(0 != pMakeDir);
  if (0 == pMakeDir) return FALSE;
  if (MvIsDirectory(pMakeDir)) return TRUE;

  size_t nLength = wcslen(pMakeDir);
  if (nLength >= MV_MAX_PATH) return FALSE;
  WCHAR szPath[MV_MAX_PATH];
  wcscpy(szPath, pMakeDir);

  // Each level in turn, from the top; a level that exists just fails.
  for (size_t i = 0; i < nLength; ++i) {
    if (!MvIsPathSeparator(szPath[i])) continue;
    szPath[i] = 0;
    if (i > 0) CreateDirectoryW(szPath, NULL);
    szPath[i] = TEXT('\\');
  }
  CreateDirectoryW(szPath, NULL);
  return MvIsDirectory(szPath);
}
