#include "inner/MVTextFileHint.h"

#include "inner/MVLog.h"

namespace {

// How much of the start is looked at to tell the kinds apart.
const DWORD kSampleSize = 64;

// TRUE when the bytes are well-formed UTF-8; a sequence cut by the end of the
// sample counts as well-formed.
BOOL MvIsUtf8(const BYTE* pBytes, DWORD nSize) {
  for (DWORD i = 0; i < nSize;) {
    const BYTE b = pBytes[i];
    const DWORD nFollow = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 4;
    if (4 == nFollow || (b >= 0x80 && b < 0xC2)) return FALSE;
    for (DWORD k = 1; k <= nFollow && i + k < nSize; ++k) {
      if ((pBytes[i + k] & 0xC0) != 0x80) return FALSE;
    }
    i += 1 + nFollow;
  }
  return TRUE;
}

// What the bytes look like, or null when they fit none of the usual mistakes.
const WCHAR* MvGuessTextKind(const BYTE* pBytes, DWORD nSize) {
  if (nSize >= 2 && 0xFE == pBytes[0] && 0xFF == pBytes[1]) return TEXT("big-endian UTF-16");
  if (nSize >= 3 && 0xEF == pBytes[0] && 0xBB == pBytes[1] && 0xBF == pBytes[2]) return TEXT("UTF-8");
  const DWORD nSample = nSize < kSampleSize ? nSize : kSampleSize;
  BOOL bZeroHigh = FALSE, bZeroElsewhere = FALSE;
  for (DWORD i = 0; i < nSample; ++i) {
    if (0 != pBytes[i]) continue;
    if (1 == (i & 1)) bZeroHigh = TRUE;
    else bZeroElsewhere = TRUE;
  }
  if (!bZeroHigh && !bZeroElsewhere) return MvIsUtf8(pBytes, nSample) ? TEXT("UTF-8") : NULL;
  // Latin text in UTF-16LE has a zero as the high byte of each character.
  if (bZeroHigh && !bZeroElsewhere) return TEXT("UTF-16 without a byte-order mark");
  return NULL;
}

}  // namespace

void MvLogUtf16FileHint(const WCHAR* pWho, const BYTE* pBytes, DWORD nSize) {
  if (0 == nSize || NULL == pBytes) return;
  if (nSize >= 2 && 0xFF == pBytes[0] && 0xFE == pBytes[1]) return;
  const WCHAR* pKind = MvGuessTextKind(pBytes, nSize);
  if (NULL == pKind) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, the file must be UTF-16 with a byte-order mark"), pWho);
  } else {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s, the file looks like %s: it must be UTF-16 with a byte-order mark"), pWho,
                pKind);
  }
}
