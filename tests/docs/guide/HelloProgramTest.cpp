// The guide's first application runs as the guide says: its two files in
// wnd/ beside it, the sample skins in skins/, on a virtual display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "qhost/display.h"
#include "support/Program.h"
#include "support/ScratchDir.h"
#include "support/SpawnedProgram.h"

namespace {

// Gives the raw 16-bit value, low byte first, not an RGB colour, so results are only good for
// comparing with each other. The stride counts bytes, and a pixel takes two.
COLORREF Pixel565(const qhost::display& d, int x, int y) {
  const uint8_t* p = d.pixels() + y * d.stride() + x * 2;
  return (COLORREF)(p[0] | p[1] << 8);
}

TEST(GuideHello, ShowsItsDialogAndEndsOnItsButton) {
  qtest::ScratchDir dir;
  const std::string strExe = dir.Host("hello");
  ASSERT_TRUE(qtest::CopyHostFile(GUIDE_HELLO_EXE, strExe));
  const std::string strSource = QIMBA_SOURCE_DIR;
  // Links stand in for copies, so the program runs with the very files in the source tree.
  ASSERT_EQ(0, symlink((strSource + "/docs/guide/hello").c_str(), dir.Host("wnd").c_str()));
  ASSERT_EQ(0, symlink((strSource + "/examples/skins").c_str(), dir.Host("skins").c_str()));
  std::string strError;
  const std::string strDisplay = dir.Host("display");
  ASSERT_TRUE(qhost::create_virtual_display(strDisplay, 480, 272, 16, strError)) << strError;
  std::shared_ptr<qhost::display> pDisplay = qhost::open_display(("virtual:" + strDisplay).c_str(), nullptr, strError);
  ASSERT_NE(nullptr, pDisplay) << strError;

  qtest::SpawnedProgram program;
  // Read before the program starts; a first frame painted before the counter was read would
  // otherwise be missed.
  const uint32_t nFrames = pDisplay->frame_counter();
  ASSERT_TRUE(program.Start(strExe, {{"QIMBA_DISPLAY", "virtual:" + strDisplay}}));
  ASSERT_TRUE(program.WaitForFrame(*pDisplay, nFrames)) << "it ended before it painted";
  // The background's gradient runs down; the title is drawn over it.
  EXPECT_EQ(Pixel565(*pDisplay, 5, 5), Pixel565(*pDisplay, 470, 5));
  EXPECT_NE(Pixel565(*pDisplay, 5, 5), Pixel565(*pDisplay, 5, 265));
  int nText = 0;
  // The gradient does not change along a row, so one pixel at the left edge gives the background
  // for all 180 columns, and each that differs belongs to the title.
  for (int x = 150; x < 330; ++x)
    if (Pixel565(*pDisplay, x, 60) != Pixel565(*pDisplay, 5, 60)) ++nText;
  EXPECT_GT(nText, 10);
  qhost::display_input_event down = {qhost::display_input_touch_down, 240, 180, 0, 0, 0};
  qhost::display_input_event up = {qhost::display_input_touch_up, 240, 180, 0, 0, 0};
  ASSERT_TRUE(pDisplay->push_input(down));
  ASSERT_TRUE(pDisplay->push_input(up));
  EXPECT_EQ(0, program.Wait());
  // Two bytes leave room for a UTF-16 byte-order mark, but not for a line with its end.
  const std::string strLog = qtest::ReadHostFile(dir.Host("hello.qimbalog"));
  EXPECT_LE(strLog.size(), 2u) << "the log holds lines";
}

}  // namespace
