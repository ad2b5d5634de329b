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

BOOL MvCheckFailedIn(const char* pClassName, const char* pMethod, const char* pCondition,
                     const char* pFile, int nLine) {
  MvWriteLogA(MV_LOG_ERROR, "%s::%s,check(%s)fail", pClassName, pMethod, pCondition);
  MvAssertFailed(pFile, nLine, pCondition);
  return FALSE;
}

namespace {

bool MvIsOperatorChar(char c) { return c != 0 && strchr("+-*/%^&|~!=<>,[]", c) != NULL; }

bool MvStartsWith(const char* p, const char* pEnd, const char* pPrefix) {
  size_t n = strlen(pPrefix);
  return static_cast<size_t>(pEnd - p) >= n && strncmp(p, pPrefix, n) == 0;
}

// The end of the symbols of an operator name that starts at p ("operator<",
// "operator()", "operator[]"), or p itself when it names no operator.
const char* MvSkipOperator(const char* p, const char* pEnd) {
  if (!MvStartsWith(p, pEnd, "operator")) return p;
  const char* q = p + 8;
  if (q < pEnd && ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9') ||
                   *q == '_')) {
    return p;
  }
  if (MvStartsWith(q, pEnd, "()")) return q + 2;
  while (q < pEnd && MvIsOperatorChar(*q)) ++q;
  return q;
}

}  // namespace

void MvGetQualifiedFunctionName(const char* pPrettyFunction, char* pName, size_t nSize) {
  if (nSize == 0) return;
  pName[0] = 0;
  if (pPrettyFunction == nullptr) return;

  // GCC appends the template arguments as " [with T = ...]".
  const char* pEnd = strstr(pPrettyFunction, " [with ");
  if (pEnd == nullptr) pEnd = pPrettyFunction + strlen(pPrettyFunction);

  // The parameter list is the last '(' outside any brackets; the name starts
  // after the last blank outside brackets before it (the return type's end),
  // unless that blank follows "operator" (a conversion operator).
  const char* pBegin = pPrettyFunction;
  const char* pParams = nullptr;
  const char* pNameStart = pPrettyFunction;
  const char* pWordStart = pPrettyFunction;
  int nDepth = 0;
  for (const char* p = pPrettyFunction; p < pEnd; ++p) {
    if (nDepth == 0 && p == pWordStart) {
      const char* pAfter = MvSkipOperator(p, pEnd);
      if (pAfter != p && pAfter < pEnd && *pAfter != ' ') {
        p = pAfter - 1;
        continue;
      }
    }
    char c = *p;
    if (c == '<' || c == '(' || c == '{' || c == '[') {
      if (c == '(' && nDepth == 0) {
        pParams = p;
        pBegin = pNameStart;
      }
      ++nDepth;
    } else if (c == '>' || c == ')' || c == '}' || c == ']') {
      if (nDepth > 0) --nDepth;
    } else if (nDepth == 0 && (c == ' ' || c == '*' || c == '&')) {
      if (!(c == ' ' && p - pPrettyFunction >= 8 && strncmp(p - 8, "operator", 8) == 0)) {
        pNameStart = p + 1;
      }
    }
    if (nDepth == 0 && (c == ':' || c == ' ' || c == '*' || c == '&')) pWordStart = p + 1;
  }
  if (pParams == nullptr) pParams = pEnd;

  // Copy without template arguments and anonymous namespaces.
  size_t n = 0;
  nDepth = 0;
  for (const char* p = pBegin; p < pParams && n + 1 < nSize;) {
    if (nDepth == 0 && (MvStartsWith(p, pParams, "{anonymous}::") ||
                        MvStartsWith(p, pParams, "(anonymous namespace)::"))) {
      p += (*p == '{') ? 13 : 23;
      continue;
    }
    if (nDepth == 0 && (p == pBegin || p[-1] == ':')) {
      const char* pAfter = MvSkipOperator(p, pParams);
      if (pAfter != p) {
        for (; p < pAfter && n + 1 < nSize; ++p) pName[n++] = *p;
        continue;
      }
    }
    char c = *p++;
    if (c == '<') ++nDepth;
    else if (c == '>') { if (nDepth > 0) --nDepth; }
    else if (nDepth == 0) pName[n++] = c;
  }
  pName[n] = 0;
}
