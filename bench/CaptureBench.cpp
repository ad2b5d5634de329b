// Captures of the display into BMP files, beside the limit of the same work:
// a memcpy of the frame plus a write of the file's bytes. The X11 source is
// measured beside xwd -root on the same Xvfb screen, in process and as whole
// processes: "QimbaCaptureScreen 1" against "xwd -root -silent -out FILE",
// started in alternating pairs, each pair timed by the clock and by the CPU
// time the kernel charged to each child.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <glob.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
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

// One run of a program to its end: wall time and user plus system CPU time,
// in microseconds; false when it could not start or did not exit with 0.
struct ProcessRun {
  double dWallUs = 0;
  double dCpuUs = 0;
};

double Micros(const timeval& tv) { return tv.tv_sec * 1e6 + tv.tv_usec; }

bool RunProcess(const std::vector<std::string>& args, ProcessRun& rRun) {
  std::vector<char*> argv;
  for (const std::string& str : args) argv.push_back(const_cast<char*>(str.c_str()));
  argv.push_back(nullptr);
  timespec t0, t1;
  clock_gettime(CLOCK_MONOTONIC, &t0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int nStatus = 0;
  rusage usage = {};
  if (wait4(pid, &nStatus, 0, &usage) != pid) return false;
  clock_gettime(CLOCK_MONOTONIC, &t1);
  rRun.dWallUs = (t1.tv_sec - t0.tv_sec) * 1e6 + (t1.tv_nsec - t0.tv_nsec) / 1e3;
  rRun.dCpuUs = Micros(usage.ru_utime) + Micros(usage.ru_stime);
  return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

// The tool writes beside itself, so it runs from a copy in the scratch folder.
std::string CaptureToolCopy() {
  const std::string strCopy = ScratchDir() + "/QimbaCaptureScreen";
  std::string strCommand = std::string("cp '") + QIMBA_CAPTURE_TOOL + "' '" + strCopy + "'";
  return std::system(strCommand.c_str()) == 0 ? strCopy : std::string();
}

// Both sides write a new file every run: the tool's names carry the run's
// stamp, and xwd's dump of the last run is removed (outside the timed runs)
// so that xwd does not pay for truncating it.
void RemoveCaptures() {
  glob_t found = {};
  if (glob((ScratchDir() + "/qimba_*.bmp").c_str(), 0, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) unlink(found.gl_pathv[i]);
  }
  globfree(&found);
  unlink((ScratchDir() + "/screen.xwd").c_str());
}

// Manual time: the capture tool's wall time. The counters give both sides'
// mean wall and CPU milliseconds per run and the tool's ratios to xwd.
void BM_Process_CaptureTool_vs_Xwd(benchmark::State& state) {
  qtest::Xvfb* pServer = XScreen();
  const std::string strXwd = qtest::FindProgram("xwd");
  if (pServer == nullptr || strXwd.empty()) return state.SkipWithError("Xvfb or xwd is not installed");
  const std::string strTool = CaptureToolCopy();
  if (strTool.empty()) return state.SkipWithError("cannot copy the capture tool");
  setenv("QIMBA_DISPLAY", ("x11:" + pServer->Name()).c_str(), 1);
  const std::vector<std::string> tool = {strTool, "1"};
  const std::vector<std::string> xwd = {strXwd,    "-root", "-silent", "-display", pServer->Name(),
                                        "-out",    ScratchDir() + "/screen.xwd"};
  ProcessRun sumTool, sumXwd;
  int64_t nPairs = 0;
  RemoveCaptures();
  for (auto _ : state) {
    ProcessRun runTool, runXwd;
    // Either side goes first in turn, so neither always finds the server warm.
    bool bOk = (nPairs & 1) ? RunProcess(xwd, runXwd) && RunProcess(tool, runTool)
                            : RunProcess(tool, runTool) && RunProcess(xwd, runXwd);
    RemoveCaptures();
    if (!bOk) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(runTool.dWallUs / 1e6);
    sumTool.dWallUs += runTool.dWallUs;
    sumTool.dCpuUs += runTool.dCpuUs;
    sumXwd.dWallUs += runXwd.dWallUs;
    sumXwd.dCpuUs += runXwd.dCpuUs;
    ++nPairs;
  }
  if (0 == nPairs) return;
  state.counters["tool_wall_ms"] = sumTool.dWallUs / nPairs / 1e3;
  state.counters["xwd_wall_ms"] = sumXwd.dWallUs / nPairs / 1e3;
  state.counters["tool_cpu_ms"] = sumTool.dCpuUs / nPairs / 1e3;
  state.counters["xwd_cpu_ms"] = sumXwd.dCpuUs / nPairs / 1e3;
  state.counters["wall_ratio"] = sumTool.dWallUs / sumXwd.dWallUs;
  state.counters["cpu_ratio"] = sumTool.dCpuUs / sumXwd.dCpuUs;
}

BENCHMARK(BM_Capture_480x272x16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Limit_480x272x16)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Capture_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Limit_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Capture_X11_800x480x32)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Xwd_800x480x24)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Process_CaptureTool_vs_Xwd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
