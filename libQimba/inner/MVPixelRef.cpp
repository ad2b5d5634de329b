// Reference kernels: each formula written per pixel and per channel, as plainly
// as it is stated, over the format types. The other kernel sets are tested
// against these.
#include "inner/MVDebug.h"
#include "inner/MVHue.h"
#include "inner/MVPixelFormat.h"
#include "inner/MVPixelOps.h"

namespace qimba {
namespace {

// Levels 1 to 3 sum first and shift once, which gives the same floor as the nested averages of the
// portable kernels. Level 0 has no case and would fall into ExactBlend, so callers must return
// before.
template <class Fmt>
int BlendChannel(int nLevel, int d, int s, int nAlpha) {
  switch (nLevel) {
    case 1: return (3 * d + s) >> 2;
    case 2: return (d + s) >> 1;
    case 3: return (d + 3 * s) >> 2;
    case 4: return s;
    default: return Fmt::ExactBlend(d, s, nAlpha);
  }
}

// Builds the result on the destination's kept bits: the alpha byte for 32 bits, nothing for 565. d
// is a copy, so each channel is read from the unchanged pixel.
template <class Fmt>
typename Fmt::Pixel BlendPixel(typename Fmt::Pixel d, typename Fmt::Pixel s, int nLevel,
                               int nAlpha) {
  typename Fmt::Pixel r = Fmt::KeptBits(d);
  for (int c = 0; c < MV_CHANNEL_COUNT; ++c)
    r = Fmt::SetChannel(r, c, BlendChannel<Fmt>(nLevel, Fmt::Channel(d, c), Fmt::Channel(s, c), nAlpha));
  return r;
}

template <class Fmt>
void BlendConst(void* pDst, const void* pSrc, int nCount, int nAlpha) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  const Pixel* s = static_cast<const Pixel*>(pSrc);
  const int nLevel = GetAlphaLevel(nAlpha);
  // Needed because weighting would still change the pixels: with nAlpha 8, a channel of 200 under
  // a black source would come out as (200 * 247) >> 8 = 192.
  if (nLevel == 0) return;
  for (int i = 0; i < nCount; ++i) d[i] = BlendPixel<Fmt>(d[i], s[i], nLevel, nAlpha);
}

// Alphas above the top of the scale count as opaque, and sums of colours that
// were not premultiplied stop at the channel's maximum.
template <class Fmt>
void BlendPerPixel(void* pDst, const void* pSrc, const BYTE* pSrcAlpha, int nCount) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  const Pixel* s = static_cast<const Pixel*>(pSrc);
  for (int i = 0; i < nCount; ++i) {
    // pSrcAlpha is read only by the 16-bit format; the 32-bit one takes the alpha from the source
    // pixel.
    int nAlpha = Fmt::PerPixelAlpha(s[i], pSrcAlpha, i);
    if (Fmt::nBitsPixel == 16) {
      // The 16-bit scale copies at 63 and keeps the destination at 0.
      if (nAlpha >= 63) { d[i] = s[i]; continue; }
      if (nAlpha == 0) continue;
    }
    Pixel r = Fmt::KeptBits(d[i]);
    for (int c = 0; c < MV_CHANNEL_COUNT; ++c) {
      int v = Fmt::PerPixelBlend(Fmt::Channel(d[i], c), Fmt::Channel(s[i], c), nAlpha);
      // Must come before SetChannel, which ORs the value in unmasked: 300 in blue would set the
      // lowest bit of green.
      if (v > Fmt::ChannelMax(c)) v = Fmt::ChannelMax(c);
      r = Fmt::SetChannel(r, c, v);
    }
    d[i] = r;
  }
}

template <class Fmt>
void MixColor(void* pDst, int nCount, COLORREF crColor, int nAlpha) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  const int nLevel = GetAlphaLevel(nAlpha);
  if (nLevel == 0) return;
  const Pixel s = Fmt::FromColorRef(crColor);
  // Darkening by a quarter on 16 bits keeps three quarters of each channel.
  const BOOL bBlackQuarter = Fmt::nBitsPixel == 16 && nLevel == 1 && (crColor & 0xFFFFFF) == 0;
  for (int i = 0; i < nCount; ++i) {
    if (!bBlackQuarter) {
      d[i] = BlendPixel<Fmt>(d[i], s, nLevel, nAlpha);
      continue;
    }
    Pixel r = Fmt::KeptBits(d[i]);
    for (int c = 0; c < MV_CHANNEL_COUNT; ++c) {
      // Rounds up where the level 1 blend rounds down: 31 becomes 31 - 7 = 24, against 93 >> 2 =
      // 23.
      const int v = Fmt::Channel(d[i], c);
      r = Fmt::SetChannel(r, c, v - (v >> 2));
    }
    d[i] = r;
  }
}

// Not a template, since only the 32-bit pixel holds an alpha. A channel of 200 at alpha 128
// becomes 25600 >> 8 = 100.
void PreMulAlpha32(void* pDst, int nCount) {
  DWORD* d = static_cast<DWORD*>(pDst);
  for (int i = 0; i < nCount; ++i) {
    const int nAlpha = (int)(d[i] >> 24);
    DWORD r = CMvFormat32::KeptBits(d[i]);
    for (int c = 0; c < MV_CHANNEL_COUNT; ++c)
      r = CMvFormat32::SetChannel(r, c, (CMvFormat32::Channel(d[i], c) * nAlpha) >> 8);
    d[i] = r;
  }
}

template <class Fmt>
void SetGray(void* pDst, int nCount) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  for (int i = 0; i < nCount; ++i) {
    int P, Q, S;
    Fmt::ToPQS(d[i], P, Q, S);
    int nMax = P, nMin = P;
    if (Q > nMax) nMax = Q;
    if (S > nMax) nMax = S;
    if (Q < nMin) nMin = Q;
    if (S < nMin) nMin = S;
    // The three values lie on one scale here, so a single L serves for all; for 565 FromPQS halves
    // it again for red and blue.
    const int L = (nMax + nMin) >> 1;
    d[i] = Fmt::FromPQS(d[i], L, L, L);
  }
}

template <class Fmt>
void ShiftHue(void* pDst, int nCount, int nOffsetHue) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  // The formats put red at opposite ends of the triple, P in 565 and S in 32 bits, so the same
  // offset needs opposite signs.
  const int t = Fmt::HueShiftSign() * nOffsetHue;
  for (int i = 0; i < nCount; ++i) {
    int P, Q, S;
    Fmt::ToPQS(d[i], P, Q, S);
    // A zero return leaves the pixel as it was.
    if (MvShiftHuePQS(P, Q, S, t, NULL, NULL)) d[i] = Fmt::FromPQS(d[i], P, Q, S);
  }
}

// Image coordinates (y = 0 at the top) mapped as stated; memory rows are
// bottom row first.
template <class Fmt>
void Rotate(void* pDst, int nDstStride, const void* pSrc, int nSrcStride, int W, int H, int eAngle) {
  typedef typename Fmt::Pixel Pixel;
  Pixel* d = static_cast<Pixel*>(pDst);
  const Pixel* s = static_cast<const Pixel*>(pSrc);
  // The destination's height, needed to turn its image row into a memory row; a quarter turn swaps
  // width and height.
  const int nDstH = (eAngle == 2) ? H : W;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      int dx, dy;
      if (eAngle == 1) { dx = H - 1 - y; dy = x; }
      else if (eAngle == 2) { dx = W - 1 - x; dy = H - 1 - y; }
      else { dx = y; dy = W - 1 - x; }
      // For the top-left pixel of an image 3 wide and 2 high, angle 1 gives dx = 1 and dy = 0:
      // source memory row 1 goes to destination memory row 2, column 1, the top right.
      d[(size_t)(nDstH - 1 - dy) * nDstStride + dx] = s[(size_t)(H - 1 - y) * nSrcStride + x];
    }
  }
}

const MvPixelKernels g_ref565 = {"reference565", 16, BlendConst<CMvFormat565>,
                                 BlendPerPixel<CMvFormat565>, MixColor<CMvFormat565>, NULL,
                                 SetGray<CMvFormat565>, ShiftHue<CMvFormat565>,
                                 Rotate<CMvFormat565>};
const MvPixelKernels g_ref32 = {"reference32", 32, BlendConst<CMvFormat32>,
                                BlendPerPixel<CMvFormat32>, MixColor<CMvFormat32>, PreMulAlpha32,
                                SetGray<CMvFormat32>, ShiftHue<CMvFormat32>,
                                Rotate<CMvFormat32>};

}  // namespace

const MvPixelKernels* MvGetReferenceKernels565() { return &g_ref565; }
const MvPixelKernels* MvGetReferenceKernels32() { return &g_ref32; }

}  // namespace qimba
