// DRM/KMS cards on the fake kernel: the connector and mode chosen, dumb
// buffers shown by page flips, and the mode from before put back.
#include <signal.h>

#include <gtest/gtest.h>

#include "DeviceTestSupport.h"

namespace {

using devicetest::DrawPattern;
using devicetest::PanelMismatches;
using devicetest::ScopedEnv;
using qtest::DrmMode;

const char* const kCard = "/dev/dri/card0";

// The card most tests start from. The flagged mode, 64x48, is neither the first nor the largest,
// so a display of that size proves that the flag decided. The mode in previous is the one that has
// to return when the display closes.
qtest::DrmCard OneConnector() {
  qtest::DrmCard s;
  qtest::DrmConnector c;
  c.modes = {DrmMode(80, 60, false), DrmMode(64, 48, true), DrmMode(32, 24, false)};
  s.connectors = {c};
  s.previous = DrmMode(80, 60, false);
  return s;
}

using Calls = std::vector<std::string>;

TEST(Drm, ShowsThePreferredModeByPageFlipsAndRestoresTheOldOne) {
  qtest::FakeKernel k;
  k.AddDrm(kCard, OneConnector());
  {
    // The display lives in an inner block because the calls made on closing are checked after it.
    // p shares ownership and so has to end there too.
    displaytest::ScopedDisplay display("drm:/dev/dri/card0", nullptr);
    std::shared_ptr<qhost::display> p = qhost::current_display();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(qhost::display_device::drm, p->device());
    EXPECT_EQ("drm:/dev/dri/card0", p->name());
    EXPECT_EQ(64, p->width());
    EXPECT_EQ(48, p->height());
    EXPECT_EQ(32, p->bits_per_pixel());
    // Both buffers are registered before the mode is set, and 50 is the one on screen at first.
    EXPECT_EQ((Calls{"ADDFB fb=50 32/24", "ADDFB fb=51 32/24", "SETCRTC fb=50 64x48"}), k.Calls());
    k.ClearCalls();
    DrawPattern(64, 48, 32);
    DrawPattern(64, 48, 32);
    // With 50 on screen the first pattern goes into 51 and the second back into 50. One flip for
    // each BitBlt also shows that a whole blit is presented at once.
    EXPECT_EQ((Calls{"PAGE_FLIP fb=51", "PAGE_FLIP fb=50"}), k.Calls());
    uint32_t nPitch = 0;
    const uint8_t* pShown = k.DrmShown(kCard, nPitch);
    ASSERT_NE(nullptr, pShown);
    // 64 pixels of 4 bytes, with no padding.
    EXPECT_EQ(256u, nPitch);
    EXPECT_EQ(0, PanelMismatches(pShown, nPitch, 0, false, 64, 48, 32));
    // Small writes: each buffer takes what changed since it was last shown.
    for (int i = 0; i < 3; ++i) {
      devicetest::DrawSmallFills();
      pShown = k.DrmShown(kCard, nPitch);
      // The fills have overwritten parts of the pattern, so the panel is compared with the
      // display's own frame and no longer with PatternPixel.
      EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), pShown, nPitch, 0,
                                               false, 64, 48, 32));
    }
    k.ClearCalls();
  }
  // The old framebuffer goes back on screen before 50 and 51 are removed, because removing a
  // framebuffer that is being shown would switch the output off.
  EXPECT_EQ((Calls{"SETCRTC fb=7 80x60", "RMFB 50", "RMFB 51"}), k.Calls());
  EXPECT_EQ(7u, k.DrmShownFb(kCard));
  EXPECT_EQ(0u, k.OpenDescriptors());
}

// A display specification with the results expected of it. The frame size is what GDI draws on,
// after turning, while pSetCrtc holds the mode of the panel itself: turned by 90, the 64x48 mode
// gives a frame of 48x64.
struct ModeCase {
  const char* pName;
  const char* pSpec;
  const char* pRotate;
  int nFrameWidth, nFrameHeight, nBits;
  const char* pAddFb;
  const char* pSetCrtc;
};

TEST(Drm, TakesTheModeDepthAndRotationAsked) {
  const ModeCase cases[] = {
      {"size asked", "drm:/dev/dri/card0:80x60", "", 80, 60, 32, "ADDFB fb=50 32/24",
       "SETCRTC fb=50 80x60"},
      {"565", "drm:/dev/dri/card0:32x24x16", "", 32, 24, 16, "ADDFB fb=50 16/16",
       "SETCRTC fb=50 32x24"},
      {"turned 90", "drm:/dev/dri/card0", "90", 48, 64, 32, "ADDFB fb=50 32/24",
       "SETCRTC fb=50 64x48"},
      {"565 turned 270", "drm:/dev/dri/card0:80x60x16", "270", 60, 80, 16, "ADDFB fb=50 16/16",
       "SETCRTC fb=50 80x60"},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.pName);
    qtest::FakeKernel k;
    k.AddDrm(kCard, OneConnector());
    // The rotation is read from the environment, so it has to be set before the display opens.
    ScopedEnv rotate("QIMBA_DISPLAY_ROTATE", c.pRotate);
    displaytest::ScopedDisplay display(c.pSpec, nullptr);
    std::shared_ptr<qhost::display> p = qhost::current_display();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.nFrameWidth, p->width());
    EXPECT_EQ(c.nFrameHeight, p->height());
    EXPECT_EQ(c.nBits, p->bits_per_pixel());
    // Two ADDFB calls and one SETCRTC, which is why the mode is looked up at index 2. The
    // assertion also protects the indexing below.
    ASSERT_EQ(3u, k.Calls().size());
    EXPECT_EQ(c.pAddFb, k.Calls()[0]);
    EXPECT_EQ(c.pSetCrtc, k.Calls()[2]);
    DrawPattern(c.nFrameWidth, c.nFrameHeight, c.nBits);
    uint32_t nPitch = 0;
    const uint8_t* pShown = k.DrmShown(kCard, nPitch);
    ASSERT_NE(nullptr, pShown);
    // In the case turned by 90, frame pixel (0, 0) is looked for at panel pixel (63, 0), since
    // PanelOf computes h - 1 - y with a frame height of 64.
    EXPECT_EQ(0, PanelMismatches(pShown, nPitch, p->rotation(), false, c.nFrameWidth,
                                 c.nFrameHeight, c.nBits));
    devicetest::DrawSmallFills();
    pShown = k.DrmShown(kCard, nPitch);
    EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), pShown, nPitch,
                                             p->rotation(), false, c.nFrameWidth,
                                             c.nFrameHeight, c.nBits));
    // Keeps the next case from meeting this display. p still holds it until the end of the pass,
    // and k, declared earlier, outlives both.
    qhost::reset_current_display();
  }
}

TEST(Drm, UsesTheFirstConnectedConnector) {
  qtest::FakeKernel k;
  qtest::DrmCard s = OneConnector();
  qtest::DrmConnector off;
  off.bConnected = false;
  off.modes = {DrmMode(1024, 768, true)};
  // The unplugged connector comes first and has a flagged mode of its own, so a width of 64 proves
  // that it was skipped.
  s.connectors.insert(s.connectors.begin(), off);
  k.AddDrm(kCard, s);
  displaytest::ScopedDisplay display("drm:/dev/dri/card0", nullptr);
  std::shared_ptr<qhost::display> p = qhost::current_display();
  ASSERT_NE(nullptr, p);
  EXPECT_EQ(64, p->width());
}

TEST(Drm, CardsThatCannotFlipAreDrawnInPlace) {
  qtest::FakeKernel k;
  qtest::DrmCard s = OneConnector();
  s.bFlips = false;
  k.AddDrm(kCard, s);
  displaytest::ScopedDisplay display("drm:/dev/dri/card0:32x24", nullptr);
  ASSERT_NE(nullptr, qhost::current_display());
  DrawPattern(32, 24, 32);
  devicetest::DrawSmallFills();
  uint32_t nPitch = 0;
  const uint8_t* pShown = k.DrmShown(kCard, nPitch);
  // Still the buffer set when the display opened: without flips, the drawing has to reach the one
  // on screen.
  EXPECT_EQ(50u, k.DrmShownFb(kCard));
  std::shared_ptr<qhost::display> p = qhost::current_display();
  EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), pShown, nPitch, 0, false,
                                           32, 24, 32));
}

TEST(Drm, WritesDuringAPendingFlipWaitForItNotTearingTheScreen) {
  qtest::FakeKernel k;
  qtest::DrmCard s = OneConnector();
  // Flips now stay pending until CompleteFlips is called, so the test decides when they end.
  s.bHoldFlips = true;
  k.AddDrm(kCard, s);
  displaytest::ScopedDisplay display("drm:/dev/dri/card0:32x24", nullptr);
  std::shared_ptr<qhost::display> p = qhost::current_display();
  ASSERT_NE(nullptr, p);
  DrawPattern(32, 24, 32);
  k.ClearCalls();
  // The flip to 51 has not completed, so 50 may still be on screen: the
  // write neither draws into it nor flips.
  devicetest::DrawSmallFills();
  EXPECT_TRUE(k.Calls().empty());
  k.CompleteFlips(kCard);
  // The next write shows both changes.
  HDC hdc = GetDC(NULL);
  // A single pixel is enough to start the next flip. By then buffer 50 must also have received the
  // pattern and the fills, all drawn after it was last brought up to date.
  SetPixel(hdc, 31, 23, RGB(1, 2, 3));
  ReleaseDC(NULL, hdc);
  EXPECT_EQ((Calls{"PAGE_FLIP fb=50"}), k.Calls());
  uint32_t nPitch = 0;
  const uint8_t* pShown = k.DrmShown(kCard, nPitch);
  EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), pShown, nPitch, 0, false,
                                           32, 24, 32));
}

// Opening must fail with a reason for a missing device, for a card or connector that cannot be
// used and for a malformed or unavailable mode. "64x48x24" is refused although the card has a
// 64x48 mode: 16 is accepted as the third number elsewhere, 24 is not.
TEST(Drm, RefusesCardsAndValuesItCannotUse) {
  qtest::DrmCard noDumb = OneConnector();
  noDumb.bDumb = false;
  qtest::DrmCard unplugged = OneConnector();
  unplugged.connectors[0].bConnected = false;
  struct Case {
    const char* pSpec;
    qtest::DrmCard card;
    // Searched for within the error text, so other words may stand around it.
    const char* pMessage;
  } cases[] = {
      {"drm:/dev/dri/card1", OneConnector(), "drm /dev/dri/card1: No such file or directory"},
      {"drm:/dev/dri/card0", noDumb, "drm /dev/dri/card0: the card has no dumb buffers"},
      {"drm:/dev/dri/card0", unplugged, "drm /dev/dri/card0: no connected connector with a mode"},
      {"drm:/dev/dri/card0:100x100", OneConnector(),
       "drm /dev/dri/card0: connector 60 has no mode 100x100"},
      {"drm:/dev/dri/card0:64x", OneConnector(), "mode \"64x\" is not WIDTHxHEIGHT"},
      {"drm:/dev/dri/card0:64x48x24", OneConnector(), "mode \"64x48x24\" is not WIDTHxHEIGHT"},
      {"drm:", OneConnector(), "names no display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pSpec);
    qtest::FakeKernel k;
    k.AddDrm(kCard, c.card);
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display(c.pSpec, nullptr, strError));
    EXPECT_NE(std::string::npos, strError.find(c.pMessage)) << strError;
    // Nothing was changed on the card, and nothing is left open.
    EXPECT_EQ(7u, k.DrmShownFb(kCard));
    EXPECT_EQ(0u, k.OpenDescriptors());
  }
}

// A fatal signal runs no destructors, so the mode has to be restored while the signal is handled,
// and the process must still die of that signal. The fake kernel traces its calls to descriptor 2,
// where the death test matches them. A display that fails to open exits with 3, which fails the
// test.
TEST(DrmDeathTest, AFatalSignalPutsTheOldModeBack) {
  // This style starts the test program afresh for the child, so threads already running in the
  // parent do not disturb it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        qtest::FakeKernel k;
        k.AddDrm(kCard, OneConnector());
        std::string strError;
        std::shared_ptr<qhost::display> p =
            qhost::open_display("drm:/dev/dri/card0", nullptr, strError);
        if (!p) std::_Exit(3);
        k.TraceTo(2);
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "fake kernel: SETCRTC fb=7 80x60");
}

// Here only the current display holds the card, and std::exit does not unwind local variables, so
// the restoring has to come from the clean-up at exit. The fake kernel is never deleted, which
// keeps it usable during that clean-up.
TEST(DrmDeathTest, ExitPutsTheOldModeBack) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static qtest::FakeKernel* s_pKernel = new qtest::FakeKernel;
        s_pKernel->AddDrm(kCard, OneConnector());
        setenv("QIMBA_DISPLAY", "drm:/dev/dri/card0", 1);
        qhost::reset_current_display();
        if (!qhost::current_display()) std::_Exit(3);
        s_pKernel->TraceTo(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "fake kernel: SETCRTC fb=7 80x60");
}

}  // namespace
