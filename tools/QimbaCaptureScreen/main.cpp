// On this host the program starts at main: the arguments, joined by single
// blanks and without the program name, are the command line of WinMain.
#include <string>

#include <windows.h>

#include "CaptureCommandLine.h"
#include "CaptureScreen.h"
#include "qhost/hostctl.h"

int WINAPI WinMain(HINSTANCE /*hInstance*/, HINSTANCE /*hPrevInstance*/, LPWSTR lpCmdLine,
                   int /*nShowCmd*/) {
  CaptureCommandLine line = ParseCaptureCommandLine(lpCmdLine);
  // A run that could not capture at all says so in its exit code.
  return CaptureScreen(line.nCount, line.nSecond) ? 0 : 1;
}

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  std::u16string wideCommandLine = qhost::utf8_to_utf16(commandLine.c_str());
  return WinMain(NULL, NULL, wideCommandLine.data(), 1);
}
