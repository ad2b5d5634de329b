// Host-only controls of the text renderer for tests, benchmarks and tools:
// the glyph cache and which face draws a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The cache of laid-out (shaped) texts beside the glyph cache.
struct text_run_cache_stats {
  size_t nLayouts = 0;
  uint64_t nHits = 0;
  uint64_t nMisses = 0;  // each miss shapes its text
};
text_run_cache_stats get_text_run_cache_stats();

// One glyph of a laid-out line: its index in its face, its origin from the
// line's left edge and above the baseline (26.6 pixels), the UTF-16 unit its
// character starts at.
struct text_glyph_info {
  uint32_t nGlyph = 0;
  int32_t x26 = 0;
  int32_t y26 = 0;
  uint32_t nSource = 0;
};
// The lines DrawTextW lays out for the text with the font and format (nWidth:
// the rectangle's width), glyphs in visual order; control characters and tabs
// are left out.
std::vector<std::vector<text_glyph_info>> text_line_glyphs(HFONT hFont, const WCHAR* pText,
                                                           int nCount, UINT uFormat, int nWidth);

// The file of the face that draws nChar in the font; empty as font_face_family.
std::string font_face_file(HFONT hFont, uint32_t nChar);

// The family name of the face that draws nChar in the font; empty when the
// handle is not a font or no face has the character.
std::string font_face_family(HFONT hFont, uint32_t nChar);

}  // namespace qhost
