// Whole-file reads of the bitmap loaders: BMP and ".alpha" files, from disk or
// from a resource pack, with the framework's pack password.
#pragma once

#include <windows.h>

// The file's bytes (delete[]) and their count; null and 0 on failure.
LPBYTE MvReadBitmapFile(const WCHAR* pFilePath, DWORD* lpFileSize);
