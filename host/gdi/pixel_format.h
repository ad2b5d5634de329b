// The two pixel formats of the host and their exact conversions.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qhost {

enum class pixel_format : uint8_t {
  rgb565,    // 16 bits: red 15-11, green 10-5, blue 4-0
  bgra8888,  // 32 bits: bytes blue, green, red, alpha
};

inline int bytes_per_pixel(pixel_format eFormat) {
  return eFormat == pixel_format::rgb565 ? 2 : 4;
}

// 565 to 888 replicates the high bits into the low ones, so that 0 stays 0 and
// full scale becomes 255; the alpha byte is 0.
inline uint32_t rgb565_to_bgra(uint32_t p) {
  const uint32_t r5 = (p >> 11) & 0x1F;
  const uint32_t g6 = (p >> 5) & 0x3F;
  const uint32_t b5 = p & 0x1F;
  const uint32_t r8 = (r5 << 3) | (r5 >> 2);
  const uint32_t g8 = (g6 << 2) | (g6 >> 4);
  const uint32_t b8 = (b5 << 3) | (b5 >> 2);
  return (r8 << 16) | (g8 << 8) | b8;
}

// 888 to 565 drops the low bits.
inline uint16_t bgra_to_rgb565(uint32_t p) {
  return (uint16_t)(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
}

inline uint32_t colorref_to_bgra(COLORREF cr) {
  return ((cr & 0xFF) << 16) | (cr & 0xFF00) | ((cr >> 16) & 0xFF);
}

inline COLORREF bgra_to_colorref(uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// The value a colour takes in a format: a 565 word or a 32-bit pixel.
inline uint32_t colorref_to_pixel(pixel_format eFormat, COLORREF cr) {
  const uint32_t bgra = colorref_to_bgra(cr);
  return eFormat == pixel_format::rgb565 ? bgra_to_rgb565(bgra) : bgra;
}

inline COLORREF pixel_to_colorref(pixel_format eFormat, uint32_t p) {
  return bgra_to_colorref(eFormat == pixel_format::rgb565 ? rgb565_to_bgra(p) : p);
}

// A pixel of one format as the other: 565 to 32 bits, 32 to 565, or unchanged.
inline uint32_t convert_pixel(pixel_format eFrom, pixel_format eTo, uint32_t p) {
  if (eFrom == eTo) return p;
  return eFrom == pixel_format::rgb565 ? rgb565_to_bgra(p) : bgra_to_rgb565(p);
}

}  // namespace qhost
