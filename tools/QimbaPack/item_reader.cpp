#include "item_reader.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace qpack {

namespace {

constexpr unsigned kMaxThreads = 8;

}  // namespace

bool read_all_items(const pack_source& pack, const pack_table& table, size_t keep_bytes,
                    std::vector<std::vector<uint8_t>>& contents, std::vector<bool>& kept, std::string& error) {
  const size_t count = table.items.size();
  contents.assign(count, std::vector<uint8_t>());
  kept.assign(count, false);
  // Which items are kept is decided from the recorded sizes, before any work,
  // so that it does not depend on the threads' order.
  std::vector<char> keep(count, 0);
  size_t kept_bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    if (kept_bytes + table.items[i].size <= keep_bytes) {
      kept_bytes += table.items[i].size;
      keep[i] = 1;
    }
  }

  std::vector<std::string> errors(count);
  std::atomic<size_t> next(0);
  std::atomic<bool> failed(false);
  auto work = [&]() {
    std::vector<uint8_t> stored, scratch;
    for (size_t i; !failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
      std::vector<uint8_t>& content = keep[i] ? contents[i] : scratch;
      if (!read_pack_item(pack, table.items[i], stored, content, errors[i])) failed = true;
    }
  };
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned threads = (unsigned)std::min<size_t>({kMaxThreads, hardware, std::max<size_t>(count, 1)});
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();

  for (size_t i = 0; i < count; ++i) {
    if (!errors[i].empty()) {
      error = errors[i];
      return false;
    }
  }
  // A thread stops at the first failure it sees; with none, every item was read.
  for (size_t i = 0; i < count; ++i) kept[i] = keep[i] != 0;
  return true;
}

}  // namespace qpack
