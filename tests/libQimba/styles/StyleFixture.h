// A skin with a colour table, a font and a bitmap for the style object tests,
// a captured log, and a check that every cached resource was given back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QimbaResource.h"
#include "QimbaSetup.h"
#include "inner/MVBitmapResLoader.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGVar.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace styletest {

inline int CachedBitmaps() { return MvGetGVar()->GetBitmapResLoader()->GetCount(); }
inline int CachedFonts() { return MvGetGVar()->GetFontResLoader()->GetCount(); }
inline int CachedColors() { return MvGetGVar()->GetColorResLoader()->GetCount(); }

class StyleTest : public ::testing::Test {
 protected:
  StyleTest() : m_skin(m_dir, "skin") {}
  void SetUp() override {
    m_skin.Bmp565("bitmap/ok.bmp", 3, 3, 0xF800);
    m_skin.Text("bitmap/ok.txt", u"src=ok.bmp\r\n");
    m_skin.Text("font/title.font", u"height=-22\r\n");
    m_skin.Text("color/qimba.color", u"text=112233\r\nmix=0000FF\r\n");
    ASSERT_TRUE(QimbaChangeResDir(m_skin.Win().c_str()));
    m_log.NewMessages();
  }
  void TearDown() override {
    EXPECT_EQ(0, CachedBitmaps());
    EXPECT_EQ(0, CachedFonts());
    EXPECT_EQ(0, CachedColors());
  }
  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_skin;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace styletest
