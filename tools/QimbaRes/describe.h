// The bitmap description of a BMP file the framework can load: src, pa and the
// optional tc and ca, as a UTF-16 key=value document.
#pragma once

#include <string>

#include "image.h"

namespace qimbares {

struct DescribeOptions {
  std::string bmpPath;
  std::string outputPath;  // empty: standard output
  std::string transColor;  // empty: none; otherwise RRGGBB or "false"
  int constantAlpha = -1;  // -1: none; otherwise 1..255
};

ExitCode Describe(const DescribeOptions& options, std::string& error);

}  // namespace qimbares
