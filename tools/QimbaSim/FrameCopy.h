// The simulator's copy of the display's pixels, as 32-bit 0x00RRGGBB values.
#pragma once

#include <cstdint>
#include <vector>

#include "qhost/display.h"

// One frame of the display, width() * height() pixels, rows top-down.
struct SimFrame {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<uint32_t> pixels;
};

// Copies the whole display into rFrame, converting 16-bit RGB565 with the
// host's own rule and dropping the alpha byte of 32 bits. A frame drawn while
// it is copied shows on the next copy: callers read the frame counter first.
void CopyDisplayFrame(const qhost::display& rDisplay, SimFrame& rFrame);

// The frame enlarged nScale times (each pixel a square), rows nWidth * nScale
// pixels apart.
void ScaleFrame(const SimFrame& rFrame, int nScale, std::vector<uint32_t>& rOut);
