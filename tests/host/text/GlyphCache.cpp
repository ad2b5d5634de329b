// The glyph cache: drawing the same text again rasterises nothing, flushing
// starts over, the byte limit holds, and eviction never changes the pixels.
#include <string>

#include <gtest/gtest.h>

#include "TextTestSupport.h"
#include "qhost/textctl.h"

namespace {

using gditest::Canvas;
using texttest::log_font;
using texttest::pixels_of;
using texttest::prepare;
using texttest::SelectedFont;

using texttest::W;

std::string draw(const char16_t* pText, LONG nHeight = -16, LONG nWeight = FW_NORMAL) {
  Canvas canvas(400, 300, 32);
  prepare(canvas);
  SelectedFont font(canvas.dc(), log_font("DejaVu Sans", nHeight, nWeight));
  RECT rc = {0, 0, 400, 300};
  DrawTextW(canvas.dc(), W(pText), -1, &rc, DT_WORDBREAK);
  return pixels_of(canvas);
}

TEST(GlyphCache, RedrawingRasterisesNothing) {
  qhost::flush_glyph_cache();
  EXPECT_EQ(0u, qhost::get_glyph_cache_stats().nGlyphs);
  const std::string first = draw(u"Cached glyphs");
  const qhost::glyph_cache_stats a = qhost::get_glyph_cache_stats();
  EXPECT_GT(a.nGlyphs, 0u);
  const std::string second = draw(u"Cached glyphs");
  const qhost::glyph_cache_stats b = qhost::get_glyph_cache_stats();
  EXPECT_EQ(a.nMisses, b.nMisses);
  EXPECT_GT(b.nHits, a.nHits);
  EXPECT_EQ(first, second);
  // Another size or weight is another glyph.
  draw(u"Cached glyphs", -17);
  EXPECT_GT(qhost::get_glyph_cache_stats().nMisses, b.nMisses);
  const uint64_t nBefore = qhost::get_glyph_cache_stats().nMisses;
  draw(u"Cached glyphs", -16, FW_BOLD);
  EXPECT_GT(qhost::get_glyph_cache_stats().nMisses, nBefore);
  // A flush empties the cache; the next drawing rasterises again, identically.
  qhost::flush_glyph_cache();
  EXPECT_EQ(0u, qhost::get_glyph_cache_stats().nGlyphs);
  EXPECT_EQ(0u, qhost::get_glyph_cache_stats().nBytes);
  const uint64_t nFlushed = qhost::get_glyph_cache_stats().nMisses;
  EXPECT_EQ(first, draw(u"Cached glyphs"));
  EXPECT_GT(qhost::get_glyph_cache_stats().nMisses, nFlushed);
}

TEST(GlyphCache, StaysWithinItsLimitAndDrawsTheSameUnderEviction) {
  std::u16string text;
  for (char16_t c = 0x4E00; c < 0x4E00 + 300; ++c) text += c;
  qhost::flush_glyph_cache();
  const std::string roomy = draw(text.c_str(), -24);
  EXPECT_GT(qhost::get_glyph_cache_stats().nBytes, 16u * 1024);
  const size_t nOld = qhost::set_glyph_cache_limit(8 * 1024);
  EXPECT_EQ(4u << 20, nOld);
  EXPECT_LE(qhost::get_glyph_cache_stats().nBytes, 8u * 1024);
  // The text needs more glyphs than the cache holds: they are fetched again
  // while drawing, and the pixels are the same.
  const std::string tight = draw(text.c_str(), -24);
  const qhost::glyph_cache_stats s = qhost::get_glyph_cache_stats();
  EXPECT_LE(s.nBytes, 8u * 1024);
  EXPECT_EQ(8u * 1024, s.nLimit);
  EXPECT_EQ(roomy, tight);
  qhost::set_glyph_cache_limit(nOld);
}

}  // namespace
