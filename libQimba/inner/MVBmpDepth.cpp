/*
 * Rewrites 16-bit pixels as 32-bit ones and back, working row by row because the padded rows of
 * the two depths differ in length. Colours stay premultiplied in both directions, and where alpha
 * takes part one shared limit corrects what the change of scale does to colour and alpha. The
 * caller supplies output buffers that hold the padded rows.
 */
#include "inner/MVBmpDepth.h"

#include "inner/MVBmpData.h"

namespace {

// A premultiplied channel no larger than the per-pixel blend of its depth can
// add to any destination without leaving the channel's range.
int MvFitPremultiplied(int nChannel, int nChannelMax, int nAlpha, int nAlphaMax, int nShift) {
  // At full alpha the limit is nChannelMax itself. At alpha 31 of 63 a five-bit channel gets 31 -
  // ((31 * 32) >> 6) = 16.
  const int nLimit = nChannelMax - ((nChannelMax * (nAlphaMax - nAlpha)) >> nShift);
  return nChannel < nLimit ? nChannel : nLimit;
}

// Widening replicates the high bits, as the host's blits do.
int MvWiden5(int n) { return (n << 3) | (n >> 2); }
int MvWiden6(int n) { return (n << 2) | (n >> 4); }

}  // namespace

void MvConvert565To32(int nWidth, int nHeight, const BYTE* pBits565, const BYTE* pAlpha565, BYTE* pBits32) {
  const DWORD nRow565 = MvGetBitmapDataLen(nWidth, 1, 16);
  const DWORD nRow32 = MvGetBitmapDataLen(nWidth, 1, 32);
  const DWORD nAlphaRow = GetAlphaDataLen(nWidth, 1);
  for (int y = 0; y < nHeight; ++y) {
    const BYTE* pSrc = pBits565 + y * nRow565;
    const BYTE* pAlpha = NULL != pAlpha565 ? pAlpha565 + y * nAlphaRow : NULL;
    BYTE* pDst = pBits32 + y * nRow32;
    for (int x = 0; x < nWidth; ++x) {
      const int nPixel = pSrc[2 * x] | (pSrc[2 * x + 1] << 8);
      // Values above the scale's 63 count as opaque.
      const int nAlpha6 = NULL != pAlpha && pAlpha[x] < 63 ? pAlpha[x] : 63;
      const int nAlpha = MvWiden6(nAlpha6);
      const int anChannels[3] = {MvWiden5(nPixel & 0x1F), MvWiden6((nPixel >> 5) & 0x3F), MvWiden5(nPixel >> 11)};
      for (int c = 0; c < 3; ++c) {
        // Colour and alpha widen by different steps, so a pair that fitted before may not fit now:
        // red 16 with alpha 31 becomes 132 with alpha 125, whose limit is 126.
        pDst[4 * x + c] = (BYTE)(NULL != pAlpha ? MvFitPremultiplied(anChannels[c], 255, nAlpha, 255, 8) : anChannels[c]);
      }
      pDst[4 * x + 3] = (BYTE)nAlpha;
    }
  }
}

void MvConvert32To565(int nWidth, int nHeight, const BYTE* pBits32, BYTE* pBits565, BYTE* pAlpha565) {
  const DWORD nRow565 = MvGetBitmapDataLen(nWidth, 1, 16);
  const DWORD nRow32 = MvGetBitmapDataLen(nWidth, 1, 32);
  const DWORD nAlphaRow = GetAlphaDataLen(nWidth, 1);
  for (int y = 0; y < nHeight; ++y) {
    const BYTE* pSrc = pBits32 + y * nRow32;
    BYTE* pDst = pBits565 + y * nRow565;
    BYTE* pAlpha = NULL != pAlpha565 ? pAlpha565 + y * nAlphaRow : NULL;
    for (int x = 0; x < nWidth; ++x) {
      int nBlue = pSrc[4 * x] >> 3, nGreen = pSrc[4 * x + 1] >> 2, nRed = pSrc[4 * x + 2] >> 3;
      if (NULL != pAlpha) {
        const int nAlpha6 = pSrc[4 * x + 3] >> 2;
        // The limit is taken after colour and alpha are cut to the 16-bit scales: alpha byte 128
        // becomes 32, which allows blue 16, so a blue byte of 136, cut to 17, is stored as 16.
        nBlue = MvFitPremultiplied(nBlue, 31, nAlpha6, 63, 6);
        nGreen = MvFitPremultiplied(nGreen, 63, nAlpha6, 63, 6);
        nRed = MvFitPremultiplied(nRed, 31, nAlpha6, 63, 6);
        pAlpha[x] = (BYTE)nAlpha6;
      }
      const int nPixel = (nRed << 11) | (nGreen << 5) | nBlue;
      pDst[2 * x] = (BYTE)(nPixel & 0xFF);
      pDst[2 * x + 1] = (BYTE)(nPixel >> 8);
    }
  }
}
