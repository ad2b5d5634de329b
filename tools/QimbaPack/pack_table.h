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

// A pack opened once for a whole run: every read is a pread on its descriptor.
struct pack_source {
  pack_source() = default;
  ~pack_source();
  pack_source(const pack_source&) = delete;
  pack_source& operator=(const pack_source&) = delete;

  std::string path;
  int fd = -1;
  uint64_t size = 0;  // of the file when opened
};

// Opens a regular file (a FIFO or device is refused, never waited for).
bool open_pack(const std::string& pack_path, pack_source& pack, std::string& error);

// Reads and deciphers the table of contents with the same checks as the
// framework's reader; a stamp copy that does not match means a wrong password.
bool read_pack_table(const pack_source& pack, const std::u16string& password, pack_table& table,
                     std::string& error);

// The item's stored bytes lie inside the file and its size is one an item may have.
bool check_pack_item(const pack_source& pack, const pack_item& item, std::string& error);

// Reads (into stored, a buffer the caller may reuse) and decompresses one
// checked item; it must decompress to exactly its recorded size.
bool read_pack_item(const pack_source& pack, const pack_item& item, std::vector<uint8_t>& stored,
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
