// Choosing the display from QIMBA_DISPLAY, and what every device shares.
#include "qhost/display.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "devices.h"
#include "scanout.h"

namespace qhost {
namespace {

// Must itself satisfy parse_display_size: open_display counts on it when no size is given.
constexpr const char* kDefaultSize = "480x272x16";
// The limit for every number parse_number reads, which also keeps its sum from overflowing.
constexpr int kMaxSide = 16384;

// Both members clear means no attempt yet. bFailed records a failed attempt, so that
// current_display does not try again and print the message on each call.
struct current_state {
  std::mutex lock;
  std::shared_ptr<display> pDisplay;
  bool bFailed = false;
};

current_state& state() {
  // Allocated once and never deleted, so the lock and the display stay usable while static objects
  // are destroyed at exit.
  static current_state* s_pState = new current_state;
  return *s_pState;
}

bool starts_with(const char* p, const char* pPrefix) {
  return std::strncmp(p, pPrefix, std::strlen(pPrefix)) == 0;
}

// Sets rValue only on success, but p may have moved past some digits on failure. Signs and spaces
// are refused, and so is 16385.
bool parse_number(const char*& p, int& rValue) {
  if (*p < '0' || *p > '9') return false;
  long long n = 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (*p++ - '0');
    if (n > kMaxSide) return false;
  }
  rValue = (int)n;
  return true;
}

// "drm:PATH" or "drm:PATH:WxH[xBPP]" (default: preferred mode, 32 bits).
std::shared_ptr<display> open_drm(const char* pArg, int nRotation, std::string& rError) {
  std::string strPath = pArg;
  int w = 0, h = 0, bpp = 32;
  // The last colon separates the mode, so whatever follows it must be a valid mode.
  const size_t nColon = strPath.rfind(':');
  if (nColon != std::string::npos) {
    const std::string strMode = strPath.substr(nColon + 1);
    const char* p = strMode.c_str();
    // The conditions run from left to right, each ++p stepping over an "x" just seen. "800x480"
    // stops at the end with bpp still 32; "800x480x16" goes on to read 16.
    const bool bMode = parse_number(p, w) && (*p == 'x' || *p == 'X') && parse_number(++p, h) &&
                       (*p == 0 || ((*p == 'x' || *p == 'X') && parse_number(++p, bpp) && *p == 0));
    if (!bMode || w < 1 || h < 1 || (bpp != 16 && bpp != 32)) {
      rError = std::string("QIMBA_DISPLAY \"drm:") + pArg + "\": mode \"" + strMode +
               "\" is not WIDTHxHEIGHT or WIDTHxHEIGHTxBPP (BPP 16 or 32)";
      return nullptr;
    }
    strPath.resize(nColon);
  }
  // Without a mode w and h are still 0, which asks for the connector's preferred mode.
  return open_drm_display(strPath, w, h, bpp, nRotation, rError);
}

}  // namespace

// The default for a device that has nothing to fetch before its pixels are read.
bool display::refresh(int, int, int, int) {
  return true;
}

band_read display::read_bands(int, int, int, int, band_sink&) {
  return band_read::not_offered;
}

void display::mark_written() {
  ++m_nFrames;
}

// The default ignores the area and counts the write as one whole frame.
void display::mark_area_written(int, int, int, int) {
  mark_written();
}

uint32_t display::frame_counter() const {
  return m_nFrames;
}

// pOut must hold nRows * m_nStride bytes, since rows are copied with their padding. The range is
// not checked here, so the caller keeps nTop and nRows within the screen.
bool display::copy_rows(int nTop, int nRows, uint8_t* pOut, std::string& rError) {
  // Has to come before the copy: a device may need it to bring these rows into m_pPixels.
  if (!refresh(0, nTop, m_nWidth, nRows)) {
    rError = m_strName + ": cannot read the screen";
    return false;
  }
  std::memcpy(pOut, m_pPixels + (ptrdiff_t)nTop * m_nStride, (size_t)nRows * (size_t)m_nStride);
  return true;
}

bool display::push_input(const display_input_event&) {
  return false;
}

bool display::pop_input(display_input_event&) {
  return false;
}

bool display::input_queue_state(uint32_t&, uint32_t&) const {
  return false;
}

// All three parts are required, as in "480x272x16". The results are written only once everything
// has passed, so a failure leaves the caller's values alone.
bool parse_display_size(const char* pText, int& rWidth, int& rHeight, int& rBitsPixel) {
  if (pText == nullptr) return false;
  const char* p = pText;
  int w, h, bpp;
  if (!parse_number(p, w) || (*p != 'x' && *p != 'X')) return false;
  ++p;
  if (!parse_number(p, h) || (*p != 'x' && *p != 'X')) return false;
  ++p;
  if (!parse_number(p, bpp) || *p != 0) return false;
  if (w < 1 || h < 1 || (bpp != 16 && bpp != 32)) return false;
  rWidth = w;
  rHeight = h;
  rBitsPixel = bpp;
  return true;
}

std::string default_virtual_display_path() {
  const char* pRuntime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  // Only a runtime directory that is this user's alone: in another, other
  // users could put their own file in place of the display.
  if (pRuntime != nullptr && pRuntime[0] == '/' && stat(pRuntime, &st) == 0 &&
      S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
    return std::string(pRuntime) + "/qimba-display";
  // /dev/shm is shared between users, so the user id in the name gives each one a separate file.
  return "/dev/shm/qimba-display-" + std::to_string((unsigned)geteuid());
}

std::shared_ptr<display> open_display(const char* pSpec, const char* pSize, std::string& rError) {
  if (pSpec == nullptr) pSpec = "";
  // An empty variable counts as unset.
  if (pSize != nullptr && pSize[0] == 0) pSize = nullptr;
  int w = 0, h = 0, bpp = 0;
  // Only the virtual and memory displays take their size from pSize; for the others a malformed
  // value is not even looked at.
  const bool bNeedsSize = pSpec[0] == 0 || std::strcmp(pSpec, "virtual") == 0 ||
                          starts_with(pSpec, "virtual:") || std::strcmp(pSpec, "memory") == 0;
  if (bNeedsSize && !parse_display_size(pSize ? pSize : kDefaultSize, w, h, bpp)) {
    // pSize cannot be null here, because the default size always parses.
    rError = std::string("QIMBA_DISPLAY_SIZE \"") + pSize +
             "\" is not WIDTHxHEIGHTxBPP (sides 1 to 16384, BPP 16 or 32)";
    return nullptr;
  }
  // These two forms pass true for bDefaultPath, which demands that the file belong to this user;
  // an explicit path passes false.
  if (pSpec[0] == 0 || std::strcmp(pSpec, "virtual") == 0)
    return open_virtual_display(default_virtual_display_path(), true, w, h, bpp, rError);
  // A prefix with nothing after it is not accepted here or below for fbdev and drm, and ends at
  // the message that lists the valid forms.
  if (starts_with(pSpec, "virtual:") && pSpec[8] != 0)
    return open_virtual_display(pSpec + 8, false, w, h, bpp, rError);
  if (std::strcmp(pSpec, "memory") == 0) return open_memory_display(w, h, bpp);
  // Read only now, so the rotation variable has no effect on virtual and memory displays, which
  // have returned already.
  int nRotation = 0;
  const char* pRotate = std::getenv("QIMBA_DISPLAY_ROTATE");
  if (!parse_rotation(pRotate, nRotation)) {
    rError = std::string("QIMBA_DISPLAY_ROTATE \"") + pRotate + "\" is not 0, 90, 180 or 270";
    return nullptr;
  }
  if (starts_with(pSpec, "fbdev:") && pSpec[6] != 0)
    return open_fbdev_display(pSpec + 6, nRotation, rError);
  if (starts_with(pSpec, "drm:") && pSpec[4] != 0) return open_drm(pSpec + 4, nRotation, rError);
  if (starts_with(pSpec, "x11:")) return open_x11_display(pSpec + 4, rError);
  rError = std::string("QIMBA_DISPLAY \"") + pSpec +
           "\" names no display (virtual, virtual:PATH, fbdev:/dev/fbN, drm:/dev/dri/cardN, "
           "x11:DISPLAY or memory)";
  return nullptr;
}

namespace {

// The caller must hold s.lock. On failure pDisplay stays null and bFailed is set, so the reason is
// printed once per attempt.
void open_current(current_state& s) {
  std::string strError;
  s.pDisplay =
      open_display(std::getenv("QIMBA_DISPLAY"), std::getenv("QIMBA_DISPLAY_SIZE"), strError);
  if (!s.pDisplay) {
    std::fprintf(stderr, "qimba display: %s\n", strError.c_str());
    s.bFailed = true;
  }
}

}  // namespace

void follow_current_display() {
  current_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.pDisplay || !s.pDisplay->replaced()) return;
  // Drops only this reference; code that still holds the old display keeps it alive. If the new
  // one cannot be opened, current_display returns null until reset_current_display is called.
  s.pDisplay.reset();
  open_current(s);
}

// Opens on first use. The lock is held while opening, so threads arriving together share one
// display.
std::shared_ptr<display> current_display() {
  current_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.pDisplay && !s.bFailed) open_current(s);
  return s.pDisplay;
}

void reset_current_display() {
  current_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.pDisplay.reset();
  // Clearing the failure as well lets the next current_display read the environment afresh and try
  // again.
  s.bFailed = false;
}

}  // namespace qhost
