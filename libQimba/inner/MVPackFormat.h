// Layout of a resource pack, shared by the reader and the pack builder.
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
