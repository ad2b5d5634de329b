// Reading and writing whole packs in the format the framework reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qpack {

struct pack_item {
  std::u16string name;
  uint32_t size = 0;             // after decompression
  uint32_t compressed_size = 0;  // stored
  uint32_t offset = 0;           // of the stored bytes in the pack file
};

struct pack_table {
  uint32_t stamp = 0;
  std::u16string name;
  std::vector<pack_item> items;
};

// Reads and deciphers the table of contents with the same checks as the
// framework's reader; a stamp copy that does not match means a wrong password.
bool read_pack_table(const std::string& pack_path, const std::u16string& password,
                     pack_table& table, std::string& error);

// Reads and decompresses one item; its stored bytes must lie inside the file
// and decompress to exactly its recorded size.
bool read_pack_item(const std::string& pack_path, const pack_item& item,
                    std::vector<uint8_t>& content, std::string& error);

struct source_item {
  std::u16string name;        // lower-cased, '\' separators
  std::vector<uint8_t> data;  // the file's bytes
};

// Writes a pack of the items (sorted by name here) with a fresh stamp, through
// a temporary file beside pack_path that replaces it at the end.
bool write_pack(const std::string& pack_path, const std::u16string& pack_name,
                std::vector<source_item>& items, const std::u16string& password,
                std::string& error);

}  // namespace qpack
