// Small fixtures for tests of the framework's file readers: a private temporary
// directory, UTF-16 files written byte by byte, and the log lines a test caused.
#pragma once

#include <string>

namespace qtest {

// A fresh directory under the system's temporary directory, removed with its
// contents at the end of the test.
class DocTempDir {
 public:
  explicit DocTempDir(const char* pTag);
  ~DocTempDir();
  DocTempDir(const DocTempDir&) = delete;
  DocTempDir& operator=(const DocTempDir&) = delete;

  const std::string& Dir() const { return m_dir; }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }
  // The same path as the framework takes it.
  std::u16string WPath(const std::string& name) const;

 private:
  std::string m_dir;
};

// Little-endian UTF-16 bytes of text, with the byte-order mark in front when asked.
std::string Utf16Bytes(const std::u16string& text, bool bBom = true);
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// The UTF-16 file content (byte-order mark dropped) as UTF-16 text.
std::u16string Utf16FromBytes(const std::string& bytes);
std::string ToUtf8(const std::u16string& text);

// Sends the framework's log into a file of its own in dir for the life of the
// object; Text() gives the lines written since construction or Clear().
class DocLogCapture {
 public:
  explicit DocLogCapture(const DocTempDir& dir);
  ~DocLogCapture();
  DocLogCapture(const DocLogCapture&) = delete;
  DocLogCapture& operator=(const DocLogCapture&) = delete;

  std::string Text() const;
  bool Contains(const std::string& text) const { return Text().find(text) != std::string::npos; }
  int Count(const std::string& text) const;
  void Clear();

 private:
  std::string LogBytes() const;
  std::string m_dir;
  size_t m_nOffset;
};

}  // namespace qtest
