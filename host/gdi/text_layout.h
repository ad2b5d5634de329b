// Text to lines of glyphs: UTF-16 decoding, prefix characters, hard line
// breaks, word wrap and end ellipses, measured in whole pixels with the
// glyphs' advances. Runs under text_mutex().
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "font.h"
#include "glyph_cache.h"

namespace qhost {

struct text_item {
  uint32_t nChar = 0;
  glyph_ref ref;
  const glyph_bitmap* pGlyph = nullptr;  // null: takes no room, draws nothing
  int32_t nAdvance = 0;
  bool bPrefixed = false;  // followed an '&': underlined
};

struct text_line {
  size_t nFirst = 0;  // into items
  size_t nCount = 0;
  int64_t nWidth = 0;
};

struct text_layout {
  std::vector<text_item> items;
  std::vector<text_line> lines;
  uint64_t nEvictions = 0;  // the glyph cache's count when the glyphs were fetched
};

// Lays out nUnits UTF-16 units with the DT_ flags that shape lines
// (DT_SINGLELINE, DT_WORDBREAK, DT_END_ELLIPSIS, DT_NOPREFIX); nMaxWidth is the
// width that wrapping and ellipses fit into.
void layout_text(font_instance& rFont, const WCHAR* pText, size_t nUnits, UINT uFormat,
                 int64_t nMaxWidth, text_layout& rLayout);

// The glyph of an item for drawing: the one fetched during layout while the
// cache has evicted nothing since, else fetched again.
const glyph_bitmap* item_glyph(font_instance& rFont, const text_layout& rLayout,
                               const text_item& rItem);

}  // namespace qhost
