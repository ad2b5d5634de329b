// Frame to panel copies: a straight row copy when only the stride differs,
// else one pixel at a time through the rotation and channel swap.
#include "scanout.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qhost {
namespace {

// Copies a rectangle of a frame onto a panel. scan_out moves whole row pieces when neither
// rotation nor channel order differs; otherwise it picks a copy_pixels instance by pixel size and
// channel order, which places each pixel through panel_point. Rectangles are not clipped, so they
// must lie inside the frame.
inline uint16_t swap_565(uint16_t n) {
  return (uint16_t)((n >> 11) | (n & 0x07E0) | (n << 11));
}

inline uint32_t swap_8888(uint32_t n) {
  // Green and the top byte stay while red and blue trade places: 0xFF112233 becomes 0xFF332211.
  return (n & 0xFF00FF00u) | ((n >> 16) & 0xFF) | ((n & 0xFF) << 16);
}

// Walks the frame in its own order and computes each target, so a rotated row lands as a panel
// column. The conversion is a template argument, fixed for each instance.
template <class TPixel, TPixel (*Convert)(TPixel)>
void copy_pixels(const uint8_t* pFrame, ptrdiff_t nFrameStride, int nWidth, int nHeight,
                 const panel_layout& rPanel, uint8_t* pPanel, const frame_rect& r) {
  for (int y = r.y; y < r.y + r.cy; ++y) {
    const TPixel* pRow = reinterpret_cast<const TPixel*>(pFrame + y * nFrameStride);
    for (int x = r.x; x < r.x + r.cx; ++x) {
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

// Sizes are the frame's, not the panel's. For a 1080x1920 frame at 90, pixel (0, 0) lands on panel
// (1919, 0), the top right corner.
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

// Undoes panel_point with the same frame sizes: at 90, panel (1919, 0) gives y = 1920 - 1 - 1919 =
// 0, back at frame (0, 0).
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

frame_rect frame_rect::joined(const frame_rect& o) const {
  // An empty side is ignored, or a default rectangle would drag the result to the origin.
  // Otherwise 10x10 areas at (0, 0) and (20, 5) join to 30x15 at (0, 0).
  if (empty()) return o;
  if (o.empty()) return *this;
  frame_rect r;
  r.x = std::min(x, o.x);
  r.y = std::min(y, o.y);
  r.cx = std::max(x + cx, o.x + o.cx) - r.x;
  r.cy = std::max(y + cy, o.y + o.cy) - r.y;
  return r;
}

void scan_out(const uint8_t* pFrame, ptrdiff_t nFrameStride, const panel_layout& rPanel,
              uint8_t* pPanel, const frame_rect& rRect) {
  int w, h;
  frame_size_of(rPanel, w, h);
  const int nBytes = rPanel.nBitsPixel / 8;
  if (rPanel.nRotation == 0 && !rPanel.bBgr) {
    // Rows are copied singly because the strides may differ; row padding is left alone.
    for (int y = rRect.y; y < rRect.y + rRect.cy; ++y)
      std::memcpy(pPanel + y * rPanel.nStride + rRect.x * nBytes,
                  pFrame + y * nFrameStride + rRect.x * nBytes, (size_t)rRect.cx * nBytes);
    return;
  }
  if (rPanel.nBitsPixel == 16)
    (rPanel.bBgr ? copy_pixels<uint16_t, swap_565> : copy_pixels<uint16_t, same_565>)(
        pFrame, nFrameStride, w, h, rPanel, pPanel, rRect);
  else
    (rPanel.bBgr ? copy_pixels<uint32_t, swap_8888> : copy_pixels<uint32_t, same_8888>)(
        pFrame, nFrameStride, w, h, rPanel, pPanel, rRect);
}

void scan_out(const uint8_t* pFrame, ptrdiff_t nFrameStride, const panel_layout& rPanel,
              uint8_t* pPanel) {
  frame_rect all;
  frame_size_of(rPanel, all.cx, all.cy);
  scan_out(pFrame, nFrameStride, rPanel, pPanel, all);
}

// The text must match exactly, so "090" is refused, and on false rRotation keeps its value.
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
