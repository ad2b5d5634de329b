#include "PngWriter.h"

namespace pngtest {

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// One scanline (filter byte 0) of the pixels at x = x0, x0 + dx, ... of row y.
std::string Scanline(const PngSpec& spec, int y, int x0, int dx) {
  const int channels = ChannelsOf(spec.colorType);
  std::string line(1, '\0');
  uint32_t bits = 0;
  int used = 0;
  for (int x = x0; x < spec.width; x += dx) {
    for (int c = 0; c < channels; ++c) {
      const uint16_t sample = spec.samples[((size_t)y * spec.width + x) * channels + c];
      if (spec.bitDepth == 16) {
        line.push_back((char)(sample >> 8));
        line.push_back((char)sample);
      } else if (spec.bitDepth == 8) {
        line.push_back((char)sample);
      } else {
        bits = bits << spec.bitDepth | sample;
        used += spec.bitDepth;
        if (used == 8) {
          line.push_back((char)bits);
          bits = 0;
          used = 0;
        }
      }
    }
  }
  if (used > 0) line.push_back((char)(bits << (8 - used)));
  return line;
}

}  // namespace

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

std::string Chunk(const char* type, const std::string& data) {
  std::string body = std::string(type) + data;
  return Be32((uint32_t)data.size()) + body + Be32(Crc32(body));
}

std::string ZlibStored(const std::string& data) {
  std::string out("\x78\x01", 2);
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(65535, data.size() - at);
    const bool last = at + n == data.size();
    out.push_back(last ? 1 : 0);
    out.push_back((char)(n & 0xFF));
    out.push_back((char)(n >> 8));
    out.push_back((char)(~n & 0xFF));
    out.push_back((char)((~n >> 8) & 0xFF));
    out.append(data, at, n);
    at += n;
  } while (at < data.size());
  uint32_t a = 1, b = 0;
  for (unsigned char byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return out + Be32(b << 16 | a);
}

std::string EncodePng(const PngSpec& spec) {
  std::string raw;
  if (!spec.interlace) {
    for (int y = 0; y < spec.height; ++y) raw += Scanline(spec, y, 0, 1);
  } else {
    static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    for (const auto& pass : kPasses) {
      // A pass without columns or rows has no scanlines at all.
      if (pass[0] >= spec.width || pass[1] >= spec.height) continue;
      for (int y = pass[1]; y < spec.height; y += pass[3]) raw += Scanline(spec, y, pass[0], pass[2]);
    }
  }
  std::string header = Be32((uint32_t)spec.width) + Be32((uint32_t)spec.height);
  header.push_back((char)spec.bitDepth);
  header.push_back((char)spec.colorType);
  header.push_back(0);
  header.push_back(0);
  header.push_back(spec.interlace ? 1 : 0);
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png += Chunk("IHDR", header);
  if (!spec.palette.empty()) png += Chunk("PLTE", std::string(spec.palette.begin(), spec.palette.end()));
  if (!spec.trns.empty()) png += Chunk("tRNS", std::string(spec.trns.begin(), spec.trns.end()));
  png += Chunk("IDAT", ZlibStored(raw));
  png += Chunk("IEND", "");
  return png;
}

}  // namespace pngtest
