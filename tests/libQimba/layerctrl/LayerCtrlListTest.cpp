/*
 * Checks the orders in which the control hands out its layers: the draw list, the input list of
 * the top dialog, and the list of layers one paint needs. The list tests build a small tree,
 * change flags or delete a dialog, and compare the names met on a walk with a literal string. The
 * painting tests go through Draw, which rebuilds the need-draw list and calls OnDraw on its
 * layers, so g_draws shows both the order and the rectangles. Layers created later lie above
 * earlier ones, and the expected strings rest on that.
 */
#include "LayerCtrlFixture.h"
#include "QimbaBgColorCtrl.h"

namespace ctrltest {

TEST_F(LayerCtrlTest, TheDrawListIsPreOrderAndWalksBothWays) {
  CQimbaLayer* pD1 = NewDlg(TEXT("d1"));
  CQimbaLayer* pA = New(pD1, TEXT("a"));
  New(pA, TEXT("a1"));
  New(pD1, TEXT("b"));
  CQimbaLayer* pD2 = NewDlg(TEXT("d2"));
  New(pD2, TEXT("c"));
  // A parent stands before its children and brothers stand in creation order, so a1 comes between
  // a and b.
  EXPECT_EQ("__root_of_body__/d1/a/a1/b/d2/c", DrawList());
  EXPECT_EQ("c/d2/b/a1/a/d1/__root_of_body__", DrawListBack());
  // A hidden layer keeps its place.
  pA->ShowLayer(FALSE, FALSE);
  EXPECT_EQ("__root_of_body__/d1/a/a1/b/d2/c", DrawList());
  // Deleting the dialog takes its child c out of the list as well.
  m_ctrl.DeleteLayer(pD2);
  EXPECT_EQ("__root_of_body__/d1/a/a1/b", DrawList());
}

TEST_F(LayerCtrlTest, OnlyTheTopDialogIsInTheInputListTopmostFirst) {
  CQimbaLayer* pD1 = NewDlg(TEXT("d1"));
  New(pD1, TEXT("x"));
  CQimbaLayer* pD2 = NewDlg(TEXT("d2"));
  CQimbaLayer* pA = New(pD2, TEXT("a"));
  New(pA, TEXT("a1"));
  New(pD2, TEXT("b"));
  // This is the pre-order d2/a/a1/b read backwards, so a child is asked before its parent. d1 is
  // missing because d2 was appended after it and is the top dialog.
  EXPECT_EQ("b/a1/a/d2", InputList());
  m_ctrl.DeleteLayer(pD2);
  EXPECT_EQ("x/d1", InputList());
}

TEST_F(LayerCtrlTest, TheInputListLeavesOutLayersThatTakeNoInput) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  CQimbaLayer* pHidden = New(pDlg, TEXT("hidden"));
  New(pHidden, TEXT("h1"));
  CQimbaLayer* pOff = New(pDlg, TEXT("off"));
  New(pOff, TEXT("o1"));
  CQimbaLayer* pBox = New(pDlg, TEXT("box"));
  New(pBox, TEXT("k1"));
  CQimbaLayer* pDeaf = New(pDlg, TEXT("deaf"));
  New(pDeaf, TEXT("d1"));
  CQimbaLayer* pOffBox = New(pDlg, TEXT("offbox"));
  New(pOffBox, TEXT("ob1"));
  pHidden->ShowLayer(FALSE, FALSE);
  pOff->EnableLayer(FALSE, FALSE);
  pBox->SetLayerContainer(TRUE);
  pDeaf->SetLayerNoInput(TRUE);
  pOffBox->SetLayerContainer(TRUE);
  pOffBox->EnableLayer(FALSE, FALSE);
  // A visible, enabled container is passed through; a layer without input
  // that is no container hides its subtree, as does a disabled container.
  EXPECT_EQ("k1/dlg", InputList());
  // Enabling offbox lets its child in again, at the front since it is the last child; offbox
  // itself stays out as a container.
  pOffBox->EnableLayer(TRUE, FALSE);
  EXPECT_EQ("ob1/k1/dlg", InputList());
}

class NeedDrawTest : public LayerCtrlTest {
 protected:
  void SetUp() override {
    LayerCtrlTest::SetUp();
    m_pDlg = NewDlg(TEXT("dlg"));
    m_pDlg->MoveLayer(0, 0, 100, 100, FALSE);
    // A container is not painted itself, so the dialog adds no name to the need-draw list and
    // cannot cover anything.
    m_pDlg->SetLayerContainer(TRUE);
  }
  void Draw(int l, int t, int r, int b) {
    // Without the clearing, a second Draw in one test would be compared with the records of both.
    g_draws.clear();
    m_ctrl.Draw(&m_bmp, RECT{l, t, r, b});
  }
  // A new layer counts as opaque, so a test that needs one to let lower layers show must set this.
  static void MakeTransparent(CQimbaLayer* pLayer) { pLayer->GetStyle()->GetBgColorCtrl()->SetTransparent(TRUE); }
  CQimbaLayer* m_pDlg = NULL;
};

TEST_F(NeedDrawTest, AnOpaqueTopLayerCoveringTheRectangleIsDrawnAlone) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  NewAt(m_pDlg, TEXT("mid"), 10, 10, 50, 50);
  NewAt(m_pDlg, TEXT("top"), 0, 0, 60, 60);
  // The rectangle 5..55 lies inside top, which spans 0..60, so the pass from the top down ends
  // there and never reaches mid or low.
  Draw(5, 5, 55, 55);
  EXPECT_EQ("top", Drawn());
  EXPECT_EQ("top", NeedDrawList());
  ASSERT_EQ(1u, g_draws.size());
  EXPECT_TRUE(SameRect(RECT{5, 5, 55, 55}, g_draws[0].rcDraw));
}

TEST_F(NeedDrawTest, LayersAreDrawnInPaintingOrderWithTheirIntersections) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  NewAt(m_pDlg, TEXT("left"), 0, 0, 30, 100);
  CQimbaLayer* pOut = NewAt(m_pDlg, TEXT("out"), 200, 200, 10, 10);
  NewAt(m_pDlg, TEXT("right"), 70, 0, 30, 100);
  Draw(20, 10, 80, 20);
  // The middle is not covered by left and right, so low is drawn beneath.
  EXPECT_EQ("low/left/right", Drawn());
  ASSERT_EQ(3u, g_draws.size());
  // A layer gets the requested rectangle cut to its own bounds. left ends at x 30, so 20..80
  // becomes 20..30; right begins at 70, so it becomes 70..80. out lies at 200 and gets no call.
  EXPECT_TRUE(SameRect(RECT{20, 10, 80, 20}, g_draws[0].rcDraw));
  EXPECT_TRUE(SameRect(RECT{20, 10, 30, 20}, g_draws[1].rcDraw));
  EXPECT_TRUE(SameRect(RECT{70, 10, 80, 20}, g_draws[2].rcDraw));
  (void)pOut;
}

TEST_F(NeedDrawTest, LayersJointlyCoveringTheRectangleStopThePass) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  NewAt(m_pDlg, TEXT("left"), 0, 0, 50, 100);
  NewAt(m_pDlg, TEXT("right"), 50, 0, 50, 100);
  // Neither half covers 0..100 alone, so the covered area has to be added up over several layers
  // before low can be left out.
  Draw(0, 0, 100, 100);
  EXPECT_EQ("left/right", Drawn());
}

TEST_F(NeedDrawTest, ALayerBehindCoveredPartsIsSkipped) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  NewAt(m_pDlg, TEXT("small"), 10, 10, 10, 10);
  NewAt(m_pDlg, TEXT("cover"), 0, 0, 50, 50);
  // small lies wholly under cover; low still shows to the right.
  Draw(0, 0, 100, 50);
  EXPECT_EQ("low/cover", Drawn());
}

TEST_F(NeedDrawTest, TransparentHiddenAndNoDrawLayersAreHandled) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  CQimbaLayer* pGlass = NewAt(m_pDlg, TEXT("glass"), 0, 0, 100, 100);
  CQimbaLayer* pHidden = NewAt(m_pDlg, TEXT("hidden"), 0, 0, 100, 100);
  CQimbaLayer* pNoDraw = NewAt(m_pDlg, TEXT("nodraw"), 0, 0, 100, 100);
  MakeTransparent(pGlass);
  pHidden->ShowLayer(FALSE, FALSE);
  pNoDraw->SetLayerNoDraw(TRUE);
  // hidden and nodraw fill the whole rectangle but must not count as cover; otherwise the pass
  // would end at them with nothing painted.
  Draw(0, 0, 100, 100);
  // The transparent layer lets the pass go on to the layer below.
  EXPECT_EQ("low/glass", Drawn());
  // Now nodraw is an opaque layer on top and covers everything below it, glass included.
  pNoDraw->SetLayerNoDraw(FALSE);
  Draw(0, 0, 100, 100);
  EXPECT_EQ("nodraw", Drawn());
}

TEST_F(NeedDrawTest, AnEmptyOrMissedRectangleDrawsNothing) {
  NewAt(m_pDlg, TEXT("low"), 0, 0, 100, 100);
  // Left and right are both 10, so the rectangle has no width even though it lies inside low.
  Draw(10, 10, 10, 50);
  EXPECT_EQ("", Drawn());
  Draw(300, 300, 400, 400);
  EXPECT_EQ("", Drawn());
  EXPECT_EQ(nullptr, m_ctrl.GetNeedDrawHead());
}

TEST_F(NeedDrawTest, FreeBmpResVisitsEveryLayerBelowTheRoot) {
  CQimbaLayer* pA = New(m_pDlg, TEXT("a"));
  New(pA, TEXT("a1"));
  New(m_pDlg, TEXT("b"));
  qtest::BreakCatcher breaks;
  // The tree has a level to descend into and a brother to step to; the walk must get through both
  // without a failed check or a log line.
  m_ctrl.FreeBmpRes();
  EXPECT_EQ(0, breaks.Count());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

}  // namespace ctrltest
