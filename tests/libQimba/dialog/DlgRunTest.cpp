/*
 * Runs dialogs modelessly and modally and checks what they ask of the window, in which order, and
 * what state they leave behind. A modal run moves the window if no other dialog is there, calls
 * OnShowDlg, plays its transitions, waits in a message loop for EndDialog and returns that result.
 * Most tests end the dialog from OnShowDlg, so the run finishes without waiting; the nesting test
 * uses thread timers to get code running inside the loops. EndDialog posts a message to the
 * thread's real queue, so tests drain it before going on or finishing.
 */
#include "DlgFixture.h"

namespace dlgtest {

// The names "in" and "out" are the ones DoModal looks up for its show and end transitions; a
// dialog without them makes no "apply" or "play" calls.
const char16_t kAnimStyles[] =
    u"<dialog><style/><animate><in type='CQimbaBlendAni'/><out type='CQimbaBlendAni'/></animate></dialog>";

TEST_F(DlgTest, RunModelessShowsTheOnlyDialogAndEndModelessTakesItAway) {
  CDlgTestDlg* pDlg = Load("m", u"<dialog><body name='m' windowrect='1,2,3,4'><l type='CDlgTestLayer' name='a'/>"
                               u"</body></dialog>", kAnimStyles);
  ASSERT_NE(nullptr, pDlg);
  g_hooks.clear();
  EXPECT_TRUE(pDlg->RunModeless());
  EXPECT_EQ(DLG_RUN_IN_MODELESS, pDlg->GetDlgRunWay());
  EXPECT_EQ(pDlg, m_ctrl.RootLayer()->GetFirstChild());
  // No animation for a modeless dialog.
  EXPECT_EQ(std::vector<std::string>({"move 1,2,4,6"}), m_wndLink.m_calls);
  EXPECT_EQ(std::vector<std::string>({"init m", "init a", "show m"}), g_hooks);

  CDlgTestDlg* pOther = Plain("o", u"");
  ASSERT_NE(nullptr, pOther);
  // Drops what loading may have logged, so that the refusal can be compared exactly.
  m_log.NewMessages();
  EXPECT_FALSE(pOther->RunModeless());
  EXPECT_EQ(std::vector<std::string>({"CQimbaDlg::RunModeless failed, RunModeless only works in there is no child in "
                                      "GetLayerCtrl()->RootLayer()"}),
            m_log.NewMessages());
  EXPECT_EQ(DLG_RUN_NONE, pOther->GetDlgRunWay());
  EXPECT_EQ(1, m_ctrl.RootLayer()->GetChildCount());

  {
    // Each way of running has its own way of ending: EndDialog on a modeless dialog and
    // EndModeless on one that is not running both count as broken preconditions.
    qtest::BreakCatcher breaks;
    EXPECT_FALSE(pDlg->EndDialog(3));
    EXPECT_FALSE(pOther->EndModeless());
    EXPECT_EQ(2, breaks.Count());
  }
  EXPECT_TRUE(pDlg->EndModeless());
  EXPECT_EQ(DLG_RUN_NONE, pDlg->GetDlgRunWay());
  EXPECT_EQ(nullptr, m_ctrl.RootLayer()->GetFirstChild());
  EXPECT_EQ(nullptr, pDlg->GetParent());
}

// Two checks are told apart by their messages. With one child that is another dialog, the
// complaint is about the last child; with two children or none, it is about the count. No failed
// call changes the run way, so the dialog still counts as modeless at the end.
TEST_F(DlgTest, EndModelessNeedsToBeTheRootsOnlyChild) {
  CDlgTestDlg* pDlg = Plain("m", u"");
  CDlgTestDlg* pOther = Plain("o", u"");
  CDlgTestDlg* pThird = Plain("t", u"");
  ASSERT_TRUE(pDlg && pOther && pThird);
  ASSERT_TRUE(pDlg->RunModeless());
  CQimbaLayer* pRoot = m_ctrl.RootLayer();
  // Another dialog in its place.
  pRoot->RemoveTail();
  pRoot->AppendChild(pOther);
  m_log.NewMessages();
  EXPECT_FALSE(pDlg->EndModeless());
  EXPECT_EQ(std::vector<std::string>({"CQimbaDlg::EndModeless failed ,the last child of root layers is not the "
                                      "caller layer"}),
            m_log.NewMessages());
  pRoot->AppendChild(pDlg);
  EXPECT_FALSE(pDlg->EndModeless());
  pRoot->RemoveChild(pOther);
  pRoot->RemoveChild(pDlg);
  EXPECT_FALSE(pDlg->EndModeless());
  const std::string strCount =
      "CQimbaDlg::EndModeless only works when RootLayer has one child and the child runs in modeless";
  EXPECT_EQ(std::vector<std::string>({strCount, strCount}), m_log.NewMessages());
  EXPECT_EQ(DLG_RUN_IN_MODELESS, pDlg->GetDlgRunWay());
}

TEST_F(DlgTest, DoModalOnAnEmptyWindowMovesItAndPlaysTheTransitions) {
  CDlgTestDlg* pDlg = Plain("m", u"windowrect='5,6,10,10'", kAnimStyles);
  ASSERT_NE(nullptr, pDlg);
  CQimbaLayer* pParentWhileShown = NULL;
  int nRunWayWhileShown = 0;
  pDlg->m_fnShow = [&](CDlgTestDlg* p) {
    pParentWhileShown = p->GetParent();
    nRunWayWhileShown = p->GetDlgRunWay();
    EXPECT_TRUE(p->EndDialog(5));
  };
  // EndDialog(5) has been called before the loop could start, so DoModal must notice that and
  // return 5 without waiting for a message.
  EXPECT_EQ(5, pDlg->DoModal());
  EXPECT_EQ(m_ctrl.RootLayer(), pParentWhileShown);
  EXPECT_EQ(DLG_RUN_IN_MODAL, nRunWayWhileShown);
  // Ended from OnShowDlg, before the show transition.
  EXPECT_EQ(std::vector<std::string>({"move 5,6,15,16", "apply", "post 0", "play in/1/1", "apply", "play out/1/1",
                                      "invalidate"}),
            m_wndLink.m_calls);
  EXPECT_EQ(DLG_RUN_NONE, pDlg->GetDlgRunWay());
  EXPECT_EQ(nullptr, m_ctrl.RootLayer()->GetFirstChild());
  // The WM_NULL that woke nobody is still queued; it goes now.
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ((UINT)WM_NULL, msg.message);

  // Without animations, and run again.
  CDlgTestDlg* pPlain = Plain("p", u"");
  ASSERT_NE(nullptr, pPlain);
  pPlain->m_fnShow = [](CDlgTestDlg* p) { p->EndDialog(-7); };
  // The second round shows that the first left no state behind: the same dialog runs again with
  // the same calls, and a negative result comes back unchanged.
  for (int i = 0; i < 2; ++i) {
    m_wndLink.m_calls.clear();
    EXPECT_EQ(-7, pPlain->DoModal());
    EXPECT_EQ(std::vector<std::string>({"move 0,0,0,0", "post 0", "invalidate"}), m_wndLink.m_calls);
    // Removes the WM_NULL posted by EndDialog, so the next round starts with an empty queue.
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
  }
}

TEST_F(DlgTest, DoModalDisablesAnEnabledDialogBelowAndLeavesADisabledOneAlone) {
  CDlgTestDlg* pBelow = Plain("below", u"");
  CDlgTestDlg* pTop = Plain("top", u"", kAnimStyles);
  ASSERT_TRUE(pBelow && pTop);
  ASSERT_TRUE(pBelow->RunModeless());
  BOOL bBelowEnabled = TRUE;
  // Kept for both runs below; the locals are captured by reference and outlive them.
  pTop->m_fnShow = [&](CDlgTestDlg* p) {
    bBelowEnabled = pBelow->IsLayerEnabled();
    EXPECT_EQ(pTop, m_ctrl.RootLayer()->GetLastChild());
    p->EndDialog(1);
  };
  m_wndLink.m_calls.clear();
  EXPECT_EQ(1, pTop->DoModal());
  EXPECT_FALSE(bBelowEnabled);
  EXPECT_TRUE(pBelow->IsLayerEnabled());
  // The window keeps its place under another dialog.
  EXPECT_EQ(std::vector<std::string>({"apply", "post 0", "play in/1/1", "apply", "play out/1/1", "invalidate"}),
            m_wndLink.m_calls);
  EXPECT_EQ(pBelow, m_ctrl.RootLayer()->GetLastChild());

  // Now the lower dialog is disabled before the run. DoModal must not enable it afterwards, since
  // it did not disable it. The first "apply" and the "in" transition are missing this time, while
  // the end transition is still played.
  pBelow->EnableLayer(FALSE, FALSE);
  m_wndLink.m_calls.clear();
  EXPECT_EQ(1, pTop->DoModal());
  EXPECT_FALSE(pBelow->IsLayerEnabled());
  EXPECT_EQ(std::vector<std::string>({"post 0", "apply", "play out/1/1", "invalidate"}), m_wndLink.m_calls);
  MSG msg;
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(DlgTest, AFailedApplyPlaysNoTransition) {
  CDlgTestDlg* pDlg = Plain("m", u"", kAnimStyles);
  ASSERT_NE(nullptr, pDlg);
  pDlg->m_fnShow = [](CDlgTestDlg* p) { p->EndDialog(2); };
  // Apply is still recorded at both ends of the run, but its FALSE keeps Play from being called.
  // The dialog's result is not affected.
  m_wndLink.m_bApplyResult = FALSE;
  EXPECT_EQ(2, pDlg->DoModal());
  EXPECT_EQ(std::vector<std::string>({"move 0,0,0,0", "apply", "post 0", "apply", "invalidate"}), m_wndLink.m_calls);
  MSG msg;
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
}

// Handlers that run inside the modal loops: each tick ends the innermost
// dialog still waiting, or first starts a nested one.
std::vector<CQimbaDlg*> g_ending;
// What the timer handler did, in order; "nested" is added only after the inner DoModal has
// returned.
std::vector<std::string> g_order;
// Dialog the next tick should run modally, or null when ticks should just end dialogs.
CQimbaDlg* g_pNested = NULL;

// Called by the message dispatch of whichever modal loop is innermost. Starting with {outer}, the
// first tick adds inner and runs it; the second, inside that run, pops inner and ends it with 1 +
// 10 = 11; the third pops outer and ends it with 0 + 10 = 10.
void CALLBACK EndInnermost(HWND hWnd, UINT nMsg, UINT_PTR nID, DWORD dwTime) {
  (void)hWnd, (void)nMsg, (void)dwTime;
  // A thread timer repeats until killed, so this makes every tick a single shot.
  KillTimer(NULL, nID);
  if (NULL != g_pNested) {
    CQimbaDlg* pNested = g_pNested;
    // Cleared before the nested run, otherwise the tick inside it would try to start the same
    // dialog again.
    g_pNested = NULL;
    g_ending.push_back(pNested);
    // Must be set before DoModal, which blocks here until a tick ends the nested dialog.
    SetTimer(NULL, 0, 1, &EndInnermost);
    g_order.push_back("nested " + std::to_string(pNested->DoModal()));
    // The outer dialog is still waiting and needs a tick of its own.
    SetTimer(NULL, 0, 1, &EndInnermost);
    return;
  }
  CQimbaDlg* pDlg = g_ending.back();
  g_ending.pop_back();
  g_order.push_back("end " + qtest::U8(pDlg->GetName()));
  pDlg->EndDialog((int)g_ending.size() + 10);
}

TEST_F(DlgTest, TheLoopEndsWhenAHandlerEndsTheDialogAndLoopsNest) {
  CDlgTestDlg* pOuter = Plain("outer", u"");
  CDlgTestDlg* pInner = Plain("inner", u"");
  ASSERT_TRUE(pOuter && pInner);
  g_ending = {pOuter};
  g_order.clear();
  g_pNested = pInner;
  // Without a timer already pending, DoModal would wait forever.
  ASSERT_NE(0u, SetTimer(NULL, 0, 1, &EndInnermost));
  EXPECT_EQ(10, pOuter->DoModal());
  EXPECT_EQ(std::vector<std::string>({"end inner", "nested 11", "end outer"}), g_order);
  EXPECT_EQ(nullptr, m_ctrl.RootLayer()->GetFirstChild());
  // The nested run disabled the outer dialog and must have enabled it again.
  EXPECT_TRUE(pOuter->IsLayerEnabled());
  MSG msg;
  while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(DlgTest, AQuitMessageEndsTheLoopAndTheRun) {
  CDlgTestDlg* pDlg = Plain("m", u"");
  ASSERT_NE(nullptr, pDlg);
  // Nobody calls EndDialog here; the quit message alone has to end the loop, and the run then
  // reports -1.
  pDlg->m_fnShow = [](CDlgTestDlg*) { PostQuitMessage(0); };
  EXPECT_EQ(-1, pDlg->DoModal());
  EXPECT_EQ(DLG_RUN_NONE, pDlg->GetDlgRunWay());
  EXPECT_EQ(nullptr, m_ctrl.RootLayer()->GetFirstChild());
  qtest::BreakCatcher breaks;
  // The run is over and its state reset, so ending it now is a broken precondition.
  EXPECT_FALSE(pDlg->EndDialog(1));
  EXPECT_EQ(1, breaks.Count());
}

}  // namespace dlgtest
