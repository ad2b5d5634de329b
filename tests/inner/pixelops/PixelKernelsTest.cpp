// Every kernel set against the reference kernels on random images of odd sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "inner/MVPixelOps.h"

using namespace qimba;

namespace {

struct KernelCase {
  int nBitsPixel;
  MvKernelSet eSet;
};

std::vector<const MvPixelKernels*> CandidateSets(int nBitsPixel) {
  std::vector<const MvPixelKernels*> sets;
  sets.push_back(MvGetPixelKernels(nBitsPixel, MV_KERNELS_PORTABLE));
  sets.push_back(MvGetPixelKernels(nBitsPixel, MV_KERNELS_FAST));
  // Every vector set the machine runs, not only the one the dispatcher picks.
  for (const MvPixelKernels* p : {MvGetSse2Kernels565(), MvGetSse2Kernels32(), MvGetAvx2Kernels565(),
                                  MvGetAvx2Kernels32(), MvGetAvx512Kernels565(), MvGetAvx512Kernels32()})
    if (p != NULL && p->nBitsPixel == nBitsPixel) sets.push_back(p);
  return sets;
}

// Random pixels of a depth: 32-bit words, or 565 words; alpha bytes 0..255.
template <class Pixel>
std::vector<Pixel> RandomPixels(std::mt19937& rng, size_t n) {
  std::vector<Pixel> v(n);
  for (auto& p : v) p = (Pixel)rng();
  return v;
}

// Premultiplied 32-bit pixels: colour channels never above alpha.
std::vector<DWORD> RandomPremultiplied(std::mt19937& rng, size_t n) {
  std::vector<DWORD> v(n);
  for (auto& p : v) {
    const DWORD a = rng() & 0xFF;
    const DWORD r = a ? rng() % (a + 1) : 0, g = a ? rng() % (a + 1) : 0, b = a ? rng() % (a + 1) : 0;
    p = (a << 24) | (r << 16) | (g << 8) | b;
  }
  return v;
}

const int kSizes[] = {1, 3, 7, 13, 31, 33, 63, 101, 257};

class PixelKernels : public ::testing::TestWithParam<int> {
 protected:
  int Bits() const { return GetParam(); }
  const MvPixelKernels* Ref() const { return MvGetPixelKernels(Bits(), MV_KERNELS_REFERENCE); }
  std::mt19937 m_rng{1234u + (unsigned)GetParam()};

  // Bytes of one pixel buffer of n pixels at this depth, random.
  std::vector<BYTE> Buffer(size_t n) {
    std::vector<BYTE> v(n * (Bits() / 8));
    for (auto& b : v) b = (BYTE)m_rng();
    return v;
  }
};

TEST_P(PixelKernels, ConstantBlendMatchesReferenceAtEveryAlpha) {
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    for (int n : kSizes) {
      const std::vector<BYTE> dst = Buffer(n), src = Buffer(n);
      for (int a = 0; a <= 255; ++a) {
        std::vector<BYTE> want = dst, got = dst;
        Ref()->pfnBlendConst(want.data(), src.data(), n, a);
        pSet->pfnBlendConst(got.data(), src.data(), n, a);
        ASSERT_EQ(want, got) << pSet->pName << " n=" << n << " alpha=" << a;
      }
    }
  }
}

// Every pair of channel values (destination, source) at every alpha: the
// vector paths split and weigh channels, where a carry between them would show.
TEST_P(PixelKernels, ConstantBlendMatchesReferenceForEveryChannelPair) {
  const int n = 64 * 64;
  std::vector<BYTE> dst(n * (Bits() / 8)), src(dst.size());
  for (int i = 0; i < n; ++i) {
    const int d = i & 63, s = i >> 6;
    if (Bits() == 16) {
      const WORD wd = (WORD)(((d >> 1) << 11) | (d << 5) | (d >> 1)), ws = (WORD)(((s >> 1) << 11) | (s << 5) | (s >> 1));
      memcpy(&dst[i * 2], &wd, 2);
      memcpy(&src[i * 2], &ws, 2);
    } else {
      // Channel values spread over the byte, the high ones included.
      const DWORD dd = (DWORD)(d * 4 + (d >> 4)), ss = (DWORD)(s * 4 + (s >> 4));
      const DWORD pd = (dd << 24) | (dd << 16) | ((255 - dd) << 8) | dd, ps = (ss << 24) | ((255 - ss) << 16) | (ss << 8) | ss;
      memcpy(&dst[i * 4], &pd, 4);
      memcpy(&src[i * 4], &ps, 4);
    }
  }
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    for (int a = 0; a <= 255; ++a) {
      std::vector<BYTE> want = dst, got = dst;
      Ref()->pfnBlendConst(want.data(), src.data(), n, a);
      pSet->pfnBlendConst(got.data(), src.data(), n, a);
      ASSERT_EQ(want, got) << pSet->pName << " alpha=" << a;
      // The same pairs through the per-pixel blend, every pixel at alpha a
      // (the 16-bit alpha array; 32 bits read the source's alpha byte).
      const std::vector<BYTE> alpha(n, (BYTE)a);
      want = dst;
      got = dst;
      Ref()->pfnBlendPerPixel(want.data(), src.data(), alpha.data(), n);
      pSet->pfnBlendPerPixel(got.data(), src.data(), alpha.data(), n);
      ASSERT_EQ(want, got) << pSet->pName << " per pixel, alpha=" << a;
    }
  }
}

// An opaque constant blend of a span onto itself, shifted, copies pixel by
// pixel in order, as the reference does; spans apart are copied as a block.
TEST(PixelKernelsCopy, Opaque565SpansOverlappingThemselvesMatchReference) {
  struct { int nSrc, nDst, nCount; } cases[] = {{50, 51, 300}, {50, 55, 300}, {51, 50, 300}, {87, 50, 300},
                                                {10, 90, 300}, {0, 200, 200}, {300, 0, 100}, {7, 7, 33}};
  std::mt19937 rng(5);
  const std::vector<WORD> img = RandomPixels<WORD>(rng, 400);
  for (const MvPixelKernels* pSet : CandidateSets(16))
    for (int nAlpha : {247, 255})
      for (const auto& c : cases) {
        std::vector<WORD> want = img, got = img;
        MvGetReferenceKernels565()->pfnBlendConst(want.data() + c.nDst, want.data() + c.nSrc, c.nCount, nAlpha);
        pSet->pfnBlendConst(got.data() + c.nDst, got.data() + c.nSrc, c.nCount, nAlpha);
        ASSERT_EQ(want, got) << pSet->pName << " alpha " << nAlpha << " from " << c.nSrc << " to " << c.nDst;
      }
}

// Every 565 value at offsets spread over the range and at both sides of each
// sixth of the circle, where the formulas change.
TEST(PixelKernelsHue, Every565ValueMatchesReference) {
  std::vector<WORD> all(65536);
  for (int v = 0; v < 65536; ++v) all[v] = (WORD)v;
  const std::vector<const MvPixelKernels*> sets = CandidateSets(16);
  for (int h = -180; h <= 180; ++h) {
    const int nFromSixth = (h + 180) % 60;
    if (h == 0 || (h % 11 != 0 && nFromSixth > 1 && nFromSixth < 59)) continue;
    std::vector<WORD> want = all;
    MvGetReferenceKernels565()->pfnShiftHue(want.data(), 65536, h);
    for (const MvPixelKernels* pSet : sets) {
      // The whole range at once, and a span too short to be worth a table of results.
      std::vector<WORD> got = all;
      pSet->pfnShiftHue(got.data(), 65536, h);
      ASSERT_EQ(want, got) << pSet->pName << " hue " << h;
      std::vector<WORD> span(all.begin() + 40000, all.begin() + 41001);
      pSet->pfnShiftHue(span.data(), (int)span.size(), h);
      ASSERT_TRUE(std::equal(span.begin(), span.end(), want.begin() + 40000)) << pSet->pName << " hue " << h;
    }
  }
}

// Result tables held for the offsets used last serve later calls, spans too
// short to build one included, and tables pushed out are built again: every
// call of a sequence that repeats offsets (the vector kernels build a table
// on the second whole-range call), comes back to them and pushes them out
// matches the reference.
TEST(PixelKernelsHue, HeldResultTablesMatchReferenceWhenReusedAndReplaced) {
  const int sequence[] = {37, 37, -90, -90, 37, 120, 120, 37, -90, -90, 180, 37, -180, 120};
  std::vector<WORD> img(65536 + 5);
  for (size_t v = 0; v < img.size(); ++v) img[v] = (WORD)(v * 7);
  for (const MvPixelKernels* pSet : CandidateSets(16))
    for (int h : sequence)
      for (size_t n : {img.size(), (size_t)5000}) {
        std::vector<WORD> want(img.begin(), img.begin() + n), got = want;
        MvGetReferenceKernels565()->pfnShiftHue(want.data(), (int)n, h);
        pSet->pfnShiftHue(got.data(), (int)n, h);
        ASSERT_EQ(want, got) << pSet->pName << " hue " << h << " n=" << n;
      }
}

// Threads shifting by offsets that keep replacing each other's tables.
TEST(PixelKernelsHue, ThreadsSharingResultTablesMatchReference) {
  const int offsets[] = {15, -45, 90, 150, -170};
  std::vector<WORD> all(65536);
  for (int v = 0; v < 65536; ++v) all[v] = (WORD)v;
  std::vector<std::vector<WORD>> want;
  for (int h : offsets) {
    want.push_back(all);
    MvGetReferenceKernels565()->pfnShiftHue(want.back().data(), 65536, h);
  }
  for (const MvPixelKernels* pSet : CandidateSets(16)) {
    std::atomic<int> nWrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        // Each offset twice in a row, so that the vector kernels build tables too.
        for (int nRound = 0; nRound < 12; ++nRound) {
          const int k = (t + nRound / 2) % 5;
          std::vector<WORD> got = all;
          pSet->pfnShiftHue(got.data(), 65536, offsets[k]);
          if (got != want[k]) ++nWrong;
        }
      });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, nWrong.load()) << pSet->pName;
  }
}

// Triples of channel values with every kind of tie and the extremes.
TEST(PixelKernelsHue, ChannelTriplesMatchReference32) {
  const DWORD levels[] = {0, 1, 2, 3, 17, 60, 61, 127, 128, 129, 200, 253, 254, 255};
  std::vector<DWORD> img;
  for (DWORD b : levels)
    for (DWORD g : levels)
      for (DWORD r : levels) img.push_back(((b * 7 + r) << 24) | (r << 16) | (g << 8) | b);
  for (const MvPixelKernels* pSet : CandidateSets(32)) {
    for (int h = -180; h <= 180; ++h) {
      std::vector<DWORD> want = img, got = img;
      MvGetReferenceKernels32()->pfnShiftHue(want.data(), (int)img.size(), h);
      pSet->pfnShiftHue(got.data(), (int)img.size(), h);
      ASSERT_EQ(want, got) << pSet->pName << " hue " << h;
    }
  }
}

// Every spread of the channels (largest minus smallest, 0..255) with every
// middle value between the two, in each of the six orders, over smallest
// values spread across the range: every divisor and dividend of the hue's
// reciprocal, at the offsets around each sixth of the circle and between.
TEST(PixelKernelsHue, EverySpreadAndOrderMatchesReference32) {
  static const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  std::vector<DWORD> img;
  for (int m = 0; m < 256; ++m)
    for (int a = 0; a <= m; ++a) {
      const int mn = (m * 31 + a * 7) % (256 - m);
      const DWORD v[3] = {(DWORD)(mn + m), (DWORD)(mn + a), (DWORD)mn};
      for (const auto& o : kOrders) img.push_back(((DWORD)(a * 5 & 0xFF) << 24) | (v[o[0]] << 16) | (v[o[1]] << 8) | v[o[2]]);
    }
  std::vector<int> offsets;
  for (int h = -180; h <= 180; ++h)
    if (h != 0 && ((h + 180) % 60 == 30 || (h + 181) % 60 <= 2)) offsets.push_back(h);
  for (const MvPixelKernels* pSet : CandidateSets(32)) {
    for (int h : offsets) {
      std::vector<DWORD> want = img, got = img;
      MvGetReferenceKernels32()->pfnShiftHue(want.data(), (int)img.size(), h);
      pSet->pfnShiftHue(got.data(), (int)img.size(), h);
      ASSERT_EQ(want, got) << pSet->pName << " hue " << h;
    }
  }
}

TEST_P(PixelKernels, PerPixelBlendMatchesReference) {
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    for (int n : kSizes) {
      for (int nRound = 0; nRound < 4; ++nRound) {
        const std::vector<BYTE> dst = Buffer(n);
        std::vector<BYTE> src = Buffer(n);
        if (Bits() == 32 && nRound % 2 == 0) {
          std::vector<DWORD> pre = RandomPremultiplied(m_rng, n);
          memcpy(src.data(), pre.data(), src.size());
        }
        // Alpha arrays on the 0..63 scale, and with values past it.
        std::vector<BYTE> alpha(n);
        for (auto& a : alpha) a = (BYTE)(nRound < 2 ? m_rng() % 64 : m_rng());
        std::vector<BYTE> want = dst, got = dst;
        Ref()->pfnBlendPerPixel(want.data(), src.data(), alpha.data(), n);
        pSet->pfnBlendPerPixel(got.data(), src.data(), alpha.data(), n);
        ASSERT_EQ(want, got) << pSet->pName << " n=" << n << " round=" << nRound;
      }
    }
  }
}

// Alpha arrays as skins have them: runs of transparent (0), opaque (63 and
// above) and edge values, long enough to fill whole vectors of every set and
// starting anywhere within one, so whole-vector shortcuts meet every border.
TEST(PixelKernelsPerPixel565, MaskLikeAlphaRunsMatchReference) {
  const int n = 1531;
  std::mt19937 rng(77);
  const std::vector<WORD> src = RandomPixels<WORD>(rng, n), dst = RandomPixels<WORD>(rng, n);
  for (int nRound = 0; nRound < 40; ++nRound) {
    std::vector<BYTE> alpha;
    while ((int)alpha.size() < n) {
      const int nRun = 1 + (int)(rng() % 200), nKind = (int)(rng() % 4);
      for (int k = 0; k < nRun; ++k)
        alpha.push_back((BYTE)(nKind == 0 ? 0 : nKind == 1 ? 63 : nKind == 2 ? 63 + rng() % 193 : rng() % 64));
    }
    for (const MvPixelKernels* pSet : CandidateSets(16))
      for (int nFirst : {0, 1, 7, 31}) {
        std::vector<WORD> want = dst, got = dst;
        MvGetReferenceKernels565()->pfnBlendPerPixel(want.data() + nFirst, src.data() + nFirst, alpha.data() + nFirst,
                                                     n - nFirst);
        pSet->pfnBlendPerPixel(got.data() + nFirst, src.data() + nFirst, alpha.data() + nFirst, n - nFirst);
        ASSERT_EQ(want, got) << pSet->pName << " round " << nRound << " from " << nFirst;
      }
  }
}

// Every 565 destination value under every alpha of the 0..63 scale and
// past it, over random sources: each channel's sum meets its maximum from
// both sides in every lane. The second pattern puts transparent pixels
// among blended ones, inside every vector.
TEST(PixelKernelsPerPixel565, EveryDestinationAtEveryAlphaMatchesReference) {
  const int n = 65536;
  std::mt19937 rng(2026);
  std::vector<WORD> dst(n);
  for (int v = 0; v < n; ++v) dst[v] = (WORD)v;
  std::vector<int> alphas;
  for (int a = 0; a <= 64; ++a) alphas.push_back(a);
  alphas.push_back(255);
  for (int a : alphas)
    for (int nZeroEvery : {0, 7}) {
      const std::vector<WORD> src = RandomPixels<WORD>(rng, n);
      std::vector<BYTE> alpha(n, (BYTE)a);
      if (nZeroEvery != 0)
        for (int i = 0; i < n; i += nZeroEvery) alpha[i] = 0;
      std::vector<WORD> want = dst;
      MvGetReferenceKernels565()->pfnBlendPerPixel(want.data(), src.data(), alpha.data(), n);
      for (const MvPixelKernels* pSet : CandidateSets(16)) {
        std::vector<WORD> got = dst;
        pSet->pfnBlendPerPixel(got.data(), src.data(), alpha.data(), n);
        ASSERT_EQ(want, got) << pSet->pName << " alpha " << a << " zero every " << nZeroEvery;
      }
    }
}

TEST_P(PixelKernels, MixColorMatchesReferenceAtEveryAlpha) {
  const COLORREF colours[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x123456, 0xFF00FF00, 0x000004};
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    for (int n : {1, 5, 33}) {
      const std::vector<BYTE> dst = Buffer(n);
      for (COLORREF cr : colours) {
        for (int a = 0; a <= 255; ++a) {
          std::vector<BYTE> want = dst, got = dst;
          Ref()->pfnMixColor(want.data(), n, cr, a);
          pSet->pfnMixColor(got.data(), n, cr, a);
          ASSERT_EQ(want, got) << pSet->pName << " n=" << n << " colour=" << cr << " alpha=" << a;
        }
      }
    }
  }
}

TEST_P(PixelKernels, GreyPremultiplyAndHueMatchReference) {
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    // 16385 and more pixels take the table path of the 16-bit hue shift.
    for (int n : {1, 3, 17, 101, 16411}) {
      const std::vector<BYTE> img = Buffer(n);
      {
        std::vector<BYTE> want = img, got = img;
        Ref()->pfnSetGray(want.data(), n);
        pSet->pfnSetGray(got.data(), n);
        ASSERT_EQ(want, got) << pSet->pName << " grey n=" << n;
      }
      if (Bits() == 32) {
        std::vector<BYTE> want = img, got = img;
        Ref()->pfnPreMulAlpha(want.data(), n);
        pSet->pfnPreMulAlpha(got.data(), n);
        ASSERT_EQ(want, got) << pSet->pName << " premultiply n=" << n;
      }
      for (int h : {-180, -179, -121, -60, -1, 1, 45, 60, 119, 120, 179, 180}) {
        std::vector<BYTE> want = img, got = img;
        Ref()->pfnShiftHue(want.data(), n, h);
        pSet->pfnShiftHue(got.data(), n, h);
        ASSERT_EQ(want, got) << pSet->pName << " hue " << h << " n=" << n;
      }
    }
  }
}

TEST_P(PixelKernels, RotationMatchesReference) {
  const int nPixelBytes = Bits() / 8;
  for (const MvPixelKernels* pSet : CandidateSets(Bits())) {
    // Past one tile of the blocked quarter turns in both directions.
    for (int w : {1, 2, 5, 33, 70, 131}) {
      for (int h : {1, 3, 34, 65, 139}) {
        const int ss = w + 3;  // a stride wider than the image
        const std::vector<BYTE> src = Buffer((size_t)ss * h);
        for (int eAngle = 1; eAngle <= 3; ++eAngle) {
          const int dw = eAngle == 2 ? w : h, dh = eAngle == 2 ? h : w, ds = dw + 1;
          std::vector<BYTE> want((size_t)ds * dh * nPixelBytes, 0xAB), got = want;
          Ref()->pfnRotate(want.data(), ds, src.data(), ss, w, h, eAngle);
          pSet->pfnRotate(got.data(), ds, src.data(), ss, w, h, eAngle);
          ASSERT_EQ(want, got) << pSet->pName << " " << w << "x" << h << " angle " << eAngle;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, PixelKernels, ::testing::Values(16, 32));

TEST(AlphaLevel, SortsAlphasIntoShiftLevels) {
  const struct { int nAlpha, nLevel; } cases[] = {
      {0, 0},   {8, 0},   {9, 5},   {55, 5},  {56, 1},  {72, 1},  {73, 5},  {119, 5}, {120, 2},
      {136, 2}, {137, 5}, {183, 5}, {184, 3}, {200, 3}, {201, 5}, {246, 5}, {247, 4}, {255, 4}};
  for (const auto& c : cases) EXPECT_EQ(c.nLevel, GetAlphaLevel(c.nAlpha)) << c.nAlpha;
}

TEST(ReferenceKernels, ConstantBlendValues) {
  const MvPixelKernels* p32 = MvGetReferenceKernels32();
  DWORD d = 0xFF000000, s = 0x00FFFFFF;
  p32->pfnBlendConst(&d, &s, 1, 128);
  EXPECT_EQ(0xFF7F7F7Fu, d);  // half of white on black, alpha byte kept
  d = 0x11000000;
  p32->pfnBlendConst(&d, &s, 1, 100);
  EXPECT_EQ(0x11636363u, d);  // 255 * 100 >> 8 = 99
  d = 0x00404040;
  p32->pfnBlendConst(&d, &s, 1, 8);
  EXPECT_EQ(0x00404040u, d);
  p32->pfnBlendConst(&d, &s, 1, 9);
  const DWORD c = (0x40 * 246 + 255 * 9) >> 8;
  EXPECT_EQ((c << 16) | (c << 8) | c, d);

  const MvPixelKernels* p16 = MvGetReferenceKernels565();
  WORD w = 0x0000, ws = 0xFFFF;
  p16->pfnBlendConst(&w, &ws, 1, 128);
  EXPECT_EQ((15 << 11) | (31 << 5) | 15, w);
  w = 0;
  p16->pfnBlendConst(&w, &ws, 1, 100);  // (0 * 38 + 31 * 25) >> 6 = 12; green 63 * 25 >> 6 = 24
  EXPECT_EQ((12 << 11) | (24 << 5) | 12, w);
}

TEST(ReferenceKernels, PerPixelBlendValues) {
  const MvPixelKernels* p32 = MvGetReferenceKernels32();
  DWORD d = 0x80FFFFFF, s = 0x00000000;
  p32->pfnBlendPerPixel(&d, &s, NULL, 1);
  EXPECT_EQ(0x80FEFEFEu, d);  // 255 * 255 >> 8
  d = 0x00102030;
  s = 0xFF405060;
  p32->pfnBlendPerPixel(&d, &s, NULL, 1);
  EXPECT_EQ(0x00405060u, d);

  const MvPixelKernels* p16 = MvGetReferenceKernels565();
  WORD w = 0x1234, ws = 0x4321;
  BYTE a = 63;
  p16->pfnBlendPerPixel(&w, &ws, &a, 1);
  EXPECT_EQ(0x4321, w);
  a = 0;
  w = 0x1234;
  p16->pfnBlendPerPixel(&w, &ws, &a, 1);
  EXPECT_EQ(0x1234, w);
  a = 32;  // white at half, premultiplied, onto white: 31 * 31 >> 6 = 15, + 15
  w = 0xFFFF;
  ws = (15 << 11) | (31 << 5) | 15;
  p16->pfnBlendPerPixel(&w, &ws, &a, 1);
  EXPECT_EQ((30 << 11) | (61 << 5) | 30, w);
}

TEST(ReferenceKernels, MixColorValues) {
  DWORD d = 0x7F123456;
  MvGetReferenceKernels32()->pfnMixColor(&d, 1, 0x0000FF, 255);
  EXPECT_EQ(0x7FFF0000u, d);
  WORD w = 0x1234;
  MvGetReferenceKernels565()->pfnMixColor(&w, 1, 0x0000FF, 255);
  EXPECT_EQ(0xF800, w);
  // Black at a quarter on 16 bits keeps d - d / 4 of each channel.
  w = (1 << 11) | (7 << 5) | 30;
  MvGetReferenceKernels565()->pfnMixColor(&w, 1, 0x000000, 64);
  EXPECT_EQ((1 << 11) | (6 << 5) | 23, w);
  // Any other colour uses (3d + s) >> 2.
  w = (1 << 11) | (7 << 5) | 30;
  MvGetReferenceKernels565()->pfnMixColor(&w, 1, 0x000004, 64);
  EXPECT_EQ((0 << 11) | (5 << 5) | 22, w);
  d = 0x00FFFFFF;
  MvGetReferenceKernels32()->pfnMixColor(&d, 1, 0, 64);
  EXPECT_EQ(0x00BFBFBFu, d);
}

TEST(ReferenceKernels, GreyPremultiplyValues) {
  DWORD d = 0x44FF0000;
  MvGetReferenceKernels32()->pfnSetGray(&d, 1);
  EXPECT_EQ(0x447F7F7Fu, d);
  WORD w = 0xF800;  // red: P 62, Q 0, S 0 -> L 31
  MvGetReferenceKernels565()->pfnSetGray(&w, 1);
  EXPECT_EQ((15 << 11) | (31 << 5) | 15, w);
  d = 0x80FF8040;
  MvGetReferenceKernels32()->pfnPreMulAlpha(&d, 1);
  EXPECT_EQ(0x807F4020u, d);
}

TEST(ReferenceKernels, RotateThreeByTwo) {
  // Image rows top first: a b c / d e f; memory rows bottom first.
  const DWORD src[] = {'d', 'e', 'f', 'a', 'b', 'c'};
  DWORD dst[6] = {};
  MvGetReferenceKernels32()->pfnRotate(dst, 2, src, 3, 3, 2, 1);
  // Clockwise: d a / e b / f c (top first); memory rows bottom first.
  const DWORD want1[] = {'f', 'c', 'e', 'b', 'd', 'a'};
  EXPECT_EQ(0, memcmp(want1, dst, sizeof(dst)));
  MvGetReferenceKernels32()->pfnRotate(dst, 3, src, 3, 3, 2, 2);
  const DWORD want2[] = {'c', 'b', 'a', 'f', 'e', 'd'};
  EXPECT_EQ(0, memcmp(want2, dst, sizeof(dst)));
  MvGetReferenceKernels32()->pfnRotate(dst, 2, src, 3, 3, 2, 3);
  // Counter-clockwise: c f / b e / a d (top first).
  const DWORD want3[] = {'a', 'd', 'b', 'e', 'c', 'f'};
  EXPECT_EQ(0, memcmp(want3, dst, sizeof(dst)));
}

}  // namespace
