/*
 * Takes a snapshot of the display and enlarges it in memory. The raw bytes go first into a buffer
 * kept per thread and reused between calls, then are unpacked into tightly packed 32-bit pixels.
 * Scaling works on that copy alone and does not touch the display.
 */
#include "FrameCopy.h"

#include <cstring>

#include "pixel_format.h"

bool CopyDisplayFrame(qhost::display& rDisplay, SimFrame& rFrame, std::string& rError) {
  const int w = rDisplay.width(), h = rDisplay.height();
  const ptrdiff_t nStride = rDisplay.stride();
  thread_local std::vector<uint8_t> s_bytes;
  s_bytes.resize((size_t)nStride * h);
  // Must come before rFrame is changed, so that a failed copy leaves the previous frame whole.
  if (!rDisplay.copy_frame(s_bytes.data(), rError)) return false;
  rFrame.nWidth = w;
  rFrame.nHeight = h;
  rFrame.pixels.resize((size_t)w * h);
  uint32_t* pOut = rFrame.pixels.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* pRow = s_bytes.data() + y * nStride;
    if (rDisplay.bits_per_pixel() == 16) {
      for (int x = 0; x < w; ++x) {
        uint16_t v;
        // memcpy reads the pixel without asking for alignment of the byte buffer.
        std::memcpy(&v, pRow + 2 * x, 2);
        *pOut++ = qhost::rgb565_to_bgra(v);
      }
    } else {
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        std::memcpy(&v, pRow + 4 * x, 4);
        *pOut++ = v & 0x00FFFFFF;
      }
    }
  }
  return true;
}

void ScaleFrame(const SimFrame& rFrame, int nScale, std::vector<uint32_t>& rOut) {
  const size_t nOutWidth = (size_t)rFrame.nWidth * nScale;
  rOut.resize(nOutWidth * rFrame.nHeight * nScale);
  for (int y = 0; y < rFrame.nHeight; ++y) {
    const uint32_t* pIn = rFrame.pixels.data() + (size_t)y * rFrame.nWidth;
    // With a width of 3 and nScale 2, output rows are 6 pixels long and source row 1 starts at
    // pixel 12.
    uint32_t* pRow = rOut.data() + (size_t)y * nScale * nOutWidth;
    for (int x = 0; x < rFrame.nWidth; ++x)
      for (int k = 0; k < nScale; ++k) pRow[(size_t)x * nScale + k] = pIn[x];
    // The first enlarged row is complete by now and is repeated for the other nScale - 1 rows.
    for (int k = 1; k < nScale; ++k) std::memcpy(pRow + k * nOutWidth, pRow, nOutWidth * 4);
  }
}
