// Every item of a pack read and decompressed before anything is written, the
// work shared between a few threads: inflating is most of an extraction's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pack_table.h"

namespace qpack {

// The decompressed items of table, in its order. Every item is checked; the
// content of an item is kept while the kept total stays within keep_bytes,
// and kept[i] says whether it was (the others are read again when needed).
// On failure error names the first damaged item in the table's order.
bool read_all_items(const pack_source& pack, const pack_table& table, size_t keep_bytes,
                    std::vector<std::vector<uint8_t>>& contents, std::vector<bool>& kept, std::string& error);

}  // namespace qpack
