// The framework's bitmap files: 16-bit RGB565 BMP (BI_BITFIELDS, 70-byte
// headers) with the optional ".alpha" companion, and 32-bit BMP (BI_RGB,
// 58-byte headers), rows bottom row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace qimbares {

// The pixel memory of a 16-bit bitmap and, for an image with transparency,
// its alpha array (0..63, colours premultiplied by alpha / 64, as the
// framework's 16-bit per-pixel blend expects).
struct Bitmap565 {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> alpha;  // empty: opaque
};

// The pixel memory of a 32-bit bitmap: blue, green, red, alpha, colours
// premultiplied by alpha / 255 when the image has transparency.
struct Bitmap32 {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool perPixelAlpha = false;
};

Bitmap565 To565(const Image& image);
Bitmap32 To32(const Image& image);

bool Write565(const std::string& path, const Bitmap565& bitmap, std::string& error);
bool Write32(const std::string& path, const Bitmap32& bitmap, std::string& error);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// "x.bmp" (any case) -> "x.alpha"; empty when the name does not end in ".bmp".
std::string AlphaPathOf(const std::string& bmpPath);

}  // namespace qimbares
