#include "support/ScratchDir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "qhost/hostctl.h"

namespace qtest {

ScratchDir::ScratchDir() {
  std::string strTemplate = (std::filesystem::temp_directory_path() / "qimba_test_XXXXXX").string();
  if (mkdtemp(strTemplate.data()) != nullptr) m_strHostPath = strTemplate;
  m_strWinPath = ToWinPath(m_strHostPath);
}

ScratchDir::~ScratchDir() {
  if (m_strHostPath.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_strHostPath, ec);
}

std::u16string ToWinPath(const std::string& strHostPath) {
  std::u16string str = qhost::utf8_to_utf16(strHostPath.c_str());
  for (char16_t& c : str) {
    if (c == u'/') c = u'\\';
  }
  return str;
}

std::string ReadHostFile(const std::string& strHostPath) {
  std::ifstream in(strHostPath, std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HostFileExists(const std::string& strHostPath) {
  struct stat st;
  return stat(strHostPath.c_str(), &st) == 0;
}

}  // namespace qtest
