// Framebuffer devices on the fake kernel: geometries, channel orders,
// rotations and panning, each showing exactly what the framework drew.
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"

namespace {

using devicetest::DrawPattern;
using devicetest::Fb;
using devicetest::PanelMismatches;
using devicetest::ScopedEnv;

const char* const kFb = "/dev/fb0";

// A panel, a rotation and the frame they should lead to. Turning by 90 or 270 exchanges width and
// height, so a 40x30 panel gives a 30x40 frame.
struct FbCase {
  const char* pName;
  qtest::FbdevPanel panel;
  const char* pRotate;
  int nFrameWidth, nFrameHeight;  // what the framework sees
  // In these cases true only for panels that are not turned and have red in the high bits. Long
  // lines alone do not prevent it, as the 32-bit XRGB case shows.
  bool bDirect;                   // drawn straight into the mapping
};

TEST(Fbdev, ShowsTheFrameExactlyInEveryLayout) {
  // Several panels have lines longer than a row: 40 pixels of 16 bits take 80 bytes, so a line of
  // 128 leaves 48 bytes that the drawing has to step over.
  const FbCase cases[] = {
      {"16 RGB tight", Fb(40, 30, 16, false, 80), "0", 40, 30, true},
      {"16 BGR, long lines", Fb(40, 30, 16, true, 128), "0", 40, 30, false},
      {"32 XRGB, long lines", Fb(33, 20, 32, false, 160), "", 33, 20, true},
      {"32 XBGR", Fb(33, 20, 32, true, 132), "0", 33, 20, false},
      {"16 turned 90", Fb(40, 30, 16, false, 96), "90", 30, 40, false},
      {"32 turned 180", Fb(40, 30, 32, false, 160), "180", 40, 30, false},
      {"16 BGR turned 270", Fb(40, 30, 16, true, 80), "270", 30, 40, false},
  };
  for (const FbCase& c : cases) {
    SCOPED_TRACE(c.pName);
    qtest::FakeKernel k;
    k.AddFbdev(kFb, c.panel);
    ScopedEnv rotate("QIMBA_DISPLAY_ROTATE", c.pRotate);
    {
      displaytest::ScopedDisplay display("fbdev:/dev/fb0", nullptr);
      std::shared_ptr<qhost::display> p = qhost::current_display();
      ASSERT_NE(nullptr, p);
      EXPECT_EQ(qhost::display_device::fbdev, p->device());
      EXPECT_EQ(c.nFrameWidth, p->width());
      EXPECT_EQ(c.nFrameHeight, p->height());
      EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.nFrameWidth);
      // Equal addresses mean that GDI draws into the framebuffer memory itself. Otherwise the
      // display keeps a frame of its own, and changes are converted on the way to the panel.
      EXPECT_EQ(c.bDirect, p->pixels() == k.FbMemory(kFb).data());
      const int bpp = (int)c.panel.var.bits_per_pixel;
      DrawPattern(c.nFrameWidth, c.nFrameHeight, bpp);
      // Fb puts red at offset 0 for BGR panels only, so this test of the offset tells the helper
      // whether to swap the channels.
      EXPECT_EQ(0, PanelMismatches(k.FbShown(kFb), c.panel.fix.line_length, p->rotation(),
                                   c.panel.var.red.offset == 0, c.nFrameWidth, c.nFrameHeight,
                                   bpp));
      // No pan, and no wait, without two frames.
      EXPECT_TRUE(k.Calls().empty());
      // Small writes afterwards reach the panel as they are.
      devicetest::DrawSmallFills();
      EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), k.FbShown(kFb),
                                               c.panel.fix.line_length, p->rotation(),
                                               c.panel.var.red.offset == 0, p->width(),
                                               p->height(), bpp));
    }
    // Checked after the block, once the display and p have let go of the device.
    EXPECT_EQ(0u, k.OpenDescriptors());
  }
}

// Memory for two frames lets a new picture be prepared in the half that is not shown. The wait for
// the blank has to come before the pan, so that the switch does not fall in the middle of a
// picture.
TEST(Fbdev, PansBetweenTwoFramesAtTheVerticalBlank) {
  qtest::FakeKernel k;
  k.AddFbdev(kFb, Fb(32, 24, 32, false, 128, 2));
  displaytest::ScopedDisplay display("fbdev:/dev/fb0", nullptr);
  std::shared_ptr<qhost::display> p = qhost::current_display();
  ASSERT_NE(nullptr, p);
  // This layout would be drawn directly with a single frame. With two, the visible half keeps
  // changing, so GDI needs a frame that stays in one place.
  EXPECT_NE(k.FbMemory(kFb).data(), p->pixels());
  DrawPattern(32, 24, 32);
  // Row 24 is the first row of the second half, as each frame has 24 rows.
  EXPECT_EQ((std::vector<std::string>{"VSYNC", "PAN 0,24"}), k.Calls());
  EXPECT_EQ(0, PanelMismatches(k.FbShown(kFb), 128, 0, false, 32, 24, 32));
  k.ClearCalls();
  // The next frame goes into the other half, shown in its turn.
  HDC hdc = GetDC(NULL);
  RECT rc = {0, 0, 32, 24};
  FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH));
  ReleaseDC(NULL, hdc);
  EXPECT_EQ((std::vector<std::string>{"VSYNC", "PAN 0,0"}), k.Calls());
  // The mask drops the unused top byte of the pixel.
  EXPECT_EQ(0xFFFFFFu, *reinterpret_cast<const uint32_t*>(k.FbShown(kFb)) & 0xFFFFFF);
  // Each half takes what changed since it was last shown.
  for (int i = 0; i < 3; ++i) {
    devicetest::DrawSmallFills();
    EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), k.FbShown(kFb), 128, 0,
                                             false, 32, 24, 32));
  }
}

TEST(Fbdev, DriversWithoutVsyncAreAskedOnce) {
  qtest::FakeKernel k;
  qtest::FbdevPanel panel = Fb(16, 8, 16, false, 32, 2);
  panel.bVsync = false;
  k.AddFbdev(kFb, panel);
  displaytest::ScopedDisplay display("fbdev:/dev/fb0", nullptr);
  ASSERT_NE(nullptr, qhost::current_display());
  DrawPattern(16, 8, 16);
  DrawPattern(16, 8, 16);
  // No wait is on record, yet panning carries on without it: row 8 starts the second half of this
  // 16x8 panel, row 0 the first.
  EXPECT_EQ((std::vector<std::string>{"PAN 0,8", "PAN 0,0"}), k.Calls());
  EXPECT_EQ(0, PanelMismatches(k.FbShown(kFb), 32, 0, false, 16, 8, 16));
}

TEST(Fbdev, ADriverThatRefusesToPanIsDrawnInPlace) {
  qtest::FakeKernel k;
  qtest::FbdevPanel panel = Fb(16, 8, 32, true, 64, 2);
  panel.bPan = false;
  k.AddFbdev(kFb, panel);
  displaytest::ScopedDisplay display("fbdev:/dev/fb0", nullptr);
  std::shared_ptr<qhost::display> p = qhost::current_display();
  ASSERT_NE(nullptr, p);
  DrawPattern(16, 8, 32);
  // As no pan succeeds, the first half stays visible and the pattern has to end up there.
  EXPECT_EQ(0, PanelMismatches(k.FbShown(kFb), 64, 0, true, 16, 8, 32));
  devicetest::DrawSmallFills();
  EXPECT_EQ(0, devicetest::FrameMismatches(p->pixels(), p->stride(), k.FbShown(kFb), 64, 0,
                                           true, 16, 8, 32));
  // One wait for the pattern and all the later fills shows that after a refused pan the display
  // stops trying to switch halves.
  EXPECT_EQ((std::vector<std::string>{"VSYNC"}), k.Calls());
}

TEST(Fbdev, RefusesLayoutsAndGeometriesItCannotShow) {
  qtest::FbdevPanel grey = Fb(16, 8, 16, false, 32);
  // Red stays at bit 11 and green gets 5 bits where the supported 16-bit layout has 6.
  grey.var.green = {5, 5, 0};
  qtest::FbdevPanel eight = Fb(16, 8, 16, false, 32);
  eight.var.bits_per_pixel = 8;
  // A row of 16 pixels at 4 bytes needs 64 bytes, twice the line length given.
  qtest::FbdevPanel shortLines = Fb(16, 8, 32, false, 32);
  qtest::FbdevPanel smallMemory = Fb(16, 8, 16, false, 32);
  // A full frame takes 32 x 8 = 256 bytes.
  smallMemory.fix.smem_len = 100;
  struct Case {
    const char* pName;
    qtest::FbdevPanel panel;
    const char* pMessage;
  } cases[] = {
      {"555 green", grey, "16 bits per pixel in this layout is not supported"},
      {"8 bits", eight, "8 bits per pixel in this layout is not supported"},
      {"lines shorter than a row", shortLines, "inconsistent geometry"},
      {"memory smaller than a frame", smallMemory, "inconsistent geometry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    qtest::FakeKernel k;
    k.AddFbdev(kFb, c.panel);
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display("fbdev:/dev/fb0", nullptr, strError));
    EXPECT_NE(std::string::npos, strError.find("fbdev /dev/fb0: ")) << strError;
    EXPECT_NE(std::string::npos, strError.find(c.pMessage)) << strError;
    // A refusal comes after the device was found, so the failing path has to close whatever it
    // opened.
    EXPECT_EQ(0u, k.OpenDescriptors());
  }
}

TEST(Rotation, RefusesValuesOtherThanTheFourQuarters) {
  qtest::FakeKernel k;
  k.AddFbdev(kFb, Fb(16, 8, 16, false, 32));
  // The whole text has to match: a trailing blank is refused, 360 is not reduced to 0 and -90 is
  // not taken for 270.
  for (const char* pValue : {"45", "-90", "90 ", "360", "ninety"}) {
    ScopedEnv rotate("QIMBA_DISPLAY_ROTATE", pValue);
    std::string strError;
    EXPECT_EQ(nullptr, qhost::open_display("fbdev:/dev/fb0", nullptr, strError));
    EXPECT_EQ(std::string("QIMBA_DISPLAY_ROTATE \"") + pValue + "\" is not 0, 90, 180 or 270",
              strError);
  }
  // The rotation is checked before the device is touched, so a bad value never opens it.
  EXPECT_EQ(0, k.Opens(kFb));
}

}  // namespace
