// QimbaDemo: the framework's demo application. Runs on the display that
// QIMBA_DISPLAY selects until Escape, "quit", SIGTERM or SIGINT.
#include <signal.h>

#include <cstdio>

#include <windows.h>

#include "DemoWnd.h"

namespace {

// Written by the signal handler and read by the window's timer: volatile sig_atomic_t is the type
// that a handler may store to.
volatile sig_atomic_t g_nStop = 0;

void OnStopSignal(int) { g_nStop = 1; }

// The directory of the executable, ending with a backslash.
BOOL ExeDir(WCHAR* pBuffer, DWORD nSize) {
  // A result of nSize means that the path was cut, and 0 that the call failed.
  DWORD n = GetModuleFileNameW(NULL, pBuffer, nSize);
  if (0 == n || n >= nSize) return FALSE;
  while (n > 0 && pBuffer[n - 1] != '\\' && pBuffer[n - 1] != '/') --n;
  pBuffer[n] = 0;
  return n > 0;
}

}  // namespace

int main(int argc, char** argv) {
  (void)argv;
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: QimbaDemo\n"
                 "  Runs the demo on the display QIMBA_DISPLAY selects; its files are beside the\n"
                 "  executable (wnd/, wnd-800x480/, skins/, qimba.xml). Escape ends it.\n");
    return 2;
  }
  WCHAR szExeDir[MAX_PATH];
  WCHAR szSkinsDir[MAX_PATH];
  if (!ExeDir(szExeDir, MAX_PATH) || _snwprintf(szSkinsDir, MAX_PATH, TEXT("%sskins\\"), szExeDir) >= MAX_PATH) {
    std::fprintf(stderr, "QimbaDemo: the path of the executable is too long\n");
    return 1;
  }
  if (!DemoInit(GetModuleHandleW(NULL), szExeDir, szSkinsDir)) {
    std::fprintf(stderr, "QimbaDemo: can not set the framework up (see QimbaDemo.qimbalog)\n");
    return 1;
  }
  // Installed after the set-up, so until then a signal keeps its default effect.
  signal(SIGTERM, OnStopSignal);
  signal(SIGINT, OnStopSignal);

  CDemoWnd wnd(szSkinsDir);
  wnd.WatchStopFlag(&g_nStop);
  const int nResult = wnd.Run();
  // Any non-zero result of the window becomes 1, as 2 stands for wrong usage.
  return 0 == nResult ? 0 : 1;
}
