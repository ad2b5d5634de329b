// libevdev, loaded when the first input device is probed, so that a program
// that never opens one (the capture tool) neither loads nor relocates it.
#pragma once

#include <libevdev/libevdev.h>

#include <string>

namespace qhost {

struct evdev_library {
  decltype(&libevdev_new) new_record;
  decltype(&libevdev_free) free_record;
  decltype(&libevdev_set_name) set_name;
  decltype(&libevdev_enable_event_code) enable_event_code;
  decltype(&libevdev_has_event_code) has_event_code;
  decltype(&libevdev_get_abs_info) get_abs_info;
  decltype(&libevdev_get_abs_maximum) get_abs_maximum;
};

// The library's functions, loaded on the first call and kept; null with the
// reason in rError when it cannot be loaded.
const evdev_library* load_evdev_library(std::string& rError);

}  // namespace qhost
