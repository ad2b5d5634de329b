// The service holder: one instance, services built on first use, accessors
// that refuse a service that is not there.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "inner/MVGVar.h"
#include "inner/MVHandleDycInfo.h"
#include "inner/MVIgnoreMsg.h"
#include "inner/MVWriteLogFile.h"
#include "support/BreakCatcher.h"

namespace {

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
  EXPECT_NE(MvGetGVar()->GetHandleDycInfo()->FindDycClass(TEXT("CQimbaObject")), nullptr);
}

TEST(GVar, IgnoredMessagesStartWithTheMouseMessages) {
  MSG msg = {};
  msg.hwnd = reinterpret_cast<HWND>(0x1234);
  msg.message = WM_LBUTTONDOWN;
  msg.time = 100;
  CMvIgnoreMsg* pIgnore = MvGetGVar()->GetIgnoreMsg();
  ASSERT_TRUE(pIgnore->AddHwndTime(msg.hwnd, 200));
  EXPECT_TRUE(pIgnore->IsIgnoreMsg(&msg));
  pIgnore->RemoveHwnd(msg.hwnd);
  EXPECT_FALSE(pIgnore->IsIgnoreMsg(&msg));
}

TEST(GVar, AccessorOfAMissingServiceAsserts) {
  qtest::BreakCatcher breaks;
  testing::internal::CaptureStderr();
  // The window-class helper belongs to a later stage of the framework.
  EXPECT_EQ(MvGetGVar()->GetWndClassHelper(), nullptr);
  std::string strErr = testing::internal::GetCapturedStderr();
  EXPECT_EQ(breaks.Count(), 1);
  EXPECT_NE(strErr.find("*** ASSERTION FAILED in "), std::string::npos);
  EXPECT_NE(strErr.find("\r\n0 != p\r\n"), std::string::npos);
}

}  // namespace
