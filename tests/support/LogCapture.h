// Sends the framework's log into a file of a fresh scratch directory for the
// life of the object, so a test can read back the lines it caused.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "support/ScratchDir.h"

namespace qtest {

class LogCapture {
 public:
  explicit LogCapture(DWORD nMaxLogFileSize = 512000);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // FALSE when the log could not be opened there.
  bool IsOpen() const { return m_bOpen; }
  const ScratchDir& Dir() const { return m_dir; }
  // The log file's Linux path: "<dir>/<executable name>.qimbalog".
  const std::string& FilePath() const { return m_strFilePath; }

  // The file's bytes, byte-order mark included.
  std::string Bytes() const;
  // The lines after the byte-order mark, in UTF-8, each without its CR LF.
  std::vector<std::string> Lines() const;
  // The messages of the lines: what follows "info: ", "warning: " or "error: ".
  std::vector<std::string> Messages() const;
  // TRUE when some line contains strText.
  bool Contains(const std::string& strText) const;

 private:
  ScratchDir m_dir;
  std::string m_strFilePath;
  bool m_bOpen;
};

// The file name of the running executable ("test_inner_log").
std::string ExecutableName();

}  // namespace qtest
