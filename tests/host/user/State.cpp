// Visibility, enabled state, focus and activation.
#include <windows.h>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::Log;
using usertest::MessagesOf;
using usertest::UserTest;

// Checks window state from three sides: what each call returns, what the queries say afterwards,
// and which messages the recording procedure logged. The return values mostly describe the state
// before the call, so each step depends on the ones before it and they cannot be reordered. Show
// tests leave activation and focus messages out of the comparison, since showing a window can
// cause those too.
TEST_F(UserTest, ShowWindowReportsThePreviousStateAndSendsShowWindowOnChange) {
  HWND hTop = Make(WS_POPUP, 0, 0, 10, 10);
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, hTop);
  // A visible child of a hidden parent does not show.
  EXPECT_FALSE(IsWindowVisible(hChild));
  Log().clear();
  EXPECT_FALSE(ShowWindow(hTop, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(hChild));
  EXPECT_TRUE(ShowWindow(hTop, SW_SHOWNA));
  EXPECT_TRUE(ShowWindow(hTop, SW_HIDE));
  EXPECT_FALSE(ShowWindow(hTop, SW_HIDE));
  // Four calls but two changes: the second show and the second hide find the state already set and
  // send nothing.
  const std::vector<UINT> want = {WM_SHOWWINDOW, WM_SHOWWINDOW};
  EXPECT_EQ(want, MessagesOf(hTop, {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}));
  EXPECT_EQ((WPARAM)FALSE, Log().back().nMsg == WM_SHOWWINDOW ? Log().back().wParam : 0);
  EXPECT_FALSE(IsWindowVisible(hChild));
  // SetWindowPos shows and hides without WM_SHOWWINDOW.
  Log().clear();
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
  SetWindowPos(hTop, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  EXPECT_TRUE(IsWindowVisible(hTop));
  SetWindowPos(hTop, NULL, 0, 0, 0, 0, 0x97);
  EXPECT_FALSE(IsWindowVisible(hTop));
  EXPECT_TRUE(MessagesOf(hTop, {WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}).empty());
}

TEST_F(UserTest, EnableWindowReportsWhetherItWasDisabled) {
  HWND h = Make(WS_POPUP | WS_DISABLED, 0, 0, 10, 10);
  EXPECT_FALSE(IsWindowEnabled(h));
  Log().clear();
  EXPECT_TRUE(EnableWindow(h, TRUE));
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_FALSE(EnableWindow(h, TRUE));
  EXPECT_FALSE(EnableWindow(h, FALSE));
  EXPECT_TRUE(EnableWindow(h, FALSE));
  // Of the four calls only the first and third change the state, so two messages are logged.
  EXPECT_EQ((std::vector<UINT>{WM_ENABLE, WM_ENABLE}), MessagesOf(h));
}

TEST_F(UserTest, FocusAndActivationMoveBetweenWindows) {
  HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(a, GetActiveWindow());
  EXPECT_EQ(a, GetForegroundWindow());
  EXPECT_EQ(a, GetFocus());
  HWND b = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(b, GetActiveWindow());
  HWND hChild = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a);
  Log().clear();
  // The old focus was b, since creating a child activates nothing. Focusing the child also
  // activates its top-level window a.
  EXPECT_EQ(b, SetFocus(hChild));
  EXPECT_EQ(hChild, GetFocus());
  EXPECT_EQ(a, GetActiveWindow());
  EXPECT_EQ(std::vector<UINT>{WM_SETFOCUS}, MessagesOf(hChild));
  // Disabling the focus window takes the focus away; hiding the active
  // window activates the next one.
  EnableWindow(hChild, FALSE);
  EXPECT_EQ(nullptr, GetFocus());
  EXPECT_EQ(nullptr, SetFocus(hChild));
  ShowWindow(a, SW_HIDE);
  EXPECT_EQ(b, GetActiveWindow());
  EXPECT_EQ(b, SetActiveWindow(a));
  // Makes b the active window again, so that destroying it leaves only the hidden a.
  EXPECT_TRUE(SetForegroundWindow(b));
  EXPECT_EQ(b, GetForegroundWindow());
  DestroyWindow(b);
  EXPECT_EQ(nullptr, GetActiveWindow());  // a is hidden: nothing to activate
}

}  // namespace
