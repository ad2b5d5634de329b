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
  // The log's text in UTF-8, CR LF line ends kept, from the start of the
  // capture or from the last Clear().
  std::string Text() const;
  // Whether, and how often, strText occurs in Text(); a text ending in "\r\n"
  // matches the end of a line.
  bool Contains(const std::string& strText) const;
  int Count(const std::string& strText) const;
  // Text() starts after what the log holds now.
  void Clear();
  // The messages logged since the last call (since the capture began, at the
  // first call).
  std::vector<std::string> NewMessages();

 private:
  ScratchDir m_dir;
  std::string m_strFilePath;
  bool m_bOpen;
  size_t m_nSeen = 0;
  size_t m_nTextOffset = 0;
};

// The file name of the running executable ("test_inner_log").
std::string ExecutableName();

}  // namespace qtest
