#include "text_layout.h"

#include "text_bidi.h"
#include "text_breaks.h"
#include "text_shape.h"

#include <algorithm>
#include <utility>

namespace qhost {
namespace {

constexpr uint16_t kNoFace = 0xFFFF;  // a control character: no glyph
constexpr uint32_t kEllipsisDot = '.';

struct text_char {
  uint32_t c = 0;
  uint32_t nUnit = 0;  // first source unit, with the '&' before it
  uint32_t nEnd = 0;   // one past its last source unit
  bool bPrefixed = false;
};

bool is_control(uint32_t c) {
  return c < 0x20 || c == 0x7F;
}

bool is_space(uint32_t c) {
  return c == ' ' || c == 0x3000;
}

struct run {
  size_t nBegin, nEnd;  // characters
  uint8_t nLevel;
  size_t nGlyph, nGlyphs;  // into the paragraph's glyphs
};

// What one paragraph needs while it is laid out; kept between calls so that
// laying out allocates little.
struct paragraph {
  std::vector<uint32_t> chars;
  std::vector<uint8_t> levels;
  std::vector<uint16_t> slots;
  std::vector<run> runs;
  std::vector<shaped_glyph> glyphs;
  std::vector<int32_t> advances;  // 26.6 per character, its cluster's glyphs
  std::vector<uint8_t> breaks;
  std::vector<uint8_t> segLevels;
  std::vector<size_t> order;
  struct segment {
    size_t nRun, nBegin, nEnd;
  };
  std::vector<segment> segments;
};

struct layout_context {
  font_instance& f;
  const text_format& fmt;
  const WCHAR* pText;
  size_t nUnits;
  text_layout& r;
  std::vector<std::pair<size_t, size_t>> lineChars;  // each added line's characters
};

bool face_has(font_instance& f, uint16_t nSlot, uint32_t c) {
  face_entry* e = chain_entry(*f.pChain, nSlot);
  return e != nullptr && FT_Get_Char_Index(e->face, c) != 0;
}

uint16_t slot_of(font_instance& f, const text_char* pc, size_t i, const uint16_t* pSlots) {
  const uint32_t c = pc[i].c;
  if (is_control(c)) return kNoFace;
  uint16_t nSlot = chain_lookup(*f.pChain, c).nSlot;
  // Marks and joiners stay with the face of what they attach to when it has them.
  if (i > 0 && pSlots[i - 1] != kNoFace && pSlots[i - 1] != nSlot && char_script(c) == 0 &&
      c >= 0x300 && face_has(f, pSlots[i - 1], c))
    nSlot = pSlots[i - 1];
  return nSlot;
}

// Spaces, digits and punctuation between two characters of one fallback face
// are drawn by that face when it has them, so that its run is shaped whole.
void keep_common_in_runs(font_instance& f, paragraph& p) {
  const size_t n = p.chars.size();
  size_t i = 1;
  while (i < n) {
    const uint16_t nRun = p.slots[i - 1];
    if (nRun == kNoFace || p.slots[i] == nRun || char_script(p.chars[i]) != 0) {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < n && p.slots[e] != kNoFace && p.slots[e] != nRun && char_script(p.chars[e]) == 0) ++e;
    if (e < n && p.slots[e] == nRun) {
      bool bAll = true;
      for (size_t k = i; k < e && bAll; ++k) bAll = face_has(f, nRun, p.chars[k]);
      if (bAll)
        for (size_t k = i; k < e; ++k) p.slots[k] = nRun;
    }
    i = e + 1;
  }
}

// Characters to runs of one level, one face and one script, each shaped.
void shape_paragraph(layout_context& x, const text_char* pc, size_t n, paragraph& p) {
  p.chars.resize(n);
  for (size_t i = 0; i < n; ++i) p.chars[i] = pc[i].c;
  paragraph_levels(p.chars.data(), n, (x.fmt.uFormat & DT_RTLREADING) != 0, p.levels);
  p.slots.resize(n);
  for (size_t i = 0; i < n; ++i) p.slots[i] = slot_of(x.f, pc, i, p.slots.data());
  keep_common_in_runs(x.f, p);
  p.runs.clear();
  p.glyphs.clear();
  size_t s = 0;
  while (s < n) {
    size_t e = s + 1;
    uint32_t nScript = char_script(p.chars[s]);
    if (p.slots[s] != kNoFace)
      while (e < n && p.levels[e] == p.levels[s] && p.slots[e] == p.slots[s]) {
        const uint32_t nNext = char_script(p.chars[e]);
        if (nNext != 0 && nScript != 0 && nNext != nScript) break;
        if (nScript == 0) nScript = nNext;
        ++e;
      }
    run rn = {s, e, p.levels[s], p.glyphs.size(), 0};
    if (p.slots[s] == kNoFace) {
      shaped_glyph g;
      g.nGlyph = UINT32_MAX;
      g.nCluster = (uint32_t)s;
      p.glyphs.push_back(g);
    } else {
      const size_t nFirst = p.glyphs.size();
      shape_run(x.f, p.slots[s], p.chars.data() + s, e - s, (p.levels[s] & 1) != 0, nScript,
                p.glyphs);
      for (size_t g = nFirst; g < p.glyphs.size(); ++g) p.glyphs[g].nCluster += (uint32_t)s;
    }
    rn.nGlyphs = p.glyphs.size() - rn.nGlyph;
    p.runs.push_back(rn);
    s = e;
  }
  p.advances.assign(n, 0);
  for (const shaped_glyph& g : p.glyphs)
    if (g.nCluster < n) p.advances[g.nCluster] += g.nAdvance26;
}

int32_t tab_advance(const layout_context& x, int64_t nPen26) {
  const int64_t nStop = (int64_t)x.fmt.nTabWidth * 64;
  if (nStop <= 0) return 0;
  return (int32_t)((nPen26 / nStop + 1) * nStop - nPen26);
}

bool expands(const layout_context& x, uint32_t c) {
  return c == '\t' && (x.fmt.uFormat & DT_EXPANDTABS) != 0;
}

// The advance of character i at pen position nPen26.
int32_t char_advance(const layout_context& x, const paragraph& p, size_t i, int64_t nPen26) {
  return expands(x, p.chars[i]) ? tab_advance(x, nPen26) : p.advances[i];
}

// Characters [b, e) of the shaped paragraph as one line, its runs in visual
// order (rule L2), whitespace at its end at the paragraph level (rule L1).
void add_line(layout_context& x, const text_char* pc, paragraph& p, size_t b, size_t e) {
  text_layout& r = x.r;
  const uint8_t nBase = (x.fmt.uFormat & DT_RTLREADING) ? 1 : 0;
  size_t t = e;
  while (t > b && is_bidi_whitespace(p.chars[t - 1])) --t;
  p.segments.clear();
  p.segLevels.clear();
  // Runs are in logical order: the first that reaches past b, on to e.
  const auto first = std::partition_point(p.runs.begin(), p.runs.end(),
                                          [b](const run& rn) { return rn.nEnd <= b; });
  for (size_t k = (size_t)(first - p.runs.begin()); k < p.runs.size() && p.runs[k].nBegin < e; ++k) {
    const run& rn = p.runs[k];
    const size_t sb = rn.nBegin > b ? rn.nBegin : b;
    const size_t se = rn.nEnd < e ? rn.nEnd : e;
    if (sb < t) {
      p.segments.push_back({k, sb, se < t ? se : t});
      p.segLevels.push_back(rn.nLevel);
    }
    if (se > t) {
      p.segments.push_back({k, sb > t ? sb : t, se});
      p.segLevels.push_back(nBase);
    }
  }
  visual_run_order(p.segLevels, p.order);
  text_line line;
  line.nFirst = r.items.size();
  int64_t nPen = 0;
  for (size_t o : p.order) {
    const paragraph::segment& sg = p.segments[o];
    const run& rn = p.runs[sg.nRun];
    // A run's clusters rise (left to right) or fall (right to left) monotonically.
    const shaped_glyph* pBegin = p.glyphs.data() + rn.nGlyph;
    const shaped_glyph* pEnd = pBegin + rn.nGlyphs;
    const bool bRtl = (rn.nLevel & 1) != 0;
    const shaped_glyph* pFirst = std::partition_point(pBegin, pEnd, [&](const shaped_glyph& g) {
      return bRtl ? g.nCluster >= sg.nEnd : g.nCluster < sg.nBegin;
    });
    for (const shaped_glyph* pg = pFirst; pg < pEnd; ++pg) {
      const shaped_glyph& sh = *pg;
      if (sh.nCluster < sg.nBegin || sh.nCluster >= sg.nEnd) break;
      text_item it;
      it.nSource = pc[sh.nCluster].nUnit;
      it.bPrefixed = pc[sh.nCluster].bPrefixed;
      it.x26 = (int32_t)(nPen + sh.nOffsetX26);
      it.y26 = sh.nOffsetY26;
      if (sh.nGlyph == UINT32_MAX) {
        it.nAdvance26 = expands(x, p.chars[sh.nCluster]) ? tab_advance(x, nPen) : 0;
      } else {
        it.ref = {p.slots[sh.nCluster], sh.nGlyph};
        it.nAdvance26 = sh.nAdvance26;
        it.pGlyph = glyph_get(*x.f.pChain, it.ref, x.f.x26, x.f.y26, x.f.bMono);
      }
      nPen += it.nAdvance26;
      r.items.push_back(it);
    }
  }
  line.nCount = r.items.size() - line.nFirst;
  line.nWidth = (nPen + 32) >> 6;
  r.lines.push_back(line);
  x.lineChars.emplace_back(b, e);
}

// The lines of a paragraph that wraps: greedy, at the break opportunities; the
// spaces at a break belong to neither line. A word wider than the line stays
// whole on a line of its own.
void wrap(layout_context& x, const text_char* pc, size_t n, paragraph& p) {
  line_break_opportunities(p.chars.data(), n, p.breaks);
  // A line fits when its width in whole pixels does.
  const int64_t nMax26 = x.fmt.nMaxWidth * 64 + 31;
  size_t s = 0;
  while (s < n) {
    int64_t w = 0;
    size_t nEnd = 0, nNext = 0;
    bool bHaveBreak = false, bBroke = false;
    for (size_t i = s; i < n; ++i) {
      const int32_t a = char_advance(x, p, i, w);
      if (i > s && !is_space(p.chars[i]) && w + a > nMax26 && bHaveBreak) {
        bBroke = true;
        break;
      }
      w += a;
      if (p.breaks[i] && i + 1 < n) {
        size_t t = i + 1;
        while (t > s && is_space(p.chars[t - 1])) --t;
        if (t > s) {
          nEnd = t;
          nNext = i + 1;
          bHaveBreak = true;
        }
      }
    }
    if (!bBroke) {
      add_line(x, pc, p, s, n);
      return;
    }
    add_line(x, pc, p, s, nEnd);
    s = nNext;
  }
}

// Scratch kept between calls so that laying out allocates little.
struct scratch {
  std::vector<text_char> chars;
  paragraph lines;    // the paragraph being laid out
  paragraph measure;  // a line measured for its ellipsis
};

constexpr size_t kScratchUnits = 4096;

scratch*& scratch_pointer() {
  static scratch* s_pScratch = new scratch;
  return s_pScratch;
}

scratch& the_scratch() {
  return *scratch_pointer();
}

// Capacity left by one very long text is given back before a short one.
void release_large_scratch() {
  scratch*& p = scratch_pointer();
  if (p->chars.capacity() > kScratchUnits) {
    delete p;
    p = new scratch;
  }
}

void lay_paragraph(layout_context& x, const text_char* pc, size_t n, bool bWrap) {
  paragraph& p = the_scratch().lines;
  shape_paragraph(x, pc, n, p);
  if (bWrap)
    wrap(x, pc, n, p);
  else
    add_line(x, pc, p, 0, n);
}

int64_t width_of(const std::vector<int32_t>& rAdvances, size_t b, size_t e) {
  int64_t w = 0;
  for (size_t i = b; i < e; ++i) w += rAdvances[i];
  return w;
}

void append_units(std::vector<WCHAR>& rOut, const WCHAR* p, size_t b, size_t e) {
  rOut.insert(rOut.end(), p + b, p + e);
}

// Replaces the over-long line nLine, made of characters [b, e) of pc, by a head
// of it, "..." and, for DT_PATH_ELLIPSIS, the part from its last backslash on.
void add_ellipsis(layout_context& x, const text_char* pc, size_t b, size_t e, size_t nLine) {
  text_layout& r = x.r;
  // The widths as the line was shaped, the dots as shaped alone.
  paragraph& m = the_scratch().measure;
  std::vector<text_char> dots(3);
  for (text_char& d : dots) d.c = kEllipsisDot;
  size_t nTail = e;
  if (x.fmt.uFormat & DT_PATH_ELLIPSIS)
    for (size_t i = e; i > b; --i)
      if (pc[i - 1].c == '\\') {
        nTail = i - 1;
        break;
      }
  shape_paragraph(x, dots.data(), dots.size(), m);
  const int64_t nDots = width_of(m.advances, 0, 3);
  shape_paragraph(x, pc + b, e - b, m);
  const int64_t nTailWidth = width_of(m.advances, nTail - b, e - b);
  const int64_t nMax26 = x.fmt.nMaxWidth * 64 + 31;
  size_t k = b;
  int64_t w = 0;
  while (k < nTail && w + m.advances[k - b] + nDots + nTailWidth <= nMax26) w += m.advances[k++ - b];
  std::vector<text_char> shown(pc + b, pc + k);
  shown.insert(shown.end(), dots.begin(), dots.end());
  shown.insert(shown.end(), pc + nTail, pc + e);
  lay_paragraph(x, shown.data(), shown.size(), false);
  // Kerning with the dots may have widened it past the width: one character less.
  while (r.lines.back().nWidth > x.fmt.nMaxWidth && k > b) {
    shown.erase(shown.begin() + (ptrdiff_t)(--k - b));
    r.lines.pop_back();
    lay_paragraph(x, shown.data(), shown.size(), false);
  }
  r.lines[nLine] = r.lines.back();
  r.lines.pop_back();
  if (r.bModified) return;
  r.bModified = true;
  append_units(r.modified, x.pText, 0, k < e ? pc[k].nUnit : pc[e - 1].nEnd);
  for (int i = 0; i < 3; ++i) r.modified.push_back((WCHAR)kEllipsisDot);
  append_units(r.modified, x.pText, nTail < e ? pc[nTail].nUnit : pc[e - 1].nEnd, x.nUnits);
}

// UTF-16 to characters, with '&' prefixes unless DT_NOPREFIX (marked unless
// DT_HIDEPREFIX); a hard break is kept as '\n' when bBreaks.
void decode(const WCHAR* p, size_t n, UINT uFormat, bool bBreaks, std::vector<text_char>& rOut) {
  const bool bNoPrefix = (uFormat & DT_NOPREFIX) != 0;
  const bool bMark = (uFormat & DT_HIDEPREFIX) == 0;
  bool bPrefixNext = false;
  size_t nStart = 0;  // where the current character's units start
  for (size_t i = 0; i < n; ++i) {
    if (!bPrefixNext) nStart = i;
    uint32_t c = p[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // an unpaired surrogate
    }
    if (bBreaks && (c == '\r' || c == '\n')) {
      if (c == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
      rOut.push_back({'\n', (uint32_t)nStart, (uint32_t)i + 1, false});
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
    rOut.push_back({c, (uint32_t)nStart, (uint32_t)i + 1, bPrefixNext && bMark});
    bPrefixNext = false;
  }
}

}  // namespace

void layout_text(font_instance& rFont, const WCHAR* pText, size_t nUnits, const text_format& rFormat,
                 text_layout& r) {
  r.items.clear();
  r.lines.clear();
  r.bModified = false;
  r.modified.clear();
  r.items.reserve(nUnits + 3);
  r.nEvictions = glyph_cache_evictions();
  const UINT uFormat = rFormat.uFormat;
  const bool bSingle = (uFormat & DT_SINGLELINE) != 0;
  if (nUnits <= kScratchUnits) release_large_scratch();
  std::vector<text_char>& chars = the_scratch().chars;
  chars.clear();
  decode(pText, nUnits, uFormat, !bSingle, chars);
  if (chars.empty()) return;  // empty text has no lines at all
  layout_context x = {rFont, rFormat, pText, nUnits, r, {}};
  const bool bWrap = !bSingle && (uFormat & DT_WORDBREAK);
  const bool bEllipsis = (uFormat & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
  const size_t n = chars.size();
  size_t s = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (i < n && (bSingle || chars[i].c != '\n')) continue;
    // A break that ends the text opens no further line.
    if (i == n && s == n && s > 0) break;
    const size_t nLinesBefore = r.lines.size();
    if (s == i) {
      r.lines.push_back({r.items.size(), 0, 0});
    } else {
      x.lineChars.clear();
      lay_paragraph(x, chars.data() + s, i - s, bWrap);
      if (bEllipsis) {
        const std::vector<std::pair<size_t, size_t>> ranges = x.lineChars;
        for (size_t k = 0; k < ranges.size(); ++k)
          if (r.lines[nLinesBefore + k].nWidth > rFormat.nMaxWidth)
            add_ellipsis(x, chars.data(), s + ranges[k].first, s + ranges[k].second,
                         nLinesBefore + k);
      }
    }
    s = i + 1;
  }
}

void refresh_glyphs(font_instance& rFont, text_layout& rLayout) {
  const uint64_t nStamp = glyph_cache_evictions();
  if (rLayout.nEvictions == nStamp) return;
  for (text_item& it : rLayout.items)
    if (it.pGlyph != nullptr)
      it.pGlyph = glyph_get(*rFont.pChain, it.ref, rFont.x26, rFont.y26, rFont.bMono);
  if (glyph_cache_evictions() == nStamp) rLayout.nEvictions = nStamp;
}

const glyph_bitmap* item_glyph(font_instance& rFont, const text_layout& rLayout,
                               const text_item& rItem) {
  if (rItem.pGlyph == nullptr) return nullptr;
  if (glyph_cache_evictions() == rLayout.nEvictions) return rItem.pGlyph;
  return glyph_get(*rFont.pChain, rItem.ref, rFont.x26, rFont.y26, rFont.bMono);
}

}  // namespace qhost
