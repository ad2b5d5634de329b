// What the virtual display's frame protocol costs. The writer: FillRect on
// the virtual display (the protocol brackets each call) beside the same
// FillRect on a memory display, the same pixels without the protocol. The
// reader: a whole-frame capture through the protocol beside memcpy of the
// frame's bytes.
#include <windows.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qhost/display.h"

namespace {

void UseDisplay(const std::string& strSpec) {
  setenv("QIMBA_DISPLAY", strSpec.c_str(), 1);
  setenv("QIMBA_DISPLAY_SIZE", "480x272x16", 1);
  qhost::reset_current_display();
}

void UseVirtualDisplay() {
  static const std::string s_strPath = [] {
    char szPattern[] = "/tmp/qimba-frame-bench-XXXXXX";
    std::string strPath = std::string(mkdtemp(szPattern)) + "/display";
    std::string strError;
    if (!qhost::create_virtual_display(strPath, 480, 272, 16, strError)) std::abort();
    return strPath;
  }();
  UseDisplay("virtual:" + s_strPath);
}

// Fills of one side length, the colour changing every call.
void Fills(benchmark::State& state) {
  HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  const int nSide = (int)state.range(0);
  const RECT rc = {8, 8, 8 + nSide, 8 + nSide};
  HBRUSH hbr[2] = {CreateSolidBrush(RGB(255, 0, 0)), CreateSolidBrush(RGB(0, 0, 255))};
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(hdc, &rc, hbr[++i & 1]));
  state.SetItemsProcessed(state.iterations());
  DeleteObject(hbr[0]);
  DeleteObject(hbr[1]);
  DeleteDC(hdc);
}

void BM_FillVirtualDisplay(benchmark::State& state) {
  UseVirtualDisplay();
  Fills(state);
}
void BM_FillMemoryDisplay(benchmark::State& state) {
  UseDisplay("memory");
  Fills(state);
}
BENCHMARK(BM_FillVirtualDisplay)->Arg(1)->Arg(16)->Arg(256);
BENCHMARK(BM_FillMemoryDisplay)->Arg(1)->Arg(16)->Arg(256);

void BM_CopyFrame(benchmark::State& state) {
  UseVirtualDisplay();
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  std::vector<uint8_t> frame(pDisplay->stride() * pDisplay->height());
  std::string strError;
  for (auto _ : state) {
    if (!pDisplay->copy_frame(frame.data(), strError)) state.SkipWithError(strError.c_str());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)frame.size());
}
void BM_MemcpyFrame(benchmark::State& state) {
  UseVirtualDisplay();
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  std::vector<uint8_t> frame(pDisplay->stride() * pDisplay->height());
  for (auto _ : state) {
    std::memcpy(frame.data(), pDisplay->pixels(), frame.size());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)frame.size());
}
BENCHMARK(BM_CopyFrame);
BENCHMARK(BM_MemcpyFrame);

}  // namespace

BENCHMARK_MAIN();
