/*
 * Turns glyphs of a font chain into 8-bit coverage bitmaps and keeps them in one process-wide
 * cache. A lookup opens the face, forms a key from face id, glyph, size and style, and on a miss
 * sizes the face, rasterises, stores the result and trims old entries to the byte limit. Whatever
 * removes entries also advances the eviction count, which tells holders of glyph pointers to look
 * them up again. Lookups rely on the caller holding text_mutex(); flushing, reading statistics and
 * setting the limit lock it themselves, so a caller already holding it would deadlock.
 */
#include "glyph_cache.h"

#include FT_OUTLINE_H

#include <cstdint>

#include "lru_cache.h"
#include "qhost/textctl.h"

namespace qhost {
namespace {

constexpr size_t kDefaultLimit = 4u << 20;
// Map node, list node and record of one glyph, roughly.
constexpr size_t kOverhead = 96;

struct glyph_key {
  uint32_t nFace;
  uint32_t nGlyph;
  int32_t x26;
  int32_t y26;
  uint8_t nStyle;
  bool operator==(const glyph_key& o) const {
    return nFace == o.nFace && nGlyph == o.nGlyph && x26 == o.x26 && y26 == o.y26 &&
           nStyle == o.nStyle;
  }
};

struct glyph_key_hash {
  size_t operator()(const glyph_key& k) const {
    uint64_t h = ((uint64_t)k.nFace << 32) ^ k.nGlyph;
    h ^= ((uint64_t)(uint32_t)k.x26 << 40) ^ ((uint64_t)(uint32_t)k.y26 << 8) ^ k.nStyle;
    h *= 0x9E3779B97F4A7C15ull;
    return (size_t)(h ^ (h >> 29));
  }
};

struct cache {
  lru_cache<glyph_key, glyph_bitmap, glyph_key_hash> glyphs;
  size_t nLimit = kDefaultLimit;
  uint64_t nHits = 0;
  uint64_t nMisses = 0;
  uint64_t nEvictions = 0;
};

cache& the_cache() {
  static cache* s_pCache = new cache;
  return *s_pCache;
}

// The overhead makes blank glyphs count too: a space without pixels still costs 96 bytes.
size_t cost(const glyph_bitmap& g) { return g.coverage.size() + kOverhead; }

// Counts the passes that dropped something, not the glyphs dropped, since holders only compare the
// count for change.
void trim(cache& c, size_t nLimit, size_t nKeep) {
  if (c.glyphs.trim(nLimit, SIZE_MAX, nKeep) > 0) ++c.nEvictions;
}

void copy_bitmap(const FT_Bitmap& b, glyph_bitmap& g) {
  g.nWidth = (int32_t)b.width;
  g.nRows = (int32_t)b.rows;
  g.coverage.assign((size_t)g.nWidth * (size_t)g.nRows, 0);
  const int nPitch = b.pitch < 0 ? -b.pitch : b.pitch;
  for (int32_t y = 0; y < g.nRows; ++y) {
    // A negative pitch stores the rows bottom-up.
    const unsigned char* s = b.buffer + (size_t)(b.pitch < 0 ? g.nRows - 1 - y : y) * nPitch;
    uint8_t* d = g.coverage.data() + (size_t)y * g.nWidth;
    switch (b.pixel_mode) {
      case FT_PIXEL_MODE_MONO:
        // Eight pixels a byte, leftmost in the high bit: x = 10 tests 0x20 of byte 1.
        for (int32_t x = 0; x < g.nWidth; ++x) d[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        break;
      case FT_PIXEL_MODE_GRAY: {
        // Other grey scales are stretched to 255 with rounding: of 16 levels, 7 becomes (1785 + 7)
        // / 15 = 119.
        const int nMax = b.num_grays > 1 ? b.num_grays - 1 : 255;
        for (int32_t x = 0; x < g.nWidth; ++x)
          d[x] = nMax == 255 ? s[x] : (uint8_t)((s[x] * 255 + nMax / 2) / nMax);
        break;
      }
      case FT_PIXEL_MODE_BGRA:  // colour glyphs: their alpha is the coverage
        for (int32_t x = 0; x < g.nWidth; ++x) d[x] = s[x * 4 + 3];
        break;
      default:
        break;
    }
  }
}

// Rasterises one glyph; false when FreeType refuses it.
bool render(face_entry& e, uint32_t nGlyph, uint8_t nStyle, glyph_bitmap& g) {
  FT_Face face = e.face;
  const bool bMono = (nStyle & glyph_mono) != 0;
  FT_Int32 nLoad = bMono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
  // An embedded bitmap would bypass the shear and emboldening below, which work on outlines only.
  if (e.scalable) nLoad |= FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(face, nGlyph, nLoad) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  int32_t nExtra = 0;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (nStyle & glyph_italic) {
      // About 12 degrees, leaning right above the baseline.
      FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    if (nStyle & glyph_bold) {
      // A 24th of the em in 26.6 units: a 24-pixel em gives 64, one pixel. A 10-pixel em gives 26,
      // which rounds to 0, so the advance is raised to the minimum of 1.
      const FT_Pos nStrength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
      FT_Outline_Embolden(&slot->outline, nStrength);
      nExtra = (int32_t)((nStrength + 32) >> 6);
      if (nExtra < 1) nExtra = 1;
    }
  }
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, bMono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
    return false;
  g.nLeft = slot->bitmap_left;
  g.nTop = slot->bitmap_top;
  g.nAdvance = (int32_t)((slot->advance.x + 32) >> 6) + nExtra;
  copy_bitmap(slot->bitmap, g);
  return true;
}

}  // namespace

const glyph_bitmap* glyph_get(font_chain& rChain, glyph_ref ref, int32_t x26, int32_t y26,
                              bool bMono) {
  if (ref.nSlot >= rChain.faces.size()) return nullptr;
  const chain_face& f = rChain.faces[ref.nSlot];
  face_entry* e = chain_entry(rChain, ref.nSlot);
  if (e == nullptr) return nullptr;
  const uint8_t nStyle = (uint8_t)((f.bSynthBold ? glyph_bold : 0) |
                                   (f.bSynthItalic ? glyph_italic : 0) | (bMono ? glyph_mono : 0));
  // Style belongs in the key because one face can serve both plain and synthesised requests.
  const glyph_key key = {e->id, ref.nGlyph, x26, y26, nStyle};
  cache& c = the_cache();
  if (const glyph_bitmap* pCached = c.glyphs.find(key)) {
    ++c.nHits;
    return pCached;
  }
  // A failure here is neither counted nor stored, so the next call tries again.
  if (!activate_size(*e, x26, y26)) return nullptr;
  ++c.nMisses;
  glyph_bitmap fresh;
  // A glyph that does not render is kept empty, so it is not tried again.
  if (!render(*e, ref.nGlyph, nStyle, fresh)) fresh = glyph_bitmap();
  const size_t nCost = cost(fresh);
  const glyph_bitmap& rAdded = c.glyphs.insert(key, std::move(fresh), nCost);
  trim(c, c.nLimit, 1);  // the new glyph stays, whatever its size
  return &rAdded;
}

const glyph_bitmap* glyph_get_memo(glyph_memo& rMemo, font_chain& rChain, glyph_ref ref,
                                   int32_t x26, int32_t y26, bool bMono) {
  cache& c = the_cache();
  // The arguments are not compared with the memo, so each memo must stay with one glyph, size and
  // mode. A hit here also leaves the glyph's place in the order of use unchanged.
  if (rMemo.pGlyph != nullptr && rMemo.nStamp == c.nEvictions) {
    ++c.nHits;
    return rMemo.pGlyph;
  }
  rMemo.pGlyph = glyph_get(rChain, ref, x26, y26, bMono);
  rMemo.nStamp = c.nEvictions;  // after the lookup: its own eviction cannot touch this glyph
  return rMemo.pGlyph;
}

void glyph_cache_count_hits(uint64_t nGlyphs) {
  the_cache().nHits += nGlyphs;
}

uint64_t glyph_cache_evictions() {
  return the_cache().nEvictions;
}

void flush_glyph_cache() {
  std::lock_guard<std::mutex> guard(text_mutex());
  cache& c = the_cache();
  c.glyphs.clear();
  // Advances even when the cache was empty; without it, memos would go on returning freed glyphs.
  ++c.nEvictions;
}

glyph_cache_stats get_glyph_cache_stats() {
  std::lock_guard<std::mutex> guard(text_mutex());
  const cache& c = the_cache();
  glyph_cache_stats s;
  s.nGlyphs = c.glyphs.size();
  s.nBytes = c.glyphs.bytes();
  s.nLimit = c.nLimit;
  s.nHits = c.nHits;
  s.nMisses = c.nMisses;
  return s;
}

size_t set_glyph_cache_limit(size_t nBytes) {
  std::lock_guard<std::mutex> guard(text_mutex());
  cache& c = the_cache();
  const size_t nPrevious = c.nLimit;
  c.nLimit = nBytes;
  // Nothing is kept back, so a limit of 0 empties the cache; glyph_get still retains the newest
  // glyph afterwards.
  trim(c, nBytes, 0);
  return nPrevious;
}

}  // namespace qhost
