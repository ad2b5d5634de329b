// The X11 capture source against a real X server (Xvfb), checked pixel by
// pixel against what was drawn and against xwd's dump of the same screen.
#include <windows.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "support/XDraw.h"
#include "support/XServer.h"

namespace {

using displaytest::ScopedDisplay;

using xdraw::Box;
const Box kBoxes[] = {{0, 0, 64, 48, 0x10, 0x20, 0x30},  {3, 4, 20, 10, 0xFF, 0x00, 0x00},
                      {30, 2, 9, 30, 0x00, 0xFF, 0x00},  {5, 30, 50, 7, 0x00, 0x00, 0xFF},
                      {60, 44, 4, 4, 0xFF, 0xFF, 0xFF},  {40, 20, 6, 6, 0x81, 0x42, 0xC3}};

// The colour the last box covering the pixel has, as the X server holds it
// at the depth (high bits kept) and as the capture gives it (replicated up).
COLORREF expected_at(int x, int y, int nDepth) {
  COLORREF cr = 0;
  for (const Box& b : kBoxes)
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) cr = RGB(b.r, b.g, b.b);
  return nDepth == 16 ? displaytest::as_stored(cr, 16) : cr;
}

class X11Source : public ::testing::TestWithParam<int> {};

TEST_P(X11Source, CapturesTheScreenExactlyAndRefusesWrites) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  const int nDepth = GetParam();
  qtest::Xvfb server(strXvfb, nDepth == 16 ? "64x48x16" : "64x48x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  ASSERT_TRUE(xdraw::draw_boxes(server.Name(), kBoxes, sizeof(kBoxes) / sizeof(kBoxes[0])));

  ScopedDisplay display("x11:" + server.Name(), nullptr);
  EXPECT_EQ(64, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(48, GetSystemMetrics(SM_CYSCREEN));
  HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hScreen);
  EXPECT_EQ(32, GetDeviceCaps(hScreen, BITSPIXEL));

  // The whole screen into a 32-bit bitmap (one large read) ...
  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hbm = displaytest::make_dib(64, 48, 32, NULL);
  HGDIOBJ hOld = SelectObject(hMem, hbm);
  ASSERT_TRUE(BitBlt(hMem, 0, 0, 64, 48, hScreen, 0, 0, SRCCOPY));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(expected_at(x, y, nDepth), GetPixel(hMem, x, y)) << x << "," << y;
  // ... and single pixels straight from the screen (small reads).
  for (const Box& b : kBoxes)
    EXPECT_EQ(expected_at(b.x, b.y, nDepth), GetPixel(hScreen, b.x, b.y));

  // The same pixels as xwd dumps them.
  const std::string strXwd = qtest::FindProgram("xwd");
  if (!strXwd.empty()) {
    const std::string strDump = displaytest::unique_path("dump.xwd");
    const std::string strCommand =
        strXwd + " -root -silent -display " + server.Name() + " -out " + strDump;
    ASSERT_EQ(0, std::system(strCommand.c_str()));
    int w = 0, h = 0;
    const std::vector<COLORREF> dump = qtest::ReadXwd(strDump, w, h);
    unlink(strDump.c_str());
    ASSERT_EQ(64, w);
    ASSERT_EQ(48, h);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(dump[(size_t)y * 64 + x], GetPixel(hMem, x, y)) << x << "," << y;
  }

  // A capture source takes no drawing.
  RECT rc = {0, 0, 4, 4};
  EXPECT_FALSE(FillRect(hScreen, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_FALSE(BitBlt(hScreen, 0, 0, 4, 4, hMem, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(hScreen, 0, 0, 4, 4, NULL, 0, 0, BLACKNESS));
  EXPECT_EQ((COLORREF)-1, SetPixel(hScreen, 0, 0, 0));

  SelectObject(hMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hMem);
  DeleteDC(hScreen);
}

// Whole-screen reads one after the other, the screen changing between them:
// the first is a plain request, the later ones go through shared memory, and
// each gives the screen as it is then, also to the single pixels read after it.
TEST_P(X11Source, EachWholeReadGivesTheScreenAsItIsThen) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  const int nDepth = GetParam();
  qtest::Xvfb server(strXvfb, nDepth == 16 ? "40x30x16" : "40x30x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";

  ScopedDisplay display("x11:" + server.Name(), nullptr);
  HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hScreen);
  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hbm = displaytest::make_dib(40, 30, 32, NULL);
  HGDIOBJ hOld = SelectObject(hMem, hbm);
  const Box kScreens[] = {{0, 0, 40, 30, 0xFF, 0x00, 0x00},
                          {0, 0, 40, 30, 0x00, 0xFF, 0x00},
                          {0, 0, 40, 30, 0x10, 0x20, 0xF0},
                          {0, 0, 40, 30, 0xFF, 0xFF, 0xFF}};
  for (const Box& screen : kScreens) {
    const Box kDrawn[] = {screen, {7, 5, 3, 2, 0x80, 0x40, 0x20}};
    ASSERT_TRUE(xdraw::draw_boxes(server.Name(), kDrawn, 2));
    const COLORREF crScreen = RGB(screen.r, screen.g, screen.b);
    const COLORREF crBox = RGB(0x80, 0x40, 0x20);
    const COLORREF crExpectedScreen = nDepth == 16 ? displaytest::as_stored(crScreen, 16) : crScreen;
    const COLORREF crExpectedBox = nDepth == 16 ? displaytest::as_stored(crBox, 16) : crBox;
    ASSERT_TRUE(BitBlt(hMem, 0, 0, 40, 30, hScreen, 0, 0, SRCCOPY));
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool bInBox = x >= 7 && x < 10 && y >= 5 && y < 7;
        ASSERT_EQ(bInBox ? crExpectedBox : crExpectedScreen, GetPixel(hMem, x, y)) << x << "," << y;
      }
    EXPECT_EQ(crExpectedBox, GetPixel(hScreen, 8, 6));
    EXPECT_EQ(crExpectedScreen, GetPixel(hScreen, 39, 29));
  }

  SelectObject(hMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hMem);
  DeleteDC(hScreen);
}

INSTANTIATE_TEST_SUITE_P(Depths, X11Source, ::testing::Values(16, 24));

struct BandCase {
  const char* pScreen;  // Xvfb screen
  int nScreenDepth;
  int nBitmapBits;      // the bitmap the screen is copied into
};

// A screen tall enough to come in several bands: boxes across the bands'
// edges land exactly, at either depth of screen and bitmap.
class X11Bands : public ::testing::TestWithParam<BandCase> {};

TEST_P(X11Bands, AScreenReadInBandsLandsWhole) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  const BandCase& c = GetParam();
  qtest::Xvfb server(strXvfb, c.pScreen);
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const Box kDrawn[] = {{0, 0, 300, 260, 0x20, 0x40, 0x60}, {0, 50, 300, 12, 0xFF, 0x00, 0x80},
                        {140, 0, 3, 260, 0x00, 0xFF, 0x00}, {299, 100, 1, 160, 0xFF, 0xFF, 0xFF},
                        {10, 259, 280, 1, 0x81, 0x42, 0xC3}};
  ASSERT_TRUE(xdraw::draw_boxes(server.Name(), kDrawn, sizeof(kDrawn) / sizeof(kDrawn[0])));

  ScopedDisplay display("x11:" + server.Name(), nullptr);
  HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hScreen);
  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hbm = displaytest::make_dib(300, 260, c.nBitmapBits, NULL);
  HGDIOBJ hOld = SelectObject(hMem, hbm);
  ASSERT_TRUE(BitBlt(hMem, 0, 0, 300, 260, hScreen, 0, 0, SRCCOPY));
  const int nStoredBits = c.nScreenDepth == 16 || c.nBitmapBits == 16 ? 16 : 32;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 300; ++x) {
      COLORREF cr = 0;
      for (const Box& b : kDrawn)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) cr = RGB(b.r, b.g, b.b);
      ASSERT_EQ(displaytest::as_stored(cr, nStoredBits), GetPixel(hMem, x, y)) << x << "," << y;
    }

  SelectObject(hMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hMem);
  DeleteDC(hScreen);
}

INSTANTIATE_TEST_SUITE_P(Depths, X11Bands,
                         ::testing::Values(BandCase{"300x260x24", 24, 32}, BandCase{"300x260x24", 24, 16},
                                           BandCase{"300x260x16", 16, 32}, BandCase{"300x260x16", 16, 16}),
                         [](const ::testing::TestParamInfo<BandCase>& info) {
                           return "Screen" + std::to_string(info.param.nScreenDepth) + "Bitmap" +
                                  std::to_string(info.param.nBitmapBits);
                         });

// A server that went away fails the reads that follow, large and small,
// with the read fault; the process goes on.
TEST(X11Gone, ReadsFailWithTheReadFault) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  auto pServer = std::make_unique<qtest::Xvfb>(strXvfb, "64x48x24");
  ASSERT_FALSE(pServer->Name().empty()) << "Xvfb did not start";
  ScopedDisplay display("x11:" + pServer->Name(), nullptr);
  HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hScreen);
  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hbm = displaytest::make_dib(64, 48, 32, NULL);
  HGDIOBJ hOld = SelectObject(hMem, hbm);
  pServer.reset();

  for (int i = 0; i < 3; ++i) {
    SetLastError(0);
    EXPECT_FALSE(BitBlt(hMem, 0, 0, 64, 48, hScreen, 0, 0, SRCCOPY));
    EXPECT_EQ((DWORD)ERROR_READ_FAULT, GetLastError());
    EXPECT_EQ(CLR_INVALID, GetPixel(hScreen, 1, 1));
  }

  SelectObject(hMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hMem);
  DeleteDC(hScreen);
}

}  // namespace
