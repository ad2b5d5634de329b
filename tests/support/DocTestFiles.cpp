/*
 * Gives a test its own directory, turns strings into UTF-16 file bytes and back, and cuts out the
 * log text the test caused. DocLogCapture opens a log below a DocTempDir and notes how many log
 * bytes exist; later reads take only what lies past that offset. The DocTempDir has to outlive the
 * capture, because its destructor deletes the log directory.
 */
#include "support/DocTestFiles.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <windows.h>

#include "inner/MVLog.h"
#include "qhost/hostctl.h"

namespace qtest {

namespace fs = std::filesystem;

DocTempDir::DocTempDir(const char* pTag) {
  static std::atomic<int> s_nNext{0};
  fs::path base = fs::temp_directory_path();
  std::ostringstream name;
  // The process id separates parallel test programs and the counter separates directories within
  // one, as in qimba_log_4711_0.
  name << "qimba_" << pTag << "_" << getpid() << "_" << s_nNext++;
  m_dir = (base / name.str()).string();
  fs::remove_all(m_dir);
  fs::create_directories(m_dir);
}

DocTempDir::~DocTempDir() {
  // With an error_code the removal reports failure instead of throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(m_dir, ec);
}

std::u16string DocTempDir::WPath(const std::string& name) const {
  return qhost::utf8_to_utf16(Path(name).c_str());
}

std::string Utf16Bytes(const std::u16string& text, bool bBom) {
  std::string bytes;
  if (bBom) bytes += "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::u16string Utf16FromBytes(const std::string& bytes) {
  std::u16string text;
  size_t i = (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
              static_cast<unsigned char>(bytes[1]) == 0xFE)
                 ? 2
                 : 0;
  // An odd byte at the end is dropped. The unsigned casts stop sign extension: AC 20 becomes
  // 0x20AC.
  for (; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

std::string ToUtf8(const std::u16string& text) {
  return qhost::utf16_to_utf8(text.c_str(), text.size());
}

DocLogCapture::DocLogCapture(const DocTempDir& dir) : m_dir(dir.Dir() + "/log"), m_nOffset(0) {
  fs::create_directories(m_dir);
  std::u16string wdir = qhost::utf8_to_utf16((m_dir + "/").c_str());
  MvOpenLogFile(reinterpret_cast<const WCHAR*>(wdir.c_str()), 512000);
  m_nOffset = LogBytes().size();
}

DocLogCapture::~DocLogCapture() { MvCloseLogFile(); }

std::string DocLogCapture::LogBytes() const {
  std::string all;
  std::error_code ec;
  // A directory that can't be listed sets ec and yields no entries, so the result is empty.
  for (const auto& entry : fs::directory_iterator(m_dir, ec)) {
    if (entry.path().extension() == ".qimbalog") all += ReadFileBytes(entry.path().string());
  }
  return all;
}

std::string DocLogCapture::Text() const {
  std::string bytes = LogBytes();
  // substr throws for an offset past the end, so a log that has shrunk gives no text instead.
  if (m_nOffset > bytes.size()) return std::string();
  std::string tail = bytes.substr(m_nOffset);
  // The log starts with its byte-order mark; later lines are plain UTF-16.
  if (m_nOffset == 0) return ToUtf8(Utf16FromBytes(tail));
  std::u16string text;
  for (size_t i = 0; i + 1 < tail.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(tail[i]) |
                                  (static_cast<unsigned char>(tail[i + 1]) << 8));
  }
  return ToUtf8(text);
}

int DocLogCapture::Count(const std::string& text) const {
  std::string all = Text();
  int n = 0;
  // Stepping by one counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t pos = all.find(text); pos != std::string::npos; pos = all.find(text, pos + 1)) ++n;
  return n;
}

void DocLogCapture::Clear() { m_nOffset = LogBytes().size(); }

}  // namespace qtest
