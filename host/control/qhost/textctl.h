// Host-only controls of the text renderer for tests, benchmarks and tools:
// the glyph cache and which face draws a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qhost/wintypes.h"

namespace qhost {

struct glyph_cache_stats {
  size_t nGlyphs = 0;
  size_t nBytes = 0;    // coverage and bookkeeping of the glyphs held
  size_t nLimit = 0;
  uint64_t nHits = 0;
  uint64_t nMisses = 0;  // each miss rasterises one glyph
};

// Drops every cached glyph (the counters stay).
void flush_glyph_cache();
glyph_cache_stats get_glyph_cache_stats();
// The byte limit of the cache (4 MiB by default); returns the previous one.
// A smaller limit evicts at once.
size_t set_glyph_cache_limit(size_t nBytes);

// The family name of the face that draws nChar in the font; empty when the
// handle is not a font or no face has the character.
std::string font_face_family(HFONT hFont, uint32_t nChar);

}  // namespace qhost
