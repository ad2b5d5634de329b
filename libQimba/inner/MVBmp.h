// Handle of one shared pixel block. Copies of bitmap objects share blocks;
// a block is forked before its pixels change and locked while its pixels are
// handed out (see MvBmpData).
#pragma once

#include <windows.h>

#include "inner/MVBmpData.h"

class CMvBmp {
 public:
  CMvBmp();
  ~CMvBmp();
  CMvBmp(const CMvBmp&) = delete;
  CMvBmp& operator=(const CMvBmp&) = delete;

  MvBmpData* GetData() const { return m_pData; }

  // A new zero-filled block with count 1 (bAlloc) or the empty block; the old
  // block has been released or is held elsewhere.
  void NewData(BOOL bAlloc);
  // Gives up the block (deleted with its last handle); the handle then points
  // at the empty block.
  void Release();
  static void ReleaseData(MvBmpData* pData);
  static void DeleteData(MvBmpData* pData);

  BOOL IsDataLocked() const;
  // Makes the block the handle's own (copying a shared one) and locks it.
  void LockData();
  void UnlockData();
  // Before the pixels change: leaves an unshared block.
  void PrepareWrite();

  BOOL Copy(const MvBmpData* pSrcBmpData);
  BOOL CopyFromData(const MvBmpData* pSrcBmpData);
  BOOL CopyHBitmap(int nDstBitsPixel, HBITMAP hSrcBitMap);

  MvBmpData* m_pData;
};
