// DrawTextW, the text colours and background mode, and text measuring.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <mutex>

#include "font.h"
#include "text_blend.h"
#include "qhost/textctl.h"
#include "text_layout.h"
#include "text_run_cache.h"

namespace qhost {
namespace {

// The units to read: up to the terminator for -1, else nCount units but never
// past a zero unit, so that a count longer than a terminated text stays inside it.
size_t text_units(LPCWSTR p, int nCount) {
  // A count of -1 becomes the largest size_t, so only the zero unit ends the loop. The limit is
  // tested before p[n] is read: with nCount 3 and no terminator, p[3] is never touched.
  const size_t nMax = nCount < 0 ? (size_t)-1 : (size_t)nCount;
  size_t n = 0;
  while (n < nMax && p[n] != 0) ++n;
  return n;
}

// Pins a 64-bit sum to the int range instead of letting it wrap: 3000000000 gives 2147483647.
int clamp_int(int64_t v) {
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v);
}

// The colours of one DrawTextW call, already cut to their low 24 bits.
struct text_colours {
  COLORREF crText;
  COLORREF crBk;
  bool bOpaque;
};

// One laid-out line at (x, yTop): background box, glyphs, prefix marks, and
// the underline and strike-out of the font. DT_PREFIXONLY draws the prefix
// marks alone.
void draw_line(const surface& s, const clip_box& clip, font_instance& f, const LOGFONTW& lf,
               const text_layout& layout, const text_line& line, int64_t x, int64_t yTop,
               int64_t nLineHeight, const text_colours& c, bool bPrefixOnly) {
  const font_metrics& m = f.metrics;
  // The box goes first, since glyphs are blended onto it. Its height is the line step, leading
  // included, so the boxes of successive lines meet without a gap.
  if (c.bOpaque && !bPrefixOnly) fill_box(s, clip, x, yTop, line.nWidth, nLineHeight, c.crBk);
  const int64_t nBaseline = yTop + m.nAscent;
  if (!bPrefixOnly && layout.nEvictions == glyph_cache_evictions())
    glyph_cache_count_hits(line.nCount);
  for (size_t i = 0; i < line.nCount; ++i) {
    const text_item& it = layout.items[line.nFirst + i];
    const int64_t nPen = x + item_x(it);
    if (!bPrefixOnly)
      if (const glyph_bitmap* g = item_glyph(f, layout, it)) {
        // Adding 32 before the shift rounds 26.6 to the nearest pixel: 31 gives 0, 40 gives 1.
        // Surface rows grow downwards, so both the item's offset and the bitmap's top are
        // subtracted from the baseline.
        blend_glyph(s, clip, nPen + g->nLeft, nBaseline - ((it.y26 + 32) >> 6) - g->nTop, *g,
                    c.crText);
      }
    // The mark's width is the rounded right edge minus the item's left pixel. Rounding the advance
    // alone could end it a pixel off.
    if (it.bPrefixed)
      fill_box(s, clip, nPen, nBaseline + m.nUnderlineOffset,
               ((it.x26 + it.nAdvance26 + 32) >> 6) - item_x(it), m.nUnderlineThickness, c.crText);
  }
  if (bPrefixOnly) return;
  if (lf.lfUnderline)
    fill_box(s, clip, x, nBaseline + m.nUnderlineOffset, line.nWidth, m.nUnderlineThickness,
             c.crText);
  if (lf.lfStrikeOut)
    fill_box(s, clip, x, nBaseline - m.nStrikeOffset, line.nWidth, m.nStrikeThickness, c.crText);
}

// The layout's view of a DrawTextW format. With DT_TABSTOP, bits 8 to 15 give
// the characters per tab stop (8 when zero) instead of the flags they share.
text_format format_for(const font_instance& f, UINT uFormat, int64_t nWidth) {
  text_format fmt;
  int nTabChars = 8;
  // The bits taken as a tab count are cleared from the flags, so callers must go on with
  // fmt.uFormat. DT_TABSTOP with 0x0400 means four characters per stop; read as a flag, the same
  // bit would be DT_CALCRECT.
  if (uFormat & DT_TABSTOP) {
    nTabChars = (int)((uFormat >> 8) & 0xFF);
    if (nTabChars == 0) nTabChars = 8;
    uFormat &= ~0xFF00u;
  }
  fmt.uFormat = uFormat;
  // A rectangle whose right lies left of its left edge counts as width zero.
  fmt.nMaxWidth = nWidth < 0 ? 0 : nWidth;
  // An average width of zero is taken as one pixel, so that a tab stop is at least one pixel wide.
  fmt.nTabWidth = nTabChars * (f.metrics.nAveCharWidth > 0 ? f.metrics.nAveCharWidth : 1);
  return fmt;
}

// The text as shown, written back into the caller's buffer (DT_MODIFYSTRING):
// up to four units more than it held, terminated when room remains.
void write_modified(const text_layout& layout, LPCWSTR lpchText, size_t nUnits) {
  // The const is cast away, so the caller's buffer must be writable and hold nUnits + 4 units. For
  // a text of 10 units, 13 are written with a terminator after them, while 14 or more fill the
  // room and leave none.
  WCHAR* p = const_cast<WCHAR*>(lpchText);
  const size_t nRoom = nUnits + 4;
  const size_t n = std::min(layout.modified.size(), nRoom);
  std::copy(layout.modified.begin(), layout.modified.begin() + (ptrdiff_t)n, p);
  if (n < nRoom) p[n] = 0;
}

// Sets the last error itself, so that callers only have to return their own failure value.
dc_object* find_dc(HDC hdc) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  if (p == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return p;
}

}  // namespace

// Copies the glyphs out while the lock is held, so the result does not depend on the cached layout
// afterwards. A handle that is no font, a null text or a count below -1 gives an empty list.
std::vector<std::vector<text_glyph_info>> text_line_glyphs(HFONT hFont, const WCHAR* pText,
                                                           int nCount, UINT uFormat, int nWidth) {
  std::vector<std::vector<text_glyph_info>> lines;
  std::lock_guard<std::mutex> guard(text_mutex());
  font_object* pFont = gdi_find_as<font_object>(hFont, object_kind::font);
  if (pFont == nullptr || pText == nullptr || nCount < -1) return lines;
  font_instance* f = font_instance_of(pFont);
  const text_layout& layout =
      cached_layout(*f, pText, text_units(pText, nCount), format_for(*f, uFormat, nWidth));
  for (const text_line& line : layout.lines) {
    // Added even when the line turns out to have no glyphs, so that an index into the result is
    // also the line's number.
    lines.emplace_back();
    for (size_t i = 0; i < line.nCount; ++i) {
      const text_item& it = layout.items[line.nFirst + i];
      // Items with neither a glyph pointer nor a glyph number have nothing to report.
      if (it.pGlyph == nullptr && it.ref.nGlyph == 0) continue;
      lines.back().push_back({it.ref.nGlyph, it.x26, it.y26, it.nSource});
    }
  }
  return lines;
}

}  // namespace qhost

using namespace qhost;

// The value is stored as given, so the next call returns it whole; DrawTextW drops the top byte
// when it draws.
COLORREF SetTextColor(HDC hdc, COLORREF crColor) {
  dc_object* p = find_dc(hdc);
  if (p == nullptr) return CLR_INVALID;
  const COLORREF crPrevious = p->crText;
  p->crText = crColor;
  return crPrevious;
}

COLORREF GetTextColor(HDC hdc) {
  dc_object* p = find_dc(hdc);
  return p == nullptr ? CLR_INVALID : p->crText;
}

COLORREF SetBkColor(HDC hdc, COLORREF crColor) {
  dc_object* p = find_dc(hdc);
  if (p == nullptr) return CLR_INVALID;
  const COLORREF crPrevious = p->crBk;
  p->crBk = crColor;
  return crPrevious;
}

COLORREF GetBkColor(HDC hdc) {
  dc_object* p = find_dc(hdc);
  return p == nullptr ? CLR_INVALID : p->crBk;
}

// Zero can stand for failure because neither TRANSPARENT nor OPAQUE has that value. A refused mode
// leaves the old one in place.
int SetBkMode(HDC hdc, int iBkMode) {
  dc_object* p = find_dc(hdc);
  if (p == nullptr) return 0;
  if (iBkMode != TRANSPARENT && iBkMode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const int nPrevious = p->nBkMode;
  p->nBkMode = iBkMode;
  return nPrevious;
}

int GetBkMode(HDC hdc) {
  dc_object* p = find_dc(hdc);
  return p == nullptr ? 0 : p->nBkMode;
}

// Lays the text out, then measures, places and draws it from that one layout. The result is the
// distance from the rectangle's top to the bottom of the text, or 0 on failure and for a text
// without lines.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int nCount, LPRECT lprc, UINT format) {
  dc_object* pDc = find_dc(hdc);
  if (pDc == nullptr) return 0;
  if (lpchText == NULL || lprc == NULL || nCount < -1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t nUnits = text_units(lpchText, nCount);
  const text_colours colours = {pDc->crText & 0x00FFFFFF, pDc->crBk & 0x00FFFFFF,
                                pDc->nBkMode == OPAQUE};

  // Held until the return: the font instance and the layout are used up to the last glyph, and
  // both belong to state this mutex guards.
  std::lock_guard<std::mutex> guard(text_mutex());
  font_object* pFont = dc_font(pDc);
  if (pFont == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  font_instance* f = font_instance_of(pFont);
  // A copy, so the arithmetic below does not depend on the caller's structure, which DT_CALCRECT
  // changes.
  RECT rc = *lprc;
  const int64_t nRectWidth = (int64_t)rc.right - rc.left;
  const int64_t nRectHeight = (int64_t)rc.bottom - rc.top;
  const text_format fmt = format_for(*f, format, nRectWidth);
  // From here on the flags are those without a tab count, or the tests below would take its bits
  // for DT_NOCLIP, DT_CALCRECT and others.
  format = fmt.uFormat;
  text_layout& layout = cached_layout(*f, lpchText, nUnits, fmt);
  // As documented, DT_MODIFYSTRING acts with DT_END_ELLIPSIS or DT_PATH_ELLIPSIS.
  if ((format & DT_MODIFYSTRING) && (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) &&
      layout.bModified)
    write_modified(layout, lpchText, nUnits);

  int64_t nLineHeight = f->metrics.nHeight;
  if (format & DT_EXTERNALLEADING) nLineHeight += f->metrics.nExternalLeading;
  const int64_t nTextHeight = (int64_t)layout.lines.size() * nLineHeight;
  int64_t nMaxWidth = 0;
  for (const text_line& line : layout.lines)
    if (line.nWidth > nMaxWidth) nMaxWidth = line.nWidth;

  // Measuring ends before the target is resolved, so it needs no writable surface. Left and top
  // stay: with top 10 and three lines of 16, bottom becomes 58 and the result is 48.
  if (format & DT_CALCRECT) {
    lprc->right = clamp_int((int64_t)rc.left + nMaxWidth);
    lprc->bottom = clamp_int((int64_t)rc.top + nTextHeight);
    return clamp_int(nTextHeight);
  }
  if (layout.lines.empty()) return 0;

  // Vertical placement applies to single lines only, as in Win32.
  int64_t y = rc.top;
  // DT_VCENTER wins over DT_BOTTOM when both are set. In a rectangle 40 high, a line of 16 starts
  // 12 below the top and the result is 28. A line taller than the rectangle starts above it: 16 in
  // 10 gives an offset of -3 and a result of 13.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rc.top + (nRectHeight - nTextHeight) / 2;
    else if (format & DT_BOTTOM)
      y = (int64_t)rc.bottom - nTextHeight;
  }
  const int nResult = clamp_int(y - rc.top + nTextHeight);

  dc_target target;
  if (!gdi_resolve_dc(hdc, target) || !target.surf.valid()) return 0;
  if (!target.bWritable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  // Comes before the first pixel is written; finish_display_write closes the write after the last
  // part.
  target.writing.begin(target.pDisplay.get());
  const surface& s = target.surf;
  // Reached only when there is something to draw: measuring and empty layouts have returned by
  // now.
  refresh_glyphs(*f, layout);
  // In surface pixels: the context's origin moves the text, its visible parts
  // and the rectangle (unless DT_NOCLIP) bound it.
  const int64_t ox = target.nOriginX, oy = target.nOriginY;
  written_box box;
  for_each_part(target, [&](const RECT& part) {
    clip_box clip = {part.left, part.top, part.right, part.bottom};
    // The origin is 64-bit, so these sums cannot overflow even for a rectangle at the ends of the
    // int range.
    if (!(format & DT_NOCLIP)) {
      clip.nLeft = std::max<int64_t>(clip.nLeft, rc.left + ox);
      clip.nTop = std::max<int64_t>(clip.nTop, rc.top + oy);
      clip.nRight = std::min<int64_t>(clip.nRight, rc.right + ox);
      clip.nBottom = std::min<int64_t>(clip.nBottom, rc.bottom + oy);
    }
    // Leaves only this part; the next one is still drawn.
    if (clip.empty()) return;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
      const text_line& line = layout.lines[k];
      // With a line height of 16 and a clip top of 100, the test below skips a line at 68, since
      // 68 + 32 reaches just 100, and keeps one at 69.
      const int64_t yTop = y + oy + (int64_t)k * nLineHeight;
      // Lines wholly above or below the clip; a cell of margin for glyphs
      // that reach past their cell.
      if (yTop + 2 * nLineHeight <= clip.nTop || yTop - nLineHeight >= clip.nBottom) continue;
      // Each line is aligned by its own width. One wider than the rectangle sticks out on both
      // sides when centred: 120 in 100 starts 10 left of it.
      int64_t x = rc.left;
      if (format & DT_CENTER)
        x = rc.left + (nRectWidth - line.nWidth) / 2;
      else if (format & DT_RIGHT)
        x = (int64_t)rc.right - line.nWidth;
      draw_line(s, clip, *f, pFont->log, layout, line, x + ox, yTop, nLineHeight, colours,
                (format & DT_PREFIXONLY) != 0);
    }
    // Records the whole clip rather than the glyphs' extents: drawing is bounded by it, so the box
    // covers whatever was touched.
    box.add(clip.nLeft, clip.nTop, clip.nRight, clip.nBottom);
  });
  if (!finish_display_write(target, box)) return 0;
  return nResult;
}

// Measures the text as one line in which an ampersand is an ordinary character. Unlike DrawTextW
// it refuses a count of -1; a count of zero is valid and still reports the font's height.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize) {
  dc_object* pDc = find_dc(hdc);
  if (pDc == nullptr) return FALSE;
  if (lpString == NULL || lpSize == NULL || c < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(text_mutex());
  font_object* pFont = dc_font(pDc);
  if (pFont == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  font_instance* f = font_instance_of(pFont);
  const text_layout& layout =
      cached_layout(*f, lpString, text_units(lpString, c), format_for(*f, DT_SINGLELINE | DT_NOPREFIX, 0));
  lpSize->cx = layout.lines.empty() ? 0 : clamp_int(layout.lines[0].nWidth);
  lpSize->cy = f->metrics.nHeight;
  return TRUE;
}

// Fills a local structure and copies it out at the end, so a failing call leaves the caller's
// untouched.
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  dc_object* pDc = find_dc(hdc);
  if (pDc == nullptr) return FALSE;
  if (lptm == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(text_mutex());
  font_object* pFont = dc_font(pDc);
  if (pFont == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  font_instance* f = font_instance_of(pFont);
  const font_metrics& m = f->metrics;
  const LOGFONTW& lf = pFont->log;
  TEXTMETRICW tm = {};
  tm.tmHeight = m.nHeight;
  tm.tmAscent = m.nAscent;
  tm.tmDescent = m.nDescent;
  tm.tmInternalLeading = m.nInternalLeading;
  tm.tmExternalLeading = m.nExternalLeading;
  tm.tmAveCharWidth = m.nAveCharWidth;
  tm.tmMaxCharWidth = m.nMaxCharWidth;
  // A weight of zero means "don't care" in a LOGFONTW and is reported as normal, as
  // font_instance_of also treats it.
  tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFC;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic;
  tm.tmUnderlined = lf.lfUnderline;
  tm.tmStruckOut = lf.lfStrikeOut;
  // TMPF_FIXED_PITCH set means a variable pitch.
  tm.tmPitchAndFamily = (BYTE)((lf.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE |
                               ((lf.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = lf.lfCharSet;
  *lptm = tm;
  return TRUE;
}
