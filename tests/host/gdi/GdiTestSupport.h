// Small fixtures for the GDI tests: a DIB section selected into its own
// memory device context, with direct access to its pixels by top-down row.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace gditest {

inline HBITMAP make_dib(int nWidth, int nHeight, int nBitsPixel, bool bTopDown, void** ppBits) {
  struct {
    BITMAPINFOHEADER h;
    DWORD masks[3];
  } info = {};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  info.h.biWidth = nWidth;
  info.h.biHeight = bTopDown ? -nHeight : nHeight;
  info.h.biPlanes = 1;
  info.h.biBitCount = (WORD)nBitsPixel;
  info.h.biCompression = nBitsPixel == 16 ? BI_BITFIELDS : BI_RGB;
  info.masks[0] = 0xF800;
  info.masks[1] = 0x07E0;
  info.masks[2] = 0x001F;
  return CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, ppBits,
                          NULL, 0);
}

// A bitmap in a memory DC; pixels read and written by (x, y) from the top.
class Canvas {
 public:
  Canvas(int nWidth, int nHeight, int nBitsPixel, bool bTopDown = false)
      : m_nWidth(nWidth), m_nHeight(nHeight), m_nBits(nBitsPixel), m_bTopDown(bTopDown) {
    m_hBitmap = make_dib(nWidth, nHeight, nBitsPixel, bTopDown, &m_pBits);
    m_hdc = CreateCompatibleDC(NULL);
    m_hOld = SelectObject(m_hdc, m_hBitmap);
    m_nStride = ((nWidth * nBitsPixel + 31) >> 5) * 4;
  }
  ~Canvas() {
    SelectObject(m_hdc, m_hOld);
    DeleteDC(m_hdc);
    DeleteObject(m_hBitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return m_hdc; }
  HBITMAP bitmap() const { return m_hBitmap; }
  int width() const { return m_nWidth; }
  int height() const { return m_nHeight; }
  int bits() const { return m_nBits; }
  size_t bytes() const { return (size_t)m_nStride * m_nHeight; }
  uint8_t* data() const { return static_cast<uint8_t*>(m_pBits); }
  uint8_t* row(int y) const {
    return data() + (size_t)(m_bTopDown ? y : m_nHeight - 1 - y) * m_nStride;
  }
  // The raw pixel value: a 565 word or a 32-bit BGRA value.
  uint32_t at(int x, int y) const {
    if (m_nBits == 16) {
      uint16_t v;
      std::memcpy(&v, row(y) + x * 2, 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, row(y) + x * 4, 4);
    return v;
  }
  void set(int x, int y, uint32_t v) const {
    if (m_nBits == 16) {
      uint16_t w = (uint16_t)v;
      std::memcpy(row(y) + x * 2, &w, 2);
    } else {
      std::memcpy(row(y) + x * 4, &v, 4);
    }
  }
  // Every pixel a different, reproducible value.
  void pattern(uint32_t nSeed) const {
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) {
        uint32_t v = (uint32_t)(x * 2654435761u) ^ (uint32_t)(y * 40503u) ^ nSeed;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        v ^= v >> 15;
        set(x, y, m_nBits == 16 ? (v & 0xFFFF) : v);
      }
  }
  void fill_raw(uint32_t v) const {
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) set(x, y, v);
  }

 private:
  int m_nWidth, m_nHeight, m_nBits;
  bool m_bTopDown;
  int m_nStride = 0;
  void* m_pBits = nullptr;
  HBITMAP m_hBitmap = NULL;
  HDC m_hdc = NULL;
  HGDIOBJ m_hOld = NULL;
};

// The exact conversions of the host's formats, written out for the tests.
inline uint32_t to32(uint32_t p565) {
  const uint32_t r = (p565 >> 11) & 31, g = (p565 >> 5) & 63, b = p565 & 31;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}
inline uint32_t to16(uint32_t p32) {
  const uint32_t r = (p32 >> 16) & 255, g = (p32 >> 8) & 255, b = p32 & 255;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}
inline uint32_t convert(uint32_t p, int nFrom, int nTo) {
  if (nFrom == nTo) return p;
  return nFrom == 16 ? to32(p) : to16(p);
}
// A COLORREF as a raw pixel of the given depth (alpha 0).
inline uint32_t raw(COLORREF cr, int nBits) {
  const uint32_t p32 = ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
  return nBits == 16 ? to16(p32) : p32;
}

}  // namespace gditest
