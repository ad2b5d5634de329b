// Window classes: registration, lookup by name and atom, and refusal of bad
// or duplicate classes.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "UserTestSupport.h"

namespace {

using usertest::UserTest;

// Registers window classes, looks them up, creates windows from them and unregisters them again,
// checking the error code for most refusals. The class table outlives a single call, so a test
// that registers a class also removes it, after destroying its windows. The procedure here passes
// everything to DefWindowProcW; it serves as a valid, recognisable address for the class
// structures.
LRESULT CALLBACK PlainProc(HWND h, UINT n, WPARAM w, LPARAM l) {
  return DefWindowProcW(h, n, w, l);
}

TEST_F(UserTest, RegisteredClassIsFoundByNameInAnyCaseAndByAtom) {
  WNDCLASSW wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = PlainProc;
  wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
  wc.lpszClassName = TEXT("QimbaWnd");
  const ATOM atom = RegisterClassW(&wc);
  ASSERT_NE(0, atom);
  WNDCLASSW got = {};
  ASSERT_TRUE(GetClassInfoW(NULL, TEXT("qimbawnd"), &got));
  // CS_VREDRAW is 1 and CS_HREDRAW is 2, so the style set above reads back as 3.
  EXPECT_EQ((UINT)3, got.style);
  EXPECT_EQ(&PlainProc, got.lpfnWndProc);
  EXPECT_EQ(wc.hbrBackground, got.hbrBackground);
  // The atom travels in the low word of the class name pointer, which is how the call tells an
  // atom from a string.
  HWND h = CreateWindowExW(0, (LPCWSTR)(uintptr_t)atom, TEXT(""), WS_POPUP, 0, 0, 4, 4, NULL,
                           NULL, NULL, NULL);
  EXPECT_NE(nullptr, h);
  // A class with windows stays.
  EXPECT_FALSE(UnregisterClassW(TEXT("QimbaWnd"), NULL));
  EXPECT_EQ((DWORD)ERROR_CLASS_HAS_WINDOWS, GetLastError());
  // The window has to go first, since the same unregistration was just refused while it existed.
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(TEXT("QIMBAWND"), NULL));
  EXPECT_FALSE(GetClassInfoW(NULL, TEXT("QimbaWnd"), &got));
  EXPECT_EQ((DWORD)ERROR_CLASS_DOES_NOT_EXIST, GetLastError());
}

TEST_F(UserTest, DuplicateAndMalformedClassesAreRefused) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = TEXT("qhosttestwnd");
  // This relies on a class of that name, in whatever case, being registered before the test body
  // runs.
  EXPECT_EQ(0, RegisterClassW(&wc));
  EXPECT_EQ((DWORD)ERROR_CLASS_ALREADY_EXISTS, GetLastError());

  // The two lengths sit on either side of the limit: 256 characters are accepted, 257 are refused.
  const std::u16string strLong(257, u'x');
  const std::u16string strLongest(256, u'y');
  struct Case {
    WNDPROC proc;
    LPCWSTR name;
  } cases[] = {{NULL, TEXT("NoProc")}, {PlainProc, NULL}, {PlainProc, TEXT("")},
               {PlainProc, strLong.c_str()}};
  // Each case spoils one field and keeps the other valid, so a refusal can be traced to that
  // field.
  for (const Case& c : cases) {
    wc.lpfnWndProc = c.proc;
    wc.lpszClassName = c.name;
    SetLastError(0);
    EXPECT_EQ(0, RegisterClassW(&wc));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, GetLastError());
  }
  EXPECT_EQ(0, RegisterClassW(NULL));
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = strLongest.c_str();
  EXPECT_NE(0, RegisterClassW(&wc));
  EXPECT_TRUE(UnregisterClassW(strLongest.c_str(), NULL));
  EXPECT_FALSE(UnregisterClassW(TEXT("NeverRegistered"), NULL));
  EXPECT_EQ((DWORD)ERROR_CLASS_DOES_NOT_EXIST, GetLastError());
}

TEST_F(UserTest, WindowOfAnUnknownClassIsNotMade) {
  EXPECT_EQ(nullptr, CreateWindowExW(0, TEXT("NoSuchClass"), TEXT(""), WS_POPUP, 0, 0, 1, 1, NULL,
                                     NULL, NULL, NULL));
  EXPECT_EQ((DWORD)ERROR_CANNOT_FIND_WND_CLASS, GetLastError());
  EXPECT_EQ(nullptr, CreateWindowExW(0, NULL, TEXT(""), WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL,
                                     NULL));
}

}  // namespace
