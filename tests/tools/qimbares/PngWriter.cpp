/*
 * Turns a PngSpec into the bytes of a PNG file without any compression library. EncodePng gathers
 * the filtered scanlines, whole or pass by pass, wraps them in a zlib stream of stored blocks and
 * frames the result as chunks with length and CRC. The sample values, their count and the header
 * fields are not checked, so a caller must supply width * height * channels samples that suit the
 * bit depth.
 */
#include "PngWriter.h"

namespace pngtest {

namespace {

// The CRC-32 of PNG and zlib, bit by bit with the reflected polynomial. The term 0u - (crc & 1u)
// is all ones when the low bit is set and zero otherwise, so it applies the polynomial without a
// branch.
uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// One scanline (filter byte 0) of the pixels at x = x0, x0 + dx, ... of row y.
std::string Scanline(const PngSpec& image, int y, int x0, int dx) {
  const int channels = ChannelsOf(image.colorType);
  std::string line(1, '\0');
  uint32_t bits = 0;
  int used = 0;
  for (int x = x0; x < image.width; x += dx) {
    for (int c = 0; c < channels; ++c) {
      const uint16_t sample = image.samples[((size_t)y * image.width + x) * channels + c];
      if (image.bitDepth == 16) {
        line.push_back((char)(sample >> 8));
        line.push_back((char)sample);
      } else if (image.bitDepth == 8) {
        line.push_back((char)sample);
      } else {
        // Samples under 8 bits are packed with the leftmost pixel in the high bits: at depth 2 the
        // samples 1, 2, 3, 0 become 0x6C. Nothing is masked, so a sample too large for the depth
        // would spill into its left neighbour.
        bits = bits << image.bitDepth | sample;
        used += image.bitDepth;
        if (used == 8) {
          line.push_back((char)bits);
          bits = 0;
          used = 0;
        }
      }
    }
  }
  // A partly filled last byte is padded with zeros on the right: three 1-bit pixels 1, 0, 1 give
  // 0xA0.
  if (used > 0) line.push_back((char)(bits << (8 - used)));
  return line;
}

}  // namespace

// Gray (0) and palette (3) fall to the default, one sample per pixel.
int ChannelsOf(int colorType) {
  switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
  }
}

std::string Be32(uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((char)(value >> shift));
  return out;
}

// The length counts the data alone, while the CRC covers the type and the data.
std::string Chunk(const char* type, const std::string& data) {
  std::string body = std::string(type) + data;
  return Be32((uint32_t)data.size()) + body + Be32(Crc32(body));
}

std::string ZlibStored(const std::string& data) {
  std::string out("\x78\x01", 2);
  size_t at = 0;
  // A stored block's length field has 16 bits, so 70000 bytes become a block of 65535 and a final
  // one of 4465. Running the body before the test gives empty data its one final block too.
  do {
    const size_t n = std::min<size_t>(65535, data.size() - at);
    const bool last = at + n == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back((char)(n & 0xFF));
    // The length, low byte first, is followed by its complement, which a decoder checks against
    // it.
    out.push_back((char)(n >> 8));
    out.push_back((char)(~n & 0xFF));
    out.push_back((char)((~n >> 8) & 0xFF));
    out.append(data, at, n);
    at += n;
  } while (at < data.size());
  // Adler-32 of the uncompressed data, stored high byte first, unlike the block lengths.
  uint32_t a = 1, b = 0;
  for (unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return out + Be32(b << 16 | a);
}

std::string EncodePng(const PngSpec& image) {
  std::string raw;
  if (!image.interlace) {
    for (int y = 0; y < image.height; ++y) raw += Scanline(image, y, 0, 1);
  } else {
    // Each pass is first column, first row, column step, row step. The fourth, {2, 0, 4, 4}, takes
    // columns 2, 6, ... of rows 0, 4, ...
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : kPasses) {
      // A pass without columns or rows has no scanlines at all.
      if (pass[0] >= image.width || pass[1] >= image.height) continue;
      for (int y = pass[1]; y < image.height; y += pass[3]) raw += Scanline(image, y, pass[0], pass[2]);
    }
  }
  std::string header = Be32((uint32_t)image.width) + Be32((uint32_t)image.height);
  header.push_back((char)image.bitDepth);
  header.push_back((char)image.colorType);
  // Compression method and filter method; 0 is the one value PNG defines for each.
  header.push_back(0);
  header.push_back(0);
  header.push_back(image.interlace ? 1 : 0);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += Chunk("IHDR", header);
  // The order matters: PNG wants PLTE before tRNS, and both before IDAT.
  if (!image.palette.empty()) png += Chunk("PLTE", std::string(image.palette.begin(), image.palette.end()));
  if (!image.trns.empty()) png += Chunk("tRNS", std::string(image.trns.begin(), image.trns.end()));
  png += Chunk("IDAT", ZlibStored(raw));
  png += Chunk("IEND", "");
  return png;
}

}  // namespace pngtest
