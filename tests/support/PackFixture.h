// Fixtures for tests of resource packs: temporary trees, running QimbaPack and
// the independent reader, and rewriting a pack's head to damage it on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qpacktest {

// A fresh directory below the system's temp directory, removed on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

void WriteFile(const std::string& path, const std::string& content);  // creates parents
bool ReadFile(const std::string& path, std::string& content);
// Every regular file below dir, by relative path with '/' separators.
std::vector<std::pair<std::string, std::string>> ListTree(const std::string& dir);

struct RunResult {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};
// Runs argv (no shell), with extra environment entries ("NAME=value"; "NAME="
// with nothing after it removes NAME).
RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// The build and source trees are known to the test programs, not to this library.
#if defined(QIMBA_BINARY_DIR) && defined(QIMBA_SOURCE_DIR)
inline std::string QimbaPackPath() {
  return std::string(QIMBA_BINARY_DIR) + "/tools/QimbaPack/QimbaPack";
}
inline std::string ReadPackScriptPath() {
  return std::string(QIMBA_SOURCE_DIR) + "/tests/tools/qimbapack/data/readpack.py";
}
#endif

// QimbaPack create (without QIMBA_PACK_PASSWORD in its environment); an empty
// password file name means no --password-file.
RunResult CreatePackWith(const std::string& tool, const std::string& pack,
                         const std::string& dir, const std::string& passwordFile);
#if defined(QIMBA_BINARY_DIR)
inline RunResult CreatePack(const std::string& pack, const std::string& dir,
                            const std::string& passwordFile = "") {
  return CreatePackWith(QimbaPackPath(), pack, dir, passwordFile);
}
#endif

// Deciphers the head of the pack at path with the key of password (UTF-16),
// lets edit change the clear header (12 bytes) and the deciphered head, then
// enciphers and writes the pack back. The head may change size: the header's
// head size is then fixed up unless edit set it itself.
void EditPack(const std::string& path, const std::u16string& password,
              const std::function<void(std::vector<uint8_t>& header,
                                       std::vector<uint8_t>& head,
                                       std::vector<uint8_t>& data)>& edit);

uint32_t GetDword(const std::vector<uint8_t>& bytes, size_t offset);
void SetDword(std::vector<uint8_t>& bytes, size_t offset, uint32_t value);

}  // namespace qpacktest
