// Small helpers of the file tests: whole-file reads and writes on the Linux
// side, so the test checks what the calls did to the real file.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace qtest {

inline void WriteHostFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qtest
