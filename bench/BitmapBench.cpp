// Whole-image pixel operations on the framework's bitmaps, in MPix/s, beside
// memcpy of the same bytes (memset for the fill) and pixman's OVER on the
// same 32-bit images; the table at the end gives each figure's ratio.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "FrameReference.h"
#include "QimbaGenericBitmap.h"
#include "inner/MVPixelOps.h"

namespace {

const int kSizes[][2] = {{480, 272}, {800, 480}};

void Rate(benchmark::State& state, int nPixels) {
  state.counters["MPix/s"] =
      benchmark::Counter(double(state.iterations()) * nPixels / 1e6, benchmark::Counter::kIsRate);
}

// Random pixels; 32-bit sources premultiplied, 16-bit alpha arrays 0..63.
void Randomise(CQimbaGenericBitmap& bmp, unsigned nSeed) {
  std::mt19937 rng(nSeed);
  MvBmpData* p = bmp.GetData();
  const int n = bmp.GetTotalSize();
  if (bmp.GetBitsPixel() == 32) {
    DWORD* px = reinterpret_cast<DWORD*>(p->pBmpBits);
    for (int i = 0; i < n / 4; ++i) {
      const DWORD a = rng() & 0xFF, r = rng() % (a + 1), g = rng() % (a + 1), b = rng() % (a + 1);
      px[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  } else {
    for (int i = 0; i < n; ++i) p->pBmpBits[i] = (BYTE)rng();
  }
  if (p->pAlphaBits != NULL)
    for (DWORD i = 0; i < GetAlphaDataLen(bmp.GetWidth(), bmp.GetHeight()); ++i) p->pAlphaBits[i] = (BYTE)(rng() % 64);
}

struct Pair {
  CQimbaGenericBitmap* pDst;
  CQimbaGenericBitmap* pSrc;
  Pair(int nBits, int w, int h) : pDst(QimbaCreateBitmapObject(nBits)), pSrc(QimbaCreateBitmapObject(nBits)) {
    pDst->CreateDIB(w, h);
    pSrc->CreateDIB(w, h);
    pSrc->SetPerPixelAlpha(TRUE);
    Randomise(*pDst, 1);
    Randomise(*pSrc, 2);
  }
  ~Pair() {
    delete pDst;
    delete pSrc;
  }
};

void BM_Memcpy(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  const size_t n = (size_t)w * h * nBits / 8;
  std::vector<BYTE> a(n, 1), b(n, 2);
  for (auto _ : state) {
    memcpy(a.data(), b.data(), n);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_Memset(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  const size_t n = (size_t)w * h * nBits / 8;
  std::vector<BYTE> a(n, 1);
  for (auto _ : state) {
    memset(a.data(), 0x5A, n);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_PixmanOver(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1);
  Pair pair(32, w, h);
  pixman_image_t* pSrc = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h,
                                                  reinterpret_cast<uint32_t*>(pair.pSrc->GetData()->pBmpBits), w * 4);
  pixman_image_t* pDst = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h,
                                                  reinterpret_cast<uint32_t*>(pair.pDst->GetData()->pBmpBits), w * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, pSrc, NULL, pDst, 0, 0, 0, 0, 0, 0, w, h);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(pSrc);
  pixman_image_unref(pDst);
  Rate(state, w * h);
}

void BM_AlphaBlendPerPixel(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
  for (auto _ : state) {
    pair.pDst->AlphaBlend(0, 0, w, h, pair.pSrc, 0, 0, bf);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

// The source's alpha array as a screen of anti-aliased round-cornered buttons:
// 100 x 48 cells, each a 92 x 40 button with 12-pixel corners inside a
// transparent 4-pixel margin, its edge ramped over one pixel. About 20 % of
// the pixels are 0, 76 % are 63 and 4 % lie between.
void PaintButtonMask(CQimbaGenericBitmap& bmp) {
  const int w = bmp.GetWidth(), h = bmp.GetHeight(), nStride = (w + 1) & ~1;
  BYTE* pAlpha = bmp.GetData()->pAlphaBits;
  const double fHalfW = 46, fHalfH = 20, fRadius = 12;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance from the button's outline, negative inside.
      const double fX = std::fabs(x % 100 + 0.5 - 50) - (fHalfW - fRadius);
      const double fY = std::fabs(y % 48 + 0.5 - 24) - (fHalfH - fRadius);
      const double fOut = std::hypot(std::max(fX, 0.0), std::max(fY, 0.0)) + std::min(std::max(fX, fY), 0.0) - fRadius;
      const double fCover = std::min(std::max(0.5 - fOut, 0.0), 1.0);
      pAlpha[(size_t)y * nStride + x] = (BYTE)std::lround(fCover * 63);
    }
}

// The per-pixel blend of a source whose alpha is the button screen above.
void BM_AlphaBlendPerPixelButtons(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  PaintButtonMask(*pair.pSrc);
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
  for (auto _ : state) {
    pair.pDst->AlphaBlend(0, 0, w, h, pair.pSrc, 0, 0, bf);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

// range(3): the constant alpha, one of each level: 64, 128, 192, 255, 100.
void BM_AlphaBlendConstant(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, (BYTE)state.range(3), AC_SRC_OVER};
  for (auto _ : state) {
    pair.pDst->AlphaBlend(0, 0, w, h, pair.pSrc, 0, 0, bf);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_MixColor(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    pair.pDst->MixColor(0, 0, w, h, 0x336699, (int)state.range(3));
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_SetHSLOffsetHue(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    pair.pDst->SetHSLOffsetHue(37);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

// Each call by another offset, in a cycle longer than the 16-bit result
// tables held: no call finds a table of its offset, and the vector kernels,
// which build one only for an offset asked for again, compute every pixel.
void BM_SetHSLOffsetHueEachOffset(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  const int offsets[] = {37, -101, 150, -20, 77, -160, 11};
  size_t k = 0;
  for (auto _ : state) {
    pair.pDst->SetHSLOffsetHue(offsets[k++ % 7]);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

// The hue shift of one kernel set, called on the bitmap's pixels as
// SetHSLOffsetHue calls the dispatched one: range(3) 0 the portable set, 2
// AVX2, 3 AVX-512 (skipped where the processor lacks it).
void BM_ShiftHueKernels(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  const bool b16 = nBits == 16;
  using namespace qimba;
  const MvPixelKernels* pSets[] = {b16 ? MvGetPortableKernels565() : MvGetPortableKernels32(), NULL,
                                   b16 ? MvGetAvx2Kernels565() : MvGetAvx2Kernels32(),
                                   b16 ? MvGetAvx512Kernels565() : MvGetAvx512Kernels32()};
  const MvPixelKernels* pSet = pSets[state.range(3)];
  if (pSet == NULL) {
    state.SkipWithError("the processor lacks this kernel set");
    return;
  }
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    pSet->pfnShiftHue(pair.pDst->GetData()->pBmpBits, pair.pDst->GetTotalSize() / (nBits / 8), 37);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_SetGray(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    // Grey stays grey; refresh the colours so each pass does the full work.
    state.PauseTiming();
    memcpy(pair.pDst->GetData()->pBmpBits, pair.pSrc->GetData()->pBmpBits, pair.pDst->GetTotalSize());
    state.ResumeTiming();
    pair.pDst->SetGray();
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void BM_Rotate(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    CQimbaGenericBitmap* pRot = NULL;
    pair.pDst->Rotate(1, &pRot);
    benchmark::DoNotOptimize(pRot);
    delete pRot;
  }
  Rate(state, w * h);
}

void BM_FillColor(benchmark::State& state) {
  const int w = (int)state.range(0), h = (int)state.range(1), nBits = (int)state.range(2);
  Pair pair(nBits, w, h);
  for (auto _ : state) {
    pair.pDst->FillColor(0x123456, NULL);
    benchmark::ClobberMemory();
  }
  Rate(state, w * h);
}

void Sizes(benchmark::internal::Benchmark* b, std::vector<int> depths, std::vector<int> extra) {
  for (const auto& s : kSizes)
    for (int d : depths) {
      if (extra.empty()) b->Args({s[0], s[1], d});
      for (int e : extra) b->Args({s[0], s[1], d, e});
    }
}

}  // namespace

BENCHMARK(BM_Memcpy)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_Memset)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_PixmanOver)->Apply([](auto* b) { Sizes(b, {32}, {}); });
BENCHMARK(BM_AlphaBlendPerPixel)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_AlphaBlendPerPixelButtons)->Apply([](auto* b) { Sizes(b, {16}, {}); });
BENCHMARK(BM_AlphaBlendConstant)->Apply([](auto* b) { Sizes(b, {16, 32}, {64, 128, 192, 255, 100}); });
BENCHMARK(BM_MixColor)->Apply([](auto* b) { Sizes(b, {16, 32}, {64, 128, 100}); });
BENCHMARK(BM_SetHSLOffsetHue)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_SetHSLOffsetHueEachOffset)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_ShiftHueKernels)->Apply([](auto* b) { Sizes(b, {16, 32}, {0, 2, 3}); });
BENCHMARK(BM_SetGray)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_Rotate)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });
BENCHMARK(BM_FillColor)->Apply([](auto* b) { Sizes(b, {16, 32}, {}); });

int main(int argc, char** argv) { return qbench::RunFrameBenchmarks(argc, argv, {"BM_FillColor"}); }
