// Style files written by the test into a scratch directory, a skin with a
// colour table, font and bitmap for the IDs they name, and the log lines a
// test caused.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QimbaSetup.h"
#include "QimbaStyle.h"
#include "inner/MVBitmapResLoader.h"
#include "inner/MVColorResLoader.h"
#include "inner/MVFontResLoader.h"
#include "inner/MVGVar.h"
#include "inner/MVStyleFile.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace stylefiletest {

class StyleFileTest : public ::testing::Test {
 protected:
  StyleFileTest() : m_skin(m_dir, "skin"), m_wnd(m_dir, "wnd") {}
  void SetUp() override {
    m_skin.Bmp565("bitmap/ok.bmp", 3, 3, 0xF800);
    m_skin.Text("bitmap/ok.txt", u"src=ok.bmp\r\n");
    m_skin.Text("font/title.font", u"height=-22\r\n");
    m_skin.Text("color/qimba.color", u"text=112233\r\nmix=0000FF\r\n");
    ASSERT_TRUE(QimbaChangeResDir(m_skin.Win().c_str()));
    m_log.NewMessages();
  }
  void TearDown() override {
    m_file.Clean();
    EXPECT_EQ(0, MvGetGVar()->GetBitmapResLoader()->GetCount());
    EXPECT_EQ(0, MvGetGVar()->GetFontResLoader()->GetCount());
    EXPECT_EQ(0, MvGetGVar()->GetColorResLoader()->GetCount());
  }

  // Writes a style file and returns its path as the framework takes it.
  std::u16string Write(const std::string& strName, const std::u16string& strXml) {
    m_wnd.Text(strName, strXml);
    return m_wnd.Win() + qtest::U16(strName);
  }
  // A file whose root holds strBody; loaded into m_file.
  bool Load(const std::u16string& strBody) {
    std::u16string path = Write("dlg.style.xml", u"<dialog>" + strBody + u"</dialog>");
    bool bLoaded = m_file.LoadStyleFile(path.c_str()) != FALSE;
    m_log.NewMessages();
    return bLoaded;
  }
  // Loads a file with one style "s" whose element content is strContent.
  bool LoadOne(const std::u16string& strContent) { return Load(u"<style><s>" + strContent + u"</s></style>"); }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_skin;
  qtest::ResTree m_wnd;
  CMvStyleFile m_file;
};

inline bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace stylefiletest
