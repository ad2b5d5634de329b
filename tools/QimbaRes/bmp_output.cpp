#include "bmp_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace qimbares {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back((uint8_t)value);
  out.push_back((uint8_t)(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// File header and BITMAPINFOHEADER; the caller adds masks or the empty entry.
std::vector<uint8_t> Header(int width, int height, int bitCount, uint32_t compression, uint32_t offBits,
                            uint32_t dataLen) {
  std::vector<uint8_t> out;
  Put16(out, 0x4D42);
  Put32(out, offBits + dataLen);
  Put32(out, 0);
  Put32(out, offBits);
  Put32(out, 40);
  Put32(out, (uint32_t)width);
  Put32(out, (uint32_t)height);
  Put16(out, 1);
  Put16(out, (uint32_t)bitCount);
  Put32(out, compression);
  Put32(out, dataLen);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  return out;
}

// 8-bit value to an n-bit channel, rounded.
uint32_t Channel(uint32_t value, uint32_t max) { return (value * max + 127) / 255; }

}  // namespace

Bitmap565 To565(const Image& image) {
  Bitmap565 bitmap;
  bitmap.width = image.width;
  bitmap.height = image.height;
  // Rows of the width rounded up to even: the 4-byte row padding of 16-bit
  // pixels, and the row length of the alpha array.
  const size_t rowPixels = ((size_t)image.width + 1) & ~(size_t)1;
  const bool transparent = image.HasTransparency();
  bitmap.pixels.assign(rowPixels * 2 * image.height, 0);
  if (transparent) bitmap.alpha.assign(rowPixels * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    const size_t row = (size_t)(image.height - 1 - y) * rowPixels;
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
      uint32_t r = Channel(p[0], 31), g = Channel(p[1], 63), b = Channel(p[2], 31);
      if (transparent) {
        const uint32_t a = Channel(p[3], 63);
        bitmap.alpha[row + x] = (uint8_t)a;
        // 63 copies the source pixel as it is; below, colours carry alpha / 64.
        if (a < 63) {
          r = (r * a + 32) / 64;
          g = (g * a + 32) / 64;
          b = (b * a + 32) / 64;
        }
      }
      const uint32_t pixel = (r << 11) | (g << 5) | b;
      bitmap.pixels[(row + x) * 2] = (uint8_t)pixel;
      bitmap.pixels[(row + x) * 2 + 1] = (uint8_t)(pixel >> 8);
    }
  }
  return bitmap;
}

Bitmap32 To32(const Image& image) {
  Bitmap32 bitmap;
  bitmap.width = image.width;
  bitmap.height = image.height;
  bitmap.perPixelAlpha = image.HasTransparency();
  bitmap.pixels.assign((size_t)image.width * 4 * image.height, 0);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* out = &bitmap.pixels[(size_t)(image.height - 1 - y) * image.width * 4];
    for (int x = 0; x < image.width; ++x, out += 4) {
      const uint8_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
      const uint32_t a = bitmap.perPixelAlpha ? p[3] : 255;
      out[0] = (uint8_t)((p[2] * a + 127) / 255);
      out[1] = (uint8_t)((p[1] * a + 127) / 255);
      out[2] = (uint8_t)((p[0] * a + 127) / 255);
      out[3] = (uint8_t)a;
    }
  }
  return bitmap;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool Write565(const std::string& path, const Bitmap565& bitmap, std::string& error) {
  std::vector<uint8_t> out =
      Header(bitmap.width, bitmap.height, 16, 3, 70, (uint32_t)bitmap.pixels.size());
  Put32(out, 0xF800);
  Put32(out, 0x07E0);
  Put32(out, 0x001F);
  Put32(out, 0);
  out.insert(out.end(), bitmap.pixels.begin(), bitmap.pixels.end());
  return WriteBytes(path, out, error);
}

bool Write32(const std::string& path, const Bitmap32& bitmap, std::string& error) {
  std::vector<uint8_t> out = Header(bitmap.width, bitmap.height, 32, 0, 58, (uint32_t)bitmap.pixels.size());
  Put32(out, 0);
  out.insert(out.end(), bitmap.pixels.begin(), bitmap.pixels.end());
  return WriteBytes(path, out, error);
}

std::string AlphaPathOf(const std::string& bmpPath) {
  if (bmpPath.size() <= 4 || strcasecmp(bmpPath.c_str() + bmpPath.size() - 4, ".bmp") != 0) return std::string();
  return bmpPath.substr(0, bmpPath.size() - 4) + ".alpha";
}

}  // namespace qimbares
