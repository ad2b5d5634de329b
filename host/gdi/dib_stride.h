// The row length of device-independent bitmaps, which the host's surfaces and
// displays share: width times bits per pixel, rounded up to 32 bits.
#pragma once

#include <cstdint>

namespace qhost {

inline int64_t dib_row_bytes(int64_t nWidth, int nBitsPixel) { return ((nWidth * nBitsPixel + 31) >> 5) * 4; }

// Smallest stride of a row of the given width.
inline int32_t dib_stride(int32_t nWidth, int nBitsPixel) { return (int32_t)dib_row_bytes(nWidth, nBitsPixel); }

}  // namespace qhost
