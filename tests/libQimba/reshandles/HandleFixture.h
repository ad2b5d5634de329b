// Two skins and two languages for the handle tests, a captured log, and the
// resource directory pointed at the first skin.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QimbaColor.h"
#include "QimbaFont.h"
#include "QimbaGenericBitmap.h"
#include "QimbaResource.h"
#include "QimbaSetup.h"
#include "inner/MVBitmapResLoader.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGVar.h"
#include "inner/MVLanguage.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace handletest {

// Gives the handle tests two skins with the same resource names but different values, and two
// language files. SetUp writes them, selects the first skin and drains the log; tests then switch
// with QimbaChangeResDir or a path from LangPath. The counters read the loaders' caches, and
// TearDown, which runs after the test body's locals are destroyed, requires zero, so a leaked
// reference fails a test whose own checks pass.
inline int CachedBitmaps() { return MvGetGVar()->GetBitmapResLoader()->GetCount(); }
inline int CachedFonts() { return MvGetGVar()->GetFontResLoader()->GetCount(); }
inline int CachedColors() { return MvGetGVar()->GetColorResLoader()->GetCount(); }

class HandleTest : public ::testing::Test {
 protected:
  HandleTest() : m_skinA(m_dir, "skinA"), m_skinB(m_dir, "skinB"), m_lang(m_dir, "lang") {}
  void SetUp() override {
    m_skinA.Bmp565("bitmap/ok.bmp", 3, 3, 0xF800);
    m_skinA.Text("bitmap/ok.txt", u"src=ok.bmp\r\n");
    m_skinA.Text("font/title.font", u"height=-22\r\n");
    m_skinA.Text("color/qimba.color", u"text=112233\r\n");
    m_skinB.Bmp565("bitmap/ok.bmp", 3, 3, 0x07E0);
    m_skinB.Text("bitmap/ok.txt", u"src=ok.bmp\r\n");
    m_skinB.Text("font/title.font", u"height=-28\r\n");
    m_skinB.Text("color/qimba.color", u"text=445566\r\n");
    m_lang.Text("en.lang", u"; English\r\nhello=Hello\r\n7=Seven\r\ntab=a\\tb\r\n");
    m_lang.Text("ru.lang", u"hello=\u041F\u0440\u0438\u0432\u0435\u0442\r\n7=\u0421\u0435\u043C\u044C\r\n");
    // Must follow the writes: changing the directory also loads the colour table, and the call
    // fails without one.
    ASSERT_TRUE(QimbaChangeResDir(m_skinA.Win().c_str()));
    m_log.NewMessages();
  }
  void TearDown() override {
    EXPECT_EQ(0, CachedBitmaps());
    EXPECT_EQ(0, CachedFonts());
    EXPECT_EQ(0, CachedColors());
  }
  std::u16string LangPath(const char16_t* pName) const { return m_lang.Win() + pName; }

  // Must stay ahead of the trees: members are built in declaration order, and each tree is given
  // this directory.
  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_skinA;
  qtest::ResTree m_skinB;
  qtest::ResTree m_lang;
};

}  // namespace handletest
