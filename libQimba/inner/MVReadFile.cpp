/*
 * Loads a whole file into a new buffer, either straight from disk or out of a resource pack named
 * in the middle of the path. QimbaReadFile checks its arguments, prefers a file that exists on
 * disk, and otherwise splits the path behind the pack marker and passes both halves to the pack
 * manager. The byte count is zeroed before any lookup, and ReadPlainFile sets it only after a
 * complete read.
 */
#include "inner/MVReadFile.h"

#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVLog.h"
#include "inner/MVPackedFile.h"
#include "inner/MVPackedFileMgr.h"

namespace {

const WCHAR kPackMarker[] = TEXT(".pack");
// Must equal the length of kPackMarker without its terminator: it locates the character behind the
// marker and the place where the path is cut.
const size_t kPackMarkerLength = 5;

BYTE* ReadPlainFile(const WCHAR* pFilePath, DWORD* lpFileSize) {
  HANDLE hFile = CreateFileW(pFilePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (INVALID_HANDLE_VALUE == hFile) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateFile : %s failed, GetLastError is %d"), pFilePath,
                static_cast<int>(GetLastError()));
    return NULL;
  }
  BYTE* pBuffer = NULL;
  DWORD nSize = GetFileSize(hFile, NULL);
  if (INVALID_FILE_SIZE == nSize) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("GetFileSize %s failed , GetLastError is %d"), pFilePath,
                static_cast<int>(GetLastError()));
  } else {
    // One byte at least, so that an empty file still gives a buffer.
    pBuffer = new (std::nothrow) BYTE[nSize > 0 ? nSize : 1];
    DWORD nRead = 0;
    // A short read counts as a failure, so a partly filled buffer is never returned. delete[]
    // accepts null, which lets a failed allocation share this branch.
    if (NULL == pBuffer || !ReadFile(hFile, pBuffer, nSize, &nRead, NULL) || nRead != nSize) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile %s failed"), pFilePath);
      delete[] pBuffer;
      pBuffer = NULL;
    } else {
      *lpFileSize = nSize;
    }
  }
  CloseHandle(hFile);
  return pBuffer;
}

// Reads one item of a resource pack through the pack manager. The pack is
// known by its lower-cased path but opened under the spelling given, since
// the host's file system tells letter cases apart.
BYTE* ReadPackedItem(const WCHAR* pPackPath, const WCHAR* pItemPath, DWORD* lpFileSize,
                     const WCHAR* pPassword) {
  CMvPackedFile* pPackedFile = MvGetGVar()->GetPackedFileMgr()->GetPackedFile(pPackPath);
  if (NULL == pPackedFile) return NULL;
  return pPackedFile->ReadItem(pItemPath, lpFileSize, pPassword);
}

}  // namespace

BYTE* QimbaReadFile(const WCHAR* pFilePath, DWORD* lpFileSize, const WCHAR* pPassword) {
  if (NULL == pFilePath || NULL == lpFileSize) {
    MV_ASSERT(NULL != pFilePath && NULL != lpFileSize);
    if (NULL != lpFileSize) *lpFileSize = 0;
    return NULL;
  }
  *lpFileSize = 0;
  // Paths live in buffers of MAX_PATH code units.
  size_t nPath = wcslen(pFilePath);
  // The longest path accepted is MAX_PATH - 1 code units, which leaves room for the terminator in
  // the two wcscpy calls below.
  if (nPath >= MAX_PATH) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("QimbaReadFile failed, the path is too long (%d code units)"),
                static_cast<int>(nPath));
    return NULL;
  }

  DWORD dwAttributes = GetFileAttributesW(pFilePath);
  if (INVALID_FILE_ATTRIBUTES != dwAttributes) {
    if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("QimbaReadFile failed, %s is a directory"), pFilePath);
      return NULL;
    }
    return ReadPlainFile(pFilePath, lpFileSize);
  }

  // Not on disk: the path must run through a pack, "<pack>.pack\<item>".
  WCHAR szPackPath[MAX_PATH];
  wcscpy(szPackPath, pFilePath);
  WCHAR* pMarker = NULL;
  for (WCHAR* p = szPackPath; NULL != (p = wcsstr(p, kPackMarker)); ++p) {
    WCHAR c = p[kPackMarkerLength];
    if ('\\' == c || '/' == c) {
      pMarker = p;
      break;
    }
  }
  WCHAR* pItemPath = NULL != pMarker ? pMarker + kPackMarkerLength + 1 : NULL;
  if (NULL == pMarker || 0 == *pItemPath) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s is not a valid packed file path"), pFilePath);
    return NULL;
  }
  pMarker[kPackMarkerLength] = 0;
  WCHAR szLowerPackPath[MAX_PATH];
  wcscpy(szLowerPackPath, szPackPath);
  _wcslwr(szLowerPackPath);
  // Items are requested in lower case with backslashes, so "Bitmap/OK.bmp" and "bitmap\ok.bmp" ask
  // for the same one.
  _wcslwr(pItemPath);
  for (WCHAR* p = pItemPath; 0 != *p; ++p) {
    if ('/' == *p) *p = '\\';
  }

  DWORD dwPackAttributes = GetFileAttributesW(szPackPath);
  if (INVALID_FILE_ATTRIBUTES == dwPackAttributes || (dwPackAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s is not a valid packed file"), szLowerPackPath);
    return NULL;
  }
  return ReadPackedItem(szPackPath, pItemPath, lpFileSize, pPassword);
}
