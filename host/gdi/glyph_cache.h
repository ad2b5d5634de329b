// Rendered glyphs, kept so that drawing the same text again does not
// rasterise again. Keyed by face, size, style and glyph index; least recently
// used glyphs go first once the cache holds more than its byte limit. Runs
// under text_mutex(); a glyph pointer stays valid until the next lookup that
// misses (only a miss evicts).
#pragma once

#include <cstdint>
#include <vector>

#include "font_resolve.h"

namespace qhost {

enum glyph_style : uint8_t {
  glyph_bold = 1,    // emboldened outline
  glyph_italic = 2,  // sheared outline
  glyph_mono = 4,    // one-bit rendering, coverage 0 or 255
};

struct glyph_bitmap {
  int32_t nLeft = 0;     // from the pen position to the first column
  int32_t nTop = 0;      // from the baseline up to the first row
  int32_t nWidth = 0;
  int32_t nRows = 0;
  int32_t nAdvance = 0;  // whole pixels
  std::vector<uint8_t> coverage;  // nWidth x nRows, 0..255
};

// The glyph of a chain face at a size (26.6 pixels); null when the face cannot
// be opened or sized. A glyph FreeType cannot render comes back empty.
const glyph_bitmap* glyph_get(font_chain& rChain, glyph_ref ref, int32_t x26, int32_t y26,
                              bool bMono);

// A remembered lookup: valid while the cache has evicted nothing since.
struct glyph_memo {
  const glyph_bitmap* pGlyph = nullptr;
  uint64_t nStamp = ~0ull;
};

// glyph_get through a memo kept by the caller for the same glyph and size:
// an array read instead of a hash lookup while nothing was evicted.
const glyph_bitmap* glyph_get_memo(glyph_memo& rMemo, font_chain& rChain, glyph_ref ref,
                                   int32_t x26, int32_t y26, bool bMono);

// Counts nGlyphs as hits: glyphs drawn through pointers held since a lookup
// (valid while nothing was evicted) are served by the cache all the same.
void glyph_cache_count_hits(uint64_t nGlyphs);

// Counts misses that evicted something; a caller holding glyph pointers across
// several lookups re-fetches when it changed.
uint64_t glyph_cache_evictions();

}  // namespace qhost
