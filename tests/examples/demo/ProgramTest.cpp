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
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"
#include "support/SpawnedProgram.h"

namespace demotest {
namespace {

const COLORREF kDayHighlight = RGB(0xFA, 0xB4, 0x28);

// The program's log beside it, its ASCII characters (others as '?').
std::string LogOf(const qtest::ScratchDir& dir) {
  const std::string strBytes = qtest::ReadHostFile(dir.Host("QimbaDemo.qimbalog"));
  std::string strText;
  for (size_t i = 2; i + 1 < strBytes.size(); i += 2) strText += strBytes[i + 1] ? '?' : strBytes[i];
  return strText;
}

class DemoProgramTest : public ::testing::TestWithParam<DemoScreen> {
 protected:
  void SetUp() override {
    const std::string strExe = std::string(QIMBA_BINARY_DIR) + "/examples/QimbaDemo/QimbaDemo";
    m_strExe = m_dir.Host("QimbaDemo");
    ASSERT_TRUE(qtest::CopyHostFile(strExe, m_strExe));
    const std::string strSource = QIMBA_SOURCE_DIR;
    for (const char* pWnd : {"wnd", "wnd-800x480"})
      ASSERT_EQ(0, symlink((strSource + "/examples/QimbaDemo/" + pWnd).c_str(), m_dir.Host(pWnd).c_str()));
    ASSERT_EQ(0, symlink((strSource + "/examples/skins").c_str(), m_dir.Host("skins").c_str()));
    const DemoScreen& screen = GetParam();
    const std::string strXml = "<qimba width=\"" + std::to_string(screen.nWidth) + "\" height=\"" +
                               std::to_string(screen.nHeight) + "\" bitspixel=\"" + std::to_string(screen.nDepth) + "\"/>";
    ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("qimba.xml"), qtest::Utf16Bytes(qtest::U16(strXml))));
    // The display's own depth is the other one: qimba.xml decides.
    m_strDisplay = m_dir.Host("display");
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(m_strDisplay, screen.nWidth, screen.nHeight,
                                              32 == screen.nDepth ? 16 : 32, strError))
        << strError;
    m_pDisplay = qhost::open_display(("virtual:" + m_strDisplay).c_str(), nullptr, strError);
    ASSERT_NE(nullptr, m_pDisplay) << strError;
  }

  void Push(qhost::display_input_type eType, int x, int y, UINT nKey = 0) {
    qhost::display_input_event ev = {(uint32_t)eType, x, y, nKey, 0, 0};
    ASSERT_TRUE(m_pDisplay->push_input(ev));
  }
  // A tap at a point of the 480 x 272 layout.
  void Tap(int x, int y) {
    const POINT pt = ScalePt(x, y, GetParam().nWidth, GetParam().nHeight);
    Push(qhost::display_input_touch_down, pt.x, pt.y);
    Push(qhost::display_input_touch_up, pt.x, pt.y);
  }
  RECT Scaled(int x, int y, int cx, int cy) { return ScaleRect(x, y, cx, cy, GetParam().nWidth, GetParam().nHeight); }
  void Key(UINT nKey) {
    Push(qhost::display_input_key_down, 0, 0, nKey);
    Push(qhost::display_input_key_up, 0, 0, nKey);
  }

  // The display's pixel as a colour (the display keeps the depth it was made with).
  COLORREF Pixel(int x, int y) {
    const uint8_t* p = m_pDisplay->pixels() + y * m_pDisplay->stride() + x * (m_pDisplay->bits_per_pixel() / 8);
    if (16 == m_pDisplay->bits_per_pixel()) return Expand565(p[0] | p[1] << 8);
    return RGB(p[2], p[1], p[0]);
  }

  // Starts the program on its display; TRUE once it has painted, so that it
  // runs its message loop.
  bool StartAndWaitForPaint() {
    const uint32_t nFrames = m_pDisplay->frame_counter();
    return m_program.Start(m_strExe, {{"QIMBA_DISPLAY", "virtual:" + m_strDisplay}}) &&
           m_program.WaitForFrame(*m_pDisplay, nFrames);
  }

  std::string LogText() const { return LogOf(m_dir); }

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
  Key(VK_ESCAPE);
  EXPECT_EQ(0, m_program.Wait());
  const DemoScreen& screen = GetParam();
  const int nShown = m_pDisplay->bits_per_pixel();
  // The skin of the qimba.xml depth, stretched to the screen, at the display's depth.
  const std::string strDay = 32 == screen.nDepth ? "day32" : "day";
  for (int y : {5, 100, screen.nHeight - 1}) {
    const COLORREF crBg = SkinPixel(strDay, "bg.bmp", 2, y * 272 / screen.nHeight, screen.nDepth);
    EXPECT_TRUE(Near(Stored(crBg, nShown), Pixel(2, y), 480 == screen.nWidth ? 0 : 8)) << y;
    EXPECT_EQ(Pixel(2, y), Pixel(screen.nWidth - 10, y)) << y;
  }
  // The level bar and the thumb show 15 of 36.
  const RECT rcLevel = Scaled(220, 166, 200, 20);
  const int nFilled = (rcLevel.right - rcLevel.left) * 15 / 36;
  EXPECT_EQ(Stored(Stored(kDayHighlight, screen.nDepth), nShown), Pixel(rcLevel.left + nFilled - 1, rcLevel.top + 5));
  EXPECT_NE(Pixel(rcLevel.left + nFilled - 1, rcLevel.top + 5), Pixel(rcLevel.left + nFilled, rcLevel.top + 5));
  const RECT rcPage = Scaled(440, 84, 24, 132), rcThumb = Scaled(440, 84, 24, 24);
  const int nThumb = rcThumb.bottom - rcThumb.top;
  const int nTop = rcPage.top + (rcPage.bottom - rcPage.top - nThumb) * 15 / 36;
  const int x = (rcPage.left + rcPage.right) / 2;
  EXPECT_NE(Pixel(x, nTop - 1), Pixel(x, nTop));
  EXPECT_EQ(Pixel(x, nTop), Pixel(x, nTop + nThumb - 1));
  EXPECT_NE(Pixel(x, nTop + nThumb - 1), Pixel(x, nTop + nThumb));
  EXPECT_EQ(std::string::npos, LogText().find("error: ")) << LogText();
}

TEST_P(DemoProgramTest, EndsCleanlyOnSigtermAndSigint) {
  for (int nSignal : {SIGTERM, SIGINT}) {
    ASSERT_TRUE(StartAndWaitForPaint()) << nSignal;
    ASSERT_TRUE(m_program.Signal(nSignal));
    EXPECT_EQ(0, m_program.Wait()) << "ended by signal " << nSignal << ", not by its loop";
  }
  EXPECT_EQ(std::string::npos, LogText().find("error: ")) << LogText();
}

TEST(DemoProgram, WithoutItsDialogFilesEndsWithALogLine) {
  qtest::ScratchDir dir;
  const std::string strExe = dir.Host("QimbaDemo");
  ASSERT_TRUE(qtest::CopyHostFile(std::string(QIMBA_BINARY_DIR) + "/examples/QimbaDemo/QimbaDemo", strExe));
  ASSERT_EQ(0, symlink((std::string(QIMBA_SOURCE_DIR) + "/examples/skins").c_str(), dir.Host("skins").c_str()));
  qtest::ProgramResult result = qtest::RunProgram(strExe, {}, {{"QIMBA_DISPLAY", "memory"}});
  EXPECT_EQ(1, result.nExitCode);
  const std::string strLog = LogOf(dir);
  EXPECT_NE(std::string::npos, strLog.find("CDemoWnd::OnInitDialog, can not show the dialog CDemoHomeDlg")) << strLog;
}

TEST(DemoProgram, RefusesArgumentsWithItsUsage) {
  qtest::ProgramResult result =
      qtest::RunProgram(std::string(QIMBA_BINARY_DIR) + "/examples/QimbaDemo/QimbaDemo", {"--help"}, {{"QIMBA_DISPLAY", "memory"}});
  EXPECT_EQ(2, result.nExitCode);
  EXPECT_NE(std::string::npos, result.strErrors.find("usage: QimbaDemo"));
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoProgramTest,
                         ::testing::Values(DemoScreen{480, 272, 16}, DemoScreen{480, 272, 32}, DemoScreen{800, 480, 16},
                                           DemoScreen{800, 480, 32}),
                         ScreenName);

}  // namespace
}  // namespace demotest
