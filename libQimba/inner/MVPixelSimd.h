// Vector kernels written once over a vector type V (128-bit SSE2 or 256-bit
// AVX2 operations with the same names), included by the one source file of
// each instruction set; everything here has internal linkage there.
// Tails shorter than a vector go to the portable kernels. CMvSimdSets<V> is
// the kernel table of one instruction set.
#pragma once

#include <cstdint>
#include <cstring>

#include "inner/MVHue.h"
#include "inner/MVHueResults.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"
#include "inner/MVPixelPortable.h"

namespace {

// R[m] of the hue tables in two 16-bit halves, for 16-bit multiplies: the
// low half, and the high half plus the low half's top bit (a signed high
// multiply takes that bit as -65536). R[0] is never used.
struct CMvReciprocalHalves {
  WORD wLow[256];
  WORD wHigh[256];
  constexpr CMvReciprocalHalves() : wLow(), wHigh() {
    for (int m = 1; m < 256; ++m) {
      const int R = qimba::g_mvHueTables.R[m];
      wLow[m] = (WORD)(R & 0xFFFF);
      wHigh[m] = (WORD)((R >> 16) + ((R >> 15) & 1));
    }
  }
};

inline constexpr CMvReciprocalHalves g_mvReciprocalHalves;

template <class V>
struct CMvSimd {
  typedef typename V::Vec Vec;
  static const int N32 = V::kBytes / 4;  // 32-bit pixels a vector
  static const int N16 = V::kBytes / 2;  // 16-bit pixels a vector

  static Vec FloorAvg(Vec a, Vec b) { return V::Sub8(V::Avg8(a, b), V::And(V::Xor(a, b), V::Set8(1))); }
  static Vec KeepAlpha(Vec colour, Vec d) {
    const Vec mAlpha = V::Set32((int)0xFF000000u);
    return V::Or(V::AndNot(mAlpha, colour), V::And(mAlpha, d));
  }
  // (d * wd + s * ws) >> 8 per byte, in place: blue and red in the low bytes
  // of the 16-bit lanes, green and alpha in the high bytes. The weights of the
  // alpha lanes (256 and 0) give back the destination's alpha byte.
  static Vec Weigh(Vec d, Vec s, Vec wdLo, Vec wsLo, Vec wdHi, Vec wsHi) {
    const Vec m8 = V::Set16(0x00FF);
    const Vec lo = V::Add16(V::Mul16(V::And(d, m8), wdLo), V::Mul16(V::And(s, m8), wsLo));
    const Vec hi = V::Add16(V::Mul16(V::Srl16(d, 8), wdHi), V::Mul16(V::Srl16(s, 8), wsHi));
    return V::Or(V::Srl16(lo, 8), V::AndNot(m8, hi));
  }
  template <int Level>
  static Vec Step32(Vec d, Vec s) {
    if (Level == 1) return FloorAvg(d, FloorAvg(d, s));
    if (Level == 2) return FloorAvg(d, s);
    if (Level == 3) return FloorAvg(s, FloorAvg(d, s));
    return s;
  }

  template <int Level>
  static int Blend32Loop(DWORD* d, const DWORD* s, int n) {
    int i = 0;
    for (; i + 2 * N32 <= n; i += 2 * N32) {
      const Vec d0 = V::Load(d + i), d1 = V::Load(d + i + N32);
      const Vec r0 = Step32<Level>(d0, V::Load(s + i));
      const Vec r1 = Step32<Level>(d1, V::Load(s + i + N32));
      V::Store(d + i, KeepAlpha(r0, d0));
      V::Store(d + i + N32, KeepAlpha(r1, d1));
    }
    return i;
  }

  static int Exact32Loop(DWORD* d, const DWORD* s, int n, int nAlpha) {
    const Vec wdLo = V::Set16((short)(255 - nAlpha)), wsLo = V::Set16((short)nAlpha);
    const Vec wdHi = V::Set32((int)((256u << 16) | (DWORD)(255 - nAlpha))), wsHi = V::Set32(nAlpha);
    int i = 0;
    for (; i + 2 * N32 <= n; i += 2 * N32) {
      const Vec r0 = Weigh(V::Load(d + i), V::Load(s + i), wdLo, wsLo, wdHi, wsHi);
      const Vec r1 = Weigh(V::Load(d + i + N32), V::Load(s + i + N32), wdLo, wsLo, wdHi, wsHi);
      V::Store(d + i, r0);
      V::Store(d + i + N32, r1);
    }
    return i;
  }

  template <int Level>
  static int Mix32Loop(DWORD* d, int n, Vec s, int nAlpha) {
    int i = 0;
    if (Level == 5) {
      // The colour's share is the same for every pixel: weighed once.
      const Vec m8 = V::Set16(0x00FF);
      const Vec wd = V::Set16((short)(255 - nAlpha)), ws = V::Set16((short)nAlpha);
      const Vec wdHi = V::Set32((int)((256u << 16) | (DWORD)(255 - nAlpha)));
      const Vec sLo = V::Mul16(V::And(s, m8), ws), sHi = V::Mul16(V::Srl16(s, 8), ws);
      for (; i + N32 <= n; i += N32) {
        const Vec d0 = V::Load(d + i);
        const Vec lo = V::Add16(V::Mul16(V::And(d0, m8), wd), sLo);
        const Vec hi = V::Add16(V::Mul16(V::Srl16(d0, 8), wdHi), sHi);
        V::Store(d + i, V::Or(V::Srl16(lo, 8), V::AndNot(m8, hi)));
      }
      return i;
    }
    for (; i + N32 <= n; i += N32) {
      const Vec d0 = V::Load(d + i);
      V::Store(d + i, KeepAlpha(Step32<Level>(d0, s), d0));
    }
    return i;
  }

  static void BlendConst32(void* pDst, const void* pSrc, int n, int nAlpha) {
    DWORD* d = static_cast<DWORD*>(pDst);
    const DWORD* s = static_cast<const DWORD*>(pSrc);
    int i = 0;
    switch (qimba::GetAlphaLevel(nAlpha)) {
      case 0: return;
      case 1: i = Blend32Loop<1>(d, s, n); break;
      case 2: i = Blend32Loop<2>(d, s, n); break;
      case 3: i = Blend32Loop<3>(d, s, n); break;
      case 4: i = Blend32Loop<4>(d, s, n); break;
      default: i = Exact32Loop(d, s, n, nAlpha); break;
    }
    qimba::MvPortableBlendConst32(d + i, s + i, n - i, nAlpha);
  }

  // ((d * (255 - alpha)) >> 8) + s per colour channel, saturating.
  static Vec PerPixelStep(Vec d, Vec s) {
    const Vec z = V::Zero();
    Vec ia = V::Xor(V::Srl32(s, 24), V::Set32(255));
    ia = V::Or(ia, V::Sll32(ia, 16));
    const Vec lo = V::Srl16(V::Mul16(V::UnpackLo8(d, z), V::UnpackLo32(ia, ia)), 8);
    const Vec hi = V::Srl16(V::Mul16(V::UnpackHi8(d, z), V::UnpackHi32(ia, ia)), 8);
    return KeepAlpha(V::AddUS8(V::PackUS16(lo, hi), s), d);
  }

  static void BlendPerPixel32(void* pDst, const void* pSrc, const BYTE*, int n) {
    DWORD* d = static_cast<DWORD*>(pDst);
    const DWORD* s = static_cast<const DWORD*>(pSrc);
    int i = 0;
    for (; i + 2 * N32 <= n; i += 2 * N32) {
      const Vec r0 = PerPixelStep(V::Load(d + i), V::Load(s + i));
      const Vec r1 = PerPixelStep(V::Load(d + i + N32), V::Load(s + i + N32));
      V::Store(d + i, r0);
      V::Store(d + i + N32, r1);
    }
    qimba::MvPortableBlendPerPixel32(d + i, s + i, n - i);
  }

  static void MixColor32(void* pDst, int n, COLORREF crColor, int nAlpha) {
    DWORD* d = static_cast<DWORD*>(pDst);
    const DWORD dwColour = ((crColor & 0xFF) << 16) | (crColor & 0xFF00) | ((crColor >> 16) & 0xFF);
    const Vec s = V::Set32((int)dwColour);
    int i = 0;
    switch (qimba::GetAlphaLevel(nAlpha)) {
      case 0: return;
      case 1: i = Mix32Loop<1>(d, n, s, nAlpha); break;
      case 2: i = Mix32Loop<2>(d, n, s, nAlpha); break;
      case 3: i = Mix32Loop<3>(d, n, s, nAlpha); break;
      case 4: i = Mix32Loop<4>(d, n, s, nAlpha); break;
      default: i = Mix32Loop<5>(d, n, s, nAlpha); break;
    }
    qimba::MvPortableMixColor32(d + i, n - i, crColor, nAlpha);
  }

  static void PreMulAlpha32(void* pDst, int n) {
    DWORD* d = static_cast<DWORD*>(pDst);
    const Vec z = V::Zero();
    int i = 0;
    for (; i + N32 <= n; i += N32) {
      const Vec p = V::Load(d + i);
      Vec a = V::Srl32(p, 24);
      a = V::Or(a, V::Sll32(a, 16));
      const Vec lo = V::Srl16(V::Mul16(V::UnpackLo8(p, z), V::UnpackLo32(a, a)), 8);
      const Vec hi = V::Srl16(V::Mul16(V::UnpackHi8(p, z), V::UnpackHi32(a, a)), 8);
      V::Store(d + i, KeepAlpha(V::PackUS16(lo, hi), p));
    }
    qimba::MvPortablePreMulAlpha32(d + i, n - i);
  }

  static void SetGray32(void* pDst, int n) {
    DWORD* d = static_cast<DWORD*>(pDst);
    const Vec mLow = V::Set32(0xFF);
    int i = 0;
    for (; i + N32 <= n; i += N32) {
      const Vec p = V::Load(d + i);
      const Vec g = V::Srl32(p, 8), r = V::Srl32(p, 16);
      const Vec mx = V::And(V::Max8(V::Max8(p, g), r), mLow);
      const Vec mn = V::And(V::Min8(V::Min8(p, g), r), mLow);
      const Vec L = V::Srl32(V::Add32(mx, mn), 1);
      V::Store(d + i, KeepAlpha(V::Or(V::Or(L, V::Sll32(L, 8)), V::Sll32(L, 16)), p));
    }
    qimba::MvPortableSetGray32(d + i, n - i);
  }

  // ---- 16 bits: channels in 16-bit lanes ----

  static Vec Exact565(Vec dp, Vec sr, Vec sg, Vec sb, Vec wd) {
    const Vec m6 = V::Set16(0x3F), m5 = V::Set16(0x1F);
    const Vec r = V::Srl16(V::Add16(V::Mul16(V::Srl16(dp, 11), wd), sr), 6);
    const Vec g = V::Srl16(V::Add16(V::Mul16(V::And(V::Srl16(dp, 5), m6), wd), sg), 6);
    const Vec b = V::Srl16(V::Add16(V::Mul16(V::And(dp, m5), wd), sb), 6);
    return V::Or(V::Or(V::Sll16(r, 11), V::Sll16(g, 5)), b);
  }

  // Per channel floor((a + b) / 2): the lowest bit of each channel is dropped
  // before the shift, so nothing carries between channels.
  static Vec Avg565(Vec a, Vec b) {
    return V::Add16(V::And(a, b), V::Srl16(V::And(V::Xor(a, b), V::Set16((short)0xF7DE)), 1));
  }

  // (d * wd + s * ws) >> 6 per channel with one multiply-add of bytes per
  // channel: each 16-bit lane holds the two channel values as its two bytes,
  // weighed by the bytes of wBlue (wd, ws), wRed (ws, wd) and wBlue again for
  // green, which is taken times 4 (the sums stay below 2^15: no saturation).
  static Vec ExactPairs565(Vec dp, Vec sp, Vec wBlue, Vec wRed) {
    const Vec d3 = V::Srl16(dp, 3);
    const Vec bp = V::And(V::JoinBytes16(dp, V::Sll16(sp, 8)), V::Set16(0x1F1F));
    const Vec rp = V::OrAnd(V::Srl16(sp, 11), d3, V::Set16(0x1F00));
    const Vec gp = V::And(V::JoinBytes16(d3, V::Sll16(sp, 5)), V::Set16((short)0xFCFC));
    const Vec b = V::Srl16(V::MulAddBytes(bp, wBlue), 6);
    const Vec r = V::Sll16(V::MulAddBytes(rp, wRed), 5);
    const Vec g = V::Srl16(V::MulAddBytes(gp, wBlue), 3);
    return V::OrAnd(V::OrAnd(b, g, V::Set16(0x07E0)), r, V::Set16((short)0xF800));
  }

  template <int Level>
  static int Shift565Loop(WORD* d, const WORD* s, int n) {
    int i = 0;
    for (; i + N16 <= n; i += N16) {
      const Vec dp = V::Load(d + i), sp = V::Load(s + i);
      const Vec h = Avg565(dp, sp);
      V::Store(d + i, Level == 1 ? Avg565(dp, h) : Level == 2 ? h : Avg565(sp, h));
    }
    return i;
  }

  static void BlendConst565(void* pDst, const void* pSrc, int n, int nAlpha) {
    WORD* d = static_cast<WORD*>(pDst);
    const WORD* s = static_cast<const WORD*>(pSrc);
    int i = 0;
    const int nLevel = qimba::GetAlphaLevel(nAlpha);
    const uintptr_t nDst = reinterpret_cast<uintptr_t>(d), nSrc = reinterpret_cast<uintptr_t>(s);
    const uintptr_t nBytes = (uintptr_t)n * sizeof(WORD);
    // Opaque levels copy; spans that overlap keep the pixel-by-pixel order.
    if (nLevel == 4 && (nDst + nBytes <= nSrc || nSrc + nBytes <= nDst)) {
      memcpy(d, s, (size_t)n * sizeof(WORD));
      return;
    }
    if (nLevel == 1) i = Shift565Loop<1>(d, s, n);
    else if (nLevel == 2) i = Shift565Loop<2>(d, s, n);
    else if (nLevel == 3) i = Shift565Loop<3>(d, s, n);
    if (nLevel == 5) {
      if constexpr (V::kMulAddBytes) {
        const int wd = (255 - nAlpha) >> 2, ws = nAlpha >> 2;
        const Vec wBlue = V::Set16((short)((ws << 8) | wd)), wRed = V::Set16((short)((wd << 8) | ws));
        for (; i + 2 * N16 <= n; i += 2 * N16) {
          const Vec r0 = ExactPairs565(V::Load(d + i), V::Load(s + i), wBlue, wRed);
          const Vec r1 = ExactPairs565(V::Load(d + i + N16), V::Load(s + i + N16), wBlue, wRed);
          V::Store(d + i, r0);
          V::Store(d + i + N16, r1);
        }
        if (i + N16 <= n) {
          V::Store(d + i, ExactPairs565(V::Load(d + i), V::Load(s + i), wBlue, wRed));
          i += N16;
        }
      } else {
        const Vec wd = V::Set16((short)((255 - nAlpha) >> 2)), ws = V::Set16((short)(nAlpha >> 2));
        const Vec m6 = V::Set16(0x3F), m5 = V::Set16(0x1F);
        for (; i + N16 <= n; i += N16) {
          const Vec sp = V::Load(s + i);
          const Vec sr = V::Mul16(V::Srl16(sp, 11), ws), sg = V::Mul16(V::And(V::Srl16(sp, 5), m6), ws);
          const Vec sb = V::Mul16(V::And(sp, m5), ws);
          V::Store(d + i, Exact565(V::Load(d + i), sr, sg, sb, wd));
        }
      }
    }
    qimba::MvPortableBlendConst565(d + i, s + i, n - i, nAlpha);
  }

  template <int Level>
  static int Mix565Loop(WORD* d, int n, Vec sp) {
    int i = 0;
    for (; i + N16 <= n; i += N16) {
      const Vec dp = V::Load(d + i);
      const Vec h = Avg565(dp, sp);
      V::Store(d + i, Level == 1 ? Avg565(dp, h) : Level == 2 ? h : Level == 3 ? Avg565(sp, h) : sp);
    }
    return i;
  }

  static void MixColor565(void* pDst, int n, COLORREF crColor, int nAlpha) {
    WORD* d = static_cast<WORD*>(pDst);
    int i = 0;
    const int nLevel = qimba::GetAlphaLevel(nAlpha);
    const Vec sp = V::Set16((short)qimba::CMvFormat565::FromColorRef(crColor));
    if (nLevel == 1 && (crColor & 0xFFFFFF) == 0) {
      // Darkening by a quarter: each channel loses its value >> 2, which has
      // no borrow between channels.
      const Vec mQuarter = V::Set16(0x39E7);
      for (; i + N16 <= n; i += N16) {
        const Vec dp = V::Load(d + i);
        V::Store(d + i, V::Sub16(dp, V::And(V::Srl16(dp, 2), mQuarter)));
      }
    } else if (nLevel == 1) {
      i = Mix565Loop<1>(d, n, sp);
    } else if (nLevel == 2) {
      i = Mix565Loop<2>(d, n, sp);
    } else if (nLevel == 3) {
      i = Mix565Loop<3>(d, n, sp);
    } else if (nLevel == 4) {
      i = Mix565Loop<4>(d, n, sp);
    } else if (nLevel == 5) {
      const int r = (int)(crColor & 0xFF) >> 3, g = (int)((crColor >> 8) & 0xFF) >> 2, b = (int)((crColor >> 16) & 0xFF) >> 3;
      const int ws = nAlpha >> 2;
      const Vec wd = V::Set16((short)((255 - nAlpha) >> 2));
      const Vec sr = V::Set16((short)(r * ws)), sg = V::Set16((short)(g * ws)), sb = V::Set16((short)(b * ws));
      for (; i + N16 <= n; i += N16) V::Store(d + i, Exact565(V::Load(d + i), sr, sg, sb, wd));
    }
    qimba::MvPortableMixColor565(d + i, n - i, crColor, nAlpha);
  }

  // Made once a span, hidden from the optimiser (which would rather build
  // each one again inside the loop than keep it in a register).
  struct CPerPixel565Masks {
    Vec mRedBlue, mRed, mGreen, mBlue, mGreenJunk, m63;
  };
  static CPerPixel565Masks PerPixel565Masks() {
    return {V::Opaque(V::Set16((short)0xF81F)), V::Opaque(V::Set16((short)0xF800)), V::Opaque(V::Set16(0x07E0)),
            V::Opaque(V::Set16(0x001F)),        V::Opaque(V::Set16(0x07FF)),        V::Opaque(V::Set16(63))};
  }

  // ((d * w) >> 6) + s per channel, stopping at the channel's maximum, with
  // w = 63 - alpha (alphas from 63 on give w = 0, the source itself), stored
  // at p over the destination there. One high multiply by w << 10 weighs red
  // and blue together: red's product lands in bits 11..15 above junk, blue's
  // in bits 0..4 (below 2^11 before the shift, it cannot reach red's); a
  // second one weighs green, floor(g * w / 2) < 2^11, whose bits 5..10 are
  // its share. Red saturates at the top of its lane; green, over junk that
  // cannot carry into it, at 0x7FF; blue at its maximum in place. Alpha 0
  // (w = 63) keeps the destination.
  static void PerPixel565(WORD* p, Vec sp, Vec w, const CPerPixel565Masks& k) {
    const Vec dp = V::Load(p);
    const Vec w10 = V::Sll16(w, 10);
    const Vec rb = V::MulHiU16(V::And(dp, k.mRedBlue), w10);
    const Vec gw = V::MulHiU16(V::AndNot(k.mRedBlue, dp), w10);
    const Vec r = V::AddUS16(V::And(rb, k.mRed), sp);
    const Vec g = V::Min16(V::Add16(gw, V::And(sp, k.mGreen)), k.mGreenJunk);
    const Vec b = V::Min16(V::Add16(V::And(rb, k.mBlue), V::And(sp, k.mBlue)), k.mBlue);
    V::StoreUnlessEq16(p, V::OrAnd(V::OrAnd(b, g, k.mGreen), r, k.mRed), w, k.m63);
  }

  // One vector: kept where its alphas are all 0, the source where all reach
  // 63, else blended.
  static void PerPixelVector565(WORD* p, const WORD* ps, Vec w, unsigned bKeep, unsigned bCopy,
                                const CPerPixel565Masks& k) {
    if (bKeep) return;
    if (bCopy) V::Store(p, V::Load(ps));
    else PerPixel565(p, V::Load(ps), w, k);
  }

  // The constants of PerPixel565Lanes, made once a span as above.
  struct CPerPixel565LaneMasks {
    Vec mRedBlue, mGreen, mRed, mKeepRedBlue, mBlueBias;
  };
  static CPerPixel565LaneMasks PerPixel565LaneMasks() {
    return {V::Opaque(V::Set16((short)0xF81F)), V::Opaque(V::Set16(0x07E0)),
            V::Opaque(V::Set16((short)0xF800)), V::Opaque(V::Set16((short)0xFF1F)),
            V::Opaque(V::Set16(0x00E0))};
  }

  // PerPixel565 with the weight given as w << 10, in fewer steps, stored at
  // p in the lanes of mBlend (alpha not 0). The high multiplies are those of
  // PerPixel565. Red and blue then saturate together in one unsigned byte
  // add: red at the top of the high byte, the three junk bits below it
  // meeting the zeros of the source's green there; blue in the low byte,
  // its junk bits replaced by a bias of 0xE0, so the byte overflows exactly
  // where blue's sum passes 31. Green takes a bias of 0xF800 above it, so the
  // 16-bit unsigned add overflows exactly where its sum passes 63. A
  // saturated byte or lane has all its bits set: the channel's maximum. The
  // junk and bias bits are left out by the final select. A weight of 0
  // (alpha 63 and above) gives the source.
  template <class Mask16>
  static void PerPixel565Lanes(WORD* p, const WORD* ps, Vec w10, Mask16 mBlend,
                               const CPerPixel565LaneMasks& k) {
    const Vec dp = V::Load(p), sp = V::Load(ps);
    const Vec rb = V::MulHiU16(V::And(dp, k.mRedBlue), w10);
    const Vec gw = V::MulHiU16(V::AndNot(k.mRedBlue, dp), w10);
    const Vec rbSum = V::AddUS8(V::AndOr(rb, k.mKeepRedBlue, k.mBlueBias), V::And(sp, k.mRedBlue));
    const Vec g = V::AddUS16(gw, V::AndOr(sp, k.mGreen, k.mRed));
    const Vec r = V::SelectBits(k.mGreen, g, rbSum);
    V::StoreLanes(p, mBlend, r);
  }

  // One vector of PerPixel565PairsLanes: kept where its alphas are all 0
  // (bBlend false), the source where all reach 63 (bWeighed false), else
  // blended.
  template <class Mask16>
  static void PerPixelVector565Lanes(WORD* p, const WORD* ps, Vec w10, Mask16 mBlend, bool bBlend,
                                     bool bWeighed, const CPerPixel565LaneMasks& k) {
    if (!bBlend) return;
    if (!bWeighed) V::Store(p, V::Load(ps));
    else PerPixel565Lanes(p, ps, w10, mBlend, k);
  }

  // The pairs of vectors of BlendPerPixel565 where V masks lanes: one test
  // of the alpha bytes gives both vectors' store masks (alpha not 0), the
  // weights come from the bytes by one permute, one shift and two unpacks,
  // and the branches test the masks' bits in general registers.
  static int PerPixel565PairsLanes(WORD* d, const WORD* s, const BYTE* pAlpha, int n) {
    const Vec m63 = V::Set8(63), z = V::Zero();
    const CPerPixel565LaneMasks k = PerPixel565LaneMasks();
    int i = 0;
    for (; i + 2 * N16 <= n; i += 2 * N16) {
      const Vec a = V::Load(pAlpha + i), w = V::SubUS8(m63, a);
      const typename V::Mask8 mBlend = V::NonZeroBytes(a);
      const uint64_t nBlend = V::MaskBits(mBlend), nWeighed = V::MaskBits(V::NonZeroBytes(w));
      // 4w fits its byte, so a 16-bit shift moves no bit across bytes.
      const Vec w4 = V::Sll16(V::OrderForUnpack8(w), 2);
      const Vec w10Lo = V::UnpackLo8(z, w4), w10Hi = V::UnpackHi8(z, w4);
      // An alpha between 0 and 63 in each half: both halves blended, tested
      // once (the rule wherever alpha varies).
      const uint64_t nBetween = nBlend & nWeighed;
      if ((uint32_t)nBetween != 0 && (nBetween >> 32) != 0) {
        PerPixel565Lanes(d + i, s + i, w10Lo, V::LowLanes(mBlend), k);
        PerPixel565Lanes(d + i + N16, s + i + N16, w10Hi, V::HighLanes(mBlend), k);
        continue;
      }
      PerPixelVector565Lanes(d + i, s + i, w10Lo, V::LowLanes(mBlend), (uint32_t)nBlend != 0,
                             (uint32_t)nWeighed != 0, k);
      PerPixelVector565Lanes(d + i + N16, s + i + N16, w10Hi, V::HighLanes(mBlend), (nBlend >> 32) != 0,
                             (nWeighed >> 32) != 0, k);
    }
    return i;
  }

  // Two vectors of pixels a step, whose alpha bytes fill one vector; whole
  // vectors of alpha 0 or 63 are common in skins' alpha arrays.
  static void BlendPerPixel565(void* pDst, const void* pSrc, const BYTE* pAlpha, int n) {
    WORD* d = static_cast<WORD*>(pDst);
    const WORD* s = static_cast<const WORD*>(pSrc);
    if constexpr (V::kLaneMasks) {
      const int i = PerPixel565PairsLanes(d, s, pAlpha, n);
      d += i;
      s += i;
      pAlpha += i;
      n -= i;
    }
    const Vec m63 = V::Set8(63);
    const CPerPixel565Masks k = PerPixel565Masks();
    int i = 0;
    for (; i + 2 * N16 <= n; i += 2 * N16) {
      const Vec a = V::Load(pAlpha + i), w = V::SubUS8(m63, a);
      const unsigned nKeep = V::ZeroHalves(a), nCopy = V::ZeroHalves(w);
      if ((nKeep | nCopy) == 0) {
        // Both blended, tested once: the rule wherever alpha varies.
        PerPixel565(d + i, V::Load(s + i), V::WidenLo8(w), k);
        PerPixel565(d + i + N16, V::Load(s + i + N16), V::WidenHi8(w), k);
        continue;
      }
      PerPixelVector565(d + i, s + i, V::WidenLo8(w), nKeep & 1, nCopy & 1, k);
      PerPixelVector565(d + i + N16, s + i + N16, V::WidenHi8(w), nKeep & 2, nCopy & 2, k);
    }
    if (i + N16 <= n) {
      const Vec w = V::SubUS16(V::Set16(63), V::LoadBytesAs16(pAlpha + i));
      PerPixel565(d + i, V::Load(s + i), w, k);
      i += N16;
    }
    qimba::MvPortableBlendPerPixel565(d + i, s + i, pAlpha + i, n - i);
  }

  // ---- Hue: one pixel a 16-bit lane, where V has byte shuffles, selects, gathers and 32-bit multiplies ----

  // MvShiftHuePQS on 16-bit lanes of (P, Q, S), all below 64 when b64; t is
  // the shift in degrees plus 360. Gives the new (P, Q) as the bytes of one
  // lane, and S in the low byte of another (its high byte is not defined).
  // Comparisons give lane masks of the type V::Mask16, which And, AndNot and
  // Select take.
  template <bool b64>
  static void ShiftHueLanes(Vec P, Vec Q, Vec S, Vec t, Vec& PQ, Vec& S2) {
    typedef typename V::Mask16 Mask16;
    const Vec z = V::Zero();
    const Vec mx = V::Max16(V::Max16(P, Q), S), mn = V::Min16(V::Min16(P, Q), S);
    const Vec m = V::Sub16(mx, mn);
    // The largest value picks the formula: P when strictly largest, else S
    // when above Q, else Q (the order of the scalar comparisons).
    const Mask16 mP = V::And(V::CmpGt16(P, Q), V::CmpGt16(P, S));
    const Mask16 mS = V::AndNot(mP, V::CmpGt16(S, Q));
    const Vec x = V::Select(mP, V::Sub16(Q, S), V::Select(mS, V::Sub16(P, Q), V::Sub16(S, P)));
    // (R[m] * x) >> 16. Where V holds tables of words in registers, R[m]
    // comes from them in halves, each weighed in 16 bits; else it is
    // gathered and the product taken in 32-bit lanes (unpacked and packed
    // within 128-bit halves, so the lanes come back in their order).
    Vec D;
    if constexpr (V::kLookupWords) {
      const WORD* pLow = g_mvReciprocalHalves.wLow;
      const WORD* pHigh = g_mvReciprocalHalves.wHigh;
      const Vec rLow = b64 ? V::Lookup64(pLow, m) : V::Lookup256(pLow, m);
      const Vec rHigh = b64 ? V::Lookup64(pHigh, m) : V::Lookup256(pHigh, m);
      D = V::Add16(V::Mul16(rHigh, x), V::MulHiS16(rLow, x));
    } else {
      const Vec xSign = V::Sra16(x, 15);
      const int* R = qimba::g_mvHueTables.R;
      const Vec dLo = V::Sra32(V::Mul32(V::Gather32(R, V::UnpackLo16(m, z)), V::UnpackLo16(x, xSign)), 16);
      const Vec dHi = V::Sra32(V::Mul32(V::Gather32(R, V::UnpackHi16(m, z)), V::UnpackHi16(x, xSign)), 16);
      D = V::PackS32(dLo, dHi);
    }
    // The hue plus the shift plus 360 lies in 120..840: taking 360 off while
    // that stays above zero (unsigned minimum) leaves 0..359.
    Vec h = V::Add16(D, V::Select(mP, t, V::Select(mS, V::Add16(t, V::Set16(240)), V::Add16(t, V::Set16(120)))));
    h = V::MinU16(h, V::Sub16(h, V::Set16(360)));
    h = V::MinU16(h, V::Sub16(h, V::Set16(360)));
    // The sixth of the circle, floor(h / 60) below 360, and the degrees into it.
    const Vec sixth = V::MulHiU16(h, V::Set16(1093));
    const Vec f = V::Sub16(h, V::Mul16(sixth, V::Opaque(V::Set16(60))));
    // The ramp F[f] = floor(f * 65536 / 60) = f * 1092 + floor(4f / 15); the
    // odd sixths fall, 65536 - F[f] (what the shifted ramps give there), whose
    // share (m * w) >> 16 is m itself where F[f] is 0.
    const Vec F = V::Add16(V::Mul16(f, V::Opaque(V::Set16(1092))), V::MulHiU16(f, V::Set16(17480)));
    // What each sixth takes where, as bits of a lane's two bytes: the low
    // byte (entries 0..5) says P is mx (bit 7), P is E (6), S is mx (5), S is
    // E (4); the high byte (entries 8..13) Q is mx (7), Q is E (6); bit 1 of
    // both says the sixth is odd.
    static const char kSixthCodes[16] = {(char)0x80, 0x42, 0x10, 0x22, 0x60, (char)0x92, 0, 0,
                                         0x40, (char)0x82, (char)0x80, 0x42, 0x00, 0x02};
    const Vec code = V::ShuffleBytes(V::SetLaneBytes(kSixthCodes),
                                     V::Add16(V::Mul16(sixth, V::Opaque(V::Set16(0x0101))), V::Set16(0x0800)));
    const Vec w = V::SelectOnBit(code, 1, V::Sub16(z, F), F);
    const Mask16 mWhole = V::And(V::BitMask16(code, 1), V::CmpEq16(F, z));
    const Vec E = V::Add16(V::Add16(mn, V::MulHiU16(m, w)), V::Select(mWhole, m, z));
    // Each value in both bytes of its lane, picked byte by byte. A grey lane
    // has mx, E and mn all equal to its value, and keeps it.
    const Vec k0101 = V::Opaque(V::Set16(0x0101));
    const Vec mx2 = V::Mul16(mx, k0101), E2 = V::Mul16(E, k0101), mn2 = V::Mul16(mn, k0101);
    PQ = V::SelectOnBit(code, 7, mx2, V::SelectOnBit(code, 6, E2, mn2));
    S2 = V::SelectOnBit(code, 5, mx2, V::SelectOnBit(code, 4, E2, mn2));
  }

  static void ShiftHue32(void* pDst, int n, int nOffsetHue) {
    DWORD* d = static_cast<DWORD*>(pDst);
    int i = 0;
    if constexpr (V::kHueOps) {
      const Vec t = V::Set16((short)(qimba::CMvFormat32::HueShiftSign() * nOffsetHue + 360));
      const Vec z = V::Zero();
      // Each 128 bits of pixels as their blue, green, red and alpha bytes.
      static const char kByPlane[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
      const Vec byPlane = V::SetLaneBytes(kByPlane);
      // Two vectors of pixels as 16-bit lanes, in the order of a 32-to-16
      // pack within 128-bit halves, which the 16-to-32 unpacks undo.
      // Byte 3 of each result is the alpha byte of the pixel.
      const Vec mAlphaByte = V::Set32((int)0x80000000u);
      auto shift = [&](DWORD* p) {
        const Vec p0 = V::Load(p), p1 = V::Load(p + N32);
        const Vec b0 = V::ShuffleBytes(p0, byPlane), b1 = V::ShuffleBytes(p1, byPlane);
        const Vec pq = V::UnpackLo32(b0, b1), sa = V::UnpackHi32(b0, b1);
        Vec PQ, S;
        ShiftHueLanes<false>(V::UnpackLo8(pq, z), V::UnpackHi8(pq, z), V::UnpackLo8(sa, z), t, PQ, S);
        V::Store(p, V::Select(mAlphaByte, p0, V::UnpackLo16(PQ, S)));
        V::Store(p + N32, V::Select(mAlphaByte, p1, V::UnpackHi16(PQ, S)));
      };
      for (; i + 4 * N32 <= n; i += 4 * N32) {
        shift(d + i);
        shift(d + i + 2 * N32);
      }
      for (; i + 2 * N32 <= n; i += 2 * N32) shift(d + i);
    }
    qimba::MvPortableShiftHue32(d + i, n - i, nOffsetHue);
  }

  // 565 as (P, Q, S) on the 0..63 scale: red and blue doubled.
  static int ShiftHue565Loop(WORD* d, int n, Vec t) {
    auto shift = [&](WORD* p) {
      const Vec v = V::Load(p);
      const Vec P = V::And(V::Srl16(v, 10), V::Set16(0x3E)), Q = V::And(V::Srl16(v, 5), V::Set16(0x3F));
      const Vec S = V::And(V::Sll16(v, 1), V::Set16(0x3E));
      Vec PQ, S2;
      ShiftHueLanes<true>(P, Q, S, t, PQ, S2);
      const Vec r = V::And(V::Sll16(PQ, 10), V::Set16((short)0xF800)), g = V::And(V::Srl16(PQ, 3), V::Set16(0x07E0));
      V::Store(p, V::Or(V::Or(r, g), V::And(V::Srl16(S2, 1), V::Set16(0x1F))));
    };
    int i = 0;
    for (; i + 2 * N16 <= n; i += 2 * N16) {
      shift(d + i);
      shift(d + i + N16);
    }
    for (; i + N16 <= n; i += N16) shift(d + i);
    return i;
  }

  // The shift in degrees plus 360, as ShiftHueLanes takes it.
  static Vec HueShift565(int nOffsetHue) {
    return V::Set16((short)(qimba::CMvFormat565::HueShiftSign() * nOffsetHue + 360));
  }

  static void BuildHueResults565(WORD* pTable, int nOffsetHue) {
    for (int v = 0; v < 65536; ++v) pTable[v] = (WORD)v;
    ShiftHue565Loop(pTable, 65536, HueShift565(nOffsetHue));
  }

  static void ShiftHue565(void* pDst, int n, int nOffsetHue) {
    WORD* d = static_cast<WORD*>(pDst);
    int i = 0;
    if constexpr (V::kHueOps) {
      // A held table of all 65536 results is cheaper than computing a few
      // thousand pixels. Building one costs as much as computing that many
      // pixels, so only an offset asked for again on as many pixels builds.
      typedef qimba::CMvHue565Results Results;
      static Results s_results(BuildHueResults565);
      if (n >= 4096 && s_results.Apply(d, n, nOffsetHue, n >= 65536 ? Results::kOnRepeat : Results::kHeldOnly)) return;
      i = ShiftHue565Loop(d, n, HueShift565(nOffsetHue));
    }
    qimba::MvPortableShiftHue565(d + i, n - i, nOffsetHue);
  }
};

// Quarter turns (angles 1 and 3) in blocks transposed in registers. Memory
// rows as in the portable kernel: source row r, column x goes to row W-1-x,
// column r (angle 1), respectively row x, column H-1-r (angle 3). A block is
// Blk::B rows of one vector each, Blk::C columns wide; Blk loads the rows,
// transposes them and stores the block's column k as B pixels.
template <class Blk>
struct CMvQuarterTurn {
  typedef typename Blk::Pixel Pixel;
  typedef typename Blk::Vec Vec;
  static const int B = Blk::B, C = Blk::C;

  static void Region(Pixel* d, int ds, const Pixel* s, int ss, int W, int H, int eAngle, int r0, int r1, int x0,
                     int x1) {
    for (int r = r0; r < r1; ++r)
      for (int x = x0; x < x1; ++x) {
        const Pixel p = s[(size_t)r * ss + x];
        if (eAngle == 1) d[(size_t)(W - 1 - x) * ds + r] = p;
        else d[(size_t)x * ds + (H - 1 - r)] = p;
      }
  }

  template <int eAngle>
  static void Blocks(Pixel* d, int ds, const Pixel* s, int ss, int W, int H, int Hb, int Wb) {
    const int T = 128;  // tiles keep the destination rows being filled in cache
    // Column k of a block lands one destination row after (angle 3), before
    // (angle 1), column k - 1.
    const ptrdiff_t nStep = eAngle == 1 ? -(ptrdiff_t)ds : (ptrdiff_t)ds;
    for (int rt = 0; rt < Hb; rt += T) {
      const int rEnd = rt + T < Hb ? rt + T : Hb;
      for (int xt = 0; xt < Wb; xt += T) {
        const int xEnd = xt + T < Wb ? xt + T : Wb;
        for (int r0 = rt; r0 < rEnd; r0 += B) {
          // Angle 3 reads the rows bottom up, so each column comes out reversed.
          const Pixel* pRow = s + (size_t)(eAngle == 1 ? r0 : r0 + B - 1) * ss;
          const ptrdiff_t nRowStep = eAngle == 1 ? (ptrdiff_t)ss : -(ptrdiff_t)ss;
          for (int x0 = xt; x0 < xEnd; x0 += C) {
            Vec a[B];
            for (int j = 0; j < B; ++j) a[j] = Blk::Load(pRow + j * nRowStep + x0);
            Blk::Transpose(a);
            Pixel* p = eAngle == 1 ? d + (size_t)(W - 1 - x0) * ds + r0 : d + (size_t)x0 * ds + (H - B - r0);
            for (int k = 0; k < C; ++k, p += nStep) Blk::StoreColumn(p, a, k);
          }
        }
      }
    }
  }

  static void Rotate(Pixel* d, int ds, const Pixel* s, int ss, int W, int H, int eAngle) {
    const int Hb = H - H % B, Wb = W - W % C;
    if (eAngle == 1) Blocks<1>(d, ds, s, ss, W, H, Hb, Wb);
    else Blocks<3>(d, ds, s, ss, W, H, Hb, Wb);
    Region(d, ds, s, ss, W, H, eAngle, Hb, H, 0, W);
    Region(d, ds, s, ss, W, H, eAngle, 0, Hb, Wb, W);
  }
};

// 32-bit pixels in square blocks of one vector of V a row: 4 x 4 or 8 x 8.
template <class V>
struct CMvBlock32 {
  typedef DWORD Pixel;
  typedef typename V::Vec Vec;
  static const int B = V::kBytes / 4, C = B;
  static Vec Load(const DWORD* p) { return V::Load(p); }
  static void StoreColumn(DWORD* p, const Vec* a, int k) { V::Store(p, a[k]); }
  static void Transpose(Vec a[B]) {
    Vec t[B];
    for (int k = 0; k < B; k += 4) {
      const Vec t0 = V::UnpackLo32(a[k], a[k + 1]), t1 = V::UnpackHi32(a[k], a[k + 1]);
      const Vec t2 = V::UnpackLo32(a[k + 2], a[k + 3]), t3 = V::UnpackHi32(a[k + 2], a[k + 3]);
      t[k] = V::UnpackLo64(t0, t2);
      t[k + 1] = V::UnpackHi64(t0, t2);
      t[k + 2] = V::UnpackLo64(t1, t3);
      t[k + 3] = V::UnpackHi64(t1, t3);
    }
    if constexpr (B == 4) {
      for (int k = 0; k < 4; ++k) a[k] = t[k];
    } else {
      // Each 128-bit half now holds a transposed 4 x 4 block: pair them up.
      for (int k = 0; k < 4; ++k) {
        a[k] = V::LowHalves(t[k], t[k + 4]);
        a[k + 4] = V::HighHalves(t[k], t[k + 4]);
      }
    }
  }
};

// 16-bit pixels in blocks of 8 rows; each 128 bits of a row are an 8 x 8
// block of its own (the unpacking stays within 128-bit halves), so a 256-bit
// row carries two blocks side by side.
template <class V>
struct CMvBlock565 {
  typedef WORD Pixel;
  typedef typename V::Vec Vec;
  static const int B = 8, C = V::kBytes / 2;
  static Vec Load(const WORD* p) { return V::Load(p); }
  static void StoreColumn(WORD* p, const Vec* a, int k) { V::StoreHalf(p, a[k % 8], k / 8); }
  static void Transpose(Vec a[8]) {
    Vec b[8], c[8];
    for (int k = 0; k < 4; ++k) {
      b[2 * k] = V::UnpackLo16(a[2 * k], a[2 * k + 1]);
      b[2 * k + 1] = V::UnpackHi16(a[2 * k], a[2 * k + 1]);
    }
    for (int k = 0; k < 2; ++k) {
      c[4 * k] = V::UnpackLo32(b[4 * k], b[4 * k + 2]);
      c[4 * k + 1] = V::UnpackHi32(b[4 * k], b[4 * k + 2]);
      c[4 * k + 2] = V::UnpackLo32(b[4 * k + 1], b[4 * k + 3]);
      c[4 * k + 3] = V::UnpackHi32(b[4 * k + 1], b[4 * k + 3]);
    }
    for (int k = 0; k < 4; ++k) {
      a[2 * k] = V::UnpackLo64(c[k], c[k + 4]);
      a[2 * k + 1] = V::UnpackHi64(c[k], c[k + 4]);
    }
  }
};

// The kernel tables of one vector kind; the operations without a vector form
// are the portable kernels.
template <class V>
struct CMvSimdSets {
  typedef CMvSimd<V> K;
  static void Rotate32(void* d, int ds, const void* s, int ss, int w, int h, int e) {
    if (e == 2)
      qimba::MvPortableRotate32(static_cast<DWORD*>(d), ds, static_cast<const DWORD*>(s), ss, w, h, e);
    else
      CMvQuarterTurn<CMvBlock32<V> >::Rotate(static_cast<DWORD*>(d), ds, static_cast<const DWORD*>(s), ss, w, h, e);
  }
  static void SetGray565(void* d, int n) { qimba::MvPortableSetGray565(static_cast<WORD*>(d), n); }
  static void Rotate565(void* d, int ds, const void* s, int ss, int w, int h, int e) {
    if (e == 2)
      qimba::MvPortableRotate565(static_cast<WORD*>(d), ds, static_cast<const WORD*>(s), ss, w, h, e);
    else
      CMvQuarterTurn<CMvBlock565<V> >::Rotate(static_cast<WORD*>(d), ds, static_cast<const WORD*>(s), ss, w, h, e);
  }

  static constexpr qimba::MvPixelKernels k32 = {V::kName32,        32,           K::BlendConst32,
                                                K::BlendPerPixel32, K::MixColor32, K::PreMulAlpha32,
                                                K::SetGray32,       K::ShiftHue32, Rotate32};
  static constexpr qimba::MvPixelKernels k565 = {V::kName565,        16,            K::BlendConst565,
                                                 K::BlendPerPixel565, K::MixColor565, NULL,
                                                 SetGray565,          K::ShiftHue565, Rotate565};
};

}  // namespace
