// A fresh directory per test, removed with its content afterwards, and the
// Windows form of paths inside it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "qhost/hostctl.h"

namespace qtest {

class TempDir {
 public:
  TempDir() {
    std::string pattern = testing::TempDir() + "qhost-kernel-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(m_path, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The Linux path of a name inside the directory.
  std::string Host(const std::string& name = "") const { return name.empty() ? m_path : m_path + "/" + name; }

  // The same path in Windows form, with backslashes.
  std::u16string Win(const std::string& name = "") const {
    std::u16string path = qhost::utf8_to_utf16(Host(name).c_str());
    for (char16_t& c : path) {
      if (c == u'/') c = u'\\';
    }
    return path;
  }

 private:
  std::string m_path;
};

}  // namespace qtest
