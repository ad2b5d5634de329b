// Host-only controls of input, for tests and tools.
//
// Input reaches windows as it does on the device: the display's input queue
// (the virtual display's ring in shared memory, written by a viewer or by
// another process with display::push_input) is read whenever a thread looks
// at its message queue (GetMessageW, PeekMessageW), and each event becomes a
// message in the queue of the thread that owns the window it is for:
//   touch down / move / up  WM_LBUTTONDOWN / WM_MOUSEMOVE / WM_LBUTTONUP to the
//                           window holding the capture, else to the deepest
//                           visible window under the point (disabled children
//                           pass it to their parent; a disabled top-level
//                           window swallows it). wParam is MK_LBUTTON while the
//                           touch is down; lParam is the point in the window's
//                           client coordinates (negative ones possible under
//                           capture); a move queued behind a move to the same
//                           window replaces it.
//   key down / up           WM_KEYDOWN / WM_KEYUP to the focus window, else to
//                           the active one; wParam is the virtual key, lParam
//                           repeat count 1 with bit 30 (key was down) and bit
//                           31 (release) as in Win32.
// MSG.time is the event's own time stamp (the writer's GetTickCount; 0 means
// the reader's GetTickCount when it reads the event); MSG.pt is the touch
// point on the screen.
//
// The manual clock (qhost::use_manual_clock in qhost/hostctl.h): while it is
// on, a GetMessageW that finds nothing to return does not sleep. It sets the
// clock to the due time of the thread's next timer and returns that WM_TIMER,
// so timing rules are tested exactly and at once; when the thread has no timer
// at all nothing could ever arrive, and GetMessageW returns -1 with
// ERROR_TIMEOUT instead of hanging. With the real clock a wait ends at the
// next timer, on a posted message, or on input (the virtual display's queue,
// and the input devices of qhost/input_devices.h, are looked at every 10 ms
// while waiting).
#pragma once

#include "qhost/display.h"
#include "qhost/wintypes.h"

namespace qhost {

// Routes an event at once as if it had just been read from the display's queue.
void post_input(const display_input_event& rEvent);
// Touch at display pixel (x, y): display_input_touch_down, _move or _up.
void post_touch(display_input_type eType, int x, int y, DWORD dwTime = 0);
// Key press or release: display_input_key_down or _up, with a virtual-key code.
void post_key(display_input_type eType, UINT nKey, DWORD dwTime = 0);

}  // namespace qhost
