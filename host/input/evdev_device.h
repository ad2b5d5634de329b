// One evdev device, opened through qhost::kernel(): its capabilities (kept in
// a libevdev record) and the decoding of its event stream into the events of
// the display's input queue.
#pragma once

#include <linux/input.h>

#include <memory>
#include <string>
#include <vector>

#include "qhost/display.h"
#include "qhost/input_devices.h"

struct libevdev;

namespace qhost {

struct evdev_library;

// Where decoded events go: the frame's size, the panel's rotation, the
// touch transform.
struct input_target {
  int nWidth;
  int nHeight;
  int nRotation;
  touch_transform transform;
};

class evdev_device {
 public:
  // Opens and probes the device; null with the reason (strerror) in rError.
  static std::unique_ptr<evdev_device> open(const std::string& strPath, std::string& rError);
  ~evdev_device();
  evdev_device(const evdev_device&) = delete;
  evdev_device& operator=(const evdev_device&) = delete;

  // True when it reports touch, a pointer or keys the framework handles.
  bool is_useful() const { return m_bMultiTouch || m_bSingleTouch || m_bMouse || m_bKeys; }
  int fd() const { return m_fd; }

  // Reads what is there without waiting (at most a bounded number of events)
  // and appends what it means, stamped with the device's own time on
  // GetTickCount's clock (0, the reader's clock, with the manual clock or a
  // device that cannot stamp so). False when the device has gone (ENODEV); a
  // touch still down is then released.
  bool read_events(const input_target& rTarget, std::vector<display_input_event>& rOut);

 private:
  struct slot {
    int nTrackingId = -1;
    int x = 0;
    int y = 0;
    bool bIgnored = false;  // began while another contact was the pointer
  };

  evdev_device() = default;
  bool probe(std::string& rError);
  void decode(const input_event& e, const input_target& rTarget,
              std::vector<display_input_event>& rOut);
  void end_frame(const input_target& rTarget, std::vector<display_input_event>& rOut);
  void end_touch_frame(const input_target& rTarget, std::vector<display_input_event>& rOut);
  void end_mouse_frame(const input_target& rTarget, std::vector<display_input_event>& rOut);
  void touch(display_input_type eType, int x, int y, std::vector<display_input_event>& rOut);
  void release(std::vector<display_input_event>& rOut);
  void resync(std::vector<display_input_event>& rOut);
  void key(unsigned nCode, bool bDown, std::vector<display_input_event>& rOut);
  uint32_t stamp() const;

  int m_fd = -1;
  const evdev_library* m_pLibrary = nullptr;
  libevdev* m_pCaps = nullptr;
  bool m_bMultiTouch = false;
  bool m_bSingleTouch = false;
  bool m_bMouse = false;
  bool m_bKeys = false;
  // Bytes of an event a read cut short.
  uint8_t m_partial[sizeof(input_event)] = {};
  size_t m_nPartial = 0;
  // After SYN_DROPPED everything up to the next SYN_REPORT is dropped, and
  // the state is then read back from the device.
  bool m_bDropping = false;
  // Key codes (below 256) held down, as told to the framework.
  std::vector<bool> m_keysDown = std::vector<bool>(256, false);
  // Touch: the slots (multi-touch) or the one contact (single touch).
  std::vector<slot> m_slots;
  int m_nSlot = 0;
  int m_nPointer = -1;
  bool m_bTouch = false;
  int m_nRawX = 0;
  int m_nRawY = 0;
  // What the framework was last told.
  bool m_bDown = false;
  int m_nLastX = 0;
  int m_nLastY = 0;
  // Mouse: motion of the frame, the button, the pointer.
  int m_nRelX = 0;
  int m_nRelY = 0;
  bool m_bLeft = false;
  bool m_bPointerPlaced = false;
  // The device stamps its events with CLOCK_MONOTONIC, GetTickCount's clock;
  // the stamp of the event being decoded, in its milliseconds.
  bool m_bMonotonic = false;
  uint32_t m_nEventTime = 0;
};

// The virtual key of an evdev key code, 0 for keys the framework does not handle.
unsigned virtual_key_of(unsigned nCode);

}  // namespace qhost
