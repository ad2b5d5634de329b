// QimbaDemo as a program: beside it its wnd/ and skins/ folders and a
// qimba.xml that picks the depth, on a virtual display of its own, reading
// taps and keys from the display's queue; Escape or SIGTERM end it cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "DemoTourFixture.h"
#include "qhost/display.h"
#include "support/Program.h"
#include "support/ScratchDir.h"
#include "support/SpawnedProgram.h"

namespace demotest {
namespace {

const COLORREF kDayHighlight = RGB(0xFA, 0xB4, 0x28);

class DemoProgramTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    const std::string strExe = std::string(QIMBA_BINARY_DIR) + "/examples/QimbaDemo/QimbaDemo";
    m_strExe = m_dir.Host("QimbaDemo");
    ASSERT_TRUE(qtest::CopyHostFile(strExe, m_strExe));
    const std::string strSource = QIMBA_SOURCE_DIR;
    ASSERT_EQ(0, symlink((strSource + "/examples/QimbaDemo/wnd").c_str(), m_dir.Host("wnd").c_str()));
    ASSERT_EQ(0, symlink((strSource + "/examples/skins").c_str(), m_dir.Host("skins").c_str()));
    const std::string strDepth = std::to_string(GetParam());
    ASSERT_TRUE(qtest::WriteHostFile(
        m_dir.Host("qimba.xml"),
        qtest::Utf16FileBytes(u"<qimba width=\"480\" height=\"272\" bitspixel=\"" +
                              std::u16string(strDepth.begin(), strDepth.end()) + u"\"/>")));
    // The display's own depth is the other one: qimba.xml decides.
    m_strDisplay = m_dir.Host("display");
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(m_strDisplay, 480, 272, 32 == GetParam() ? 16 : 32, strError))
        << strError;
    m_pDisplay = qhost::open_display(("virtual:" + m_strDisplay).c_str(), nullptr, strError);
    ASSERT_NE(nullptr, m_pDisplay) << strError;
  }

  void Push(qhost::display_input_type eType, int x, int y, UINT nKey = 0) {
    qhost::display_input_event ev = {(uint32_t)eType, x, y, nKey, 0, 0};
    ASSERT_TRUE(m_pDisplay->push_input(ev));
  }
  void Tap(int x, int y) {
    Push(qhost::display_input_touch_down, x, y);
    Push(qhost::display_input_touch_up, x, y);
  }
  void Key(UINT nKey) {
    Push(qhost::display_input_key_down, 0, 0, nKey);
    Push(qhost::display_input_key_up, 0, 0, nKey);
  }

  // The display's pixel as a colour (the display keeps the depth it was made with).
  COLORREF Pixel(int x, int y) {
    const uint8_t* p = m_pDisplay->pixels() + y * m_pDisplay->stride() + x * (m_pDisplay->bits_per_pixel() / 8);
    if (16 == m_pDisplay->bits_per_pixel()) {
      const unsigned v = p[0] | p[1] << 8;
      const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
      return RGB(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
    }
    return RGB(p[2], p[1], p[0]);
  }

  // Starts the program on its display; TRUE once it has painted, so that it
  // runs its message loop.
  bool StartAndWaitForPaint() {
    const uint32_t nFrames = m_pDisplay->frame_counter();
    return m_program.Start(m_strExe, {{"QIMBA_DISPLAY", "virtual:" + m_strDisplay}}) &&
           m_program.WaitForFrame(*m_pDisplay, nFrames);
  }

  std::string LogText() const {
    const std::string strBytes = qtest::ReadHostFile(m_dir.Host("QimbaDemo.qimbalog"));
    std::string strText;
    for (size_t i = 2; i + 1 < strBytes.size(); i += 2) strText += strBytes[i + 1] ? '?' : strBytes[i];
    return strText;
  }

  qtest::ScratchDir m_dir;
  std::string m_strExe;
  std::string m_strDisplay;
  std::shared_ptr<qhost::display> m_pDisplay;
  qtest::SpawnedProgram m_program;
};

TEST_P(DemoProgramTest, RunsTheTapsAndKeysOfTheDisplayQueueUntilEscape) {
  for (int i = 0; i < 3; ++i) Tap(452, 228);  // the scroll bar's down arrow: 12 -> 15
  ASSERT_TRUE(StartAndWaitForPaint());
  // The first paint comes once the queued taps are handled.
  const std::string strDay = 32 == GetParam() ? "day32" : "day";
  const COLORREF crBg = SkinPixel(strDay, "bg.bmp", 300, 255, GetParam());
  Key(VK_ESCAPE);
  EXPECT_EQ(0, m_program.Wait());
  // The skin of the qimba.xml depth, shown at the display's.
  EXPECT_EQ(Stored(crBg, m_pDisplay->bits_per_pixel()), Pixel(300, 255));
  // The level bar and the thumb show 15 of 36.
  EXPECT_EQ(Stored(Stored(kDayHighlight, GetParam()), m_pDisplay->bits_per_pixel()), Pixel(220 + 83 - 1, 176));
  EXPECT_NE(Pixel(220 + 83 - 1, 176), Pixel(220 + 84, 176));
  EXPECT_NE(Pixel(452, 84 + 45 - 1), Pixel(452, 84 + 45));
  EXPECT_EQ(Pixel(452, 84 + 45), Pixel(452, 84 + 45 + 23));
  EXPECT_EQ(std::string::npos, LogText().find("error: ")) << LogText();
}

TEST_P(DemoProgramTest, EndsCleanlyOnSigterm) {
  ASSERT_TRUE(StartAndWaitForPaint());
  ASSERT_TRUE(m_program.Signal(SIGTERM));
  EXPECT_EQ(0, m_program.Wait());
  EXPECT_EQ(std::string::npos, LogText().find("error: ")) << LogText();
}

TEST(DemoProgram, RefusesArgumentsWithItsUsage) {
  qtest::ProgramResult result =
      qtest::RunProgram(std::string(QIMBA_BINARY_DIR) + "/examples/QimbaDemo/QimbaDemo", {"--help"}, {{"QIMBA_DISPLAY", "memory"}});
  EXPECT_EQ(2, result.nExitCode);
  EXPECT_NE(std::string::npos, result.strErrors.find("usage: QimbaDemo"));
}

INSTANTIATE_TEST_SUITE_P(Depths, DemoProgramTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace demotest
