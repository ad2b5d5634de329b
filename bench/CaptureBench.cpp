// Captures of the display into BMP files, beside the limit of the same work:
// a memcpy of the frame plus a write of the file's bytes. The X11 source is
// measured beside xwd -root on the same Xvfb screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CaptureScreen.h"
#include "QimbaGenericBitmap.h"
#include "qhost/display.h"
#include "qhost/hostctl.h"
#include "support/XDraw.h"
#include "support/XServer.h"

namespace {

std::string ScratchDir() {
  static std::string s_strDir = [] {
    char szPattern[] = "/tmp/qimba-capture-bench-XXXXXX";
    return std::string(mkdtemp(szPattern));
  }();
  return s_strDir;
}

// Points the process at a display for one benchmark.
void UseDisplay(const std::string& strSpec) {
  setenv("QIMBA_DISPLAY", strSpec.c_str(), 1);
  qhost::reset_current_display();
}

void UseVirtualDisplay(int nWidth, int nHeight, int nBitsPixel) {
  std::string strPath = ScratchDir() + "/display-" + std::to_string(nWidth) + "x" + std::to_string(nBitsPixel);
  std::string strError;
  if (!qhost::create_virtual_display(strPath, nWidth, nHeight, nBitsPixel, strError)) std::abort();
  UseDisplay("virtual:" + strPath);
}

// The capture loop's work for one file: copy the display, save the BMP.
void CaptureFiles(benchmark::State& state, int nBitsPixel) {
  const int nWidth = GetSystemMetrics(SM_CXSCREEN), nHeight = GetSystemMetrics(SM_CYSCREEN);
  CQimbaGenericBitmap* pBitmap = QimbaCreateBitmapObject(nBitsPixel);
  pBitmap->CreateDIB(nWidth, nHeight);
  HBITMAP hBitmap = pBitmap->GetHBitmap(NULL);
  std::u16string strPath = qhost::utf8_to_utf16((ScratchDir() + "/capture.bmp").c_str());
  for (auto _ : state) {
    CopyDisplayInto(hBitmap, nWidth, nHeight);
    if (!pBitmap->SaveFile(strPath.c_str())) state.SkipWithError("SaveFile failed");
  }
  state.counters["captures/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
  delete pBitmap;
}

// The limit: the frame copied with memcpy, then the same number of bytes as
// the BMP file written to a new file.
void CopyAndWrite(benchmark::State& state, size_t nFrameBytes, size_t nFileBytes) {
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  std::vector<uint8_t> frame(nFrameBytes), file(nFileBytes);
  const std::string strPath = ScratchDir() + "/limit.bmp";
  for (auto _ : state) {
    std::memcpy(frame.data(), pDisplay->pixels(), nFrameBytes);
    benchmark::DoNotOptimize(frame.data());
    int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) {
      state.SkipWithError("write failed");
    }
    close(fd);
  }
  state.counters["captures/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

size_t BmpFileBytes(int nWidth, int nHeight, int nBitsPixel) {
  size_t nHeaders = nBitsPixel == 16 ? 14 + 40 + 12 : 14 + 40;
  return nHeaders + static_cast<size_t>((nWidth * nBitsPixel + 31) / 32 * 4) * nHeight;
}

void BM_Capture_480x272x16(benchmark::State& state) {
  UseVirtualDisplay(480, 272, 16);
  CaptureFiles(state, 16);
}
void BM_Limit_480x272x16(benchmark::State& state) {
  UseVirtualDisplay(480, 272, 16);
  CopyAndWrite(state, 480 * 272 * 2, BmpFileBytes(480, 272, 16));
}
void BM_Capture_800x480x32(benchmark::State& state) {
  UseVirtualDisplay(800, 480, 32);
  CaptureFiles(state, 32);
}
void BM_Limit_800x480x32(benchmark::State& state) {
  UseVirtualDisplay(800, 480, 32);
  CopyAndWrite(state, 800 * 480 * 4, BmpFileBytes(800, 480, 32));
}

// One Xvfb screen shared by the X11 benchmarks, stopped at exit.
qtest::Xvfb* XScreen() {
  static std::unique_ptr<qtest::Xvfb> s_pServer = []() -> std::unique_ptr<qtest::Xvfb> {
    std::string strXvfb = qtest::FindProgram("Xvfb");
    if (strXvfb.empty()) return nullptr;
    auto pServer = std::make_unique<qtest::Xvfb>(strXvfb, "800x480x24");
    const xdraw::Box kBoxes[] = {{0, 0, 800, 480, 0x20, 0x40, 0x60}, {100, 50, 300, 200, 0xFF, 0x80, 0x10}};
    xdraw::draw_boxes(pServer->Name(), kBoxes, 2);
    return pServer;
  }();
  return s_pServer && !s_pServer->Name().empty() ? s_pServer.get() : nullptr;
}

void BM_Capture_X11_800x480x32(benchmark::State& state) {
  qtest::Xvfb* pServer = XScreen();
  if (pServer == nullptr) return state.SkipWithError("Xvfb is not installed");
  UseDisplay("x11:" + pServer->Name());
  CaptureFiles(state, 32);
}

void BM_Xwd_800x480x24(benchmark::State& state) {
  qtest::Xvfb* pServer = XScreen();
  std::string strXwd = qtest::FindProgram("xwd");
  if (pServer == nullptr || strXwd.empty()) return state.SkipWithError("Xvfb or xwd is not installed");
  const std::string strCommand =
      strXwd + " -root -silent -display " + pServer->Name() + " -out " + ScratchDir() + "/screen.xwd";
  for (auto _ : state) {
    if (std::system(strCommand.c_str()) != 0) state.SkipWithError("xwd failed");
  }
  state.counters["captures/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

BENCHMARK(BM_Capture_480x272x16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Limit_480x272x16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Capture_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Limit_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Capture_X11_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Xwd_800x480x24)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
