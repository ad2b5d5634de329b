// Debug output and breaks: the debug output is standard error, in UTF-8; a
// break raises SIGTRAP unless a handler (a test's, standing in for a
// debugger) takes it and lets execution resume.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "qhost/hostctl.h"
#include "qhost/winbase.h"

namespace {

std::atomic<qhost::debug_break_handler>& break_handler() {
  static std::atomic<qhost::debug_break_handler> s_pHandler{nullptr};
  return s_pHandler;
}

void write_all(const char* p, size_t n) {
  while (n > 0) {
    ssize_t nWritten = write(STDERR_FILENO, p, n);
    if (nWritten < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += nWritten;
    n -= static_cast<size_t>(nWritten);
  }
}

}  // namespace

namespace qhost {

debug_break_handler set_debug_break_handler(debug_break_handler pHandler) {
  return break_handler().exchange(pHandler);
}

}  // namespace qhost

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (lpOutputString == nullptr) return;
  std::string text = qhost::utf16_to_utf8(lpOutputString);
  write_all(text.data(), text.size());
}

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (lpOutputString == nullptr) return;
  write_all(lpOutputString, strlen(lpOutputString));
}

void DebugBreak(void) {
  qhost::debug_break_handler pHandler = break_handler().load();
  if (pHandler != nullptr) {
    pHandler();
    return;
  }
  raise(SIGTRAP);
}
