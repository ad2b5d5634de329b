// Byte coverage mask of an area: which pixels opaque layers already cover.
// One byte per pixel (0xFF covered), rows top row first, padded to 4 bytes;
// the padding counts as covered so that whole words can be tested.
#pragma once

#include <windows.h>

class CTestFillRect {
 public:
  CTestFillRect();
  ~CTestFillRect();
  CTestFillRect(const CTestFillRect&) = delete;
  CTestFillRect& operator=(const CTestFillRect&) = delete;

  void CreateMask(int nWidth, int nHeight);
  void DestroyMask();
  // Marks rcFill; TRUE when the whole area is now covered. The whole area as
  // rcFill answers TRUE at once without marking anything.
  BOOL Fill(const RECT& rcFill);
  // TRUE when every pixel of rcMe is covered.
  BOOL IsFilled(const RECT& rcMe) const;

  int m_nWidth;
  int m_nHeight;
  int m_nRowLen;
  int m_nMaskSize;
  LPBYTE m_lpMem;
  LPBYTE m_lpDstMem;
};
