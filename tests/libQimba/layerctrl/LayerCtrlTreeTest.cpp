/*
 * Checks how the control builds and takes down its layer tree and keeps the ID index in step with
 * it. Layers come from a class name or an XML string, have to be put under a layer other than the
 * root, and can be found by ID until DeleteLayer removes them. Refused creations return null and
 * leave nothing in the tree. The tests tell the two kinds of refusal apart by their traces: failed
 * checks raise a break that BreakCatcher counts, other refusals just log. The last two tests make
 * a control of their own, so that its destructor runs while they watch.
 */
#include "LayerCtrlFixture.h"
#include "inner/MVLog.h"

namespace ctrltest {

TEST_F(LayerCtrlTest, ANewControlHasTheRootAlone) {
  CQimbaLayer* pRoot = m_ctrl.RootLayer();
  ASSERT_NE(nullptr, pRoot);
  EXPECT_EQ(std::string("__root_of_body__"), qtest::U8(pRoot->GetName()));
  EXPECT_TRUE(pRoot->IsLayerContainer());
  // The root is registered in the index like other layers, so it has an ID that leads back to it.
  EXPECT_EQ(pRoot, m_ctrl.GetLayerByID(pRoot->GetLayerID()));
  EXPECT_EQ(&m_wnd, m_ctrl.GetWindow());
  EXPECT_EQ("__root_of_body__", DrawList());
  // There is no dialog yet, and the root, being a container, does not take input for itself.
  EXPECT_EQ(nullptr, m_ctrl.GetInputHead());
  // The root is a container, so nothing is painted.
  m_ctrl.Draw(&m_bmp, RECT{0, 0, 100, 100});
  EXPECT_EQ(nullptr, m_ctrl.GetNeedDrawHead());
  EXPECT_TRUE(g_draws.empty());
}

TEST_F(LayerCtrlTest, CreatedLayersAreLinkedRegisteredNamedAndLoaded) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  CQimbaLayer* pA = New(pDlg, TEXT("a"));
  // A null name is allowed and ends up as an empty one, as checked below.
  CQimbaLayer* pB = New(pDlg, NULL);
  ASSERT_NE(nullptr, pA);
  ASSERT_NE(nullptr, pB);
  EXPECT_EQ(pDlg, pA->GetParent());
  EXPECT_EQ(pB, pA->GetNextBrother());
  EXPECT_EQ(std::string(""), qtest::U8(pB->GetName()));
  // Creation calls OnLoad exactly once. The cast holds because New asks for CCtrlTestLayer by
  // name.
  EXPECT_EQ(1, static_cast<CCtrlTestLayer*>(pA)->m_nLoads);
  EXPECT_EQ(&m_ctrl, pA->GetLayerCtrl());
  // Distinct IDs, each found in the index, also with a high half set.
  EXPECT_NE(pA->GetLayerID(), pB->GetLayerID());
  EXPECT_NE(pA->GetLayerID(), pDlg->GetLayerID());
  EXPECT_EQ(pA, m_ctrl.GetLayerByID(pA->GetLayerID()));
  // The lookup goes by the low 16 bits, so adding 0x10000 to the ID finds the same layer.
  EXPECT_EQ(pB, m_ctrl.GetLayerByID(0x10000u | pB->GetLayerID()));
  EXPECT_EQ(nullptr, m_ctrl.GetLayerByID(0xFFFE));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(LayerCtrlTest, CreateLayerAfterPlacesTheLayer) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  CQimbaLayer* pA = New(pDlg, TEXT("a"));
  New(pDlg, TEXT("c"));
  // The second argument is the brother to stand behind: b goes after a, which turns a/c into
  // a/b/c.
  ASSERT_NE(nullptr, m_ctrl.CreateLayerAfter(pDlg, pA, TEXT("CCtrlTestLayer"), TEXT("b")));
  // With a null brother the layer goes to the front of the children, not to the end.
  ASSERT_NE(nullptr, m_ctrl.CreateLayerAfter(pDlg, NULL, TEXT("CQimbaLayer"), TEXT("first")));
  std::string strChildren = Walk(pDlg->GetFirstChild(), [](CQimbaLayer* p) { return p->GetNextBrother(); });
  EXPECT_EQ("first/a/b/c", strChildren);
}

TEST_F(LayerCtrlTest, CreationFailuresLogTheirMessages) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  // The three cases fail at different stages: the parent is refused, the class is unknown, or the
  // class is known but its objects are not layers.
  struct Case {
    CQimbaLayer* pParent;
    const WCHAR* pType;
    const char* pMessage;
  } cases[] = {
      {m_ctrl.RootLayer(), TEXT("CCtrlTestLayer"), "CQimbaLayerCtrl::impCreateLayer, pParent can not be root layer"},
      {pDlg, TEXT("CNoSuchClass"), "CQimbaLayerCtrl::impCreateLayer, can not create layer, type is CNoSuchClass"},
      {pDlg, TEXT("CQimbaObject"), "CQimbaLayerCtrl::impCreateLayer, the type is not a kind of CQimbaLayer"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nullptr, m_ctrl.CreateLayer(c.pParent, c.pType, TEXT("x"))) << c.pMessage;
    EXPECT_EQ(nullptr, m_ctrl.CreateLayerAfter(c.pParent, NULL, c.pType, TEXT("x"))) << c.pMessage;
    // The registry adds a line of its own for an unknown class.
    std::vector<std::string> ours;
    for (const std::string& str : m_log.NewMessages())
      if (std::string::npos != str.find("CQimbaLayerCtrl")) ours.push_back(str);
    // Both entry points run into the same checks, so a case logs its message twice, once per call.
    EXPECT_EQ(std::vector<std::string>({c.pMessage, c.pMessage}), ours);
  }
  // A failed creation must not leave a half-made layer linked; the root still has the dialog as
  // its one child.
  EXPECT_EQ(nullptr, pDlg->GetFirstChild());
  EXPECT_EQ(1, m_ctrl.RootLayer()->GetChildCount());
}

TEST_F(LayerCtrlTest, NullArgumentsAreFailedChecks) {
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, m_ctrl.CreateLayer(NULL, TEXT("CQimbaLayer"), NULL));
  // The root would be refused as a parent with a log line and no break. The null type must be
  // caught before that, or the count below would be 11.
  EXPECT_EQ(nullptr, m_ctrl.CreateLayer(m_ctrl.RootLayer(), NULL, NULL));
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(NULL, TEXT("<a/>")));
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(m_ctrl.RootLayer(), NULL));
  EXPECT_EQ(nullptr, m_ctrl.CreateDlg(NULL));
  EXPECT_EQ(nullptr, GetDlgLayerClassName(NULL));
  m_ctrl.InitLayerInfo(NULL, TEXT("x"));
  EXPECT_EQ(nullptr, m_ctrl.GetDrawNext(NULL));
  EXPECT_EQ(nullptr, m_ctrl.GetInputNext(NULL));
  EXPECT_EQ(nullptr, m_ctrl.GetNeedDrawNext(NULL));
  m_ctrl.Draw(NULL, RECT{0, 0, 1, 1});
  m_ctrl.SetWindow(NULL);
  // Twelve calls above, one break from each: a null argument stops a call at its first failed
  // check.
  EXPECT_EQ(12, breaks.Count());
  // The refused null window leaves the earlier one in place.
  EXPECT_EQ(&m_wnd, m_ctrl.GetWindow());
}

TEST_F(LayerCtrlTest, CreateLayerByXmlStrMakesTheRootElementsChildren) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  // The outer element is just a wrapper: its type and name are not used, its children go under
  // pDlg, and the first of them is returned.
  CQimbaLayer* pFirst = m_ctrl.CreateLayerByXmlStr(
      pDlg,
      TEXT("<x type=\"CQimbaLayer\" name=\"ignored\"><l type=\"CCtrlTestLayer\" name=\"a\">")
          TEXT("<l type=\"CCtrlTestLayer\" name=\"a1\"/></l><l type=\"CQimbaLayer\" name=\"b\"/></x>"));
  ASSERT_NE(nullptr, pFirst);
  EXPECT_EQ(std::string("a"), qtest::U8(pFirst->GetName()));
  EXPECT_EQ("__root_of_body__/dlg/a/a1/b", DrawList());
  EXPECT_EQ(nullptr, pDlg->GetLayerByName(TEXT("ignored")));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(LayerCtrlTest, CreateLayerByXmlStrRefusals) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  // The string is well formed, so the parent alone is the reason for the refusal.
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(m_ctrl.RootLayer(), TEXT("<x><l type=\"CQimbaLayer\"/></x>")));
  EXPECT_EQ(std::vector<std::string>({"CQimbaLayerCtrl::CreateLayerByXmlStr, pParent can not be root layer"}),
            m_log.NewMessages());
  // Only a comment: no element, reported like a failed check without a break.
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(pDlg, TEXT("<!-- nothing -->")));
  EXPECT_EQ(std::vector<std::string>({"CQimbaLayerCtrl::CreateLayerByXmlStr,check(NULL != pRootElem)fail"}),
            m_log.NewMessages());
  EXPECT_EQ(0, breaks.Count());
  // A string that does not parse: null; the document reports it, not the control.
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(pDlg, TEXT("<x><l></x>")));
  for (const std::string& str : m_log.NewMessages()) EXPECT_EQ(std::string::npos, str.find("CQimbaLayerCtrl")) << str;
  // An element without a type: CreateAllChilds fails.
  EXPECT_EQ(nullptr, m_ctrl.CreateLayerByXmlStr(pDlg, TEXT("<x><l name=\"n\"/></x>")));
  // None of the refused strings has left a layer under the dialog.
  EXPECT_EQ(nullptr, pDlg->GetFirstChild());
}

TEST_F(LayerCtrlTest, DeleteLayerDeletesTheDeepestLastChildFirstAndTheLayerLast) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  CQimbaLayer* pKeep = New(pDlg, TEXT("keep"));
  CQimbaLayer* pTop = New(pDlg, TEXT("top"));
  CQimbaLayer* pA = New(pTop, TEXT("a"));
  New(pA, TEXT("a1"));
  CQimbaLayer* pA2 = New(pA, TEXT("a2"));
  New(pA2, TEXT("a2x"));
  New(pA2, TEXT("a2y"));
  CQimbaLayer* pB = New(pTop, TEXT("b"));
  New(pB, TEXT("b1"));
  // The IDs are copied now because pTop and pA2 dangle once the subtree is deleted.
  WORD wTopID = pTop->GetLayerID();
  WORD wA2ID = pA2->GetLayerID();
  m_ctrl.DeleteLayer(pTop);
  // The last child is followed down to a leaf, the leaf is deleted, and the search starts again.
  // Under top that gives b1 and b, then a2y, a2x and a2, then a1 and a. A parent thus outlives its
  // children, whose destructors still find it alive.
  EXPECT_EQ(std::vector<std::string>({"b1", "b", "a2y", "a2x", "a2", "a1", "a", "top"}), g_deleted);
  EXPECT_EQ(nullptr, m_ctrl.GetLayerByID(wTopID));
  EXPECT_EQ(nullptr, m_ctrl.GetLayerByID(wA2ID));
  EXPECT_EQ(pKeep, pDlg->GetLastChild());
  EXPECT_EQ("__root_of_body__/dlg/keep", DrawList());
  // Released IDs come back only once the fresh ones are used up, so a new
  // layer takes a fresh ID and the index stays exact.
  CQimbaLayer* pNew = New(pDlg, TEXT("new"));
  EXPECT_EQ(pNew, m_ctrl.GetLayerByID(pNew->GetLayerID()));
  EXPECT_TRUE(m_log.NewMessages().empty());
  m_ctrl.DeleteLayer(NULL);
}

TEST_F(LayerCtrlTest, DeletingTheRootIsRefused) {
  qtest::BreakCatcher breaks;
  m_ctrl.DeleteLayer(m_ctrl.RootLayer());
  EXPECT_EQ(1, breaks.Count());
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_EQ(2u, messages.size());
  // The failed check writes the first line and raises the one break; DeleteLayer adds the second
  // line itself.
  EXPECT_NE(std::string::npos, messages[0].find("check(pNode != RootLayer())fail"));
  EXPECT_EQ("In CQimbaLayerCtrl::DeleteLayer, dont call delete root layer directly", messages[1]);
  EXPECT_EQ("__root_of_body__", DrawList());
}

TEST_F(LayerCtrlTest, AnUnlinkedUnregisteredLayerIsDeletedWithoutTouchingTheIDs) {
  CQimbaLayer* pDlg = NewDlg(TEXT("dlg"));
  CQimbaLayer* pLoose = new CCtrlTestLayer;
  pLoose->SetLayerCtrl(&m_ctrl);
  // The loose layer carries the dialog's ID but was never entered in the index. Releasing by
  // number alone would throw out the dialog's entry, so the entry has to be matched with the layer
  // itself.
  pLoose->SetLayerID(pDlg->GetLayerID());
  m_ctrl.DeleteLayer(pLoose);
  EXPECT_EQ(pDlg, m_ctrl.GetLayerByID(pDlg->GetLayerID()));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST(LayerCtrlLifeTest, LayersLeftRegisteredAreReported) {
  qtest::LogCapture log;
  TestWnd wnd;
  CQimbaLayer* pLeft = NULL;
  qtest::BreakCatcher breaks;
  {
    // The inner scope ends the control while the log, the window and the catcher are still there
    // to be used and read.
    CQimbaLayerCtrl ctrl;
    ctrl.SetWindow(&wnd);
    pLeft = new CCtrlTestDlg;
    pLeft->SetLayerCtrl(&ctrl);
    // This registers the layer without linking it under the root, so it is in the index but not in
    // the tree when the control ends.
    ctrl.InitLayerInfo(pLeft, TEXT("left"));
    EXPECT_EQ(0, breaks.Count());
  }
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(log.Contains("In CQimbaLayerCtrl::~CQimbaLayerCtrl, detect some layer is not free"));
  // Not freed by the control: the test frees it, cut off from the control.
  pLeft->GetData()->m_pLayerCtrl = NULL;
  delete pLeft;
}

TEST(LayerCtrlLifeTest, AnEmptyControlEndsQuietly) {
  qtest::LogCapture log;
  TestWnd wnd;
  qtest::BreakCatcher breaks;
  {
    CQimbaLayerCtrl ctrl;
    ctrl.SetWindow(&wnd);
    // The root is refused as a parent, so no layer is registered and the control ends with its own
    // root, which does not count as left over.
    CQimbaLayer* pDlg = ctrl.CreateLayerAfter(ctrl.RootLayer(), NULL, TEXT("CQimbaLayer"), NULL);
    EXPECT_EQ(nullptr, pDlg);
  }
  EXPECT_EQ(0, breaks.Count());
  // The refusal above writes a line of its own, so the test looks for this one message and not for
  // an empty log.
  EXPECT_FALSE(log.Contains("detect some layer is not free"));
}

}  // namespace ctrltest
