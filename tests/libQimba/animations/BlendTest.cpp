// The blend effect: each frame is the from image with the to image blended on
// at a constant alpha of (255 / frames) x (frame + 1), by the shift-only levels
// or exact weighting; the last frame is the to image.
#include <gtest/gtest.h>

#include <string>

#include "AniTestSupport.h"
#include "QimbaBlendAni.h"

namespace {

// Picks the weighting for an alpha: 0 to 4 are quarters of the to image, taken when alpha lies
// within 8 of 0, 64, 128, 192 or 255, and 5 means no level is near enough. With 12 frames alpha
// steps by 21, so 63, 126 and 189 give levels 1, 2 and 3, while 21 and 42 give 5.
int Level(int a) {
  if (a <= 8) return 0;
  if (a >= 56 && a <= 72) return 1;
  if (a >= 120 && a <= 136) return 2;
  if (a >= 184 && a <= 200) return 3;
  if (a >= 247) return 4;
  return 5;
}

// One channel of the constant-alpha blend; 16 bits weigh exactly in quarters
// of alpha over 64, 32 bits in alpha over 256.
int BlendChannel(int d, int s, int a, bool b16) {
  // The two weights of the default case add up to 63 of 64 at 16 bits and 255 of 256 at 32 bits,
  // so even equal inputs come out slightly lower: 31 over 31 at 16 bits gives 31 * 63 >> 6 = 30.
  // The expected values must keep this rounding.
  switch (Level(a)) {
    case 0: return d;
    case 1: return (3 * d + s) >> 2;
    case 2: return (d + s) >> 1;
    case 3: return (d + 3 * s) >> 2;
    case 4: return s;
    default: return b16 ? (d * ((255 - a) >> 2) + s * (a >> 2)) >> 6 : (d * (255 - a) + s * a) >> 8;
  }
}

DWORD Blend32(DWORD d, DWORD s, int a) {
  DWORD out = d & 0xFF000000u;  // the destination's alpha byte stays
  for (int shift : {16, 8, 0})
    out |= (DWORD)BlendChannel((d >> shift) & 0xFF, (s >> shift) & 0xFF, a, false) << shift;
  return out;
}

DWORD Blend16(DWORD d, DWORD s, int a) {
  if (4 == Level(a)) return s;
  const int r = BlendChannel((d >> 11) & 31, (s >> 11) & 31, a, true);
  const int g = BlendChannel((d >> 5) & 63, (s >> 5) & 63, a, true);
  const int b = BlendChannel(d & 31, s & 31, a, true);
  return (DWORD)(r << 11 | g << 5 | b);
}

// Colourful images with every channel varying.
DWORD FromColour(int nBits, int x, int y) {
  // The formulas stay within a byte only for small images: r reaches 290 at x = 7 and g turns
  // negative at y = 7. The 5 x 3 images of the test are well inside.
  const int r = 10 + 40 * x, g = 200 - 30 * y, b = (x * y * 50 + 7) & 255;
  if (32 == nBits) return 0xAA000000u | (DWORD)r << 16 | (DWORD)g << 8 | (DWORD)b;
  return (DWORD)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

DWORD ToColour(int nBits, int x, int y) {
  const int r = 250 - 30 * x, g = 20 + 60 * y, b = 128 + x;
  // The alpha byte differs from the 0xAA of FromColour, so a 32-bit result shows which image its
  // alpha came from.
  if (32 == nBits) return 0x55000000u | (DWORD)r << 16 | (DWORD)g << 8 | (DWORD)b;
  return (DWORD)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

void Paint(CQimbaGenericBitmap& bmp, DWORD (*pfnColour)(int, int, int)) {
  for (int y = 0; y < bmp.GetHeight(); ++y)
    for (int x = 0; x < bmp.GetWidth(); ++x) anitest::SetPixel(bmp, x, y, pfnColour(bmp.GetBitsPixel(), x, y));
}

// rcAnimate is used only when bWhole is false; otherwise SetRect is not called and the effect
// keeps its default rectangle.
struct BlendCase {
  int nFrames;
  RECT rcAnimate;
  bool bWhole;
};

TEST(BlendAni, EveryFrameIsTheFromImageWithTheToImageBlendedOn) {
  const BlendCase cases[] = {
      {12, {0, 0, 0, 0}, true}, {12, {1, 1, 4, 3}, false}, {3, {0, 0, 0, 0}, true},
      {1, {0, 0, 0, 0}, true},  {256, {0, 0, 0, 0}, true},
  };
  for (int nBits : {16, 32}) {
    for (const BlendCase& c : cases) {
      SCOPED_TRACE(std::to_string(nBits) + " bits, " + std::to_string(c.nFrames) + " frames");
      anitest::Images img(nBits, 5, 3);
      ASSERT_TRUE(img.Ok());
      Paint(*img.pFrom, FromColour);
      Paint(*img.pTo, ToColour);
      CQimbaBlendAni blend;
      blend.SetFrameCount(c.nFrames);
      if (!c.bWhole) blend.SetRect(&c.rcAnimate);
      RECT rcWork = c.bWhole ? RECT{0, 0, 5, 3} : c.rcAnimate;
      for (int nFrame = 0; nFrame < c.nFrames; ++nFrame) {
        int nDelay = 0;
        ASSERT_TRUE(blend.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), nFrame, &nDelay));
        EXPECT_EQ(33, nDelay);
        const bool bLast = nFrame + 1 == c.nFrames;
        // The division comes first and truncates: 12 frames end at 252, not 255, and 256 frames
        // give alpha 0 throughout, so that case shows the from image until its last frame.
        const int a = (255 / c.nFrames) * (nFrame + 1);
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 5; ++x) {
            const POINT pt = {x, y};
            DWORD dwExpected;
            // PtInRect leaves out the right and bottom edges, so {1, 1, 4, 3} covers x 1 to 3 and
            // y 1 to 2. Everything else must still hold the code of the mixed image after every
            // frame.
            if (!PtInRect(&rcWork, pt)) {
              dwExpected = anitest::Code(nBits, anitest::kMixed, x, y);
            } else if (bLast) {
              // The last frame is a plain copy, alpha byte 0x55 included, whereas blended 32-bit
              // frames keep 0xAA.
              dwExpected = ToColour(nBits, x, y);
            } else {
              const DWORD d = FromColour(nBits, x, y), s = ToColour(nBits, x, y);
              dwExpected = 32 == nBits ? Blend32(d, s, a) : Blend16(d, s, a);
            }
            ASSERT_EQ(dwExpected, anitest::GetPixel(*img.pMixed, x, y))
                << "frame " << nFrame << " alpha " << a << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(BlendAni, AlphaLevelsOfTwelveFramesAreQuarterHalfAndThreeQuarters) {
  // White onto black: level 1 gives 63, level 2 127, level 3 191 in every channel.
  anitest::Images img(32, 1, 1);
  ASSERT_TRUE(img.Ok());
  anitest::SetPixel(*img.pFrom, 0, 0, 0xFF000000u);
  anitest::SetPixel(*img.pTo, 0, 0, 0xFFFFFFFFu);
  CQimbaBlendAni blend;
  struct Expect { int nFrame; DWORD dwPixel; };
  // Frames 2, 5 and 8 have alphas 63, 126 and 189. Exact weighting would give 62, 125 and 188, so
  // these values prove the shift-only levels are used. Frame 0 has no level: 255 * 21 >> 8 = 20,
  // which is 0x14.
  for (const Expect& e : {Expect{2, 0xFF3F3F3Fu}, Expect{5, 0xFF7F7F7Fu}, Expect{8, 0xFFBFBFBFu},
                          Expect{0, 0xFF141414u}, Expect{11, 0xFFFFFFFFu}}) {
    int nDelay = 0;
    ASSERT_TRUE(blend.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), e.nFrame, &nDelay));
    EXPECT_EQ(e.dwPixel, anitest::GetPixel(*img.pMixed, 0, 0)) << e.nFrame;
  }
}

}  // namespace
