// The checks of the three bitmaps, of Play's arguments and of directions that
// an effect does not draw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "AniTestSupport.h"
#include "QimbaBarnAni.h"
#include "QimbaBlendAni.h"
#include "QimbaComeAni.h"
#include "QimbaGoAni.h"
#include "QimbaSliderAni.h"
#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// The cast is unchecked, so the name must be that of a window animation. A null from the registry
// stays null, which is why callers assert the result before using it.
std::unique_ptr<CQimbaWndAnimate> Create(const char16_t* pClassName) {
  return std::unique_ptr<CQimbaWndAnimate>(static_cast<CQimbaWndAnimate*>(QimbaCreateObject(pClassName)));
}

// The tests that loop over this list rely on each effect having 12 frames by default and on its
// Play messages starting with its class name. A class added here has to meet both.
const char16_t* const kEffects[] = {u"CQimbaBarnAni", u"CQimbaSliderAni", u"CQimbaComeAni", u"CQimbaGoAni",
                                    u"CQimbaBlendAni"};

// Each row breaks one comparison only: in the first, from and to agree and mixed differs; in the
// second, mixed and from agree and to differs. So each message can be tied to its own check.
TEST(AnimateCheck, ReStartRefusesBitmapsOfDifferentSizes) {
  struct SizeCase {
    int nMixedHeight, nFromHeight, nToHeight;
    const char* pMessage;
  };
  const SizeCase cases[] = {
      {272, 271, 271, "In CQimbaWndAnimate::CheckParameter, the size of pMixedBitmap is not equal pFromBitmap"},
      {272, 272, 271, "In CQimbaWndAnimate::CheckParameter, the size of pFromBitmap is not equal pToBitmap"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.pMessage);
    qtest::LogCapture log;
    auto pMixed = anitest::MakeBitmap(16, 480, c.nMixedHeight);
    auto pFrom = anitest::MakeBitmap(16, 480, c.nFromHeight);
    auto pTo = anitest::MakeBitmap(16, 480, c.nToHeight);
    CQimbaBlendAni blend;
    EXPECT_FALSE(blend.ReStart(pMixed.get(), pFrom.get(), pTo.get()));
    EXPECT_TRUE(log.Contains(c.pMessage));
    EXPECT_TRUE(log.Contains("In CQimbaWndAnimate::ReStart, CheckParameter failed"));
    // Play repeats the check by itself and does not depend on ReStart having been called or having
    // passed. The -1 is a marker: a refused Play must leave the delay as it was.
    int nDelay = -1;
    EXPECT_FALSE(blend.Play(pMixed.get(), pFrom.get(), pTo.get(), 0, &nDelay));
    EXPECT_TRUE(log.Contains("CQimbaBlendAni::Play failed, CheckParameter return FALSE"));
    EXPECT_EQ(-1, nDelay);
  }
}

TEST(AnimateCheck, ARectangleOutsideTheWindowFailsReStartAndPlay) {
  qtest::LogCapture log;
  anitest::Images img(16, 480, 272);
  ASSERT_TRUE(img.Ok());
  for (const char16_t* pName : kEffects) {
    SCOPED_TRACE(qhost::utf16_to_utf8(pName));
    std::unique_ptr<CQimbaWndAnimate> pAnimate = Create(pName);
    ASSERT_NE(nullptr, pAnimate);
    // The rectangle starts at x = 500, right of the 480 pixel wide bitmaps, so the intersection is
    // empty.
    const RECT rc = {500, 0, 510, 10};
    pAnimate->SetRect(&rc);
    EXPECT_FALSE(pAnimate->ReStart(img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
    int nDelay = -1;
    // Frame 11 is the last of the default 12. It is the frame drawn even when the direction is not
    // valid, so its refusal here shows that the parameter check comes before that shortcut.
    EXPECT_FALSE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 11, &nDelay));
    EXPECT_EQ(-1, nDelay);
    EXPECT_TRUE(log.Contains(qhost::utf16_to_utf8(pName) + "::Play failed, CheckParameter return FALSE"));
  }
  EXPECT_TRUE(log.Contains("In CQimbaWndAnimate::CheckParameter, there is no IntersectRect in m_rcAnimate and rcWndBitmap"));
  // The mixed bitmap was never drawn on.
  EXPECT_EQ(anitest::Code(16, anitest::kMixed, 479, 9), anitest::GetPixel(*img.pMixed, 479, 9));
}

TEST(AnimateCheck, MissingOrEmptyBitmapsAreFailedChecks) {
  anitest::Images img(32, 4, 4);
  ASSERT_TRUE(img.Ok());
  // This bitmap object exists but CreateDIB was never called on it, so it stands for an empty
  // image as opposed to a null pointer.
  std::unique_ptr<CQimbaGenericBitmap> pEmpty(QimbaCreateBitmapObject(32));
  CQimbaBarnAni barn;
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(barn.CheckParameter(NULL, img.pFrom.get(), img.pTo.get()));
  EXPECT_FALSE(barn.CheckParameter(pEmpty.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_FALSE(barn.CheckParameter(img.pMixed.get(), NULL, img.pTo.get()));
  EXPECT_FALSE(barn.CheckParameter(img.pMixed.get(), pEmpty.get(), img.pTo.get()));
  EXPECT_FALSE(barn.CheckParameter(img.pMixed.get(), img.pFrom.get(), NULL));
  EXPECT_FALSE(barn.CheckParameter(img.pMixed.get(), img.pFrom.get(), pEmpty.get()));
  // Six bad calls, a null and an empty bitmap in each of the three places, add up to six breaks.
  // The good call after them must leave the count unchanged.
  EXPECT_EQ(6, breaks.Count());
  EXPECT_TRUE(barn.CheckParameter(img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_EQ(6, breaks.Count());
}

// Valid frames run from 0 to the frame count less one, so with the default 12 both 12 and -1 are
// refused, as is a null delay pointer. A refusal is a failed check, and it touches neither the
// delay nor the mixed bitmap.
TEST(AnimateCheck, PlayChecksItsFrameAndDelayArguments) {
  anitest::Images img(16, 4, 4);
  ASSERT_TRUE(img.Ok());
  for (const char16_t* pName : kEffects) {
    SCOPED_TRACE(qhost::utf16_to_utf8(pName));
    std::unique_ptr<CQimbaWndAnimate> pAnimate = Create(pName);
    ASSERT_NE(nullptr, pAnimate);
    // Created inside the loop so that each effect is expected to give three breaks of its own.
    qtest::BreakCatcher breaks;
    int nDelay = -1;
    EXPECT_FALSE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 0, NULL));
    EXPECT_FALSE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 12, &nDelay));
    EXPECT_FALSE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), -1, &nDelay));
    EXPECT_EQ(3, breaks.Count());
    EXPECT_EQ(-1, nDelay);
    EXPECT_EQ(anitest::Code(16, anitest::kMixed, 0, 0), anitest::GetPixel(*img.pMixed, 0, 0));
  }
}

// A refused value leaves the old one in place, here the defaults of 12 frames and a length of 33.
TEST(AnimateCheck, SettersRefuseCountsAndLengthsBelowOne) {
  qtest::BreakCatcher breaks;
  CQimbaBlendAni blend;
  blend.SetFrameCount(0);
  EXPECT_EQ(12, blend.GetFrameCount());
  blend.SetFrameLength(0);
  EXPECT_EQ(33, blend.GetFrameLength());
  CQimbaBarnAni barn;
  barn.SetFrameLength(-5);
  EXPECT_EQ(33, barn.GetFrameLength());
  CQimbaSliderAni slide;
  slide.SetFrameLength(0);
  CQimbaComeAni come;
  come.SetFrameLength(0);
  CQimbaGoAni go;
  go.SetFrameLength(0);
  // Two breaks come from the blend effect, for count and length, and one from each of the other
  // four effects.
  EXPECT_EQ(6, breaks.Count());

  blend.SetFrameCount(3);
  EXPECT_EQ(3, blend.GetFrameCount());
  blend.SetEnable(FALSE);
  EXPECT_FALSE(blend.IsEnable());
  blend.SetEnable(TRUE);
  EXPECT_TRUE(blend.IsEnable());
}

TEST(AnimateCheck, FrameLengthIsTheReportedDelay) {
  anitest::Images img(32, 4, 4);
  ASSERT_TRUE(img.Ok());
  CQimbaGoAni go;
  go.SetFrameLength(50);
  int nDelay = 0;
  ASSERT_TRUE(go.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 0, &nDelay));
  EXPECT_EQ(50, nDelay);
  // The last frame reports the frame length too, not zero.
  ASSERT_TRUE(go.Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 11, &nDelay));
  EXPECT_EQ(50, nDelay);
}

TEST(AnimateDirection, ADirectionWithoutADrawingFailsEveryFrameButTheLast) {
  struct DirectionCase {
    // Each row builds its own effect because SetDirection is called on the concrete class; the
    // function then hands it back as a pointer to the common base.
    std::function<std::unique_ptr<CQimbaWndAnimate>()> make;
    const char* pMessage;
  };
  const DirectionCase cases[] = {
      {[] { auto p = std::make_unique<CQimbaBarnAni>(); p->SetDirection(9); return p; },
       "CQimbaBarnAni::Play failed , direction 9 is not valid"},
      {[] { auto p = std::make_unique<CQimbaBarnAni>(); p->SetDirection(0); return p; },
       "CQimbaBarnAni::Play failed , direction 0 is not valid"},
      {[] { auto p = std::make_unique<CQimbaSliderAni>(); p->SetDirection(5); return p; },
       "CQimbaSliderAni::Play failed , direction 5 is not valid"},
      {[] { auto p = std::make_unique<CQimbaComeAni>(); p->SetDirection(9); return p; },
       "CQimbaComeAni::Play failed , direction 9 is not valid"},
      {[] { auto p = std::make_unique<CQimbaGoAni>(); p->SetDirection(9); return p; },
       "CQimbaGoAni::Play failed , direction 9 is not valid"},
  };
  anitest::Images img(16, 6, 6);
  ASSERT_TRUE(img.Ok());
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.pMessage);
    qtest::LogCapture log;
    std::unique_ptr<CQimbaWndAnimate> pAnimate = c.make();
    // ReStart passes because it does not look at the direction; a bad one only shows up when a
    // frame is drawn.
    EXPECT_TRUE(pAnimate->ReStart(img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
    int nDelay = -1;
    EXPECT_FALSE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 0, &nDelay));
    EXPECT_EQ(-1, nDelay);
    EXPECT_TRUE(log.Contains(c.pMessage));
    // The last frame needs no direction: it shows the to image and reports the delay, so an
    // animation with a bad direction still ends on the right picture.
    EXPECT_TRUE(pAnimate->Play(img.pMixed.get(), img.pFrom.get(), img.pTo.get(), 11, &nDelay));
    EXPECT_EQ(33, nDelay);
    EXPECT_EQ(anitest::Code(16, anitest::kTo, 5, 5), anitest::GetPixel(*img.pMixed, 5, 5));
  }
}

// Come refuses 6 and 8, the directions that start from the middle, and go refuses 5 and 7, those
// that end there; both store 2, right, instead. Other values are stored without a message even if
// they cannot be drawn, such as 9, which fails later in Play.
TEST(AnimateDirection, ComeAndGoStoreRightForTheOtherOnesMiddleDirections) {
  struct RefuseCase {
    bool bCome;
    int nDirection;
    int nStored;
    bool bMessage;
  };
  const RefuseCase cases[] = {
      {true, 6, 2, true},  {true, 8, 2, true},  {true, 5, 5, false}, {true, 7, 7, false}, {true, 9, 9, false},
      {false, 5, 2, true}, {false, 7, 2, true}, {false, 6, 6, false}, {false, 8, 8, false}, {false, 1, 1, false},
  };
  for (const RefuseCase& c : cases) {
    SCOPED_TRACE(std::string(c.bCome ? "come " : "go ") + std::to_string(c.nDirection));
    qtest::LogCapture log;
    int nStored;
    if (c.bCome) {
      CQimbaComeAni come;
      come.SetDirection(c.nDirection);
      nStored = come.GetDirection();
    } else {
      CQimbaGoAni go;
      go.SetDirection(c.nDirection);
      nStored = go.GetDirection();
    }
    EXPECT_EQ(c.nStored, nStored);
    // The text has to match the logged message letter for letter, "ivalid" included.
    const std::string strMessage =
        std::string(c.bCome ? "CQimbaComeAni" : "CQimbaGoAni") + "::SetDirection, direction is ivalid, use default right";
    // Comparing with bMessage checks both ways: the message must appear for a replaced direction
    // and must be absent for a stored one.
    EXPECT_EQ(c.bMessage, log.Contains(strMessage));
  }
}

// These two setters have no filter at all, so a value read back is no proof that Play can draw it.
TEST(AnimateDirection, SlideAndBarnStoreAnyValue) {
  CQimbaSliderAni slide;
  slide.SetDirection(42);
  EXPECT_EQ(42, slide.GetDirection());
  CQimbaBarnAni barn;
  barn.SetDirection(-1);
  EXPECT_EQ(-1, barn.GetDirection());
}

}  // namespace
