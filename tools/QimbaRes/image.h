// An image as the converter sees it: straight (not premultiplied) 8-bit red,
// green, blue and alpha, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace qimbares {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4

  // Some pixel is not fully opaque.
  bool HasTransparency() const;
};

// Exit codes of the tool.
enum ExitCode {
  kExitOk = 0,
  kExitUsage = 1,        // bad command line
  kExitBadInput = 2,     // input missing, unreadable, not a PNG or BMP, or damaged
  kExitUnsupported = 3,  // a valid image this tool does not take (too large)
  kExitWriteFailed = 4,  // an output file could not be written
};

}  // namespace qimbares
