/*
 * Drives the demo's real window through a list of steps and gives tests the means to inject input
 * and read back the result. SetUp prepares a memory display, the manual clock and the day skin;
 * Tour then creates the window and runs its message loop, in which each tick of the window's timer
 * runs one step. Steps post touches and keys in one tick and usually check pixels, texts or layer
 * positions in a later one, after the loop has handled the input. The window stays reachable
 * through m_pWnd until TearDown deletes it and empties the message queue.
 */
#include "DemoTourFixture.h"

#include <cstdlib>
#include <map>

#include "DemoHomeDlg.h"
#include "DemoPaths.h"
#include "QimbaDlg.h"
#include "QimbaGenericBitmap.h"
#include "QimbaLayerCtrl.h"
#include "QimbaRealWndData.h"
#include "QimbaSetup.h"
#include "inner/MVGVar.h"
#include "inner/MVGlobalData.h"
#include "qhost/display.h"
#include "qhost/hostctl.h"
#include "qhost/inputctl.h"
#include "support/BitmapTestFiles.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"
#include "host/display/DisplayTestSupport.h"

namespace demotest {

namespace {

// Low 16 bits 0: a timer of the window itself, not of a layer.
const UINT_PTR kTourTimer = (UINT_PTR)0xE1 << 16;

std::string Narrow(const WCHAR* p) { return NULL == p ? std::string() : qtest::U8(std::u16string(p)); }

}  // namespace

std::u16string SkinsDir() { return qtest::ToWinPath(std::string(QIMBA_SOURCE_DIR) + "/examples/skins/"); }

std::u16string DemoDir() { return qtest::ToWinPath(std::string(QIMBA_SOURCE_DIR) + "/examples/QimbaDemo/"); }

COLORREF Stored(COLORREF cr, int nBitsPixel) { return displaytest::as_stored(cr, nBitsPixel); }

// Fills the low bits of each channel with its own high bits, so that full stays full: 31 gives 248
// | 7 = 255, and 63 gives 252 | 3 = 255. Zero stays zero.
COLORREF Expand565(unsigned nPixel) {
  const unsigned r = nPixel >> 11, g = (nPixel >> 5) & 63, b = nPixel & 31;
  return RGB(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

// The usual width is left out: 480 x 272 at 16 bits is "16bpp", 800 x 480 at 32 bits
// "800x480x32bpp". Only letters and digits occur, as googletest asks of parameter names.
std::string ScreenName(const ::testing::TestParamInfo<DemoScreen>& info) {
  const DemoScreen& s = info.param;
  return (480 == s.nWidth ? std::string() : std::to_string(s.nWidth) + "x" + std::to_string(s.nHeight) + "x") +
         std::to_string(s.nDepth) + "bpp";
}

// Rounds to the nearest pixel by adding half the divisor: x = 100 on a screen 800 wide is (160000
// + 480) / 960 = 167. At 480 x 272 each point maps to itself. Division cuts towards zero, so this
// holds for coordinates from 0 up.
POINT ScalePt(int x, int y, int cx, int cy) { return POINT{(x * cx * 2 + 480) / (480 * 2), (y * cy * 2 + 272) / (272 * 2)}; }

RECT ScaleRect(int x, int y, int nWidth, int nHeight, int cx, int cy) {
  // Scales both corners, not the size, so rectangles that touch in the layout still touch. From
  // 100 to 200 at 800 wide becomes 167 to 333, a width of 166, though 100 scaled alone gives 167.
  const POINT ptTopLeft = ScalePt(x, y, cx, cy), ptBottomRight = ScalePt(x + nWidth, y + nHeight, cx, cy);
  return RECT{ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y};
}

bool Near(COLORREF cr1, COLORREF cr2, int nTolerance) {
  return abs((int)GetRValue(cr1) - (int)GetRValue(cr2)) <= nTolerance &&
         abs((int)GetGValue(cr1) - (int)GetGValue(cr2)) <= nTolerance &&
         abs((int)GetBValue(cr1) - (int)GetBValue(cr2)) <= nTolerance;
}

POINT DemoTest::Pt(int x, int y) { return ScalePt(x, y, QimbaGetScreenWidth(), QimbaGetScreenHeight()); }

COLORREF SkinPixel(const std::string& strFolder, const std::string& strName, int x, int y, int nBitsPixel) {
  // Read once per file: the checks ask for many pixels.
  static std::map<std::string, std::vector<BYTE>> s_files;
  const std::string strPath = std::string(QIMBA_SOURCE_DIR) + "/examples/skins/" + strFolder + "/bitmap/" + strName;
  if (s_files.find(strPath) == s_files.end()) s_files[strPath] = qtest::ReadAllBytes(strPath);
  const std::vector<BYTE>& bmp = s_files[strPath];
  EXPECT_GT(bmp.size(), 54u) << strFolder << "/" << strName;
  // 54 bytes are the file header of 14 and the info header of 40; the fields read below all lie
  // within them.
  if (bmp.size() <= 54) return CLR_INVALID;
  auto u32 = [&](size_t o) { return (DWORD)bmp[o] | (DWORD)bmp[o + 1] << 8 | (DWORD)bmp[o + 2] << 16 | (DWORD)bmp[o + 3] << 24; };
  const DWORD nOffset = u32(10);
  const int nWidth = (int)u32(18), nHeight = (int)u32(22);
  const int nBits = bmp[28] | bmp[29] << 8;
  EXPECT_EQ(nBitsPixel, nBits) << "the skin folder is of the other depth";
  // BMP rows are padded to a multiple of four bytes: 3 pixels of 16 bits are 6 bytes but take (48
  // + 31) / 32 * 4 = 8.
  const size_t nRow = ((size_t)nWidth * nBits + 31) / 32 * 4;
  // A positive height means that the bottom row comes first, so y = 0 is the last row of the file.
  const size_t o = nOffset + (size_t)(nHeight - 1 - y) * nRow + (size_t)x * (nBits / 8);
  if (o + nBits / 8 > bmp.size()) return CLR_INVALID;
  if (16 == nBits) return Expand565(bmp[o] | bmp[o + 1] << 8);
  // The file keeps blue, green, red in this order; a fourth byte at 32 bits is ignored.
  return RGB(bmp[o + 2], bmp[o + 1], bmp[o]);
}

CTourWnd::CTourWnd(const WCHAR* pSkinsDir, std::vector<Step> steps)
    : CDemoWnd(pSkinsDir), m_steps(std::move(steps)), m_nNext(0), m_nFrames(0), m_nSaved(0) {}

void CTourWnd::OnInitDialog() {
  CDemoWnd::OnInitDialog();
  SetTimer(kTourTimer, 50, NULL);
}

// Runs one step a tick. The index moves on before the step's body runs, so StepsRun counts a step
// that is still running. Quitting takes a tick of its own, which leaves time for the last step's
// input.
void CTourWnd::OnTimer(UINT_PTR nIDEvent) {
  if (kTourTimer != nIDEvent) {
    CDemoWnd::OnTimer(nIDEvent);
    return;
  }
  if (m_nNext < m_steps.size()) {
    // A step's input comes a tick after what came before it, as a user's
    // would: a transition drops the input of its own last tick.
    qhost::advance_manual_clock(1);
    m_steps[m_nNext++]();
    return;
  }
  KillTimer(kTourTimer);
  Quit();
}

void CTourWnd::OnPaintWndBmp(CQimbaGenericBitmap* pWndBmp) {
  // The window's own bitmap is no transition frame and is neither counted nor saved.
  if (pWndBmp == GetData()->m_pWndBitmap) return;
  ++m_nFrames;
  if (m_strFramePrefix.empty()) return;
  // The index does not start again with a new prefix or after TakeFrames: after a0 and a1, a
  // change to prefix b goes on with b2.
  const std::u16string strPath = m_strFramesDir + m_strFramePrefix + qtest::U16(std::to_string(m_nSaved++)) + u".bmp";
  EXPECT_TRUE(pWndBmp->SaveFile(strPath.c_str()));
}

int CTourWnd::TakeFrames() {
  const int n = m_nFrames;
  m_nFrames = 0;
  return n;
}

DemoTest::DemoTest() {}

DemoTest::~DemoTest() {}

void DemoTest::SetUp() {
  ASSERT_TRUE(m_log.IsOpen());
  const DemoScreen& screen = GetParam();
  m_strSpec = std::to_string(screen.nWidth) + "x" + std::to_string(screen.nHeight) + "x" + std::to_string(Depth());
  // The display is described before the reset, and the reset comes before the first question for
  // the screen size, so that the answer is that of this test's display.
  setenv("QIMBA_DISPLAY", "memory", 1);
  setenv("QIMBA_DISPLAY_SIZE", m_strSpec.c_str(), 1);
  qhost::reset_current_display();
  // The settings are fixed by their first use; the depth that qimba.xml
  // gives the program is the test's own here.
  ASSERT_EQ(screen.nWidth, QimbaGetScreenWidth());
  ASSERT_EQ(screen.nHeight, QimbaGetScreenHeight());
  MvGetGVar()->GetGlobalData()->SetBitsPixel(Depth());
  qhost::use_manual_clock(true);
  qhost::set_manual_clock(5000);
  ASSERT_TRUE(DemoInit(GetModuleHandleW(NULL), DemoDir().c_str(), SkinsDir().c_str()));
  // The caches outlive a test: what an earlier test of this process loaded
  // goes back to the day skin.
  WCHAR szResDir[MAX_PATH];
  ASSERT_TRUE(DemoResDir(SkinsDir().c_str(), DEMO_SKIN_DAY, FALSE, Depth(), szResDir, MAX_PATH));
  ASSERT_TRUE(QimbaChangeResDir(szResDir));
}

void DemoTest::TearDown() {
  // The fixture owns the window here, so a test that points m_pWnd at a window on its stack must
  // set it back to NULL first.
  delete m_pWnd;
  m_pWnd = NULL;
  MSG msg;
  // Runs after the window is gone, so that no message left over, a quit message included, reaches
  // the next test's loop.
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
  qhost::use_manual_clock(false);
  qhost::reset_current_display();
  unsetenv("QIMBA_DISPLAY");
  unsetenv("QIMBA_DISPLAY_SIZE");
}

int DemoTest::Tour(std::vector<CTourWnd::Step> steps) {
  const size_t nSteps = steps.size();
  // Stored before Run, because the steps use m_pWnd while the loop is running.
  m_pWnd = new CTourWnd(SkinsDir().c_str(), std::move(steps));
  const int nResult = m_pWnd->Run();
  EXPECT_EQ(nSteps, m_pWnd->StepsRun()) << "the demo ended before the tour did";
  return nResult;
}

void DemoTest::Down(int x, int y) { qhost::post_touch(qhost::display_input_touch_down, x, y); }

void DemoTest::Move(int x, int y) { qhost::post_touch(qhost::display_input_touch_move, x, y); }

void DemoTest::Up(int x, int y) { qhost::post_touch(qhost::display_input_touch_up, x, y); }

void DemoTest::Tap(int x, int y) {
  qhost::post_touch(qhost::display_input_touch_down, x, y);
  qhost::post_touch(qhost::display_input_touch_up, x, y);
}

// Sends two moves, to the middle and to the end, before the release: from (452, 130) to (460, 161)
// the middle is (456, 145). All four events are posted in one go, within one step.
void DemoTest::Drag(int x0, int y0, int x1, int y1) {
  qhost::post_touch(qhost::display_input_touch_down, x0, y0);
  qhost::post_touch(qhost::display_input_touch_move, (x0 + x1) / 2, (y0 + y1) / 2);
  qhost::post_touch(qhost::display_input_touch_move, x1, y1);
  qhost::post_touch(qhost::display_input_touch_up, x1, y1);
}

void DemoTest::Key(UINT nKey) {
  qhost::post_key(qhost::display_input_key_down, nKey);
  qhost::post_key(qhost::display_input_key_up, nKey);
}

COLORREF DemoTest::Screen(int x, int y) {
  HDC hdc = GetDC(NULL);
  COLORREF cr = GetPixel(hdc, x, y);
  ReleaseDC(NULL, hdc);
  return cr;
}

std::vector<COLORREF> DemoTest::ScreenRect(int x, int y, int cx, int cy) {
  std::vector<COLORREF> pixels;
  HDC hdc = GetDC(NULL);
  for (int j = y; j < y + cy; ++j)
    for (int i = x; i < x + cx; ++i) pixels.push_back(GetPixel(hdc, i, j));
  ReleaseDC(NULL, hdc);
  return pixels;
}

std::string DemoTest::TopText(const WCHAR* pName) {
  // The topmost dialog is the root layer's last child. A missing layer fails the test but returns
  // an empty text, so the tour can go on.
  CQimbaLayer* pTop = m_pWnd->GetLayerCtrl()->RootLayer()->GetLastChild();
  CQimbaLayer* pLayer = NULL != pTop ? pTop->GetLayerByName(pName) : NULL;
  EXPECT_NE(nullptr, pLayer) << Narrow(pName);
  return NULL != pLayer ? Narrow(pLayer->GetText()) : std::string();
}

std::string DemoTest::TopName() {
  CQimbaLayer* pTop = m_pWnd->GetLayerCtrl()->RootLayer()->GetLastChild();
  return NULL != pTop ? Narrow(pTop->GetName()) : std::string();
}

std::string DemoTest::HomeText(const WCHAR* pName) {
  CQimbaLayer* pLayer = m_pWnd->GetHomeDlg()->GetLayerByName(pName);
  EXPECT_NE(nullptr, pLayer) << Narrow(pName);
  return NULL != pLayer ? Narrow(pLayer->GetText()) : std::string();
}

int DemoTest::HomeValue() { return static_cast<CDemoHomeDlg*>(m_pWnd->GetHomeDlg())->GetValue(); }

RECT DemoTest::HomeRect(const WCHAR* pName) {
  RECT rc = {0, 0, 0, 0};
  CQimbaLayer* pLayer = m_pWnd->GetHomeDlg()->GetLayerByName(pName);
  EXPECT_NE(nullptr, pLayer) << Narrow(pName);
  if (NULL != pLayer) pLayer->GetWindowRect(&rc);
  return rc;
}

// Keeps only lines with an error or warning mark; other log lines do not fail a test.
std::vector<std::string> DemoTest::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& strLine : m_log.Lines())
    if (strLine.find("error: ") != std::string::npos || strLine.find("warning: ") != std::string::npos)
      errors.push_back(strLine);
  return errors;
}

}  // namespace demotest
