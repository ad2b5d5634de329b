// Every frame of the moving effects, in every direction and at both depths,
// checked pixel by pixel against where each pixel must come from: inside the
// working rectangle a point of the from or the to image, outside it the mixed
// bitmap's own content, untouched.
#include <gtest/gtest.h>

#include <string>

#include "AniTestSupport.h"
#include "QimbaBarnAni.h"
#include "QimbaComeAni.h"
#include "QimbaGoAni.h"
#include "QimbaSliderAni.h"

namespace {

using anitest::kFrom;
using anitest::kTo;

// Picks the class in MakeEffect, the pixel model in ExpectedSource and the axis in Distance. A
// direction number has no meaning without it: 1 is left for barn, come and go, but up for slide.
enum Effect { kBarn, kSlide, kCome, kGo };

// The origin of one expected pixel. The coordinates are those of the whole source bitmap, not
// relative to the working rectangle.
struct Source {
  int nImage;
  int x;
  int y;
};

// The working rectangle, with R and B exclusive, its midpoints rounded down, and the displacement
// s of the current frame. For columns 2 to 8, L = 2, R = 9 and MX = 2 + (7 >> 1) = 5.
struct Frame {
  int L, T, R, B, MX, MY;
  int s;
};

Source From(int x, int y) { return {kFrom, x, y}; }
Source To(int x, int y) { return {kTo, x, y}; }

// Where pixel (x, y) of the working rectangle comes from, stated per pixel.
Source BarnSource(int nDir, const Frame& f, int x, int y) {
  // Barn shifts neither image: both sources keep (x, y), and only the border between them moves.
  // On columns 0 to 8 with s = 3, direction 1 takes 6 to 8 from the to image.
  switch (nDir) {
    case 1: return x >= f.R - f.s ? To(x, y) : From(x, y);
    case 2: return x < f.L + f.s ? To(x, y) : From(x, y);
    case 3: return y >= f.B - f.s ? To(x, y) : From(x, y);
    case 4: return y < f.T + f.s ? To(x, y) : From(x, y);
    // Two strips grow inwards. On an odd width they never meet: with 9 columns s ends at 4, and
    // column 4 is still the from image by this formula.
    case 5: return (x < f.L + f.s || x >= f.R - f.s) ? To(x, y) : From(x, y);
    // One strip grows outwards from MX. With 9 columns, MX = 4 and s = 4 it covers 0 to 7 and
    // leaves column 8.
    case 6: return (x >= f.MX - f.s && x < f.MX + f.s) ? To(x, y) : From(x, y);
    case 7: return (y < f.T + f.s || y >= f.B - f.s) ? To(x, y) : From(x, y);
    default: return (y >= f.MY - f.s && y < f.MY + f.s) ? To(x, y) : From(x, y);
  }
}

// Slide moves both images together, as if joined at the edge. Going up on rows 0 to 5 with s = 2,
// rows 0 to 3 show from rows 2 to 5, and rows 4 and 5 show to rows 0 and 1.
Source SlideSource(int nDir, const Frame& f, int x, int y) {
  switch (nDir) {
    case 1: return y < f.B - f.s ? From(x, y + f.s) : To(x, y - (f.B - f.s) + f.T);  // up
    // Downwards the to image enters with its bottom rows first: with rows 0 to 5 and s = 2, rows 0
    // and 1 show to rows 4 and 5.
    case 2: return y >= f.T + f.s ? From(x, y - f.s) : To(x, y - f.T + f.B - f.s);  // down
    case 3: return x < f.R - f.s ? From(x + f.s, y) : To(x - (f.R - f.s) + f.L, y);  // left
    default: return x >= f.L + f.s ? From(x - f.s, y) : To(x - f.L + f.R - f.s, y);  // right
  }
}

// Come moves the to image in over a from image that stays in place, so From keeps (x, y) in each
// direction and only To is shifted.
Source ComeSource(int nDir, const Frame& f, int x, int y) {
  switch (nDir) {
    case 1: return x >= f.R - f.s ? To(x - (f.R - f.s) + f.L, y) : From(x, y);
    case 2: return x < f.L + f.s ? To(x - f.L + f.R - f.s, y) : From(x, y);
    case 3: return y >= f.B - f.s ? To(x, y - (f.B - f.s) + f.T) : From(x, y);
    case 4: return y < f.T + f.s ? To(x, y - f.T + f.B - f.s) : From(x, y);
    case 5:
      // The to image comes in as two halves, cut at MX, whose inner edges lead. With 9 columns, MX
      // = 4 and s = 2, columns 0 and 1 show to columns 2 and 3, and columns 7 and 8 show to
      // columns 4 and 5.
      if (x < f.L + f.s) return To(x - f.L + f.MX - f.s, y);
      if (x >= f.R - f.s) return To(x - (f.R - f.s) + f.MX, y);
      return From(x, y);
    default:
      if (y < f.T + f.s) return To(x, y - f.T + f.MY - f.s);
      if (y >= f.B - f.s) return To(x, y - (f.B - f.s) + f.MY);
      return From(x, y);
  }
}

// Go is the counterpart of come: the to image lies still and is uncovered while the from image
// moves off, so here only From is shifted.
Source GoSource(int nDir, const Frame& f, int x, int y) {
  switch (nDir) {
    case 1: return x >= f.R - f.s ? To(x, y) : From(x + f.s, y);
    case 2: return x < f.L + f.s ? To(x, y) : From(x - f.s, y);
    case 3: return y >= f.B - f.s ? To(x, y) : From(x, y + f.s);
    case 4: return y < f.T + f.s ? To(x, y) : From(x, y - f.s);
    case 6:
      // The from image parts at MX. With 8 columns, MX = 4 and s = 1, columns 3 and 4 show the to
      // image, 0 to 2 show from columns 1 to 3, and 5 to 7 show from columns 4 to 6.
      if (x >= f.MX - f.s && x < f.MX + f.s) return To(x, y);
      return x < f.MX - f.s ? From(x + f.s, y) : From(x - f.s, y);
    default:
      if (y >= f.MY - f.s && y < f.MY + f.s) return To(x, y);
      return y < f.MY - f.s ? From(x, y + f.s) : From(x, y - f.s);
  }
}

// The distance the direction covers: the width or height, or half of it.
int Distance(Effect eEffect, int nDir, const Frame& f) {
  const int W = f.R - f.L, H = f.B - f.T;
  // Slide is settled before the switch because its directions 1 and 2 are vertical, while those of
  // the other effects are horizontal.
  if (kSlide == eEffect) return nDir <= 2 ? H : W;
  switch (nDir) {
    case 1: case 2: return W;
    case 3: case 4: return H;
    // Halves are rounded down, so a width of 9 gives 4 and a width of 1 gives 0, which the caller
    // has to handle.
    case 5: case 6: return W >> 1;
    default: return H >> 1;
  }
}

// One test instance. pName becomes the suffix of the test's name, so it must be unique in the
// table and hold only letters, digits or underscores.
struct EffectCase {
  Effect eEffect;
  int nDirection;
  const char* pName;
};

// Sets the direction while the pointer still has its concrete type, then hands ownership to the
// caller as the base class. Frame count and rectangle are left at their defaults.
std::unique_ptr<CQimbaWndAnimate> MakeEffect(const EffectCase& c) {
  switch (c.eEffect) {
    case kBarn: {
      auto p = std::make_unique<CQimbaBarnAni>();
      p->SetDirection(c.nDirection);
      return p;
    }
    case kSlide: {
      auto p = std::make_unique<CQimbaSliderAni>();
      p->SetDirection(c.nDirection);
      return p;
    }
    case kCome: {
      auto p = std::make_unique<CQimbaComeAni>();
      p->SetDirection(c.nDirection);
      return p;
    }
    default: {
      auto p = std::make_unique<CQimbaGoAni>();
      p->SetDirection(c.nDirection);
      return p;
    }
  }
}

Source ExpectedSource(const EffectCase& c, const Frame& f, int x, int y) {
  switch (c.eEffect) {
    case kBarn: return BarnSource(c.nDirection, f, x, y);
    case kSlide: return SlideSource(c.nDirection, f, x, y);
    case kCome: return ComeSource(c.nDirection, f, x, y);
    default: return GoSource(c.nDirection, f, x, y);
  }
}

// One bitmap size with the rectangle to animate. With bWhole set, rcAnimate is ignored and the
// effect keeps its default rectangle.
struct Layout {
  int nWidth, nHeight;
  RECT rcAnimate;  // the unbounded rectangle when left zero
  bool bWhole;
};

class EffectFrames : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectFrames, EveryFrameMatchesTheModel) {
  const EffectCase& c = GetParam();
  const Layout layouts[] = {
      {9, 5, {0, 0, 0, 0}, true},       // whole bitmap, odd width and height
      {8, 6, {0, 0, 0, 0}, true},       // whole bitmap, even
      {12, 9, {2, 1, 9, 8}, false},     // inner rectangle 7 x 7
      {10, 6, {-3, -2, 7, 5}, false},   // reaching out of the bitmap: works on 0, 0, 7, 5
      {6, 4, {0, 0, 1, 4}, false},      // one column: its halves are empty
  };
  // 2 depths, 5 layouts and 4 frame counts make 40 transitions for each effect and direction, each
  // on fresh images so that no pixels carry over.
  for (int nBits : {16, 32}) {
    for (const Layout& layout : layouts) {
      for (int nFrames : {1, 2, 5, 12}) {
        SCOPED_TRACE(std::to_string(nBits) + " bits, " + std::to_string(layout.nWidth) + "x" +
                     std::to_string(layout.nHeight) + ", rect " + std::to_string(layout.rcAnimate.left) + "," +
                     std::to_string(layout.rcAnimate.top) + ", " + std::to_string(nFrames) + " frames");
        anitest::Images img(nBits, layout.nWidth, layout.nHeight);
        ASSERT_TRUE(img.Ok());
        std::unique_ptr<CQimbaWndAnimate> pAnimate = MakeEffect(c);
        pAnimate->SetFrameCount(nFrames);
        if (!layout.bWhole) pAnimate->SetRect(&layout.rcAnimate);
        RECT rcBitmap = {0, 0, layout.nWidth, layout.nHeight}, rcWork;
        RECT rcAnimate;
        pAnimate->GetRect(&rcAnimate);
        IntersectRect(&rcWork, &rcAnimate, &rcBitmap);
        // The midpoints come from the clipped rectangle. For -3 to 7 on a 10-pixel width the work
        // area is 0 to 7 and MX is 3; the unclipped rectangle would give 2.
        Frame f = {rcWork.left, rcWork.top, rcWork.right, rcWork.bottom,
                   rcWork.left + ((rcWork.right - rcWork.left) >> 1), rcWork.top + ((rcWork.bottom - rcWork.top) >> 1), 0};

        ASSERT_TRUE(pAnimate->ReStart(img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
        // One mixed bitmap for all frames, as the layered window keeps it.
        for (int nFrame = 0; nFrame < nFrames; ++nFrame) {
          int nDelay = 0;
          ASSERT_TRUE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), nFrame, &nDelay)) << nFrame;
          EXPECT_EQ(33, nDelay);
          const int D = Distance(c.eEffect, c.nDirection, f);
          // A one-column rectangle has a half width of 0, which CalcAnidisplacement treats as a
          // failed check. With s = 0 the model shows the from image until the last frame.
          f.s = D > 0 ? CalcAnidisplacement(nFrame, nFrames, D) : 0;
          const bool bLast = nFrame + 1 == nFrames;
          for (int y = 0; y < layout.nHeight; ++y) {
            for (int x = 0; x < layout.nWidth; ++x) {
              DWORD dwExpected;
              // The mixed bitmap is not reset between frames, so a pixel written outside the
              // rectangle in one frame would still be found in the next.
              if (x < f.L || x >= f.R || y < f.T || y >= f.B) {
                dwExpected = anitest::Code(nBits, anitest::kMixed, x, y);
              } else {
                // The last frame is the whole to image, not the model at full s: for the split
                // directions on an odd width the formulas still leave a column or row behind.
                const Source src = bLast ? To(x, y) : ExpectedSource(c, f, x, y);
                dwExpected = anitest::Code(nBits, src.nImage, src.x, src.y);
              }
              ASSERT_EQ(dwExpected, anitest::GetPixel(*img.pMixed, x, y))
                  << "frame " << nFrame << " s " << f.s << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

// Lists the directions that exist for each effect: come has no 6 or 8, and go has no 5 or 7.
const EffectCase kEffectCases[] = {
    {kBarn, 1, "BarnLeft"},     {kBarn, 2, "BarnRight"},     {kBarn, 3, "BarnUp"},     {kBarn, 4, "BarnDown"},
    {kBarn, 5, "BarnLRMid"},    {kBarn, 6, "BarnMidLR"},     {kBarn, 7, "BarnUDMid"},  {kBarn, 8, "BarnMidUD"},
    {kSlide, 1, "SlideUp"},     {kSlide, 2, "SlideDown"},    {kSlide, 3, "SlideLeft"}, {kSlide, 4, "SlideRight"},
    {kCome, 1, "ComeLeft"},     {kCome, 2, "ComeRight"},     {kCome, 3, "ComeUp"},     {kCome, 4, "ComeDown"},
    {kCome, 5, "ComeLRMid"},    {kCome, 7, "ComeUDMid"},     {kGo, 1, "GoLeft"},       {kGo, 2, "GoRight"},
    {kGo, 3, "GoUp"},           {kGo, 4, "GoDown"},          {kGo, 6, "GoMidLR"},      {kGo, 8, "GoMidUD"},
};

INSTANTIATE_TEST_SUITE_P(Directions, EffectFrames, ::testing::ValuesIn(kEffectCases),
                         [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.pName); });

// The examples a reader can check by eye, on a 240-pixel-wide strip.
TEST(EffectExamples, BarnLeftShowsTheToImageFromTheRightEdge) {
  anitest::Images img(32, 240, 2);
  ASSERT_TRUE(img.Ok());
  CQimbaBarnAni barn;
  barn.SetDirection(1);
  int nDelay = 0;
  struct Expect { int nFrame; int nToColumns; };
  // These are frames of the default 12 over a distance of 240, where s is 3, 120 and 240. Frames
  // are skipped, so a picture must follow from its frame number alone.
  for (const Expect& e : {Expect{0, 3}, Expect{5, 120}, Expect{11, 240}}) {
    ASSERT_TRUE(barn.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), e.nFrame, &nDelay));
    for (int x = 0; x < 240; ++x) {
      const int nImage = x >= 240 - e.nToColumns ? kTo : kFrom;
      ASSERT_EQ(anitest::Code(32, nImage, x, 1), anitest::GetPixel(*img.pMixed, x, 1)) << e.nFrame << " " << x;
    }
  }
}

TEST(EffectExamples, BarnMidLROnAnOddWidthKeepsTheLastColumnUntilTheLastFrame) {
  anitest::Images img(16, 101, 1);
  ASSERT_TRUE(img.Ok());
  CQimbaBarnAni barn;
  barn.SetDirection(6);
  int nDelay = 0;
  for (int nFrame = 0; nFrame < 11; ++nFrame) {
    ASSERT_TRUE(barn.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), nFrame, &nDelay));
    // Half of 101 is 50, so even at s = 50 the strip would end before column 100. Frame 0 gives s
    // = 0 and an empty strip.
    const int s = CalcAnidisplacement(nFrame, 12, 50);
    // The to image spans columns 50 - s .. 50 + s (exclusive); none while s is still 0.
    const int nMiddleImage = s > 0 ? kTo : kFrom;
    EXPECT_EQ(anitest::Code(16, nMiddleImage, 50, 0), anitest::GetPixel(*img.pMixed, 50, 0));
    if (s > 0) {
      // The first and last column of the strip are checked, which pins both of its edges.
      EXPECT_EQ(anitest::Code(16, kTo, 50 - s, 0), anitest::GetPixel(*img.pMixed, 50 - s, 0));
      EXPECT_EQ(anitest::Code(16, kTo, 50 + s - 1, 0), anitest::GetPixel(*img.pMixed, 50 + s - 1, 0));
    }
    EXPECT_EQ(anitest::Code(16, kFrom, 100, 0), anitest::GetPixel(*img.pMixed, 100, 0));
  }
  ASSERT_TRUE(barn.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 11, &nDelay));
  EXPECT_EQ(anitest::Code(16, kTo, 100, 0), anitest::GetPixel(*img.pMixed, 100, 0));
}

TEST(EffectExamples, SlideLeftPullsBothImages) {
  anitest::Images img(32, 240, 1);
  ASSERT_TRUE(img.Ok());
  CQimbaSliderAni slide;
  slide.SetDirection(3);
  int nDelay = 0;
  ASSERT_TRUE(slide.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 0, &nDelay));
  // With s = 3 the seam lies between columns 236 and 237: the last from column stands at 236 and
  // the first to column right after it.
  EXPECT_EQ(anitest::Code(32, kFrom, 3, 0), anitest::GetPixel(*img.pMixed, 0, 0));
  EXPECT_EQ(anitest::Code(32, kFrom, 239, 0), anitest::GetPixel(*img.pMixed, 236, 0));
  EXPECT_EQ(anitest::Code(32, kTo, 0, 0), anitest::GetPixel(*img.pMixed, 237, 0));
  EXPECT_EQ(anitest::Code(32, kTo, 2, 0), anitest::GetPixel(*img.pMixed, 239, 0));
}

TEST(EffectExamples, ComeLRMidBringsTheMiddleOfTheToImageInFromBothEdges) {
  // 100 columns, frame 3 of 12: s = 11 (a = 50 / 36, t = 4).
  anitest::Images img(16, 100, 1);
  ASSERT_TRUE(img.Ok());
  CQimbaComeAni come;
  come.SetDirection(5);
  int nDelay = 0;
  ASSERT_TRUE(come.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 3, &nDelay));
  ASSERT_EQ(11, CalcAnidisplacement(3, 12, 50));
  for (int x = 0; x < 100; ++x) {
    DWORD dwExpected;
    if (x < 11)
      dwExpected = anitest::Code(16, kTo, 39 + x, 0);  // to columns 39 .. 50
    else if (x >= 89)
      dwExpected = anitest::Code(16, kTo, 50 + x - 89, 0);  // to columns 50 .. 61
    else
      dwExpected = anitest::Code(16, kFrom, x, 0);
    ASSERT_EQ(dwExpected, anitest::GetPixel(*img.pMixed, x, 0)) << x;
  }
}

}  // namespace
