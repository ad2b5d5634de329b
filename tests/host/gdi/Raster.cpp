// The fast raster loops against the per-pixel reference forms.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "../../../host/gdi/raster.h"

namespace {

using qhost::pixel_format;
using qhost::surface;

// Owns the pixel bytes that its surface points into. The seeded random fill covers row padding as
// well as pixels, so comparing two whole byte vectors also shows a stray write between rows.
struct Buffer {
  Buffer(int w, int h, pixel_format f, bool bTopDown, uint32_t nSeed) {
    s.width = w;
    s.height = h;
    s.format = f;
    s.stride = qhost::dib_stride(w, qhost::bytes_per_pixel(f) * 8);
    s.top_down = bTopDown;
    bytes.resize((size_t)s.stride * h);
    std::mt19937 rng(nSeed);
    for (uint8_t& b : bytes) b = (uint8_t)rng();
    s.pixels = bytes.data();
  }
  // Copying the surface alone would leave its pointer aimed at the other buffer's bytes, so it is
  // pointed at this object's own vector. The reference copies in the tests depend on this.
  Buffer(const Buffer& o) : s(o.s), bytes(o.bytes) { s.pixels = bytes.data(); }
  surface s;
  std::vector<uint8_t> bytes;
};

const pixel_format kFormats[] = {pixel_format::rgb565, pixel_format::bgra8888};

TEST(Raster, FastFormsMatchTheReference) {
  std::mt19937 rng(7);
  // Gives a value from 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  for (int nRound = 0; nRound < 400; ++nRound) {
    const pixel_format fd = kFormats[pick(2)], fs = kFormats[pick(2)];
    const int dw = 1 + pick(40), dh = 1 + pick(12), sw = 1 + pick(40), sh = 1 + pick(12);
    Buffer dst(dw, dh, fd, pick(2), rng()), src(sw, sh, fs, pick(2), rng());
    Buffer ref = dst;
    // The block is no larger than either surface, and the offsets keep it inside both, so no
    // clipping is needed. With dw = 10 and w = 4, pick(7) gives dx from 0 to 6, and the block ends
    // at column 10 at the latest.
    const int w = 1 + pick(std::min(dw, sw)), h = 1 + pick(std::min(dh, sh));
    const int dx = pick(dw - w + 1), dy = pick(dh - h + 1), sx = pick(sw - w + 1), sy = pick(sh - h + 1);
    switch (nRound % 4) {
      case 0:
        qhost::raster_copy(dst.s, dx, dy, src.s, sx, sy, w, h);
        qhost::raster_copy_reference(ref.s, dx, dy, src.s, sx, sy, w, h);
        break;
      case 1: {
        // A 16-bit destination gets a value that fits one pixel; a 32-bit one gets all the bits.
        const uint32_t v = fd == pixel_format::rgb565 ? (rng() & 0xFFFF) : rng();
        qhost::raster_fill(dst.s, dx, dy, w, h, v);
        qhost::raster_fill_reference(ref.s, dx, dy, w, h, v);
        break;
      }
      case 2: {
        // A key that some pixels have: the colour of one source pixel.
        const uint32_t k = qhost::key_bits(fs, src.s.get(sx, sy));
        qhost::raster_copy_keyed(dst.s, dx, dy, src.s, sx, sy, w, h, k);
        qhost::raster_copy_keyed_reference(ref.s, dx, dy, src.s, sx, sy, w, h, k);
        break;
      }
      case 3: {
        std::vector<int32_t> xmap(w), ymap(h);
        for (int32_t& v : xmap) v = pick(sw);
        // About half the rows repeat the source row above them, so runs of equal rows occur as
        // well as jumps. The i > 0 test keeps the first row from reading ymap[-1].
        for (int i = 0; i < h; ++i) ymap[i] = i > 0 && pick(2) ? ymap[i - 1] : pick(sh);
        qhost::raster_key key;
        key.bOn = pick(2);
        // Taken from the first sampled pixel, so when the key is on at least one pixel matches it.
        key.nValue = qhost::key_bits(fs, src.s.get(xmap[0], ymap[0]));
        qhost::raster_sample(dst.s, dx, dy, w, h, src.s, xmap.data(), ymap.data(), key);
        qhost::raster_sample_reference(ref.s, dx, dy, w, h, src.s, xmap.data(), ymap.data(), key);
        break;
      }
    }
    // Compares the whole buffer and not just the block, so a write outside the rectangle fails
    // too. The round number is enough to find the case again, since the generator starts from a
    // fixed seed.
    ASSERT_EQ(ref.bytes, dst.bytes) << "round " << nRound;
  }
}

TEST(Raster, WholeFramesMatchTheReference) {
  // Whole rows without padding take the one-block paths; odd 16-bit widths
  // have padding and do not.
  uint32_t nSeed = 1;
  for (pixel_format f : kFormats)
    for (int w : {1, 2, 7, 8})
      for (int nOrder = 0; nOrder < 4; ++nOrder) {
        // Bit 0 of nOrder sets the source's row order and bit 1 the destination's, so the four
        // values cover equal and opposite orders.
        Buffer src(w, 5, f, nOrder & 1, ++nSeed), dst(w, 5, f, nOrder & 2, ++nSeed);
        Buffer ref = dst;
        // Source rows 0 to 3 land on rows 1 to 4, so destination row 0 must keep its old bytes.
        qhost::raster_copy(dst.s, 0, 1, src.s, 0, 0, w, 4);
        qhost::raster_copy_reference(ref.s, 0, 1, src.s, 0, 0, w, 4);
        ASSERT_EQ(ref.bytes, dst.bytes) << w << " " << nOrder;
        qhost::raster_fill(dst.s, 0, 0, w, 3, 0x9ABC);
        qhost::raster_fill_reference(ref.s, 0, 0, w, 3, 0x9ABC);
        ASSERT_EQ(ref.bytes, dst.bytes) << w << " " << nOrder;
      }
}

TEST(Raster, OverlappingSameFormatCopyMatchesTheReference) {
  std::mt19937 rng(9);
  for (int nRound = 0; nRound < 200; ++nRound) {
    Buffer a(20, 10, kFormats[nRound % 2], nRound % 3 == 0, rng());
    Buffer b = a;
    const int w = 1 + (int)(rng() % 15), h = 1 + (int)(rng() % 8);
    // Keeps the block inside the 20 by 10 surface: with w = 15, sx runs from 0 to 5, and 5 + 15 =
    // 20.
    const int sx = (int)(rng() % (21 - w)), sy = (int)(rng() % (11 - h));
    const int dx = (int)(rng() % (21 - w)), dy = (int)(rng() % (11 - h));
    // Source and destination are the same surface, and the block may move either way on both axes.
    // The reference form works on its own copy, so neither run sees the other's writes.
    qhost::raster_copy(a.s, dx, dy, a.s, sx, sy, w, h);
    qhost::raster_copy_reference(b.s, dx, dy, b.s, sx, sy, w, h);
    ASSERT_EQ(b.bytes, a.bytes) << "round " << nRound;
  }
}

}  // namespace

// Column maps that take each source column twice (a 2x stretch), starting on
// either half of a pair, next to maps that only nearly do.
TEST(Raster, DoubledColumnsMatchTheReference) {
  struct MapCase {
    int nWidth;
    int nPhase;    // 1: the first source column is taken once
    int nBreakAt;  // a column whose source is off by one, or -1
  };
  const MapCase cases[] = {{1, 0, -1},  {2, 0, -1},  {3, 1, -1},  {15, 0, -1}, {16, 1, -1}, {17, 0, -1},
                           {33, 1, -1}, {64, 0, -1}, {71, 1, -1}, {40, 0, 39}, {40, 1, 20}, {9, 0, 0}};
  uint32_t nSeed = 11;
  for (pixel_format fd : kFormats)
    for (pixel_format fs : kFormats)
      for (const MapCase& c : cases)
        for (int bKeyed = 0; bKeyed < 2; ++bKeyed) {
          nSeed += 2;
          // The destination is three columns wider than the map and drawing starts at column 2,
          // which leaves two columns before and one after to show an overrun.
          Buffer src(40, 6, fs, nSeed & 2, nSeed), dst(c.nWidth + 3, 5, fd, nSeed & 4, nSeed + 1);
          Buffer ref = dst;
          std::vector<int32_t> xmap(c.nWidth), ymap = {0, 0, 2, 3, 3};
          // Phase 0 gives 2, 2, 3, 3 and phase 1 gives 2, 3, 3, 4. The widest map, 71 columns with
          // phase 1, ends at 2 + 71 / 2 = 37, inside the 40 source columns.
          for (int i = 0; i < c.nWidth; ++i) xmap[i] = 2 + (i + c.nPhase) / 2;
          // Spoils the pattern at one column: the first, the last or one in the middle. Starting
          // the map at 2 keeps the lowered value in range.
          if (c.nBreakAt >= 0) xmap[c.nBreakAt] -= 1;
          qhost::raster_key key;
          key.bOn = bKeyed;
          key.nValue = qhost::key_bits(fs, src.s.get(xmap[0], 0));
          qhost::raster_sample(dst.s, 2, 0, c.nWidth, 5, src.s, xmap.data(), ymap.data(), key);
          qhost::raster_sample_reference(ref.s, 2, 0, c.nWidth, 5, src.s, xmap.data(), ymap.data(), key);
          ASSERT_EQ(ref.bytes, dst.bytes) << c.nWidth << " phase " << c.nPhase << " break " << c.nBreakAt
                                          << " keyed " << bKeyed;
        }
}
