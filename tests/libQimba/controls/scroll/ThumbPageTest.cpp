// The track and the draggable thumb of the scroll bar.
#include <memory>

#include "QimbaBgItem.h"
#include "QimbaBgItemCtrl.h"
#include "support/ScrollFixture.h"

namespace scrolltest {
namespace {

TEST_F(ScrollTest, TrackClicksBesideTheThumbStepAPage) {
  BuildVertical();
  Send(WM_LBUTTONDOWN, 32, 20);
  Send(WM_LBUTTONDOWN, 32, 6);
  // On the thumb's top edge the track counts the point as above it.
  Layer(u"page")->OnLButtonDown(0, POINT{32, 10});
  // The thumb itself, and outside the track: nothing from the track.
  Layer(u"page")->OnLButtonDown(0, POINT{32, 12});
  Layer(u"page")->OnLButtonDown(0, POINT{20, 20});
  EXPECT_EQ((Events{"PageDown vs@0", "PageUp vs@0"}), g_events);
}

TEST_F(ScrollTest, AHorizontalTrackStepsLeftAndRight) {
  Build(u"<l type='CQimbaScroll' name='hs' scroll-type='h'><l type='CQimbaScrPage' name='page'/>"
        u"<l type='CQimbaScrThumb' name='thumb'/></l>");
  Layer(u"page")->MoveLayer(0, 25, 40, 5, FALSE);
  Layer(u"thumb")->MoveLayer(10, 25, 5, 5, FALSE);
  m_pWnd->GetLayerCtrl()->ReBuildInputList();
  Send(WM_LBUTTONDOWN, 2, 27);
  Send(WM_LBUTTONDOWN, 30, 27);
  EXPECT_EQ((Events{"PageLeft hs@0", "PageRight hs@0"}), g_events);
}

TEST_F(ScrollTest, AJumpTrackPlacesTheThumbAtTheClick) {
  BuildVertical(u"", u"click='pos'");
  Send(WM_LBUTTONDOWN, 35, 20);
  // Only the thumb's top follows a vertical track.
  EXPECT_EQ((RECT{30, 20, 40, 25}), WindowRect(m_pThumb));
  EXPECT_EQ((Events{"VPos vs@0"}), g_events);
}

TEST_F(ScrollTest, AReadOnlyTrackOrThumbIgnoresPresses) {
  BuildVertical(u"", u"readonly='TRUE'", u"readonly='true'");
  Send(WM_LBUTTONDOWN, 32, 20);
  Send(WM_LBUTTONDOWN, 32, 12);
  Send(WM_MOUSEMOVE, 32, 18);
  Send(WM_LBUTTONUP, 32, 18);
  EXPECT_TRUE(g_events.empty());
  EXPECT_FALSE(m_pThumb->IsDragging());
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  EXPECT_EQ((RECT{30, 10, 40, 15}), WindowRect(m_pThumb));
}

TEST_F(ScrollTest, DraggingMovesAVerticalThumbOnlyVertically) {
  BuildVertical(u"", u"", u"style='t' drag.style='td'");
  Send(WM_LBUTTONDOWN, 32, 12);
  EXPECT_TRUE(m_pThumb->IsDragging());
  // The drag style shows, but its place does not move the thumb.
  EXPECT_EQ((RECT{30, 10, 40, 15}), WindowRect(m_pThumb));
  Paint();
  EXPECT_EQ(Stored(RGB(255, 255, 255)), Screen(32, 12));
  Send(WM_MOUSEMOVE, 38, 12);
  EXPECT_EQ((RECT{30, 10, 40, 15}), WindowRect(m_pThumb));
  EXPECT_TRUE(g_events.empty());
  qhost::advance_manual_clock(10);
  Send(WM_MOUSEMOVE, 30, 16);
  EXPECT_EQ((RECT{30, 14, 40, 19}), WindowRect(m_pThumb));
  Send(WM_LBUTTONUP, 30, 17);
  EXPECT_EQ((RECT{30, 15, 40, 20}), WindowRect(m_pThumb));
  EXPECT_EQ((Events{"VTrack vs@10", "VPos vs@10"}), g_events);
  EXPECT_FALSE(m_pThumb->IsDragging());
  EXPECT_EQ(nullptr, m_pWnd->GetCapture());
  Paint();
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(32, 16));
}

TEST_F(ScrollTest, ADragOfOneSecondReportsEveryHundredMilliseconds) {
  BuildVertical();
  m_pThumb->SetMoveLimits(0, 100, 0, 1000);
  Send(WM_LBUTTONDOWN, 32, 12);
  for (int i = 1; i <= 100; ++i) {
    qhost::advance_manual_clock(10);
    Send(WM_MOUSEMOVE, 32, 12 + i);
  }
  Send(WM_LBUTTONUP, 32, 112);
  Events expected;
  for (int t = 10; t <= 910; t += 100) expected.push_back("VTrack vs@" + std::to_string(t));
  expected.push_back("VPos vs@1000");
  EXPECT_EQ(expected, g_events);
  EXPECT_EQ(110, WindowRect(m_pThumb).top);
}

TEST_F(ScrollTest, AStandingThumbSendsNoTrackReport) {
  BuildVertical();
  Send(WM_LBUTTONDOWN, 32, 12);
  qhost::advance_manual_clock(200);
  Send(WM_MOUSEMOVE, 32, 14);
  qhost::advance_manual_clock(200);
  // Back and forth within the threshold: no move, no report.
  Send(WM_MOUSEMOVE, 39, 14);
  qhost::advance_manual_clock(200);
  Send(WM_MOUSEMOVE, 32, 14);
  EXPECT_EQ((Events{"VTrack vs@200"}), g_events);
}

TEST_F(ScrollTest, TheLimitsHoldTheThumb) {
  BuildVertical();
  m_pThumb->SetMoveLimits(-100, 100, 5, 20);
  Send(WM_LBUTTONDOWN, 32, 12);
  Send(WM_MOUSEMOVE, 32, 40);
  EXPECT_EQ(20, WindowRect(m_pThumb).top);
  Send(WM_MOUSEMOVE, 32, 0);
  EXPECT_EQ(5, WindowRect(m_pThumb).top);
  Send(WM_LBUTTONUP, 32, 0);
  // A jump is held the same way.
  m_pThumb->JumpTo(POINT{0, 29});
  EXPECT_EQ((RECT{30, 20, 40, 25}), WindowRect(m_pThumb));
}

TEST_F(ScrollTest, LosingTheCaptureEndsADragWithoutAReport) {
  BuildVertical(u"", u"", u"style='t' drag.style='td'");
  Send(WM_LBUTTONDOWN, 32, 12);
  Send(WM_MOUSEMOVE, 32, 16);
  g_events.clear();
  Layer(u"up")->SetCapture();
  EXPECT_FALSE(m_pThumb->IsDragging());
  Send(WM_LBUTTONUP, 32, 20);
  Layer(u"up")->ReleaseCapture();
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ((RECT{30, 14, 40, 19}), WindowRect(m_pThumb));
  Paint();
  EXPECT_EQ(Stored(RGB(0, 255, 0)), Screen(32, 16));
}

// Adds a background item with a bitmap of that size (0: none) to the thumb's style.
void AddItem(CQimbaLayer* pLayer, const WCHAR* pName, int cx, int cy) {
  CQimbaBgItem item;
  item.SetName(pName);
  std::unique_ptr<CQimbaGenericBitmap> pBmp(QimbaCreateBitmapObject(16));
  if (cx > 0) {
    ASSERT_TRUE(pBmp->CreateDIB(cx, cy));
    item.SetBitmapFromApp(pBmp.get());
  }
  pLayer->GetStyle()->GetBgItemCtrl()->AddTail(item);
}

TEST_F(ScrollTest, AThreePartThumbStretchesItsMiddle) {
  struct Case {
    const char16_t* pType;
    RECT rcThumb;
    int nFix2;  // width or height of "fix_2"; 0: no bitmap
    RECT rcVar;
  };
  const Case cases[] = {
      {u"v", {30, 0, 40, 50}, 6, {0, 4, 10, 44}},
      {u"h", {0, 0, 30, 5}, 6, {4, 0, 24, 5}},
      // Without a bitmap at one end, and for no scroll type, the item stays as it was.
      {u"v", {30, 0, 40, 50}, 0, {-65535, -65535, 65535, 65535}},
      {u"x", {30, 0, 40, 50}, 6, {-65535, -65535, 65535, 65535}},
  };
  for (const Case& c : cases) {
    Build((std::u16string(u"<l type='CQimbaScroll' name='sb' scroll-type='") + c.pType +
           u"'><l type='CQimbaScrThumb' name='thumb'/></l>")
              .c_str());
    CQimbaLayer* pThumb = Layer(u"thumb");
    pThumb->MoveLayer(&c.rcThumb, FALSE);
    AddItem(pThumb, u"fix_1", 4, 4);
    AddItem(pThumb, u"fix_2", c.nFix2, c.nFix2);
    AddItem(pThumb, u"var", 0, 0);
    Paint();
    RECT rc;
    pThumb->GetStyle()->GetBgItemCtrl()->GetByName(u"var")->GetDstRect(&rc);
    EXPECT_EQ(c.rcVar, rc) << qtest::U8(c.pType) << c.nFix2;
    m_pWnd->GetLayerCtrl()->DeleteLayer(m_pSink);
    m_pSink = NULL;
  }
}

}  // namespace
}  // namespace scrolltest
