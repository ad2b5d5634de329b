// One resource pack: its deciphered table of contents, kept in memory and
// reloaded when the pack file's stamp or the password changes.
#pragma once

#include <windows.h>

// An item of the table of contents. The name points into the deciphered head.
struct MV_PACK_ITEM {
  const WCHAR* pName;
  DWORD nSize;            // after decompression
  DWORD nCompressedSize;  // bytes stored in the pack
  DWORD nOffset;          // of the stored bytes, from the start of the pack file
};

class CMvPackedFile {
 public:
  // pPackPath is the pack file's path as the caller wrote it; the pack is known
  // by its lower-cased form, and opened under the spelling given here.
  explicit CMvPackedFile(const WCHAR* pPackPath);
  virtual ~CMvPackedFile();
  CMvPackedFile(const CMvPackedFile&) = delete;
  CMvPackedFile& operator=(const CMvPackedFile&) = delete;

  // Reads and deciphers the table of contents, unless it is loaded and neither
  // the file's stamp nor the password changed.
  BOOL Load(const WCHAR* pPassword);
  // On a loaded pack: whether the key or the file's stamp differs from the load.
  BOOL IsChanged(const WCHAR* pPassword, BOOL& bChanged);
  // Binary search of the loaded table for a lower-cased relative path.
  const MV_PACK_ITEM* FindItem(const WCHAR* pRelativePath);
  // The item's decompressed bytes in a new array (the caller deletes it), or null.
  BYTE* ReadItem(const WCHAR* pRelativePath, DWORD* lpFileSize, const WCHAR* pPassword);
  BOOL IsLoaded() const;
  void Clean();

  int GetItemCount() const;
  const MV_PACK_ITEM* GetItem(int nIndex) const;
  const WCHAR* GetPackPath() const;  // lower-cased

 private:
  struct Data;
  Data* GetData() const;
  BOOL LoadHead(HANDLE hFile);
  BOOL ParseItems();

  Data* m_pData;
};
