// Text to lines of placed glyphs: UTF-16 decoding, prefix characters, hard
// line breaks, paragraphs ordered by the bidirectional algorithm, runs of one
// face, direction and script shaped with HarfBuzz, word wrap at the Unicode
// line-break opportunities, tabs and ellipses. Runs under text_mutex().
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "font.h"
#include "glyph_cache.h"

namespace qhost {

// One glyph of a line, in visual order.
struct text_item {
  glyph_ref ref;
  const glyph_bitmap* pGlyph = nullptr;  // null: takes its advance, draws nothing
  int32_t x26 = 0;  // from the line's left edge to the glyph's origin, 26.6 pixels
  int32_t y26 = 0;  // the origin's offset upwards
  int32_t nAdvance26 = 0;
  uint32_t nSource = 0;    // the first UTF-16 unit of its character
  bool bPrefixed = false;  // its character followed an '&': underlined
};

struct text_line {
  size_t nFirst = 0;  // into items
  size_t nCount = 0;
  int64_t nWidth = 0;  // whole pixels
};

struct text_layout {
  std::vector<text_item> items;
  std::vector<text_line> lines;
  uint64_t nEvictions = 0;  // the glyph cache's count when the glyphs were fetched
  // The text as shown once an ellipsis replaced part of it (DT_MODIFYSTRING).
  bool bModified = false;
  std::vector<WCHAR> modified;
};

struct text_format {
  UINT uFormat = 0;        // the DT_ flags that shape lines
  int64_t nMaxWidth = 0;   // the width that wrapping and ellipses fit into
  int32_t nTabWidth = 0;   // pixels between tab stops; used with DT_EXPANDTABS
};

// Lays out nUnits UTF-16 units with the DT_ flags that shape lines
// (DT_SINGLELINE, DT_WORDBREAK, the ellipses, DT_NOPREFIX, DT_HIDEPREFIX,
// DT_EXPANDTABS, DT_RTLREADING).
void layout_text(font_instance& rFont, const WCHAR* pText, size_t nUnits, const text_format& rFormat,
                 text_layout& rLayout);

// The glyph of an item for drawing: the one fetched during layout while the
// cache has evicted nothing since, else fetched again.
const glyph_bitmap* item_glyph(font_instance& rFont, const text_layout& rLayout,
                               const text_item& rItem);

// Fetches the layout's glyphs again once the glyph cache has evicted some
// since they were fetched; the pointers are trusted again unless fetching
// them evicted others.
void refresh_glyphs(font_instance& rFont, text_layout& rLayout);

// Pixel column of an item's origin from the line's left edge.
inline int64_t item_x(const text_item& rItem) { return (rItem.x26 + 32) >> 6; }

}  // namespace qhost
