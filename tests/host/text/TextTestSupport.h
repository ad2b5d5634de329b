// Fixtures for the text tests: logical fonts made in one line, and the inked
// pixels of a canvas (those that differ from its background).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "host/gdi/GdiTestSupport.h"

namespace texttest {

// A UTF-16 literal as the text calls take it.
inline LPCWSTR W(const char16_t* p) { return reinterpret_cast<LPCWSTR>(p); }

using gditest::Canvas;

inline LOGFONTW log_font(const char* pFace, LONG nHeight, LONG nWeight = FW_NORMAL,
                         bool bItalic = false) {
  LOGFONTW lf = {};
  lf.lfHeight = nHeight;
  lf.lfWeight = nWeight;
  lf.lfItalic = bItalic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  for (int i = 0; pFace[i] != 0 && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = (WCHAR)pFace[i];
  return lf;
}

// A font made from a LOGFONTW and selected into a DC for the fixture's life.
class SelectedFont {
 public:
  SelectedFont(HDC hdc, const LOGFONTW& lf) : m_hdc(hdc) {
    m_hFont = CreateFontIndirectW(&lf);
    m_hOld = SelectObject(hdc, m_hFont);
  }
  ~SelectedFont() {
    SelectObject(m_hdc, m_hOld);
    DeleteObject(m_hFont);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;
  HFONT font() const { return m_hFont; }

 private:
  HDC m_hdc;
  HFONT m_hFont = NULL;
  HGDIOBJ m_hOld = NULL;
};

struct Ink {
  int nCount = 0;
  RECT box = {0, 0, 0, 0};  // bounding box of the inked pixels, right/bottom exclusive
};

// Pixels whose raw value differs from nBackground.
inline Ink ink_of(const Canvas& c, uint32_t nBackground) {
  Ink ink;
  ink.box = {c.width(), c.height(), 0, 0};
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.at(x, y) != nBackground) {
        ++ink.nCount;
        if (x < ink.box.left) ink.box.left = x;
        if (y < ink.box.top) ink.box.top = y;
        if (x + 1 > ink.box.right) ink.box.right = x + 1;
        if (y + 1 > ink.box.bottom) ink.box.bottom = y + 1;
      }
  if (ink.nCount == 0) ink.box = {0, 0, 0, 0};
  return ink;
}

// The canvas's pixels as a string of raw values, to compare two renderings.
inline std::string pixels_of(const Canvas& c) {
  return std::string(reinterpret_cast<const char*>(c.data()), c.bytes());
}

// White canvas, black text, transparent background.
inline void prepare(const Canvas& c) {
  c.fill_raw(gditest::raw(RGB(255, 255, 255), c.bits()));
  SetBkMode(c.dc(), TRANSPARENT);
  SetTextColor(c.dc(), RGB(0, 0, 0));
}

inline uint32_t white(int nBits) { return gditest::raw(RGB(255, 255, 255), nBits); }

}  // namespace texttest
