#include "support/LogCapture.h"

#include <unistd.h>

#include "inner/MVLog.h"
#include "qhost/hostctl.h"

namespace qtest {

std::string ExecutableName() {
  char szPath[4096];
  ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
  if (n <= 0) return std::string();
  std::string str(szPath, static_cast<size_t>(n));
  return str.substr(str.find_last_of('/') + 1);
}

LogCapture::LogCapture(DWORD nMaxLogFileSize) {
  m_strFilePath = m_dir.Host(ExecutableName() + ".qimbalog");
  m_bOpen = MvOpenLogFile(m_dir.WinPath().c_str(), nMaxLogFileSize) != FALSE;
}

LogCapture::~LogCapture() { MvCloseLogFile(); }

std::string LogCapture::Bytes() const { return ReadHostFile(m_strFilePath); }

std::vector<std::string> LogCapture::Lines() const {
  std::string strBytes = Bytes();
  std::vector<std::string> lines;
  if (strBytes.size() < 2) return lines;
  std::u16string strText;
  for (size_t i = 2; i + 1 < strBytes.size(); i += 2) {
    strText.push_back(static_cast<char16_t>(static_cast<unsigned char>(strBytes[i]) |
                                            static_cast<unsigned char>(strBytes[i + 1]) << 8));
  }
  std::string strUtf8 = qhost::utf16_to_utf8(strText.c_str(), strText.size());
  size_t nStart = 0;
  for (;;) {
    size_t nEnd = strUtf8.find("\r\n", nStart);
    if (nEnd == std::string::npos) break;
    lines.push_back(strUtf8.substr(nStart, nEnd - nStart));
    nStart = nEnd + 2;
  }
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
        break;
      }
    }
    messages.push_back(strRest);
  }
  return messages;
}

bool LogCapture::Contains(const std::string& strText) const {
  for (const std::string& strLine : Lines()) {
    if (strLine.find(strText) != std::string::npos) return true;
  }
  return false;
}

}  // namespace qtest
