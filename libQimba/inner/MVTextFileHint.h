// The line that tells why a text file of the framework (dialog, style,
// settings, description) was refused: they must be UTF-16 little-endian with
// a byte-order mark, and editors often save UTF-8 instead.
#pragma once

#include <windows.h>

// Logs "<pWho>, the file looks like <kind>: it must be UTF-16 with a byte-order
// mark" (or without the guess when nothing fits) for bytes that do not start
// with the mark FF FE; nothing for those that do, or for an empty file.
void MvLogUtf16FileHint(const WCHAR* pWho, const BYTE* pBytes, DWORD nSize);
