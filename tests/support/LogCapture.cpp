/*
 * Opens the framework's log in a scratch directory and reads the whole file again for each query,
 * decoding its UTF-16 units to UTF-8. Text, and with it Contains and Count, starts at the byte
 * offset set by Clear. Lines, and with it Messages and NewMessages, always starts at the front of
 * the file. The two marks are independent: Clear does not change what NewMessages returns.
 */
#include "support/LogCapture.h"

#include <unistd.h>

#include <algorithm>

#include "inner/MVLog.h"
#include "qhost/hostctl.h"

namespace qtest {

std::string ExecutableName() {
  char szPath[4096];
  ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminating NUL, so the length comes from its result.
  std::string str(szPath, static_cast<size_t>(n));
  return str.substr(str.find_last_of('/') + 1);
}

LogCapture::LogCapture(DWORD nMaxLogFileSize) {
  // The name is composed here, not asked of the log, so it must match the one MvOpenLogFile forms.
  m_strFilePath = m_dir.Host(ExecutableName() + ".qimbalog");
  m_bOpen = MvOpenLogFile(m_dir.WinPath().c_str(), nMaxLogFileSize) != FALSE;
}

// The log closes before the members are destroyed, and so before its directory goes.
LogCapture::~LogCapture() { MvCloseLogFile(); }

std::string LogCapture::Bytes() const { return ReadHostFile(m_strFilePath); }

namespace {

// The log's UTF-16 units from byte nFrom on (at least past the byte-order
// mark), in UTF-8.
std::string DecodeLog(const std::string& strBytes, size_t nFrom) {
  std::u16string strText;
  // nFrom must be even, or the bytes of neighbouring units would be paired.
  for (size_t i = std::max<size_t>(2, nFrom); i + 1 < strBytes.size(); i += 2) {
    strText.push_back(static_cast<char16_t>(static_cast<unsigned char>(strBytes[i]) |
                                            static_cast<unsigned char>(strBytes[i + 1]) << 8));
  }
  return qhost::utf16_to_utf8(strText.c_str(), strText.size());
}

}  // namespace

std::string LogCapture::Text() const { return DecodeLog(Bytes(), m_nTextOffset); }

int LogCapture::Count(const std::string& strText) const {
  const std::string strAll = Text();
  int n = 0;
  // Advancing by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t nPos = strAll.find(strText); nPos != std::string::npos; nPos = strAll.find(strText, nPos + 1)) ++n;
  return n;
}

void LogCapture::Clear() { m_nTextOffset = Bytes().size(); }

std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  const std::string strBytes = Bytes();
  if (strBytes.size() < 2) return lines;
  const std::string strUtf8 = DecodeLog(strBytes, 0);
  size_t nStart = 0;
  for (;;) {
    size_t nEnd = strUtf8.find("\r\n", nStart);
    if (nEnd == std::string::npos) break;
    lines.push_back(strUtf8.substr(nStart, nEnd - nStart));
    nStart = nEnd + 2;
  }
  // A last line without CR LF is still returned.
  if (nStart < strUtf8.size()) lines.push_back(strUtf8.substr(nStart));
  return lines;
}

std::vector<std::string> LogCapture::Messages() const {
  std::vector<std::string> messages;
  for (const std::string& strLine : Lines()) {
    // "hh:mm:ss yyyy-mm-dd  " is 21 characters; the prefix follows.
    std::string strRest = strLine.size() > 21 ? strLine.substr(21) : std::string();
    for (const char* pPrefix : {"info: ", "warning: ", "error: "}) {
      if (strRest.rfind(pPrefix, 0) == 0) {
        strRest = strRest.substr(strlen(pPrefix));
        // Only one prefix is removed: "warning: error: x" gives "error: x".
        break;
      }
    }
    messages.push_back(strRest);
  }
  return messages;
}

bool LogCapture::Contains(const std::string& strText) const { return Text().find(strText) != std::string::npos; }

std::vector<std::string> LogCapture::NewMessages() {
  std::vector<std::string> all = Messages();
  // The limit matters if the file has shrunk: with 5 seen and 3 there now, the result is empty and
  // not a range past the end.
  std::vector<std::string> fresh(all.begin() + (long)std::min(m_nSeen, all.size()), all.end());
  m_nSeen = all.size();
  return fresh;
}

}  // namespace qtest
