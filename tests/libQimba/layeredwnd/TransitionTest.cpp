// Transitions: Apply keeps the image before a change, Play shows each frame of
// the animations on the display, paced by the manual clock.
#include <memory>

#include "support/LayeredWndFixture.h"
#include "Qimba32Bitmap.h"
#include "QimbaWndAnimate.h"
#include "support/BreakCatcher.h"

namespace layeredwnd {
namespace {

using Colors = std::vector<COLORREF>;

// Fills the mixed image with one colour a frame and records what the display
// showed when each frame began and when the transition ended.
class CProbeAni : public CQimbaWndAnimate {
 public:
  // The name is what a failed Play puts into its log message.
  CProbeAni(LayeredWndTest* pTest, int nFrames) : m_pTest(pTest) {
    SetName(TEXT("probe"));
    SetFrameCount(nFrames);
  }
  // Samples one pixel of each image before any frame is drawn. The result can be switched to
  // failure through m_bRestartOk.
  BOOL ReStart(CQimbaGenericBitmap* pMixed, CQimbaGenericBitmap* pFrom, CQimbaGenericBitmap* pTo) override {
    ++m_nRestarts;
    m_crFrom = Pixel(pFrom, 6, 6);
    m_crTo = Pixel(pTo, 6, 6);
    m_crMixedStart = Pixel(pMixed, 6, 6);
    return m_bRestartOk;
  }
  BOOL Play(CQimbaGenericBitmap* pMixed, CQimbaGenericBitmap*, CQimbaGenericBitmap*, int nCurFrame,
            int* lpPlayTime) override {
    // The display is read before this frame is filled in, so each entry shows the frame before it,
    // and the first shows the state before the transition.
    m_seen.push_back(m_pTest->Screen(6, 6));
    m_frames.push_back(nCurFrame);
    // Frames 0, 1 and 2 give green 40, 80 and 120. The value fits a colour byte up to frame 5, at
    // 240, so longer runs need a smaller step.
    pMixed->FillColor(RGB(0, 40 * (nCurFrame + 1), 0), NULL);
    *lpPlayTime = 20;
    return TRUE;
  }
  void EndPlay() override {
    ++m_nEnds;
    // Adds the last frame's picture, so a run of n frames leaves n + 1 entries.
    m_seen.push_back(m_pTest->Screen(6, 6));
  }
  static COLORREF Pixel(CQimbaGenericBitmap* pBmp, int x, int y) {
    HDC hdc = CreateCompatibleDC(NULL);
    // The section is selected into a temporary DC and taken out again before the DC is deleted,
    // which leaves it free for the next DC.
    HGDIOBJ hOld = SelectObject(hdc, pBmp->GetData()->hBitmap);
    COLORREF cr = GetPixel(hdc, x, y);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return cr;
  }

  // Not owned; used to read the display through the fixture.
  LayeredWndTest* m_pTest;
  BOOL m_bRestartOk = TRUE;
  int m_nRestarts = 0, m_nEnds = 0;
  COLORREF m_crFrom = 0, m_crTo = 0, m_crMixedStart = 0;
  std::vector<int> m_frames;
  Colors m_seen;
};

COLORREF Stored(COLORREF cr) { return displaytest::as_stored(cr, 16); }

class TransitionTest : public LayeredWndTest {};

TEST_F(TransitionTest, EveryFrameReachesTheDisplayPacedByItsDelay) {
  // Apply has to come before the change, since it keeps the image the transition starts from.
  ASSERT_TRUE(m_pWnd->Apply(NULL));
  // Nothing is invalidated here, so Play itself has to compose the new image, and m_crTo shows
  // that it did.
  m_pA->m_crFill = RGB(255, 255, 0);
  CProbeAni ani(this, 3);
  CQimbaWndAnimate* anims[] = {&ani};
  const DWORD dwStart = GetTickCount();
  EXPECT_TRUE(m_pWnd->Play(anims, 1, FALSE));
  // Three frames of 20 ms each. The clock is manual, so the sum is exact.
  EXPECT_EQ(60u, GetTickCount() - dwStart);
  EXPECT_EQ(Stored(RGB(255, 0, 0)), ani.m_crFrom);
  EXPECT_EQ(Stored(RGB(255, 255, 0)), ani.m_crTo);
  // The mixed image starts out showing the old picture, not blank.
  EXPECT_EQ(Stored(RGB(255, 0, 0)), ani.m_crMixedStart);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), ani.m_frames);
  ASSERT_EQ(4u, ani.m_seen.size());
  EXPECT_EQ(Stored(RGB(0, 40, 0)), ani.m_seen[1]);
  EXPECT_EQ(Stored(RGB(0, 80, 0)), ani.m_seen[2]);
  EXPECT_EQ(Stored(RGB(0, 120, 0)), ani.m_seen[3]);
  EXPECT_EQ(1, ani.m_nEnds);
  // The last frame stays until the next paint.
  EXPECT_EQ(Stored(RGB(0, 120, 0)), Screen(6, 6));
  EXPECT_FALSE(m_pWnd->GetData()->m_bApplied);
  // The starting image is released after the run, while the mixed bitmap is kept.
  EXPECT_EQ(nullptr, m_pWnd->GetData()->m_pFromBitmap);
  EXPECT_NE(nullptr, m_pWnd->GetData()->m_pMixedBitmap);
}

TEST_F(TransitionTest, AGivenFromImageIsCopiedAndChecked) {
  std::unique_ptr<CQimbaGenericBitmap> pFrom(QimbaCreateBitmapObject(16));
  ASSERT_TRUE(pFrom->CreateDIB(40, 30));
  pFrom->FillColor(RGB(255, 255, 255), NULL);
  ASSERT_TRUE(m_pWnd->Apply(pFrom.get()));
  // The window must hold a copy, because the test still owns its own bitmap and deletes it at the
  // end.
  EXPECT_NE(pFrom.get(), m_pWnd->GetData()->m_pFromBitmap);
  CProbeAni ani(this, 1);
  CQimbaWndAnimate* anims[] = {&ani};
  EXPECT_TRUE(m_pWnd->Play(anims, 1, FALSE));
  EXPECT_EQ(Stored(RGB(255, 255, 255)), ani.m_crFrom);

  struct Case {
    int nBits, cx, cy;
    const char* pMessage;
  };
  // Each case differs from a fitting 16-bit, 40 x 30 image in a single property, so the message
  // shows which check refused it.
  const Case cases[] = {
      {32, 40, 30, "CQimbaRealWnd::Apply, the pFromBitmap's BitsPixel is not match screen's BitsPixel"},
      {16, 41, 30, "the size of pFromBitmap does not match the window rect size"},
      {16, 40, 29, "the size of pFromBitmap does not match the window rect size"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CQimbaGenericBitmap> pBad(QimbaCreateBitmapObject(c.nBits));
    ASSERT_TRUE(pBad->CreateDIB(c.cx, c.cy));
    // Drops what was logged before, so the message found belongs to this case.
    m_log.NewMessages();
    EXPECT_FALSE(m_pWnd->Apply(pBad.get())) << c.pMessage;
    EXPECT_TRUE(Contains(m_log.NewMessages(), c.pMessage)) << c.pMessage;
    EXPECT_FALSE(m_pWnd->GetData()->m_bApplied);
  }
}

TEST_F(TransitionTest, PlayWithoutApplyFailsAndDisabledAnimationsDrawNothing) {
  CProbeAni ani(this, 2);
  CQimbaWndAnimate* anims[] = {&ani};
  EXPECT_FALSE(m_pWnd->Play(anims, 1, FALSE));
  EXPECT_TRUE(Contains(m_log.NewMessages(), "CQimbaRealWnd::Play failed, please make sure the previous Apply return TRUE"));

  ASSERT_TRUE(m_pWnd->Apply(NULL));
  ani.SetEnable(FALSE);
  // A disabled animation is no error: Play succeeds without restarting it or creating the mixed
  // bitmap.
  EXPECT_TRUE(m_pWnd->Play(anims, 1, FALSE));
  EXPECT_EQ(0, ani.m_nRestarts);
  EXPECT_EQ(nullptr, m_pWnd->GetData()->m_pMixedBitmap);
  // The applied state is gone.
  ani.SetEnable(TRUE);
  // Play uses up the applied state even when nothing was drawn, so every further Play needs its
  // own Apply.
  EXPECT_FALSE(m_pWnd->Play(anims, 1, FALSE));
}

TEST_F(TransitionTest, AFailedRestartIsReportedByName) {
  ASSERT_TRUE(m_pWnd->Apply(NULL));
  CProbeAni ani(this, 2);
  ani.m_bRestartOk = FALSE;
  CQimbaWndAnimate* anims[] = {&ani};
  // A failed restart ends Play before the first frame and still clears the applied state.
  EXPECT_FALSE(m_pWnd->Play(anims, 1, TRUE));
  EXPECT_TRUE(Contains(m_log.NewMessages(), "In CQimbaRealWnd::Play, probe pAnimate->ReStart failed"));
  EXPECT_TRUE(ani.m_frames.empty());
  EXPECT_FALSE(m_pWnd->GetData()->m_bApplied);
}

TEST_F(TransitionTest, InputQueuedDuringTheTransitionIsDroppedAndAHeldPressCancelled) {
  m_pA->SetCapture();
  ASSERT_TRUE(m_pWnd->Apply(NULL));
  CProbeAni ani(this, 2);
  CQimbaWndAnimate* anims[] = {&ani};
  MSG msg = {m_pWnd->m_hWnd, WM_LBUTTONDOWN, 0, 0, GetTickCount(), {0, 0}};
  EXPECT_TRUE(m_pWnd->Play(anims, 1, TRUE));
  // The message gets a time taken after the transition, and a press with that time still counts as
  // input to be ignored.
  msg.time = GetTickCount();
  EXPECT_TRUE(CRealWnd::IsIgnoreMsg(&msg));
  // Cleared after Play, because the lost event is expected while the queue is drained afterwards.
  g_events.clear();
  Drain();
  EXPECT_EQ((std::vector<std::string>{"a:lost(0,0)"}), g_events);
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
}

TEST_F(TransitionTest, NullArgumentsFailTheChecks) {
  qtest::BreakCatcher breaks;
  CQimbaWndAnimate* anims[] = {NULL};
  EXPECT_FALSE(m_pWnd->Play(NULL, 1, FALSE));
  EXPECT_FALSE(m_pWnd->Play(anims, 0, FALSE));
  // Needed so that the null entry, and not a missing Apply, is what the last call fails on.
  ASSERT_TRUE(m_pWnd->Apply(NULL));
  EXPECT_FALSE(m_pWnd->Play(anims, 1, FALSE));
  // At least three failed checks, one or more for each bad call; the exact number is left open.
  EXPECT_LE(3, breaks.Count());
  EXPECT_FALSE(m_pWnd->GetData()->m_bApplied);
}

}  // namespace
}  // namespace layeredwnd
