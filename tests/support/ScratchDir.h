// A fresh directory under the system's temp directory, removed with all its
// content when the object goes. Tests run in parallel: each gets its own.
#pragma once

#include <string>

#include <windows.h>

namespace qtest {

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // The directory as a Linux path, without a trailing slash.
  const std::string& HostPath() const { return m_strHostPath; }
  // The same in Windows form (backslashes), without a trailing backslash.
  const std::u16string& WinPath() const { return m_strWinPath; }
  // HostPath() + "/" + name, WinPath() + "\" + name.
  std::string Host(const std::string& strName) const { return m_strHostPath + "/" + strName; }
  std::u16string Win(const std::u16string& strName) const { return m_strWinPath + u"\\" + strName; }

 private:
  std::string m_strHostPath;
  std::u16string m_strWinPath;
};

// Windows form of a Linux path: slashes become backslashes.
std::u16string ToWinPath(const std::string& strHostPath);
// The whole content of a file, empty when it cannot be read.
std::string ReadHostFile(const std::string& strHostPath);
bool HostFileExists(const std::string& strHostPath);

}  // namespace qtest
