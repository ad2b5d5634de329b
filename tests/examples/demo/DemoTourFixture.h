// The demo run in this process as its main runs it, on a memory display of
// the size and depth under test, with the manual clock: a tour of steps,
// one per tick of a timer of the window, taps and keys injected as the
// display's input and the screen read back between them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "DemoWnd.h"
#include "support/LogCapture.h"

namespace demotest {

// The sample skins and the demo's folder in the source tree, in Windows
// form, ending with a backslash.
std::u16string SkinsDir();
std::u16string DemoDir();

// The colour that the skin bitmap folder/bitmap/pName shows at (x, y) on a
// screen of nBitsPixel bits.
COLORREF SkinPixel(const std::string& strFolder, const std::string& strName, int x, int y, int nBitsPixel);
// A colour as a screen of nBitsPixel bits keeps it.
COLORREF Stored(COLORREF cr, int nBitsPixel);
// An RGB565 pixel as a colour.
COLORREF Expand565(unsigned nPixel);
// Within nTolerance in each channel.
bool Near(COLORREF cr1, COLORREF cr2, int nTolerance);
// A point or rectangle (x, y, width, height) of the 480 x 272 layout on a
// screen of cx x cy: the rounding of make_layouts.py.
POINT ScalePt(int x, int y, int cx, int cy);
RECT ScaleRect(int x, int y, int nWidth, int nHeight, int cx, int cy);

class CTourWnd : public CDemoWnd {
 public:
  using Step = std::function<void()>;
  CTourWnd(const WCHAR* pSkinsDir, std::vector<Step> steps);

  void OnInitDialog() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  // Counts the frames of transitions: images that are not the window's own.
  void OnPaintWndBmp(CQimbaGenericBitmap* pWndBmp) override;

  // Frames painted since the last call.
  int TakeFrames();
  size_t StepsRun() const { return m_nNext; }

  // Frames saved as BMP files into this directory (Windows form, ending
  // with a backslash), "<prefix><index>.bmp", while the prefix is not empty.
  std::u16string m_strFramesDir;
  std::u16string m_strFramePrefix;

 private:
  std::vector<Step> m_steps;
  size_t m_nNext;
  int m_nFrames;
  int m_nSaved;
};

// A screen the demo runs on. The size is fixed by the first test of a
// process: one test program per size.
struct DemoScreen {
  int nWidth, nHeight, nDepth;
};
std::string ScreenName(const ::testing::TestParamInfo<DemoScreen>& info);
inline void PrintTo(const DemoScreen& s, std::ostream* pOut) {
  *pOut << s.nWidth << "x" << s.nHeight << "x" << s.nDepth;
}

class DemoTest : public ::testing::TestWithParam<DemoScreen> {
 public:
  // A point of the 480 x 272 layout on the screen under test: the same place
  // of the scaled layout.
  static POINT Pt(int x, int y);

  // Input as the display delivers it, in screen pixels.
  static void Down(int x, int y);
  static void Move(int x, int y);
  static void Up(int x, int y);
  static void Tap(int x, int y);
  static void Drag(int x0, int y0, int x1, int y1);
  static void Key(UINT nKey);

 protected:
  DemoTest();
  ~DemoTest() override;
  void SetUp() override;
  void TearDown() override;

  int Depth() const { return GetParam().nDepth; }
  // Runs the demo through the steps (then it quits); the window's result.
  int Tour(std::vector<CTourWnd::Step> steps);

  static COLORREF Screen(int x, int y);
  // The pixels of a rectangle, row by row.
  static std::vector<COLORREF> ScreenRect(int x, int y, int cx, int cy);
  // The text a layer of the topmost dialog (or the home dialog) shows.
  std::string TopText(const WCHAR* pName);
  std::string HomeText(const WCHAR* pName);
  // The name of the dialog on top: "home" or "settings".
  std::string TopName();
  int HomeValue();
  RECT HomeRect(const WCHAR* pName);
  std::vector<std::string> Errors() const;

  CTourWnd* m_pWnd = NULL;
  qtest::LogCapture m_log;

 private:
  std::string m_strSpec;
};

}  // namespace demotest
