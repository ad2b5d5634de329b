/*
 * Writes a frame to a new numbered PNG file. The name is claimed by creating the file, then the
 * descriptor passes to a stdio stream, and libpng writes through that. A failure while writing or
 * closing removes the file again, which frees its number.
 */
#include "Screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxScreenshots = 100000;

// Writes to an open file; libpng reports errors by longjmp.
bool write_png_to(FILE* f, const SimFrame& rFrame) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Built before setjmp, so that a later longjmp back into this function does not skip its
  // construction or its destructor.
  std::vector<png_byte> row((size_t)rFrame.nWidth * 3);
  // A libpng error in the calls below resumes here with a nonzero setjmp result. The stream stays
  // open for the caller to close.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, (png_uint_32)rFrame.nWidth, (png_uint_32)rFrame.nHeight, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < rFrame.nHeight; ++y) {
    const uint32_t* pIn = rFrame.pixels.data() + (size_t)y * rFrame.nWidth;
    for (int x = 0; x < rFrame.nWidth; ++x) {
      // The frame holds 0x00RRGGBB and the PNG row wants the bytes red, green, blue: 0x00112233
      // becomes 11, 22, 33.
      row[3 * x] = (png_byte)(pIn[x] >> 16);
      row[3 * x + 1] = (png_byte)(pIn[x] >> 8);
      row[3 * x + 2] = (png_byte)pIn[x];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_png_fd(int fd, const SimFrame& rFrame, const std::string& strPath, std::string& rError) {
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) {
    close(fd);
    rError = strPath + ": " + std::strerror(errno);
    return false;
  }
  const bool bWritten = write_png_to(f, rFrame);
  // Closed even after a failed write. Its result counts because fclose flushes buffered data, so a
  // full disk may show only here.
  const bool bClosed = std::fclose(f) == 0;
  if (!bWritten || !bClosed) {
    rError = strPath + ": cannot write the PNG file";
    unlink(strPath.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SaveScreenshot(const SimFrame& rFrame, const std::string& strDirectory, std::string& rPath,
                    std::string& rError) {
  for (int n = 1; n <= kMaxScreenshots; ++n) {
    const std::string strPath = strDirectory + "/qimbasim-" + std::to_string(n) + ".png";
    // O_EXCL makes the test for an existing file and its creation one step, so two simulators
    // cannot take the same number.
    const int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name moves on to the next number; other errors, such as a missing directory,
    // would repeat and end the search.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      rError = strPath + ": " + std::strerror(errno);
      return false;
    }
    rPath = strPath;
    return write_png_fd(fd, rFrame, strPath, rError);
  }
  rError = strDirectory + ": already holds " + std::to_string(kMaxScreenshots) + " screenshots";
  return false;
}
