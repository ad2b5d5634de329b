// Host-only: input devices under /dev/input (evdev), chosen by QIMBA_INPUT:
//   "evdev:PATH[,evdev:PATH...]"  those devices
//   "auto"                        every device under /dev/input that reports
//                                 touch, a pointer or keys
//   "none"                        no devices
//   unset or empty                "auto" on an fbdev or DRM display, else none
//                                 (the virtual display has its own queue)
// Touch panels (multi-touch protocol B, or BTN_TOUCH with ABS_X/ABS_Y) are
// scaled from their axis ranges to the display, through, in this order:
//   QIMBA_INPUT_CALIBRATION="a b c d e f"  x' = a*x + b*y + c, y' = d*x + e*y + f
//                                          on coordinates 0..1 of the axis ranges
//   QIMBA_INPUT_SWAP_XY=1                  the panel's x axis runs along the display's y
//   QIMBA_INPUT_INVERT_X=1, _INVERT_Y=1    the axis runs the other way
// and then the display's rotation (QIMBA_DISPLAY_ROTATE). Mice move a pointer
// clamped to the display, their left button touching; keys become the
// virtual keys the framework handles. Devices are read whenever the message
// queue is looked at; one that goes away is opened again when it comes back.
#pragma once

#include <string>
#include <vector>

namespace qhost {

struct input_selection {
  enum kind { display_default, none, scan, listed } eKind = display_default;
  std::vector<std::string> paths;
};

// False, with the reason in rError, for a malformed value.
bool parse_input_selection(const char* pText, input_selection& rSelection, std::string& rError);

struct touch_transform {
  double matrix[6] = {1, 0, 0, 0, 1, 0};
  bool bSwapXY = false;
  bool bInvertX = false;
  bool bInvertY = false;
};

// Reads QIMBA_INPUT_CALIBRATION, _SWAP_XY, _INVERT_X and _INVERT_Y; false,
// with the reason in rError, when one is malformed.
bool read_touch_transform(touch_transform& rTransform, std::string& rError);

// Closes every input device and forgets the settings, so that the next look
// at a message queue reads QIMBA_INPUT and the rest again.
void reset_input_devices();

}  // namespace qhost
