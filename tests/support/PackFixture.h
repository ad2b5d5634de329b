// Fixtures for tests of resource packs: running QimbaPack, and rewriting a
// pack's head to damage it on purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace qpacktest {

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
qtest::ProgramResult CreatePackWith(const std::string& tool, const std::string& pack,
                         const std::string& dir, const std::string& passwordFile);
#if defined(QIMBA_BINARY_DIR)
inline qtest::ProgramResult CreatePack(const std::string& pack, const std::string& dir,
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
