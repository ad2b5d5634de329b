// An X server's screen as a read-only capture source, spoken to through
// libxcb. The first large read (a capture of the whole screen) is handed to
// the blit in bands of rows, asked for all at once with GetImage, so the
// process never holds a second copy of the screen on fresh pages; from the
// second large read on, the screen comes through a MIT-SHM segment, which
// pays for itself only when it is used again (its set-up is a round trip,
// and both processes fault in its pages on first touch). Other reads ask for
// their rectangle. Pixels are converted exactly to 32 bits (bytes blue,
// green, red, alpha 0): channels narrower than 8 bits replicate their high
// bits, wider ones keep the top 8.
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "devices.h"

namespace qhost {
namespace {

struct channel {
  int shift = 0;
  int bits = 0;
  void from_mask(uint32_t nMask) {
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

// How the server lays out the screen's pixels in an image (ZPixmap).
struct image_layout {
  int nBitsPixel = 0;
  int nScanlinePad = 32;
  bool bLsbFirst = true;
  channel red, green, blue;
  int64_t row_bytes(int nWidth) const {
    const int64_t nPadBits = nScanlinePad > 0 ? nScanlinePad : 8;
    return ((int64_t)nWidth * nBitsPixel + nPadBits - 1) / nPadBits * nPadBits / 8;
  }
  bool plain32() const {
    return nBitsPixel == 32 && bLsbFirst && red.shift == 16 && red.bits == 8 && green.shift == 8 &&
           green.bits == 8 && blue.shift == 0 && blue.bits == 8;
  }
};

// The screen of the connection and what the capture needs to know of it.
struct screen_info {
  xcb_window_t root = 0;
  int nWidth = 0;
  int nHeight = 0;
  int nDepth = 0;
  uint8_t nVisualClass = 0;
  image_layout layout;
};

bool find_screen(xcb_connection_t* pConnection, int nScreen, screen_info& rInfo) {
  const xcb_setup_t* pSetup = xcb_get_setup(pConnection);
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(pSetup);
  for (int i = 0; i < nScreen && it.rem > 0; ++i) xcb_screen_next(&it);
  if (it.rem <= 0) return false;
  const xcb_screen_t* pScreen = it.data;
  rInfo.root = pScreen->root;
  rInfo.nWidth = pScreen->width_in_pixels;
  rInfo.nHeight = pScreen->height_in_pixels;
  rInfo.nDepth = pScreen->root_depth;
  rInfo.layout.bLsbFirst = pSetup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  xcb_format_iterator_t fmt = xcb_setup_pixmap_formats_iterator(pSetup);
  for (; fmt.rem > 0; xcb_format_next(&fmt)) {
    if (fmt.data->depth != pScreen->root_depth) continue;
    rInfo.layout.nBitsPixel = fmt.data->bits_per_pixel;
    rInfo.layout.nScanlinePad = fmt.data->scanline_pad;
  }
  xcb_depth_iterator_t depth = xcb_screen_allowed_depths_iterator(pScreen);
  for (; depth.rem > 0; xcb_depth_next(&depth)) {
    xcb_visualtype_iterator_t vis = xcb_depth_visuals_iterator(depth.data);
    for (; vis.rem > 0; xcb_visualtype_next(&vis)) {
      if (vis.data->visual_id != pScreen->root_visual) continue;
      rInfo.nVisualClass = vis.data->_class;
      rInfo.layout.red.from_mask(vis.data->red_mask);
      rInfo.layout.green.from_mask(vis.data->green_mask);
      rInfo.layout.blue.from_mask(vis.data->blue_mask);
    }
  }
  return true;
}

struct free_deleter {
  void operator()(void* p) const { std::free(p); }
};

class x11_display : public display {
 public:
  x11_display(const std::string& strName, xcb_connection_t* pConnection, const screen_info& rInfo,
              uint8_t* pBuffer)
      : m_pConnection(pConnection), m_root(rInfo.root), m_layout(rInfo.layout), m_pBuffer(pBuffer) {
    m_eDevice = display_device::x11;
    m_strName = "x11:" + strName;
    m_nWidth = rInfo.nWidth;
    m_nHeight = rInfo.nHeight;
    m_nBitsPixel = 32;
    m_nStride = display_stride(m_nWidth, 32);
    m_bWritable = false;
    m_pPixels = pBuffer;
  }
  ~x11_display() override {
    if (m_pShm != nullptr) {
      xcb_shm_detach(m_pConnection, m_segment);
      shmdt(m_pShm);
    }
    xcb_disconnect(m_pConnection);
  }

  band_read read_bands(int x, int y, int cx, int cy, band_sink& rSink) override {
    if (cx <= 0 || cy <= 0 || !is_large(cx, cy)) return band_read::not_offered;
    // The first large read goes by bands; from the second on, shared memory
    // serves (through refresh) where the server has it.
    if (++m_nLargeReads == 2) attach_shm();
    if (m_pShm != nullptr) return band_read::not_offered;
    return read_in_bands(x, y, cx, cy, rSink) ? band_read::done : band_read::failed;
  }

  bool refresh(int x, int y, int cx, int cy) override {
    if (cx <= 0 || cy <= 0) return true;
    // Large reads take the whole screen; small ones (a pixel, a few rows) ask
    // for just their rectangle.
    if (is_large(cx, cy) && m_pShm != nullptr && read_through_shm()) {
      convert(m_pShm, m_layout.row_bytes(m_nWidth), x, y, pixel_at(x, y), m_nStride, cx, cy);
      return true;
    }
    xcb_get_image_cookie_t cookie = xcb_get_image(m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                                  (int16_t)x, (int16_t)y, (uint16_t)cx, (uint16_t)cy, ~0u);
    xcb_generic_error_t* pError = nullptr;
    xcb_get_image_reply_t* pReply = xcb_get_image_reply(m_pConnection, cookie, &pError);
    std::free(pError);
    if (pReply == nullptr) return false;
    // The reply comes from outside: it must hold every row it is read for.
    const int64_t nRowBytes = m_layout.row_bytes(cx);
    if (xcb_get_image_data_length(pReply) < nRowBytes * cy) {
      std::free(pReply);
      return false;
    }
    convert(xcb_get_image_data(pReply), nRowBytes, 0, 0, pixel_at(x, y), m_nStride, cx, cy);
    std::free(pReply);
    return true;
  }

 private:
  // Bands small enough for the allocator to serve every reply from one
  // reused block, instead of mapping fresh pages for the whole screen.
  static constexpr int64_t kBandBytes = 64 * 1024;

  bool is_large(int cx, int cy) const { return (int64_t)cx * cy >= (int64_t)m_nWidth * m_nHeight; }
  uint8_t* pixel_at(int x, int y) const { return m_pPixels + (ptrdiff_t)y * m_nStride + (ptrdiff_t)x * 4; }

  // All bands are asked for at once, so the server sends them back to back.
  bool read_in_bands(int x, int y, int cx, int cy, band_sink& rSink) {
    const int64_t nRowBytes = m_layout.row_bytes(cx);
    const int nBandRows = (int)std::max<int64_t>(1, std::min<int64_t>(cy, kBandBytes / nRowBytes));
    std::vector<xcb_get_image_cookie_t> cookies;
    cookies.reserve((size_t)((cy + nBandRows - 1) / nBandRows));
    for (int nTop = 0; nTop < cy; nTop += nBandRows) {
      const int nRows = std::min(nBandRows, cy - nTop);
      cookies.push_back(xcb_get_image(m_pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, (int16_t)x,
                                      (int16_t)(y + nTop), (uint16_t)cx, (uint16_t)nRows, ~0u));
    }
    bool bOk = true;
    for (size_t i = 0; i < cookies.size(); ++i) {
      if (!bOk) {
        xcb_discard_reply(m_pConnection, cookies[i].sequence);
        continue;
      }
      const int nTop = (int)i * nBandRows;
      const int nRows = std::min(nBandRows, cy - nTop);
      xcb_generic_error_t* pError = nullptr;
      xcb_get_image_reply_t* pReply = xcb_get_image_reply(m_pConnection, cookies[i], &pError);
      std::free(pError);
      // The reply comes from outside: it must hold every row it is read for.
      bOk = pReply != nullptr && xcb_get_image_data_length(pReply) >= nRowBytes * nRows;
      if (bOk) take_band(xcb_get_image_data(pReply), nRowBytes, nTop, nRows, cx, rSink);
      std::free(pReply);
    }
    return bOk;
  }

  // A band in our layout: in place where only the alpha byte differs.
  void take_band(uint8_t* pData, int64_t nRowBytes, int nTop, int nRows, int cx, band_sink& rSink) {
    if (m_layout.plain32()) {
      clear_alpha(pData, (size_t)cx * (size_t)nRows);
      rSink.take_band(nTop, nRows, pData, (ptrdiff_t)nRowBytes);
      return;
    }
    const ptrdiff_t nOutStride = (ptrdiff_t)cx * 4;
    m_band.resize((size_t)nOutStride * (size_t)nRows);
    convert(pData, nRowBytes, 0, 0, m_band.data(), nOutStride, cx, nRows);
    rSink.take_band(nTop, nRows, m_band.data(), nOutStride);
  }

  // A segment the server writes the whole screen into; none when the server
  // has no MIT-SHM or refuses the segment.
  void attach_shm() {
    const xcb_query_extension_reply_t* pExtension = xcb_get_extension_data(m_pConnection, &xcb_shm_id);
    if (pExtension == nullptr || !pExtension->present) return;
    const int shmid = shmget(IPC_PRIVATE, (size_t)(m_layout.row_bytes(m_nWidth) * m_nHeight), IPC_CREAT | 0600);
    if (shmid < 0) return;
    void* pAddress = shmat(shmid, nullptr, 0);
    bool bOk = pAddress != reinterpret_cast<void*>(-1);
    if (bOk) {
      m_segment = xcb_generate_id(m_pConnection);
      xcb_generic_error_t* pError =
          xcb_request_check(m_pConnection, xcb_shm_attach_checked(m_pConnection, m_segment, (uint32_t)shmid, 0));
      bOk = pError == nullptr;
      std::free(pError);
    }
    // Removed now, the segment lives until both sides have detached.
    shmctl(shmid, IPC_RMID, nullptr);
    if (!bOk) {
      if (pAddress != reinterpret_cast<void*>(-1)) shmdt(pAddress);
      return;
    }
    m_pShm = static_cast<uint8_t*>(pAddress);
  }

  bool read_through_shm() {
    xcb_shm_get_image_cookie_t cookie =
        xcb_shm_get_image(m_pConnection, m_root, 0, 0, (uint16_t)m_nWidth, (uint16_t)m_nHeight, ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, m_segment, 0);
    xcb_generic_error_t* pError = nullptr;
    xcb_shm_get_image_reply_t* pReply = xcb_shm_get_image_reply(m_pConnection, cookie, &pError);
    std::free(pError);
    const bool bRead = pReply != nullptr;
    std::free(pReply);
    return bRead;
  }

  // nPixels of our layout in place, from an image where only the alpha byte
  // differs (rows without padding).
  static void clear_alpha(uint8_t* pImage, size_t nPixels) {
    uint32_t* p = reinterpret_cast<uint32_t*>(pImage);
    for (size_t i = 0; i < nPixels; ++i) p[i] &= 0x00FFFFFFu;
  }

  // Copies the rectangle at (ix, iy) of an image with rows nRowBytes apart
  // to pOut, rows nOutStride apart.
  void convert(const uint8_t* pImage, int64_t nRowBytes, int ix, int iy, uint8_t* pOut,
               ptrdiff_t nOutStride, int cx, int cy) {
    const bool bPlain32 = m_layout.plain32();
    const int nBytes = m_layout.nBitsPixel / 8;
    for (int j = 0; j < cy; ++j) {
      const uint8_t* s = pImage + (ptrdiff_t)(iy + j) * nRowBytes + (ptrdiff_t)ix * nBytes;
      uint32_t* d = reinterpret_cast<uint32_t*>(pOut + (ptrdiff_t)j * nOutStride);
      if (bPlain32) {
        const uint32_t* s32 = reinterpret_cast<const uint32_t*>(s);
        for (int i = 0; i < cx; ++i) d[i] = s32[i] & 0x00FFFFFFu;
        continue;
      }
      for (int i = 0; i < cx; ++i) {
        uint32_t p = 0;
        const uint8_t* q = s + (ptrdiff_t)i * nBytes;
        for (int k = 0; k < nBytes; ++k) {
          const int nShift = m_layout.bLsbFirst ? 8 * k : 8 * (nBytes - 1 - k);
          p |= (uint32_t)q[k] << nShift;
        }
        d[i] = (m_layout.red.to8(p) << 16) | (m_layout.green.to8(p) << 8) | m_layout.blue.to8(p);
      }
    }
  }

  xcb_connection_t* m_pConnection;
  xcb_window_t m_root;
  image_layout m_layout;
  std::unique_ptr<uint8_t, free_deleter> m_pBuffer;
  std::vector<uint8_t> m_band;
  int m_nLargeReads = 0;
  xcb_shm_seg_t m_segment = 0;
  uint8_t* m_pShm = nullptr;
};

}  // namespace

std::shared_ptr<display> open_x11_display(const std::string& strName, std::string& rError) {
  int nScreen = 0;
  xcb_connection_t* pConnection = xcb_connect(strName.empty() ? nullptr : strName.c_str(), &nScreen);
  screen_info info;
  if (xcb_connection_has_error(pConnection) || !find_screen(pConnection, nScreen, info)) {
    xcb_disconnect(pConnection);
    rError = "x11: cannot open X display \"" + strName + "\"";
    return nullptr;
  }
  const int nBytes = info.layout.nBitsPixel / 8;
  if ((info.nVisualClass != XCB_VISUAL_CLASS_TRUE_COLOR && info.nVisualClass != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
      info.nDepth < 15 || nBytes < 2 || nBytes > 4 || info.layout.nBitsPixel % 8 != 0) {
    rError = "x11 " + strName + ": the screen's visual is not TrueColor of 15 bits or more";
    xcb_disconnect(pConnection);
    return nullptr;
  }
  // Zeroed by the allocator, so the pages are first touched by the first read.
  uint8_t* pBuffer = static_cast<uint8_t*>(
      std::calloc((size_t)display_stride(info.nWidth, 32), (size_t)info.nHeight));
  if (pBuffer == nullptr) {
    rError = "x11 " + strName + ": no memory for the screen's pixels";
    xcb_disconnect(pConnection);
    return nullptr;
  }
  return std::make_shared<x11_display>(strName, pConnection, info, pBuffer);
}

}  // namespace qhost
