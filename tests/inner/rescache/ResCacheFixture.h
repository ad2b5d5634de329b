// A skin for the cache tests: bitmaps at both depths, fonts and a colour
// table, a captured log, and the resource directory pointed at the skin.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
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
#include "inner/MVGlobalData.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace rescachetest {

// Skin A: "ok" 16-bit red with alpha 40, "logo" 32-bit, "key" 16-bit with a
// key colour, fonts "big" and "small", colours text and back.
inline void WriteSkinA(const qtest::ResTree& skin) {
  skin.Bmp565("bitmap/icons/ok.bmp", 4, 3, 0xF800, 40);
  skin.Text("bitmap/icons/ok.txt", u"src=ok.bmp\r\npa=TRUE\r\n");
  skin.Bmp32("bitmap/logo.bmp", 3, 2, 0x80102030);
  skin.Text("bitmap/logo.txt", u"src=logo.bmp\r\npa=true\r\nca=200\r\n");
  skin.Bmp565("bitmap/key.bmp", 2, 2, 0x001F);
  skin.Text("bitmap/key.txt", u"src=key.bmp\r\ntc=FF00FF\r\n");
  skin.Text("font/big.font", u"height=-24\r\nweight=700\r\nfacename=DejaVu Sans\r\n");
  skin.Text("font/small.font", u"height=-10\r\n");
  skin.Text("color/qimba.color", u"; colours of skin A\r\ntext=102030\r\nback=0xFFFFFF\r\n");
}

// Skin B: the same IDs with other values.
inline void WriteSkinB(const qtest::ResTree& skin) {
  skin.Bmp565("bitmap/icons/ok.bmp", 6, 5, 0x07E0, 20);
  skin.Text("bitmap/icons/ok.txt", u"src=ok.bmp\r\npa=true\r\n");
  skin.Bmp32("bitmap/logo.bmp", 2, 2, 0xFF405060);
  skin.Text("bitmap/logo.txt", u"src=logo.bmp\r\n");
  skin.Bmp565("bitmap/key.bmp", 2, 2, 0x001F);
  skin.Text("bitmap/key.txt", u"src=key.bmp\r\ntc=00FF00\r\nca=99\r\n");
  skin.Text("font/big.font", u"height=-30\r\nitalic=1\r\n");
  skin.Text("font/small.font", u"height=-12\r\n");
  skin.Text("color/qimba.color", u"text=A0B0C0\r\nback=000000\r\n");
}

// Through the skin change, so that a colour table loaded by an earlier test
// of the same process is replaced too. The result is the reload's.
inline bool SetResDir(const std::u16string& dir) { return QimbaChangeResDir(dir.c_str()) != FALSE; }

inline WORD First565(CQimbaGenericBitmap* pBitmap) { return *(const WORD*)pBitmap->GetData()->pBmpBits; }
inline DWORD First32(CQimbaGenericBitmap* pBitmap) { return *(const DWORD*)pBitmap->GetData()->pBmpBits; }

inline LOGFONTW LogFontOf(CQimbaFont* pFont) {
  LOGFONTW logFont;
  pFont->GetLogFont(&logFont);
  return logFont;
}

class ResCacheTest : public ::testing::Test {
 protected:
  ResCacheTest() : m_skinA(m_dir, "skinA"), m_skinB(m_dir, "skinB") {}
  void SetUp() override {
    WriteSkinA(m_skinA);
    WriteSkinB(m_skinB);
    ASSERT_TRUE(SetResDir(m_skinA.Win()));
    m_log.NewMessages();
  }
  // Every test gives back what it took.
  void TearDown() override {
    EXPECT_EQ(0, MvGetGVar()->GetBitmapResLoader()->GetCount());
    EXPECT_EQ(0, MvGetGVar()->GetFontResLoader()->GetCount());
    EXPECT_EQ(0, MvGetGVar()->GetColorResLoader()->GetCount());
  }
  // The messages logged since the last call.
  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  qtest::ResTree m_skinA;
  qtest::ResTree m_skinB;
};

}  // namespace rescachetest
