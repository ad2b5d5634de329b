// Invalidation and painting: WM_PAINT made from update regions and
// coalesced, validation, erasing, and window device contexts that draw only
// on what of their window shows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UserTestSupport.h"
#include "support/XServer.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::UserTest;

// Draws in red through window contexts on a blackened 64 by 48 memory screen, then reads the
// screen back pixel by pixel and compares it with a predicate for where red belongs. PaintRed
// installs a WM_PAINT handler that records the reported rectangle and fills the whole client area,
// so a test can check both the update bounds and the clipping. Tests that look at later paints
// first pump away the one caused by creation and clear the screen and the records. The last test
// leaves the fixture aside and runs on an X11 display.
const COLORREF kRed = RGB(255, 0, 0);

COLORREF ScreenPixel(int x, int y) {
  HDC hdc = GetDC(NULL);
  const COLORREF cr = GetPixel(hdc, x, y);
  ReleaseDC(NULL, hdc);
  return cr;
}

// Works through the screen's own context, so pixels belonging to windows are blackened as well,
// without invalidating those windows. Call it before each drawing step that ExpectRedExactly is to
// judge, or red from the step before would count.
void ClearScreen() {
  HDC hdc = GetDC(NULL);
  const RECT rc = {0, 0, 64, 48};
  FillRect(hdc, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
  ReleaseDC(NULL, hdc);
}

// The screen pixels that are red, as a set of rectangles' worth of checks.
void ExpectRedExactly(const std::function<bool(int, int)>& inside, const char* pWhat) {
  // Both directions are checked: missing red inside and stray colour outside each fail. The
  // assertion leaves only this helper at the first wrong pixel; the calling test carries on.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(inside(x, y) ? kRed : 0, ScreenPixel(x, y)) << pWhat << " at " << x << "," << y;
}

// Right and bottom edges are exclusive, as in GDI: {1, 1, 3, 3} covers the four pixels with x and
// y of 1 or 2.
bool In(int x, int y, const RECT& rc) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

class Painting : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ClearScreen();
  }
  // Records the paint rectangles of a window and paints them red.
  void PaintRed(HWND hWnd) {
    // The handler captures the fixture, which stays valid because TearDown empties the handler map
    // before the fixture is destroyed.
    usertest::Handlers()[hWnd] = [this](HWND h, UINT n, WPARAM w, LPARAM l) -> LRESULT {
      if (n != WM_PAINT) return DefWindowProcW(h, n, w, l);
      PAINTSTRUCT ps;
      // BeginPaint validates the update region and clips the context to it. Without this call
      // WM_PAINT would keep coming back and Pump would not end.
      HDC hdc = BeginPaint(h, &ps);
      m_paints.push_back(ps.rcPaint);
      RECT rc;
      GetClientRect(h, &rc);
      HBRUSH hbr = CreateSolidBrush(kRed);
      // Fills the client area rather than rcPaint, so only the context's clipping can keep red out
      // of the rest.
      FillRect(hdc, &rc, hbr);
      DeleteObject(hbr);
      EndPaint(h, &ps);
      return 0;
    };
  }
  // The rcPaint of each WM_PAINT handled by PaintRed, in order and in client coordinates.
  std::vector<RECT> m_paints;
};

TEST_F(Painting, InvalidationsCoalesceIntoOnePaintOfTheirBounds) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 10, 10, 30, 20);
  PaintRed(h);
  Pump();
  ClearScreen();
  m_paints.clear();
  // The bounds of the two are {1, 1, 8, 6}, which rcPaint must report. Client pixel (4, 4) lies
  // within the bounds but in neither rectangle, so it has to stay black.
  const RECT a = {1, 1, 3, 3}, b = {5, 5, 8, 6};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  Pump();
  ASSERT_EQ(1u, m_paints.size());
  EXPECT_EQ(1, m_paints[0].left);
  EXPECT_EQ(8, m_paints[0].right);
  EXPECT_EQ(6, m_paints[0].bottom);
  // The paint context drew only the update region, not the whole client area.
  ExpectRedExactly([&](int x, int y) { return In(x - 10, y - 10, a) || In(x - 10, y - 10, b); },
                   "update region");
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, NULL, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Painting, PaintStaysQueuedUntilValidated) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  // Returns without BeginPaint or validation, so the update region survives and even PM_REMOVE
  // cannot use up the paint.
  usertest::Handlers()[h] = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
  MSG msg;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_PAINT, msg.message);
    DispatchMessageW(&msg);
  }
  const RECT half = {0, 0, 10, 5};
  // Validating rows 0 to 4 leaves {0, 5, 10, 10}, hence the top of 5 below.
  ValidateRect(h, &half);
  RECT rc;
  EXPECT_TRUE(GetUpdateRect(h, &rc, FALSE));
  EXPECT_EQ(5, rc.top);
  ValidateRect(h, NULL);
  EXPECT_FALSE(GetUpdateRect(h, &rc, FALSE));
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(Painting, HiddenWindowsGetNoPaintUntilShownAndUpdateWindowPaintsAtOnce) {
  HWND h = Make(WS_POPUP, 0, 0, 10, 10);
  PaintRed(h);
  InvalidateRect(h, NULL, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE));
  ShowWindow(h, SW_SHOWNA);
  // UpdateWindow calls the procedure directly, so the paint is recorded without any message being
  // retrieved.
  EXPECT_TRUE(UpdateWindow(h));
  EXPECT_EQ(1u, m_paints.size());
  EXPECT_FALSE(PeekMessageW(&msg, NULL, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_TRUE(UpdateWindow(h));  // nothing to paint: nothing sent
  EXPECT_EQ(1u, m_paints.size());
}

TEST_F(Painting, EraseGoesThroughEraseBkgndOnlyWhenAsked) {
  HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  Pump();
  Log().clear();
  // Starts as neither TRUE nor FALSE, so the first check also fails if the handler never ran.
  BOOL bErase = -1;
  usertest::Handlers()[h] = [&](HWND hWnd, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    if (n != WM_PAINT) return DefWindowProcW(hWnd, n, w, l);
    PAINTSTRUCT ps;
    BeginPaint(hWnd, &ps);
    bErase = ps.fErase;
    EndPaint(hWnd, &ps);
    return 0;
  };
  InvalidateRect(h, NULL, FALSE);
  Pump();
  EXPECT_EQ(std::vector<UINT>{WM_PAINT}, MessagesOf(h));
  EXPECT_FALSE(bErase);
  Log().clear();
  InvalidateRect(h, NULL, TRUE);
  Pump();
  // BeginPaint sends WM_ERASEBKGND from inside the WM_PAINT handler, which is why it is logged
  // second.
  EXPECT_EQ((std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}), MessagesOf(h));
  // The class has no background brush: the caller is told to erase.
  EXPECT_TRUE(bErase);
}

TEST_F(Painting, AWindowAboveCutsWhatAWindowBelowDraws) {
  HWND hLow = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
  HWND hHigh = Make(WS_POPUP | WS_VISIBLE, 20, 10, 30, 20);
  Pump();
  const RECT rcLow = {0, 0, 40, 40}, rcHigh = {20, 10, 50, 30};
  auto visible = [&](int x, int y) { return In(x, y, rcLow) && !In(x, y, rcHigh); };
  HBRUSH hbr = CreateSolidBrush(kRed);
  // This one context is kept through all the drawing and the later move, which shows that its
  // clipping follows the windows.
  HDC hdc = GetDC(hLow);
  ASSERT_NE(nullptr, hdc);
  // Every way of drawing is clipped the same way.
  HDC hMem = CreateCompatibleDC(NULL);
  HBITMAP hBmp = displaytest::make_dib(64, 48, 32, nullptr);
  HGDIOBJ hOld = SelectObject(hMem, hBmp);
  const RECT rcAll = {0, 0, 64, 48};
  FillRect(hMem, &rcAll, hbr);
  // Each entry reaches beyond the lower window on purpose, so that clipping alone shapes the
  // result. The BitBlt starts at -5 and its 64 by 48 source still reaches x 58 and y 42. The
  // transparent colour is blue, which the red bitmap lacks, so every pixel is copied.
  const std::vector<std::pair<const char*, std::function<void()>>> draws = {
      {"FillRect", [&] { FillRect(hdc, &rcAll, hbr); }},
      {"BitBlt", [&] { BitBlt(hdc, -5, -5, 80, 80, hMem, 0, 0, SRCCOPY); }},
      {"StretchBlt", [&] { StretchBlt(hdc, 0, 0, 64, 48, hMem, 0, 0, 32, 24, SRCCOPY); }},
      {"TransparentImage",
       [&] { TransparentImage(hdc, 0, 0, 64, 48, hMem, 0, 0, 64, 48, RGB(0, 0, 255)); }},
      {"SetPixel",
       [&] {
         for (int y = -2; y < 50; ++y)
           for (int x = -2; x < 66; ++x) SetPixel(hdc, x, y, kRed);
       }},
  };
  for (const auto& d : draws) {
    ClearScreen();
    d.second();
    ExpectRedExactly(visible, d.first);
  }
  // Reading through the window context is clipped too.
  EXPECT_EQ(CLR_INVALID, GetPixel(hdc, 25, 15));
  EXPECT_EQ(kRed, GetPixel(hdc, 5, 5));
  // A bitmap should not be deleted while selected, so the old one goes back first.
  SelectObject(hMem, hOld);
  DeleteObject(hBmp);
  DeleteDC(hMem);

  // Once the upper window has moved away, the same context reaches the
  // uncovered part, and the lower window is asked to paint it.
  PaintRed(hLow);
  m_paints.clear();
  MoveWindow(hHigh, 50, 30, 10, 10, TRUE);
  ClearScreen();
  // Done before Pump: a context from GetDC is not limited to the pending update region, so all 40
  // by 40 pixels turn red.
  FillRect(hdc, &rcAll, hbr);
  ExpectRedExactly([&](int x, int y) { return In(x, y, rcLow); }, "after the move");
  Pump();
  ASSERT_EQ(1u, m_paints.size());
  // The uncovered part is {20, 10, 40, 30}, the old overlap of the two windows.
  EXPECT_EQ(20, m_paints[0].left);
  EXPECT_EQ(10, m_paints[0].top);
  ReleaseDC(hLow, hdc);
  DeleteObject(hbr);
}

TEST_F(Painting, ChildContextsStartAtTheChildAndStayInsideTheParent) {
  HWND hTop = Make(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 15, 5, 20, 4, hTop);
  Pump();
  ClearScreen();
  HDC hdc = GetDC(hChild);
  HBRUSH hbr = CreateSolidBrush(kRed);
  const RECT rc = {0, 0, 100, 100};
  FillRect(hdc, &rc, hbr);
  // The child sits at (25, 15) on the screen and is cut at the parent's right edge, 30.
  ExpectRedExactly([](int x, int y) { return x >= 25 && x < 30 && y >= 15 && y < 19; }, "child");
  // A hidden window's context draws nothing; so does one of a window that is gone.
  ShowWindow(hTop, SW_HIDE);
  ClearScreen();
  FillRect(hdc, &rc, hbr);
  ExpectRedExactly([](int, int) { return false; }, "hidden");
  DestroyWindow(hTop);
  FillRect(hdc, &rc, hbr);
  ExpectRedExactly([](int, int) { return false; }, "destroyed");
  // The context remains the caller's to release even after its window is gone.
  EXPECT_EQ(1, ReleaseDC(hChild, hdc));
  DeleteObject(hbr);
}

TEST_F(Painting, TextIsClippedLikeEverythingElse) {
  HWND hLow = Make(WS_POPUP | WS_VISIBLE, 0, 0, 64, 48);
  Make(WS_POPUP | WS_VISIBLE, 0, 0, 32, 48);
  Pump();
  ClearScreen();
  HDC hdc = GetDC(hLow);
  SetTextColor(hdc, kRed);
  // Without this the text background would be filled too, and those pixels would be counted as
  // text.
  SetBkMode(hdc, TRANSPARENT);
  RECT rc = {0, 0, 64, 48};
  DrawTextW(hdc, TEXT("WWWWWWWWWWWW"), -1, &rc, DT_SINGLELINE | DT_VCENTER);
  ReleaseDC(hLow, hdc);
  int nLeft = 0, nRight = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (ScreenPixel(x, y) != 0) ++(x < 32 ? nLeft : nRight);
  // The upper window covers x 0 to 31, so text may appear only from 32 on.
  EXPECT_EQ(0, nLeft);
  EXPECT_GT(nRight, 0);
}

TEST(WindowDcOnX11, CannotDraw) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  qtest::Xvfb server(strXvfb, "64x48x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  // Declared after the server, so it is destroyed first, while the server is still running.
  displaytest::ScopedDisplay display("x11:" + server.Name(), nullptr);
  WNDCLASSW wc = {};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = TEXT("X11Wnd");
  ASSERT_NE(0, RegisterClassW(&wc));
  HWND h = CreateWindowExW(0, TEXT("X11Wnd"), NULL, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, NULL,
                           NULL, NULL, NULL);
  ASSERT_NE(nullptr, h);
  HDC hdc = GetDC(h);
  ASSERT_NE(nullptr, hdc);
  const RECT rc = {0, 0, 10, 10};
  // Getting the context succeeds; the refusal comes only with the drawing call.
  EXPECT_FALSE(FillRect(hdc, &rc, (HBRUSH)GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  ReleaseDC(h, hdc);
  DestroyWindow(h);
  UnregisterClassW(TEXT("X11Wnd"), NULL);
}

}  // namespace
