// Where the demo looks for its files, and paths that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "DemoPaths.h"
#include "support/ResTestFiles.h"

namespace {

struct ResDirCase {
  int nSkin;
  BOOL bFromPack;
  int nBitsPixel;
  const char16_t* pExpected;
};

// The folder name joins three choices: day or night, "32" added at 32 bits and nothing at 16, and
// for a pack the "packed" folder with ".pack" after the name. The expected strings also require
// the closing backslash.
TEST(DemoPaths, EachSkinPackAndDepthHasItsFolder) {
  const ResDirCase cases[] = {
      {DEMO_SKIN_DAY, FALSE, 16, u"S\\day\\"},           {DEMO_SKIN_NIGHT, FALSE, 16, u"S\\night\\"},
      {DEMO_SKIN_DAY, FALSE, 32, u"S\\day32\\"},         {DEMO_SKIN_NIGHT, TRUE, 32, u"S\\packed\\night32.pack\\"},
      {DEMO_SKIN_DAY, TRUE, 16, u"S\\packed\\day.pack\\"},
  };
  for (const ResDirCase& c : cases) {
    WCHAR sz[MAX_PATH];
    ASSERT_TRUE(DemoResDir(u"S\\", c.nSkin, c.bFromPack, c.nBitsPixel, sz, MAX_PATH));
    EXPECT_EQ(std::u16string(c.pExpected), std::u16string(sz));
  }
  WCHAR sz[MAX_PATH];
  ASSERT_TRUE(DemoLangFile(u"S\\", DEMO_LANG_RU, sz, MAX_PATH));
  EXPECT_EQ(std::u16string(u"S\\lang\\ru.lang"), std::u16string(sz));
  ASSERT_TRUE(DemoWndDir(u"D\\", 800, 480, sz, MAX_PATH));
  EXPECT_EQ(std::u16string(u"D\\wnd-800x480\\"), std::u16string(sz));
  // Any other size takes the 480 x 272 layout.
  for (int cx : {480, 320, 1024}) {
    // 1024 x 272 shows that a larger screen does not pick the 800 x 480 layout.
    ASSERT_TRUE(DemoWndDir(u"D\\", cx, 272, sz, MAX_PATH));
    EXPECT_EQ(std::u16string(u"D\\wnd\\"), std::u16string(sz));
  }
}

TEST(DemoPaths, APathThatDoesNotFitIsRefusedAndLeftEmpty) {
  // 252 units, short enough to fit alone but not with what is added: "wnd-800x480" and its
  // backslash make 264, the packed night skin 272, both over the 260 of MAX_PATH.
  const std::u16string strLong(MAX_PATH - 8, u'x');
  WCHAR sz[MAX_PATH];
  EXPECT_FALSE(DemoResDir(strLong.c_str(), DEMO_SKIN_NIGHT, TRUE, 32, sz, MAX_PATH));
  // The buffer starts without a value, so the first zero can only come from the refused call
  // writing it.
  EXPECT_EQ(0, sz[0]);
  EXPECT_FALSE(DemoLangFile(strLong.c_str(), DEMO_LANG_EN, sz, MAX_PATH));
  EXPECT_EQ(0, sz[0]);
  EXPECT_FALSE(DemoWndDir(strLong.c_str(), 800, 480, sz, MAX_PATH));
  EXPECT_EQ(0, sz[0]);
  // Exactly fitting: 259 code units and the terminator.
  const std::u16string strFits(MAX_PATH - 1 - 5, u'y');
  ASSERT_TRUE(DemoWndDir(strFits.c_str(), 480, 272, sz, MAX_PATH));
  EXPECT_EQ(strFits + u"wnd\\", std::u16string(sz));
}

}  // namespace
