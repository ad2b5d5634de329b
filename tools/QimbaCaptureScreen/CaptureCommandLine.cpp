/*
 * Splits the command line into a count and a second number, and replaces values that are missing
 * or not positive with defaults.
 */
#include "CaptureCommandLine.h"

CaptureCommandLine ParseCaptureCommandLine(const WCHAR* pCmdLine) {
  if (0 == pCmdLine) pCmdLine = TEXT("");

  const WCHAR* pEnd = pCmdLine;
  while (0 != *pEnd && TEXT(' ') != *pEnd) ++pEnd;

  WCHAR szToken[MAX_PATH] = {0};
  size_t nTokenLength = static_cast<size_t>(pEnd - pCmdLine);
  // The buffer starts zeroed, so a shorter token is still terminated.
  if (nTokenLength < MAX_PATH) wcsncpy(szToken, pCmdLine, nTokenLength);

  const WCHAR* pRest = pEnd;
  while (TEXT(' ') == *pRest || TEXT(',') == *pRest) ++pRest;

  CaptureCommandLine line;
  line.nCount = static_cast<int>(_wtol(szToken));
  if (line.nCount <= 0) line.nCount = 1;
  line.nSecond = static_cast<int>(_wtol(pRest));
  if (line.nSecond <= 0) line.nSecond = 1000;
  return line;
}
