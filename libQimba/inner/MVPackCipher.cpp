/*
 * Turns a password into a 32-bit key and applies that key and a fixed mask to a buffer in place,
 * one dword at a time. XOR undoes itself, so both directions apply the same change.
 */
#include "QimbaPackFormat.h"

#include "inner/MVDebug.h"

namespace {
// Format constants: every writer and reader of packs must use these two values.
const DWORD kPackKeySeed = 0x5A17C3E9u;
const DWORD kPackMask = 0x9E3779B9u;
}  // namespace

DWORD MvGetPackKey(const WCHAR* pPassword) {
  DWORD nKey = kPackKeySeed;
  if (NULL == pPassword) return nKey;
  for (DWORD i = 0; pPassword[i] != 0; ++i) {
    DWORD c = pPassword[i];
    // The operation depends on the character's position modulo 4. For "AB" the seed plus 0x41 is
    // 0x5A17C42A, and OR with 0x00420000 gives 0x5A57C42A.
    switch (i & 3) {
      case 0: nKey += c; break;
      case 1: nKey |= c << 16; break;
      case 2: nKey *= c; break;
      default: nKey += c << 16; break;
    }
  }
  return nKey;
}

BOOL MvDecryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey) {
  if (!MV_CHECK(NULL != pBuffer || 0 == nLength)) return FALSE;
  if (!MV_CHECK(0 == nLength % 4)) return FALSE;
  for (DWORD i = 0; i < nLength; i += 4) {
    DWORD w = MvReadPackDword(pBuffer + i);
    MvWritePackDword(pBuffer + i, (w ^ nKey) ^ kPackMask);
  }
  return TRUE;
}

BOOL MvEncryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey) {
  if (!MV_CHECK(NULL != pBuffer || 0 == nLength)) return FALSE;
  if (!MV_CHECK(0 == nLength % 4)) return FALSE;
  for (DWORD i = 0; i < nLength; i += 4) {
    DWORD w = MvReadPackDword(pBuffer + i);
    MvWritePackDword(pBuffer + i, (w ^ kPackMask) ^ nKey);
  }
  return TRUE;
}
