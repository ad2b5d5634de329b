// A Linux framebuffer device, mapped. Only the two formats of the host are
// accepted: 16-bit RGB565 and 32-bit with blue, green, red in bytes 0-2.
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devices.h"

namespace qhost {
namespace {

bool is_field(const fb_bitfield& f, uint32_t nOffset, uint32_t nLength) {
  return f.offset == nOffset && f.length == nLength;
}

class fbdev_display : public display {
 public:
  fbdev_display(const std::string& strPath, uint8_t* pMap, size_t nMapSize, size_t nOffset,
                int nWidth, int nHeight, int nBitsPixel, ptrdiff_t nStride)
      : m_pMap(pMap), m_nMapSize(nMapSize) {
    m_eDevice = display_device::fbdev;
    m_strName = "fbdev:" + strPath;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPixel = nBitsPixel;
    m_nStride = nStride;
    m_pPixels = pMap + nOffset;
  }
  ~fbdev_display() override { munmap(m_pMap, m_nMapSize); }

 private:
  uint8_t* m_pMap;
  size_t m_nMapSize;
};

}  // namespace

std::shared_ptr<display> open_fbdev_display(const std::string& strPath, std::string& rError) {
  const int fd = open(strPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    rError = "fbdev " + strPath + ": " + std::strerror(errno);
    return nullptr;
  }
  fb_var_screeninfo var = {};
  fb_fix_screeninfo fix = {};
  if (ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
    rError = "fbdev " + strPath + ": not a framebuffer device (" + std::strerror(errno) + ")";
    close(fd);
    return nullptr;
  }
  const bool b565 = var.bits_per_pixel == 16 && is_field(var.red, 11, 5) &&
                    is_field(var.green, 5, 6) && is_field(var.blue, 0, 5);
  const bool b32 = var.bits_per_pixel == 32 && is_field(var.red, 16, 8) &&
                   is_field(var.green, 8, 8) && is_field(var.blue, 0, 8);
  if (!b565 && !b32) {
    rError = "fbdev " + strPath + ": " + std::to_string(var.bits_per_pixel) +
             " bits per pixel in this layout is not supported (16-bit RGB565 or 32-bit XRGB only)";
    close(fd);
    return nullptr;
  }
  const uint64_t nOffset =
      (uint64_t)var.yoffset * fix.line_length + (uint64_t)var.xoffset * (var.bits_per_pixel / 8);
  const uint64_t nNeeded = nOffset + (uint64_t)fix.line_length * var.yres;
  if (var.xres == 0 || var.yres == 0 || var.xres > 16384 || var.yres > 16384 ||
      fix.line_length < (uint64_t)var.xres * (var.bits_per_pixel / 8) || nNeeded > fix.smem_len) {
    rError = "fbdev " + strPath + ": inconsistent geometry reported by the device";
    close(fd);
    return nullptr;
  }
  void* pMap = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (pMap == MAP_FAILED) {
    rError = "fbdev " + strPath + ": cannot map the framebuffer: " + std::strerror(errno);
    return nullptr;
  }
  return std::make_shared<fbdev_display>(strPath, static_cast<uint8_t*>(pMap), fix.smem_len,
                                         (size_t)nOffset, (int)var.xres, (int)var.yres,
                                         (int)var.bits_per_pixel, (ptrdiff_t)fix.line_length);
}

}  // namespace qhost
