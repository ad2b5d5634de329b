// Creating and destroying framework windows: the handle bound during
// WM_CREATE, the map from handles to objects, the class registered once, and
// the failures and warnings.
#include <memory>

#include "RealWndTestSupport.h"
#include "support/BreakCatcher.h"

namespace realwndtest {
namespace {

using CreateTest = RealWndTest;

// Follows one window through its life. The handle is bound to the object during WM_CREATE, so
// OnCreate can already use m_hWnd, and it is released only after OnDestroy has run. The map from
// handles to objects must agree with m_hWnd at both ends.
TEST_F(CreateTest, BindsTheHandleWhileCreatingAndUnbindsItOnDestroy) {
  CProbeDlg dlg;
  RECT rc = Rect(10, 5, 70, 45);
  ASSERT_TRUE(dlg.Create(WS_VISIBLE, &rc, NULL));
  HWND hWnd = dlg.m_hWnd;
  ASSERT_NE(nullptr, hWnd);
  EXPECT_EQ(hWnd, dlg.m_hWndInCreate);
  EXPECT_EQ(&dlg, Helper()->FindWnd(hWnd));
  EXPECT_EQ(1, Helper()->GetWndCount());
  EXPECT_TRUE(Helper()->IsClassRegistered());

  // at(0) throws if nothing was recorded, so the unchecked index on the next line is reached only
  // with an entry present.
  ASSERT_EQ("create", dlg.m_calls.at(0).strName);
  EXPECT_TRUE(EqualRect(&rc, &dlg.m_calls[0].rc));
  RECT rcWindow = {};
  EXPECT_TRUE(dlg.GetWindowRect(&rcWindow));
  EXPECT_TRUE(EqualRect(&rc, &rcWindow));
  WNDCLASSW wc = {};
  EXPECT_TRUE(GetClassInfoW(GetModuleHandleW(NULL), u"QimbaWnd", &wc));
  EXPECT_EQ((UINT)(CS_HREDRAW | CS_VREDRAW), wc.style);
  EXPECT_EQ((HBRUSH)GetStockObject(WHITE_BRUSH), wc.hbrBackground);
  EXPECT_EQ(&CMvWndClassHelper::WndProc, wc.lpfnWndProc);

  EXPECT_TRUE(dlg.DestroyWindow());
  // The handle value was saved before, because m_hWnd is null by now.
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(nullptr, Helper()->FindWnd(hWnd));
  EXPECT_EQ(1, dlg.CountOf("destroy"));
  // The handle was still set while OnDestroy ran.
  for (const Call& c : dlg.m_calls) {
    if (c.strName == "destroy") {
      EXPECT_EQ(hWnd, c.hWnd);
    }
  }
}

// Unbinding hangs on the window's destruction and not on the object's DestroyWindow method, so
// m_hWnd is cleared either way. Only then can the same object create a second window.
TEST_F(CreateTest, ObjectIsReusedAfterItsWindowIsGone) {
  CProbeDlg dlg;
  RECT rc = Rect(0, 0, 20, 20);
  ASSERT_TRUE(dlg.Create(0, &rc, NULL));
  HWND hFirst = dlg.m_hWnd;
  // Destroyed behind the object's back: WM_DESTROY unbinds it all the same.
  ASSERT_TRUE(::DestroyWindow(hFirst));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(0, Helper()->GetWndCount());

  ASSERT_TRUE(dlg.Create(0, &rc, NULL));
  EXPECT_TRUE(IsWindow(dlg.m_hWnd));
  EXPECT_EQ(&dlg, Helper()->FindWnd(dlg.m_hWnd));
  EXPECT_TRUE(dlg.DestroyWindow());
}

// All three windows share one window class and one window procedure, so messages find their object
// through the handle map alone. Two children with the same rectangle make sure that only the
// handle tells them apart.
TEST_F(CreateTest, MapsEveryWindowToItsOwnObject) {
  CProbeDlg parent, child1, child2;
  RECT rc = Rect(0, 0, 100, 60);
  ASSERT_TRUE(parent.Create(WS_VISIBLE, &rc, NULL));
  RECT rcChild = Rect(5, 5, 25, 25);
  ASSERT_TRUE(child1.Create(WS_CHILD | WS_VISIBLE, &rcChild, parent.m_hWnd));
  ASSERT_TRUE(child2.Create(WS_CHILD | WS_VISIBLE, &rcChild, parent.m_hWnd));
  EXPECT_EQ(3, Helper()->GetWndCount());
  EXPECT_EQ(&parent, Helper()->FindWnd(parent.m_hWnd));
  EXPECT_EQ(&child1, Helper()->FindWnd(child1.m_hWnd));
  EXPECT_EQ(&child2, Helper()->FindWnd(child2.m_hWnd));
  EXPECT_EQ(parent.m_hWnd, child1.GetParent());

  // Sent to one handle, a message reaches that object only.
  SendMessageW(child2.m_hWnd, WM_PROBE_STEP, 7, 0);
  EXPECT_EQ(1, child2.CountOf("step"));
  EXPECT_EQ(0, child1.CountOf("step"));
  EXPECT_EQ(0, parent.CountOf("step"));

  // Destroying the parent takes the children along, each unbound.
  EXPECT_TRUE(parent.DestroyWindow());
  EXPECT_EQ(nullptr, child1.m_hWnd);
  EXPECT_EQ(nullptr, child2.m_hWnd);
  EXPECT_EQ(0, Helper()->GetWndCount());
}

// The window procedure also serves windows that no framework object made. Such a handle stays out
// of the map, so the count remains 1, and its messages get default processing: the text "plain" is
// stored and read back as 5 characters.
TEST_F(CreateTest, AWindowOfTheClassWithoutAnObjectGetsTheDefaultProcessing) {
  CProbeDlg dlg;
  RECT rc = Rect(0, 0, 20, 20);
  ASSERT_TRUE(dlg.Create(0, &rc, NULL));  // registers the class
  HWND hWnd = CreateWindowExW(0, u"QimbaWnd", u"", 0, 0, 0, 10, 10, NULL, NULL,
                              GetModuleHandleW(NULL), NULL);
  ASSERT_NE(nullptr, hWnd);
  EXPECT_EQ(nullptr, Helper()->FindWnd(hWnd));
  EXPECT_EQ(1, Helper()->GetWndCount());
  EXPECT_TRUE(SetWindowTextW(hWnd, u"plain"));
  WCHAR szText[16] = {};
  EXPECT_EQ(5, GetWindowTextW(hWnd, szText, 16));
  EXPECT_TRUE(::DestroyWindow(hWnd));
  EXPECT_TRUE(dlg.DestroyWindow());
}

// A result of -1 from WM_CREATE makes the system destroy the window and CreateWindow return NULL.
// The handle was bound by then, so this path has to unbind it as well, and OnDestroy runs once
// although Create fails.
TEST_F(CreateTest, OnCreateRefusingFailsTheCreationWithItsError) {
  CProbeDlg dlg;
  dlg.m_nCreateResult = -1;
  RECT rc = Rect(0, 0, 20, 20);
  EXPECT_FALSE(dlg.Create(0, &rc, NULL));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(0, Helper()->GetWndCount());
  EXPECT_EQ(1, dlg.CountOf("destroy"));
  EXPECT_TRUE(m_log.Contains("error: CreateWindow failed, GetLastError is "));
}

// Here the window manager refuses before any message is sent, so the object records no call at
// all, not even a destroy. That differs from a refusal by OnCreate.
TEST_F(CreateTest, ABadParentFailsTheCreationWithTheWindowManagersError) {
  CProbeDlg dlg;
  RECT rc = Rect(0, 0, 20, 20);
  EXPECT_FALSE(dlg.Create(WS_CHILD, &rc, (HWND)0x7777));
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  char szExpected[64];
  snprintf(szExpected, sizeof(szExpected), "error: CreateWindow failed, GetLastError is %d",
           (int)ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_TRUE(m_log.Contains(szExpected)) << szExpected;
  EXPECT_TRUE(dlg.m_calls.empty());
}

// The rectangle is checked before use: one break, one message and FALSE, with no window created.
TEST_F(CreateTest, ANullRectangleIsACheckFailure) {
  qtest::BreakCatcher breaks;
  CProbeDlg dlg;
  EXPECT_FALSE(dlg.Create(0, NULL, NULL));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(m_log.Contains("CRealWnd::Create,check(NULL != lpRect)fail"));
}

// The destructor destroys a window that is still bound, so that no live handle maps to a deleted
// object. The warning tells the owner that DestroyWindow should have come first.
TEST_F(CreateTest, DeletingAnObjectWithItsWindowDestroysItWithAWarning) {
  auto pDlg = std::make_unique<CProbeDlg>();
  RECT rc = Rect(0, 0, 20, 20);
  ASSERT_TRUE(pDlg->Create(WS_VISIBLE, &rc, NULL));
  HWND hWnd = pDlg->m_hWnd;
  pDlg.reset();
  EXPECT_FALSE(IsWindow(hWnd));
  EXPECT_EQ(0, Helper()->GetWndCount());
  EXPECT_TRUE(m_log.Contains("warning: warning: call destroy window in destruct"));
}

// Covers both quiet cases: a window already destroyed, and an object that never had one.
TEST_F(CreateTest, DeletingAnObjectWithoutAWindowIsQuiet) {
  {
    CProbeDlg dlg;
    RECT rc = Rect(0, 0, 20, 20);
    ASSERT_TRUE(dlg.Create(0, &rc, NULL));
    EXPECT_TRUE(dlg.DestroyWindow());
  }
  { CProbeDlg never; }
  EXPECT_FALSE(m_log.Contains("call destroy window in destruct"));
}

TEST_F(CreateTest, AMissingInstanceHandleIsLoggedAndTheWindowStillMade) {
  // The class is registered once a process; ctest runs each test in its own.
  if (Helper()->IsClassRegistered()) GTEST_SKIP() << "the class is registered already";
  // Clears the handle before the first Create, since that is when the class gets registered. The
  // failure is only logged, and creation goes on.
  MvGetGVar()->GetGlobalData()->SetInstanceHandle(NULL);
  CProbeDlg dlg;
  RECT rc = Rect(0, 0, 20, 20);
  ASSERT_TRUE(dlg.Create(0, &rc, NULL));
  EXPECT_TRUE(m_log.Contains(
      "error: CMvWndClassHelper::RegisterClassOnce, QimbaGetInstanceHandle() return NULL, call "
      "QimbaInit first"));
  EXPECT_TRUE(Helper()->IsClassRegistered());
  EXPECT_TRUE(dlg.DestroyWindow());
  // Registered once: the next window does not register again.
  ASSERT_TRUE(dlg.Create(0, &rc, NULL));
  EXPECT_TRUE(dlg.DestroyWindow());
  // Counts the messages about registration, each comparison adding 0 or 1. Two Create calls must
  // give one line, because the second finds the class registered.
  int nLines = 0;
  for (const std::string& strMessage : m_log.Messages())
    nLines += strMessage.find("RegisterClassOnce") != std::string::npos;
  EXPECT_EQ(1, nLines);
}

TEST(RealWndKinds, AreRegisteredWithTheirBases) {
  struct Case {
    const WCHAR* pClass;
    const WCHAR* pBase;
    BOOL bKind;
  };
  // Kind tests run from derived to base only: CRealDlg is a CRealWnd, but CRealWnd is not a
  // CRealDlg. CQimbaGenericBitmap stands for a registered class outside the chain.
  const Case cases[] = {
      {u"CRealDlg", u"CRealDlg", TRUE},         {u"CRealDlg", u"CRealWnd", TRUE},
      {u"CRealDlg", u"CRealGenericWnd", TRUE},  {u"CRealDlg", u"CQimbaObject", TRUE},
      {u"CRealDlg", u"CQimbaGenericBitmap", FALSE}, {u"CRealWnd", u"CRealGenericWnd", TRUE},
      {u"CRealWnd", u"CRealDlg", FALSE},        {u"CRealWnd", u"CQimbaObject", TRUE},
  };
  for (const Case& c : cases) {
    CQimbaObject* pObject = QimbaCreateObject(c.pClass);
    ASSERT_NE(nullptr, pObject);
    EXPECT_EQ(std::u16string(c.pClass), pObject->GetClassName());
    EXPECT_EQ(c.bKind, pObject->IsKindOf(c.pBase))
        << qhost::utf16_to_utf8(c.pClass) << " " << qhost::utf16_to_utf8(c.pBase);
    delete pObject;
  }
}

// The wrapper has no factory, so creation by name gives null and the message, yet it can be built
// directly as a local object. It then knows its name and its bases like the others.
TEST(RealWndKinds, TheGenericWrapperIsKindOfOnly) {
  qtest::LogCapture log;
  EXPECT_EQ(nullptr, QimbaCreateObject(u"CRealGenericWnd"));
  EXPECT_TRUE(log.Contains(
      "error: you must use QIMBA_DYNCREATE_BEGIN/QIMBA_DYNCREATE_END for dynamic create "
      "object,not QIMBA_DYNAMIC_BEGIN/QIMBA_DYNAMIC_END."));
  CRealGenericWnd wrapper;
  EXPECT_EQ(std::u16string(u"CRealGenericWnd"), wrapper.GetClassName());
  EXPECT_TRUE(wrapper.IsKindOf(u"CQimbaObject"));
  EXPECT_FALSE(wrapper.IsKindOf(u"CRealWnd"));
  EXPECT_EQ(nullptr, wrapper.m_hWnd);
  EXPECT_TRUE(wrapper.GetInvalidate());
}

// The state before any run: no way of running, a modal result of -1, no request to end and no
// window.
TEST(RealWndKinds, ADialogStartsNotRunning) {
  CProbeDlg dlg;
  EXPECT_EQ(DLG_RUN_NONE, dlg.GetDlgRunWay());
  EXPECT_EQ(-1, dlg.m_nModalResult);
  EXPECT_FALSE(dlg.m_bEndModal);
  EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
}  // namespace realwndtest
