// A layered window on turned panels of the fake kernel: the panel shows the
// framework's frame exactly, and a touch on the panel reaches the layer
// drawn under the finger. Input devices are found by the default scan.
#include <cstdlib>

#include "support/LayeredWndFixture.h"
#include "host/devices/DeviceTestSupport.h"
#include "qhost/input_devices.h"
#include "support/FakeKernel.h"

namespace {

using qtest::Ev;

// One panel and how it is turned. The panel size is the one before turning, so the cases at 90 and
// 270 degrees give 80 x 120 and the others 120 x 80.
struct PanelCase {
  const char* pName;
  const char* pDisplay;
  const char* pRotate;
  int nBits;
  int nPanelWidth, nPanelHeight;  // the frame is 120 x 80 once turned
};

// googletest finds this by argument lookup and prints the case's name in failures in place of the
// struct's raw bytes.
void PrintTo(const PanelCase& c, std::ostream* pOut) {
  *pOut << c.pName;
}

// Sets up the fake devices in the constructor, because googletest calls the base's SetUp only
// after it and the window must find the display already chosen. The teardown runs the other way:
// first the window, then the devices and the display, while the fake kernel, a member, still
// exists.
class RotatedPanel : public layeredwnd::LayeredWndTest,
                     public ::testing::WithParamInterface<PanelCase> {
 protected:
  RotatedPanel() : m_rotate("QIMBA_DISPLAY_ROTATE", GetParam().pRotate) {
    const PanelCase& c = GetParam();
    // Only the prefix is compared, so a name that also carries a mode, like the one ending in
    // 120x80x16, takes this branch too.
    if (std::string(c.pDisplay).compare(0, 4, "drm:") == 0) {
      qtest::DrmCard s;
      qtest::DrmConnector k;
      k.modes = {qtest::DrmMode(c.nPanelWidth, c.nPanelHeight, true)};
      s.connectors = {k};
      m_kernel.AddDrm("/dev/dri/card0", s);
    } else {
      // The last argument is the row length in bytes with 16 bytes of padding: 80 pixels of 16
      // bits give 160 + 16 = 176. Code that took the width for the row length would show a skewed
      // picture. Mismatches repeats this formula, so change both together.
      m_kernel.AddFbdev("/dev/fb0", devicetest::Fb(c.nPanelWidth, c.nPanelHeight, c.nBits, false,
                                                   c.nPanelWidth * c.nBits / 8 + 16));
    }
    // Ten units a panel pixel.
    m_kernel.AddEvdev("/dev/input/event0",
                      {"panel",
                       {BTN_TOUCH},
                       {},
                       {{ABS_MT_SLOT, qtest::AbsAxis(0, 4)},
                        {ABS_MT_TRACKING_ID, qtest::AbsAxis(0, 65535)},
                        {ABS_MT_POSITION_X, qtest::AbsAxis(0, (c.nPanelWidth - 1) * 10)},
                        {ABS_MT_POSITION_Y, qtest::AbsAxis(0, (c.nPanelHeight - 1) * 10)}},
                       {INPUT_PROP_DIRECT}});
    // A device list left in the environment would take the place of the scan.
    unsetenv("QIMBA_INPUT");
    qhost::reset_input_devices();
    // The variable has to be set before the reset, so that the next use of the display opens this
    // one.
    setenv("QIMBA_DISPLAY", c.pDisplay, 1);
    qhost::reset_current_display();
  }
  void TearDown() override {
    LayeredWndTest::TearDown();
    qhost::reset_input_devices();
    qhost::reset_current_display();
  }

  // Counts the pixels in which the panel's memory differs from the framework's frame, taking the
  // rotation into account. For drm the fake kernel supplies the row length; for fbdev it is
  // computed here.
  int Mismatches() {
    std::shared_ptr<qhost::display> p = qhost::current_display();
    const uint8_t* pPanel;
    uint32_t nPitch = 0;
    if (p->device() == qhost::display_device::drm) {
      pPanel = m_kernel.DrmShown("/dev/dri/card0", nPitch);
    } else {
      pPanel = m_kernel.FbShown("/dev/fb0");
      nPitch = (uint32_t)(GetParam().nPanelWidth * GetParam().nBits / 8 + 16);
    }
    return devicetest::FrameMismatches(p->pixels(), p->stride(), pPanel, nPitch, p->rotation(),
                                       false, p->width(), p->height(), p->bits_per_pixel());
  }

  devicetest::ScopedEnv m_rotate;
  qtest::FakeKernel m_kernel;
};

TEST_P(RotatedPanel, ShowsTheFrameAndTakesTouchesWhereItIsDrawn) {
  std::shared_ptr<qhost::display> p = qhost::current_display();
  ASSERT_NE(nullptr, p);
  // The size is that of the turned frame, so it is the same for all the panels.
  EXPECT_EQ(120, p->width());
  EXPECT_EQ(80, p->height());
  EXPECT_EQ(GetParam().nBits, p->bits_per_pixel());
  InvalidateRect(m_pWnd->m_hWnd, NULL, TRUE);
  UpdateWindow(m_pWnd->m_hWnd);
  EXPECT_EQ(RGB(255, 0, 0), Screen(7, 7));
  EXPECT_EQ(0, Mismatches());
  // Layer "a" alone covers screen 15..20; the finger on screen point 17, 17 is on
  // the panel where that point is shown.
  int px, py;
  // Turned by 180 degrees, for example, screen point 17,17 is shown at panel point 102,62 and goes
  // out as 1020,620 in device units.
  devicetest::PanelOf(p->rotation(), 120, 80, 17, 17, px, py);
  // The touch and the lift each end with their own SYN_REPORT, which keeps them two separate
  // reports. A tracking id of -1 ends the contact.
  m_kernel.Feed("/dev/input/event0",
                qtest::Events({{EV_ABS, ABS_MT_TRACKING_ID, 1},
                               {EV_ABS, ABS_MT_POSITION_X, px * 10},
                               {EV_ABS, ABS_MT_POSITION_Y, py * 10},
                               {EV_SYN, SYN_REPORT, 0},
                               {EV_ABS, ABS_MT_TRACKING_ID, -1},
                               {EV_SYN, SYN_REPORT, 0}}));
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a:down(7,7)", "a:up(7,7)"}), layeredwnd::g_events);
  EXPECT_EQ(0, Mismatches());
}

// Covers both kinds of display, both depths and all four turns. The names go into the test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Panels, RotatedPanel,
    ::testing::Values(PanelCase{"fbdev16_turned90", "fbdev:/dev/fb0", "90", 16, 80, 120},
                      PanelCase{"fbdev32_turned270", "fbdev:/dev/fb0", "270", 32, 80, 120},
                      PanelCase{"drm32_turned180", "drm:/dev/dri/card0", "180", 32, 120, 80},
                      PanelCase{"drm16_upright", "drm:/dev/dri/card0:120x80x16", "0", 16, 120, 80}),
    [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.pName); });

}  // namespace
