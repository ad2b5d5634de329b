// Reading PNG files with libpng: every colour type and bit depth, with or
// without interlacing, is expanded to 8-bit RGBA.
#pragma once

#include <string>

#include "image.h"

namespace qimbares {

// Sides above this, or more pixels than kMaxPixels, are refused as unsupported.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 26;

// kExitOk, or an exit code with error set to a message.
ExitCode ReadPng(const std::string& path, Image& image, std::string& error);

}  // namespace qimbares
