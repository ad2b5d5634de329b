// The framework's bitmap files: 16-bit RGB565 BMP (BI_BITFIELDS, 70-byte
// headers) with the optional ".alpha" companion, and 32-bit BMP (BI_RGB,
// 58-byte headers), rows bottom row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "tool_files.h"

namespace qimbares {

// A file written whole or not at all: its bytes go to a unique temporary file
// beside it (never through a link planted there), which Commit renames over
// it. A write that fails (a full disk) is remembered and reported by Commit;
// without a successful Commit the temporary file is removed.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path, std::string& error);
  void Write(const void* data, size_t size);
  bool Commit(std::string& error);

 private:
  void Flush();

  std::string m_path;
  int m_dirFd = -1;
  qtool::replacing_file m_file;
  std::vector<uint8_t> m_buffer;
  bool m_failed = false;
};

// The 16-bit bitmap of the image into bmp and, for an image with transparency,
// its alpha array (0..63, colours premultiplied by alpha / 64, as the
// framework's 16-bit per-pixel blend expects) into alpha. Row by row: no
// second copy of the picture is held.
void Write565(const Image& image, bool transparent, OutputFile& bmp, OutputFile* alpha);

// The 32-bit bitmap: blue, green, red, alpha, colours premultiplied by
// alpha / 255 when the image has transparency.
void Write32(const Image& image, bool transparent, OutputFile& bmp);

// Bytes as the whole content of path.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// "x.bmp" (any case) -> "x.alpha"; empty when the name does not end in ".bmp".
std::string AlphaPathOf(const std::string& bmpPath);

}  // namespace qimbares
