// The reference forms: one pixel at a time through the format functions.
#include <vector>

#include "raster.h"

namespace qhost {

// Plain per-pixel loops that define the result the fast forms must match. Sources are read with
// get and written with put, which hide row order and pixel size, and are converted in between. The
// unkeyed copy alone buffers its source, so it alone handles overlap.
void raster_copy_reference(const surface& dst, int dx, int dy, const surface& src, int sx,
                           int sy, int w, int h) {
  // Read the whole block first so that an overlapping copy sees the old pixels.
  std::vector<uint32_t> block((size_t)w * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) block[(size_t)j * w + i] = src.get(sx + i, sy + j);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      dst.put(dx + i, dy + j, convert_pixel(src.format, dst.format, block[(size_t)j * w + i]));
}

void raster_fill_reference(const surface& dst, int x, int y, int w, int h, uint32_t nPixel) {
  // No conversion happens here; on a 565 surface put keeps the low 16 bits of nPixel.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) dst.put(x + i, y + j, nPixel);
}

void raster_copy_keyed_reference(const surface& dst, int dx, int dy, const surface& src, int sx,
                                 int sy, int w, int h, uint32_t nKey) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const uint32_t p = src.get(sx + i, sy + j);
      // Compared before conversion, with 32-bit alpha masked off: 0xFF112233 matches key
      // 0x00112233, so nKey needs a zero top byte.
      if (key_bits(src.format, p) != nKey)
        dst.put(dx + i, dy + j, convert_pixel(src.format, dst.format, p));
    }
}

void raster_sample_reference(const surface& dst, int dx, int dy, int w, int h,
                             const surface& src, const int32_t* pXMap, const int32_t* pYMap,
                             raster_key key) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Map entries are absolute source coordinates; pXMap {4, 4, 5} shows column 4 twice.
      const uint32_t p = src.get(pXMap[i], pYMap[j]);
      if (key.bOn && key_bits(src.format, p) == key.nValue) continue;
      dst.put(dx + i, dy + j, convert_pixel(src.format, dst.format, p));
    }
}

}  // namespace qhost
