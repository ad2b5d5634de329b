// The capture tool's command line: a count, then, after blanks and commas, a
// second number.
#pragma once

#include <windows.h>

struct CaptureCommandLine {
  int nCount;   // at least 1
  int nSecond;  // 1000 when missing or not positive
};

// Only a blank ends the first token; a comma right after the digits stays in
// it and merely ends the number. A first token of 260 units or more is not
// read as a number (it counts as 0, so one capture).
CaptureCommandLine ParseCaptureCommandLine(const WCHAR* pCmdLine);
