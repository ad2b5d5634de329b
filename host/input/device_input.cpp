// The selected evdev devices: opened on first use, read without waiting,
// closed when they go away and opened again when they come back. A device
// that cannot be opened is reported once on stderr, with its path and reason.
#include "device_input.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "evdev_device.h"
#include "qhost/kernel_io.h"

namespace qhost {
namespace {

constexpr const char* kInputDir = "/dev/input";
// How often missing devices are looked for again.
constexpr DWORD kRetryMs = 1000;

struct device_entry {
  std::string strPath;
  std::unique_ptr<evdev_device> pDevice;
  bool bReported = false;  // its failure to open is on stderr already
  bool bUseless = false;   // found by the scan, reports nothing we handle
};

struct input_state {
  std::mutex lock;
  bool bConfigured = false;
  bool bSelected = false;
  bool bScan = false;
  touch_transform transform;
  std::vector<device_entry> devices;
  bool bTried = false;
  DWORD dwLastTry = 0;
};

input_state& state() {
  static input_state* s_pState = new input_state;
  return *s_pState;
}

void report(const std::string& strLine) {
  std::fprintf(stderr, "qimba input: %s\n", strLine.c_str());
}

void configure(input_state& s, const std::shared_ptr<display>& pDisplay) {
  s.bConfigured = true;
  input_selection selection;
  std::string strError;
  if (!parse_input_selection(std::getenv("QIMBA_INPUT"), selection, strError) ||
      !read_touch_transform(s.transform, strError)) {
    report(strError);
    return;
  }
  if (selection.eKind == input_selection::display_default) {
    const bool bDevice = pDisplay && (pDisplay->device() == display_device::fbdev ||
                                      pDisplay->device() == display_device::drm);
    selection.eKind = bDevice ? input_selection::scan : input_selection::none;
  }
  s.bScan = selection.eKind == input_selection::scan;
  s.bSelected = selection.eKind != input_selection::none;
  for (const std::string& strPath : selection.paths) {
    s.devices.emplace_back();
    s.devices.back().strPath = strPath;
  }
}

void scan(input_state& s) {
  std::vector<std::string> names;
  if (!kernel().list_dir(kInputDir, names)) return;
  // A node that went away may come back as another device.
  for (device_entry& d : s.devices) {
    bool bListed = false;
    for (const std::string& strName : names)
      bListed = bListed || d.strPath == std::string(kInputDir) + "/" + strName;
    if (!bListed) d.bUseless = false;
  }
  for (const std::string& strName : names) {
    if (strName.compare(0, 5, "event") != 0) continue;
    const std::string strPath = std::string(kInputDir) + "/" + strName;
    bool bKnown = false;
    for (const device_entry& d : s.devices) bKnown = bKnown || d.strPath == strPath;
    if (bKnown) continue;
    s.devices.emplace_back();
    s.devices.back().strPath = strPath;
  }
}

void open_missing(input_state& s) {
  if (s.bScan) scan(s);
  for (device_entry& d : s.devices) {
    if (d.pDevice || d.bUseless) continue;
    std::string strError;
    std::unique_ptr<evdev_device> p = evdev_device::open(d.strPath, strError);
    if (p && !p->is_useful()) {
      // A scan meets buttons, sensors and the like: leave them quietly.
      d.bUseless = s.bScan;
      if (s.bScan) continue;
      p.reset();
      strError = "it reports no touch, pointer or keys";
    }
    if (!p) {
      if (!d.bReported) report("cannot open " + d.strPath + ": " + strError);
      d.bReported = true;
      continue;
    }
    d.pDevice = std::move(p);
    d.bReported = false;
  }
}

}  // namespace

void read_input_devices(const std::shared_ptr<display>& pDisplay,
                        std::vector<display_input_event>& rOut) {
  input_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.bConfigured) configure(s, pDisplay);
  if (!s.bSelected) return;
  const DWORD dwNow = GetTickCount();
  if (!s.bTried || dwNow - s.dwLastTry >= kRetryMs) {
    s.bTried = true;
    s.dwLastTry = dwNow;
    open_missing(s);
  }
  if (!pDisplay) return;
  const input_target target = {pDisplay->width(), pDisplay->height(), pDisplay->rotation(),
                               s.transform};
  for (device_entry& d : s.devices) {
    if (!d.pDevice) continue;
    if (!d.pDevice->read_events(target, rOut)) d.pDevice.reset();
  }
}

bool input_devices_selected() {
  input_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.bSelected;
}

void reset_input_devices() {
  input_state& s = state();
  std::lock_guard<std::mutex> guard(s.lock);
  s.devices.clear();
  s.bConfigured = false;
  s.bSelected = false;
  s.bScan = false;
  s.bTried = false;
  s.transform = touch_transform();
}

}  // namespace qhost
