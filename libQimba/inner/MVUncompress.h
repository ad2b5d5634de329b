// The one door to the companion decompressor that reads pack items.
#pragma once

#include <windows.h>

// The decompressor's call: on entry *pDestLen is the capacity of pDest, on
// return the number of bytes produced; 0 means success (zlib's uncompress).
typedef int (*MV_UNCOMPRESS_PROC)(BYTE* pDest, DWORD* pDestLen, const BYTE* pSource,
                                  DWORD nSourceLen);

// Calls export ordinal 2 of the companion library "QimbaDll.dll", loaded on
// first use. A library or export that cannot be found gives a non-zero result.
int MvUncompress(BYTE* pDest, DWORD* pDestLen, const BYTE* pSource, DWORD nSourceLen);
