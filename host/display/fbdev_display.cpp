// A Linux framebuffer device, mapped. 16-bit 565 and 32-bit 8888 panels in
// either channel order (from the offsets the device reports). The framework
// draws straight into the mapping when the panel's layout is its own; else,
// and when the panel is rotated or can pan between two frames, it draws into
// a frame in memory whose written parts are copied to the panel (panning:
// into the hidden frame, shown at the next vertical blank).
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "devices.h"
#include "qhost/kernel_io.h"
#include "scanout.h"

namespace qhost {
namespace {

bool is_field(const fb_bitfield& f, uint32_t nOffset, uint32_t nLength) {
  return f.offset == nOffset && f.length == nLength;
}

// True for the layouts the host can show; bBgr tells the channel order.
bool known_layout(const fb_var_screeninfo& var, bool& rBgr) {
  if (var.bits_per_pixel == 16 && is_field(var.green, 5, 6)) {
    rBgr = is_field(var.red, 0, 5) && is_field(var.blue, 11, 5);
    return rBgr || (is_field(var.red, 11, 5) && is_field(var.blue, 0, 5));
  }
  if (var.bits_per_pixel == 32 && is_field(var.green, 8, 8)) {
    rBgr = is_field(var.red, 0, 8) && is_field(var.blue, 16, 8);
    return rBgr || (is_field(var.red, 16, 8) && is_field(var.blue, 0, 8));
  }
  return false;
}

class fbdev_display : public display {
 public:
  fbdev_display(const std::string& strPath, int fd, uint8_t* pMap, size_t nMapSize,
                const fb_var_screeninfo& var, const panel_layout& panel, bool bPanning)
      : m_fd(fd), m_pMap(pMap), m_nMapSize(nMapSize), m_var(var), m_panel(panel),
        m_bPanning(bPanning) {
    m_eDevice = display_device::fbdev;
    m_strName = "fbdev:" + strPath;
    m_nBitsPixel = panel.nBitsPixel;
    m_nRotation = panel.nRotation;
    frame_size_of(panel, m_nWidth, m_nHeight);
    if (!bPanning && panel.nRotation == 0 && !panel.bBgr) {
      m_nStride = panel.nStride;
      m_pPixels = visible_frame();
      return;
    }
    m_nStride = display_stride(m_nWidth, m_nBitsPixel);
    m_frame.assign((size_t)m_nStride * m_nHeight, 0);
    m_pPixels = m_frame.data();
  }
  ~fbdev_display() override {
    kernel().munmap(m_pMap, m_nMapSize);
    kernel().close(m_fd);
  }

  void mark_written() override { mark_area_written(0, 0, m_nWidth, m_nHeight); }

  void mark_area_written(int x, int y, int cx, int cy) override {
    display::mark_written();
    if (m_frame.empty()) return;
    frame_rect r;
    r.x = x, r.y = y, r.cx = cx, r.cy = cy;
    if (!m_bPanning) {
      // What the panel showed before is replaced by the whole frame first.
      if (m_nWholeFrames > 0) m_nWholeFrames = 0, r = whole();
      scan_out(m_frame.data(), m_nStride, m_panel, visible_frame(), r);
      return;
    }
    // The hidden frame is two writes old: it takes this change and the one
    // before (the whole frame until each half has been drawn once); then it
    // is shown at the next vertical blank.
    frame_rect both = r.joined(m_rcLast);
    m_rcLast = r;
    if (m_nWholeFrames > 0) {
      --m_nWholeFrames;
      both = whole();
    }
    fb_var_screeninfo var = m_var;
    var.yoffset = m_var.yoffset == 0 ? m_var.yres : 0;
    scan_out(m_frame.data(), m_nStride, m_panel, frame_at(var.yoffset), both);
    wait_for_vsync();
    if (kernel().ioctl(m_fd, FBIOPAN_DISPLAY, &var) == 0) {
      m_var.yoffset = var.yoffset;
    } else {
      // The driver refused to pan after all: show the frame in place.
      m_bPanning = false;
      scan_out(m_frame.data(), m_nStride, m_panel, visible_frame());
    }
  }

 private:
  uint8_t* frame_at(uint32_t nY) const {
    return m_pMap + (size_t)nY * m_panel.nStride + (size_t)m_var.xoffset * (m_nBitsPixel / 8);
  }
  uint8_t* visible_frame() const { return frame_at(m_var.yoffset); }
  frame_rect whole() const {
    frame_rect r;
    r.cx = m_nWidth;
    r.cy = m_nHeight;
    return r;
  }

  void wait_for_vsync() {
    if (!m_bVsync) return;
    uint32_t nScreen = 0;
    // Drivers without it answer ENOTTY or EINVAL; then never ask again.
    if (kernel().ioctl(m_fd, FBIO_WAITFORVSYNC, &nScreen) != 0) m_bVsync = false;
  }

  int m_fd;
  uint8_t* m_pMap;
  size_t m_nMapSize;
  fb_var_screeninfo m_var;
  panel_layout m_panel;
  bool m_bPanning;
  bool m_bVsync = true;
  std::vector<uint8_t> m_frame;
  frame_rect m_rcLast;
  int m_nWholeFrames = 2;
};

}  // namespace

std::shared_ptr<display> open_fbdev_display(const std::string& strPath, int nRotation,
                                            std::string& rError) {
  kernel_io& k = kernel();
  const int fd = k.open(strPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    rError = "fbdev " + strPath + ": " + std::strerror(errno);
    return nullptr;
  }
  fb_var_screeninfo var = {};
  fb_fix_screeninfo fix = {};
  if (k.ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || k.ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
    rError = "fbdev " + strPath + ": not a framebuffer device (" + std::strerror(errno) + ")";
    k.close(fd);
    return nullptr;
  }
  bool bBgr = false;
  if (!known_layout(var, bBgr)) {
    rError = "fbdev " + strPath + ": " + std::to_string(var.bits_per_pixel) +
             " bits per pixel in this layout is not supported (16-bit 565 or 32-bit 8888, RGB "
             "or BGR only)";
    k.close(fd);
    return nullptr;
  }
  const uint64_t nBytes = var.bits_per_pixel / 8;
  const uint64_t nOffset = (uint64_t)var.yoffset * fix.line_length + (uint64_t)var.xoffset * nBytes;
  const uint64_t nNeeded = nOffset + (uint64_t)fix.line_length * var.yres;
  if (var.xres == 0 || var.yres == 0 || var.xres > 16384 || var.yres > 16384 ||
      fix.line_length < (uint64_t)var.xres * nBytes || nNeeded > fix.smem_len) {
    rError = "fbdev " + strPath + ": inconsistent geometry reported by the device";
    k.close(fd);
    return nullptr;
  }
  // Two frames one above the other, both inside the memory: pan between them.
  const bool bPanning = fix.ypanstep != 0 && var.yres_virtual >= 2 * var.yres &&
                        (uint64_t)fix.line_length * 2 * var.yres + var.xoffset * nBytes <=
                            fix.smem_len &&
                        var.yres % fix.ypanstep == 0;
  void* pMap = k.mmap(fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pMap == MAP_FAILED) {
    rError = "fbdev " + strPath + ": cannot map the framebuffer: " + std::strerror(errno);
    k.close(fd);
    return nullptr;
  }
  if (bPanning) var.yoffset = 0;
  const panel_layout panel = {(int)var.xres, (int)var.yres, (int)var.bits_per_pixel, bBgr,
                              nRotation, (ptrdiff_t)fix.line_length};
  return std::make_shared<fbdev_display>(strPath, fd, static_cast<uint8_t*>(pMap), fix.smem_len,
                                         var, panel, bPanning);
}

}  // namespace qhost
