// A map whose entries are kept in order of use, most recent first, with the
// bytes each entry costs counted, so that its owner can drop the least
// recently used ones against its own limits. Not thread-safe: the owner
// holds its lock. A value reference stays valid until its entry is dropped.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace qhost {

template <class Key, class Value, class Hash = std::hash<Key>>
class lru_cache {
 public:
  // The entry's value, now the most recent; null when the key is absent.
  Value* find(const Key& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return nullptr;
    if (it->second != m_lru.begin()) m_lru.splice(m_lru.begin(), m_lru, it->second);
    return &it->second->value;
  }

  // Adds an entry for a key that find() did not have, as the most recent.
  Value& insert(const Key& key, Value&& value, size_t nBytes) {
    m_lru.push_front(entry{key, std::move(value), nBytes});
    m_index.emplace(key, m_lru.begin());
    m_nBytes += nBytes;
    return m_lru.front().value;
  }

  // Drops least recently used entries while the cache holds more than
  // nMaxBytes or nMaxEntries, keeping at least the nKeep most recent ones.
  // Returns how many were dropped.
  size_t trim(size_t nMaxBytes, size_t nMaxEntries, size_t nKeep) {
    size_t nDropped = 0;
    while ((m_nBytes > nMaxBytes || m_lru.size() > nMaxEntries) && m_lru.size() > nKeep) {
      const entry& oldest = m_lru.back();
      m_nBytes -= oldest.nBytes;
      m_index.erase(oldest.key);
      m_lru.pop_back();
      ++nDropped;
    }
    return nDropped;
  }

  void clear() {
    m_index.clear();
    m_lru.clear();
    m_nBytes = 0;
  }

  size_t size() const { return m_lru.size(); }
  size_t bytes() const { return m_nBytes; }

 private:
  struct entry {
    Key key;
    Value value;
    size_t nBytes;
  };
  std::list<entry> m_lru;  // most recent first
  std::unordered_map<Key, typename std::list<entry>::iterator, Hash> m_index;
  size_t m_nBytes = 0;
};

}  // namespace qhost
