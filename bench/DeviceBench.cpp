// Drawing on device panels of the fake kernel: a small blit, which on a
// panel that needs a copy (turned, BGR, panning) also copies the frame to
// the panel, beside the same blit on a memory display of the same size.
#include <benchmark/benchmark.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "qhost/display.h"
#include "support/FakeKernel.h"

namespace {

qtest::FbdevPanel Panel(int w, int h, int bpp, int nFrames) {
  qtest::FbdevPanel s;
  s.var.xres = s.var.xres_virtual = (uint32_t)w;
  s.var.yres = (uint32_t)h;
  s.var.yres_virtual = (uint32_t)(h * nFrames);
  s.var.bits_per_pixel = (uint32_t)bpp;
  s.var.red = {bpp == 16 ? 11u : 16u, bpp == 16 ? 5u : 8u, 0};
  s.var.green = {bpp == 16 ? 5u : 8u, bpp == 16 ? 6u : 8u, 0};
  s.var.blue = {0, bpp == 16 ? 5u : 8u, 0};
  s.fix.line_length = (uint32_t)(w * bpp / 8);
  s.fix.smem_len = s.fix.line_length * (uint32_t)(h * nFrames);
  s.fix.ypanstep = nFrames > 1 ? 1 : 0;
  return s;
}

// A 16 x 16 fill, the size of a button's press.
void SmallFills(benchmark::State& state) {
  HDC hdc = GetDC(NULL);
  HBRUSH hBrush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  for (auto _ : state) {
    RECT rc = {10, 10, 26, 26};
    FillRect(hdc, &rc, hBrush);
  }
  ReleaseDC(NULL, hdc);
  state.counters["fills/s"] =
      benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

void BM_MemoryDisplay(benchmark::State& state) {
  setenv("QIMBA_DISPLAY", "memory", 1);
  setenv("QIMBA_DISPLAY_SIZE", "800x480x32", 1);
  qhost::reset_current_display();
  SmallFills(state);
  qhost::reset_current_display();
}

void BM_FbdevPanel(benchmark::State& state, const char* pRotate, int nFrames) {
  qtest::FakeKernel k;
  const bool bTurned = std::string(pRotate) == "90";
  k.AddFbdev("/dev/fb0", Panel(bTurned ? 480 : 800, bTurned ? 800 : 480, 32, nFrames));
  setenv("QIMBA_DISPLAY", "fbdev:/dev/fb0", 1);
  setenv("QIMBA_DISPLAY_ROTATE", pRotate, 1);
  qhost::reset_current_display();
  SmallFills(state);
  qhost::reset_current_display();
  unsetenv("QIMBA_DISPLAY_ROTATE");
}

BENCHMARK(BM_MemoryDisplay);
BENCHMARK_CAPTURE(BM_FbdevPanel, direct, "0", 1);
BENCHMARK_CAPTURE(BM_FbdevPanel, turned90, "90", 1);
BENCHMARK_CAPTURE(BM_FbdevPanel, panning, "0", 2);

}  // namespace

BENCHMARK_MAIN();
