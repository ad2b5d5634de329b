// Device tests: a fake kernel installed for the test, a display opened on it
// through QIMBA_DISPLAY, and a pattern drawn over the whole frame with GDI.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/display/DisplayTestSupport.h"
#include "qhost/display.h"
#include "support/FakeKernel.h"

namespace devicetest {

// A framebuffer's report: xres x yres at bpp, lines nLineLength bytes apart,
// nFrames frames of memory (two: panning with ypanstep 1).
inline qtest::FbdevPanel Fb(int xres, int yres, int bpp, bool bBgr, int nLineLength,
                           int nFrames = 1) {
  qtest::FbdevPanel s;
  s.var.xres = s.var.xres_virtual = (uint32_t)xres;
  s.var.yres = (uint32_t)yres;
  s.var.yres_virtual = (uint32_t)(yres * nFrames);
  s.var.bits_per_pixel = (uint32_t)bpp;
  const uint32_t nBits = bpp == 16 ? 5 : 8, nGreen = bpp == 16 ? 6 : 8;
  const uint32_t nHigh = bpp == 16 ? 11 : 16;
  s.var.red = {bBgr ? 0 : nHigh, nBits, 0};
  s.var.green = {nBits, nGreen, 0};
  s.var.blue = {bBgr ? nHigh : 0, nBits, 0};
  if (bpp == 16) s.var.green.offset = 5;
  s.fix.line_length = (uint32_t)nLineLength;
  s.fix.smem_len = (uint32_t)(nLineLength * yres * nFrames);
  s.fix.ypanstep = nFrames > 1 ? 1 : 0;
  return s;
}

// The pattern's pixel at (x, y), in the frame's format.
inline uint32_t PatternPixel(int x, int y, int bpp) {
  const uint32_t n = (uint32_t)(x * 2654435761u) ^ (uint32_t)(y * 40503u + 17);
  return bpp == 16 ? (n & 0xFFFF) : (n & 0xFFFFFF);
}

// Draws the pattern over the whole display through a DIB and BitBlt.
inline void DrawPattern(int w, int h, int bpp) {
  void* pBits = nullptr;
  HBITMAP hbm = displaytest::make_dib(w, -h, bpp, &pBits);
  ASSERT_NE(nullptr, hbm);
  const ptrdiff_t nStride = (((ptrdiff_t)w * bpp / 8) + 3) & ~(ptrdiff_t)3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(pBits) + y * nStride + x * (bpp / 8);
      const uint32_t n = PatternPixel(x, y, bpp);
      std::memcpy(p, &n, (size_t)bpp / 8);
    }
  HDC hdcMem = CreateCompatibleDC(NULL);
  HGDIOBJ hOld = SelectObject(hdcMem, hbm);
  HDC hdc = GetDC(NULL);
  EXPECT_TRUE(BitBlt(hdc, 0, 0, w, h, hdcMem, 0, 0, SRCCOPY));
  ReleaseDC(NULL, hdc);
  SelectObject(hdcMem, hOld);
  DeleteDC(hdcMem);
  DeleteObject(hbm);
}

// A few small fills and pixels of changing colours, as a repaint draws them.
inline void DrawSmallFills() {
  static int s_nRound = 0;
  ++s_nRound;
  HDC hdc = GetDC(NULL);
  for (int i = 0; i < 3; ++i) {
    HBRUSH hBrush = CreateSolidBrush(RGB(40 * i + s_nRound * 7, 200 - s_nRound * 11, 90 + i));
    RECT rc = {2 + i * 9 + s_nRound, 1 + i * 5, 7 + i * 9 + s_nRound, 4 + i * 6 + s_nRound};
    FillRect(hdc, &rc, hBrush);
    DeleteObject(hBrush);
  }
  SetPixel(hdc, s_nRound % 7, 3, RGB(255, 255, 0));
  ReleaseDC(NULL, hdc);
}

// The panel pixel of a frame pixel, written out for each rotation.
inline void PanelOf(int nRotation, int w, int h, int x, int y, int& px, int& py) {
  if (nRotation == 90) {
    px = h - 1 - y, py = x;
  } else if (nRotation == 180) {
    px = w - 1 - x, py = h - 1 - y;
  } else if (nRotation == 270) {
    px = y, py = w - 1 - x;
  } else {
    px = x, py = y;
  }
}

inline uint32_t SwapRedBlue(uint32_t n, int bpp) {
  if (bpp == 16) return ((n >> 11) & 0x1F) | (n & 0x07E0) | ((n & 0x1F) << 11);
  return (n & 0xFF00FF00u) | ((n >> 16) & 0xFF) | ((n & 0xFF) << 16);
}

// Counts the frame pixels (w x h) that the panel does not show exactly:
// the pattern, turned and in the panel's channel order.
inline int PanelMismatches(const uint8_t* pPanel, ptrdiff_t nPitch, int nRotation, bool bBgr,
                           int w, int h, int bpp) {
  int nBad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int px, py;
      PanelOf(nRotation, w, h, x, y, px, py);
      uint32_t nGot = 0;
      std::memcpy(&nGot, pPanel + py * nPitch + px * (bpp / 8), (size_t)bpp / 8);
      if (bpp == 32) nGot &= 0xFFFFFF;
      uint32_t nWant = PatternPixel(x, y, bpp);
      if (bBgr) nWant = SwapRedBlue(nWant, bpp);
      if (nGot != nWant) ++nBad;
    }
  return nBad;
}

// Counts the pixels of a frame (w x h, rows nStride apart) that the panel
// does not show exactly, turned and in the panel's channel order.
inline int FrameMismatches(const uint8_t* pFrame, ptrdiff_t nStride, const uint8_t* pPanel,
                           ptrdiff_t nPitch, int nRotation, bool bBgr, int w, int h, int bpp) {
  int nBad = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int px, py;
      PanelOf(nRotation, w, h, x, y, px, py);
      uint32_t nGot = 0, nWant = 0;
      std::memcpy(&nGot, pPanel + py * nPitch + px * (bpp / 8), (size_t)bpp / 8);
      std::memcpy(&nWant, pFrame + y * nStride + x * (bpp / 8), (size_t)bpp / 8);
      if (bBgr) nWant = SwapRedBlue(nWant, bpp);
      if (bpp == 32) nGot &= 0xFFFFFF, nWant &= 0xFFFFFF;
      if (nGot != nWant) ++nBad;
    }
  return nBad;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* pName, const char* pValue) : m_strName(pName) {
    if (pValue != nullptr)
      setenv(pName, pValue, 1);
    else
      unsetenv(pName);
  }
  ~ScopedEnv() { unsetenv(m_strName.c_str()); }

 private:
  std::string m_strName;
};

}  // namespace devicetest
