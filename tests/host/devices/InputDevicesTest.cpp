// evdev devices on the fake kernel, recorded streams of real device kinds
// turned into the window manager's input messages.
#include <gtest/gtest.h>

#include "../user/UserTestSupport.h"
#include "DeviceTestSupport.h"
#include "qhost/input_devices.h"

namespace {

using devicetest::ScopedEnv;
using qtest::Ev;
using qtest::Events;

// Feed uses this path unless a test names another, so a test with a single device never has to
// repeat it.
const char* const kDev = "/dev/input/event0";

// A capacitive panel, multi-touch protocol B; 630 x 470 units onto 64 x 48
// pixels is ten units a pixel.
qtest::EvdevCaps MultiTouchPanel() {
  // Both axis maxima are inclusive: raw x 630 is column 63 and raw y 470 is row 47, so the
  // expected points below are the raw values divided by ten. The slot axis ends at 9, which makes
  // slot 99 in the bad stream test out of range.
  return {"ft5x06 capacitive panel",
          {BTN_TOUCH},
          {},
          {{ABS_X, qtest::AbsAxis(0, 630)},
           {ABS_Y, qtest::AbsAxis(0, 470)},
           {ABS_MT_SLOT, qtest::AbsAxis(0, 9)},
           {ABS_MT_TRACKING_ID, qtest::AbsAxis(0, 65535)},
           {ABS_MT_POSITION_X, qtest::AbsAxis(0, 630)},
           {ABS_MT_POSITION_Y, qtest::AbsAxis(0, 470)}},
          {INPUT_PROP_DIRECT}};
}

// A resistive panel: one contact, raw values that start at 200 and 100.
qtest::EvdevCaps ResistivePanel() {
  // The spans are again 630 and 470 units, so a pixel is ten units once the minimum is taken off:
  // raw (300, 300) is ((300 - 200) / 10, (300 - 100) / 10) = (10, 20).
  return {"ads7846 resistive panel",
          {BTN_TOUCH},
          {},
          {{ABS_X, qtest::AbsAxis(200, 830)},
           {ABS_Y, qtest::AbsAxis(100, 570)},
           {ABS_PRESSURE, qtest::AbsAxis(0, 255)}},
          {}};
}

qtest::EvdevCaps Mouse() {
  // Only relative axes, so a position has to be summed up from the deltas. The right button and
  // the wheel are declared because a test feeds them and expects no message.
  return {
      "usb optical mouse", {BTN_LEFT, BTN_RIGHT, BTN_MIDDLE}, {REL_X, REL_Y, REL_WHEEL}, {}, {}};
}

qtest::EvdevCaps Keyboard() {
  // KEY_ESC to KEY_F12 is one unbroken run of codes that holds the letters, the digits and Enter.
  // The arrows and the keypad Enter have codes above that run and are added one by one.
  std::vector<unsigned> keys;
  for (unsigned n = KEY_ESC; n <= KEY_F12; ++n) keys.push_back(n);
  for (unsigned n : {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_KPENTER}) keys.push_back(n);
  return {"at keyboard", keys, {}, {}, {}};
}

// One input message cut down to what the tests compare. Bit 30 of a key's lParam says the key was
// already down and bit 31 that it is going up, so b is 0 for a first press, 1 for a repeat and 3
// for a release.
struct Got {
  UINT nMsg;
  int a, b;  // touch: the point; keys: the virtual key and lParam bits 30-31
  bool operator==(const Got& o) const { return nMsg == o.nMsg && a == o.a && b == o.b; }
};

// GoogleTest finds this by argument lookup and uses it in failure messages. The stream goes back
// to decimal after the message number, otherwise the coordinates would print in hex.
void PrintTo(const Got& g, std::ostream* pOut) {
  *pOut << "{" << std::hex << g.nMsg << std::dec << "," << g.a << "," << g.b << "}";
}

// A touch reaches the window as the left mouse button, so panels and mice share these three
// messages.
const UINT kDown = WM_LBUTTONDOWN, kMove = WM_MOUSEMOVE, kUp = WM_LBUTTONUP;

// One step of a recorded stream. The messages must match in number and order, so an empty want
// says that the report may cause no input at all.
struct Frame {
  std::vector<Ev> events;  // a SYN_REPORT follows them
  std::vector<Got> want;
};

class InputDevices : public usertest::UserTest {
 protected:
  // The clock is fixed before the devices are reset, so every rescan and time stamp in a test
  // counts from tick 5000. The borderless window sits at the origin, which makes client
  // coordinates equal to screen coordinates, and it takes the focus because key messages go to the
  // focus window.
  void SetUp() override {
    UserTest::SetUp();
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(5000);
    qhost::reset_input_devices();
    m_hWnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
    SetFocus(m_hWnd);
  }
  // The variable goes before the reset, so that nothing set up afterwards still sees this test's
  // selection. Fixture members outlive TearDown, so the fake kernel is still there while the
  // devices are reset.
  void TearDown() override {
    UserTest::TearDown();
    unsetenv("QIMBA_INPUT");
    qhost::reset_input_devices();
  }

  // The reset has to follow the change of the variable, since it makes the next look at the queue
  // start over with the new value. Tests add their devices to the fake kernel first.
  void Select(const char* pValue) {
    setenv("QIMBA_INPUT", pValue, 1);
    qhost::reset_input_devices();
  }

  // With bSync false nothing is appended. That is for streams that carry their own reports, where
  // one more SYN_REPORT would change what is tested.
  void Feed(const std::vector<Ev>& events, bool bSync = true, const char* pPath = kDev) {
    std::vector<Ev> all = events;
    if (bSync) all.push_back({EV_SYN, SYN_REPORT, 0});
    m_kernel.Feed(pPath, Events(all));
  }

  // Looks at the queue once (which reads the devices) and takes the input.
  std::vector<Got> Input() {
    // The whole range of mouse messages is taken, so an unexpected right button or wheel message
    // shows up as a mismatch instead of being lost. Timers are dropped and the rest is dispatched.
    // TranslateMessage is not called, so key presses leave no WM_CHAR behind.
    std::vector<Got> out;
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
      if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
        out.push_back({msg.message, GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)});
      else if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP)
        out.push_back({msg.message, (int)msg.wParam, (int)(((DWORD)msg.lParam >> 30) & 3)});
      else if (msg.message != WM_TIMER)
        DispatchMessageW(&msg);
    }
    return out;
  }

  // Each frame is fed and read before the next one, which ties its messages to one report. Device
  // state such as the current slot and the last position carries over from frame to frame, so
  // their order matters.
  void Play(const std::vector<Frame>& frames) {
    for (size_t i = 0; i < frames.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      Feed(frames[i].events);
      EXPECT_EQ(frames[i].want, Input());
    }
  }

  ScopedEnv m_input{"QIMBA_INPUT", nullptr};
  // Stands in for the kernel's device nodes. Tests add, feed, unplug and count opens through it.
  qtest::FakeKernel m_kernel;
  HWND m_hWnd = NULL;
};

// Two fingers: the first is the pointer until it lifts; the second is
// ignored all along, even once it is the only one left.
const std::vector<Frame> kTwoFingers = {
    {{{EV_ABS, ABS_MT_SLOT, 0},
      {EV_ABS, ABS_MT_TRACKING_ID, 100},
      {EV_ABS, ABS_MT_POSITION_X, 100},
      {EV_ABS, ABS_MT_POSITION_Y, 200},
      {EV_KEY, BTN_TOUCH, 1}},
     {{kDown, 10, 20}}},
    {{{EV_ABS, ABS_MT_POSITION_X, 150}}, {{kMove, 15, 20}}},
    {{{EV_ABS, ABS_MT_SLOT, 1},
      {EV_ABS, ABS_MT_TRACKING_ID, 101},
      {EV_ABS, ABS_MT_POSITION_X, 600},
      {EV_ABS, ABS_MT_POSITION_Y, 400}},
     {}},
    {{{EV_ABS, ABS_MT_SLOT, 0},
      {EV_ABS, ABS_MT_POSITION_Y, 250},
      {EV_ABS, ABS_MT_SLOT, 1},
      {EV_ABS, ABS_MT_POSITION_X, 610}},
     {{kMove, 15, 25}}},
    {{{EV_ABS, ABS_MT_SLOT, 0}, {EV_ABS, ABS_MT_TRACKING_ID, -1}}, {{kUp, 15, 25}}},
    {{{EV_ABS, ABS_MT_SLOT, 1}, {EV_ABS, ABS_MT_POSITION_X, 620}}, {}},
    {{{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_KEY, BTN_TOUCH, 0}}, {}},
    {{{EV_ABS, ABS_MT_SLOT, 2},
      {EV_ABS, ABS_MT_TRACKING_ID, 102},
      {EV_ABS, ABS_MT_POSITION_X, 300},
      {EV_ABS, ABS_MT_POSITION_Y, 300},
      {EV_KEY, BTN_TOUCH, 1}},
     {{kDown, 30, 30}}},
    {{{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_KEY, BTN_TOUCH, 0}}, {{kUp, 30, 30}}},
};

// The expected messages are the same for every read size, so how the bytes are cut must not
// influence the result.
TEST_F(InputDevices, MultiTouchPanelsMoveOnePointerWhateverTheReadsCutOff) {
  // Whole events as the kernel reads them, and reads torn anywhere.
  for (size_t nChunk : {0, 1, 7, 25, 100}) {
    // Where a record is 24 bytes, 7 cuts inside every record, 25 takes one record and a byte of
    // the next, and 100 takes four records and four bytes.
    SCOPED_TRACE("chunk " + std::to_string(nChunk));
    m_kernel.AddEvdev(kDev, MultiTouchPanel());
    m_kernel.SetReadChunk(kDev, nChunk);
    Select("evdev:/dev/input/event0");
    // Raw (100, 200) goes down at (10, 20). A later frame without ABS_MT_SLOT still means the slot
    // selected last, so x 150 moves slot 0 to 15. Slot 1 gives nothing, even when it slides to 620
    // after slot 0 has lifted. Only when both are gone does the contact in slot 2 start a new
    // touch at (30, 30).
    Play(kTwoFingers);
  }
}

// BTN_TOUCH comes before the coordinates in the first frame, yet the press carries the new point,
// because a message is formed only when the report closes the frame.
TEST_F(InputDevices, SingleTouchPanelsAreScaledFromTheirRangeAndClamped) {
  m_kernel.AddEvdev(kDev, ResistivePanel());
  Select("evdev:/dev/input/event0");
  // x 350 gives (350 - 200) / 10 = 15. A change of pressure alone moves nothing and gives no
  // message. x 5000 and y -40 are held at the ends of their ranges, 830 and 100, which is (63, 0).
  // Once the panel is released, x 400 is no longer a move.
  Play({
      {{{EV_KEY, BTN_TOUCH, 1},
        {EV_ABS, ABS_X, 300},
        {EV_ABS, ABS_Y, 300},
        {EV_ABS, ABS_PRESSURE, 80}},
       {{kDown, 10, 20}}},
      {{{EV_ABS, ABS_X, 350}, {EV_ABS, ABS_PRESSURE, 90}}, {{kMove, 15, 20}}},
      {{{EV_ABS, ABS_PRESSURE, 91}}, {}},
      {{{EV_ABS, ABS_X, 5000}, {EV_ABS, ABS_Y, -40}}, {{kMove, 63, 0}}},
      {{{EV_KEY, BTN_TOUCH, 0}, {EV_ABS, ABS_PRESSURE, 0}}, {{kUp, 63, 0}}},
      {{{EV_ABS, ABS_X, 400}}, {}},
  });
}

// Unlike a panel, a mouse sends moves with no button held, and its position exists before the
// first event.
TEST_F(InputDevices, MiceMoveAClampedPointerAndTouchWithTheLeftButton) {
  m_kernel.AddEvdev(kDev, Mouse());
  Select("evdev:/dev/input/event0");
  // The pointer starts in the middle at (32, 24), so 5 to the right is 37. Going 100 left stops at
  // column 0 while y still advances to 27. The two huge deltas at the end stop at the last column
  // and row, (63, 47).
  Play({
      {{{EV_REL, REL_X, 5}}, {{kMove, 37, 24}}},
      {{{EV_KEY, BTN_LEFT, 1}, {EV_MSC, MSC_SCAN, 90001}}, {{kDown, 37, 24}}},
      {{{EV_REL, REL_X, -100}, {EV_REL, REL_Y, 3}}, {{kMove, 0, 27}}},
      {{{EV_KEY, BTN_RIGHT, 1}, {EV_REL, REL_WHEEL, 1}}, {}},
      {{{EV_KEY, BTN_LEFT, 0}}, {{kUp, 0, 27}}},
      {{{EV_REL, REL_Y, 1000}, {EV_REL, REL_X, 2000000000}}, {{kMove, 63, 47}}},
  });
}

TEST_F(InputDevices, KeyboardsGiveVirtualKeysWithTheirRepeat) {
  m_kernel.AddEvdev(kDev, Keyboard());
  Select("evdev:/dev/input/event0");
  // The value of an EV_KEY record is 1 for a press, 2 for a repeat and 0 for a release, which
  // become 0, 1 and 3 in lParam bits 30-31. Scan code records add nothing, and the left shift
  // gives no message of its own here.
  Play({
      {{{EV_MSC, MSC_SCAN, 28}, {EV_KEY, KEY_ENTER, 1}}, {{WM_KEYDOWN, VK_RETURN, 0}}},
      {{{EV_KEY, KEY_ENTER, 2}}, {{WM_KEYDOWN, VK_RETURN, 1}}},
      {{{EV_KEY, KEY_ENTER, 0}}, {{WM_KEYUP, VK_RETURN, 3}}},
      {{{EV_KEY, KEY_LEFTSHIFT, 1}, {EV_KEY, KEY_A, 1}, {EV_KEY, KEY_A, 0}},
       {{WM_KEYDOWN, 'A', 0}, {WM_KEYUP, 'A', 3}}},
      {{{EV_KEY, KEY_0, 1}, {EV_KEY, KEY_F12, 1}, {EV_KEY, KEY_ESC, 1}, {EV_KEY, KEY_UP, 1}},
       {{WM_KEYDOWN, '0', 0},
        {WM_KEYDOWN, 0x7B, 0},
        {WM_KEYDOWN, VK_ESCAPE, 0},
        {WM_KEYDOWN, VK_UP, 0}}},
  });
}

TEST_F(InputDevices, EventsCarryTheTickCountTheyWereReadAt) {
  m_kernel.AddEvdev(kDev, Keyboard());
  Select("evdev:/dev/input/event0");
  // The clock moves after the device is selected and before anything is read, so the time in the
  // message can only come from the moment of reading.
  qhost::set_manual_clock(123456);
  Feed({{EV_KEY, KEY_ESC, 1}});
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(123456u, msg.time);
  // With nothing else to wait for, a wait on the manual clock ends at once.
  EXPECT_EQ(-1, GetMessageW(&msg, NULL, WM_KEYDOWN, WM_KEYDOWN));
  // GetMessageW reports the ended wait as -1 with ERROR_TIMEOUT, which sets it apart from a
  // message and from the 0 of WM_QUIT.
  EXPECT_EQ((DWORD)ERROR_TIMEOUT, GetLastError());
}

// SetUp has switched to the manual clock, so this test has to leave it first. One press is stamped
// 2.5 seconds back and its release an hour ahead.
TEST_F(InputDevices, OnTheRealClockEventsCarryTheDevicesOwnStamps) {
  qhost::use_manual_clock(false);
  m_kernel.AddEvdev(kDev, Keyboard());
  Select("evdev:/dev/input/event0");
  // The device stamps with CLOCK_MONOTONIC, whose milliseconds GetTickCount counts.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::vector<input_event> events =
      Events({{EV_KEY, KEY_ESC, 1}, {EV_SYN, SYN_REPORT, 0}, {EV_KEY, KEY_ESC, 0},
              {EV_SYN, SYN_REPORT, 0}});
  // The kernel's clock in whole milliseconds, less 2500. The sum is done in long long and cut to a
  // DWORD only in the comparison, as GetTickCount wraps at 32 bits.
  const long long nEarlier = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 - 2500;
  for (size_t i = 0; i < 2; ++i) {
    events[i].input_event_sec = nEarlier / 1000;
    // The extra 999 microseconds do not reach the next millisecond. The expected time is still
    // nEarlier, so the stamp must be cut down and not rounded up.
    events[i].input_event_usec = nEarlier % 1000 * 1000 + 999;
  }
  // A stamp from the future is taken as now.
  for (size_t i = 2; i < 4; ++i) events[i].input_event_sec = now.tv_sec + 3600;
  m_kernel.Feed(kDev, events);
  MSG down, up;
  ASSERT_TRUE(PeekMessageW(&down, NULL, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  ASSERT_TRUE(PeekMessageW(&up, NULL, WM_KEYUP, WM_KEYUP, PM_REMOVE));
  // Taken after both messages were read, so it is an upper bound for a release that is stamped
  // with the current time.
  const DWORD dwAfter = GetTickCount();
  EXPECT_EQ((DWORD)nEarlier, down.time);
  // The differences are compared as signed numbers, which stays right when the tick count wraps
  // between the two values. A release stamped an hour ahead would make this one negative.
  EXPECT_GE((int32_t)(dwAfter - up.time), 0);
  // The press lies 2500 ms before the clock reading and the release is no earlier than that
  // reading, so at least 2500 ms lie between them.
  EXPECT_GE((int32_t)(up.time - down.time), 2500);
}

// One setting per case, tried on one and the same raw touch.
struct TransformCase {
  const char* pName;
  const char* pVariable;
  const char* pValue;
  int x, y;  // where the panel's top right corner lands
};

// The matrix a b c d e f works on fractions of the screen: x' = ax + by + c and y' = dx + ey + f.
// The top right corner is (1, 0), so the mirror gives x' = -1 + 1 = 0. The halved case gives (0.5,
// 0.5), which lands on (32, 24). The last case gives (4, -3) and is held at the corner (63, 0).
TEST_F(InputDevices, CalibrationSwapAndFlipsMoveTouchesAsDocumented) {
  const TransformCase cases[] = {
      {"none", "QIMBA_INPUT_SWAP_XY", "0", 63, 0},
      {"swapped", "QIMBA_INPUT_SWAP_XY", "1", 0, 47},
      {"x inverted", "QIMBA_INPUT_INVERT_X", "1", 0, 0},
      {"y inverted", "QIMBA_INPUT_INVERT_Y", "1", 63, 47},
      {"mirrored by the matrix", "QIMBA_INPUT_CALIBRATION", "-1 0 1 0 1 0", 0, 0},
      {"halved and moved", "QIMBA_INPUT_CALIBRATION", "0.5 0 0  0 0.5 0.5", 32, 24},
      {"beyond the screen", "QIMBA_INPUT_CALIBRATION", "4 0 0 0 1 -3", 63, 0},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.pName);
    // Set before Select, whose reset lets the value take effect, and limited to one pass so that
    // the cases do not add up.
    ScopedEnv variable(c.pVariable, c.pValue);
    m_kernel.AddEvdev(kDev, MultiTouchPanel());
    Select("evdev:/dev/input/event0");
    // No slot is selected, so the records belong to slot 0. The lift carries no position and
    // repeats the transformed point of the press.
    Play({{{{EV_ABS, ABS_MT_TRACKING_ID, 1},
            {EV_ABS, ABS_MT_POSITION_X, 630},
            {EV_ABS, ABS_MT_POSITION_Y, 0}},
           {{kDown, c.x, c.y}}},
          {{{EV_ABS, ABS_MT_TRACKING_ID, -1}}, {{kUp, c.x, c.y}}}});
  }
}

// Each pass sends the same raw corner, x 630 and y 0, and only the rotation differs.
TEST_F(InputDevices, TouchTurnsWithTheDisplayAndFbdevReadsEveryDeviceByDefault) {
  struct Case {
    const char* pRotate;
    int nPanelWidth, nPanelHeight;
    int x, y;  // where the panel's top right corner lands in the frame
  } cases[] = {
      {"0", 64, 48, 63, 0}, {"90", 48, 64, 0, 0}, {"180", 64, 48, 0, 47}, {"270", 48, 64, 63, 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pRotate);
    ScopedEnv rotate("QIMBA_DISPLAY_ROTATE", c.pRotate);
    // For 90 and 270 degrees the framebuffer is 48 x 64, so the turned frame is 64 x 48 in every
    // case. The last argument is the length of a row, four bytes for each 32-bit pixel.
    m_kernel.AddFbdev("/dev/fb0",
                      devicetest::Fb(c.nPanelWidth, c.nPanelHeight, 32, false, c.nPanelWidth * 4));
    m_kernel.AddEvdev(kDev, MultiTouchPanel());
    // With no selection at all, a device display makes the input code scan for devices by itself.
    // The reset makes the next look do that scan.
    unsetenv("QIMBA_INPUT");
    qhost::reset_input_devices();
    {
      displaytest::ScopedDisplay display("fbdev:/dev/fb0", nullptr);
      // Checks that the rotation was applied before any touch is compared, since the expected
      // points assume a frame 64 pixels wide.
      ASSERT_EQ(64, qhost::current_display()->width());
      Play({{{{EV_ABS, ABS_MT_TRACKING_ID, 1},
              {EV_ABS, ABS_MT_POSITION_X, 630},
              {EV_ABS, ABS_MT_POSITION_Y, 0}},
             {{kDown, c.x, c.y}}},
            {{{EV_ABS, ABS_MT_TRACKING_ID, -1}}, {{kUp, c.x, c.y}}}});
      qhost::reset_input_devices();
    }
  }
  // Without a device display, only QIMBA_INPUT opens devices.
  const int nOpens = m_kernel.Opens(kDev);
  EXPECT_EQ(1, nOpens);  // the last panel, found by the scan
  // The display went out of scope with the loop. A fresh look without a device display and without
  // a selection must leave the open count as it was.
  qhost::reset_input_devices();
  Input();
  EXPECT_EQ(nOpens, m_kernel.Opens(kDev));
}

// The frames build on each other: a value that slipped through in one frame would show as a wrong
// point in a later one.
TEST_F(InputDevices, BadStreamsNeverMisplaceATouch) {
  m_kernel.AddEvdev(kDev, MultiTouchPanel());
  Select("evdev:/dev/input/event0");
  // After slot 99 both the x and the -1 are dropped. Had the -1 reached slot 0, the touch would
  // have been released. The next real slot shows y still at 10, so the 400 was dropped too. In the
  // SYN_DROPPED frame the point is 40, from the 400 that the device holds, and not 30 from the
  // record before the drop.
  Play({
      // Unknown types and codes pass by.
      {{{0x1F, 3, 7},
        {EV_LED, LED_CAPSL, 1},
        {EV_SW, SW_LID, 1},
        {EV_ABS, ABS_MT_TRACKING_ID, 5},
        {EV_ABS, ABS_MT_POSITION_X, 100},
        {EV_ABS, ABS_MT_POSITION_Y, 100},
        {EV_ABS, 0x3E, 9},
        {EV_KEY, KEY_MAX, 1},
        {EV_REL, REL_X, 5}},
       {{kDown, 10, 10}}},
      // Slots out of range are ignored until a real one is selected.
      {{{EV_ABS, ABS_MT_SLOT, 99},
        {EV_ABS, ABS_MT_POSITION_X, 600},
        {EV_ABS, ABS_MT_TRACKING_ID, -1},
        {EV_ABS, ABS_MT_SLOT, -1},
        {EV_ABS, ABS_MT_POSITION_Y, 400}},
       {}},
      {{{EV_ABS, ABS_MT_SLOT, 0}, {EV_ABS, ABS_MT_POSITION_X, 200}}, {{kMove, 20, 10}}},
      // Outside the axis range: at the edge.
      {{{EV_ABS, ABS_MT_POSITION_X, -5000}, {EV_ABS, ABS_MT_POSITION_Y, 99999}}, {{kMove, 0, 47}}},
      // After a SYN_DROPPED the events up to the next report are dropped and
      // the state is read back from the device.
      {{{EV_ABS, ABS_MT_POSITION_X, 300},
        {EV_SYN, SYN_DROPPED, 0},
        {EV_ABS, ABS_MT_POSITION_X, 400}},
       {{kMove, 40, 47}}},
      {{{EV_ABS, ABS_MT_POSITION_X, 500}}, {{kMove, 50, 47}}},
      {{{EV_ABS, ABS_MT_TRACKING_ID, -1}}, {{kUp, 50, 47}}},
  });
  // A record cut short at the end of the stream waits for its rest.
  const std::vector<input_event> tail =
      Events({{EV_ABS, ABS_MT_TRACKING_ID, 6}, {EV_SYN, SYN_REPORT, 0}});
  // The two records as raw bytes, so that they can be cut at a place that is no record boundary.
  const std::string strBytes(reinterpret_cast<const char*>(tail.data()), sizeof(input_event) * 2);
  m_kernel.SetReadChunk(kDev, 5);
  // With 24-byte records, 30 bytes are the whole tracking record and six bytes of the report. The
  // touch is known by then but not yet reported, so no message may come.
  m_kernel.FeedBytes(kDev, strBytes.substr(0, 30));
  EXPECT_EQ((std::vector<Got>{}), Input());
  m_kernel.FeedBytes(kDev, strBytes.substr(30));
  // The new contact sends no position, because a device leaves out values that have not changed.
  // The press therefore lands where the last touch ended, at (50, 47).
  EXPECT_EQ((std::vector<Got>{{kDown, 50, 47}}), Input());
}

TEST_F(InputDevices, AFloodIsReadInBoundedLooksAndEndsWhereTheFingerDid) {
  m_kernel.AddEvdev(kDev, MultiTouchPanel());
  Select("evdev:/dev/input/event0");
  std::vector<Ev> flood = {{EV_ABS, ABS_MT_TRACKING_ID, 1}, {EV_SYN, SYN_REPORT, 0}};
  // x runs from 0 to 630 again and again. The last index, 39999, leaves 246 when divided by 631.
  for (int i = 0; i < 40000; ++i) {
    flood.push_back({EV_ABS, ABS_MT_POSITION_X, i % 631});
    flood.push_back({EV_SYN, SYN_REPORT, 0});
  }
  flood.push_back({EV_ABS, ABS_MT_TRACKING_ID, -1});
  Feed(flood);
  int nLooks = 0;
  MSG msg;
  // The limit of 100 ends the loop if the stream is never used up, so the test fails instead of
  // hanging.
  while (m_kernel.Pending(kDev) != 0 && nLooks < 100) {
    // The filter matches no input message and nothing is removed. The look reads the devices and
    // leaves the input in the queue for the check below.
    PeekMessageW(&msg, NULL, WM_USER + 1, WM_USER + 1, PM_NOREMOVE);
    ++nLooks;
  }
  // 80,005 records, 4,096 a look: each look returns at once.
  EXPECT_EQ(20, nLooks);
  const std::vector<Got> got = Input();
  // Stops here if there are fewer than two messages, as front and back below need a press and a
  // release.
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ((Got{kDown, 0, 0}), got.front());
  // The last position, 246 of 630 units across 63 pixels.
  EXPECT_EQ((Got{kUp, 25, 0}), got.back());
  // How many moves arrive is left open. What matters is that nothing but moves lies between the
  // press and the release.
  for (size_t i = 1; i + 1 < got.size(); ++i) EXPECT_EQ(kMove, got[i].nMsg);
}

// A device with a known state, then a burst too long for its buffer. The wanted messages are the
// difference between the state before the burst and the one the device holds after it, not a
// replay of the burst.
struct DropCase {
  const char* pName;
  qtest::EvdevCaps caps;
  std::vector<Ev> before;  // read in full
  std::vector<Ev> during;  // overflows the buffer, ends with a report
  std::vector<Got> want;   // what the events after the drop amount to
};

TEST_F(InputDevices, WhatAnOverflowDroppedIsReadBackFromTheDevice) {
  // The finger ends at 100 + 49 * 8 = 492, which is column 49. These 100 records are the start of
  // the other multi-touch bursts.
  std::vector<Ev> slide;
  for (int i = 0; i < 50; ++i)
    slide.insert(slide.end(), {{EV_ABS, ABS_MT_POSITION_X, 100 + i * 8}, {EV_SYN, SYN_REPORT, 0}});
  std::vector<Ev> slideAndLift = slide, slideAndRetouch = slide, press = slide, rub = slide;
  slideAndLift.insert(slideAndLift.end(),
                      {{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_SYN, SYN_REPORT, 0}});
  // The same slot lifts and is touched again within the lost records. Only the tracking number, 8
  // instead of 7, shows that this is another finger, so a release and a new press are due instead
  // of a move.
  slideAndRetouch.insert(slideAndRetouch.end(), {{EV_ABS, ABS_MT_TRACKING_ID, -1},
                                                 {EV_SYN, SYN_REPORT, 0},
                                                 {EV_ABS, ABS_MT_TRACKING_ID, 8},
                                                 {EV_ABS, ABS_MT_POSITION_X, 300},
                                                 {EV_ABS, ABS_MT_POSITION_Y, 300},
                                                 {EV_SYN, SYN_REPORT, 0}});
  // x creeps from 300 to 349 before the lift. The release is still expected at (10, 20), the last
  // point reported before the drop.
  std::vector<Ev> resistive;
  for (int i = 0; i < 50; ++i)
    resistive.insert(resistive.end(), {{EV_ABS, ABS_X, 300 + i}, {EV_SYN, SYN_REPORT, 0}});
  resistive.insert(resistive.end(), {{EV_KEY, BTN_TOUCH, 0}, {EV_SYN, SYN_REPORT, 0}});
  // B is pressed and released twenty times and ends up released, as it began, so it gives no
  // message. A was held before and is released at the very end, which leaves one WM_KEYUP.
  std::vector<Ev> typing;
  for (int i = 0; i < 20; ++i)
    typing.insert(
        typing.end(),
        {{EV_KEY, KEY_B, 1}, {EV_SYN, SYN_REPORT, 0}, {EV_KEY, KEY_B, 0}, {EV_SYN, SYN_REPORT, 0}});
  typing.insert(typing.end(), {{EV_KEY, KEY_A, 0}, {EV_SYN, SYN_REPORT, 0}});
  const std::vector<Ev> touch = {{EV_ABS, ABS_MT_TRACKING_ID, 7},
                                 {EV_ABS, ABS_MT_POSITION_X, 100},
                                 {EV_ABS, ABS_MT_POSITION_Y, 100},
                                 {EV_SYN, SYN_REPORT, 0}};
  const DropCase cases[] = {
      {"held finger moves to where it is", MultiTouchPanel(), touch, slide, {{kMove, 49, 10}}},
      {"lifted finger lets go", MultiTouchPanel(), touch, slideAndLift, {{kUp, 10, 10}}},
      {"a new finger is a new touch",
       MultiTouchPanel(),
       touch,
       slideAndRetouch,
       {{kUp, 10, 10}, {kDown, 30, 30}}},
      {"resistive panel lets go",
       ResistivePanel(),
       {{EV_KEY, BTN_TOUCH, 1},
        {EV_ABS, ABS_X, 300},
        {EV_ABS, ABS_Y, 300},
        {EV_SYN, SYN_REPORT, 0}},
       resistive,
       {{kUp, 10, 20}}},
      {"released key goes up",
       Keyboard(),
       {{EV_KEY, KEY_A, 1}, {EV_SYN, SYN_REPORT, 0}},
       typing,
       {{WM_KEYUP, 'A', 3}}},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.pName);
    m_kernel.AddEvdev(kDev, c.caps);
    Select("evdev:/dev/input/event0");
    Feed(c.before, false);
    // Each opening stream amounts to one press. Reading it here leaves the queue empty, so that
    // the messages below come from the burst alone.
    EXPECT_EQ(1u, Input().size());
    // Eight records are far fewer than the shortest burst, which has 82, so every case overflows.
    m_kernel.SetBufferLimit(kDev, 8);
    Feed(c.during, false);
    EXPECT_EQ(c.want, Input());
  }
}

TEST_F(InputDevices, UnpluggedDevicesReleaseTheTouchAndComeBack) {
  m_kernel.AddEvdev(kDev, MultiTouchPanel());
  Select("evdev:/dev/input/event0");
  Play({{{{EV_ABS, ABS_MT_TRACKING_ID, 1},
          {EV_ABS, ABS_MT_POSITION_X, 100},
          {EV_ABS, ABS_MT_POSITION_Y, 100}},
         {{kDown, 10, 10}}}});
  m_kernel.Unplug(kDev);
  // Captured before the first look after the unplugging, so that the whole of the error output is
  // compared.
  testing::internal::CaptureStderr();
  // The finger can no longer lift by itself, so losing the device has to release the touch, at its
  // last point.
  EXPECT_EQ((std::vector<Got>{{kUp, 10, 10}}), Input());
  // Three seconds with the node missing allow several attempts to open it, but the text compared
  // below holds a single line.
  for (int i = 0; i < 3; ++i) {
    qhost::advance_manual_clock(1000);
    EXPECT_EQ((std::vector<Got>{}), Input());
  }
  EXPECT_EQ("qimba input: cannot open /dev/input/event0: No such file or directory\n",
            testing::internal::GetCapturedStderr());
  m_kernel.Plug(kDev);
  Feed({{EV_ABS, ABS_MT_TRACKING_ID, 2},
        {EV_ABS, ABS_MT_POSITION_X, 200},
        {EV_ABS, ABS_MT_POSITION_Y, 200}});
  // The last attempt was made at the end of the loop above. One millisecond short of a second the
  // device stays closed, and the next millisecond opens it.
  qhost::advance_manual_clock(999);
  EXPECT_EQ((std::vector<Got>{}), Input());
  qhost::advance_manual_clock(1);
  EXPECT_EQ((std::vector<Got>{{kDown, 20, 20}}), Input());
  // The first open and the one after the replugging. Attempts that found no node are not counted.
  EXPECT_EQ(2, m_kernel.Opens(kDev));
}

TEST_F(InputDevices, AutoOpensWhatReportsTouchPointerOrKeysAndReportsFailuresOnce) {
  m_kernel.AddEvdev("/dev/input/event0", Keyboard());
  // It has ABS_X and ABS_Y like a resistive panel but no BTN_TOUCH, so the axes alone must not
  // make it a pointer.
  const qtest::EvdevCaps accelerometer = {"accelerometer",
                                          {},
                                          {},
                                          {{ABS_X, qtest::AbsAxis(-512, 512)},
                                           {ABS_Y, qtest::AbsAxis(-512, 512)},
                                           {ABS_Z, qtest::AbsAxis(-512, 512)}},
                                          {}};
  m_kernel.AddEvdev("/dev/input/event1", accelerometer);
  m_kernel.AddEvdev("/dev/input/event2", MultiTouchPanel());
  Select("auto");
  Feed({{EV_KEY, KEY_DOWN, 1}}, true, "/dev/input/event0");
  Feed({{EV_ABS, ABS_MT_TRACKING_ID, 1}, {EV_ABS, ABS_MT_POSITION_X, 30}}, true,
       "/dev/input/event2");
  // Raw x 30 is column 3, and y was never sent, so it is 0.
  EXPECT_EQ((std::vector<Got>{{WM_KEYDOWN, VK_DOWN, 0}, {kDown, 3, 0}}), Input());
  // A device plugged in later is found by the next scan; the accelerometer
  // is not asked again.
  m_kernel.AddEvdev("/dev/input/event3", Mouse());
  Feed({{EV_KEY, BTN_LEFT, 1}}, true, "/dev/input/event3");
  qhost::advance_manual_clock(1000);
  // The button goes down in the middle of the screen although the panel touched at (3, 0), so the
  // mouse keeps a position of its own.
  EXPECT_EQ((std::vector<Got>{{kDown, 32, 24}}), Input());
  EXPECT_EQ(1, m_kernel.Opens("/dev/input/event1"));
  // Its node goes, and comes back as a panel: that one is used.
  m_kernel.Unplug("/dev/input/event1");
  // A look has to notice that the node is gone before a new device takes the path, or the earlier
  // refusal of event1 would still stand.
  qhost::advance_manual_clock(1000);
  Input();
  m_kernel.AddEvdev("/dev/input/event1", ResistivePanel());
  // Raw 200 and 100 are the minima of this panel, so the touch is at (0, 0).
  Feed({{EV_KEY, BTN_TOUCH, 1}, {EV_ABS, ABS_X, 200}, {EV_ABS, ABS_Y, 100}}, true,
       "/dev/input/event1");
  qhost::advance_manual_clock(1000);
  EXPECT_EQ((std::vector<Got>{{kDown, 0, 0}}), Input());

  // Named devices that cannot be used are reported, each once.
  testing::internal::CaptureStderr();
  m_kernel.AddEvdev("/dev/input/event4", accelerometer);
  // One entry of each kind: a device of no use, a missing node and a keyboard that works. The
  // keyboard must not appear in the output.
  Select("evdev:/dev/input/event4,evdev:/dev/input/event7,evdev:/dev/input/event0");
  for (int i = 0; i < 3; ++i) {
    Input();
    qhost::advance_manual_clock(1000);
  }
  EXPECT_EQ(
      "qimba input: cannot open /dev/input/event4: it reports no touch, pointer or keys\n"
      "qimba input: cannot open /dev/input/event7: No such file or directory\n",
      testing::internal::GetCapturedStderr());
}

TEST_F(InputDevices, MalformedSettingsAreRefusedWithTheirText) {
  m_kernel.AddEvdev(kDev, Keyboard());
  // The message is only a part of the expected line, so the longer texts need to be spelled out
  // just once.
  struct Case {
    const char* pVariable;
    const char* pValue;
    const char* pMessage;
  } cases[] = {
      {"QIMBA_INPUT", "mouse",
       "QIMBA_INPUT \"mouse\": \"mouse\" is not evdev:PATH (the value is auto, none or "
       "evdev:PATH,...)"},
      {"QIMBA_INPUT", "evdev:/dev/input/event0,,evdev:/x",
       "QIMBA_INPUT \"evdev:/dev/input/event0,,evdev:/x\": \"\" is not evdev:PATH"},
      {"QIMBA_INPUT", "evdev:", "QIMBA_INPUT \"evdev:\": \"evdev:\" is not evdev:PATH"},
      {"QIMBA_INPUT_CALIBRATION", "1 0 0 0 1",
       "QIMBA_INPUT_CALIBRATION \"1 0 0 0 1\" is not six numbers \"a b c d e f\""},
      {"QIMBA_INPUT_CALIBRATION", "1 0 0 0 1 0 7", "is not six numbers"},
      {"QIMBA_INPUT_CALIBRATION", "1,0,0,0,1,0", "is not six numbers"},
      {"QIMBA_INPUT_CALIBRATION", "1 0 0 0 1 nan", "is not six numbers"},
      {"QIMBA_INPUT_SWAP_XY", "yes", "QIMBA_INPUT_SWAP_XY \"yes\" is not 0 or 1"},
      {"QIMBA_INPUT_INVERT_Y", "2", "QIMBA_INPUT_INVERT_Y \"2\" is not 0 or 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pValue);
    // A valid selection comes first, so the cases about other variables reach their check with a
    // device named. Where the case is about QIMBA_INPUT itself, the next line replaces this value,
    // so the order matters.
    setenv("QIMBA_INPUT", "evdev:/dev/input/event0", 1);
    ScopedEnv variable(c.pVariable, c.pValue);
    qhost::reset_input_devices();
    testing::internal::CaptureStderr();
    Input();
    // The second look shows that a refused setting is reported once and not at every look.
    Input();
    const std::string strErr = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, strErr.find("qimba input: ")) << strErr;
    EXPECT_NE(std::string::npos, strErr.find(c.pMessage)) << strErr;
    EXPECT_EQ(1, std::count(strErr.begin(), strErr.end(), '\n')) << strErr;
    // One bad part refuses the whole setting: event0 is not opened even where the list names it
    // correctly beside an empty entry.
    EXPECT_EQ(0, m_kernel.Opens(kDev));
  }
  // The loop sets the variable directly, so it is cleared here by hand.
  unsetenv("QIMBA_INPUT");
}

}  // namespace
