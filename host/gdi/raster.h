// Pixel loops on surfaces. Every rectangle handed in lies inside its surfaces
// (the callers clip first). Each operation has a plain reference form, written
// per pixel from the format functions, and a fast form picked by format that
// must give the same pixels; the GDI calls use the fast forms.
#pragma once

#include <cstdint>

#include "surface.h"

namespace qhost {

// Copies w x h pixels from src (sx, sy) to dst (dx, dy), converting formats.
// src and dst may be the same surface, overlapping.
void raster_copy(const surface& dst, int dx, int dy, const surface& src, int sx, int sy, int w,
                 int h);
void raster_copy_reference(const surface& dst, int dx, int dy, const surface& src, int sx,
                           int sy, int w, int h);

// Fills with a pixel value of dst's format.
void raster_fill(const surface& dst, int x, int y, int w, int h, uint32_t nPixel);
void raster_fill_reference(const surface& dst, int x, int y, int w, int h, uint32_t nPixel);

// Colour-keyed source: pixels whose colour (in src's format, alpha ignored)
// equals the key are left out.
struct raster_key {
  bool bOn = false;
  uint32_t nValue = 0;  // in src's format
};

// Same-size copy with a key.
void raster_copy_keyed(const surface& dst, int dx, int dy, const surface& src, int sx, int sy,
                       int w, int h, uint32_t nKey);
void raster_copy_keyed_reference(const surface& dst, int dx, int dy, const surface& src, int sx,
                                 int sy, int w, int h, uint32_t nKey);

// Sampled copy: destination pixel (dx + i, dy + j) takes source pixel
// (pXMap[i], pYMap[j]). src must not share pixels with dst.
void raster_sample(const surface& dst, int dx, int dy, int w, int h, const surface& src,
                   const int32_t* pXMap, const int32_t* pYMap, raster_key key);
void raster_sample_reference(const surface& dst, int dx, int dy, int w, int h,
                             const surface& src, const int32_t* pXMap, const int32_t* pYMap,
                             raster_key key);

// The key value of a colour in a format: 565 drops the low bits, 32 bits keep
// blue, green and red (the alpha byte takes no part in the comparison).
inline uint32_t key_of(pixel_format eFormat, COLORREF cr) {
  return colorref_to_pixel(eFormat, cr) & 0x00FFFFFFu;
}
inline uint32_t key_bits(pixel_format eFormat, uint32_t nPixel) {
  return eFormat == pixel_format::rgb565 ? nPixel : (nPixel & 0x00FFFFFFu);
}

}  // namespace qhost
