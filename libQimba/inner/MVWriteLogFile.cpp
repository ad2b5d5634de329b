/*
 * Appends UTF-16 text to a log named after the running executable and keeps its size bounded. The
 * constructor tries the default directory; WriteLog then writes, flushes and has CheckLogFileSize
 * cut the file down once it reaches the limit. The methods share the handle, the path and the
 * limit: the path and limit outlive a close, so WriteLog can reopen the log after a failed write.
 */
#include "inner/MVWriteLogFile.h"

#include "inner/MVDebug.h"
#include "inner/MVPath.h"

namespace {

const BYTE c_abByteOrderMark[2] = {0xFF, 0xFE};

// Writes exactly nBytes or fails.
BOOL MvWriteAll(HANDLE hFile, const void* pData, DWORD nBytes) {
  // WriteFile can succeed with fewer bytes written than asked, so the count is compared as well.
  DWORD nWritten = 0;
  return WriteFile(hFile, pData, nBytes, &nWritten, NULL) && nWritten == nBytes;
}

// The start of the file name in a module path: after its last separator, or
// null when there is none.
const WCHAR* MvFindFileName(const WCHAR* pPath) {
  const WCHAR* pName = 0;
  for (const WCHAR* p = pPath; *p != 0; ++p) {
    if (MvIsPathSeparator(*p)) pName = p + 1;
  }
  return pName;
}

}  // namespace

// A failed default open is not reported here; the log just stays closed and WriteLog returns FALSE
// until OpenLogFile succeeds.
CMvWriteLogFile::CMvWriteLogFile() : m_hLogFile(INVALID_HANDLE_VALUE), m_nMaxLogFileSize(0) {
  m_szLogFilePath[0] = 0;
  OpenDefaultLogFile();
}

CMvWriteLogFile::~CMvWriteLogFile() { CloseLogFile(); }

BOOL CMvWriteLogFile::OpenDefaultLogFile() {
  WCHAR szDir[MAX_PATH];
  MvGetExePath(szDir);
  if (szDir[0] == 0) return FALSE;
  // The default directory must already exist, whereas OpenLogFile passes its directory to
  // MvMakeDir.
  DWORD dwAttributes = GetFileAttributesW(szDir);
  if (dwAttributes == INVALID_FILE_ATTRIBUTES || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return FALSE;
  }
  return OpenLogFile(szDir, MV_LOG_DEFAULT_MAX_SIZE);
}

// Takes a directory, to which the executable's name and the log extension are added. A null or
// overlong argument is refused before the current log is closed; any later failure leaves no log
// open.
BOOL CMvWriteLogFile::OpenLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize) {
  MV_ASSERT(0 != pLogFilePath);
  MV_ASSERT(nMaxLogFileSize != 0);
  if (0 == pLogFilePath) return FALSE;

  // The directory may be m_szLogFilePath's own text (a reopen): copy it first.
  size_t nDir = wcslen(pLogFilePath);
  if (nDir >= MAX_PATH) return FALSE;
  WCHAR szDir[MAX_PATH];
  wcscpy(szDir, pLogFilePath);

  CloseLogFile();

  WCHAR szExePath[MAX_PATH];
  DWORD nExe = GetModuleFileNameW(NULL, szExePath, MAX_PATH);
  // A path too long for the buffer is cut and reported as the full buffer size, so that value
  // counts as failure.
  if (nExe == 0 || nExe >= MAX_PATH) return FALSE;
  szExePath[nExe] = 0;
  const WCHAR* pExeName = MvFindFileName(szExePath);
  MV_ASSERT(0 != pExeName);
  if (0 == pExeName) return FALSE;

  // Directory, separator unless it has one, executable name, extension: refuse
  // a path that would not fit rather than cut it.
  BOOL bSeparator = nDir > 0 && MvIsPathSeparator(szDir[nDir - 1]);
  size_t nPath = nDir + (bSeparator ? 0 : 1) + wcslen(pExeName) + wcslen(MV_LOG_FILE_EXTENSION);
  // MAX_PATH includes the terminating zero, so 259 characters are the most that fit.
  if (nPath >= MAX_PATH) {
    m_szLogFilePath[0] = 0;
    return FALSE;
  }
  wcscpy(m_szLogFilePath, szDir);
  if (!bSeparator) wcscat(m_szLogFilePath, TEXT("\\"));
  wcscat(m_szLogFilePath, pExeName);
  wcscat(m_szLogFilePath, MV_LOG_FILE_EXTENSION);

  if (nMaxLogFileSize < MV_LOG_MIN_MAX_SIZE) nMaxLogFileSize = MV_LOG_MIN_MAX_SIZE;
  if (nMaxLogFileSize > MV_LOG_MAX_MAX_SIZE) nMaxLogFileSize = MV_LOG_MAX_MAX_SIZE;
  m_nMaxLogFileSize = nMaxLogFileSize;

  if (!MvMakeDir(szDir)) return FALSE;

  // OPEN_ALWAYS keeps the text of an existing log, and the sharing mode lets other programs read
  // it while it is open here.
  HANDLE hFile = CreateFileW(m_szLogFilePath, GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) return FALSE;

  DWORD nSize = GetFileSize(hFile, NULL);
  BOOL bReady = FALSE;
  if (nSize == INVALID_FILE_SIZE) {
    bReady = FALSE;
  } else if (nSize == 0) {
    bReady = MvWriteAll(hFile, c_abByteOrderMark, sizeof(c_abByteOrderMark));
  } else {
    // Without the move to the end, lines would overwrite the old ones.
    bReady = SetFilePointer(hFile, 0, NULL, FILE_END) != INVALID_SET_FILE_POINTER;
  }
  if (!bReady) {
    CloseHandle(hFile);
    return FALSE;
  }
  // Stored only once the file is ready for appending, so a failed open never leaves a
  // usable-looking handle behind.
  m_hLogFile = hFile;
  return TRUE;
}

BOOL CMvWriteLogFile::WriteLog(const WCHAR* pLogBuf) {
  MV_ASSERT(0 != pLogBuf);
  if (0 == pLogBuf) return FALSE;
  if (!IsOpen()) return FALSE;

  DWORD nBytes = static_cast<DWORD>(wcslen(pLogBuf) * sizeof(WCHAR));
  if (!MvWriteAll(m_hLogFile, pLogBuf, nBytes)) {
    // One retry: the directory is recovered from the stored path, the log is reopened there and
    // the whole text is written again.
    CloseLogFile();
    WCHAR szDir[MAX_PATH];
    wcscpy(szDir, m_szLogFilePath);
    BOOL bHasDir = MvGetDirPathFromFilePath(szDir);
    MV_ASSERT(bHasDir);
    if (!bHasDir || !OpenLogFile(szDir, m_nMaxLogFileSize) ||
        !MvWriteAll(m_hLogFile, pLogBuf, nBytes)) {
      CloseLogFile();
      return FALSE;
    }
  }
  FlushFileBuffers(m_hLogFile);
  // The result covers the trimming too, so FALSE can follow a line that did reach the file.
  return CheckLogFileSize();
}

BOOL CMvWriteLogFile::CheckLogFileSize() {
  if (!IsOpen()) return FALSE;
  DWORD nSize = GetFileSize(m_hLogFile, NULL);
  if (nSize == INVALID_FILE_SIZE) {
    CloseLogFile();
    return FALSE;
  }
  if (nSize < m_nMaxLogFileSize) return TRUE;

  // The handle was opened for writing only, and the read-only sharing asked for below would fail
  // while it is still open.
  CloseLogFile();
  HANDLE hRead = CreateFileW(m_szLogFilePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, NULL);
  if (hRead == INVALID_HANDLE_VALUE) return FALSE;

  // The newest three quarters, an even count so that it stays whole UTF-16 units.
  DWORD nKeep = (nSize - (nSize >> 2)) & ~1u;
  // Example: 1,000,006 bytes less a quarter (250,001) leaves 750,005, rounded down to 750,004. The
  // cut goes by bytes, not lines, so the first line kept may be partial.
  BYTE* pBuffer = static_cast<BYTE*>(malloc(nKeep));
  MV_ASSERT(0 != pBuffer);
  BOOL bRead = FALSE;
  if (0 != pBuffer &&
      SetFilePointer(hRead, -static_cast<LONG>(nKeep), NULL, FILE_END) != INVALID_SET_FILE_POINTER) {
    DWORD nRead = 0;
    bRead = ReadFile(hRead, pBuffer, nKeep, &nRead, NULL) && nRead == nKeep;
  }
  CloseHandle(hRead);
  // Nothing has been truncated yet, so the old text survives a failed read, though the log stays
  // closed.
  if (!bRead) {
    free(pBuffer);
    return FALSE;
  }

  // Empties the file, which is why the tail must already be in memory.
  m_hLogFile = CreateFileW(m_szLogFilePath, GENERIC_WRITE, FILE_SHARE_READ, NULL, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
  // The tail begins past the old byte-order mark, so a new one goes in front of it.
  BOOL bOk = IsOpen() && MvWriteAll(m_hLogFile, c_abByteOrderMark, sizeof(c_abByteOrderMark)) &&
             MvWriteAll(m_hLogFile, pBuffer, nKeep);
  free(pBuffer);
  if (!bOk) {
    CloseLogFile();
    return FALSE;
  }
  FlushFileBuffers(m_hLogFile);
  return TRUE;
}

// Resetting the handle makes a second call do nothing.
void CMvWriteLogFile::CloseLogFile() {
  if (IsOpen()) {
    CloseHandle(m_hLogFile);
    m_hLogFile = INVALID_HANDLE_VALUE;
  }
}
