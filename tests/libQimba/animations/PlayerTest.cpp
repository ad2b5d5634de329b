// The frame loop of a transition, on the manual clock: which animations play
// which frames, how long each frame lasts (its delay less the paint time), what
// reaches the device context, and how failures stop the loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AniTestSupport.h"
#include "QimbaAniPlayer.h"
#include "QimbaBarnAni.h"
#include "QimbaBlendAni.h"
#include "qhost/display.h"
#include "qhost/hostctl.h"
#include "support/BreakCatcher.h"
#include "support/LogCapture.h"

namespace {

// A target bitmap whose section is selected into a memory DC: what the player
// paints there can be read back pixel by pixel.
class PaintTarget {
 public:
  // GetHBitmap locks the bitmap, which the destructor undoes. If the bitmap can't be made, m_hdc
  // stays NULL and the destructor has nothing to release.
  PaintTarget(int nBitsPixel, int nWidth, int nHeight)
      : m_pBmp(anitest::MakeCoded(nBitsPixel, anitest::kMixed, nWidth, nHeight)) {
    if (!m_pBmp) return;
    m_hdc = CreateCompatibleDC(NULL);
    m_hOld = SelectObject(m_hdc, m_pBmp->GetHBitmap(NULL));
  }
  ~PaintTarget() {
    if (NULL == m_hdc) return;
    // The order matters: the old object goes back in before the DC is deleted, so that the section
    // is no longer selected, and the lock is released last.
    SelectObject(m_hdc, m_hOld);
    DeleteDC(m_hdc);
    m_pBmp->UnLock();
  }
  HDC Dc() const { return m_hdc; }
  CQimbaGenericBitmap& Bitmap() { return *m_pBmp; }

 private:
  std::unique_ptr<CQimbaGenericBitmap> m_pBmp;
  HDC m_hdc = NULL;
  HGDIOBJ m_hOld = NULL;
};

// Runs over the size of a, so b must be at least as large.
bool SamePixels(CQimbaGenericBitmap& a, CQimbaGenericBitmap& b) {
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      if (anitest::GetPixel(a, x, y) != anitest::GetPixel(b, x, y)) return false;
  return true;
}

// Paints like the player and records when, taking dwPaintCost milliseconds of
// the manual clock for it.
class RecordingPlayer : public CQimbaAniPlayer {
 public:
  // The base gets the target's DC here, once, so the target must outlive the player. A NULL target
  // gives a NULL DC, and then no comparison is recorded.
  RecordingPlayer(PaintTarget* pTarget, DWORD dwPaintCost)
      : CQimbaAniPlayer(pTarget ? pTarget->Dc() : NULL), m_pTarget(pTarget), m_dwPaintCost(dwPaintCost) {}
  std::vector<DWORD> m_paintTicks;
  std::vector<bool> m_paintedWhole;  // the DC held the whole mixed bitmap after the paint
  bool m_bFailPaint = false;

 protected:
  BOOL PaintFrame(CQimbaGenericBitmap* pMixedBitmap) override {
    // The tick is taken before the clock is advanced, so it marks the start of a paint, and a
    // paint that then fails is recorded too.
    m_paintTicks.push_back(GetTickCount());
    qhost::advance_manual_clock(m_dwPaintCost);
    if (m_bFailPaint) return FALSE;
    const BOOL bPainted = CQimbaAniPlayer::PaintFrame(pMixedBitmap);
    // Compares right after the real paint, while the mixed bitmap still holds this frame.
    if (m_pTarget) m_paintedWhole.push_back(SamePixels(m_pTarget->Bitmap(), *pMixedBitmap));
    return bPainted;
  }

 private:
  PaintTarget* m_pTarget;
  DWORD m_dwPaintCost;
};

// A blend that counts its end hook.
class CountingBlend : public CQimbaBlendAni {
 public:
  // Counts calls, so that a test can tell a transition that ended from one that was stopped.
  void EndPlay() override { ++m_nEndPlays; }
  int m_nEndPlays = 0;
};

class AniPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // On the manual clock time passes only by the paint cost and the player's own waits, so ticks
    // can be compared exactly. Each test starts at 1000 unless it sets another tick.
    qhost::use_manual_clock(true);
    qhost::set_manual_clock(1000);
  }
  // Gives the real clock back to the tests that run later in the same process.
  void TearDown() override { qhost::use_manual_clock(false); }
};

struct PacingCase {
  int nFrames;
  int nFrameLength;
  DWORD dwPaintCost;
  DWORD dwStart;
  DWORD dwFrameTime;  // from one paint to the next
};

TEST_F(AniPlayer, EachFrameLastsItsDelayOrItsPaintTimeWhicheverIsLonger) {
  const PacingCase cases[] = {
      {12, 33, 10, 1000, 33},  // sleeps 23 after each paint
      {12, 33, 40, 1000, 40},  // painting took longer: no sleep
      {5, 33, 33, 1000, 33},   // exactly as long: no sleep
      {3, 20, 0, 1000, 20},
      {1, 50, 5, 1000, 50},
      {4, 33, 10, 0xFFFFFFF0u, 33},  // the tick count wraps during the transition
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.nFrames) + " frames of " + std::to_string(c.nFrameLength) + " ms, paint " +
                 std::to_string(c.dwPaintCost));
    qhost::set_manual_clock(c.dwStart);
    anitest::Images img(32, 6, 4);
    ASSERT_TRUE(img.Ok());
    PaintTarget target(32, 6, 4);
    CountingBlend blend;
    blend.SetFrameCount(c.nFrames);
    blend.SetFrameLength(c.nFrameLength);
    CQimbaWndAnimate* animates[] = {&blend};
    RecordingPlayer player(&target, c.dwPaintCost);
    ASSERT_TRUE(player.Play(animates, 1, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));

    ASSERT_EQ((size_t)c.nFrames, player.m_paintTicks.size());
    // The sum is unsigned and wraps like the tick count: from 0xFFFFFFF0, 33 ms later is tick 17.
    for (int f = 0; f < c.nFrames; ++f) EXPECT_EQ(c.dwStart + f * c.dwFrameTime, player.m_paintTicks[f]) << f;
    const DWORD dwTotal = GetTickCount() - c.dwStart;
    // The last frame is held for its full time as well. 12 frames of 33 ms are painted at 1000 to
    // 1363, and Play returns at 1396.
    EXPECT_EQ(c.nFrames * c.dwFrameTime, dwTotal);
    // What was slept: all but the paint time.
    EXPECT_EQ(c.nFrames * (c.dwFrameTime - c.dwPaintCost), dwTotal - c.nFrames * c.dwPaintCost);
    // The end hook runs once for a transition, not once for each frame.
    EXPECT_EQ(1, blend.m_nEndPlays);
    for (bool bWhole : player.m_paintedWhole) EXPECT_TRUE(bWhole);
    EXPECT_TRUE(SamePixels(target.Bitmap(), *img.pTo));
  }
}

TEST_F(AniPlayer, TheLongestAnimationSetsTheFramesAndTheFirstToPlayTheDelay) {
  struct MixCase {
    bool bBlendFirst;
    bool bBlendEnabled;
    std::vector<DWORD> ticks;
  };
  // In the first case frames 0 to 2 last the blend's 50 ms; the blend then has no frames left, so
  // frame 3 takes the barn's 20 ms and is followed at 1170. Five paints in each case show that the
  // larger frame count rules.
  const MixCase cases[] = {
      {true, true, {1000, 1050, 1100, 1150, 1170}},  // blend (3 frames, 50 ms) plays first while it has frames
      {false, true, {1000, 1020, 1040, 1060, 1080}},  // barn (5 frames, 20 ms) plays first in every frame
      {true, false, {1000, 1020, 1040, 1060, 1080}},  // a disabled animation plays nothing
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(std::string(c.bBlendFirst ? "blend first" : "barn first") + (c.bBlendEnabled ? "" : ", disabled"));
    qhost::set_manual_clock(1000);
    anitest::Images img(16, 8, 4);
    ASSERT_TRUE(img.Ok());
    CountingBlend blend;
    blend.SetFrameCount(3);
    blend.SetFrameLength(50);
    blend.SetEnable(c.bBlendEnabled);
    const RECT rcLeft = {0, 0, 4, 4};
    // The two rectangles split the bitmap without overlap, so the outcome of each animation can be
    // read from a pixel of its own.
    blend.SetRect(&rcLeft);
    CQimbaBarnAni barn;
    barn.SetFrameCount(5);
    barn.SetFrameLength(20);
    const RECT rcRight = {4, 0, 8, 4};
    barn.SetRect(&rcRight);
    CQimbaWndAnimate* animates[2];
    animates[c.bBlendFirst ? 0 : 1] = &blend;
    animates[c.bBlendFirst ? 1 : 0] = &barn;
    PaintTarget target(16, 8, 4);
    RecordingPlayer painter(&target, 0);
    ASSERT_TRUE(painter.Play(animates, 2, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
    EXPECT_EQ(c.ticks, painter.m_paintTicks);
    EXPECT_EQ(c.bBlendEnabled ? 1 : 0, blend.m_nEndPlays);
    // The blend's half ends as the to image, or, disabled, stays the from image.
    EXPECT_EQ(anitest::Code(16, c.bBlendEnabled ? anitest::kTo : anitest::kFrom, 1, 1),
              anitest::GetPixel(target.Bitmap(), 1, 1));
    EXPECT_EQ(anitest::Code(16, anitest::kTo, 6, 1), anitest::GetPixel(target.Bitmap(), 6, 1));
  }
}

// Playing nothing counts as success, and the call leaves no trace: no paint, no end hook, no time
// spent, and not even the from image copied into the mixed bitmap.
TEST_F(AniPlayer, NothingEnabledShowsNothing) {
  anitest::Images img(32, 4, 4);
  ASSERT_TRUE(img.Ok());
  CountingBlend blend;
  blend.SetEnable(FALSE);
  CQimbaWndAnimate* animates[] = {&blend};
  RecordingPlayer player(NULL, 0);
  EXPECT_TRUE(player.Play(animates, 1, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_TRUE(player.m_paintTicks.empty());
  EXPECT_EQ(0, blend.m_nEndPlays);
  EXPECT_EQ(1000u, GetTickCount());
  EXPECT_EQ(anitest::Code(32, anitest::kMixed, 0, 0), anitest::GetPixel(*img.pMixed, 0, 0));
}

TEST_F(AniPlayer, FailuresStopTheTransitionWithTheOwnersMessages) {
  struct FailCase {
    const char* pWhat;
    const char* pMessage;
    size_t nPaints;
  };
  // The messages join the owner's name with the name of the animation that failed, \"in\" for the
  // blend and \"out\" for the barn. Only the paint case gets as far as a paint.
  const FailCase cases[] = {
      {"restart", "In CQimbaRealWnd::Play, in pAnimate->ReStart failed", 0},
      {"play", "CQimbaRealWnd::Play, out pAnimate->Play failed", 0},
      {"paint", "CQimbaRealWnd::Play failed, PaintWnd failed", 1},
      {"size", "In CQimbaRealWnd::Play, the size of pFromBitmap is not equal pWndBitmap", 0},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.pWhat);
    qtest::LogCapture log;
    const std::string strWhat = c.pWhat;
    anitest::Images img(16, 4, 4);
    ASSERT_TRUE(img.Ok());
    // One row shorter than the other images, for the case of unequal sizes.
    auto pSmall = anitest::MakeBitmap(16, 4, 3);
    CountingBlend blend;
    blend.SetName(u"in");
    const RECT rcOutside = {10, 10, 20, 20};
    // This rectangle shares no pixel with the 4 x 4 bitmap, so ReStart has nothing to work on.
    if ("restart" == strWhat) blend.SetRect(&rcOutside);
    CQimbaBarnAni barn;
    barn.SetName(u"out");
    // Barn directions end at 8. The expected message shows that 9 passes ReStart and is refused by
    // Play, before anything is painted.
    if ("play" == strWhat) barn.SetDirection(9);
    CQimbaWndAnimate* animates[] = {&blend, &barn};
    RecordingPlayer player(NULL, 0);
    player.SetOwnerName(u"CQimbaRealWnd");
    player.m_bFailPaint = "paint" == strWhat;
    CQimbaGenericBitmap* pMixed = "size" == strWhat ? pSmall.get() : img.pMixed.get();
    EXPECT_FALSE(player.Play(animates, 2, pMixed, img.pFrom.get(), img.pTo.get()));
    EXPECT_TRUE(log.Contains(c.pMessage));
    EXPECT_EQ(c.nPaints, player.m_paintTicks.size());
    EXPECT_EQ(0, blend.m_nEndPlays);
  }
}

TEST_F(AniPlayer, MissingArgumentsAreFailedChecks) {
  anitest::Images img(16, 4, 4);
  ASSERT_TRUE(img.Ok());
  CQimbaBlendAni blend;
  // The NULL entry counts only when 2 is passed; the calls with a count of 1 see a valid list and
  // fail for another reason.
  CQimbaWndAnimate* animates[] = {&blend, NULL};
  CQimbaAniPlayer player;
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(player.Play(NULL, 1, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_FALSE(player.Play(animates, 0, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_FALSE(player.Play(animates, 2, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  EXPECT_FALSE(player.Play(animates, 1, NULL, img.pFrom.get(), img.pTo.get()));
  EXPECT_EQ(4, breaks.Count());
  // The clock has not moved, so no call got as far as showing a frame.
  EXPECT_EQ(1000u, GetTickCount());
}

TEST_F(AniPlayer, WithoutADcTheFramesGoToTheDisplay) {
  // The variables must be set before the reset, because the display asked for next is made from
  // them: 8 x 4 pixels at 16 bits.
  setenv("QIMBA_DISPLAY", "memory", 1);
  setenv("QIMBA_DISPLAY_SIZE", "8x4x16", 1);
  qhost::reset_current_display();
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  ASSERT_NE(nullptr, pDisplay);

  anitest::Images img(16, 8, 4);
  ASSERT_TRUE(img.Ok());
  CQimbaBarnAni barn;
  barn.SetFrameCount(4);
  CQimbaWndAnimate* animates[] = {&barn};
  CQimbaAniPlayer player;
  EXPECT_TRUE(player.Play(animates, 1, img.pMixed.get(), img.pFrom.get(), img.pTo.get()));
  // The frame length was not set, so the default of 33 ms applies: 1000 + 4 * 33 = 1132.
  EXPECT_EQ(1000u + 4 * 33, GetTickCount());
  for (int y = 0; y < 4; ++y) {
    // The stride counts bytes, so the row is found on the byte pointer before the cast to 16-bit
    // pixels.
    const WORD* pRow = reinterpret_cast<const WORD*>(pDisplay->pixels() + y * pDisplay->stride());
    for (int x = 0; x < 8; ++x) EXPECT_EQ(anitest::Code(16, anitest::kTo, x, y), pRow[x]) << x << "," << y;
  }
  // Drops the memory display so that later tests don't go on using it.
  qhost::reset_current_display();
  unsetenv("QIMBA_DISPLAY");
  unsetenv("QIMBA_DISPLAY_SIZE");
}

}  // namespace
