// A small PNG encoder for the tests: any colour type and bit depth, optional
// Adam7 interlacing, palette and tRNS chunks, image data in stored (not
// compressed) deflate blocks. Written here so the tests control every byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

struct PngSpec {
  int width = 0;
  int height = 0;
  int colorType = 6;  // 0 gray, 2 RGB, 3 palette, 4 gray + alpha, 6 RGBA
  int bitDepth = 8;
  bool interlace = false;
  // Per pixel, top row first, the samples of the colour type in file units.
  std::vector<uint16_t> samples;
  std::vector<uint8_t> palette;  // RGB triples
  std::vector<uint8_t> trns;     // the tRNS chunk's bytes, empty for none
};

int ChannelsOf(int colorType);
std::string EncodePng(const PngSpec& image);
// A chunk with its length and CRC, for hand-made damaged files.
std::string Chunk(const char* type, const std::string& data);
std::string Be32(uint32_t value);
std::string ZlibStored(const std::string& data);

}  // namespace pngtest
