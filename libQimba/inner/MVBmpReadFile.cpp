#include <new>

#include "inner/MVBmpReadFile.h"

#include "inner/MVLog.h"

// Plain read from disk, the same steps as the framework's file reader.
static LPBYTE QimbaReadFile(const WCHAR* pFilePath, DWORD* lpFileSize, const WCHAR*) {
  *lpFileSize = 0;
  HANDLE hFile = CreateFileW(pFilePath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CreateFile : %s failed, GetLastError is %d"), pFilePath, (int)GetLastError());
    return NULL;
  }
  const DWORD dwSize = GetFileSize(hFile, NULL);
  if (dwSize == INVALID_FILE_SIZE) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("GetFileSize %s failed , GetLastError is %d"), pFilePath, (int)GetLastError());
    CloseHandle(hFile);
    return NULL;
  }
  LPBYTE pBuffer = new (std::nothrow) BYTE[dwSize ? dwSize : 1];
  if (pBuffer == NULL) {
    CloseHandle(hFile);
    return NULL;
  }
  DWORD dwRead = 0;
  if (!ReadFile(hFile, pBuffer, dwSize, &dwRead, NULL) || dwRead != dwSize) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("ReadFile %s failed"), pFilePath);
    delete[] pBuffer;
    CloseHandle(hFile);
    return NULL;
  }
  CloseHandle(hFile);
  *lpFileSize = dwSize;
  return pBuffer;
}

LPBYTE MvReadBitmapFile(const WCHAR* pFilePath, DWORD* lpFileSize) {
  return QimbaReadFile(pFilePath, lpFileSize, NULL);
}
