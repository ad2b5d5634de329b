// The set-up functions an application calls for the log and the unbounded
// rectangle: only the public headers, the set-up header first.
#include "QimbaSetup.h"

#include <gtest/gtest.h>

#include <string>

#include "QimbaCommon.h"
#include "QimbaObject.h"
#include "support/ScratchDir.h"

namespace {

// The executable's file name, after the last separator of its module path.
std::u16string ExecutableFileName() {
  WCHAR szPath[MAX_PATH] = {0};
  DWORD n = GetModuleFileNameW(NULL, szPath, MAX_PATH);
  std::u16string strPath(szPath, n);
  return strPath.substr(strPath.find_last_of(u"\\/") + 1);
}

std::u16string FromUtf16Bytes(const std::string& strBytes) {
  std::u16string str;
  for (size_t i = 0; i + 1 < strBytes.size(); i += 2) {
    str.push_back(static_cast<char16_t>(static_cast<unsigned char>(strBytes[i]) |
                                        static_cast<unsigned char>(strBytes[i + 1]) << 8));
  }
  return str;
}

TEST(PublicSetupApi, LogFileGoesWhereTheApplicationSays) {
  qtest::ScratchDir dir;
  ASSERT_TRUE(QimbaSetLogFile(dir.WinPath().c_str(), 100000));
  EXPECT_EQ(nullptr, QimbaCreateObject(TEXT("CNotAnApplicationClass")));

  std::u16string strLogName = ExecutableFileName() + u".qimbalog";
  std::string strHostName(strLogName.begin(), strLogName.end());
  std::string strBytes = qtest::ReadHostFile(dir.Host(strHostName));
  ASSERT_GE(strBytes.size(), 2u);
  EXPECT_EQ("\xFF\xFE", strBytes.substr(0, 2));
  std::u16string strText = FromUtf16Bytes(strBytes.substr(2));
  EXPECT_NE(std::u16string::npos,
            strText.find(u"  error: can not create class:CNotAnApplicationClass, check "
                         u"QIMBA_DYNCREATE_BEGIN/ QIMBA_DYNCREATE_END\r\n"))
      << std::string(strText.begin(), strText.end());

  // A null directory or a zero size changes nothing.
  EXPECT_FALSE(QimbaSetLogFile(NULL, 100000));
  EXPECT_FALSE(QimbaSetLogFile(dir.WinPath().c_str(), 0));
}

TEST(PublicSetupApi, UnboundedRectangleAndRunWays) {
  RECT rcLarge = {-65535, -65535, 65535, 65535};
  EXPECT_TRUE(QimbaIsRectLarge(&rcLarge));
  RECT rcScreen = {0, 0, 480, 272};
  EXPECT_FALSE(QimbaIsRectLarge(&rcScreen));

  EXPECT_EQ(1, DLG_RUN_IN_MODELESS);
  EXPECT_EQ(2, DLG_RUN_IN_MODAL);
  EXPECT_EQ(3, DLG_RUN_NONE);
}

}  // namespace
