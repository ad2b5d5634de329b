// Probing an evdev device and decoding its stream. The capabilities are read
// with the EVIOCG* ioctls through qhost::kernel() and kept in a libevdev
// record; the records themselves are decoded here, because libevdev reads
// its file descriptor with read(2) and ioctl(2) of its own, which would pass
// by the kernel boundary that tests replace.
#include "evdev_device.h"

#include <fcntl.h>
#include <windows.h>

#include <ctime>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "qhost/hostctl.h"
#include "qhost/kernel_io.h"
#include "../display/scanout.h"
#include "evdev_library.h"

namespace qhost {
namespace {

// Enough for any real panel; slots beyond it are ignored.
constexpr int kMaxSlots = 64;
// Events read in one look at one device, so a flood cannot hold the loop.
constexpr int kMaxEventsPerRead = 4096;

// Bit n sits in byte n / 8 at position n % 8, so code 330 is bit 2 of byte 41. A code past the end
// of the bitmap reads as not set.
bool test_bit(const std::vector<uint8_t>& bits, unsigned n) {
  return n / 8 < bits.size() && (bits[n / 8] >> (n % 8)) & 1;
}

// nMax is the highest code itself, hence the extra byte. The bitmap is zeroed first, so a caller
// that ignores a failure sees a device without codes of that type. Type 0 asks for the event types
// themselves.
bool get_bits(int fd, unsigned nType, unsigned nMax, std::vector<uint8_t>& rBits) {
  rBits.assign(nMax / 8 + 1, 0);
  return kernel().ioctl(fd, EVIOCGBIT(nType, rBits.size()), rBits.data()) >= 0;
}

// Maps the axis range onto 0..1: with a range of 100 to 300, a value of 150 gives 0.25. A missing
// axis or an empty range gives 0, which also keeps the division from meeting zero.
double normalized(int nValue, const input_absinfo* pAxis) {
  if (pAxis == nullptr || pAxis->maximum <= pAxis->minimum) return 0;
  const double d = (double)(nValue - pAxis->minimum) / (pAxis->maximum - pAxis->minimum);
  return std::min(1.0, std::max(0.0, d));
}

// Rounds half away from zero, as lround does for the value (never negative)
// without the maths library: the fraction of a double is exact.
int to_pixel(double d, int nSize) {
  // Scaling by nSize - 1 puts 1.0 on the last pixel instead of one past it. For 800 pixels, 0.5
  // becomes 399.5 and rounds up to 400.
  const double dScaled = std::min(1.0, std::max(0.0, d)) * (nSize - 1);
  long n = (long)dScaled;
  if (dScaled - (double)n >= 0.5) ++n;
  return (int)n;
}

}  // namespace

// The object owns the descriptor from the moment it is opened, so each early return closes it
// through the destructor. O_NONBLOCK is what lets read_events come back at once when nothing is
// queued.
std::unique_ptr<evdev_device> evdev_device::open(const std::string& strPath,
                                                 std::string& rError) {
  std::unique_ptr<evdev_device> p(new evdev_device);
  p->m_fd = kernel().open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (p->m_fd < 0) {
    rError = std::strerror(errno);
    return nullptr;
  }
  if (!p->probe(rError)) return nullptr;
  // evdev stamps events with the realtime clock unless told otherwise. A refusal does not fail the
  // open; stamp() then gives 0 instead of the event's time.
  int nClock = CLOCK_MONOTONIC;
  p->m_bMonotonic = kernel().ioctl(p->m_fd, EVIOCSCLOCKID, &nClock) == 0;
  return p;
}

evdev_device::~evdev_device() {
  // m_pCaps is set only after m_pLibrary has loaded, so a record implies a library to free it
  // with.
  if (m_pCaps != nullptr) m_pLibrary->free_record(m_pCaps);
  if (m_fd >= 0) kernel().close(m_fd);
}

// Fills the libevdev record from the kernel's answers, then classifies the device from that
// record. Only the event type query, the library and the record allocation can fail the probe; the
// other queries leave their data empty.
bool evdev_device::probe(std::string& rError) {
  const int fd = m_fd;
  std::vector<uint8_t> types, keys, abs, rel, props;
  if (!get_bits(fd, 0, EV_MAX, types)) {
    rError = std::string("not an input device (") + std::strerror(errno) + ")";
    return false;
  }
  get_bits(fd, EV_KEY, KEY_MAX, keys);
  get_bits(fd, EV_ABS, ABS_MAX, abs);
  get_bits(fd, EV_REL, REL_MAX, rel);
  props.assign(INPUT_PROP_MAX / 8 + 1, 0);
  kernel().ioctl(fd, EVIOCGPROP(props.size()), props.data());
  m_pLibrary = load_evdev_library(rError);
  if (m_pLibrary == nullptr) return false;
  m_pCaps = m_pLibrary->new_record();
  if (m_pCaps == nullptr) {
    rError = std::strerror(ENOMEM);
    return false;
  }
  // The size passed is one short of the buffer, so the zeroed last byte still ends a name that
  // fills it.
  char szName[256] = {};
  if (kernel().ioctl(fd, EVIOCGNAME(sizeof szName - 1), szName) >= 0)
    m_pLibrary->set_name(m_pCaps, szName);
  for (unsigned n = 0; n <= KEY_MAX; ++n)
    if (test_bit(types, EV_KEY) && test_bit(keys, n))
      m_pLibrary->enable_event_code(m_pCaps, EV_KEY, n, nullptr);
  for (unsigned n = 0; n <= REL_MAX; ++n)
    if (test_bit(types, EV_REL) && test_bit(rel, n))
      m_pLibrary->enable_event_code(m_pCaps, EV_REL, n, nullptr);
  // An absolute axis needs its range as well as its code. One whose range cannot be read is left
  // out of the record, so the touch checks below treat it as absent.
  for (unsigned n = 0; n <= ABS_MAX; ++n) {
    input_absinfo info = {};
    if (!test_bit(types, EV_ABS) || !test_bit(abs, n)) continue;
    if (kernel().ioctl(fd, EVIOCGABS(n), &info) < 0) continue;
    // The capped maximum is what the slot count is computed from further down.
    if (n == ABS_MT_SLOT) info.maximum = std::min(info.maximum, kMaxSlots - 1);
    m_pLibrary->enable_event_code(m_pCaps, EV_ABS, n, &info);
  }
  libevdev* d = m_pCaps;
  // This property marks devices such as touchpads, whose coordinates do not correspond to places
  // on the screen; they are not taken as touch panels.
  const bool bPointerProp = test_bit(props, INPUT_PROP_POINTER);
  m_bMultiTouch = !bPointerProp && m_pLibrary->has_event_code(d, EV_ABS, ABS_MT_SLOT) &&
                  m_pLibrary->has_event_code(d, EV_ABS, ABS_MT_TRACKING_ID) &&
                  m_pLibrary->has_event_code(d, EV_ABS, ABS_MT_POSITION_X) &&
                  m_pLibrary->has_event_code(d, EV_ABS, ABS_MT_POSITION_Y);
  // Multi-touch panels commonly report ABS_X and ABS_Y as well, so this mode applies only when the
  // slot protocol is not in use.
  m_bSingleTouch = !m_bMultiTouch && !bPointerProp &&
                   m_pLibrary->has_event_code(d, EV_KEY, BTN_TOUCH) &&
                   m_pLibrary->has_event_code(d, EV_ABS, ABS_X) &&
                   m_pLibrary->has_event_code(d, EV_ABS, ABS_Y);
  m_bMouse = m_pLibrary->has_event_code(d, EV_REL, REL_X) &&
             m_pLibrary->has_event_code(d, EV_REL, REL_Y) &&
             m_pLibrary->has_event_code(d, EV_KEY, BTN_LEFT);
  // One key that maps to a virtual key is enough, and the loop stops there.
  for (unsigned n = 0; n < KEY_MAX && !m_bKeys; ++n)
    m_bKeys = virtual_key_of(n) != 0 && m_pLibrary->has_event_code(d, EV_KEY, n);
  if (m_bMultiTouch) {
    // Slots count from zero: a maximum of 9 makes 10 slots. The clamp guarantees at least one,
    // which end_touch_frame relies on when it falls back to slot 0.
    const int nSlots = m_pLibrary->get_abs_maximum(d, ABS_MT_SLOT) + 1;
    m_slots.resize((size_t)std::max(1, std::min(nSlots, kMaxSlots)));
    // Events continue in the slot the device last selected.
    m_nSlot = std::max(0, m_pLibrary->get_abs_info(d, ABS_MT_SLOT)->value);
  }
  return true;
}

// Returns false only when the read fails for a reason other than an empty queue or an
// interruption. Any touch still down has then been lifted in rOut, and the caller discards the
// device.
bool evdev_device::read_events(const input_target& rTarget,
                               std::vector<display_input_event>& rOut) {
  uint8_t buffer[64 * sizeof(input_event)];
  // The limit is checked between reads, so a full buffer can overshoot it by up to 63 events. What
  // is left stays queued in the kernel for the next call.
  for (int nRead = 0; nRead < kMaxEventsPerRead;) {
    // Bytes of a record cut off by the previous read go in front of the new ones. There are fewer
    // of them than one record, so the buffer always has room.
    std::memcpy(buffer, m_partial, m_nPartial);
    const ssize_t n = kernel().read(m_fd, buffer + m_nPartial, sizeof buffer - m_nPartial);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
      // ENODEV: unplugged; anything else is as good as gone too.
      release(rOut);
      return false;
    }
    if (n == 0) return true;
    const size_t nTotal = m_nPartial + (size_t)n;
    size_t i = 0;
    // With 24-byte records, 60 bytes decode as two events and leave 12 bytes for the next read.
    // Each record is copied out because the byte buffer has no alignment for input_event.
    for (; i + sizeof(input_event) <= nTotal; i += sizeof(input_event), ++nRead) {
      input_event e;
      std::memcpy(&e, buffer + i, sizeof e);
      decode(e, rTarget, rOut);
    }
    m_nPartial = nTotal - i;
    std::memmove(m_partial, buffer + i, m_nPartial);
  }
  return true;
}

// Touch, button and motion values only update members here; SYN_REPORT closes the frame and turns
// them into output. Keys are the exception and go out at once.
void evdev_device::decode(const input_event& e, const input_target& rTarget,
                          std::vector<display_input_event>& rOut) {
  // Milliseconds, computed in 64 bits and then cut to 32, so the value wraps as a tick count does:
  // 5 s and 250000 us give 5250.
  m_nEventTime =
      (uint32_t)((uint64_t)e.input_event_sec * 1000u + (uint64_t)e.input_event_usec / 1000u);
  if (e.type == EV_SYN) {
    // The kernel's queue overflowed. Events up to the next SYN_REPORT belong to an incomplete
    // frame and are skipped; the state is then read back before that frame is closed.
    if (e.code == SYN_DROPPED) {
      m_bDropping = true;
    } else if (e.code == SYN_REPORT) {
      if (m_bDropping) resync(rOut);
      m_bDropping = false;
      end_frame(rTarget, rOut);
    }
    return;
  }
  if (m_bDropping) return;
  switch (e.type) {
    case EV_KEY:
      if (e.code == BTN_TOUCH) {
        m_bTouch = e.value != 0;
      } else if (e.code == BTN_LEFT) {
        m_bLeft = e.value != 0;
      } else if (m_bKeys) {
        // Value 2 is the device's own auto-repeat: another key down.
        key(e.code, e.value != 0, rOut);
      }
      break;
    case EV_REL:
      // Motion adds up over the frame and is consumed by end_mouse_frame.
      if (e.code == REL_X) m_nRelX += e.value;
      if (e.code == REL_Y) m_nRelY += e.value;
      // Keep a flood of motion from overflowing; the pointer is clamped anyway.
      m_nRelX = std::max(-65536, std::min(65536, m_nRelX));
      m_nRelY = std::max(-65536, std::min(65536, m_nRelY));
      break;
    case EV_ABS:
      if (m_bMultiTouch) {
        // The slot number is stored unchecked; the range test in the next branch drops data for
        // slots that are not kept.
        if (e.code == ABS_MT_SLOT) {
          m_nSlot = e.value;
        } else if (m_nSlot >= 0 && m_nSlot < (int)m_slots.size()) {
          slot& s = m_slots[(size_t)m_nSlot];
          if (e.code == ABS_MT_TRACKING_ID) {
            // A contact that lands while another is the pointer is ignored until it lifts. If
            // finger A is down, B lands and A lifts, B does not take over; it must touch again. An
            // ID that changes without a lift keeps its flag.
            if (e.value < 0) s.bIgnored = false;
            else if (s.nTrackingId < 0) s.bIgnored = m_nPointer >= 0;
            s.nTrackingId = e.value;
          }
          if (e.code == ABS_MT_POSITION_X) s.x = e.value;
          if (e.code == ABS_MT_POSITION_Y) s.y = e.value;
        }
      } else if (m_bSingleTouch) {
        if (e.code == ABS_X) m_nRawX = e.value;
        if (e.code == ABS_Y) m_nRawY = e.value;
      }
      break;
    default:
      break;  // other types (and unknown ones) mean nothing to the framework
  }
}

// Gives 0 when the event clock cannot be compared with GetTickCount(), either because the device
// kept its own clock or because the manual clock is on.
uint32_t evdev_device::stamp() const {
  if (!m_bMonotonic || manual_clock_on()) return 0;
  // Never later than now, whatever the record says.
  const uint32_t nNow = GetTickCount();
  // The signed difference works across the wrap: event 0xFFFFFFF0 against now 0x00000010 gives
  // -32, so the event counts as earlier and keeps its time.
  return (int32_t)(m_nEventTime - nNow) > 0 ? nNow : m_nEventTime;
}

void evdev_device::key(unsigned nCode, bool bDown, std::vector<display_input_event>& rOut) {
  const unsigned nKey = virtual_key_of(nCode);
  // Codes without a virtual key, or beyond the table of held keys, produce nothing.
  if (nKey == 0 || nCode >= m_keysDown.size()) return;
  display_input_event k = {};
  k.type = bDown ? display_input_key_down : display_input_key_up;
  k.key = nKey;
  k.time = stamp();
  rOut.push_back(k);
  // Remembered so that resync() can release a key whose key-up was lost.
  m_keysDown[nCode] = bDown;
}

// Reads back what the dropped events changed: buttons and keys, the touch
// position, and every slot's contact.
void evdev_device::resync(std::vector<display_input_event>& rOut) {
  std::vector<uint8_t> keys(KEY_MAX / 8 + 1, 0);
  if (kernel().ioctl(m_fd, EVIOCGKEY(keys.size()), keys.data()) >= 0) {
    m_bTouch = test_bit(keys, BTN_TOUCH);
    m_bLeft = test_bit(keys, BTN_LEFT);
    for (unsigned n = 0; n < m_keysDown.size(); ++n)
      if (m_keysDown[n] && !test_bit(keys, n)) key(n, false, rOut);
  }
  input_absinfo info = {};
  if (m_bSingleTouch && kernel().ioctl(m_fd, EVIOCGABS(ABS_X), &info) >= 0) m_nRawX = info.value;
  if (m_bSingleTouch && kernel().ioctl(m_fd, EVIOCGABS(ABS_Y), &info) >= 0) m_nRawY = info.value;
  if (!m_bMultiTouch) return;
  if (kernel().ioctl(m_fd, EVIOCGABS(ABS_MT_SLOT), &info) >= 0) m_nSlot = info.value;
  // The first element carries the code to the kernel and the values follow, one per slot, hence
  // the extra element and the i + 1 below. Ten slots need 11 elements, 44 bytes.
  std::vector<int32_t> values(m_slots.size() + 1);
  const unsigned nBytes = (unsigned)(values.size() * sizeof(int32_t));
  for (unsigned nCode : {ABS_MT_TRACKING_ID, ABS_MT_POSITION_X, ABS_MT_POSITION_Y}) {
    values[0] = (int32_t)nCode;
    // On failure the slots keep their previous values for this code.
    if (kernel().ioctl(m_fd, EVIOCGMTSLOTS(nBytes), values.data()) < 0) continue;
    // The pointer's contact ended unseen: lift it, so that a new contact
    // starts a new touch rather than dragging the old one.
    if (nCode == ABS_MT_TRACKING_ID && m_nPointer >= 0 &&
        values[(size_t)m_nPointer + 1] != m_slots[(size_t)m_nPointer].nTrackingId) {
      // This has to run before the loop overwrites the old tracking IDs. Clearing both the down
      // state and the pointer lets end_touch_frame pick a new contact in the same frame.
      release(rOut);
      m_nPointer = -1;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
      slot& s = m_slots[i];
      const int32_t n = values[i + 1];
      if (nCode == ABS_MT_TRACKING_ID) {
        if (n < 0)
          s.bIgnored = false;
        else if (n != s.nTrackingId)
          s.bIgnored = m_nPointer >= 0;
        s.nTrackingId = n;
      }
      if (nCode == ABS_MT_POSITION_X) s.x = n;
      if (nCode == ABS_MT_POSITION_Y) s.y = n;
    }
  }
}

void evdev_device::end_frame(const input_target& rTarget,
                             std::vector<display_input_event>& rOut) {
  if (m_bMultiTouch || m_bSingleTouch) end_touch_frame(rTarget, rOut);
  if (m_bMouse) end_mouse_frame(rTarget, rOut);
}

// Turns the frame's contact state into at most one event: down, move or up.
void evdev_device::end_touch_frame(const input_target& rTarget,
                                   std::vector<display_input_event>& rOut) {
  bool bContact;
  int nRawX, nRawY;
  unsigned nAxisX = ABS_X, nAxisY = ABS_Y;
  if (m_bMultiTouch) {
    nAxisX = ABS_MT_POSITION_X;
    nAxisY = ABS_MT_POSITION_Y;
    // The first contact is the pointer until it lifts; others are ignored.
    if (m_nPointer >= 0 && m_slots[(size_t)m_nPointer].nTrackingId < 0) m_nPointer = -1;
    // While m_bDown is set no new pointer is chosen, so the frame that loses the old contact sends
    // its touch-up first.
    for (size_t i = 0; m_nPointer < 0 && !m_bDown && i < m_slots.size(); ++i)
      if (m_slots[i].nTrackingId >= 0 && !m_slots[i].bIgnored) m_nPointer = (int)i;
    bContact = m_nPointer >= 0;
    if (!bContact && !m_bDown) return;
    // Without a contact, slot 0 only keeps the index valid; its position is not used, since the
    // touch-up goes out at the last reported point.
    const slot& s = m_slots[(size_t)std::max(0, m_nPointer)];
    nRawX = s.x;
    nRawY = s.y;
  } else {
    bContact = m_bTouch;
    nRawX = m_nRawX;
    nRawY = m_nRawY;
  }
  if (!bContact) {
    if (m_bDown) touch(display_input_touch_up, m_nLastX, m_nLastY, rOut);
    return;
  }
  // Axis range to 0..1, then calibration, swap, flips, and the panel's rotation.
  const touch_transform& t = rTarget.transform;
  const double u0 = normalized(nRawX, m_pLibrary->get_abs_info(m_pCaps, nAxisX));
  const double v0 = normalized(nRawY, m_pLibrary->get_abs_info(m_pCaps, nAxisY));
  // The matrix holds two rows of three, the third number in each being an offset in units of the
  // full range. 1 0 0 and 0 1 0 change nothing. Results outside 0..1 are clamped by to_pixel.
  double u = t.matrix[0] * u0 + t.matrix[1] * v0 + t.matrix[2];
  double v = t.matrix[3] * u0 + t.matrix[4] * v0 + t.matrix[5];
  // Flips apply to the axes after the swap: (0.2, 0.7) swaps to (0.7, 0.2), and inverting X then
  // gives (0.3, 0.2).
  if (t.bSwapXY) std::swap(u, v);
  if (t.bInvertX) u = 1 - u;
  if (t.bInvertY) v = 1 - v;
  // The target's size is that of the rotated frame. For a 480 by 800 frame turned by 90, the panel
  // is 800 wide, so px is scaled by nHeight.
  const bool bTurned = rTarget.nRotation == 90 || rTarget.nRotation == 270;
  const int px = to_pixel(u, bTurned ? rTarget.nHeight : rTarget.nWidth);
  const int py = to_pixel(v, bTurned ? rTarget.nWidth : rTarget.nHeight);
  int x, y;
  frame_point_of_panel(rTarget.nRotation, rTarget.nWidth, rTarget.nHeight, px, py, x, y);
  if (!m_bDown)
    touch(display_input_touch_down, x, y, rOut);
  else if (x != m_nLastX || y != m_nLastY)
    touch(display_input_touch_move, x, y, rOut);
}

void evdev_device::end_mouse_frame(const input_target& rTarget,
                                   std::vector<display_input_event>& rOut) {
  // A mouse reports only motion, so the pointer needs a starting place: the middle of the frame.
  if (!m_bPointerPlaced) {
    m_nLastX = rTarget.nWidth / 2;
    m_nLastY = rTarget.nHeight / 2;
    m_bPointerPlaced = true;
  }
  // Keeps the pointer inside the frame: at x 790 of 800, a motion of 30 stops at 799.
  const int x = std::max(0, std::min(rTarget.nWidth - 1, m_nLastX + m_nRelX));
  const int y = std::max(0, std::min(rTarget.nHeight - 1, m_nLastY + m_nRelY));
  // Cleared even when the pointer did not move, so motion against an edge is not saved up.
  m_nRelX = m_nRelY = 0;
  // The move goes out before the button change, so a press lands at the new position.
  if (x != m_nLastX || y != m_nLastY) touch(display_input_touch_move, x, y, rOut);
  if (m_bLeft != m_bDown)
    touch(m_bLeft ? display_input_touch_down : display_input_touch_up, x, y, rOut);
}

// Every touch event passes through here, which keeps m_bDown and the last position equal to what
// was last reported.
void evdev_device::touch(display_input_type eType, int x, int y,
                         std::vector<display_input_event>& rOut) {
  display_input_event e = {};
  e.type = eType;
  e.x = x;
  e.y = y;
  e.time = stamp();
  rOut.push_back(e);
  m_nLastX = x;
  m_nLastY = y;
  if (eType == display_input_touch_down) m_bDown = true;
  if (eType == display_input_touch_up) m_bDown = false;
}

// Harmless to repeat: the touch-up clears m_bDown, so a second call adds nothing.
void evdev_device::release(std::vector<display_input_event>& rOut) {
  if (m_bDown) touch(display_input_touch_up, m_nLastX, m_nLastY, rOut);
}

}  // namespace qhost
