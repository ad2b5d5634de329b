// Dialogs run modal and modeless: the loop ended by EndDialog or WM_QUIT, the
// parent disabled meanwhile, nested loops, the run ways, and the failures.
#include "RealWndTestSupport.h"
#include "support/BreakCatcher.h"

namespace realwndtest {
namespace {

using ModalTest = RealWndTest;

const RECT g_rcDlg = {10, 10, 90, 70};

// The step is queued, not run at once: posted from OnInitDialog, it reaches m_fnStep only when the
// modal loop dispatches it. A failing ASSERT here leaves this helper, not the calling test.
void PostStep(CRealWnd* pWnd, WPARAM wParam) {
  ASSERT_TRUE(PostMessageW(pWnd->m_hWnd, WM_PROBE_STEP, wParam, 0));
}

TEST_F(ModalTest, EndDialogFromAHandlerEndsTheLoopWithItsResult) {
  CProbeDlg dlg;
  HWND hWndSeen = NULL;
  // Three steps are queued, but the second one ends the dialog. The third must never be delivered.
  dlg.m_fnInit = [](CProbeDlg* p) {
    PostStep(p, 1);
    PostStep(p, 2);
    PostStep(p, 3);
  };
  dlg.m_fnStep = [&](CProbeDlg* p, WPARAM wParam) {
    // Saved for the check after DoModal, when m_hWnd is NULL again.
    hWndSeen = p->m_hWnd;
    EXPECT_EQ(DLG_RUN_IN_MODAL, p->GetDlgRunWay());
    if (2 == wParam) {
      EXPECT_TRUE(p->EndDialog(5));
      // The run way is reset by EndDialog itself, while the handler is still running and the
      // window still exists.
      EXPECT_EQ(DLG_RUN_NONE, p->GetDlgRunWay());
    }
  };
  EXPECT_EQ(5, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  // The loop stopped right after the handler that ended it.
  EXPECT_EQ(2, dlg.CountOf("step"));
  std::vector<std::string> expected = {"create", "init", "step", "step"};
  std::vector<std::string> names = dlg.Names();
  // Guards the range of four names taken below. Calls between the last step and "destroy" are left
  // open.
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(expected, std::vector<std::string>(names.begin(), names.begin() + 4));
  EXPECT_EQ("destroy", names.back());
  // The "init" record holds the run way at that moment, so it must be set before OnInitDialog is
  // called.
  EXPECT_EQ((UINT)DLG_RUN_IN_MODAL, dlg.m_calls[1].nA);
  EXPECT_FALSE(IsWindow(hWndSeen));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
}

TEST_F(ModalTest, EndDialogDuringInitDialogSkipsTheLoop) {
  CProbeDlg other;
  RECT rc = {0, 0, 10, 10};
  ASSERT_TRUE(other.Create(0, &rc, NULL));
  // Bait for the loop: had it run at all, it would have taken this message from the thread's queue
  // and dispatched it.
  PostStep(&other, 1);
  CProbeDlg dlg;
  dlg.m_fnInit = [](CProbeDlg* p) { EXPECT_TRUE(p->EndDialog(3)); };
  EXPECT_EQ(3, dlg.DoModal(0, &g_rcDlg, NULL));
  // The message queued before stayed where it was.
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, other.m_hWnd, WM_PROBE_STEP, WM_PROBE_STEP, PM_REMOVE));
  EXPECT_TRUE(other.DestroyWindow());
}

TEST_F(ModalTest, AnEnabledParentIsDisabledDuringTheLoopAndEnabledBeforeTheDestruction) {
  CProbeDlg parent;
  RECT rc = {0, 0, 120, 80};
  ASSERT_TRUE(parent.Create(WS_VISIBLE, &rc, NULL));
  CProbeDlg dlg;
  // Both flags start with the opposite of the expected value, so the test also fails if a handler
  // is never called.
  BOOL bEnabledInLoop = TRUE;
  BOOL bEnabledAtDestroy = FALSE;
  dlg.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  dlg.m_fnStep = [&](CProbeDlg* p, WPARAM) {
    bEnabledInLoop = IsWindowEnabled(parent.m_hWnd);
    p->EndDialog(1);
  };
  // Runs inside the dialog's OnDestroy. The parent has to be enabled by then, since a disabled
  // window cannot take the activation when the dialog goes away.
  dlg.m_fnDestroy = [&](CProbeDlg*) { bEnabledAtDestroy = IsWindowEnabled(parent.m_hWnd); };
  EXPECT_EQ(1, dlg.DoModal(WS_POPUP | WS_VISIBLE, &g_rcDlg, parent.m_hWnd));
  EXPECT_FALSE(bEnabledInLoop);
  EXPECT_TRUE(bEnabledAtDestroy);
  EXPECT_TRUE(IsWindowEnabled(parent.m_hWnd));
  EXPECT_TRUE(parent.DestroyWindow());
}

TEST_F(ModalTest, ADisabledParentStaysDisabled) {
  CProbeDlg parent;
  RECT rc = {0, 0, 120, 80};
  ASSERT_TRUE(parent.Create(WS_VISIBLE | WS_DISABLED, &rc, NULL));
  ASSERT_FALSE(IsWindowEnabled(parent.m_hWnd));
  CProbeDlg dlg;
  dlg.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  dlg.m_fnStep = [](CProbeDlg* p, WPARAM) { p->EndDialog(2); };
  EXPECT_EQ(2, dlg.DoModal(WS_POPUP | WS_VISIBLE, &g_rcDlg, parent.m_hWnd));
  // DoModal must remember whether the parent was enabled before, and enable it again only in that
  // case.
  EXPECT_FALSE(IsWindowEnabled(parent.m_hWnd));
  EXPECT_TRUE(parent.DestroyWindow());
}

TEST_F(ModalTest, QuitEndsTheLoopWithThePreviousResultAndIsConsumed) {
  CProbeDlg dlg;
  dlg.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  dlg.m_fnStep = [](CProbeDlg*, WPARAM) { PostQuitMessage(0); };
  // The dialog was never ended, so the result still has its initial value of -1.
  EXPECT_EQ(-1, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  MSG msg;
  // The quit message was used up by the modal loop and not posted again, so a loop further out
  // would not see it.
  EXPECT_FALSE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());

  // Run again: ended once with 4, the next quit gives 4 back.
  dlg.m_fnStep = [](CProbeDlg* p, WPARAM) { p->EndDialog(4); };
  EXPECT_EQ(4, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  dlg.m_fnStep = [](CProbeDlg*, WPARAM) { PostQuitMessage(1); };
  // The stored result outlives a run: the 4 of the previous EndDialog is returned, not the quit
  // code 1.
  EXPECT_EQ(4, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
}

TEST_F(ModalTest, ALoopWithNothingLeftToWaitForReturns) {
  // Under the manual clock a thread without timers waits for nothing: the
  // loop's GetMessageW fails and DoModal returns instead of hanging.
  CProbeDlg dlg;
  EXPECT_EQ(-1, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
}

// The inner DoModal runs inside a step handler of the outer dialog, so the outer loop cannot go on
// until it returns. Ending the outer dialog early only marks it as ended; its result 11 is kept
// until control comes back.
TEST_F(ModalTest, NestedLoopsEachEndByTheirOwnEndDialog) {
  CProbeDlg outer, inner;
  int nInnerResult = 0;
  std::vector<std::string> order;
  outer.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  outer.m_fnStep = [&](CProbeDlg* p, WPARAM wParam) {
    if (1 == wParam) {
      inner.m_fnInit = [](CProbeDlg* pInner) { PostStep(pInner, 1); };
      inner.m_fnStep = [&](CProbeDlg* pInner, WPARAM wInner) {
        if (1 == wInner) {
          // Ending the outer dialog from the inner loop ends only the outer one,
          // once the inner loop has returned.
          EXPECT_TRUE(outer.EndDialog(11));
          // Proves that the inner loop is still alive after the outer dialog was ended: this
          // second step must arrive to end it with 7.
          PostStep(pInner, 2);
        } else {
          EXPECT_TRUE(pInner->EndDialog(7));
        }
      };
      inner.m_fnDestroy = [&](CProbeDlg*) { order.push_back("inner destroyed"); };
      nInnerResult = inner.DoModal(WS_POPUP | WS_VISIBLE, &g_rcDlg, p->m_hWnd);
      order.push_back("inner returned");
      // The outer window is still there although its EndDialog was called before; DoModal destroys
      // it only after its own loop has stopped.
      EXPECT_TRUE(IsWindow(p->m_hWnd));
    }
  };
  outer.m_fnDestroy = [&](CProbeDlg*) { order.push_back("outer destroyed"); };
  EXPECT_EQ(11, outer.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_EQ(7, nInnerResult);
  std::vector<std::string> expected = {"inner destroyed", "inner returned", "outer destroyed"};
  EXPECT_EQ(expected, order);
  EXPECT_EQ(1, outer.CountOf("step"));
  EXPECT_EQ(2, inner.CountOf("step"));
}

TEST_F(ModalTest, TouchesReachTheModalDialogInClientCoordinates) {
  CProbeDlg dlg;
  // Touches are given in screen coordinates. With the dialog at (10, 10), (35, 27) arrives as (25,
  // 17).
  dlg.m_fnInit = [](CProbeDlg*) { qhost::post_touch(qhost::display_input_touch_down, 35, 27); };
  dlg.m_fnInput = [](CProbeDlg* p, const Call& c) {
    if (c.strName == "down") p->EndDialog(1);
  };
  EXPECT_EQ(1, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  ASSERT_EQ(1, dlg.CountOf("down"));
  for (const Call& c : dlg.m_calls) {
    if (c.strName != "down") continue;
    EXPECT_EQ(25, c.pt.x);
    EXPECT_EQ(17, c.pt.y);
    EXPECT_EQ((UINT)MK_LBUTTON, c.nA);
  }
}

TEST_F(ModalTest, ModelessRunsUntilEndModeless) {
  CProbeDlg dlg;
  ASSERT_TRUE(dlg.CreateModeless(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_EQ(DLG_RUN_IN_MODELESS, dlg.GetDlgRunWay());
  // Creation and OnInitDialog are both done when CreateModeless returns; no loop has to run for
  // them.
  ASSERT_EQ(2u, dlg.m_calls.size());
  EXPECT_EQ("init", dlg.m_calls[1].strName);
  EXPECT_EQ((UINT)DLG_RUN_IN_MODELESS, dlg.m_calls[1].nA);
  EXPECT_EQ(dlg.m_hWnd, dlg.m_calls[1].hWnd);
  HWND hWnd = dlg.m_hWnd;

  qtest::BreakCatcher breaks;
  // EndDialog is refused for a modeless dialog, and the checks below make sure that the refusal
  // changes neither the window nor the run way.
  EXPECT_FALSE(dlg.EndDialog(1));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(m_log.Contains("CRealDlg::EndDialog,check(DLG_RUN_IN_MODAL == m_DlgRunWay)fail"));
  EXPECT_TRUE(IsWindow(hWnd));
  EXPECT_EQ(DLG_RUN_IN_MODELESS, dlg.GetDlgRunWay());

  // There is no loop to leave here, so the window is destroyed before the call returns.
  EXPECT_TRUE(dlg.EndModeless());
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
  EXPECT_FALSE(dlg.EndModeless());
  // The catcher was not reset: one break from EndDialog and one from the second EndModeless.
  EXPECT_EQ(2, breaks.Count());
}

TEST_F(ModalTest, EndModelessOfAModalDialogFails) {
  CProbeDlg dlg;
  BOOL bEnded = TRUE;
  int nBreaks = 0;
  dlg.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  dlg.m_fnStep = [&](CProbeDlg* p, WPARAM) {
    // The catcher lives only for this handler, so its count is copied out to be checked after
    // DoModal.
    qtest::BreakCatcher breaks;
    bEnded = p->EndModeless();
    nBreaks = breaks.Count();
    EXPECT_TRUE(IsWindow(p->m_hWnd));
    // The refused EndModeless must leave the dialog modal, so that EndDialog can still end it.
    p->EndDialog(6);
  };
  EXPECT_EQ(6, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_FALSE(bEnded);
  EXPECT_EQ(1, nBreaks);
  EXPECT_TRUE(m_log.Contains("CRealDlg::EndModeless,check(DLG_RUN_IN_MODELESS == m_DlgRunWay)fail"));
}

TEST_F(ModalTest, EndDialogOfADestroyedWindowFails) {
  CProbeDlg dlg;
  BOOL bEnded = TRUE;
  dlg.m_fnInit = [](CProbeDlg* p) { PostStep(p, 1); };
  dlg.m_fnStep = [&](CProbeDlg* p, WPARAM) {
    qtest::BreakCatcher breaks;
    ::DestroyWindow(p->m_hWnd);
    // The window is already gone, so the call fails and the 8 is not stored; DoModal returns -1.
    bEnded = p->EndDialog(8);
    EXPECT_EQ(1, breaks.Count());
    // The refused EndDialog did not stop the loop, so a quit message does.
    PostQuitMessage(0);
  };
  EXPECT_EQ(-1, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_FALSE(bEnded);
  EXPECT_TRUE(m_log.Contains("CRealDlg::EndDialog,check(::IsWindow(m_hWnd))fail"));
}

TEST_F(ModalTest, WithoutAnInstanceHandleModelessFailsItsCheck) {
  // Undoes what the fixture's SetUp has set. TearDown sets NULL too, so nothing has to be
  // restored.
  MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
  qtest::BreakCatcher breaks;
  CProbeDlg dlg;
  EXPECT_FALSE(dlg.CreateModeless(WS_VISIBLE, &g_rcDlg, NULL));
  // Only a lower bound; the log line below names the check that matters.
  EXPECT_GE(breaks.Count(), 1);
  EXPECT_TRUE(m_log.Contains("CRealDlg::CreateModeless,check(NULL != QimbaGetInstanceHandle())fail"));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
}

TEST_F(ModalTest, WithoutAnInstanceHandleModalIsLoggedAndRuns) {
  MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
  CProbeDlg dlg;
  // Unlike CreateModeless, DoModal goes on without the handle: the dialog is created and
  // initialized, and its result is returned.
  dlg.m_fnInit = [](CProbeDlg* p) { p->EndDialog(2); };
  EXPECT_EQ(2, dlg.DoModal(WS_VISIBLE, &g_rcDlg, NULL));
  EXPECT_TRUE(m_log.Contains(
      "error: CRealDlg::DoModal, QimbaGetInstanceHandle() return NULL, call QimbaInit first"));
}

TEST_F(ModalTest, ACreationFailureAssertsLogsAndReturnsWithTheParentEnabled) {
  CProbeDlg parent;
  RECT rc = {0, 0, 120, 80};
  ASSERT_TRUE(parent.Create(WS_VISIBLE, &rc, NULL));
  CProbeDlg dlg;
  // A -1 from OnCreate makes the window creation fail.
  dlg.m_nCreateResult = -1;
  qtest::BreakCatcher breaks;
  EXPECT_EQ(-1, dlg.DoModal(WS_POPUP, &g_rcDlg, parent.m_hWnd));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(m_log.Contains("error: CreateWindow failed, GetLastError is "));
  EXPECT_TRUE(m_log.Contains("error: call CRealWnd::Create failed, GetLastError is "));
  EXPECT_EQ(0, dlg.CountOf("init"));
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
  // The early return must not leave the parent disabled, or it could no longer be used.
  EXPECT_TRUE(IsWindowEnabled(parent.m_hWnd));

  breaks.Reset();
  // The object can be used again after the failure. The probe still refuses creation, so the
  // modeless way fails too, with one break and no OnInitDialog.
  EXPECT_FALSE(dlg.CreateModeless(WS_POPUP, &g_rcDlg, NULL));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_EQ(0, dlg.CountOf("init"));
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
  EXPECT_TRUE(parent.DestroyWindow());
}

}  // namespace
}  // namespace realwndtest
