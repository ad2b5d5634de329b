/*
 * Writes test resources below one root, using host paths for the C++ streams and the Windows form
 * of the same paths for the BMP writers. Text encodes its string and hands it to Bytes; the
 * writers make the parent directories first, because opening a file for output does not.
 */
#include "support/ResTestFiles.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "inner/MVBmpData.h"
#include "inner/MVBmpFile.h"
#include "qhost/hostctl.h"

namespace qtest {

ResTree::ResTree(const ScratchDir& dir, const std::string& strName) : m_strRoot(dir.Host(strName)) {
  std::filesystem::create_directories(m_strRoot);
}

std::u16string ResTree::Win() const { return ToWinPath(m_strRoot) + u"\\"; }

void ResTree::Bytes(const std::string& strRelPath, const std::string& strBytes) const {
  std::filesystem::path path(Host(strRelPath));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(strBytes.data(), (std::streamsize)strBytes.size());
}

void ResTree::Text(const std::string& strRelPath, const std::u16string& strText) const {
  Bytes(strRelPath, Utf16Bytes(strText));
}

void ResTree::Bmp565(const std::string& strRelPath, int nWidth, int nHeight, WORD wPixel, int nAlpha) const {
  std::filesystem::create_directories(std::filesystem::path(Host(strRelPath)).parent_path());
  // The length is in bytes, so half of it is the number of 16-bit pixels.
  std::vector<WORD> pixels(GetDibDataLen(nWidth, nHeight, 16) / 2, wPixel);
  Save565BmpFile(ToWinPath(Host(strRelPath)).c_str(), pixels.data(), nWidth, nHeight);
  if (nAlpha >= 0) {
    std::string strAlphaPath = Host(strRelPath);
    // Cuts exactly four characters, so the name must end in a dot and three letters: "a/b.bmp"
    // gives "a/b.alpha".
    strAlphaPath = strAlphaPath.substr(0, strAlphaPath.size() - 4) + ".alpha";
    std::ofstream out(strAlphaPath, std::ios::binary | std::ios::trunc);
    std::string strAlpha(GetAlphaDataLen(nWidth, nHeight), (char)nAlpha);
    out.write(strAlpha.data(), (std::streamsize)strAlpha.size());
  }
}

void ResTree::Bmp32(const std::string& strRelPath, int nWidth, int nHeight, DWORD dwPixel) const {
  std::filesystem::create_directories(std::filesystem::path(Host(strRelPath)).parent_path());
  // The cast makes the product a size_t instead of an int.
  std::vector<DWORD> pixels((size_t)nWidth * nHeight, dwPixel);
  Save32BmpFile(ToWinPath(Host(strRelPath)).c_str(), pixels.data(), nWidth, nHeight);
}

}  // namespace qtest
