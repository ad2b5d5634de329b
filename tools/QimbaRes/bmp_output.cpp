/*
 * Turns a top-first RGBA image into bottom-first bitmap rows and sends them through a buffered
 * file that appears under its final name only on success. The writers call Write without checking
 * anything, because a failure is latched in m_failed and surfaces at Commit. So the order is Open,
 * any number of Write calls, then Commit.
 */
#include "bmp_output.h"

#include "QimbaBmpFormat.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace qimbares {

namespace {

constexpr size_t kBufferBytes = 1 << 16;

// 8-bit value to an n-bit channel, rounded.
uint32_t Channel(uint32_t value, uint32_t max) { return (value * max + 127) / 255; }

}  // namespace

// The temporary file was opened relative to m_dirFd, so it is discarded before that descriptor is
// closed.
OutputFile::~OutputFile() {
  m_file.discard();
  if (m_dirFd >= 0) close(m_dirFd);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  m_path = path;
  std::string name;
  if (!qtool::open_parent_dir(path, m_dirFd, name) || !m_file.open(m_dirFd, name)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  m_buffer.reserve(kBufferBytes);
  return true;
}

// After a failure the buffer is still emptied, so later writes are dropped instead of piling up in
// memory.
void OutputFile::Flush() {
  if (!m_failed && !m_buffer.empty()) m_failed = !m_file.write(m_buffer.data(), m_buffer.size());
  m_buffer.clear();
}

void OutputFile::Write(const void* data, size_t size) {
  // Pending bytes go out first, which keeps the file in order even when the new block bypasses the
  // buffer below. With 65000 bytes waiting, 1000 more would pass 65536 and trigger the flush.
  if (m_buffer.size() + size > kBufferBytes) Flush();
  if (size >= kBufferBytes) {
    if (!m_failed) m_failed = !m_file.write(data, size);
    return;
  }
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  m_buffer.insert(m_buffer.end(), bytes, bytes + size);
}

bool OutputFile::Commit(std::string& error) {
  Flush();
  // A latched failure skips the rename, so an existing file at the path keeps its old content.
  if (m_failed || !m_file.commit()) {
    m_file.discard();
    error = "cannot write " + m_path;
    return false;
  }
  return true;
}

void Write565(const Image& image, bool transparent, OutputFile& bmp, OutputFile* alpha) {
  BYTE headers[MV_BMP565_HEADERS_SIZE];
  MvWriteBmpHeaders(headers, image.width, image.height, 16);
  bmp.Write(headers, sizeof(headers));

  std::vector<uint8_t> pixelRow(MvDibRowBytes(image.width, 16), 0), alphaRow(MvAlphaRowBytes(image.width), 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
      uint32_t r = Channel(p[0], 31), g = Channel(p[1], 63), b = Channel(p[2], 31);
      if (transparent) {
        const uint32_t a = Channel(p[3], 63);
        alphaRow[x] = (uint8_t)a;
        // 63 copies the source pixel as it is; below, colours carry alpha / 64.
        if (a < 63) {
          // Red 255 at alpha 128 gives r = 31 and a = 32, and is stored as (31 * 32 + 32) / 64 =
          // 16.
          r = (r * a + 32) / 64;
          g = (g * a + 32) / 64;
          b = (b * a + 32) / 64;
        }
      }
      const uint32_t pixel = (r << 11) | (g << 5) | b;
      pixelRow[x * 2] = (uint8_t)pixel;
      pixelRow[x * 2 + 1] = (uint8_t)(pixel >> 8);
    }
    bmp.Write(pixelRow.data(), pixelRow.size());
    if (transparent && alpha != nullptr) alpha->Write(alphaRow.data(), alphaRow.size());
  }
}

void Write32(const Image& image, bool transparent, OutputFile& bmp) {
  BYTE headers[MV_BMP32_HEADERS_SIZE];
  MvWriteBmpHeaders(headers, image.width, image.height, 32);
  bmp.Write(headers, sizeof(headers));

  std::vector<uint8_t> row(MvDibRowBytes(image.width, 32));
  for (int y = image.height - 1; y >= 0; --y) {
    uint8_t* o = row.data();
    for (int x = 0; x < image.width; ++x, o += 4) {
      const uint8_t* p = &image.rgba[((size_t)y * image.width + x) * 4];
      const uint32_t a = transparent ? p[3] : 255;
      // Source order is red, green, blue, so the indexes are swapped here. At a = 255 the rounding
      // returns the value unchanged; 200 at alpha 128 becomes 100.
      o[0] = (uint8_t)((p[2] * a + 127) / 255);
      o[1] = (uint8_t)((p[1] * a + 127) / 255);
      o[2] = (uint8_t)((p[0] * a + 127) / 255);
      o[3] = (uint8_t)a;
    }
    bmp.Write(row.data(), row.size());
  }
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  OutputFile file;
  if (!file.Open(path, error)) return false;
  file.Write(bytes.data(), bytes.size());
  return file.Commit(error);
}

// A bare ".bmp" also gives an empty result, since a name must precede the extension.
std::string AlphaPathOf(const std::string& bmpPath) {
  if (bmpPath.size() <= 4 || strcasecmp(bmpPath.c_str() + bmpPath.size() - 4, ".bmp") != 0) return std::string();
  return bmpPath.substr(0, bmpPath.size() - 4) + ".alpha";
}

}  // namespace qimbares
