// The service holder: one instance, services built on first use.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "inner/MVGVar.h"
#include "inner/MVHandleDycInfo.h"
#include "inner/MVIgnoreMsg.h"
#include "inner/MVWndClassHelper.h"
#include "inner/MVWriteLogFile.h"
#include "support/BreakCatcher.h"

namespace {

// Asking twice must give the same addresses; a getter that built a new service on each call would
// fail the comparisons.
TEST(GVar, IsOneInstanceWithItsServices) {
  CMvGVar* pGVar = MvGetGVar();
  ASSERT_NE(pGVar, nullptr);
  EXPECT_EQ(MvGetGVar(), pGVar);
  qtest::BreakCatcher breaks;
  EXPECT_TRUE(pGVar->HasWriteLogFile());
  EXPECT_NE(pGVar->GetWriteLogFile(), nullptr);
  EXPECT_NE(pGVar->GetHandleDycInfo(), nullptr);
  ASSERT_NE(pGVar->GetIgnoreMsg(), nullptr);
  EXPECT_EQ(pGVar->GetWriteLogFile(), MvGetGVar()->GetWriteLogFile());
  EXPECT_EQ(breaks.Count(), 0);
}

TEST(GVar, RegistryIsFilledDuringStaticInitialisation) {
  // The test registers nothing itself, so the class has to be in the registry before any test body
  // runs.
  EXPECT_NE(MvGetGVar()->GetHandleDycInfo()->FindDycClass(TEXT("CQimbaObject")), nullptr);
}

TEST(GVar, IgnoredMessagesStartWithTheMouseMessages) {
  MSG msg = {};
  // A made-up handle, used only as a key. The message time 100 lies before the mark at 200, so the
  // message is dropped.
  msg.hwnd = reinterpret_cast<HWND>(0x1234);
  msg.message = WM_LBUTTONDOWN;
  msg.time = 100;
  CMvIgnoreMsg* pIgnore = MvGetGVar()->GetIgnoreMsg();
  ASSERT_TRUE(pIgnore->AddHwndTime(msg.hwnd, 200));
  EXPECT_TRUE(pIgnore->IsIgnoreMsg(&msg));
  // The filter belongs to the one shared instance, so a mark left behind would stay visible to
  // later tests in this process.
  pIgnore->RemoveHwnd(msg.hwnd);
  EXPECT_FALSE(pIgnore->IsIgnoreMsg(&msg));
}

TEST(GVar, WindowClassHelperIsHeldWithItsClassNotYetRegistered) {
  qtest::BreakCatcher breaks;
  CMvWndClassHelper* pHelper = MvGetGVar()->GetWndClassHelper();
  ASSERT_NE(pHelper, nullptr);
  // The helper is also created once and then reused.
  EXPECT_EQ(pHelper, MvGetGVar()->GetWndClassHelper());
  EXPECT_EQ(std::u16string(u"QimbaWnd"), pHelper->GetClassName());
  // Nothing in this program creates a window, so the class waits for one.
  EXPECT_FALSE(pHelper->IsClassRegistered());
  EXPECT_EQ(pHelper->GetWndCount(), 0);
  EXPECT_EQ(breaks.Count(), 0);
}

}  // namespace
