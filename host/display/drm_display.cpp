// A DRM/KMS card: two dumb buffers on the first connected connector, shown
// by page flips. The card's ioctls are made here with the kernel's own
// structures (libdrm's headers) through qhost::kernel(), not through libdrm's
// helpers, which would call the kernel directly and pass by the test's fake.
// The mode the card showed before is put back when the display closes, at
// exit and on a fatal signal.
#include <drm.h>
#include <drm_mode.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices.h"
#include "qhost/kernel_io.h"
#include "scanout.h"

namespace qhost {
namespace {

// Drives one display card through raw kernel calls. open_drm_display has a drm_card choose a
// connector, mode and CRTC, make both buffers and set the mode, then hands the card to a
// drm_display. That class owns a frame in memory; marked writes are copied from it, rotated if
// asked, into the hidden buffer, and a page flip swaps the two. g_saved holds what the CRTC showed
// before and is shared by the card, the signal handler and the exit hook. Its bActive flag lets
// the first of them do the restore and also refuses a second display while one is open.
template <class T>
uint64_t user_ptr(T* p) {
  return (uint64_t)(uintptr_t)p;
}

// What a fatal signal must restore; one card at a time is enough.
struct saved_mode {
  // Read and cleared inside a signal handler, hence the type. It is set only after the other
  // fields are filled and the new mode is on, so a set flag means there is something to put back.
  volatile sig_atomic_t bActive = 0;
  int fd = -1;
  uint32_t nConnector = 0;
  drm_mode_crtc crtc = {};
};
saved_mode g_saved;
// Indexed by signal number; filled when the handlers go in, read when they come out or fire.
struct sigaction g_previous[NSIG];
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT,
                                 SIGBUS, SIGFPE, SIGSEGV, SIGTERM};

// Runs from the destructor, the exit hook or a signal handler. The flag is cleared before the
// ioctl, so a later caller, such as the exit hook after the destructor, finds nothing to do.
void restore_saved_mode() {
  if (!g_saved.bActive) return;
  g_saved.bActive = 0;
  drm_mode_crtc crtc = g_saved.crtc;
  crtc.set_connectors_ptr = user_ptr(&g_saved.nConnector);
  // The saved CRTC carries no connector list, so it is supplied here. A CRTC that showed no
  // framebuffer gets no connector, since the kernel takes connectors only together with a mode and
  // a framebuffer.
  crtc.count_connectors = crtc.fb_id != 0 ? 1 : 0;
  kernel().ioctl(g_saved.fd, DRM_IOCTL_MODE_SETCRTC, &crtc);
}

void on_fatal_signal(int nSignal) {
  restore_saved_mode();
  sigaction(nSignal, &g_previous[nSignal], nullptr);
  // The signal is blocked while its handler runs, so this one is delivered once the handler
  // returns and meets the disposition put back just above. The process then ends, or not, as it
  // would have without this display.
  raise(nSignal);
}

// Turning on records the old dispositions and turning off puts them back, so the calls must come
// in pairs. Turning on twice in a row would record on_fatal_signal as its own predecessor, and
// raise would lead back to it.
void catch_fatal_signals(bool bOn) {
  for (int nSignal : kFatalSignals) {
    if (bOn) {
      struct sigaction sa = {};
      sa.sa_handler = on_fatal_signal;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = SA_RESETHAND;
      sigaction(nSignal, &sa, &g_previous[nSignal]);
    } else {
      sigaction(nSignal, &g_previous[nSignal], nullptr);
    }
  }
}

// One buffer in its three forms: a kernel handle, a framebuffer id and a mapping. Zero or null
// means that step was not reached, which is how the card's destructor knows what to release.
struct dumb_buffer {
  uint32_t nHandle = 0;
  uint32_t nFb = 0;
  uint32_t nPitch = 0;
  uint64_t nSize = 0;
  uint8_t* pMap = nullptr;
};

class drm_card {
 public:
  explicit drm_card(const std::string& strPath) : m_strPath(strPath) {}
  // Also cleans up after an open that failed halfway. The old mode goes back first, because
  // removing a framebuffer that is still being shown would switch the CRTC off.
  ~drm_card() {
    if (m_fd < 0) return;
    // A card that never got its mode set has nothing to restore and leaves the signal handlers
    // alone.
    if (g_saved.bActive && g_saved.fd == m_fd) {
      restore_saved_mode();
      catch_fatal_signals(false);
    }
    for (dumb_buffer& b : m_buffers) {
      if (b.pMap != nullptr) kernel().munmap(b.pMap, b.nSize);
      if (b.nFb != 0) kernel().ioctl(m_fd, DRM_IOCTL_MODE_RMFB, &b.nFb);
      if (b.nHandle != 0) {
        drm_mode_destroy_dumb d = {b.nHandle};
        kernel().ioctl(m_fd, DRM_IOCTL_MODE_DESTROY_DUMB, &d);
      }
    }
    kernel().close(m_fd);
  }

  // Each step relies on the one before: the output gives the mode, the mode gives the buffer size,
  // and the first buffer is what SETCRTC shows. On failure rError is set and whatever was made
  // stays in the members for the destructor.
  bool open(int nWidth, int nHeight, int nBitsPixel, std::string& rError) {
    m_fd = kernel().open(m_strPath.c_str(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0) return fail(std::strerror(errno), rError);
    drm_get_cap cap = {DRM_CAP_DUMB_BUFFER, 0};
    if (kernel().ioctl(m_fd, DRM_IOCTL_GET_CAP, &cap) != 0)
      return fail(std::string("not a DRM device (") + std::strerror(errno) + ")", rError);
    if (cap.value == 0) return fail("the card has no dumb buffers", rError);
    if (!find_output(nWidth, nHeight, rError)) return false;
    m_nBitsPixel = nBitsPixel;
    for (dumb_buffer& b : m_buffers)
      if (!make_buffer(b, rError)) return false;
    // Filled before the mode changes but not yet active: should SETCRTC fail, no restore is
    // attempted.
    g_saved.fd = m_fd;
    g_saved.nConnector = m_nConnector;
    g_saved.crtc = m_previous;
    drm_mode_crtc crtc = {};
    crtc.crtc_id = m_nCrtc;
    crtc.fb_id = m_buffers[0].nFb;
    crtc.set_connectors_ptr = user_ptr(&m_nConnector);
    crtc.count_connectors = 1;
    crtc.mode = m_mode;
    crtc.mode_valid = 1;
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_SETCRTC, &crtc) != 0)
      return fail(std::string("cannot set the mode (") + std::strerror(errno) + ")", rError);
    g_saved.bActive = 1;
    catch_fatal_signals(true);
    // The current display is kept to the end of the process, never destroyed.
    static const bool s_bAtExit = std::atexit(restore_saved_mode) == 0;
    (void)s_bAtExit;
    return true;
  }

  int width() const { return m_mode.hdisplay; }
  int height() const { return m_mode.vdisplay; }
  // With two buffers, index XOR 1 is the other one: 0 gives 1 and 1 gives 0.
  const dumb_buffer& back() const { return m_buffers[m_nShown ^ 1]; }
  const dumb_buffer& front() const { return m_buffers[m_nShown]; }
  bool flipping() const { return m_bFlips; }

  // Waits (a frame at most) for the flip asked before; false while it is pending.
  bool flip_done() {
    if (!m_bPending) return true;
    pollfd p = {m_fd, POLLIN, 0};
    // A timeout, an error or some other event leaves the flip pending, and the caller must then
    // keep off the back buffer.
    if (kernel().poll(&p, 1, kFlipWaitMs) > 0 && (p.revents & POLLIN)) read_events();
    return !m_bPending;
  }

  // Shows the back buffer at the next vertical blank; a card that cannot
  // flip has the frame drawn into the shown buffer from now on.
  void flip() {
    // The caller must have seen flip_done() return true and finished drawing into back(). The
    // event flag makes the card report completion on the descriptor, where read_events() picks it
    // up.
    drm_mode_crtc_page_flip f = {};
    f.crtc_id = m_nCrtc;
    f.fb_id = back().nFb;
    f.flags = DRM_MODE_PAGE_FLIP_EVENT;
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_PAGE_FLIP, &f) != 0) {
      m_bFlips = false;
      return;
    }
    m_bPending = true;
    // The roles swap when the flip is queued, not when it is seen. Until the event arrives, back()
    // therefore names the buffer still on screen.
    m_nShown ^= 1;
  }

 private:
  static constexpr int kFlipWaitMs = 50;

  bool fail(const std::string& strWhy, std::string& rError) {
    rError = "drm " + m_strPath + ": " + strWhy;
    return false;
  }

  // One read can return several events of differing length. With 64 bytes holding two 32-byte
  // events, the loop visits offsets 0 and 32; a failed read gives a negative n and skips the loop.
  void read_events() {
    alignas(8) uint8_t buffer[1024];
    const ssize_t n = kernel().read(m_fd, buffer, sizeof buffer);
    for (ssize_t i = 0; n > 0 && i + (ssize_t)sizeof(drm_event) <= n;) {
      drm_event e;
      std::memcpy(&e, buffer + i, sizeof e);
      // A length below the header size could keep the loop from advancing, and one past n would
      // run beyond the bytes read.
      if (e.length < sizeof e || i + (ssize_t)e.length > n) break;
      if (e.type == DRM_EVENT_FLIP_COMPLETE) m_bPending = false;
      i += e.length;
    }
  }

  // The card's lists are read twice: once for the counts, once for the items.
  bool find_output(int nWidth, int nHeight, std::string& rError) {
    drm_mode_card_res res = {};
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETRESOURCES, &res) != 0)
      return fail(std::string("cannot read the card's resources (") + std::strerror(errno) + ")",
                  rError);
    std::vector<uint32_t> connectors(res.count_connectors), crtcs(res.count_crtcs);
    // Clearing the whole structure also zeroes the framebuffer and encoder counts, so the kernel
    // does not try to fill lists that have no storage here.
    res = {};
    res.connector_id_ptr = user_ptr(connectors.data());
    res.count_connectors = (uint32_t)connectors.size();
    res.crtc_id_ptr = user_ptr(crtcs.data());
    res.count_crtcs = (uint32_t)crtcs.size();
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETRESOURCES, &res) != 0)
      return fail(std::string("cannot read the card's resources (") + std::strerror(errno) + ")",
                  rError);
    // The counts can change between the two calls. Taking the smaller one drops entries that were
    // not filled and never grows past what was allocated.
    connectors.resize(std::min<size_t>(connectors.size(), res.count_connectors));
    crtcs.resize(std::min<size_t>(crtcs.size(), res.count_crtcs));
    for (uint32_t nId : connectors) {
      // Connectors that cannot be read, are not connected or have no modes are passed over. The
      // first one that qualifies is final: if its mode or CRTC fails, the open fails and no other
      // connector is tried.
      drm_mode_get_connector c = {};
      c.connector_id = nId;
      if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETCONNECTOR, &c) != 0) continue;
      if (c.connection != 1 || c.count_modes == 0) continue;
      std::vector<drm_mode_modeinfo> modes(c.count_modes);
      std::vector<uint32_t> encoders(c.count_encoders);
      c.modes_ptr = user_ptr(modes.data());
      c.encoders_ptr = user_ptr(encoders.data());
      // No storage is given for properties, so none may be asked for.
      c.count_props = 0;
      if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETCONNECTOR, &c) != 0) continue;
      modes.resize(std::min<size_t>(modes.size(), c.count_modes));
      encoders.resize(std::min<size_t>(encoders.size(), c.count_encoders));
      m_nConnector = nId;
      if (!pick_mode(modes, nWidth, nHeight, rError)) return false;
      return find_crtc(c.encoder_id, encoders, crtcs, rError);
    }
    return fail("no connected connector with a mode", rError);
  }

  // A width of 0 asks for the card's preferred mode, or the first listed if none is marked so. Any
  // other width needs an exact match of both sizes; among modes of equal size the first in the
  // list wins, whatever its refresh rate.
  bool pick_mode(const std::vector<drm_mode_modeinfo>& modes, int nWidth, int nHeight,
                 std::string& rError) {
    const drm_mode_modeinfo* pPick = nullptr;
    for (const drm_mode_modeinfo& m : modes) {
      if (nWidth != 0 ? (m.hdisplay == nWidth && m.vdisplay == nHeight)
                      : (m.type & DRM_MODE_TYPE_PREFERRED) != 0) {
        pPick = &m;
        break;
      }
    }
    if (pPick == nullptr && nWidth == 0 && !modes.empty()) pPick = &modes[0];
    if (pPick == nullptr)
      return fail("connector " + std::to_string(m_nConnector) + " has no mode " +
                      std::to_string(nWidth) + "x" + std::to_string(nHeight),
                  rError);
    // Zero sizes also catch list entries the kernel left unfilled. The upper bound keeps byte
    // counts within an int: 16384 x 16384 x 4 is 2^30.
    if (pPick->hdisplay == 0 || pPick->vdisplay == 0 || pPick->hdisplay > 16384 ||
        pPick->vdisplay > 16384)
      return fail("inconsistent mode reported by the card", rError);
    m_mode = *pPick;
    return true;
  }

  // The encoder in use, else the first that can drive one of the card's CRTCs.
  bool find_crtc(uint32_t nEncoder, const std::vector<uint32_t>& encoders,
                 const std::vector<uint32_t>& crtcs, std::string& rError) {
    std::vector<uint32_t> order;
    if (nEncoder != 0) order.push_back(nEncoder);
    order.insert(order.end(), encoders.begin(), encoders.end());
    for (uint32_t nId : order) {
      drm_mode_get_encoder e = {};
      e.encoder_id = nId;
      if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETENCODER, &e) != 0) continue;
      // Only the encoder in use has a CRTC worth keeping. Otherwise bit i of possible_crtcs stands
      // for position i in the card's CRTC list, not for an id: a mask of 2 picks crtcs[1]. The
      // limit of 32 keeps the shift within the mask's width.
      uint32_t nCrtc = nId == nEncoder ? e.crtc_id : 0;
      for (size_t i = 0; nCrtc == 0 && i < crtcs.size() && i < 32; ++i)
        if (e.possible_crtcs & (1u << i)) nCrtc = crtcs[i];
      if (nCrtc == 0) continue;
      m_nCrtc = nCrtc;
      m_previous = {};
      m_previous.crtc_id = nCrtc;
      if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_GETCRTC, &m_previous) != 0) {
        // With the old state unreadable, the restore is left with no framebuffer or mode and turns
        // the CRTC off.
        m_previous = {};
        m_previous.crtc_id = nCrtc;
      }
      return true;
    }
    return fail("no CRTC for connector " + std::to_string(m_nConnector), rError);
  }

  // Creates the buffer, wraps it in a framebuffer and maps it. Each result is stored in b as soon
  // as it exists, so an early return leaks nothing.
  bool make_buffer(dumb_buffer& b, std::string& rError) {
    drm_mode_create_dumb c = {};
    c.width = m_mode.hdisplay;
    c.height = m_mode.vdisplay;
    c.bpp = (uint32_t)m_nBitsPixel;
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_CREATE_DUMB, &c) != 0)
      return fail(std::string("cannot create a dumb buffer (") + std::strerror(errno) + ")",
                  rError);
    b.nHandle = c.handle;
    b.nPitch = c.pitch;
    b.nSize = c.size;
    // The driver may pad rows, so the pitch can exceed the width: 1366 pixels at 32 bits need at
    // least 5464 bytes. A smaller pitch or size would let the copies run past the mapping.
    if (c.pitch < (uint64_t)c.width * (c.bpp / 8) || c.size < (uint64_t)c.pitch * c.height)
      return fail("inconsistent dumb buffer reported by the card", rError);
    drm_mode_fb_cmd fb = {};
    fb.width = c.width;
    fb.height = c.height;
    fb.pitch = c.pitch;
    fb.bpp = c.bpp;
    // At 32 bits per pixel only 24 carry colour; the fourth byte is unused.
    fb.depth = m_nBitsPixel == 16 ? 16 : 24;
    fb.handle = c.handle;
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_ADDFB, &fb) != 0)
      return fail(std::string("cannot add a framebuffer (") + std::strerror(errno) + ")", rError);
    b.nFb = fb.fb_id;
    drm_mode_map_dumb map = {};
    map.handle = c.handle;
    if (kernel().ioctl(m_fd, DRM_IOCTL_MODE_MAP_DUMB, &map) != 0)
      return fail(std::string("cannot map a dumb buffer (") + std::strerror(errno) + ")", rError);
    // The offset from MAP_DUMB is a token that selects this buffer on the card's descriptor, not a
    // position in a file.
    void* p = kernel().mmap(b.nSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, (off_t)map.offset);
    if (p == MAP_FAILED)
      return fail(std::string("cannot map a dumb buffer (") + std::strerror(errno) + ")", rError);
    b.pMap = static_cast<uint8_t*>(p);
    std::memset(b.pMap, 0, b.nSize);
    return true;
  }

  std::string m_strPath;
  int m_fd = -1;
  int m_nBitsPixel = 32;
  uint32_t m_nConnector = 0;
  uint32_t m_nCrtc = 0;
  drm_mode_modeinfo m_mode = {};
  drm_mode_crtc m_previous = {};
  dumb_buffer m_buffers[2];
  int m_nShown = 0;
  bool m_bPending = false;
  // Goes false at the first refused flip and stays so.
  bool m_bFlips = true;
};

class drm_display : public display {
 public:
  drm_display(const std::string& strPath, std::unique_ptr<drm_card> pCard, int nBitsPixel,
              int nRotation)
      : m_pCard(std::move(pCard)) {
    m_eDevice = display_device::drm;
    m_strName = "drm:" + strPath;
    m_nBitsPixel = nBitsPixel;
    m_nRotation = nRotation;
    // panel() reads m_nBitsPixel and m_nRotation, so both must be set by now. A 1920x1080 mode
    // turned by 90 gives a 1080x1920 frame.
    frame_size_of(panel(m_pCard->front()), m_nWidth, m_nHeight);
    m_nStride = display_stride(m_nWidth, m_nBitsPixel);
    m_frame.assign((size_t)m_nStride * m_nHeight, 0);
    m_pPixels = m_frame.data();
  }

  void mark_written() override { mark_area_written(0, 0, m_nWidth, m_nHeight); }

  // Copies a changed area to the card, in place if it cannot flip, else through the back buffer.
  // An area that finds the last flip still pending is joined to m_rcPending and goes out with a
  // later write.
  void mark_area_written(int x, int y, int cx, int cy) override {
    display::mark_written();
    frame_rect r;
    r.x = x, r.y = y, r.cx = cx, r.cy = cy;
    if (!m_pCard->flipping()) {
      const dumb_buffer& b = m_pCard->front();
      scan_out(m_frame.data(), m_nStride, panel(b), b.pMap, r);
      return;
    }
    // While the last flip is pending the back buffer is still on screen; the
    // change waits for the next write rather than tear.
    m_rcPending = m_rcPending.joined(r);
    if (!m_pCard->flip_done()) return;
    // The back buffer is two flips old: it takes this change and the last.
    frame_rect both = m_rcPending.joined(m_rcLast);
    // With areas A, B and C written in turn, B's flip leaves the other buffer without B, so C's
    // copy covers B and C.
    m_rcLast = m_rcPending;
    m_rcPending = frame_rect();
    // Each of the two buffers gets the full frame once before partial copies are relied on.
    if (m_nWholeFrames > 0) {
      --m_nWholeFrames;
      both.x = both.y = 0;
      both.cx = m_nWidth;
      both.cy = m_nHeight;
    }
    const dumb_buffer& b = m_pCard->back();
    scan_out(m_frame.data(), m_nStride, panel(b), b.pMap, both);
    m_pCard->flip();
    if (!m_pCard->flipping()) {
      // The card cannot flip: from now on the shown buffer is drawn in place.
      const dumb_buffer& f = m_pCard->front();
      // The whole frame is needed because the latest changes went only into the back buffer, which
      // will not be shown.
      scan_out(m_frame.data(), m_nStride, panel(f), f.pMap);
    }
  }

 private:
  panel_layout panel(const dumb_buffer& b) const {
    return {m_pCard->width(), m_pCard->height(), m_nBitsPixel, false, m_nRotation,
            (ptrdiff_t)b.nPitch};
  }

  std::unique_ptr<drm_card> m_pCard;
  std::vector<uint8_t> m_frame;
  frame_rect m_rcPending;
  frame_rect m_rcLast;
  int m_nWholeFrames = 2;
};

}  // namespace

// A null result comes with the reason in rError. When open fails, the card goes out of scope here
// and releases what it had acquired.
std::shared_ptr<display> open_drm_display(const std::string& strPath, int nWidth, int nHeight,
                                          int nBitsPixel, int nRotation, std::string& rError) {
  if (g_saved.bActive) {
    rError = "drm " + strPath + ": another DRM display is open";
    return nullptr;
  }
  std::unique_ptr<drm_card> pCard(new drm_card(strPath));
  if (!pCard->open(nWidth, nHeight, nBitsPixel, rError)) return nullptr;
  return std::make_shared<drm_display>(strPath, std::move(pCard), nBitsPixel, nRotation);
}

}  // namespace qhost
