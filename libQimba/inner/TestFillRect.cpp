/*
 * Records which pixels of an area are covered and tells when none is left open. CreateMask sets up
 * the mask and a spare row of 0xFF bytes; Fill marks a rectangle and then tests the whole mask,
 * while IsFilled compares part of each row with the spare row. The right and bottom edges of a
 * rectangle lie outside it. CreateMask must come first, and DestroyMask before another CreateMask.
 */
#include <new>

#include "inner/TestFillRect.h"

#include "inner/MVDebug.h"
#include "inner/MVDibStride.h"

CTestFillRect::CTestFillRect()
    : m_nWidth(0), m_nHeight(0), m_nRowLen(0), m_nMaskSize(0), m_lpMem(NULL), m_lpDstMem(NULL) {}

CTestFillRect::~CTestFillRect() { DestroyMask(); }

void CTestFillRect::CreateMask(int nWidth, int nHeight) {
  MV_ASSERT(nWidth > 0);
  MV_ASSERT(nHeight > 0);
  MV_ASSERT(0 == m_lpMem);
  MV_ASSERT(0 == m_lpDstMem);
  if (nWidth <= 0 || nHeight <= 0 || m_lpMem != NULL || m_lpDstMem != NULL) return;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nRowLen = (int)MvDibRowBytes(nWidth, 8);
  m_nMaskSize = m_nRowLen * nHeight;
  m_lpMem = new (std::nothrow) BYTE[m_nMaskSize];
  m_lpDstMem = new (std::nothrow) BYTE[m_nRowLen];
  MV_ASSERT(0 != m_lpMem);
  MV_ASSERT(0 != m_lpDstMem);
  memset(m_lpMem, 0, m_nMaskSize);
  memset(m_lpDstMem, 0xFF, m_nRowLen);
  // With a width of 10 and rows of 12 bytes, bytes 10 and 11 of each row are set here; left at 0,
  // they would make the word test in Fill fail for good.
  for (int y = 0; y < nHeight; ++y) memset(m_lpMem + y * m_nRowLen + nWidth, 0xFF, m_nRowLen - nWidth);
}

void CTestFillRect::DestroyMask() {
  delete[] m_lpMem;
  delete[] m_lpDstMem;
  m_lpMem = NULL;
  m_lpDstMem = NULL;
}

BOOL CTestFillRect::Fill(const RECT& rcFill) {
  MV_ASSERT((rcFill.left >= 0) && (rcFill.top >= 0));
  MV_ASSERT((rcFill.right <= m_nWidth) && (rcFill.bottom <= m_nHeight));
  if (rcFill.left == 0 && rcFill.top == 0 && rcFill.right == m_nWidth && rcFill.bottom == m_nHeight) return TRUE;
  // Past a failed check, only the part inside the mask is marked.
  const int nLeft = rcFill.left < 0 ? 0 : rcFill.left, nTop = rcFill.top < 0 ? 0 : rcFill.top;
  const int nRight = rcFill.right > m_nWidth ? m_nWidth : rcFill.right;
  const int nBottom = rcFill.bottom > m_nHeight ? m_nHeight : rcFill.bottom;
  if (m_lpMem == NULL) return FALSE;
  // An empty or inverted rectangle marks nothing: without nLeft < nRight, a negative width would
  // reach memset as a huge size.
  for (int y = nTop; y < nBottom && nLeft < nRight; ++y) memset(m_lpMem + y * m_nRowLen + nLeft, 0xFF, nRight - nLeft);
  // Stops at the first word with an open pixel. Padded rows make the mask size a multiple of 4, so
  // the last read ends with the mask.
  for (int i = 0; i < m_nMaskSize; i += 4) {
    DWORD dwWord;
    memcpy(&dwWord, m_lpMem + i, 4);
    if (dwWord != 0xFFFFFFFFu) return FALSE;
  }
  return TRUE;
}

BOOL CTestFillRect::IsFilled(const RECT& rcMe) const {
  MV_ASSERT((rcMe.left >= 0) && (rcMe.top >= 0));
  MV_ASSERT((rcMe.right <= m_nWidth) && (rcMe.bottom <= m_nHeight));
  if (rcMe.left < 0 || rcMe.top < 0 || rcMe.right > m_nWidth || rcMe.bottom > m_nHeight || m_lpMem == NULL)
    return FALSE;
  // A rectangle without width has no open pixel, and a negative width must not reach memcmp as a
  // length.
  if (rcMe.right <= rcMe.left) return TRUE;
  // The spare row is long enough for the comparison, since the bounds tested above keep the width
  // within m_nWidth.
  for (int y = rcMe.top; y < rcMe.bottom; ++y)
    if (memcmp(m_lpMem + y * m_nRowLen + rcMe.left, m_lpDstMem, rcMe.right - rcMe.left) != 0) return FALSE;
  return TRUE;
}
