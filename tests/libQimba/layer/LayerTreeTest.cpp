// The layer object, the tree operations and the names.
#include "support/LayerFixture.h"
#include "QimbaLayerData.h"
#include "support/BreakCatcher.h"

namespace layertest {
namespace {

// Creation goes through the class name, and the object answers to its base class name as well as
// its own.
TEST(LayerObject, IsCreatedByNameWithItsDefaults) {
  CQimbaObject* pObject = QimbaCreateObject(TEXT("CQimbaLayer"));
  ASSERT_NE(nullptr, pObject);
  EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaObject")));
  EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaLayer")));
  CQimbaLayer* pLayer = static_cast<CQimbaLayer*>(pObject);
  EXPECT_EQ(std::u16string(u""), pLayer->GetName());
  EXPECT_EQ(0, pLayer->GetLayerID());
  EXPECT_EQ(0u, pLayer->GetUserData());
  EXPECT_TRUE(pLayer->IsReDraw());
  EXPECT_EQ(pLayer, pLayer->GetStyle()->GetOwnerLayer());
  // The layer's own style knows its layer, while the common style has no owner.
  EXPECT_EQ(nullptr, pLayer->GetCommonStyle()->GetOwnerLayer());
  EXPECT_EQ(nullptr, pLayer->GetParent());
  EXPECT_EQ(0, pLayer->GetChildCount());
  // The base class handlers return 0 whatever arguments they get.
  EXPECT_EQ(0, pLayer->OnMessage(WM_USER, 1, 2));
  EXPECT_EQ(0u, pLayer->OnUserEvent(1, 2, 3));
  // A detached layer without a control is deleted without asking anybody.
  delete pObject;
}

TEST(LayerObject, KeepsTheLowSixteenBitsOfItsIDAndItsUserData) {
  CQimbaLayer layer;
  // The ID is cut to 16 bits: 0x12345 loses its top digit and becomes 0x2345. Timer IDs rely on
  // this, because the layer ID fills just their low half.
  layer.SetLayerID(0x12345);
  EXPECT_EQ(0x2345, layer.GetLayerID());
  EXPECT_EQ(0x2345u, layer.GetData()->m_wLayerID);
  // User data, unlike the ID, keeps all 32 bits.
  layer.SetUserData(0xCAFEF00D);
  EXPECT_EQ(0xCAFEF00Du, layer.GetUserData());
}

// The offsets locate the link fields inside the layer object. Moving one of those members in the
// class changes this order and fails the test.
TEST(LayerObject, LinkOffsetsFollowTheDeclaredOrder) {
  EXPECT_LT(CQimbaLayer::GetDrawPreOffset(), CQimbaLayer::GetDrawNextOffset());
  EXPECT_LT(CQimbaLayer::GetDrawNextOffset(), CQimbaLayer::GetNeedDrawNextOffset());
  EXPECT_LT(CQimbaLayer::GetNeedDrawNextOffset(), CQimbaLayer::GetChildPreOffset());
  EXPECT_LT(CQimbaLayer::GetChildPreOffset(), CQimbaLayer::GetChildNextOffset());
  EXPECT_LT(CQimbaLayer::GetChildNextOffset(), CQimbaLayer::GetInputNextOffset());
}

TEST(LayerObject, GetLayerCtrlWithoutOneIsAFailedCheck) {
  qtest::BreakCatcher breaks;
  CQimbaLayer layer;
  EXPECT_EQ(nullptr, layer.GetLayerCtrl());
  EXPECT_EQ(nullptr, layer.GetWindow());
  // Each getter fails one check and still returns NULL, so GetWindow adds one break, not two.
  EXPECT_EQ(2, breaks.Count());
}

TEST_F(LayerTest, AppendAddHeadAndInsertKeepTheChildOrder) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  CQimbaLayer* pA = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("a"));
  CQimbaLayer b, c, d, e;
  // The links below ask the control to rebuild its lists, and a layer without a control fails a
  // check when it is asked for one.
  for (CQimbaLayer* p : {&b, &c, &d, &e}) p->SetLayerCtrl(&m_host);
  b.SetName(TEXT("b"));
  c.SetName(TEXT("c"));
  d.SetName(TEXT("d"));
  e.SetName(TEXT("e"));

  // Drops the rebuilds caused by creating the dialog and its first child, so the counts below
  // belong to the four links alone.
  m_host.ResetCounts();
  // The order grows from a to b/a, b/a/c, b/d/a/c and at last b/d/a/c/e, as InsertAfter with NULL
  // puts the new layer at the end.
  EXPECT_TRUE(pDlg->AddHeadChild(&b));
  EXPECT_TRUE(pDlg->InsertAfter(pA, &c));
  EXPECT_TRUE(pDlg->InsertBefore(pA, &d));
  EXPECT_TRUE(pDlg->InsertAfter(NULL, &e));
  EXPECT_EQ("b/d/a/c/e", Children(pDlg));
  // One rebuild of the draw list and one of the input list for each successful link.
  EXPECT_EQ(4, m_host.m_nDrawRebuilds);
  EXPECT_EQ(4, m_host.m_nInputRebuilds);

  EXPECT_EQ(5, pDlg->GetChildCount());
  EXPECT_EQ(&b, pDlg->GetFirstChild());
  EXPECT_EQ(&e, pDlg->GetLastChild());
  EXPECT_EQ(pA, pDlg->GetChildAt(2));
  // Indexes run from 0 to the count less one. Both sides outside that range give NULL rather than
  // a failed check.
  EXPECT_EQ(nullptr, pDlg->GetChildAt(-1));
  EXPECT_EQ(nullptr, pDlg->GetChildAt(5));
  EXPECT_EQ(&d, pDlg->PreChild(pA));
  EXPECT_EQ(&c, pDlg->NextChild(pA));
  EXPECT_EQ(&d, pA->GetPreBrother());
  EXPECT_EQ(&c, pA->GetNextBrother());
  EXPECT_EQ(nullptr, b.GetPreBrother());
  EXPECT_EQ(pDlg, c.GetParent());

  // A removed layer loses its parent and its brother links, which is what lets it be linked again
  // elsewhere.
  EXPECT_TRUE(pDlg->RemoveChild(&d));
  EXPECT_EQ(nullptr, d.GetParent());
  EXPECT_EQ(nullptr, d.GetNextBrother());
  EXPECT_TRUE(pDlg->RemoveTail());
  EXPECT_EQ(nullptr, e.GetParent());
  EXPECT_EQ("b/a/c", Children(pDlg));
  // b and c live on the stack, so they are taken out before they go out of scope, leaving a as the
  // dialog's last child.
  EXPECT_TRUE(pDlg->RemoveChild(&b));
  EXPECT_TRUE(pDlg->RemoveChild(&c));
}

// An empty child list is an ordinary FALSE: no rebuild is asked for.
TEST_F(LayerTest, RemoveTailOfAChildlessLayerFails) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  m_host.ResetCounts();
  EXPECT_FALSE(pDlg->RemoveTail());
  EXPECT_EQ(0, m_host.m_nDrawRebuilds);
}

// A layer can hang below one parent at a time. The refusal must come before any link is touched,
// so both trees read the same afterwards.
TEST_F(LayerTest, AppendOfALayerWithAParentFailsAndLeavesBothTrees) {
  CQimbaLayer* pOne = m_host.NewDlg(TEXT("one"));
  CQimbaLayer* pTwo = m_host.NewDlg(TEXT("two"));
  CQimbaLayer* pChild = m_host.New(pOne, TEXT("CQimbaLayer"), TEXT("x"));
  // Reading the log also moves past what is there, so the messages compared below start with the
  // failing call.
  m_log.NewMessages();
  m_host.ResetCounts();
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(pTwo->AppendChild(pChild));
  EXPECT_EQ(1, breaks.Count());
  // One refused append writes two lines, the failed check and then the reason, but breaks once.
  EXPECT_EQ(std::vector<std::string>({"CQimbaLayer::AppendChild,check(NULL == pNewChild->GetParent())fail",
                                      "CQimbaLayer::AppendChild failed, pNewChild->GetParent() must be NULL"}),
            m_log.NewMessages());
  EXPECT_EQ("x", Children(pOne));
  EXPECT_EQ("", Children(pTwo));
  EXPECT_EQ(0, m_host.m_nDrawRebuilds);

  // The insertions fail on the check alone.
  EXPECT_FALSE(pTwo->InsertBefore(NULL, pChild));
  EXPECT_FALSE(pTwo->InsertAfter(NULL, pChild));
  EXPECT_EQ(std::vector<std::string>({"CQimbaLayer::InsertBefore,check(NULL == pNewChild->GetParent())fail",
                                      "CQimbaLayer::InsertAfter,check(NULL == pNewChild->GetParent())fail"}),
            m_log.NewMessages());
  // The last line alone is compared here; it is the reason, worded as for AppendChild.
  EXPECT_FALSE(pTwo->AddHeadChild(pChild));
  EXPECT_EQ("CQimbaLayer::AddHeadChild failed, pNewChild->GetParent() must be NULL", m_log.NewMessages().back());
}

// The neighbour must be a child of the layer that takes the new one. Otherwise the new layer would
// be spliced into one parent's list while it names another as its parent.
TEST_F(LayerTest, InsertingBesideAnotherLayersChildFailsAndLeavesBothLists) {
  CQimbaLayer* pOne = m_host.NewDlg(TEXT("one"));
  CQimbaLayer* pTwo = m_host.NewDlg(TEXT("two"));
  CQimbaLayer* pStranger = m_host.New(pOne, TEXT("CQimbaLayer"), TEXT("x"));
  // This layer has no parent, so the earlier check on the new child passes and the one on the
  // neighbour is what fails.
  CQimbaLayer fresh;
  fresh.SetLayerCtrl(&m_host);
  m_log.NewMessages();
  m_host.ResetCounts();
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(pTwo->InsertBefore(pStranger, &fresh));
  EXPECT_FALSE(pTwo->InsertAfter(pStranger, &fresh));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ(std::vector<std::string>(
                {"CQimbaLayer::InsertBefore,check(NULL == pBeforeThis || this == pBeforeThis->GetParent())fail",
                 "CQimbaLayer::InsertAfter,check(NULL == pAfterThis || this == pAfterThis->GetParent())fail"}),
            m_log.NewMessages());
  EXPECT_EQ(nullptr, fresh.GetParent());
  EXPECT_EQ("x", Children(pOne));
  EXPECT_EQ("", Children(pTwo));
  // The count is compared as well as the names, since a half-done insertion could change one and
  // not the other.
  EXPECT_EQ(1, pOne->GetChildCount());
  EXPECT_EQ(0, m_host.m_nDrawRebuilds);
}

// The root refuses the three links that choose a position. AppendChild is left as the one way in,
// so new dialogs go to the end.
TEST_F(LayerTest, TheRootTakesAppendedChildrenOnly) {
  struct Case {
    const char* pName;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    BOOL (*pfnLink)(CQimbaLayer* pRoot, CQimbaLayer* pNew);
    const char* pMessage;
  };
  const Case cases[] = {
      {"AddHeadChild", [](CQimbaLayer* r, CQimbaLayer* n) { return r->AddHeadChild(n); },
       "CQimbaLayer::AddHeadChild failed, RootLayer does not support AddHeadChild"},
      {"InsertBefore", [](CQimbaLayer* r, CQimbaLayer* n) { return r->InsertBefore(NULL, n); },
       "CQimbaLayer::InsertBefore failed, root layer does not support insert before"},
      {"InsertAfter", [](CQimbaLayer* r, CQimbaLayer* n) { return r->InsertAfter(NULL, n); },
       "CQimbaLayer::InsertAfter failed, root layer does not support insert after"},
  };
  CQimbaLayer layer;
  layer.SetLayerCtrl(&m_host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pName);
    // Made anew for each case, so the count starts again from zero.
    qtest::BreakCatcher breaks;
    EXPECT_FALSE(c.pfnLink(&m_host.m_root, &layer));
    EXPECT_EQ(1, breaks.Count());
    EXPECT_EQ(c.pMessage, m_log.NewMessages().back());
    // The refused layer stays unlinked, so the same object can serve the next case and the append
    // at the end.
    EXPECT_EQ(nullptr, layer.GetParent());
  }
  EXPECT_TRUE(m_host.m_root.AppendChild(&layer));
  EXPECT_EQ(&layer, m_host.m_root.GetLastChild());
  // Unlinks the stack layer from the root before it is destroyed.
  EXPECT_TRUE(m_host.m_root.RemoveTail());
}

// Both a child of another layer and NULL are refused with one break each, and the real parent
// keeps its child.
TEST_F(LayerTest, RemoveChildOfAnotherParentIsAFailedCheck) {
  CQimbaLayer* pOne = m_host.NewDlg(TEXT("one"));
  CQimbaLayer* pTwo = m_host.NewDlg(TEXT("two"));
  CQimbaLayer* pChild = m_host.New(pOne);
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(pTwo->RemoveChild(pChild));
  EXPECT_FALSE(pTwo->RemoveChild(NULL));
  EXPECT_EQ(2, breaks.Count());
  EXPECT_EQ(pOne, pChild->GetParent());
}

// Builds a dialog with the children a, b and c, each with its own rectangle, so that an
// invalidated rectangle tells which layer it came from.
class MoveTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    m_pDlg = m_host.NewDlg();
    for (const WCHAR* pName : {TEXT("a"), TEXT("b"), TEXT("c")}) {
      CQimbaLayer* p = m_host.New(m_pDlg, TEXT("CQimbaLayer"), pName);
      p->GetStyle()->SetPosition(&m_rc, LAYER_POS_WINDOW);
      // Shifts the rectangle for the next child: a covers 0 to 5, b 10 to 15 and c 20 to 25
      // across.
      m_rc.left += 10;
      m_rc.right += 10;
    }
    // Taken by index while the order is still a/b/c. The pointers go on meaning the same layers
    // after the moves.
    m_pA = m_pDlg->GetChildAt(0);
    m_pB = m_pDlg->GetChildAt(1);
    m_pC = m_pDlg->GetChildAt(2);
    m_host.ResetCounts();
    m_log.NewMessages();
  }
  RECT m_rc = {0, 0, 5, 5};
  CQimbaLayer* m_pDlg = NULL;
  CQimbaLayer* m_pA = NULL;
  CQimbaLayer* m_pB = NULL;
  CQimbaLayer* m_pC = NULL;
};

TEST_F(MoveTest, MovesInsideTheParentAndInvalidatesBoth) {
  // a leaves the front and comes back behind b, which turns a/b/c into b/a/c.
  EXPECT_TRUE(m_pA->MoveAfter(m_pB));
  EXPECT_EQ("b/a/c", Children(m_pDlg));
  ASSERT_EQ(2u, m_host.m_invalid.size());
  // The moved layer comes first and the layer it was moved beside second, as the overlap of both
  // may look different now.
  EXPECT_TRUE(SameRect(RECT{0, 0, 5, 5}, m_host.m_invalid[0]));
  EXPECT_TRUE(SameRect(RECT{10, 0, 15, 5}, m_host.m_invalid[1]));
  // A move takes a layer out and puts it back, yet asks for a single rebuild of each list.
  EXPECT_EQ(1, m_host.m_nDrawRebuilds);
  EXPECT_EQ(1, m_host.m_nInputRebuilds);

  // Moves towards the front work the same way: b/a/c becomes c/b/a.
  EXPECT_TRUE(m_pC->MoveBefore(m_pB));
  EXPECT_EQ("c/b/a", Children(m_pDlg));
}

// NULL stands for an end of the list: MoveBefore goes to the head and MoveAfter to the tail.
TEST_F(MoveTest, NullTargetsMoveToTheEndsAndInvalidateTheLayerAlone) {
  EXPECT_TRUE(m_pC->MoveBefore(NULL));
  EXPECT_EQ("c/a/b", Children(m_pDlg));
  EXPECT_TRUE(m_pC->MoveAfter(NULL));
  EXPECT_EQ("a/b/c", Children(m_pDlg));
  // With no neighbour there is one rectangle for each move, so two moves give two, both of them
  // c's.
  ASSERT_EQ(2u, m_host.m_invalid.size());
  EXPECT_TRUE(SameRect(RECT{20, 0, 25, 5}, m_host.m_invalid[1]));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(MoveTest, RefusesWithoutParentUnderTheRootAndForStrangers) {
  CQimbaLayer loose;
  loose.SetLayerCtrl(&m_host);
  // A child of a, and so one level below b. It has a parent, but not the one b has.
  CQimbaLayer* pOther = m_host.New(m_pA);
  EXPECT_FALSE(loose.MoveBefore(NULL));
  EXPECT_FALSE(loose.MoveAfter(NULL));
  // The dialog hangs directly under the root, where layers cannot be reordered by a move.
  EXPECT_FALSE(m_pDlg->MoveAfter(NULL));
  EXPECT_FALSE(m_pDlg->MoveBefore(NULL));
  EXPECT_FALSE(m_pB->MoveBefore(pOther));
  EXPECT_FALSE(m_pB->MoveAfter(pOther));
  // These six refusals write one line each and none of them is a failed check; the order follows
  // the calls above.
  EXPECT_EQ(std::vector<std::string>({"CQimbaLayer::MoveBefore, GetParent() return NULL",
                                      "CQimbaLayer::MoveAfter, GetParent() return NULL",
                                      "CQimbaLayer::MoveAfter, the parent is root",
                                      "CQimbaLayer::MoveBefore, the parent is root",
                                      "CQimbaLayer::MoveBefore, pBeforeThis is not a brother",
                                      "CQimbaLayer::MoveAfter, pAfterThis is not a brother"}),
            m_log.NewMessages());
  EXPECT_EQ("a/b/c", Children(m_pDlg));
  EXPECT_TRUE(m_host.m_invalid.empty());

  // A layer as its own neighbour is treated as a caller's mistake: it fails a check, unlike the
  // refusals above.
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(m_pB->MoveBefore(m_pB));
  EXPECT_FALSE(m_pB->MoveAfter(m_pB));
  EXPECT_EQ(2, breaks.Count());
}

// A layer reports to its parent unless that parent is the root or missing; in those two cases it
// reports to itself.
TEST_F(LayerTest, NotifyLayerIsTheParentBelowTheRootsChildren) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  CQimbaLayer* pChild = m_host.New(pDlg);
  CQimbaLayer loose;
  EXPECT_EQ(pDlg, pChild->GetNotifyLayer());
  EXPECT_EQ(pDlg, pDlg->GetNotifyLayer());
  EXPECT_EQ(&loose, loose.GetNotifyLayer());
}

TEST_F(LayerTest, GetDlgFindsTheNearestDialog) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  // The layer is two levels below the dialog, so the search has to pass a plain layer on its way
  // up.
  CQimbaLayer* pChild = m_host.New(m_host.New(pDlg));
  EXPECT_EQ(pDlg, pChild->GetDlg());
  EXPECT_EQ(pDlg, pDlg->GetDlg());
  qtest::BreakCatcher breaks;
  // Nothing lies above the root and the root is no dialog, so the search ends with a failed check.
  EXPECT_EQ(nullptr, m_host.m_root.GetDlg());
  EXPECT_EQ(1, breaks.Count());
}

TEST_F(LayerTest, NamesCompareWithoutLetterCase) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  m_host.New(pDlg);  // no name
  CQimbaLayer* pOk = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("OkButton"));
  // Differs from the layer before it in letter case alone, so the lookup below has two candidates
  // and must return the first.
  CQimbaLayer* pSecond = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("okbutton"));
  (void)pSecond;
  EXPECT_TRUE(pOk->IsEqualName(TEXT("OKBUTTON")));
  // The whole name has to match; a leading part of it is not enough.
  EXPECT_FALSE(pOk->IsEqualName(TEXT("OkButto")));
  EXPECT_EQ(pOk, pDlg->GetChildByName(TEXT("okBUTTON")));
  EXPECT_EQ(nullptr, pDlg->GetChildByName(TEXT("cancel")));

  qtest::BreakCatcher breaks;
  // An empty name is never looked for, so unnamed children never match.
  EXPECT_EQ(nullptr, pDlg->GetChildByName(TEXT("")));
  EXPECT_EQ(nullptr, pDlg->GetLayerByName(TEXT("")));
  // NULL is refused in the same way as an empty name, which makes three breaks.
  EXPECT_EQ(nullptr, pDlg->GetChildByName(NULL));
  EXPECT_EQ(3, breaks.Count());
}

// Pre-order means a layer is compared before its children, and a whole subtree before the next
// brother.
TEST_F(LayerTest, GetLayerByNameSearchesInPreOrderFromItself) {
  // dlg(a(a1, a2(deep)), b(b1), c)
  CQimbaLayer* pDlg = m_host.NewDlg(TEXT("Dlg"));
  CQimbaLayer* pA = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("a"));
  CQimbaLayer* pA1 = m_host.New(pA, TEXT("CQimbaLayer"), TEXT("a1"));
  CQimbaLayer* pA2 = m_host.New(pA, TEXT("CQimbaLayer"), TEXT("dup"));
  CQimbaLayer* pDeep = m_host.New(pA2, TEXT("CQimbaLayer"), TEXT("deep"));
  CQimbaLayer* pB = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("b"));
  CQimbaLayer* pB1 = m_host.New(pB, TEXT("CQimbaLayer"), TEXT("dup"));
  CQimbaLayer* pC = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("c"));

  // The start layer itself is compared first, and letter case is ignored here too.
  EXPECT_EQ(pDlg, pDlg->GetLayerByName(TEXT("DLG")));
  EXPECT_EQ(pDeep, pDlg->GetLayerByName(TEXT("Deep")));
  // Two layers are called dup. The one below a comes before the one below b, so it is the one
  // found.
  EXPECT_EQ(pA2, pDlg->GetLayerByName(TEXT("dup")));
  EXPECT_EQ(pC, pDlg->GetLayerByName(TEXT("c")));
  EXPECT_EQ(nullptr, pDlg->GetLayerByName(TEXT("zzz")));
  // A childless start goes on with its brothers and their subtrees.
  EXPECT_EQ(pA2, pA1->GetLayerByName(TEXT("dup")));
  // Starting at b leaves out the earlier dup, as the walk goes forward and does not return to a.
  EXPECT_EQ(pB1, pB->GetLayerByName(TEXT("dup")));
  EXPECT_EQ(pDeep, pA1->GetLayerByName(TEXT("deep")));
  // It never climbs above its starting level.
  EXPECT_EQ(nullptr, pA1->GetLayerByName(TEXT("b")));
  // A name that is not found is a normal result and leaves nothing in the log.
  EXPECT_TRUE(m_log.NewMessages().empty());
}

// Checks both ways through a long chain: down to its last layer, and back up again to a brother of
// its first.
TEST_F(LayerTest, DeepTreesAreWalkedToTheBottom) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  CQimbaLayer* pCur = pDlg;
  // Each pass hangs a new layer below the one before, so pCur ends 60 levels below the dialog.
  for (int i = 0; i < 60; ++i) pCur = m_host.New(pCur);
  pCur->SetName(TEXT("bottom"));
  // Added to the dialog, not to the chain. The walk has to climb back all 60 levels before it
  // reaches this layer.
  CQimbaLayer* pBrother = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("after"));
  EXPECT_EQ(pCur, pDlg->GetLayerByName(TEXT("bottom")));
  EXPECT_EQ(pBrother, pDlg->GetLayerByName(TEXT("after")));
}

TEST_F(LayerTest, DestructorUnlinksFromTheParent) {
  CQimbaLayer* pDlg = m_host.NewDlg();
  CQimbaLayer* pA = m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("a"));
  m_host.New(pDlg, TEXT("CQimbaLayer"), TEXT("b"));
  // The destructor takes the layer out of its parent's list, so the caller need not call
  // RemoveChild first.
  delete pA;
  EXPECT_EQ("b", Children(pDlg));
}

}  // namespace
}  // namespace layertest
