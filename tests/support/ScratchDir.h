// A fresh directory under the system's temp directory, removed with all its
// content when the object goes, even where a test took its write permission
// away. Tests run in parallel: each gets its own.
#pragma once

#include <string>

#include <windows.h>

#include "support/HostFiles.h"

namespace qtest {

// Windows form of a Linux path: slashes become backslashes.
std::u16string ToWinPath(const std::string& strHostPath);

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
  // The same for a name given in UTF-8, slashes in it turned into backslashes.
  std::u16string Win(const std::string& strName) const { return Win(ToWinPath(strName)); }

 private:
  std::string m_strHostPath;
  std::u16string m_strWinPath;
};


}  // namespace qtest
