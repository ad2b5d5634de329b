// Each kind of input device, on the fake kernel, working a real dialog: a
// touch panel clicks a button, a mouse drags a scroll bar's thumb, a keyboard
// reaches the topmost dialog.
#include <cstdlib>

#include "support/ControlFixture.h"
#include "support/ScrollFixture.h"
#include "qhost/input_devices.h"
#include "support/FakeKernel.h"

namespace {

using qtest::Ev;
using Events = std::vector<std::string>;
using layeredwnd::g_events;

// The devices on a 120 x 80 display: the panels have ten units a pixel, the
// resistive one starting at 200.
const char* const kMultiTouch = "/dev/input/event0";
const char* const kResistive = "/dev/input/event1";
const char* const kMouse = "/dev/input/event2";
const char* const kKeyboard = "/dev/input/event3";

// Installs the fake kernel with one device of each kind, all selected.
template <class TFixture>
class WithDevices : public TFixture {
 protected:
  void SetUp() override {
    m_kernel.AddEvdev(kMultiTouch, {"capacitive panel",
                                    {BTN_TOUCH},
                                    {},
                                    {{ABS_MT_SLOT, qtest::AbsAxis(0, 4)},
                                     {ABS_MT_TRACKING_ID, qtest::AbsAxis(0, 65535)},
                                     {ABS_MT_POSITION_X, qtest::AbsAxis(0, 1190)},
                                     {ABS_MT_POSITION_Y, qtest::AbsAxis(0, 790)}},
                                    {INPUT_PROP_DIRECT}});
    m_kernel.AddEvdev(kResistive, {"resistive panel",
                                   {BTN_TOUCH},
                                   {},
                                   {{ABS_X, qtest::AbsAxis(200, 1390)},
                                    {ABS_Y, qtest::AbsAxis(200, 990)},
                                    {ABS_PRESSURE, qtest::AbsAxis(0, 255)}},
                                   {}});
    m_kernel.AddEvdev(kMouse, {"mouse", {BTN_LEFT, BTN_RIGHT}, {REL_X, REL_Y}, {}, {}});
    m_kernel.AddEvdev(kKeyboard, {"keyboard", {KEY_Q, KEY_ENTER, KEY_ESC}, {}, {}, {}});
    setenv("QIMBA_INPUT",
           "evdev:/dev/input/event0,evdev:/dev/input/event1,evdev:/dev/input/event2,"
           "evdev:/dev/input/event3",
           1);
    qhost::reset_input_devices();
    TFixture::SetUp();
  }
  void TearDown() override {
    TFixture::TearDown();
    qhost::reset_input_devices();
    unsetenv("QIMBA_INPUT");
  }

  // One report of a device, read by the message loop and dispatched.
  void Report(const char* pPath, std::vector<Ev> events) {
    events.push_back({EV_SYN, SYN_REPORT, 0});
    m_kernel.Feed(pPath, qtest::Events(events));
    TFixture::Drain();
  }

  qtest::FakeKernel m_kernel;
};

using ButtonByTouch = WithDevices<controltest::ControlTest>;
using ThumbByMouse = WithDevices<scrolltest::ScrollTest>;

struct TouchCase {
  const char* pName;
  const char* pPath;
  std::vector<Ev> down, slide, up;
};

TEST_F(ButtonByTouch, ATouchOnTheButtonPressesAndClicksIt) {
  // The button is at 20..35 x 0..10 of a window at 10, 10: screen 35, 15 is
  // its point 25, 5, and 51, 15 lies outside it.
  const TouchCase cases[] = {
      {"multi-touch panel",
       kMultiTouch,
       {{EV_ABS, ABS_MT_TRACKING_ID, 9},
        {EV_ABS, ABS_MT_POSITION_X, 350},
        {EV_ABS, ABS_MT_POSITION_Y, 150},
        {EV_KEY, BTN_TOUCH, 1}},
       {{EV_ABS, ABS_MT_POSITION_X, 510}},
       {{EV_ABS, ABS_MT_TRACKING_ID, -1}, {EV_KEY, BTN_TOUCH, 0}}},
      {"resistive panel",
       kResistive,
       {{EV_KEY, BTN_TOUCH, 1},
        {EV_ABS, ABS_X, 550},
        {EV_ABS, ABS_Y, 350},
        {EV_ABS, ABS_PRESSURE, 60}},
       {{EV_ABS, ABS_X, 710}},
       {{EV_KEY, BTN_TOUCH, 0}, {EV_ABS, ABS_PRESSURE, 0}}},
  };
  const COLORREF kUp = RGB(255, 0, 0), kPressed = RGB(0, 255, 0), kOutside = RGB(255, 255, 0);
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.pName);
    CQimbaButton* pBtn = Button(u"style='up' down.style='down' focus.style='focus'");
    ASSERT_NE(nullptr, pBtn);
    Report(c.pPath, c.down);
    EXPECT_EQ(BTN_STATE_DOWN, pBtn->GetBtnState());
    EXPECT_EQ(Stored(kPressed), Painted(25, 5));
    // Out of the button and back: the look follows, the press holds.
    Report(c.pPath, c.slide);
    EXPECT_EQ(BTN_STATE_OUTSIDE, pBtn->GetBtnState());
    EXPECT_EQ(Stored(kOutside), Painted(25, 5));
    Report(c.pPath, c.down);
    Report(c.pPath, c.up);
    EXPECT_EQ(BTN_STATE_NORMAL, pBtn->GetBtnState());
    EXPECT_EQ(Stored(kUp), Painted(25, 5));
    EXPECT_EQ((Events{"click btn"}), g_events);
    g_events.clear();
    m_pWnd->GetLayerCtrl()->DeleteLayer(pBtn);
    m_pWnd->GetLayerCtrl()->ReBuildDrawList();
    m_pWnd->GetLayerCtrl()->ReBuildInputList();
  }
}

TEST_F(ThumbByMouse, TheMouseDragsTheThumbWithItsLeftButton) {
  BuildVertical(u"", u"", u"style='t' drag.style='td'");
  // The pointer starts mid-screen (60, 40); the thumb's point 32, 12 is at
  // screen 42, 22.
  Report(kMouse, {{EV_REL, REL_X, -18}, {EV_REL, REL_Y, -18}});
  Report(kMouse, {{EV_KEY, BTN_LEFT, 1}});
  EXPECT_TRUE(m_pThumb->IsDragging());
  Paint();
  EXPECT_EQ(Stored(RGB(255, 255, 255)), Screen(32, 12));
  qhost::advance_manual_clock(10);
  Report(kMouse, {{EV_REL, REL_X, -2}, {EV_REL, REL_Y, 4}});
  EXPECT_EQ((RECT{30, 14, 40, 19}), WindowRect(m_pThumb));
  Report(kMouse, {{EV_REL, REL_Y, 1}, {EV_KEY, BTN_LEFT, 0}});
  EXPECT_EQ((RECT{30, 15, 40, 20}), WindowRect(m_pThumb));
  EXPECT_EQ((Events{"VTrack vs@10", "VPos vs@10"}), g_events);
  EXPECT_FALSE(m_pThumb->IsDragging());
  Paint();
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(32, 16));
}

TEST_F(ThumbByMouse, KeysReachTheTopmostDialog) {
  SetFocus(m_pWnd->m_hWnd);
  Report(kKeyboard, {{EV_KEY, KEY_Q, 1}});
  Report(kKeyboard, {{EV_KEY, KEY_Q, 2}, {EV_KEY, KEY_Q, 0}});
  EXPECT_EQ((Events{"dlg:keydown(81,0)", "dlg:keydown(81,0)", "dlg:keyup(81,0)"}), g_events);
}

}  // namespace
