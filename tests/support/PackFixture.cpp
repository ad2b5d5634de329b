/*
 * Makes packs by running the pack tool, and rewrites existing ones in place for tests that need a
 * changed pack. EditPack splits the file into a 12-byte header, an encrypted head and the data,
 * and hands them to the callback with the head decrypted. It then encrypts the head again with the
 * same key and writes the three parts back in order.
 */
#include "support/PackFixture.h"

#include <windows.h>

#include <cstring>

#include "inner/MVPackCipher.h"

namespace qpacktest {

qtest::ProgramResult CreatePackWith(const std::string& tool, const std::string& pack,
                         const std::string& dir, const std::string& passwordFile) {
  std::vector<std::string> argv = {tool, "create", pack, dir};
  if (!passwordFile.empty()) {
    argv.push_back("--password-file");
    argv.push_back(passwordFile);
  }
  return qtest::RunProgram(argv, {"QIMBA_PACK_PASSWORD="});
}

// Little-endian: 0C 01 00 00 gives 268. The caller ensures that four bytes exist at offset.
uint32_t GetDword(const std::vector<uint8_t>& bytes, size_t offset) {
  return (uint32_t)bytes[offset] | ((uint32_t)bytes[offset + 1] << 8) |
         ((uint32_t)bytes[offset + 2] << 16) | ((uint32_t)bytes[offset + 3] << 24);
}

void SetDword(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = (uint8_t)(value >> (8 * i));
}

void EditPack(const std::string& path, const std::u16string& password,
              const std::function<void(std::vector<uint8_t>& header,
                                       std::vector<uint8_t>& head,
                                       std::vector<uint8_t>& data)>& edit) {
  std::string text = qtest::ReadHostFile(path);
  std::vector<uint8_t> bytes(text.begin(), text.end());
  std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 12);
  // This size counts the header too: 32 stands for a head of 20 bytes.
  uint32_t nHeadSize = GetDword(header, 4);
  std::vector<uint8_t> head(bytes.begin() + 12, bytes.begin() + nHeadSize);
  std::vector<uint8_t> data(bytes.begin() + nHeadSize, bytes.end());
  DWORD nKey = MvGetPackKey(reinterpret_cast<const WCHAR*>(password.c_str()));
  MvDecryptPackBuffer(head.data(), (DWORD)head.size(), nKey);

  edit(header, head, data);
  // The size follows the head only if the callback left it alone: a head grown from 20 to 24 bytes
  // turns 32 into 36, while a size the callback set itself is kept.
  if (GetDword(header, 4) == nHeadSize) SetDword(header, 4, (uint32_t)(12 + head.size()));
  std::vector<uint8_t> encrypted = head;
  // Only whole groups of four bytes are encrypted: of 22 bytes the last 2 stay as the callback
  // left them.
  encrypted.resize(encrypted.size() & ~size_t(3));
  MvEncryptPackBuffer(encrypted.data(), (DWORD)encrypted.size(), nKey);
  std::copy(encrypted.begin(), encrypted.end(), head.begin());

  std::string out(header.begin(), header.end());
  out.append(head.begin(), head.end());
  out.append(data.begin(), data.end());
  qtest::WriteHostFile(path, out);
}

}  // namespace qpacktest
