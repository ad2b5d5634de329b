// Files on the host as tests read and write them, and the UTF-16 text that
// the framework's files hold.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qtest {

// The whole content of a file, empty when it cannot be read.
std::string ReadHostFile(const std::string& strHostPath);
// Writes bytes into a file, replacing it and making its parent folders; FALSE on failure.
bool WriteHostFile(const std::string& strHostPath, const std::string& strBytes);
// Copies a file, keeping its mode bits; FALSE on failure.
bool CopyHostFile(const std::string& strFrom, const std::string& strTo);
bool HostFileExists(const std::string& strHostPath);
// Every regular file below strDir with its content, by relative path with '/'
// separators, sorted.
std::vector<std::pair<std::string, std::string>> ListHostTree(const std::string& strDir);

// Little-endian UTF-16 bytes of the text, with the byte-order mark in front
// unless bBom is false: the form of the framework's text files.
std::string Utf16Bytes(const std::u16string& strText, bool bBom = true);
// The text of such bytes, the byte-order mark dropped.
std::u16string Utf16FromBytes(const std::string& strBytes);
std::u16string U16(const std::string& strUtf8);
std::string U8(const std::u16string& strText);

}  // namespace qtest
