// Portable fast kernels: the blend level is chosen once per span, and each loop
// body is straight-line word arithmetic the compiler can vectorise (red and blue
// weighted together in one word, green alone; 16-bit channels in 16-bit lanes).
// They compute exactly what the reference kernels compute.
#include "inner/MVHue.h"
#include "inner/MVHueResults.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"

namespace qimba {

// ---- 32 bits -------------------------------------------------------------

namespace {

const DWORD RB32 = 0x00FF00FFu;
const DWORD G32 = 0x0000FF00u;
const DWORD A32 = 0xFF000000u;

// Rests on a + b = 2 * (a & b) + (a ^ b). Clearing each byte's lowest bit before the shift keeps
// it from falling into the byte below: bytes 255 and 2 give 2 + (252 >> 1) = 128.
inline DWORD Avg32(DWORD a, DWORD b) {
  // Per byte floor((a + b) / 2), without carries between bytes.
  return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

}  // namespace

void MvPortableBlendConst32(DWORD* d, const DWORD* s, int n, int nAlpha) {
  switch (GetAlphaLevel(nAlpha)) {
    case 0:
      return;
    case 1:
      // The nested averages round down to the same value as (3 * d + s) >> 2: d = 10 and s = 3
      // give 6, then 8, and 33 >> 2 is 8. The averaged alpha byte is discarded for the
      // destination's.
      for (int i = 0; i < n; ++i) d[i] = (Avg32(d[i], Avg32(d[i], s[i])) & ~A32) | (d[i] & A32);
      return;
    case 2:
      for (int i = 0; i < n; ++i) d[i] = (Avg32(d[i], s[i]) & ~A32) | (d[i] & A32);
      return;
    case 3:
      for (int i = 0; i < n; ++i) d[i] = (Avg32(s[i], Avg32(d[i], s[i])) & ~A32) | (d[i] & A32);
      return;
    case 4:
      for (int i = 0; i < n; ++i) d[i] = (s[i] & ~A32) | (d[i] & A32);
      return;
    default: {
      // The weights add up to 255, so a channel's sum is at most 255 * 255 = 65025 and blue cannot
      // carry into red. The shift divides by 256, so 255 blended onto 255 gives 254, as in
      // CMvFormat32::ExactBlend.
      const DWORD a = (DWORD)nAlpha, ia = 255 - a;
      for (int i = 0; i < n; ++i) {
        const DWORD rb = (((d[i] & RB32) * ia + (s[i] & RB32) * a) >> 8) & RB32;
        const DWORD g = (((d[i] & G32) * ia + (s[i] & G32) * a) >> 8) & G32;
        d[i] = rb | g | (d[i] & A32);
      }
      return;
    }
  }
}

void MvPortableBlendPerPixel32(DWORD* d, const DWORD* s, int n) {
  for (int i = 0; i < n; ++i) {
    // The source is already multiplied by its alpha, so only the destination is weighted. Alpha 0
    // has no shortcut: a destination channel of 200 is still scaled to 199 before the source is
    // added.
    const DWORD ia = 255 - (s[i] >> 24);
    DWORD rb = ((((d[i] & RB32) * ia) >> 8) & RB32) + (s[i] & RB32);
    DWORD g = ((((d[i] & G32) * ia) >> 8) & G32) + (s[i] & G32);
    // A channel that passed 255 (a source that was not premultiplied) stops there.
    rb = (rb | (((rb & 0x01000100u) >> 8) * 0xFF)) & RB32;
    // A sum over 255 sets the bit just above its channel; shifted down and multiplied by 0xFF,
    // that bit fills the whole byte. 200 + 100 = 0x12C ends as 0xFF.
    g = (g | (((g & 0x00010000u) >> 8) * 0xFF)) & G32;
    d[i] = rb | g | (d[i] & A32);
  }
}

void MvPortableMixColor32(DWORD* d, int n, COLORREF crColor, int nAlpha) {
  const DWORD s = CMvFormat32::FromColorRef(crColor);
  switch (GetAlphaLevel(nAlpha)) {
    case 0:
      return;
    case 1:
      for (int i = 0; i < n; ++i) d[i] = (Avg32(d[i], Avg32(d[i], s)) & ~A32) | (d[i] & A32);
      return;
    case 2:
      for (int i = 0; i < n; ++i) d[i] = (Avg32(d[i], s) & ~A32) | (d[i] & A32);
      return;
    case 3:
      for (int i = 0; i < n; ++i) d[i] = (Avg32(s, Avg32(d[i], s)) & ~A32) | (d[i] & A32);
      return;
    case 4:
      // FromColorRef leaves the top byte of s zero, so s needs no mask before the kept alpha is
      // ORed in.
      for (int i = 0; i < n; ++i) d[i] = s | (d[i] & A32);
      return;
    default: {
      const DWORD a = (DWORD)nAlpha, ia = 255 - a;
      const DWORD sRB = (s & RB32) * a, sG = (s & G32) * a;
      for (int i = 0; i < n; ++i) {
        const DWORD rb = (((d[i] & RB32) * ia + sRB) >> 8) & RB32;
        const DWORD g = (((d[i] & G32) * ia + sG) >> 8) & G32;
        d[i] = rb | g | (d[i] & A32);
      }
      return;
    }
  }
}

// Alpha 255 is a factor of 255/256, so an opaque channel of 255 becomes 254. The alpha byte stays,
// so a second call on the same span would scale the colours again.
void MvPortablePreMulAlpha32(DWORD* d, int n) {
  for (int i = 0; i < n; ++i) {
    const DWORD a = d[i] >> 24;
    const DWORD rb = (((d[i] & RB32) * a) >> 8) & RB32;
    const DWORD g = (((d[i] & G32) * a) >> 8) & G32;
    d[i] = rb | g | (d[i] & A32);
  }
}

void MvPortableSetGray32(DWORD* d, int n) {
  for (int i = 0; i < n; ++i) {
    const DWORD p = d[i];
    const DWORD b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
    const DWORD mx1 = b > g ? b : g, mn1 = b < g ? b : g;
    const DWORD mx = mx1 > r ? mx1 : r, mn = mn1 < r ? mn1 : r;
    // Grey is the midpoint of the largest and smallest channel, not a weighted sum: 200, 100 and
    // 50 give (200 + 50) >> 1 = 125.
    const DWORD L = (mx + mn) >> 1;
    d[i] = (p & A32) | (L << 16) | (L << 8) | L;
  }
}

// ---- 16 bits -------------------------------------------------------------
// Channels are split into 16-bit lanes; every intermediate fits 16 bits.

namespace {

// Hands op each destination channel with the matching channel of sp. The results are packed
// without masks, so op must return at most 31 for red and blue and 63 for green.
template <class Op>
inline void ForEach565Const(WORD* d, WORD sp, int n, Op op) {
  const WORD sr = (WORD)(sp >> 11), sg = (WORD)((sp >> 5) & 0x3F), sb = (WORD)(sp & 0x1F);
  for (int i = 0; i < n; ++i) {
    const WORD dp = d[i];
    const WORD r = op((WORD)(dp >> 11), sr);
    const WORD g = op((WORD)((dp >> 5) & 0x3F), sg);
    const WORD b = op((WORD)(dp & 0x1F), sb);
    d[i] = (WORD)((r << 11) | (g << 5) | b);
  }
}

// Per channel floor((a + b) / 2) of two 565 words: the lowest bit of each
// channel is dropped before the shift, so nothing carries between channels.
inline WORD Avg565(WORD a, WORD b) { return (WORD)((a & b) + (((a ^ b) & 0xF7DE) >> 1)); }

// (d * wd + s * ws) >> 6 per channel, all in 16-bit lanes.
void Exact565Span(WORD* __restrict d, const WORD* __restrict s, int n, WORD wd, WORD ws) {
  // The caller's weights add up to 63, so the largest sum is 63 * 63 = 3969. Shifted, that is at
  // most 62 for green and 30 for red and blue, so packing needs no masks.
  for (int i = 0; i < n; ++i) {
    const WORD dp = d[i], sp = s[i];
    const WORD r = (WORD)((WORD)((WORD)(dp >> 11) * wd + (WORD)(sp >> 11) * ws) >> 6);
    const WORD g = (WORD)((WORD)((WORD)((dp >> 5) & 0x3F) * wd + (WORD)((sp >> 5) & 0x3F) * ws) >> 6);
    const WORD b = (WORD)((WORD)((WORD)(dp & 0x1F) * wd + (WORD)(sp & 0x1F) * ws) >> 6);
    d[i] = (WORD)((r << 11) | (g << 5) | b);
  }
}

}  // namespace

void MvPortableBlendConst565(WORD* d, const WORD* s, int n, int nAlpha) {
  switch (GetAlphaLevel(nAlpha)) {
    case 0: return;
    case 1:
      for (int i = 0; i < n; ++i) d[i] = Avg565(d[i], Avg565(d[i], s[i]));
      return;
    case 2:
      for (int i = 0; i < n; ++i) d[i] = Avg565(d[i], s[i]);
      return;
    case 3:
      for (int i = 0; i < n; ++i) d[i] = Avg565(s[i], Avg565(d[i], s[i]));
      return;
    case 4:
      for (int i = 0; i < n; ++i) d[i] = s[i];
      return;
    default:
      // The shifted weights add up to 63 for any nAlpha from 0 to 255: 100 gives 38 and 25.
      // Exact565Span takes __restrict pointers, so source and destination must not overlap.
      Exact565Span(d, s, n, (WORD)((255 - nAlpha) >> 2), (WORD)(nAlpha >> 2));
      return;
  }
}

void MvPortableBlendPerPixel565(WORD* d, const WORD* s, const BYTE* pAlpha, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD dp = d[i], sp = s[i], a = pAlpha[i];
    const WORD w = (WORD)(a >= 63 ? 0 : 63 - a);
    WORD r = (WORD)((((dp >> 11) * w) >> 6) + (sp >> 11));
    WORD g = (WORD)(((((dp >> 5) & 0x3F) * w) >> 6) + ((sp >> 5) & 0x3F));
    WORD b = (WORD)((((dp & 0x1F) * w) >> 6) + (sp & 0x1F));
    // The sums can reach 30 + 31 = 61 for red and blue, so they must be capped before packing or
    // they would run over the channel.
    r = r > 31 ? 31 : r;
    g = g > 63 ? 63 : g;
    b = b > 31 ? 31 : b;
    const WORD blended = (WORD)((r << 11) | (g << 5) | b);
    // Chosen at the end, without an early exit from the loop body. Alpha 0 needs its own case: the
    // weight 63/64 would turn a channel of 31 into 30, and the source would still be added.
    d[i] = a >= 63 ? sp : (a == 0 ? dp : blended);
  }
}

void MvPortableMixColor565(WORD* d, int n, COLORREF crColor, int nAlpha) {
  const WORD s = CMvFormat565::FromColorRef(crColor);
  switch (GetAlphaLevel(nAlpha)) {
    case 0: return;
    case 1:
      // The test is on the full colour, not on s: RGB(7, 3, 7) also becomes 0 in 565 but takes the
      // averaging path. The two round differently: a channel of 5 becomes 5 - 1 = 4 here and 3 by
      // averaging.
      if ((crColor & 0xFFFFFF) == 0) {
        // Darkening by a quarter keeps three quarters of each channel.
        ForEach565Const(d, 0, n, [](WORD v, WORD) { return (WORD)(v - (v >> 2)); });
      } else {
        for (int i = 0; i < n; ++i) d[i] = Avg565(d[i], Avg565(d[i], s));
      }
      return;
    case 2:
      for (int i = 0; i < n; ++i) d[i] = Avg565(d[i], s);
      return;
    case 3:
      for (int i = 0; i < n; ++i) d[i] = Avg565(s, Avg565(d[i], s));
      return;
    case 4:
      for (int i = 0; i < n; ++i) d[i] = s;
      return;
    default: {
      const WORD wd = (WORD)((255 - nAlpha) >> 2), ws = (WORD)(nAlpha >> 2);
      const WORD sr = (WORD)((s >> 11) * ws), sg = (WORD)(((s >> 5) & 0x3F) * ws), sb = (WORD)((s & 0x1F) * ws);
      for (int i = 0; i < n; ++i) {
        const WORD dp = d[i];
        const WORD r = (WORD)((WORD)((WORD)(dp >> 11) * wd + sr) >> 6);
        const WORD g = (WORD)((WORD)((WORD)((dp >> 5) & 0x3F) * wd + sg) >> 6);
        const WORD b = (WORD)((WORD)((WORD)(dp & 0x1F) * wd + sb) >> 6);
        d[i] = (WORD)((r << 11) | (g << 5) | b);
      }
      return;
    }
  }
}

void MvPortableSetGray565(WORD* d, int n) {
  for (int i = 0; i < n; ++i) {
    const WORD p = d[i];
    // Red and blue are doubled to share green's scale, and halved again when packed. White has 62,
    // 63 and 62, so L is 62 and the result is 31, 62, 31.
    const WORD P = (WORD)((p >> 11) << 1), Q = (WORD)((p >> 5) & 0x3F), S = (WORD)((p & 0x1F) << 1);
    const WORD mx1 = P > Q ? P : Q, mn1 = P < Q ? P : Q;
    const WORD mx = mx1 > S ? mx1 : S, mn = mn1 < S ? mn1 : S;
    const WORD L = (WORD)((mx + mn) >> 1);
    d[i] = (WORD)(((L >> 1) << 11) | (L << 5) | (L >> 1));
  }
}

// ---- Hue -----------------------------------------------------------------

void MvPortableShiftHue32(DWORD* d, int n, int nOffsetHue) {
  // The sign is turned because P is blue and S is red here, while CMvFormat565::ToPQS puts red in
  // P.
  const int t = -nOffsetHue;
  // Images hold long runs of one colour: reuse the last result.
  DWORD dwLastIn = 0, dwLastOut = 0;
  // Without this flag a first pixel of 0 would match the initial dwLastIn and take an output that
  // was never computed.
  BOOL bHaveLast = FALSE;
  for (int i = 0; i < n; ++i) {
    const DWORD p = d[i];
    // Compares the whole pixel, alpha included, so the stored output carries the right alpha byte.
    if (bHaveLast && p == dwLastIn) { d[i] = dwLastOut; continue; }
    int P = (int)(p & 0xFF), Q = (int)((p >> 8) & 0xFF), S = (int)((p >> 16) & 0xFF);
    DWORD out = p;
    if (MvShiftHuePQS(P, Q, S, t, NULL, NULL))
      out = (p & A32) | ((DWORD)S << 16) | ((DWORD)Q << 8) | (DWORD)P;
    dwLastIn = p;
    dwLastOut = out;
    bHaveLast = TRUE;
    d[i] = out;
  }
}

namespace {

// Follows the same steps as the pixel loop in MvPortableShiftHue565, so table and loop agree.
// pTable needs room for 65536 entries; v is an int because a WORD would wrap to 0 and never end
// the loop.
void BuildHueResults565(WORD* pTable, int nOffsetHue) {
  for (int v = 0; v < 65536; ++v) {
    int P, Q, S;
    CMvFormat565::ToPQS((WORD)v, P, Q, S);
    pTable[v] = MvShiftHuePQS(P, Q, S, nOffsetHue, NULL, NULL) ? CMvFormat565::FromPQS((WORD)v, P, Q, S) : (WORD)v;
  }
}

// Shared by the calls of MvPortableShiftHue565, with the builder above to compute its results.
CMvHue565Results g_hueResults565(BuildHueResults565);

}  // namespace

void MvPortableShiftHue565(WORD* d, int n, int nOffsetHue) {
  // A table of all 65536 results is cheaper than computing a few thousand
  // pixels once it is held, and worth building from 16384 pixels on.
  if (n >= 4096 &&
      g_hueResults565.Apply(d, n, nOffsetHue, n >= 16384 ? CMvHue565Results::kAtOnce : CMvHue565Results::kHeldOnly))
    return;
  // Reached for fewer than 4096 pixels or when Apply returns false; the loop then needs d still
  // unshifted. The thresholds count the pixels of one call, so a row of 1920 passed alone comes
  // here.
  WORD wLastIn = 0, wLastOut = 0;
  BOOL bHaveLast = FALSE;
  for (int i = 0; i < n; ++i) {
    const WORD p = d[i];
    if (bHaveLast && p == wLastIn) { d[i] = wLastOut; continue; }
    int P, Q, S;
    CMvFormat565::ToPQS(p, P, Q, S);
    const WORD out = MvShiftHuePQS(P, Q, S, nOffsetHue, NULL, NULL) ? CMvFormat565::FromPQS(p, P, Q, S) : p;
    wLastIn = p;
    wLastOut = out;
    bHaveLast = TRUE;
    d[i] = out;
  }
}

// ---- Rotation --------------------------------------------------------------

namespace {

// Works in memory rows (bottom row first): source memory row r, column x.
// Tiles keep both images' rows in cache while columns are walked.
template <class Pixel>
void RotateTiled(Pixel* d, int ds, const Pixel* s, int ss, int W, int H, int eAngle) {
  const int T = 32;
  if (eAngle == 2) {
    for (int r = 0; r < H; ++r) {
      const Pixel* pSrc = s + (size_t)r * ss;
      // Half a turn: the row order is reversed and each row is written from its last pixel
      // backwards. Both images are walked along rows, so this needs no tiles.
      Pixel* pDst = d + (size_t)(H - 1 - r) * ds + (W - 1);
      for (int x = 0; x < W; ++x) pDst[-x] = pSrc[x];
    }
    return;
  }
  for (int r0 = 0; r0 < H; r0 += T) {
    const int r1 = r0 + T < H ? r0 + T : H;
    for (int x0 = 0; x0 < W; x0 += T) {
      const int x1 = x0 + T < W ? x0 + T : W;
      for (int x = x0; x < x1; ++x) {
        // Angle 1: to memory row W-1-x, column r; angle 3: to row x, column H-1-r.
        if (eAngle == 1) {
          // With W = 3 and H = 2 the bottom-left pixel (r = 0, x = 0) goes to memory row 2, the
          // top one, column 0: a clockwise turn. The destination needs W rows of at least H
          // pixels.
          Pixel* pDst = d + (size_t)(W - 1 - x) * ds;
          for (int r = r0; r < r1; ++r) pDst[r] = s[(size_t)r * ss + x];
        } else {
          // Any angle other than 1 and 2 ends up here.
          Pixel* pDst = d + (size_t)x * ds + (H - 1);
          for (int r = r0; r < r1; ++r) pDst[-r] = s[(size_t)r * ss + x];
        }
      }
    }
  }
}

}  // namespace

// The destination must be a separate buffer, because pixels are written while others have yet to
// be read.
void MvPortableRotate32(DWORD* d, int ds, const DWORD* s, int ss, int W, int H, int eAngle) {
  RotateTiled(d, ds, s, ss, W, H, eAngle);
}

void MvPortableRotate565(WORD* d, int ds, const WORD* s, int ss, int W, int H, int eAngle) {
  RotateTiled(d, ds, s, ss, W, H, eAngle);
}

// ---- Tables ----------------------------------------------------------------

namespace {

void BlendConst32(void* d, const void* s, int n, int a) {
  MvPortableBlendConst32(static_cast<DWORD*>(d), static_cast<const DWORD*>(s), n, a);
}
// Drops the alpha array, since a 32-bit source pixel carries its own alpha.
void BlendPerPixel32(void* d, const void* s, const BYTE*, int n) {
  MvPortableBlendPerPixel32(static_cast<DWORD*>(d), static_cast<const DWORD*>(s), n);
}
void MixColor32(void* d, int n, COLORREF cr, int a) { MvPortableMixColor32(static_cast<DWORD*>(d), n, cr, a); }
void PreMulAlpha32(void* d, int n) { MvPortablePreMulAlpha32(static_cast<DWORD*>(d), n); }
void SetGray32(void* d, int n) { MvPortableSetGray32(static_cast<DWORD*>(d), n); }
void ShiftHue32(void* d, int n, int h) { MvPortableShiftHue32(static_cast<DWORD*>(d), n, h); }
void Rotate32(void* d, int ds, const void* s, int ss, int w, int h, int e) {
  MvPortableRotate32(static_cast<DWORD*>(d), ds, static_cast<const DWORD*>(s), ss, w, h, e);
}

void BlendConst565(void* d, const void* s, int n, int a) {
  MvPortableBlendConst565(static_cast<WORD*>(d), static_cast<const WORD*>(s), n, a);
}
void BlendPerPixel565(void* d, const void* s, const BYTE* pAlpha, int n) {
  MvPortableBlendPerPixel565(static_cast<WORD*>(d), static_cast<const WORD*>(s), pAlpha, n);
}
void MixColor565(void* d, int n, COLORREF cr, int a) { MvPortableMixColor565(static_cast<WORD*>(d), n, cr, a); }
void SetGray565(void* d, int n) { MvPortableSetGray565(static_cast<WORD*>(d), n); }
void ShiftHue565(void* d, int n, int h) { MvPortableShiftHue565(static_cast<WORD*>(d), n, h); }
void Rotate565(void* d, int ds, const void* s, int ss, int w, int h, int e) {
  MvPortableRotate565(static_cast<WORD*>(d), ds, static_cast<const WORD*>(s), ss, w, h, e);
}

// Entries go by position. PreMulAlpha32 and SetGray32 have the same signature, so the compiler
// would not notice if they were swapped.
const MvPixelKernels g_portable32 = {"portable32", 32, BlendConst32, BlendPerPixel32, MixColor32,
                                     PreMulAlpha32, SetGray32, ShiftHue32, Rotate32};
// The null entry is pfnPreMulAlpha, as a 565 pixel has no alpha bits; callers must test for it.
const MvPixelKernels g_portable565 = {"portable565", 16, BlendConst565, BlendPerPixel565,
                                      MixColor565, NULL, SetGray565, ShiftHue565, Rotate565};

}  // namespace

const MvPixelKernels* MvGetPortableKernels32() { return &g_portable32; }
const MvPixelKernels* MvGetPortableKernels565() { return &g_portable565; }

}  // namespace qimba
