/*
 * Turns a text, font and format into a byte-string key and runs layout_text only when no stored
 * layout matches. A miss is stored with its estimated size, then the cache is trimmed to its
 * limits. Overlong texts skip the key and share one slot. All state sits in one run_cache, so
 * callers of cached_layout hold text_mutex().
 */
#include "text_run_cache.h"

#include <cstring>
#include <string>

#include "lru_cache.h"
#include "qhost/textctl.h"

namespace qhost {
namespace {

constexpr size_t kMaxLayouts = 512;
constexpr size_t kMaxBytes = 2u << 20;
// Texts longer than this are laid out each time: they are not UI strings.
constexpr size_t kMaxCachedUnits = 4096;

struct run_cache {
  lru_cache<std::string, text_layout> layouts;
  uint64_t nHits = 0;
  uint64_t nMisses = 0;
  // Each overlong text overwrites this, so a reference to it lasts only until the next one.
  text_layout uncached;
  std::string strKey;  // reused to build keys
};

run_cache& the_cache() {
  static run_cache* s_pCache = new run_cache;
  return *s_pCache;
}

constexpr UINT kWidthFormats = DT_WORDBREAK | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS;
// The flags that change a layout; the others (alignment, clipping,
// DT_CALCRECT, DT_MODIFYSTRING, ...) share it.
constexpr UINT kLayoutFormats = kWidthFormats | DT_SINGLELINE | DT_NOPREFIX | DT_HIDEPREFIX |
                                DT_EXPANDTABS | DT_RTLREADING;

// Appends the raw bytes of v, so T must have no padding, or equal values could give different
// keys.
template <typename T>
void put(std::string& s, const T& v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

void make_key(std::string& s, const font_instance& f, const WCHAR* p, size_t n,
              const text_format& fmt) {
  s.clear();
  put(s, f.pChain);  // chains live until exit
  put(s, f.x26);
  put(s, f.y26);
  put(s, f.bMono);
  put(s, fmt.uFormat & kLayoutFormats);
  // Without wrapping or ellipses, widths 100 and 200 both store 0 and share one entry.
  put(s, (fmt.uFormat & kWidthFormats) ? fmt.nMaxWidth : (int64_t)0);
  put(s, (fmt.uFormat & DT_EXPANDTABS) ? fmt.nTabWidth : 0);
  // The text goes last: the fields before it have fixed sizes, so its length needs no separator.
  s.append(reinterpret_cast<const char*>(p), n * sizeof(WCHAR));
}

size_t cost(const std::string& strKey, const text_layout& layout) {
  return strKey.size() + layout.items.size() * sizeof(text_item) +
         layout.lines.size() * sizeof(text_line) + layout.modified.size() * sizeof(WCHAR) + 128;
}

}  // namespace

text_layout& cached_layout(font_instance& rFont, const WCHAR* pText, size_t nUnits,
                           const text_format& rFormat) {
  run_cache& c = the_cache();
  if (nUnits > kMaxCachedUnits) {
    ++c.nMisses;
    layout_text(rFont, pText, nUnits, rFormat, c.uncached);
    return c.uncached;
  }
  make_key(c.strKey, rFont, pText, nUnits, rFormat);
  if (text_layout* pCached = c.layouts.find(c.strKey)) {
    ++c.nHits;
    return *pCached;
  }
  ++c.nMisses;
  text_layout fresh;
  layout_text(rFont, pText, nUnits, rFormat, fresh);
  // cost() counts elements, not capacity, so spare capacity would go uncounted.
  fresh.items.shrink_to_fit();
  const size_t nCost = cost(c.strKey, fresh);
  text_layout& rAdded = c.layouts.insert(c.strKey, std::move(fresh), nCost);
  c.layouts.trim(kMaxBytes, kMaxLayouts, 1);  // the new layout stays
  return rAdded;
}

// Takes the non-recursive mutex itself: calling it with text_mutex() held would deadlock.
text_run_cache_stats get_text_run_cache_stats() {
  std::lock_guard<std::mutex> guard(text_mutex());
  const run_cache& c = the_cache();
  text_run_cache_stats s;
  s.nLayouts = c.layouts.size();
  s.nHits = c.nHits;
  s.nMisses = c.nMisses;
  return s;
}

}  // namespace qhost
