// The key and the word cipher of a pack's head. They only hide the table of
// contents from casual view; they are no protection of the pack's contents.
#pragma once

#include <windows.h>

// The key of a password: a fixed seed with the password's code units folded
// in. A null or empty password gives the seed itself.
DWORD MvGetPackKey(const WCHAR* pPassword);

// Each 32-bit little-endian word w of the buffer becomes (w ^ key) ^ mask
// (deciphering) or (w ^ mask) ^ key (enciphering). nLength must be a multiple
// of 4; otherwise the check fails and the buffer is left alone.
BOOL MvDecryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey);
BOOL MvEncryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey);
