// Copying the framework's frame to a panel whose pixel layout or mounting
// differs from it: channel order (RGB or BGR) and rotation. The frame is in
// the host's formats (16 bits RGB565, 32 bits bytes blue, green, red, x).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qhost {

// How the panel is mounted: the frame is turned this many degrees clockwise
// onto it. 90 and 270 swap width and height.
struct panel_layout {
  int nWidth;       // the panel's own size, in its pixels
  int nHeight;
  int nBitsPixel;   // 16 or 32, the same as the frame's
  bool bBgr;        // red in the low bits instead of the high ones
  int nRotation;    // 0, 90, 180 or 270
  ptrdiff_t nStride;
};

// The frame's size on a panel of that layout.
void frame_size_of(const panel_layout& rPanel, int& rWidth, int& rHeight);

// Where frame pixel (x, y) of a frame of nWidth x nHeight lands on the panel.
void panel_point(int nRotation, int nWidth, int nHeight, int x, int y, int& rPanelX,
                 int& rPanelY);

// The inverse: the frame pixel under panel pixel (x, y).
void frame_point_of_panel(int nRotation, int nWidth, int nHeight, int x, int y, int& rFrameX,
                          int& rFrameY);

// A rectangle of the frame, in frame pixels.
struct frame_rect {
  int x = 0, y = 0, cx = 0, cy = 0;
  bool empty() const { return cx <= 0 || cy <= 0; }
  // The smallest rectangle holding both.
  frame_rect joined(const frame_rect& o) const;
};

// Copies a rectangle of the frame (inside the frame, whose size comes from
// frame_size_of) onto the panel.
void scan_out(const uint8_t* pFrame, ptrdiff_t nFrameStride, const panel_layout& rPanel,
              uint8_t* pPanel, const frame_rect& rRect);
// The whole frame.
void scan_out(const uint8_t* pFrame, ptrdiff_t nFrameStride, const panel_layout& rPanel,
              uint8_t* pPanel);

// "0", "90", "180", "270" (null or empty: 0); false for anything else.
bool parse_rotation(const char* pText, int& rRotation);

}  // namespace qhost
