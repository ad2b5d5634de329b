// The capture tool loads only the libraries a capture runs: the libraries
// its executable names (DT_NEEDED) are read from the file itself.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "support/HostFiles.h"

namespace {

const char* const kTool = QIMBA_BINARY_DIR "/tools/QimbaCaptureScreen/QimbaCaptureScreen";

template <typename T>
bool ReadAt(const std::string& strFile, uint64_t nOffset, T& rValue) {
  if (nOffset > strFile.size() || strFile.size() - nOffset < sizeof(T)) return false;
  std::memcpy(&rValue, strFile.data() + nOffset, sizeof(T));
  return true;
}

// The sonames of a 64-bit ELF file's DT_NEEDED entries; false when the file
// is not one or its dynamic section does not read.
bool NeededLibraries(const std::string& strFile, std::set<std::string>& rNeeded) {
  Elf64_Ehdr header;
  if (!ReadAt(strFile, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return false;
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    Elf64_Shdr section, strings;
    if (!ReadAt(strFile, header.e_shoff + (uint64_t)i * header.e_shentsize, section)) return false;
    if (section.sh_type != SHT_DYNAMIC) continue;
    if (!ReadAt(strFile, header.e_shoff + (uint64_t)section.sh_link * header.e_shentsize, strings))
      return false;
    for (uint64_t n = 0; n + sizeof(Elf64_Dyn) <= section.sh_size; n += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      if (!ReadAt(strFile, section.sh_offset + n, entry)) return false;
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag != DT_NEEDED) continue;
      const uint64_t nAt = strings.sh_offset + entry.d_un.d_val;
      if (nAt >= strFile.size()) return false;
      rNeeded.insert(std::string(strFile.c_str() + nAt));
    }
    return true;
  }
  return false;
}

TEST(CaptureTool, LoadsNoLibraryACaptureDoesNotRun) {
  std::set<std::string> needed;
  ASSERT_TRUE(NeededLibraries(qtest::ReadHostFile(kTool), needed));
  // The server is reached through libxcb.
  EXPECT_EQ(1u, needed.count("libxcb.so.1"));
  const char* const kUnused[] = {"libX11.so.6",       "libXext.so.6",      "libz.so.1",
                                 "libevdev.so.2",     "libdrm.so.2",       "libfreetype.so.6",
                                 "libfontconfig.so.1", "libharfbuzz.so.0", "libfribidi.so.0",
                                 "libunibreak.so.1",  "libthai.so.0",      "libpng16.so.16",
                                 "libm.so.6",         "libstdc++.so.6"};
  for (const char* pName : kUnused) EXPECT_EQ(0u, needed.count(pName)) << pName;
}

}  // namespace
