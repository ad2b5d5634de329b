// BMP files: the 16-bit (BI_BITFIELDS 565, 70-byte headers) and 32-bit (BI_RGB,
// 58-byte headers) files the framework writes, the parser of BMP file images
// in memory, and the ".alpha" companion of 16-bit bitmaps.
#pragma once

#include <windows.h>

#include "QimbaBmpFormat.h"

// Size of a 16-bit word and a BITMAPINFO: a buffer must be longer than this.
#define MIN_BITMAP_BUF_LEN 46

BOOL Save565BmpFile(const WCHAR* pSaveFileName, const void* pData, int nWidth, int nHeight);
BOOL Save32BmpFile(const WCHAR* pSaveFileName, const void* pData, int nWidth, int nHeight);

// pBmpInfo receives the 44 bytes after the file header, *ppBmpBits the first
// pixel inside the buffer. Refuses (FALSE, zeroed info, null pixels) anything
// whose pixels would not lie wholly inside the buffer.
BOOL GetBitmapInfoFromBuffer(LPBYTE lpBuffer, DWORD nBuffLen, BITMAPINFO* pBmpInfo, LPBYTE* ppBmpBits);


// The companion alpha array, which the caller frees (delete[]); null on failure.
LPBYTE Read565Alpha(int nWidth, int nHeight, const WCHAR* pAlphaPath);
