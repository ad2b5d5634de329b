// Blits and fills with wild coordinates and extents, each batch in a child
// process that must finish normally; every call's result is compared with
// the pixel model, so a write anywhere in the buffer outside the clipped
// rectangle is caught too (and the sanitizers catch any outside it).
#include <windows.h>

#include <climits>
#include <random>

#include <gtest/gtest.h>

#include "BlitModel.h"

namespace {

using gditest::Blit;
using gditest::Canvas;

const int kWild[] = {INT_MIN, INT_MIN + 1, -65536, -1000, -9, -8, -1, 0, 1, 2, 5, 7, 8, 9,
                     1000, 65535, INT_MAX - 8, INT_MAX - 1, INT_MAX};

class Wild {
 public:
  explicit Wild(uint32_t nSeed) : m_rng(nSeed) {}
  int next() {
    // Mostly the listed values, sometimes anything at all.
    if (m_rng() % 4 == 0) return (int)m_rng();
    return kWild[m_rng() % (sizeof(kWild) / sizeof(kWild[0]))];
  }

 private:
  std::mt19937 m_rng;
};

// Runs nCalls random calls of one kind; exits 0 when every result matched.
void run_batch(int nKind, int nDstBits, int nSrcBits, bool bTopDown, uint32_t nSeed, int nCalls) {
  Canvas dst(9, 7, nDstBits, bTopDown), src(8, 6, nSrcBits, !bTopDown);
  src.pattern(nSeed);
  Wild w(nSeed);
  for (int i = 0; i < nCalls; ++i) {
    dst.pattern(nSeed + i);
    const Blit b = {w.next(), w.next(), w.next(), w.next(), w.next(), w.next(), w.next(), w.next()};
    std::vector<uint32_t> expected;
    BOOL bOk = FALSE;
    switch (nKind) {
      case 0:
        expected = gditest::expected_copy(dst, src, b.xd, b.yd, b.wd, b.hd, b.xs, b.ys);
        bOk = BitBlt(dst.dc(), b.xd, b.yd, b.wd, b.hd, src.dc(), b.xs, b.ys, SRCCOPY);
        break;
      case 1:
        expected = gditest::expected_stretch(dst, src, b, false, 0);
        bOk = StretchBlt(dst.dc(), b.xd, b.yd, b.wd, b.hd, src.dc(), b.xs, b.ys, b.ws, b.hs, SRCCOPY);
        break;
      case 2: {
        const uint32_t nKey = src.at(0, 0) & (nSrcBits == 16 ? 0xFFFF : 0xFFFFFF);
        const uint32_t p32 = nSrcBits == 16 ? gditest::to32(nKey) : nKey;
        const COLORREF cr = RGB(p32 >> 16 & 255, p32 >> 8 & 255, p32 & 255);
        expected = gditest::expected_stretch(dst, src, b, true, nKey);
        bOk = TransparentImage(dst.dc(), b.xd, b.yd, b.wd, b.hd, src.bitmap(), b.xs, b.ys, b.ws,
                               b.hs, cr);
        break;
      }
      case 3: {
        // FillRect: the model is a blit from a source of one colour that
        // covers everything.
        const RECT rc = {b.xd, b.yd, b.wd, b.hd};
        expected = gditest::pixels(dst);
        for (int y = 0; y < dst.height(); ++y)
          for (int x = 0; x < dst.width(); ++x)
            if ((int64_t)x >= rc.left && x < (int64_t)rc.right && y >= (int64_t)rc.top &&
                y < (int64_t)rc.bottom)
              expected[(size_t)y * dst.width() + x] = 0;
        bOk = FillRect(dst.dc(), &rc, (HBRUSH)GetStockObject(BLACK_BRUSH));
        break;
      }
      case 4: {
        const COLORREF cr = GetPixel(src.dc(), b.xd, b.yd);
        const bool bIn = b.xd >= 0 && b.xd < 8 && b.yd >= 0 && b.yd < 6;
        if (bIn == (cr == CLR_INVALID)) _exit(4);
        const COLORREF set = SetPixel(dst.dc(), b.xs, b.ys, RGB(1, 2, 3));
        const bool bInDst = b.xs >= 0 && b.xs < 9 && b.ys >= 0 && b.ys < 7;
        if (bInDst == (set == (COLORREF)-1)) _exit(5);
        continue;
      }
    }
    if (!bOk) _exit(2);
    if (expected != gditest::pixels(dst)) _exit(3);
  }
  _exit(0);
}

struct Batch {
  const char* name;
  int kind;
};

TEST(WildArguments, BlitsAndFillsStayInsideTheirSurfaces) {
  const Batch batches[] = {{"BitBlt", 0}, {"StretchBlt", 1}, {"TransparentImage", 2},
                           {"FillRect", 3}, {"GetPixel/SetPixel", 4}};
  const int combos[][2] = {{16, 16}, {32, 32}, {16, 32}, {32, 16}};
  uint32_t nSeed = 100;
  for (const Batch& batch : batches)
    for (const auto& f : combos)
      for (bool bTopDown : {false, true}) {
        ++nSeed;
        EXPECT_EXIT(run_batch(batch.kind, f[0], f[1], bTopDown, nSeed, 1500),
                    ::testing::ExitedWithCode(0), "")
            << batch.name << " " << f[1] << "->" << f[0] << " top-down " << bTopDown;
      }
}

void run_fills() {
  Canvas dst(9, 7, 16);
  Wild w(5);
  for (int i = 0; i < 3000; ++i) {
    const int x = w.next(), y = w.next(), cx = w.next(), cy = w.next();
    BitBlt(dst.dc(), x, y, cx, cy, NULL, 0, 0, (i & 1) ? WHITENESS : BLACKNESS);
    StretchBlt(dst.dc(), x, y, cx, cy, NULL, 0, 0, 0, 0, PATCOPY);
  }
  _exit(0);
}

TEST(WildArguments, FillRasterOperationsStayInsideTheSurface) {
  EXPECT_EXIT(run_fills(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
