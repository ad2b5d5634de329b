// The BMP files the framework writes and loads, for the framework and for the
// tools that make them: the DIB row length, the headers of the 16-bit RGB565
// (BI_BITFIELDS, 70 bytes of headers) and 32-bit (BI_RGB, 58 bytes) files, and
// the row length and the name of a 16-bit bitmap's ".alpha" companion. Rows
// are stored bottom row first.
#pragma once

#include <windows.h>

#define MV_BMP565_HEADERS_SIZE 70
#define MV_BMP32_HEADERS_SIZE 58

// Width times bits per pixel, rounded up to 32 bits. Computed in 64 bits;
// callers check or narrow the result.
inline ULONGLONG MvDibRowBytes(ULONGLONG nWidth, ULONGLONG nBitsPixel) { return ((nWidth * nBitsPixel + 31) >> 5) * 4; }

// One alpha byte a pixel, rows of the width rounded up to even (the pixel rows
// of the 16-bit bitmap beside it).
inline ULONGLONG MvAlphaRowBytes(ULONGLONG nWidth) { return (nWidth + 1) & ~1ull; }

// In place: a trailing ".bmp" (any case) becomes ".alpha", the companion's
// name; FALSE (and the path unchanged) for other names or when the longer
// name would not fit MAX_PATH code units. In the framework.
BOOL GetAlphaPathFromBmpPath(WCHAR* pBitmapToAlphaPath);

namespace mvbmp_detail {
inline BYTE* PutWord(BYTE* p, DWORD v) {
  p[0] = (BYTE)v;
  p[1] = (BYTE)(v >> 8);
  return p + 2;
}
inline BYTE* PutDword(BYTE* p, DWORD v) { return PutWord(PutWord(p, v & 0xFFFF), v >> 16); }
}  // namespace mvbmp_detail

// The file header, the BITMAPINFOHEADER and what follows it (the 565 masks and
// an empty entry, or one empty entry) of a 16-bit or 32-bit bitmap of the
// size, serialised field by field, little-endian, so that the files do not
// depend on how the compiler lays out the records: MV_BMP565_HEADERS_SIZE or
// MV_BMP32_HEADERS_SIZE bytes. Inline, so that tools use it without linking
// the framework.
inline void MvWriteBmpHeaders(BYTE* pHeaders, int nWidth, int nHeight, int nBitsPixel) {
  using namespace mvbmp_detail;
  const bool b565 = 16 == nBitsPixel;
  const DWORD dwHeaders = b565 ? MV_BMP565_HEADERS_SIZE : MV_BMP32_HEADERS_SIZE;
  const DWORD dwData = (DWORD)(MvDibRowBytes((ULONGLONG)nWidth, (ULONGLONG)nBitsPixel) * (ULONGLONG)nHeight);
  BYTE* p = pHeaders;
  p = PutWord(p, 0x4D42);
  p = PutDword(p, dwHeaders + dwData);
  p = PutWord(p, 0);
  p = PutWord(p, 0);
  p = PutDword(p, dwHeaders);
  p = PutDword(p, 40);
  p = PutDword(p, (DWORD)nWidth);
  p = PutDword(p, (DWORD)nHeight);
  p = PutWord(p, 1);
  p = PutWord(p, (DWORD)nBitsPixel);
  p = PutDword(p, b565 ? BI_BITFIELDS : BI_RGB);
  p = PutDword(p, dwData);
  for (int i = 0; i < 4; ++i) p = PutDword(p, 0);
  if (b565) {
    p = PutDword(p, 0x0000F800);
    p = PutDword(p, 0x000007E0);
    p = PutDword(p, 0x0000001F);
  }
  PutDword(p, 0);
}
