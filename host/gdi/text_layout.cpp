#include "text_layout.h"

namespace qhost {
namespace {

bool is_control(uint32_t c) {
  return c < 0x20 || c == 0x7F;
}

bool is_space(uint32_t c) {
  return c == ' ' || c == 0x3000;
}

// Scripts written without spaces: a line may break before or after any of
// their characters.
bool is_ideograph(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

text_item make_item(font_instance& f, uint32_t c) {
  text_item it;
  it.nChar = c;
  if (is_control(c)) return it;
  it.ref = chain_lookup(*f.pChain, c);
  it.pGlyph = c < 128 ? glyph_get_memo(f.ascii[c], *f.pChain, it.ref, f.x26, f.y26, f.bMono)
                      : glyph_get(*f.pChain, it.ref, f.x26, f.y26, f.bMono);
  if (it.pGlyph != nullptr) it.nAdvance = it.pGlyph->nAdvance;
  return it;
}

// UTF-16 to items, with '&' prefixes unless bNoPrefix; a hard break is kept
// as a '\n' item when bBreaks.
void decode(font_instance& f, const WCHAR* p, size_t n, bool bNoPrefix, bool bBreaks,
            std::vector<text_item>& rOut) {
  bool bPrefixNext = false;
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = p[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // an unpaired surrogate
    }
    if (bBreaks && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
      text_item br;
      br.nChar = '\n';
      rOut.push_back(br);
      bPrefixNext = false;
      continue;
    }
    if (!bNoPrefix && c == '&') {
      if (i + 1 < n && p[i + 1] == '&') {
        ++i;  // "&&" is one '&'
      } else {
        bPrefixNext = true;
        continue;
      }
    }
    text_item it = make_item(f, c);
    it.bPrefixed = bPrefixNext;
    bPrefixNext = false;
    rOut.push_back(it);
  }
}

void add_line(text_layout& r, size_t nFirst, size_t nEnd) {
  text_line line;
  line.nFirst = nFirst;
  line.nCount = nEnd - nFirst;
  for (size_t i = nFirst; i < nEnd; ++i) line.nWidth += r.items[i].nAdvance;
  r.lines.push_back(line);
}

// One paragraph [nBegin, nEnd) into lines no wider than nMaxWidth, breaking at
// spaces (which are dropped at the break) and around ideographs. A word wider
// than the line stays whole on a line of its own.
void wrap(text_layout& r, size_t nBegin, size_t nEnd, int64_t nMaxWidth) {
  size_t s = nBegin;
  while (true) {
    int64_t w = 0;
    size_t nBreakEnd = 0, nBreakNext = 0;  // a break: the line ends, the next starts
    bool bHaveBreak = false;
    size_t i = s;
    bool bBroke = false;
    while (i < nEnd) {
      const text_item& it = r.items[i];
      if (is_space(it.nChar)) {
        size_t j = i;
        int64_t wSpaces = 0;
        while (j < nEnd && is_space(r.items[j].nChar)) wSpaces += r.items[j++].nAdvance;
        if (i > s) {
          nBreakEnd = i;
          nBreakNext = j;
          bHaveBreak = true;
        }
        w += wSpaces;
        i = j;
        continue;
      }
      if (i > s && (is_ideograph(it.nChar) || is_ideograph(r.items[i - 1].nChar)) &&
          !is_space(r.items[i - 1].nChar)) {
        nBreakEnd = i;
        nBreakNext = i;
        bHaveBreak = true;
      }
      if (w + it.nAdvance > nMaxWidth && bHaveBreak) {
        bBroke = true;
        break;
      }
      w += it.nAdvance;
      ++i;
    }
    if (!bBroke) {
      add_line(r, s, nEnd);
      return;
    }
    add_line(r, s, nBreakEnd);
    s = nBreakNext;
    if (s >= nEnd) return;
  }
}

// Replaces an over-long line by its longest head that fits with "..." after it.
void add_ellipsis(font_instance& f, text_layout& r, text_line& rLine, int64_t nMaxWidth) {
  const text_item dot = make_item(f, '.');
  const int64_t nDots = 3 * (int64_t)dot.nAdvance;
  const size_t nFirst = r.items.size();
  int64_t w = 0;
  for (size_t i = 0; i < rLine.nCount; ++i) {
    const text_item it = r.items[rLine.nFirst + i];
    if (w + it.nAdvance + nDots > nMaxWidth) break;
    w += it.nAdvance;
    r.items.push_back(it);
  }
  for (int k = 0; k < 3; ++k) r.items.push_back(dot);
  rLine.nFirst = nFirst;
  rLine.nCount = r.items.size() - nFirst;
  rLine.nWidth = w + nDots;
}

}  // namespace

void layout_text(font_instance& rFont, const WCHAR* pText, size_t nUnits, UINT uFormat,
                 int64_t nMaxWidth, text_layout& r) {
  r.items.clear();
  r.lines.clear();
  r.items.reserve(nUnits + 3);
  r.nEvictions = glyph_cache_evictions();
  if (nMaxWidth < 0) nMaxWidth = 0;
  const bool bSingle = (uFormat & DT_SINGLELINE) != 0;
  decode(rFont, pText, nUnits, (uFormat & DT_NOPREFIX) != 0, !bSingle, r.items);
  const size_t nDecoded = r.items.size();
  size_t s = 0;
  for (size_t i = 0; i <= nDecoded; ++i) {
    if (i < nDecoded && (bSingle || r.items[i].nChar != '\n')) continue;
    // A break that ends the text opens no further line.
    if (i == nDecoded && s == nDecoded && s > 0) break;
    if (!bSingle && (uFormat & DT_WORDBREAK))
      wrap(r, s, i, nMaxWidth);
    else
      add_line(r, s, i);
    s = i + 1;
  }
  // Empty text has no lines at all.
  if (nDecoded == 0) r.lines.clear();
  if (uFormat & DT_END_ELLIPSIS)
    for (text_line& line : r.lines)
      if (line.nWidth > nMaxWidth) add_ellipsis(rFont, r, line, nMaxWidth);
}

const glyph_bitmap* item_glyph(font_instance& rFont, const text_layout& rLayout,
                               const text_item& rItem) {
  if (rItem.pGlyph == nullptr) return nullptr;
  if (glyph_cache_evictions() == rLayout.nEvictions) return rItem.pGlyph;
  return glyph_get(*rFont.pChain, rItem.ref, rFont.x26, rFont.y26, rFont.bMono);
}

}  // namespace qhost
