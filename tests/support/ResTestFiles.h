// Resource directories for the tests of the caches and handles: UTF-16
// descriptions and tables, 16- and 32-bit BMP files of one colour and their
// ".alpha" companions, written below a scratch directory.
#pragma once

#include <windows.h>

#include <string>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"

namespace qtest {

class ResTree {
 public:
  // The tree lives in dir/strName.
  ResTree(const ScratchDir& dir, const std::string& strName);

  std::string Host(const std::string& strRelPath) const { return m_strRoot + "/" + strRelPath; }
  // The directory in Windows form, ending with a backslash.
  std::u16string Win() const;

  // A UTF-16 little-endian file with byte-order mark; parent directories are made.
  void Text(const std::string& strRelPath, const std::u16string& strText) const;
  // Raw bytes.
  void Bytes(const std::string& strRelPath, const std::string& strBytes) const;
  // One-colour bitmaps. nAlpha >= 0 also writes the ".alpha" file (0..63) of a
  // 16-bit bitmap, beside it with the extension replaced.
  void Bmp565(const std::string& strRelPath, int nWidth, int nHeight, WORD wPixel, int nAlpha = -1) const;
  void Bmp32(const std::string& strRelPath, int nWidth, int nHeight, DWORD dwPixel) const;

 private:
  std::string m_strRoot;
};

}  // namespace qtest
