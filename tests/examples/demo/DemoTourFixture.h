// The demo run in this process as its main runs it, on a memory display of
// 480 x 272 at the depth under test, with the manual clock: a tour of steps,
// one per tick of a timer of the window, taps and keys injected as the
// display's input and the screen read back between them.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "DemoWnd.h"
#include "support/LogCapture.h"

namespace demotest {

// The sample skins and the demo's window directory in the source tree, in
// Windows form, ending with a backslash.
std::u16string SkinsDir();
std::u16string WndDir();

// The colour that the skin bitmap folder/bitmap/pName shows at (x, y) on a
// screen of nBitsPixel bits.
COLORREF SkinPixel(const std::string& strFolder, const std::string& strName, int x, int y, int nBitsPixel);
// A colour as a screen of nBitsPixel bits keeps it.
COLORREF Stored(COLORREF cr, int nBitsPixel);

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

class DemoTest : public ::testing::TestWithParam<int> {
 public:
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

  int Depth() const { return GetParam(); }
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
