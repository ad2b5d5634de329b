/*
 * Reads, writes, copies and lists files of the host with the standard streams and std::filesystem,
 * and converts text between UTF-8, UTF-16 units and little-endian UTF-16 bytes. A failed read
 * comes back as an empty string, so a caller who must tell an empty file from a missing one asks
 * HostFileExists. The functions share no state.
 */
#include "support/HostFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "qhost/hostctl.h"

namespace qtest {

namespace fs = std::filesystem;

std::string ReadHostFile(const std::string& strHostPath) {
  std::ifstream in(strHostPath, std::ios::binary);
  if (!in) return std::string();
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteHostFile(const std::string& strHostPath, const std::string& strBytes) {
  std::error_code ec;
  const fs::path parent = fs::path(strHostPath).parent_path();
  // The error code is not looked at here: a folder that could not be made shows as a failed open
  // below, and so as false.
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::ofstream out(strHostPath, std::ios::binary | std::ios::trunc);
  out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
  // Closing flushes the buffer, so a write that fails only at that point still counts in good().
  out.close();
  return out.good();
}

bool CopyHostFile(const std::string& strFrom, const std::string& strTo) {
  struct stat st;
  if (stat(strFrom.c_str(), &st) != 0) return false;
  std::ifstream in(strFrom, std::ios::binary);
  std::ofstream out(strTo, std::ios::binary | std::ios::trunc);
  if (!in || !out) return false;
  out << in.rdbuf();
  out.close();
  // The mask keeps the permission, set-ID and sticky bits and drops the file type that st_mode
  // also holds.
  return out.good() && chmod(strTo.c_str(), st.st_mode & 07777) == 0;
}

bool HostFileExists(const std::string& strHostPath) {
  struct stat st;
  return stat(strHostPath.c_str(), &st) == 0;
}

std::vector<std::pair<std::string, std::string>> ListHostTree(const std::string& strDir) {
  std::vector<std::pair<std::string, std::string>> files;
  std::error_code ec;
  // With the error code overload a missing folder gives an empty list, not an exception.
  for (fs::recursive_directory_iterator it(strDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    files.emplace_back(fs::relative(it->path(), strDir, ec).generic_string(), ReadHostFile(it->path().string()));
  }
  // Directory order is unspecified; sorting makes two listings comparable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Utf16Bytes(const std::u16string& strText, bool bBom) {
  std::string strBytes;
  if (bBom) strBytes = "\xFF\xFE";
  for (char16_t c : strText) {
    // Low byte first: U+20AC becomes AC 20.
    strBytes.push_back(static_cast<char>(c & 0xFF));
    strBytes.push_back(static_cast<char>(c >> 8));
  }
  return strBytes;
}

std::u16string Utf16FromBytes(const std::string& strBytes) {
  std::u16string strText;
  const bool bBom = strBytes.size() >= 2 && static_cast<unsigned char>(strBytes[0]) == 0xFF &&
                    static_cast<unsigned char>(strBytes[1]) == 0xFE;
  // An odd byte at the end is dropped: FF FE 41 00 42 gives "A".
  for (size_t i = bBom ? 2 : 0; i + 1 < strBytes.size(); i += 2) {
    // Without the unsigned casts a byte from 0x80 up could be sign-extended and overwrite the high
    // half.
    strText.push_back(static_cast<char16_t>(static_cast<unsigned char>(strBytes[i]) |
                                            (static_cast<unsigned char>(strBytes[i + 1]) << 8)));
  }
  return strText;
}

std::u16string U16(const std::string& strUtf8) { return qhost::utf8_to_utf16(strUtf8.c_str()); }

std::string U8(const std::u16string& strText) { return qhost::utf16_to_utf8(strText.c_str(), strText.size()); }

}  // namespace qtest
