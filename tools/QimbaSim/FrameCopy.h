// The simulator's copy of the display's pixels, as 32-bit 0x00RRGGBB values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qhost/display.h"

// One frame of the display, width() * height() pixels, rows top-down.
struct SimFrame {
  int nWidth = 0;
  int nHeight = 0;
  std::vector<uint32_t> pixels;
};

// Copies one whole frame of the display (the display's frame protocol: no
// writer touched it meanwhile) into rFrame, converting 16-bit RGB565 with the
// host's own rule and dropping the alpha byte of 32 bits. False with the
// reason in rError when no whole frame could be had (rFrame is then kept).
bool CopyDisplayFrame(qhost::display& rDisplay, SimFrame& rFrame, std::string& rError);

// The frame enlarged nScale times (each pixel a square), rows nWidth * nScale
// pixels apart.
void ScaleFrame(const SimFrame& rFrame, int nScale, std::vector<uint32_t>& rOut);
