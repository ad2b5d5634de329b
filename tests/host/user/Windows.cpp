// Windows: the messages of creation and destruction and their order, the
// window's words and text, and its relatives.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::Record;
using usertest::UserTest;

// Drives windows through creation, subclassing, re-parenting and destruction, and compares the
// logged messages, return values and last errors with exact expectations. NextHandler answers
// messages that arrive inside CreateWindowExW, before a test knows the handle; Handlers takes over
// for windows that already exist. Calls expected to fail use CreateWindowExW directly, because
// Make reports a null handle as a test failure. A window made that way successfully must be added
// to m_windows or destroyed by the test itself.
TEST_F(UserTest, CreationSendsNcCreateCreateSizeMoveAndShowInOrder) {
  int nParam = 7;
  const CREATESTRUCTW* pSeen = nullptr;
  LPVOID pParamSeen = nullptr;
  DWORD dwStyleSeen = 0;
  bool bVisibleDuringCreate = true;
  usertest::NextHandler() = [&](HWND h, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    if (n == WM_CREATE) {
      pSeen = reinterpret_cast<const CREATESTRUCTW*>(l);
      // The creation structure is valid only during the message, so its fields are copied out
      // here.
      pParamSeen = pSeen->lpCreateParams;
      dwStyleSeen = (DWORD)pSeen->style;
      // The style already carries WS_VISIBLE, but the window is shown only after WM_CREATE
      // returns.
      bVisibleDuringCreate = IsWindowVisible(h) != FALSE;
    }
    return DefWindowProcW(h, n, w, l);
  };
  HWND h = CreateWindowExW(0, usertest::ClassName(), TEXT("Title"), WS_POPUP | WS_VISIBLE, 3, 4,
                           20, 10, NULL, NULL, NULL, &nParam);
  ASSERT_NE(nullptr, h);
  m_windows.push_back(h);
  EXPECT_EQ(&nParam, pParamSeen);
  EXPECT_EQ((DWORD)(WS_POPUP | WS_VISIBLE), dwStyleSeen);
  EXPECT_FALSE(bVisibleDuringCreate);
  EXPECT_TRUE(IsWindowVisible(h));
  const std::vector<UINT> want = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(want, MessagesOf(h, {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}));
  for (const Record& r : Log()) {
    if (r.nMsg == WM_SIZE) {
      // Width is in the low word and height in the high word. The popup has no frame, so its
      // client area is the full 20 by 10.
      EXPECT_EQ(MAKELPARAM(20, 10), r.lParam);
    }
  }
  WCHAR sz[16] = {};
  EXPECT_EQ(5, GetWindowTextW(h, sz, 16));
  EXPECT_EQ(std::u16string(u"Title"), std::u16string(sz));
}

TEST_F(UserTest, CreateReturningMinusOneOrNcCreateFalseMakesNoWindow) {
  usertest::NextHandler() = [](HWND h, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    return n == WM_CREATE ? -1 : DefWindowProcW(h, n, w, l);
  };
  EXPECT_EQ(nullptr, CreateWindowExW(0, usertest::ClassName(), TEXT(""), WS_POPUP, 0, 0, 5, 5,
                                     NULL, NULL, NULL, NULL));
  // By WM_CREATE the window is far enough along to get both destruction messages. A refusal at
  // WM_NCCREATE, tested below, brings WM_NCDESTROY alone. MessagesOf takes NULL because no handle
  // was returned to filter by.
  std::vector<UINT> want = {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY};
  EXPECT_EQ(want, MessagesOf(NULL));
  EXPECT_FALSE(IsWindow(Log().front().hWnd));

  Log().clear();
  usertest::NextHandler() = [](HWND h, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    return n == WM_NCCREATE ? FALSE : DefWindowProcW(h, n, w, l);
  };
  EXPECT_EQ(nullptr, CreateWindowExW(0, usertest::ClassName(), TEXT(""), WS_POPUP, 0, 0, 5, 5,
                                     NULL, NULL, NULL, NULL));
  want = {WM_NCCREATE, WM_NCDESTROY};
  EXPECT_EQ(want, MessagesOf(NULL));
}

TEST_F(UserTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND hTop = Make(WS_POPUP | WS_VISIBLE, 0, 0, 30, 30);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, hTop);
  HWND hGrandChild = Make(WS_CHILD | WS_VISIBLE, 1, 1, 5, 5, hChild);
  // For a popup the parent argument names an owner, so this window is not among hTop's children.
  HWND hOwned = Make(WS_POPUP, 0, 0, 5, 5, hTop);
  bool bChildAliveInParentDestroy = false;
  usertest::Handlers()[hTop] = [&](HWND h, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    // Parents hear WM_DESTROY while their descendants still exist, so a handler can still reach
    // them.
    if (n == WM_DESTROY) bChildAliveInParentDestroy = IsWindow(hGrandChild) != FALSE;
    return DefWindowProcW(h, n, w, l);
  };
  Log().clear();
  EXPECT_TRUE(DestroyWindow(hTop));
  std::vector<std::pair<HWND, UINT>> got;
  for (const Record& r : Log())
    if (r.nMsg == WM_DESTROY || r.nMsg == WM_NCDESTROY) got.push_back({r.hWnd, r.nMsg});
  // The owned window goes completely before its owner starts. WM_DESTROY then runs down from hTop
  // to the grandchild, and WM_NCDESTROY runs back up.
  const std::vector<std::pair<HWND, UINT>> want = {
      {hOwned, WM_DESTROY},     {hOwned, WM_NCDESTROY},     {hTop, WM_DESTROY},
      {hChild, WM_DESTROY},     {hGrandChild, WM_DESTROY},  {hGrandChild, WM_NCDESTROY},
      {hChild, WM_NCDESTROY},   {hTop, WM_NCDESTROY}};
  EXPECT_EQ(want, got);
  EXPECT_TRUE(bChildAliveInParentDestroy);
  for (HWND h : {hTop, hChild, hGrandChild, hOwned}) EXPECT_FALSE(IsWindow(h));
  // A new window never takes a dead one's handle.
  HWND hNew = Make(WS_POPUP, 0, 0, 1, 1);
  for (HWND h : {hTop, hChild, hGrandChild, hOwned}) EXPECT_NE(h, hNew);
}

TEST_F(UserTest, DestroyingFromOwnDestroyHandlerIsHarmless) {
  HWND h = Make(WS_POPUP, 0, 0, 5, 5);
  usertest::Handlers()[h] = [](HWND hWnd, UINT n, WPARAM w, LPARAM l) -> LRESULT {
    if (n == WM_DESTROY) {
      // The nested call reports success but starts no second destruction, so WM_DESTROY is counted
      // once below.
      EXPECT_TRUE(DestroyWindow(hWnd));
    }
    return DefWindowProcW(hWnd, n, w, l);
  };
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_FALSE(IsWindow(h));
  const std::vector<UINT> all = MessagesOf(h);
  EXPECT_EQ(1, std::count(all.begin(), all.end(), (UINT)WM_DESTROY));
}

TEST_F(UserTest, ChildNeedsAParent) {
  EXPECT_EQ(nullptr, CreateWindowExW(0, usertest::ClassName(), TEXT(""), WS_CHILD, 0, 0, 5, 5,
                                     NULL, NULL, NULL, NULL));
  EXPECT_EQ((DWORD)ERROR_TLW_WITH_WSCHILD, GetLastError());
  // A parent handle that names no window gives a different error from a missing parent.
  EXPECT_EQ(nullptr, CreateWindowExW(0, usertest::ClassName(), TEXT(""), WS_CHILD, 0, 0, 5, 5,
                                     (HWND)(uintptr_t)0x5554, NULL, NULL, NULL));
  EXPECT_EQ((DWORD)ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

// Answers one message itself and passes the rest to the procedure kept in the window's user data.
// That word must hold a valid procedure whenever a message arrives, including those of destruction
// in TearDown.
LRESULT CALLBACK SubclassProc(HWND h, UINT n, WPARAM w, LPARAM l) {
  if (n == WM_USER + 1) return 42;
  return CallWindowProcW((WNDPROC)GetWindowLongPtrW(h, GWL_USERDATA), h, n, w, l);
}

TEST_F(UserTest, WindowWordsHoldProcedureUserDataStylesAndExtraBytes) {
  HWND h = Make(WS_POPUP | WS_DISABLED, 0, 0, 5, 5, NULL, WS_EX_TOPMOST);
  EXPECT_EQ((LONG)(WS_POPUP | WS_DISABLED), GetWindowLongW(h, GWL_STYLE));
  EXPECT_EQ((LONG)WS_EX_TOPMOST, GetWindowLongW(h, GWL_EXSTYLE));
  // Subclassing: the old procedure is kept in the pointer-sized user data.
  const LONG_PTR nOld = SetWindowLongPtrW(h, GWL_WNDPROC, (LONG_PTR)SubclassProc);
  EXPECT_EQ((LONG_PTR)usertest::RecordingProc, nOld);
  // Must follow the swap at once: a message arriving in between would make SubclassProc call a
  // null procedure. The 0 returned is the previous user data.
  EXPECT_EQ(0, SetWindowLongPtrW(h, GWL_USERDATA, nOld));
  EXPECT_EQ(nOld, GetWindowLongPtrW(h, GWL_USERDATA));
  EXPECT_EQ(42, SendMessageW(h, WM_USER + 1, 0, 0));
  Log().clear();
  SendMessageW(h, WM_USER + 2, 5, 6);
  // The message went through SubclassProc and reached the recording procedure exactly once.
  ASSERT_EQ(1u, Log().size());
  EXPECT_EQ((UINT)(WM_USER + 2), Log()[0].nMsg);
  // The 32-bit form of a pointer-sized word is its low half.
  EXPECT_EQ((LONG)nOld, GetWindowLongW(h, GWL_USERDATA));
  // Returns the old style. Dropping WS_DISABLED enables the window without a call to EnableWindow.
  EXPECT_EQ((LONG)(WS_POPUP | WS_DISABLED), SetWindowLongW(h, GWL_STYLE, WS_POPUP));
  EXPECT_TRUE(IsWindowEnabled(h));
  // Zero is also a legal value of a window word, so only the last error tells failure apart. This
  // class has no extra bytes, which makes index 0 invalid.
  SetLastError(0);
  EXPECT_EQ(0, GetWindowLongW(h, 0));
  EXPECT_EQ((DWORD)ERROR_INVALID_INDEX, GetLastError());
  // A null procedure is refused and the current one stays in place.
  EXPECT_EQ(0, SetWindowLongPtrW(h, GWL_WNDPROC, 0));
  EXPECT_EQ((LONG_PTR)SubclassProc, GetWindowLongPtrW(h, GWL_WNDPROC));

  WNDCLASSW wc = {};
  wc.lpfnWndProc = usertest::RecordingProc;
  wc.lpszClassName = TEXT("WithExtra");
  wc.cbWndExtra = 12;
  ASSERT_NE(0, RegisterClassW(&wc));
  HWND hExtra = CreateWindowExW(0, TEXT("WithExtra"), NULL, WS_POPUP, 0, 0, 1, 1, NULL, NULL,
                                NULL, NULL);
  ASSERT_NE(nullptr, hExtra);
  // A 4-byte value at offset 8 ends exactly at byte 12. The 0 returned shows that extra bytes
  // start out zeroed.
  EXPECT_EQ(0, SetWindowLongW(hExtra, 8, 0x12345678));
  EXPECT_EQ(0x12345678, GetWindowLongW(hExtra, 8));
  EXPECT_EQ(0, GetWindowLongW(hExtra, 9));  // would read past the 12 bytes
  EXPECT_EQ((DWORD)ERROR_INVALID_INDEX, GetLastError());
  // The window goes first, because a class still in use cannot be unregistered.
  DestroyWindow(hExtra);
  UnregisterClassW(TEXT("WithExtra"), NULL);
}

TEST_F(UserTest, TextIsCutToTheBufferAndAlwaysTerminated) {
  HWND h = Make(WS_POPUP, 0, 0, 5, 5);
  EXPECT_TRUE(SetWindowTextW(h, TEXT("Hello, world")));
  EXPECT_EQ(12, GetWindowTextLengthW(h));
  WCHAR sz[6];
  // Filled with a marker so that the terminator found later must have been written by the call.
  for (WCHAR& c : sz) c = u'#';
  // Six places hold five characters and the terminator; the result counts the characters only.
  EXPECT_EQ(5, GetWindowTextW(h, sz, 6));
  EXPECT_EQ(std::u16string(u"Hello"), std::u16string(sz));
  EXPECT_EQ(0, GetWindowTextW(h, sz, 0));
  EXPECT_EQ(0, GetWindowTextW(h, NULL, 6));
  // Null text is accepted and empties the title.
  EXPECT_TRUE(SetWindowTextW(h, NULL));
  EXPECT_EQ(0, GetWindowTextLengthW(h));
}

TEST_F(UserTest, RelativesFollowParentsOwnersAndSiblings) {
  HWND hTop = Make(WS_POPUP, 0, 0, 30, 30);
  HWND hPopup = Make(WS_POPUP, 0, 0, 5, 5, hTop);
  HWND hFirst = Make(WS_CHILD, 0, 0, 5, 5, hTop);
  HWND hSecond = Make(WS_CHILD, 0, 0, 5, 5, hTop);
  EXPECT_EQ(hTop, GetParent(hFirst));
  // GetParent gives the owner for an owned popup and the parent for a child.
  EXPECT_EQ(hTop, GetParent(hPopup));
  EXPECT_EQ(hTop, GetWindow(hPopup, GW_OWNER));
  EXPECT_EQ(nullptr, GetParent(hTop));
  // The first child made is the topmost.
  EXPECT_EQ(hFirst, GetWindow(hTop, GW_CHILD));
  // The popup made earlier does not appear in this chain, since owned windows are not siblings of
  // the children.
  EXPECT_EQ(hSecond, GetWindow(hFirst, GW_HWNDNEXT));
  EXPECT_EQ(nullptr, GetWindow(hSecond, GW_HWNDNEXT));
  EXPECT_TRUE(IsChild(hTop, hSecond));
  EXPECT_FALSE(IsChild(hSecond, hTop));
  // Re-parenting moves it and refuses cycles.
  EXPECT_EQ(hTop, SetParent(hSecond, hFirst));
  EXPECT_EQ(hSecond, GetWindow(hFirst, GW_CHILD));
  // hSecond is now a child of hFirst, so this would close a loop; it fails and returns null.
  EXPECT_EQ(nullptr, SetParent(hFirst, hSecond));
  EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
}

}  // namespace
