// The resource pack format, for the framework's pack reader and for the tools
// that build and unpack packs: layout, the head's cipher, and the walk of the
// deciphered table of contents, each written once here.
//
// A pack is a clear header (reserved, head size, stamp), an enciphered head
// (stamp copy, item count, reserved, name length, name, item records) and the
// compressed item data. All numbers are 32-bit little-endian.
#pragma once

#include <windows.h>

// Clear header: reserved, head size, stamp.
#define MV_PACK_CLEAR_HEADER_SIZE 12
// Fixed part of the deciphered head: stamp copy, item count, reserved, name length.
#define MV_PACK_HEAD_FIXED_SIZE 16
// Fixed part of an item record before its name: record size, reserved, size,
// compressed size, offset, reserved, reserved.
#define MV_PACK_RECORD_FIXED_SIZE 28
// Names (terminator included) are shorter than this many code units.
#define MV_PACK_MAX_NAME 260
// No resource of a small-screen skin comes near this; a damaged record that
// claims more must not make the reader allocate it.
#define MV_PACK_MAX_ITEM_SIZE (64u * 1024u * 1024u)

// Field offsets inside the deciphered head and inside an item record.
#define MV_PACK_HEAD_STAMP 0
#define MV_PACK_HEAD_COUNT 4
#define MV_PACK_HEAD_NAME_LENGTH 12
#define MV_PACK_RECORD_SIZE 0
#define MV_PACK_RECORD_ITEM_SIZE 8
#define MV_PACK_RECORD_COMPRESSED_SIZE 12
#define MV_PACK_RECORD_OFFSET 16

inline DWORD MvReadPackDword(const BYTE* p) {
  return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

inline void MvWritePackDword(BYTE* p, DWORD nValue) {
  p[0] = (BYTE)nValue;
  p[1] = (BYTE)(nValue >> 8);
  p[2] = (BYTE)(nValue >> 16);
  p[3] = (BYTE)(nValue >> 24);
}

// The key and the word cipher of a pack's head. They only hide the table of
// contents from casual view; they are no protection of the pack's contents.

// The key of a password: a fixed seed with the password's code units folded
// in. A null or empty password gives the seed itself.
DWORD MvGetPackKey(const WCHAR* pPassword);

// Each 32-bit little-endian word w of the buffer becomes (w ^ key) ^ mask
// (deciphering) or (w ^ mask) ^ key (enciphering). nLength must be a multiple
// of 4; otherwise the check fails and the buffer is left alone.
BOOL MvDecryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey);
BOOL MvEncryptPackBuffer(BYTE* pBuffer, DWORD nLength, DWORD nKey);

// The walk of a deciphered head of nHeadLen bytes (at least
// MV_PACK_HEAD_FIXED_SIZE). A wrong password shows as an unsound pack name.

// The pack's name: its length, terminator included, in range and its last
// code unit the terminator, inside the head.
BOOL MvIsPackNameSound(const BYTE* pHead, DWORD nHeadLen);
// Where the first item record starts, after a sound pack name.
DWORD MvGetFirstPackRecord(const BYTE* pHead);

// An item record as stored: its name is terminated UTF-16 text at nNameOffset
// in the head; the next record starts nRecordSize bytes after this one.
struct MV_PACK_RECORD {
  DWORD nRecordSize;
  DWORD nNameOffset;
  DWORD nSize;            // after decompression
  DWORD nCompressedSize;  // bytes stored in the pack
  DWORD nOffset;          // of the stored bytes, from the start of the pack file
};

enum MvPackRecordCheck {
  MV_PACK_RECORD_SOUND,
  MV_PACK_RECORD_PAST_HEAD,       // the record's size or fixed fields leave the head
  MV_PACK_RECORD_UNTERMINATED,    // its name has no terminator within MV_PACK_MAX_NAME units
};

// Reads the record at nPos: its size even and at least the fixed fields and
// one code unit, the record inside the head, its name terminated inside it.
MvPackRecordCheck MvReadPackRecord(const BYTE* pHead, DWORD nHeadLen, DWORD nPos, MV_PACK_RECORD* pRecord);
