// An X server's screen as a read-only capture source. The root window is read
// with XShmGetImage where the MIT-SHM extension works, else with XGetImage,
// and converted exactly to 32 bits (bytes blue, green, red, alpha 0): channels
// narrower than 8 bits replicate their high bits, wider ones keep the top 8.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <vector>

#include "devices.h"

namespace qhost {
namespace {

// Xlib's default error handler ends the process; while this code talks to
// the server, errors are recorded instead.
int g_nXErrors = 0;
int record_error(Display*, XErrorEvent*) {
  ++g_nXErrors;
  return 0;
}
class error_trap {
 public:
  explicit error_trap(Display* pDisplay) : m_pDisplay(pDisplay) {
    g_nXErrors = 0;
    m_pPrevious = XSetErrorHandler(&record_error);
  }
  ~error_trap() { XSetErrorHandler(m_pPrevious); }
  bool failed() {
    XSync(m_pDisplay, False);
    return g_nXErrors != 0;
  }

 private:
  Display* m_pDisplay;
  int (*m_pPrevious)(Display*, XErrorEvent*);
};

struct channel {
  int shift = 0;
  int bits = 0;
  void from_mask(unsigned long nMask) {
    shift = 0;
    bits = 0;
    if (nMask == 0) return;
    while (!(nMask & 1)) {
      nMask >>= 1;
      ++shift;
    }
    while (nMask & 1) {
      nMask >>= 1;
      ++bits;
    }
  }
  uint32_t to8(uint32_t nPixel) const {
    if (bits == 0) return 0;
    uint32_t v = (nPixel >> shift) & ((1u << bits) - 1);
    if (bits >= 8) return v >> (bits - 8);
    // Repeat the bits downwards until 8 are filled: 5 bits abcde -> abcdeabc.
    uint32_t r = 0;
    int nFilled = 0;
    while (nFilled < 8) {
      r = (r << bits) | v;
      nFilled += bits;
    }
    return r >> (nFilled - 8);
  }
};

class x11_display : public display {
 public:
  x11_display(const std::string& strName, Display* pDisplay) : m_pX(pDisplay) {
    const int nScreen = DefaultScreen(pDisplay);
    m_root = RootWindow(pDisplay, nScreen);
    m_pVisual = DefaultVisual(pDisplay, nScreen);
    m_nDepth = DefaultDepth(pDisplay, nScreen);
    m_eDevice = display_device::x11;
    m_strName = "x11:" + strName;
    m_nWidth = DisplayWidth(pDisplay, nScreen);
    m_nHeight = DisplayHeight(pDisplay, nScreen);
    m_nBitsPixel = 32;
    m_nStride = display_stride(m_nWidth, 32);
    m_bWritable = false;
    m_buffer.assign((size_t)m_nStride * m_nHeight, 0);
    m_pPixels = m_buffer.data();
    m_red.from_mask(m_pVisual->red_mask);
    m_green.from_mask(m_pVisual->green_mask);
    m_blue.from_mask(m_pVisual->blue_mask);
    attach_shm();
  }
  ~x11_display() override {
    if (m_pShmImage != nullptr) {
      XShmDetach(m_pX, &m_shm);
      XDestroyImage(m_pShmImage);
      shmdt(m_shm.shmaddr);
    }
    XCloseDisplay(m_pX);
  }

  bool refresh(int x, int y, int cx, int cy) override {
    if (cx <= 0 || cy <= 0) return true;
    // Large reads go through shared memory, which always takes the whole
    // screen; small ones (a pixel, a few rows) ask for just their rectangle.
    if (m_pShmImage != nullptr && (int64_t)cx * cy * 4 >= (int64_t)m_nWidth * m_nHeight) {
      error_trap trap(m_pX);
      const Bool bOk = XShmGetImage(m_pX, m_root, m_pShmImage, 0, 0, AllPlanes);
      if (!trap.failed() && bOk) {
        convert(m_pShmImage, x, y, x, y, cx, cy);
        return true;
      }
    }
    error_trap trap(m_pX);
    XImage* pImage = XGetImage(m_pX, m_root, x, y, (unsigned)cx, (unsigned)cy, AllPlanes, ZPixmap);
    if (trap.failed() || pImage == nullptr) {
      if (pImage != nullptr) XDestroyImage(pImage);
      return false;
    }
    convert(pImage, 0, 0, x, y, cx, cy);
    XDestroyImage(pImage);
    return true;
  }

 private:
  void attach_shm() {
    if (!XShmQueryExtension(m_pX)) return;
    m_shm = {};
    XImage* pImage = XShmCreateImage(m_pX, m_pVisual, (unsigned)m_nDepth, ZPixmap, nullptr, &m_shm,
                                     (unsigned)m_nWidth, (unsigned)m_nHeight);
    if (pImage == nullptr) return;
    m_shm.shmid = shmget(IPC_PRIVATE, (size_t)pImage->bytes_per_line * pImage->height,
                         IPC_CREAT | 0600);
    if (m_shm.shmid < 0) {
      XDestroyImage(pImage);
      return;
    }
    m_shm.shmaddr = pImage->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
    m_shm.readOnly = False;
    bool bOk = m_shm.shmaddr != reinterpret_cast<char*>(-1);
    if (bOk) {
      error_trap trap(m_pX);
      bOk = XShmAttach(m_pX, &m_shm) && !trap.failed();
    }
    // Removed now, the segment lives until both sides have detached.
    shmctl(m_shm.shmid, IPC_RMID, nullptr);
    if (!bOk) {
      if (m_shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(m_shm.shmaddr);
      pImage->data = nullptr;
      XDestroyImage(pImage);
      return;
    }
    m_pShmImage = pImage;
  }

  // Copies the rectangle at (ix, iy) of the image to (x, y) of the buffer.
  void convert(XImage* pImage, int ix, int iy, int x, int y, int cx, int cy) {
    const bool bPlain32 = pImage->bits_per_pixel == 32 && pImage->byte_order == LSBFirst &&
                          m_red.shift == 16 && m_red.bits == 8 && m_green.shift == 8 &&
                          m_green.bits == 8 && m_blue.shift == 0 && m_blue.bits == 8;
    const int nBytes = pImage->bits_per_pixel / 8;
    for (int j = 0; j < cy; ++j) {
      const uint8_t* s = reinterpret_cast<const uint8_t*>(pImage->data) +
                         (ptrdiff_t)(iy + j) * pImage->bytes_per_line + (ptrdiff_t)ix * nBytes;
      uint32_t* d = reinterpret_cast<uint32_t*>(m_pPixels + (ptrdiff_t)(y + j) * m_nStride) + x;
      if (bPlain32) {
        const uint32_t* s32 = reinterpret_cast<const uint32_t*>(s);
        for (int i = 0; i < cx; ++i) d[i] = s32[i] & 0x00FFFFFFu;
        continue;
      }
      for (int i = 0; i < cx; ++i) {
        uint32_t p = 0;
        const uint8_t* q = s + (ptrdiff_t)i * nBytes;
        for (int k = 0; k < nBytes; ++k) {
          const int nShift = pImage->byte_order == LSBFirst ? 8 * k : 8 * (nBytes - 1 - k);
          p |= (uint32_t)q[k] << nShift;
        }
        d[i] = (m_red.to8(p) << 16) | (m_green.to8(p) << 8) | m_blue.to8(p);
      }
    }
  }

  Display* m_pX;
  Window m_root;
  Visual* m_pVisual;
  int m_nDepth;
  channel m_red, m_green, m_blue;
  std::vector<uint8_t> m_buffer;
  XShmSegmentInfo m_shm = {};
  XImage* m_pShmImage = nullptr;
};

}  // namespace

std::shared_ptr<display> open_x11_display(const std::string& strName, std::string& rError) {
  Display* pDisplay = XOpenDisplay(strName.empty() ? nullptr : strName.c_str());
  if (pDisplay == nullptr) {
    rError = "x11: cannot open X display \"" + strName + "\"";
    return nullptr;
  }
  const Visual* pVisual = DefaultVisual(pDisplay, DefaultScreen(pDisplay));
  const int nBits = DefaultDepth(pDisplay, DefaultScreen(pDisplay));
  if ((pVisual->c_class != TrueColor && pVisual->c_class != DirectColor) || nBits < 15) {
    rError = "x11 " + strName + ": the screen's visual is not TrueColor of 15 bits or more";
    XCloseDisplay(pDisplay);
    return nullptr;
  }
  return std::make_shared<x11_display>(strName, pDisplay);
}

}  // namespace qhost
