#include "inner/MVLog.h"

#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVWriteLogFile.h"

namespace {

// A message longer than this is dropped whole, never cut.
const size_t c_nMaxMessage = 192;
const size_t c_nLineSize = 256;

// "hh:mm:ss yyyy-mm-dd  " and the level's prefix; a bad level gets none.
template <typename CHAR_T>
size_t MvStartLine(int nLevel, CHAR_T* pLine) {
  SYSTEMTIME st;
  GetLocalTime(&st);
  char szStamp[32];
  _snprintf(szStamp, sizeof(szStamp), "%02d:%02d:%02d %04d-%02d-%02d  ", st.wHour, st.wMinute,
            st.wSecond, st.wYear, st.wMonth, st.wDay);
  szStamp[sizeof(szStamp) - 1] = 0;

  const char* pPrefix = "";
  switch (nLevel) {
    case MV_LOG_INFO: pPrefix = "info: "; break;
    case MV_LOG_WARNING: pPrefix = "warning: "; break;
    case MV_LOG_ERROR: pPrefix = "error: "; break;
    default: MV_ASSERT(MV_LOG_INFO <= nLevel && nLevel <= MV_LOG_ERROR); break;
  }
  size_t n = 0;
  for (const char* p = szStamp; *p != 0; ++p) pLine[n++] = static_cast<unsigned char>(*p);
  for (const char* p = pPrefix; *p != 0; ++p) pLine[n++] = static_cast<unsigned char>(*p);
  return n;
}

// Whether the formatter's result is a message to keep: not empty, not cut.
bool MvIsWholeMessage(int nFormatted) {
  return nFormatted > 0 && static_cast<size_t>(nFormatted) <= c_nMaxMessage;
}

}  // namespace

void MvWriteLogW(int nLevel, const WCHAR* pFormat, ...) {
  WCHAR szLine[c_nLineSize] = {};
  size_t n = MvStartLine(nLevel, szLine);

  va_list args;
  va_start(args, pFormat);
  int nFormatted = _vsnwprintf(szLine + n, c_nMaxMessage, pFormat, args);
  va_end(args);
  if (!MvIsWholeMessage(nFormatted)) return;

  n += static_cast<size_t>(nFormatted);
  szLine[n++] = TEXT('\r');
  szLine[n++] = TEXT('\n');
  szLine[n] = 0;
  MvWriteLogLine(szLine);
}

void MvWriteLogA(int nLevel, const char* pFormat, ...) {
  char szLine[c_nLineSize] = {};
  size_t n = MvStartLine(nLevel, szLine);

  va_list args;
  va_start(args, pFormat);
  int nFormatted = _vsnprintf(szLine + n, c_nMaxMessage, pFormat, args);
  va_end(args);
  if (!MvIsWholeMessage(nFormatted)) return;

  n += static_cast<size_t>(nFormatted);
  szLine[n++] = '\r';
  szLine[n++] = '\n';
  szLine[n] = 0;

  // The framework's 8-bit texts are ASCII: one code unit per byte.
  WCHAR szWide[c_nLineSize];
  for (size_t i = 0; i <= n; ++i) szWide[i] = static_cast<unsigned char>(szLine[i]);
  MvWriteLogLine(szWide);
}

void MvWriteLogLine(const WCHAR* pLine) {
  // A line logged while the log itself is being written (a check inside the
  // writer), built, or already destroyed at exit, is dropped.
  static bool s_bWriting = false;
  if (s_bWriting) return;
  CMvGVar* pGVar = MvGetGVar();
  if (!pGVar->HasWriteLogFile()) return;
  s_bWriting = true;
  pGVar->GetWriteLogFile()->WriteLog(pLine);
  s_bWriting = false;
}

BOOL MvOpenLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize) {
  return MvGetGVar()->GetWriteLogFile()->OpenLogFile(pLogFilePath, nMaxLogFileSize);
}

void MvCloseLogFile() { MvGetGVar()->GetWriteLogFile()->CloseLogFile(); }
