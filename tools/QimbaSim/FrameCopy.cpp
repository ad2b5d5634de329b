#include "FrameCopy.h"

#include <cstring>

#include "pixel_format.h"

void CopyDisplayFrame(const qhost::display& rDisplay, SimFrame& rFrame) {
  const int w = rDisplay.width(), h = rDisplay.height();
  rFrame.nWidth = w;
  rFrame.nHeight = h;
  rFrame.pixels.resize((size_t)w * h);
  uint32_t* pOut = rFrame.pixels.data();
  for (int y = 0; y < h; ++y) {
    const uint8_t* pRow = rDisplay.pixels() + y * rDisplay.stride();
    if (rDisplay.bits_per_pixel() == 16) {
      for (int x = 0; x < w; ++x) {
        uint16_t v;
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
}

void ScaleFrame(const SimFrame& rFrame, int nScale, std::vector<uint32_t>& rOut) {
  const size_t nOutWidth = (size_t)rFrame.nWidth * nScale;
  rOut.resize(nOutWidth * rFrame.nHeight * nScale);
  for (int y = 0; y < rFrame.nHeight; ++y) {
    const uint32_t* pIn = rFrame.pixels.data() + (size_t)y * rFrame.nWidth;
    uint32_t* pRow = rOut.data() + (size_t)y * nScale * nOutWidth;
    for (int x = 0; x < rFrame.nWidth; ++x)
      for (int k = 0; k < nScale; ++k) pRow[(size_t)x * nScale + k] = pIn[x];
    for (int k = 1; k < nScale; ++k) std::memcpy(pRow + k * nOutWidth, pRow, nOutWidth * 4);
  }
}
