#include "inner/MVDebug.h"

#include "inner/MVLog.h"

void MvAssertFailed(const char* pFile, int nLine, const char* pCondition) {
  char szText[1024];
  _snprintf(szText, sizeof(szText), "\r\n*** ASSERTION FAILED in %s(%d):\r\n%s\r\n", pFile, nLine,
            pCondition);
  szText[sizeof(szText) - 1] = 0;

  // The texts are ASCII: widen one byte per code unit.
  WCHAR szWide[sizeof(szText)];
  size_t i = 0;
  for (; szText[i] != 0; ++i) szWide[i] = static_cast<unsigned char>(szText[i]);
  szWide[i] = 0;

  OutputDebugStringW(szWide);
  DebugBreak();
}

BOOL MvCheckFailed(const char* pPrettyFunction, const char* pCondition, const char* pFile,
                   int nLine) {
  char szFunction[256];
  MvGetQualifiedFunctionName(pPrettyFunction, szFunction, sizeof(szFunction));
  MvWriteLogA(MV_LOG_ERROR, "%s,check(%s)fail", szFunction, pCondition);
  MvAssertFailed(pFile, nLine, pCondition);
  return FALSE;
}

void MvGetQualifiedFunctionName(const char* pPrettyFunction, char* pName, size_t nSize) {
  if (nSize == 0) return;
  pName[0] = 0;
  if (pPrettyFunction == nullptr) return;

  // The name ends at the first '(' outside template brackets and starts after
  // the last blank before it outside template brackets (the return type).
  const char* pEnd = pPrettyFunction;
  int nDepth = 0;
  for (; *pEnd != 0; ++pEnd) {
    if (*pEnd == '<') ++nDepth;
    else if (*pEnd == '>') --nDepth;
    else if (*pEnd == '(' && nDepth == 0) break;
  }
  const char* pBegin = pEnd;
  nDepth = 0;
  while (pBegin > pPrettyFunction) {
    char c = pBegin[-1];
    if (c == '>') ++nDepth;
    else if (c == '<') --nDepth;
    else if ((c == ' ' || c == '*' || c == '&') && nDepth == 0) break;
    --pBegin;
  }

  size_t n = 0;
  nDepth = 0;
  for (const char* p = pBegin; p < pEnd && n + 1 < nSize; ++p) {
    if (*p == '<') ++nDepth;
    else if (*p == '>') --nDepth;
    else if (nDepth == 0) pName[n++] = *p;
  }
  pName[n] = 0;
}
