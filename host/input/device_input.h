// The input devices as one source of the display's input events.
#pragma once

#include <vector>

#include "qhost/display.h"

namespace qhost {

// Reads every selected device without waiting and appends what it reported,
// stamped as evdev_device::read_events says. Opens the devices on first use
// and again, once a second, those that are missing.
void read_input_devices(const std::shared_ptr<display>& pDisplay,
                        std::vector<display_input_event>& rOut);
// True when devices are selected, so that waits look at them regularly.
bool input_devices_selected();

}  // namespace qhost
