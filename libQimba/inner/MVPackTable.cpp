/*
 * Checks and reads the deciphered head of a pack. MvIsPackNameSound has to pass before
 * MvGetFirstPackRecord, which uses the name length unchecked; the caller then steps through
 * MvReadPackRecord by each record's size.
 */
#include "QimbaPackFormat.h"

namespace {

// Low byte first: 0x41, 0x00 gives 0x0041.
WCHAR UnitAt(const BYTE* pHead, DWORD nPos) { return (WCHAR)(pHead[nPos] | (pHead[nPos + 1] << 8)); }

}  // namespace

BOOL MvIsPackNameSound(const BYTE* pHead, DWORD nHeadLen) {
  DWORD nNameLength = MvReadPackDword(pHead + MV_PACK_HEAD_NAME_LENGTH);
  // The length includes the terminator. The range tests come first so that the last unit is read
  // only inside the head; nHeadLen must cover the fixed fields.
  return 0 != nNameLength && nNameLength < MV_PACK_MAX_NAME &&
         nNameLength <= (nHeadLen - MV_PACK_HEAD_FIXED_SIZE) / 2 &&
         0 == UnitAt(pHead, MV_PACK_HEAD_FIXED_SIZE + 2 * (nNameLength - 1));
}

DWORD MvGetFirstPackRecord(const BYTE* pHead) {
  return MV_PACK_HEAD_FIXED_SIZE + 2 * MvReadPackDword(pHead + MV_PACK_HEAD_NAME_LENGTH);
}

MvPackRecordCheck MvReadPackRecord(const BYTE* pHead, DWORD nHeadLen, DWORD nPos, MV_PACK_RECORD* pRecord) {
  const DWORD nMinRecord = MV_PACK_RECORD_FIXED_SIZE + 2;
  if (nPos > nHeadLen) return MV_PACK_RECORD_PAST_HEAD;
  const BYTE* pAt = pHead + nPos;
  // Too little room counts as size 0, which the next test rejects.
  DWORD nRecordSize = (nHeadLen - nPos >= nMinRecord) ? MvReadPackDword(pAt + MV_PACK_RECORD_SIZE) : 0;
  if (nRecordSize < nMinRecord || nRecordSize > nHeadLen - nPos || 0 != nRecordSize % 2)
    return MV_PACK_RECORD_PAST_HEAD;
  DWORD nNameRoom = (nRecordSize - MV_PACK_RECORD_FIXED_SIZE) / 2;
  if (nNameRoom > MV_PACK_MAX_NAME) nNameRoom = MV_PACK_MAX_NAME;
  const DWORD nName = nPos + MV_PACK_RECORD_FIXED_SIZE;
  DWORD nUnits = 0;
  while (nUnits < nNameRoom && 0 != UnitAt(pHead, nName + 2 * nUnits)) ++nUnits;
  // No zero was found: with room for three units, two characters and a terminator pass.
  if (nUnits == nNameRoom) return MV_PACK_RECORD_UNTERMINATED;
  pRecord->nRecordSize = nRecordSize;
  pRecord->nNameOffset = nName;
  pRecord->nSize = MvReadPackDword(pAt + MV_PACK_RECORD_ITEM_SIZE);
  pRecord->nCompressedSize = MvReadPackDword(pAt + MV_PACK_RECORD_COMPRESSED_SIZE);
  pRecord->nOffset = MvReadPackDword(pAt + MV_PACK_RECORD_OFFSET);
  return MV_PACK_RECORD_SOUND;
}
