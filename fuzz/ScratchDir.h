// A private scratch directory for targets whose readers go through the file
// system: made once per process under the system's temporary directory (so
// parallel runs never share files), emptied after every input and removed
// when the process exits.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "qhost/hostctl.h"

namespace fuzzsupport {

class ScratchDir {
 public:
  explicit ScratchDir(const char* pTag) {
    const char* pTmp = std::getenv("TMPDIR");
    std::string pattern = std::string(pTmp != nullptr && *pTmp != 0 ? pTmp : "/tmp") + "/qimba_fuzz_" + pTag + "_XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    if (mkdtemp(buf.data()) != nullptr) m_dir = buf.data();
  }
  ~ScratchDir() {
    Clear();
    if (!m_dir.empty()) rmdir(m_dir.c_str());
  }
  bool Ok() const { return !m_dir.empty(); }

  // Writes one file of the directory; its path in the framework's form.
  std::u16string Write(const char* pName, const uint8_t* pData, size_t nSize) {
    const std::string path = m_dir + "/" + pName;
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (pFile == nullptr) return std::u16string();
    if (nSize > 0) std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);
    m_files.push_back(path);
    return qhost::utf8_to_utf16(path.c_str());
  }
  std::u16string PathOf(const char* pName) const { return qhost::utf8_to_utf16((m_dir + "/" + pName).c_str()); }

  void Clear() {
    for (const std::string& f : m_files) std::remove(f.c_str());
    m_files.clear();
  }

 private:
  std::string m_dir;
  std::vector<std::string> m_files;
};

// Takes a little-endian length prefix of nBytes bytes from the input and
// answers it clamped to what is left.
inline size_t TakeLength(const uint8_t*& p, size_t& n, int nBytes) {
  size_t v = 0;
  for (int i = 0; i < nBytes && n > 0; ++i, ++p, --n) v |= (size_t)*p << (8 * i);
  return v < n ? v : n;
}

}  // namespace fuzzsupport
