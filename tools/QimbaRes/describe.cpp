/*
 * Loads a whole BMP file, checks its headers and pixel extent, works out whether it carries
 * per-pixel alpha, and emits a small key=value text in UTF-16. The checks run from the header
 * outwards, so each read relies on the bounds proved before it. The text is built as UTF-8 and
 * converted once at the end, then goes to standard output or replaces the output file.
 */
#include "describe.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "QimbaBmpFormat.h"
#include "bmp_output.h"
#include "tool_files.h"

namespace fs = std::filesystem;

namespace qimbares {

namespace {

// Little-endian read; the caller guarantees offset + 3 is inside bytes. The top byte is cast first
// because shifting a promoted int by 24 could reach the sign bit.
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t offset) {
  return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | (uint32_t)bytes[offset + 3] << 24;
}

// The whole of a regular file; error says why not.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  int fd = -1;
  if (!qtool::open_regular_input(path, fd)) {
    error = errno == EINVAL ? qtool::input_error(path, errno) : "cannot read " + path;
    return false;
  }
  std::string text;
  bool tooLarge = false;
  const bool read = qtool::read_all(fd, text, (size_t)-1, tooLarge);
  close(fd);
  if (!read) {
    error = "cannot read " + path;
    return false;
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

// UTF-8 to UTF-16 little-endian bytes; invalid sequences become U+FFFD.
void AppendUtf16(std::vector<uint8_t>& out, const std::string& text) {
  auto put = [&out](uint32_t unit) {
    out.push_back((uint8_t)unit);
    out.push_back((uint8_t)(unit >> 8));
  };
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = (uint8_t)text[i];
    // Length comes from the lead byte's high bits; 0 marks a byte that cannot start a sequence,
    // such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const uint8_t next = (uint8_t)text[i + k];
      valid = (next >> 6) == 2;
      code = code << 6 | (next & 0x3F);
    }
    if (!valid || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      put(0xFFFD);
      // Only one byte is skipped, so decoding resumes at the very next one: E2 82 41 gives two
      // U+FFFD and then "A".
      i += 1;
      continue;
    }
    if (code >= 0x10000) {
      // Surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
      code -= 0x10000;
      put(0xD800 | (code >> 10));
      put(0xDC00 | (code & 0x3FF));
    } else {
      put(code);
    }
    i += length;
  }
}

// The description's src: the BMP file relative to the description's directory,
// with the backslashes the framework writes.
std::string SourceName(const DescribeOptions& options) {
  // For /a/img/y.bmp described in /a/desc/y.txt the result is ..\img\y.bmp. Without an output
  // path, or when no relative path exists, the bare file name is used.
  std::error_code ec;
  fs::path bmp = fs::absolute(options.bmpPath, ec).lexically_normal();
  std::string src = bmp.filename().string();
  if (!options.outputPath.empty()) {
    fs::path dir = fs::absolute(options.outputPath, ec).lexically_normal().parent_path();
    fs::path relative = bmp.lexically_relative(dir);
    if (!relative.empty()) src = relative.string();
  }
  for (char& c : src) {
    if (c == '/') c = '\\';
  }
  return src;
}

}  // namespace

ExitCode Describe(const DescribeOptions& options, std::string& error) {
  std::vector<uint8_t> bmp;
  if (!ReadWhole(options.bmpPath, bmp, error)) return kExitBadInput;
  // The 58-byte minimum covers every fixed header offset read below, the highest being 29.
  if (bmp.size() < 58 || bmp[0] != 'B' || bmp[1] != 'M' || Get32(bmp, 14) < 40) {
    error = options.bmpPath + " is not a BMP file";
    return kExitBadInput;
  }
  // Read as signed, so a negative height, which marks a top-down BMP, is refused by the range
  // check.
  const int32_t width = (int32_t)Get32(bmp, 18), height = (int32_t)Get32(bmp, 22);
  const int bitCount = bmp[28] | bmp[29] << 8;
  const uint32_t offBits = Get32(bmp, 10);
  if (bitCount != 16 && bitCount != 32) {
    error = options.bmpPath + " is neither a 16-bit nor a 32-bit BMP file";
    return kExitUnsupported;
  }
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    error = options.bmpPath + " has a size the framework does not load";
    return kExitUnsupported;
  }
  const uint64_t rowBytes = MvDibRowBytes((uint64_t)width, (uint64_t)bitCount);
  // Testing offBits first keeps the unsigned subtraction from wrapping. The product needs 64 bits:
  // 65535 by 65535 pixels at 32 bits is about 17 billion bytes.
  if (offBits > bmp.size() || bmp.size() - offBits < rowBytes * (uint64_t)height) {
    error = options.bmpPath + " is shorter than its pixels";
    return kExitBadInput;
  }

  bool perPixelAlpha = false;
  if (bitCount == 16) {
    // The companion alpha file decides, when it is long enough to be loaded.
    const std::string alphaPath = AlphaPathOf(options.bmpPath);
    std::error_code ec;
    perPixelAlpha = !alphaPath.empty() && fs::is_regular_file(alphaPath, ec) &&
                    fs::file_size(alphaPath, ec) >= MvAlphaRowBytes((uint64_t)width) * (uint64_t)height;
  } else {
    // Alpha bytes all 255 (opaque) or all 0 (never set) carry no alpha;
    // anything else does.
    uint64_t opaque = 0, clear = 0, partial = 0;
    // Alpha is the fourth byte of each pixel, hence the start at + 3 and the step of 4; the length
    // check above keeps i inside the file.
    for (uint64_t i = offBits + 3; i < offBits + rowBytes * (uint64_t)height; i += 4) {
      if (bmp[i] == 255) ++opaque;
      else if (bmp[i] == 0) ++clear;
      else ++partial;
    }
    perPixelAlpha = partial > 0 || (opaque > 0 && clear > 0);
  }

  std::string text = "src=" + SourceName(options) + "\r\npa=" + (perPixelAlpha ? "true" : "false") + "\r\n";
  if (!options.transColor.empty()) text += "tc=" + options.transColor + "\r\n";
  if (options.constantAlpha >= 0) text += "ca=" + std::to_string(options.constantAlpha) + "\r\n";
  // FF FE is the little-endian byte order mark, matching the low-byte-first units AppendUtf16
  // adds.
  std::vector<uint8_t> out = {0xFF, 0xFE};
  AppendUtf16(out, text);

  if (options.outputPath.empty()) {
    // Output is buffered, so a full disk or closed pipe may show up only at the flush.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
      error = "cannot write the description to standard output";
      return kExitWriteFailed;
    }
    return kExitOk;
  }
  return WriteBytes(options.outputPath, out, error) ? kExitOk : kExitWriteFailed;
}

}  // namespace qimbares
