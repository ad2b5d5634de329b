// Log lines: a time stamp, a level prefix and a printf-style message, written
// to the UTF-16 log file beside the executable.
#pragma once

#include <windows.h>

#define MV_LOG_INFO 1
#define MV_LOG_WARNING 2
#define MV_LOG_ERROR 3

// Messages longer than 192 characters, and empty ones, are dropped whole.
void MvWriteLogW(int nLevel, const WCHAR* pFormat, ...);
void MvWriteLogA(int nLevel, const char* pFormat, ...);
void MvWriteLogLine(const WCHAR* pLine);

BOOL MvOpenLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize);
void MvCloseLogFile();
