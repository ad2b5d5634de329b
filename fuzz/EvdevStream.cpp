// Bytes as the event stream of an input device on the fake kernel: the first
// byte picks the device (multi-touch panel, resistive panel, mouse,
// keyboard) and how many bytes each read returns; the rest are the records.
#include <linux/input.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "qhost/display.h"
#include "qhost/input_devices.h"
#include "support/FakeKernel.h"

namespace {

qtest::EvdevCaps Device(unsigned nKind) {
  switch (nKind % 4) {
    case 0:
      return {"mt",
              {BTN_TOUCH},
              {},
              {{ABS_MT_SLOT, qtest::AbsAxis(0, 9)},
               {ABS_MT_TRACKING_ID, qtest::AbsAxis(0, 65535)},
               {ABS_MT_POSITION_X, qtest::AbsAxis(0, 4095)},
               {ABS_MT_POSITION_Y, qtest::AbsAxis(0, 4095)}},
              {}};
    case 1:
      return {"st",
              {BTN_TOUCH},
              {},
              {{ABS_X, qtest::AbsAxis(200, 3900)}, {ABS_Y, qtest::AbsAxis(4000, 100)}},
              {}};
    case 2:
      return {"mouse", {BTN_LEFT, BTN_RIGHT}, {REL_X, REL_Y}, {}, {}};
    default:
      return {"keys", {KEY_ESC, KEY_ENTER, KEY_A, KEY_UP, KEY_F1}, {}, {}, {}};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  if (nSize < 1) return 0;
  static const bool s_bSetUp = [] {
    setenv("QIMBA_DISPLAY", "memory", 1);
    setenv("QIMBA_DISPLAY_SIZE", "64x48x16", 1);
    setenv("QIMBA_INPUT", "evdev:/dev/input/event0", 1);
    return true;
  }();
  (void)s_bSetUp;
  qtest::FakeKernel k;
  k.AddEvdev("/dev/input/event0", Device(pData[0]));
  k.SetReadChunk("/dev/input/event0", pData[0] >> 2);
  qhost::reset_input_devices();
  k.FeedBytes("/dev/input/event0",
              std::string(reinterpret_cast<const char*>(pData + 1), nSize - 1));
  MSG msg;
  for (int i = 0; i < 4 && k.Pending("/dev/input/event0") != 0; ++i)
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
  qhost::reset_input_devices();
  return 0;
}
