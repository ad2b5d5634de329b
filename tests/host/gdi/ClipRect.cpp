// IntersectClipRect on memory contexts: every blit and fill paints, inside
// the clip, exactly what it paints without one, and nothing outside.
#include <windows.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "GdiTestSupport.h"

namespace {

using gditest::Canvas;

// fnPaint runs twice in each round, on an unclipped and on a clipped canvas, so it must paint the
// same each time and leave nothing behind in the contexts.
struct Paint {
  const char* pName;
  std::function<BOOL(HDC hdcDst, HDC hdcSrc)> fnPaint;
};

std::vector<uint32_t> Pixels(const Canvas& c) {
  std::vector<uint32_t> out;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) out.push_back(c.at(x, y));
  return out;
}

TEST(IntersectClipRect, PaintsInsideTheClipWhatTheWholeCallPaints) {
  // The stretches use uneven ratios, such as 5 source columns over 11, so sampling that started at
  // the clip's edge instead of the whole rectangle's would pick other source pixels. A width of
  // -11 at x = 11 covers columns 0 to 10, mirrored.
  const Paint paints[] = {
      {"copy", [](HDC d, HDC s) { return BitBlt(d, 1, 1, 7, 5, s, 0, 0, SRCCOPY); }},
      {"uneven stretch", [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 11, 7, s, 1, 0, 5, 3, SRCCOPY); }},
      {"mirrored stretch", [](HDC d, HDC s) { return StretchBlt(d, 11, 0, -11, 7, s, 0, 0, 4, 6, SRCCOPY); }},
      {"keyed stretch",
       [](HDC d, HDC s) { return TransparentImage(d, 0, 1, 10, 6, (HANDLE)s, 0, 0, 3, 4, RGB(0, 0, 0)); }},
      {"fill", [](HDC d, HDC) {
         RECT rc = {2, 0, 9, 7};
         HBRUSH hBrush = CreateSolidBrush(RGB(10, 200, 30));
         BOOL b = 0 != FillRect(d, &rc, hBrush);
         DeleteObject(hBrush);
         return b;
       }},
  };
  // On the 11 x 7 canvas these leave an inner block, the first pixel, the last pixel, a corner
  // block cut by the canvas edge, and one full column.
  const RECT clips[] = {{3, 2, 7, 5}, {0, 0, 1, 1}, {10, 6, 20, 20}, {-5, -5, 4, 3}, {5, 0, 6, 7}};
  for (int nBits : {16, 32})
    for (const Paint& p : paints)
      for (const RECT& rcClip : clips) {
        SCOPED_TRACE(std::string(p.pName) + " " + std::to_string(nBits) + " clip " + std::to_string(rcClip.left) +
                     "," + std::to_string(rcClip.top));
        Canvas src(6, 6, nBits), whole(11, 7, nBits), clipped(11, 7, nBits);
        src.pattern(3);
        // Some black pixels for the key.
        src.set(1, 1, 0);
        // Both black pixels lie in the 3 x 4 source area that the keyed stretch reads.
        src.set(2, 3, 0);
        whole.pattern(9);
        clipped.pattern(9);
        const std::vector<uint32_t> before = Pixels(clipped);
        ASSERT_TRUE(p.fnPaint(whole.dc(), src.dc()));
        EXPECT_EQ(SIMPLEREGION, IntersectClipRect(clipped.dc(), rcClip.left, rcClip.top, rcClip.right, rcClip.bottom));
        ASSERT_TRUE(p.fnPaint(clipped.dc(), src.dc()));
        // Starts from the untouched pattern and takes the unclipped result inside the clip.
        // PtInRect leaves out the right and bottom edges, so {3, 2, 7, 5} takes columns 3 to 6 and
        // rows 2 to 4.
        std::vector<uint32_t> expected = before;
        for (int y = 0; y < 7; ++y)
          for (int x = 0; x < 11; ++x) {
            POINT pt = {x, y};
            if (PtInRect(&rcClip, pt)) expected[(size_t)y * 11 + x] = whole.at(x, y);
          }
        EXPECT_EQ(expected, Pixels(clipped));
      }
}

TEST(IntersectClipRect, ClipsNarrowAndCanLeaveNothing) {
  Canvas c(8, 8, 32);
  c.pattern(1);
  const std::vector<uint32_t> before = Pixels(c);
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(c.dc(), 0, 0, 4, 4));
  EXPECT_EQ(SIMPLEREGION, IntersectClipRect(c.dc(), 2, 2, 8, 8));
  RECT rc = {0, 0, 8, 8};
  HBRUSH hBrush = CreateSolidBrush(RGB(255, 255, 255));
  ASSERT_NE(0, FillRect(c.dc(), &rc, hBrush));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // {0, 0, 4, 4} and {2, 2, 8, 8} meet in columns and rows 2 and 3, so the full-size fill
      // reaches just four pixels.
      const bool bInside = x >= 2 && x < 4 && y >= 2 && y < 4;
      if (bInside) EXPECT_EQ(0x00FFFFFFu, c.at(x, y) & 0x00FFFFFFu) << x << "," << y;
      else EXPECT_EQ(before[(size_t)y * 8 + x], c.at(x, y)) << x << "," << y;
    }
  // Disjoint from what is left: nothing more is painted.
  EXPECT_EQ(NULLREGION, IntersectClipRect(c.dc(), 6, 6, 8, 8));
  // Clips intersect, so even the full bitmap area does not bring an empty clip back.
  EXPECT_EQ(NULLREGION, IntersectClipRect(c.dc(), 0, 0, 8, 8));
  const std::vector<uint32_t> after = Pixels(c);
  HBRUSH hBlack = CreateSolidBrush(RGB(0, 0, 0));
  ASSERT_NE(0, FillRect(c.dc(), &rc, hBlack));
  EXPECT_EQ(after, Pixels(c));
  DeleteObject(hBrush);
  DeleteObject(hBlack);
}

TEST(IntersectClipRect, RefusesWhatIsNoContext) {
  SetLastError(0);
  EXPECT_EQ(0, IntersectClipRect(NULL, 0, 0, 1, 1));
  EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
  HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
  // A live handle, but a brush's: the kind of object is checked, not just whether the handle
  // exists.
  EXPECT_EQ(0, IntersectClipRect((HDC)hBrush, 0, 0, 1, 1));
  DeleteObject(hBrush);
}

}  // namespace
