// Frame to panel copies: a straight row copy when only the stride differs,
// else one pixel at a time through the rotation and channel swap.
#include "scanout.h"

#include <cstring>
#include <string>

namespace qhost {
namespace {

inline uint16_t swap_565(uint16_t n) {
  return (uint16_t)((n >> 11) | (n & 0x07E0) | (n << 11));
}

inline uint32_t swap_8888(uint32_t n) {
  return (n & 0xFF00FF00u) | ((n >> 16) & 0xFF) | ((n & 0xFF) << 16);
}

template <class TPixel, TPixel (*Convert)(TPixel)>
void copy_pixels(const uint8_t* pFrame, ptrdiff_t nFrameStride, int nWidth, int nHeight,
                 const panel_layout& rPanel, uint8_t* pPanel) {
  for (int y = 0; y < nHeight; ++y) {
    const TPixel* pRow = reinterpret_cast<const TPixel*>(pFrame + y * nFrameStride);
    for (int x = 0; x < nWidth; ++x) {
      int px, py;
      panel_point(rPanel.nRotation, nWidth, nHeight, x, y, px, py);
      TPixel* pOut = reinterpret_cast<TPixel*>(pPanel + py * rPanel.nStride) + px;
      *pOut = Convert(pRow[x]);
    }
  }
}

inline uint16_t same_565(uint16_t n) { return n; }
inline uint32_t same_8888(uint32_t n) { return n; }

}  // namespace

void frame_size_of(const panel_layout& rPanel, int& rWidth, int& rHeight) {
  const bool bTurned = rPanel.nRotation == 90 || rPanel.nRotation == 270;
  rWidth = bTurned ? rPanel.nHeight : rPanel.nWidth;
  rHeight = bTurned ? rPanel.nWidth : rPanel.nHeight;
}

void panel_point(int nRotation, int nWidth, int nHeight, int x, int y, int& rPanelX,
                 int& rPanelY) {
  switch (nRotation) {
    case 90:
      rPanelX = nHeight - 1 - y;
      rPanelY = x;
      break;
    case 180:
      rPanelX = nWidth - 1 - x;
      rPanelY = nHeight - 1 - y;
      break;
    case 270:
      rPanelX = y;
      rPanelY = nWidth - 1 - x;
      break;
    default:
      rPanelX = x;
      rPanelY = y;
      break;
  }
}

void frame_point_of_panel(int nRotation, int nWidth, int nHeight, int x, int y, int& rFrameX,
                          int& rFrameY) {
  switch (nRotation) {
    case 90:
      rFrameX = y;
      rFrameY = nHeight - 1 - x;
      break;
    case 180:
      rFrameX = nWidth - 1 - x;
      rFrameY = nHeight - 1 - y;
      break;
    case 270:
      rFrameX = nWidth - 1 - y;
      rFrameY = x;
      break;
    default:
      rFrameX = x;
      rFrameY = y;
      break;
  }
}

void scan_out(const uint8_t* pFrame, ptrdiff_t nFrameStride, const panel_layout& rPanel,
              uint8_t* pPanel) {
  int w, h;
  frame_size_of(rPanel, w, h);
  const size_t nRowBytes = (size_t)w * (rPanel.nBitsPixel / 8);
  if (rPanel.nRotation == 0 && !rPanel.bBgr) {
    for (int y = 0; y < h; ++y)
      std::memcpy(pPanel + y * rPanel.nStride, pFrame + y * nFrameStride, nRowBytes);
    return;
  }
  if (rPanel.nBitsPixel == 16)
    (rPanel.bBgr ? copy_pixels<uint16_t, swap_565> : copy_pixels<uint16_t, same_565>)(
        pFrame, nFrameStride, w, h, rPanel, pPanel);
  else
    (rPanel.bBgr ? copy_pixels<uint32_t, swap_8888> : copy_pixels<uint32_t, same_8888>)(
        pFrame, nFrameStride, w, h, rPanel, pPanel);
}

bool parse_rotation(const char* pText, int& rRotation) {
  if (pText == nullptr || pText[0] == 0) {
    rRotation = 0;
    return true;
  }
  for (int n : {0, 90, 180, 270}) {
    if (std::strcmp(pText, std::to_string(n).c_str()) == 0) {
      rRotation = n;
      return true;
    }
  }
  return false;
}

}  // namespace qhost
