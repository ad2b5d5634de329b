// The files a fuzz target hands to the framework's readers: written into one
// scratch folder per process, removed again after every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"

namespace qtest {

class FuzzFiles {
 public:
  bool Ok() const { return !m_dir.HostPath().empty(); }

  // Writes one file of the folder (making its folders); its path in the
  // framework's form.
  std::u16string Write(const char* pName, const uint8_t* pData, size_t nSize) {
    const std::string strPath = m_dir.Host(pName);
    WriteHostFile(strPath, std::string(reinterpret_cast<const char*>(pData), nSize));
    m_written.push_back(strPath);
    return U16(strPath);
  }
  // A path in the folder in the framework's form; "" gives the folder with a
  // closing separator.
  std::u16string PathOf(const char* pName) const { return U16(m_dir.Host(pName)); }

  // Removes what Write wrote.
  void Clear() {
    for (const std::string& strPath : m_written) std::remove(strPath.c_str());
    m_written.clear();
  }

 private:
  ScratchDir m_dir;
  std::vector<std::string> m_written;
};

// Takes a little-endian length prefix of nBytes bytes from the input and
// answers it clamped to what is left.
inline size_t TakeLength(const uint8_t*& p, size_t& n, int nBytes) {
  size_t v = 0;
  for (int i = 0; i < nBytes && n > 0; ++i, ++p, --n) v |= (size_t)*p << (8 * i);
  return v < n ? v : n;
}

}  // namespace qtest
