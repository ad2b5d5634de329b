/*
 * Reads a bitmap file whole, fetching the pack password anew on each call.
 */
#include "inner/MVBmpReadFile.h"

#include "QimbaSetup.h"
#include "inner/MVReadFile.h"

LPBYTE MvReadBitmapFile(const WCHAR* pFilePath, DWORD* lpFileSize) {
  return QimbaReadFile(pFilePath, lpFileSize, QimbaGetPackPassword());
}
