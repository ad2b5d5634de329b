// The log file: UTF-16LE with a byte-order mark, one CR LF terminated line per
// message, beside the executable unless the application names a directory.
// It trims itself to its newest three quarters once it reaches its size limit,
// and is opened allowing others only to read, so a second process of the same
// program runs without a log. Any failure leaves the log closed.
#pragma once

#include <windows.h>

#define MV_LOG_FILE_EXTENSION TEXT(".qimbalog")
#define MV_LOG_DEFAULT_MAX_SIZE 512000u
#define MV_LOG_MIN_MAX_SIZE 4096u
#define MV_LOG_MAX_MAX_SIZE 10240000u

class CMvWriteLogFile {
 public:
  CMvWriteLogFile();
  ~CMvWriteLogFile();
  CMvWriteLogFile(const CMvWriteLogFile&) = delete;
  CMvWriteLogFile& operator=(const CMvWriteLogFile&) = delete;

  // The log in the executable's directory with the default size limit.
  BOOL OpenDefaultLogFile();
  // Closes any open log, then opens "<pLogFilePath>\<exe name>.qimbalog".
  BOOL OpenLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize);
  // Appends one finished line (reopening once after a failed write) and trims.
  BOOL WriteLog(const WCHAR* pLogBuf);
  // Trims the file to its newest three quarters once it has reached the limit.
  BOOL CheckLogFileSize();
  void CloseLogFile();

  BOOL IsOpen() const { return m_hLogFile != INVALID_HANDLE_VALUE; }
  const WCHAR* GetLogFilePath() const { return m_szLogFilePath; }
  DWORD GetMaxLogFileSize() const { return m_nMaxLogFileSize; }

 private:
  HANDLE m_hLogFile;
  WCHAR m_szLogFilePath[MAX_PATH];
  DWORD m_nMaxLogFileSize;
};
