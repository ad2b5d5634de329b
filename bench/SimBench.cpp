// The simulator's copy of a display frame (converted to 0x00RRGGBB for the
// window), beside a memcpy of the frame's bytes: the copy does more work
// (a conversion per pixel at 16 bits, widening to 32-bit values), the memcpy
// is the floor of reading the frame at all.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameCopy.h"
#include "qhost/display.h"

namespace {

std::shared_ptr<qhost::display> OpenBenchDisplay(int nWidth, int nHeight, int nBitsPixel) {
  const std::string strPath = "/tmp/qimba-sim-bench-" + std::to_string(getpid()) + "-" +
                              std::to_string(nWidth) + "x" + std::to_string(nBitsPixel);
  std::string strError;
  if (!qhost::create_virtual_display(strPath, nWidth, nHeight, nBitsPixel, strError)) std::abort();
  auto pDisplay = qhost::open_display(("virtual:" + strPath).c_str(), nullptr, strError);
  unlink(strPath.c_str());
  if (!pDisplay) std::abort();
  for (ptrdiff_t i = 0; i < pDisplay->stride() * pDisplay->height(); ++i)
    pDisplay->pixels()[i] = (uint8_t)(i * 131 + 7);
  return pDisplay;
}

void SimFrameCopy(benchmark::State& state) {
  auto pDisplay = OpenBenchDisplay((int)state.range(0), (int)state.range(1), (int)state.range(2));
  SimFrame frame;
  std::string strError;
  for (auto _ : state) {
    if (!CopyDisplayFrame(*pDisplay, frame, strError)) state.SkipWithError(strError.c_str());
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.SetBytesProcessed((int64_t)state.iterations() * pDisplay->stride() * pDisplay->height());
}

void MemcpyFrame(benchmark::State& state) {
  auto pDisplay = OpenBenchDisplay((int)state.range(0), (int)state.range(1), (int)state.range(2));
  const size_t nBytes = (size_t)(pDisplay->stride() * pDisplay->height());
  std::vector<uint8_t> copy(nBytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), pDisplay->pixels(), nBytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)nBytes);
}

BENCHMARK(SimFrameCopy)->Args({480, 272, 16})->Args({480, 272, 32})->Args({800, 480, 16})->Args({800, 480, 32});
BENCHMARK(MemcpyFrame)->Args({480, 272, 16})->Args({480, 272, 32})->Args({800, 480, 16})->Args({800, 480, 32});

}  // namespace

BENCHMARK_MAIN();
