// A pixel surface as the raster code sees it: rows top-down whatever the
// storage order, reached through the first row and a signed pitch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dib_stride.h"
#include "pixel_format.h"

namespace qhost {

struct surface {
  int32_t width = 0;
  int32_t height = 0;
  pixel_format format = pixel_format::bgra8888;
  int32_t stride = 0;        // bytes of one stored row
  bool top_down = true;      // storage order of the rows
  uint8_t* pixels = nullptr; // the buffer as stored: first stored row first

  bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
  int bpp() const { return bytes_per_pixel(format) * 8; }
  // Row y counted from the top.
  uint8_t* row(int32_t y) const {
    const int32_t stored = top_down ? y : height - 1 - y;
    return pixels + (ptrdiff_t)stored * stride;
  }
  uint32_t get(int32_t x, int32_t y) const {
    const uint8_t* p = row(y);
    if (format == pixel_format::rgb565) {
      uint16_t v;
      std::memcpy(&v, p + (ptrdiff_t)x * 2, 2);
      return v;
    }
    uint32_t v;
    std::memcpy(&v, p + (ptrdiff_t)x * 4, 4);
    return v;
  }
  void put(int32_t x, int32_t y, uint32_t v) const {
    uint8_t* p = row(y);
    if (format == pixel_format::rgb565) {
      const uint16_t w = (uint16_t)v;
      std::memcpy(p + (ptrdiff_t)x * 2, &w, 2);
    } else {
      std::memcpy(p + (ptrdiff_t)x * 4, &v, 4);
    }
  }
};

}  // namespace qhost
