// Positions, coordinate conversions and flags, and the style's forwarding.
#include "support/LayerFixture.h"
#include "QimbaStyleData.h"
#include "support/BreakCatcher.h"

namespace layertest {
namespace {

// Builds a dialog with a parent and a child layer below it. The parent lies at 100,50 to 300,250
// in window coordinates; the child is placed relative to it at 10,20 to 40,60, which makes 110,70
// to 140,110 in the window. Most expected numbers below derive from these two rectangles.
class PositionTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    m_pDlg = m_host.NewDlg();
    m_pParent = m_host.New(m_pDlg);
    m_pChild = m_host.New(m_pParent);
    Place(m_pParent, RECT{100, 50, 300, 250}, LAYER_POS_WINDOW);
    Place(m_pChild, RECT{10, 20, 40, 60}, LAYER_POS_PARENT);
    // Building the tree may already have caused rebuilds and invalidations; the tests count from
    // zero.
    m_host.ResetCounts();
  }
  // Writes the style data directly, past the setters, so nothing is invalidated, rebuilt or
  // checked. That also lets a test store an invalid position way.
  static void Place(CQimbaLayer* pLayer, RECT rc, int posWay) {
    pLayer->GetStyle()->GetData()->m_rcPosition = rc;
    pLayer->GetStyle()->GetData()->m_posWay = posWay;
  }
  static RECT Window(const CQimbaLayer* pLayer) {
    // Values no test expects from a real layer, so a call that leaves the rectangle untouched can
    // be recognized.
    RECT rc = {-1, -1, -1, -1};
    pLayer->GetWindowRect(&rc);
    return rc;
  }
  CQimbaLayer* m_pDlg = NULL;
  CQimbaLayer* m_pParent = NULL;
  CQimbaLayer* m_pChild = NULL;
};

TEST_F(PositionTest, WindowRectanglesFollowThePositionWays) {
  EXPECT_TRUE(SameRect(RECT{100, 50, 300, 250}, Window(m_pParent)));
  EXPECT_TRUE(SameRect(RECT{110, 70, 140, 110}, Window(m_pChild)));
  CQimbaLayer* pGrandChild = m_host.New(m_pChild);
  // Offsets add up through the ancestors: the child starts at 110,70 in the window, so 1,1 becomes
  // 111,71.
  Place(pGrandChild, RECT{1, 1, 2, 2}, LAYER_POS_PARENT);
  EXPECT_TRUE(SameRect(RECT{111, 71, 112, 72}, Window(pGrandChild)));
  // Relative without a parent is the rectangle itself.
  CQimbaLayer loose;
  Place(&loose, RECT{7, 8, 9, 10}, LAYER_POS_PARENT);
  EXPECT_TRUE(SameRect(RECT{7, 8, 9, 10}, Window(&loose)));

  RECT rc;
  // Client coordinates start at the layer's own corner, leaving just the size: 40 - 10 = 30 by 60
  // - 20 = 40.
  m_pChild->GetClientRect(&rc);
  EXPECT_TRUE(SameRect(RECT{0, 0, 30, 40}, rc));
}

TEST_F(PositionTest, AnInvalidPositionWayLeavesTheRectangleAlone) {
  // 2 is neither of the two position ways. Reading must leave the caller's rectangle as it was,
  // and moving must leave the stored one.
  Place(m_pChild, RECT{1, 2, 3, 4}, 2);
  EXPECT_TRUE(SameRect(RECT{-1, -1, -1, -1}, Window(m_pChild)));
  EXPECT_EQ("CQimbaLayer::GetWindowRect, posWay is invalid", m_log.NewMessages().back());
  m_pChild->MoveLayer(0, 0, 5, 5, TRUE);
  EXPECT_EQ("CQimbaLayer::MoveLayer, posWay is invalid", m_log.NewMessages().back());
  EXPECT_TRUE(SameRect(RECT{1, 2, 3, 4}, m_pChild->GetStyle()->GetData()->m_rcPosition));
}

TEST_F(PositionTest, ConvertsBetweenClientAndWindowCoordinates) {
  // The child's window corner 110,70 is added on the way out and subtracted on the way back, for a
  // rectangle at both of its corners: 1,2,11,22 becomes 111,72,121,92.
  RECT rc = {1, 2, 11, 22};
  m_pChild->ClientToWindow(&rc);
  EXPECT_TRUE(SameRect(RECT{111, 72, 121, 92}, rc));
  m_pChild->WindowToClient(&rc);
  EXPECT_TRUE(SameRect(RECT{1, 2, 11, 22}, rc));
  POINT pt = {5, 6};
  m_pChild->ClientToWindow(&pt);
  EXPECT_EQ(115, pt.x);
  EXPECT_EQ(76, pt.y);
  m_pChild->WindowToClient(&pt);
  EXPECT_EQ(5, pt.x);
  EXPECT_EQ(6, pt.y);
}

TEST_F(PositionTest, SetLayerPositionInvalidatesOldAndNewAndRebuildsInput) {
  RECT rc = {0, 0, 10, 10};
  m_pChild->SetLayerPosition(&rc, LAYER_POS_WINDOW, TRUE);
  EXPECT_TRUE(SameRect(rc, Window(m_pChild)));
  // The old place is invalidated first, then the new one, so that both what was uncovered and what
  // is now covered get painted.
  ASSERT_EQ(2u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(RECT{110, 70, 140, 110}, m_host.m_invalid[0]));
  EXPECT_TRUE(SameRect(rc, m_host.m_invalid[1]));
  EXPECT_EQ(1, m_host.m_nInputRebuilds);
  // Moving a layer does not change the drawing order, so the draw list stays as it is.
  EXPECT_EQ(0, m_host.m_nDrawRebuilds);

  // Relative to the parent at 100,50 this is 105,55 to 115,65 in the window. With FALSE as the
  // last argument no invalidation is added to the earlier two.
  RECT rcRel = {5, 5, 15, 15};
  m_pChild->SetLayerPosition(&rcRel, LAYER_POS_PARENT, FALSE);
  EXPECT_TRUE(SameRect(RECT{105, 55, 115, 65}, Window(m_pChild)));
  EXPECT_EQ(2u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(rcRel, m_pChild->GetStyle()->GetData()->m_rcPosition));
}

TEST_F(PositionTest, AnUnchangedWindowRectangleChangesNothingEvenAcrossWays) {
  // Given in window coordinates, this is where the child already is. The comparison is made on
  // window rectangles, so the call stops early, and even the requested change from parent to
  // window coordinates is not stored.
  RECT rcSame = {110, 70, 140, 110};
  m_pChild->SetLayerPosition(&rcSame, LAYER_POS_WINDOW, TRUE);
  EXPECT_EQ(LAYER_POS_PARENT, m_pChild->GetStyle()->GetData()->m_posWay);
  EXPECT_TRUE(SameRect(RECT{10, 20, 40, 60}, m_pChild->GetStyle()->GetData()->m_rcPosition));
  EXPECT_TRUE(m_host.m_invalid.empty());
  EXPECT_EQ(0, m_host.m_nInputRebuilds);

  m_pChild->SetLayerPosition(&rcSame, 2, TRUE);
  EXPECT_EQ("CQimbaLayer::SetLayerPosition, posWay is invalid", m_log.NewMessages().back());
  EXPECT_EQ(LAYER_POS_PARENT, m_pChild->GetStyle()->GetData()->m_posWay);
}

TEST_F(PositionTest, MoveLayerTakesWindowCoordinatesAndKeepsTheWay) {
  // The arguments are left, top, width and height in the window. Stored relative to the parent,
  // that is 150 - 100 = 50 and 60 - 50 = 10, with right 50 + 20 = 70 and bottom 10 + 30 = 40.
  m_pChild->MoveLayer(150, 60, 20, 30, FALSE);
  EXPECT_EQ(LAYER_POS_PARENT, m_pChild->GetStyle()->GetData()->m_posWay);
  EXPECT_TRUE(SameRect(RECT{50, 10, 70, 40}, m_pChild->GetStyle()->GetData()->m_rcPosition));
  EXPECT_TRUE(SameRect(RECT{150, 60, 170, 90}, Window(m_pChild)));
  RECT rc = {0, 0, 1, 2};
  m_pParent->MoveLayer(&rc, TRUE);
  EXPECT_TRUE(SameRect(rc, Window(m_pParent)));
}

// Bit 1 ignores the given width and height, bit 2 the given left and top. With flag 1 the old size
// of 30 by 40 is put at 1,2, which gives 31,42; with flag 2 the new size of 3 by 4 is put at
// 110,70, which gives 113,74.
TEST_F(PositionTest, SetLayerPosKeepsSizeOrPositionByFlag) {
  struct Case {
    UINT nFlags;
    RECT rcExpected;
  };
  const Case cases[] = {
      {0, {1, 2, 4, 6}},
      {1, {1, 2, 31, 42}},      // keeps the size
      {2, {110, 70, 113, 74}},  // keeps the position
      {3, {110, 70, 140, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nFlags);
    // Every case starts from the same place, since the one before has moved the child.
    Place(m_pChild, RECT{10, 20, 40, 60}, LAYER_POS_PARENT);
    m_pChild->SetLayerPos(1, 2, 3, 4, c.nFlags);
    EXPECT_TRUE(SameRect(c.rcExpected, Window(m_pChild)));
  }
}

TEST_F(PositionTest, TheStyleForwardsItsPositionToTheLayer) {
  RECT rc = {0, 0, 3, 3};
  m_pChild->GetStyle()->SetPosition(&rc, LAYER_POS_WINDOW);
  EXPECT_TRUE(SameRect(rc, Window(m_pChild)));
  // The style's call has no redraw argument; it always asks the layer to invalidate the old and
  // the new rectangle.
  EXPECT_EQ(2u, m_host.m_invalid.size());
  EXPECT_EQ(1, m_host.m_nInputRebuilds);
}

TEST_F(PositionTest, ShowLayerChangesTheOwnFlagAndRecordsTheCommonOne) {
  // The child's own flag is still TRUE here; it counts as invisible because visibility is asked of
  // all ancestors as well.
  m_pParent->ShowLayer(FALSE, FALSE);
  EXPECT_FALSE(m_pChild->IsLayerVisible());
  EXPECT_EQ(1, m_host.m_nDrawRebuilds);
  EXPECT_EQ(1, m_host.m_nInputRebuilds);
  ASSERT_EQ(1u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(RECT{100, 50, 300, 250}, m_host.m_invalid[0]));

  // Hidden through its parent, the child's own flag still changes.
  m_pChild->ShowLayer(FALSE, FALSE);
  EXPECT_FALSE(m_pChild->GetStyle()->GetData()->m_bVisible);
  EXPECT_EQ(2, m_host.m_nDrawRebuilds);

  // The same value again does nothing; any non-zero value is TRUE.
  m_pChild->ShowLayer(FALSE, FALSE);
  // 7 is stored as TRUE, which makes the following TRUE an unchanged value. Of these three calls
  // just this one rebuilds, taking the count from 2 to 3.
  m_pParent->ShowLayer(7, FALSE);
  m_pParent->ShowLayer(TRUE, FALSE);
  EXPECT_EQ(3, m_host.m_nDrawRebuilds);
  EXPECT_FALSE(m_pChild->IsLayerVisible());

  // TRUE as the second argument records the value in the common style as well. That happens even
  // though the layer's own flag does not change and nothing is rebuilt.
  m_pChild->ShowLayer(FALSE, TRUE);
  EXPECT_EQ(3, m_host.m_nDrawRebuilds);
  EXPECT_FALSE(m_pChild->GetCommonStyle()->IsVisible());
  EXPECT_TRUE(m_pChild->GetCommonStyle()->IsVisibleSpecified());
  m_pChild->ShowLayer(TRUE, FALSE);
  EXPECT_TRUE(m_pChild->IsLayerVisible());
}

TEST_F(PositionTest, DisablingTheCaptureHolderReleasesIt) {
  m_pChild->SetCapture();
  // Disabling an ancestor makes the child count as disabled but does not take its capture away;
  // that takes disabling the holder itself, as below.
  m_pParent->EnableLayer(FALSE, FALSE);
  EXPECT_EQ(m_pChild, m_host.m_pCapture);
  EXPECT_FALSE(m_pChild->IsLayerEnabled());
  m_pChild->EnableLayer(FALSE, TRUE);
  EXPECT_EQ(nullptr, m_host.m_pCapture);
  EXPECT_FALSE(m_pChild->GetCommonStyle()->IsEnabled());
  EXPECT_TRUE(m_pChild->GetCommonStyle()->IsEnabledSpecified());
  m_pParent->EnableLayer(TRUE, FALSE);
  // Both flags are needed again: with the child's own flag still FALSE, enabling the parent would
  // not be enough.
  m_pChild->EnableLayer(TRUE, FALSE);
  EXPECT_TRUE(m_pChild->IsLayerEnabled());
}

TEST_F(PositionTest, ContainersNeitherDrawNorTakeInputAndInvalidateTheirChildren) {
  m_pParent->SetLayerContainer(TRUE);
  EXPECT_TRUE(m_pParent->IsLayerContainer());
  EXPECT_TRUE(m_pParent->IsLayerNoDraw());
  EXPECT_TRUE(m_pParent->IsLayerNoInput());
  EXPECT_EQ(1, m_host.m_nDrawRebuilds);
  EXPECT_EQ(1, m_host.m_nInputRebuilds);
  // The container's invalidation is its child's rectangle.
  ASSERT_EQ(1u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(RECT{110, 70, 140, 110}, m_host.m_invalid[0]));
  m_host.ResetCounts();
  RECT rc = {1, 1, 2, 2};
  // An explicit rectangle is passed on unchanged, instead of being replaced by the children's
  // rectangles.
  m_pParent->InvalidateLayer(&rc);
  ASSERT_EQ(1u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(rc, m_host.m_invalid[0]));
}

TEST_F(PositionTest, NoDrawAndNoInputRebuildOneListEach) {
  // Each flag rebuilds the list it concerns and leaves the other alone, and neither invalidates
  // anything.
  m_pChild->SetLayerNoDraw(TRUE);
  EXPECT_TRUE(m_pChild->IsLayerNoDraw());
  EXPECT_FALSE(m_pChild->IsLayerNoInput());
  EXPECT_EQ(1, m_host.m_nDrawRebuilds);
  EXPECT_EQ(0, m_host.m_nInputRebuilds);
  m_pChild->SetLayerNoInput(TRUE);
  EXPECT_TRUE(m_pChild->IsLayerNoInput());
  EXPECT_EQ(1, m_host.m_nDrawRebuilds);
  EXPECT_EQ(1, m_host.m_nInputRebuilds);
  EXPECT_TRUE(m_host.m_invalid.empty());

  // Turning redraw off works through the no-draw flag. Turning it on clears that flag and
  // invalidates once, so changes made in between get painted.
  m_pParent->SetReDraw(FALSE);
  EXPECT_TRUE(m_pParent->IsLayerNoDraw());
  EXPECT_TRUE(m_host.m_invalid.empty());
  m_pParent->SetReDraw(TRUE);
  EXPECT_FALSE(m_pParent->IsLayerNoDraw());
  EXPECT_EQ(1u, m_host.m_invalid.size());
}

TEST_F(PositionTest, TheStyleForwardsItsFlagsAndQueries) {
  CQimbaStyle* pStyle = m_pChild->GetStyle();
  m_pParent->ShowLayer(FALSE, FALSE);
  // The style answers for the layer, ancestors included.
  EXPECT_FALSE(pStyle->IsVisible());
  pStyle->SetVisible(FALSE);
  EXPECT_FALSE(pStyle->GetData()->m_bVisible);
  // The style's setter changes the layer's own flag without recording it as a common style value.
  EXPECT_FALSE(m_pChild->GetCommonStyle()->IsVisibleSpecified());
  pStyle->SetContainer(TRUE);
  EXPECT_TRUE(pStyle->IsNoDraw());
  EXPECT_TRUE(pStyle->IsNoInput());
  pStyle->SetEnabled(FALSE);
  EXPECT_FALSE(m_pChild->IsLayerEnabled());
  // One rebuild each for hiding the parent, hiding the child, making it a container and disabling
  // it.
  EXPECT_EQ(4, m_host.m_nDrawRebuilds);
}

// A layer that belongs to no layer control has nobody to tell about a rebuild. The setter breaks
// on that precondition and returns before changing the flag.
TEST(LayerFlags, SettersNeedALayerControl) {
  CQimbaLayer layer;
  qtest::BreakCatcher breaks;
  layer.ShowLayer(FALSE, FALSE);
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(layer.GetStyle()->GetData()->m_bVisible);
}

}  // namespace
}  // namespace layertest
