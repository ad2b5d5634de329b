// A skin change reloads every cached bitmap, font and colour in place; what
// cannot be reloaded is reported and keeps its old look.
#include <filesystem>
#include <functional>

#include "QimbaSetup.h"
#include "ResCacheFixture.h"

using namespace rescachetest;

// Takes bitmaps, fonts and colours from the cache, points QimbaChangeResDir at skin B and checks
// that the pointers already held show the new look. The later tests first damage skin B on disk,
// so the switch returns FALSE and the objects it could not reload keep their old state.
// NewMessages hands over the lines logged since its last call, so calling it just before such a
// switch leaves only the switch's own lines.
TEST_F(ResCacheTest, SkinChangeUpdatesEveryCachedObjectInPlace) {
  CQimbaGenericBitmap* pOk = QimbaGetBitmap(u"icons/ok.txt");
  CQimbaGenericBitmap* pLogo = QimbaGetBitmap(u"logo.txt");
  CQimbaGenericBitmap* pKey = QimbaGetBitmap(u"key.txt");
  CQimbaFont* pBig = QimbaGetFont(u"big.font");
  CQimbaFont* pSmall = QimbaGetFont(u"small.font");
  CQimbaColor* pText = QimbaGetColor(u"text");
  CQimbaColor* pBack = QimbaGetColor(u"back");
  ASSERT_TRUE(pOk && pLogo && pKey && pBig && pSmall && pText && pBack);
  // 0xF800 sets just the five red bits of a 5-6-5 pixel and skin B's 0x07E0 just the six green
  // ones, so one pixel tells which skin the object shows.
  EXPECT_EQ(0xF800, First565(pOk));
  EXPECT_EQ(0x80102030u, First32(pLogo));
  int nAlpha = 0;
  EXPECT_TRUE(pLogo->GetConstantAlpha(&nAlpha));
  COLORREF crTrans = 0;
  EXPECT_TRUE(pKey->GetTransColor(&crTrans));
  EXPECT_EQ(RGB(0xFF, 0, 0xFF), crTrans);
  // The font has a handle before the switch, so the GetObjectW check further down would notice if
  // this old handle were still given out.
  HFONT hBigBefore = pBig->GetHFont();
  ASSERT_NE(nullptr, hBigBefore);

  EXPECT_TRUE(QimbaChangeResDir(m_skinB.Win().c_str()));
  EXPECT_TRUE(m_log.NewMessages().empty());

  // The same objects, with skin B's look.
  EXPECT_EQ(pOk, QimbaGetBitmap(u"icons\\ok.txt"));
  EXPECT_EQ(6, pOk->GetWidth());
  EXPECT_EQ(5, pOk->GetHeight());
  EXPECT_EQ(0x07E0, First565(pOk));
  // A 16-bit 5-6-5 pixel has no room for alpha, so opacity lies in a separate plane that must be
  // reloaded together with the pixels.
  EXPECT_EQ(20, pOk->GetData()->pAlphaBits[0]);
  EXPECT_EQ(2, pLogo->GetWidth());
  EXPECT_EQ(0xFF405060u, First32(pLogo));
  // Attributes the new description lacks are gone, new ones are set.
  EXPECT_FALSE(pLogo->GetConstantAlpha(&nAlpha));
  EXPECT_FALSE(pLogo->HasPerPixelAlpha());
  EXPECT_TRUE(pKey->GetTransColor(&crTrans));
  EXPECT_EQ(RGB(0, 0xFF, 0), crTrans);
  EXPECT_TRUE(pKey->GetConstantAlpha(&nAlpha));
  EXPECT_EQ(99, nAlpha);
  EXPECT_EQ(-30, LogFontOf(pBig).lfHeight);
  EXPECT_EQ(1, LogFontOf(pBig).lfItalic);
  EXPECT_EQ(-12, LogFontOf(pSmall).lfHeight);
  LOGFONTW fromHandle;
  ASSERT_EQ((int)sizeof(LOGFONTW), GetObjectW(pBig->GetHFont(), sizeof(LOGFONTW), &fromHandle));
  EXPECT_EQ(-30, fromHandle.lfHeight);
  EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), pText->GetColor());
  EXPECT_EQ(RGB(0, 0, 0), pBack->GetColor());
  // Four bitmap requests led to three entries, because the path with a backslash found the entry
  // made with a slash.
  EXPECT_EQ(3, MvGetGVar()->GetBitmapResLoader()->GetCount());

  // Two releases, one for each of the two requests that returned this object.
  QimbaReleaseBitmap(pOk);
  QimbaReleaseBitmap(pOk);
  QimbaReleaseBitmap(pLogo);
  QimbaReleaseBitmap(pKey);
  QimbaReleaseFont(pBig);
  QimbaReleaseFont(pSmall);
  QimbaReleaseColor(pText);
  QimbaReleaseColor(pBack);
}

TEST_F(ResCacheTest, SkinChangeReportsWhatCannotBeReloadedAndGoesOn) {
  CQimbaGenericBitmap* pOk = QimbaGetBitmap(u"icons/ok.txt");
  CQimbaGenericBitmap* pKey = QimbaGetBitmap(u"key.txt");
  CQimbaGenericBitmap* pLogo = QimbaGetBitmap(u"logo.txt");
  CQimbaFont* pBig = QimbaGetFont(u"big.font");
  CQimbaColor* pText = QimbaGetColor(u"text");
  CQimbaColor* pBack = QimbaGetColor(u"back");
  ASSERT_TRUE(pOk && pKey && pLogo && pBig && pText && pBack);
  // In skin B the 16-bit "ok" became a 32-bit file, "key" lost its
  // description, and the table lost "back".
  m_skinB.Bmp32("bitmap/icons/ok.bmp", 2, 2, 0x11223344);
  m_skinB.Text("bitmap/icons/ok.txt", u"src=ok.bmp\r\n");
  std::filesystem::remove(m_skinB.Host("bitmap/key.txt"));
  m_skinB.Text("color/qimba.color", u"text=A0B0C0\r\n");
  m_log.NewMessages();

  EXPECT_FALSE(QimbaChangeResDir(m_skinB.Win().c_str()));
  const std::string b = qtest::U8(m_skinB.Win());
  std::vector<std::string> messages = m_log.NewMessages();
  // Looks for a whole line anywhere in the log, so the test does not depend on the order in which
  // the bitmaps are reloaded.
  auto has = [&messages](const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
  };
  EXPECT_TRUE(has(b + "bitmap\\icons\\ok.bmp is not match when changing skin"));
  EXPECT_TRUE(has("change skin load " + b + "bitmap\\icons\\ok.txt failed"));
  EXPECT_TRUE(has("change skin load " + b + "bitmap\\key.txt failed"));
  EXPECT_TRUE(has("load back color failed when changing skin"));
  EXPECT_EQ("load back color failed when changing skin", messages.back());

  // Failures keep the old look; everything else has the new one.
  EXPECT_EQ(0xF800, First565(pOk));
  // The refused file is 2 pixels wide. A width of 4 shows that the old bitmap is still whole after
  // the depth check failed.
  EXPECT_EQ(4, pOk->GetWidth());
  COLORREF crTrans = 0;
  EXPECT_TRUE(pKey->GetTransColor(&crTrans));
  EXPECT_EQ(RGB(0xFF, 0, 0xFF), crTrans);
  EXPECT_EQ(0xFF405060u, First32(pLogo));
  EXPECT_EQ(-30, LogFontOf(pBig).lfHeight);
  // Colours fail one by one: the shortened table still updates text, while back stays white.
  EXPECT_EQ(RGB(0xA0, 0xB0, 0xC0), pText->GetColor());
  EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pBack->GetColor());

  QimbaReleaseBitmap(pOk);
  QimbaReleaseBitmap(pKey);
  QimbaReleaseBitmap(pLogo);
  QimbaReleaseFont(pBig);
  QimbaReleaseColor(pText);
  QimbaReleaseColor(pBack);
}

TEST_F(ResCacheTest, SkinChangeChecksTheNewFiles) {
  CQimbaGenericBitmap* pOk = QimbaGetBitmap(u"icons/ok.txt");
  ASSERT_NE(nullptr, pOk);
  const std::string b = qtest::U8(m_skinB.Win());
  struct Damage {
    const char* name;
    std::function<void()> apply;
    std::string message;
  };
  const Damage damages[] = {
      {"ShortAlpha", [&] { m_skinB.Bytes("bitmap/icons/ok.alpha", "abc"); },
       "read " + b + "bitmap\\icons\\ok.alpha failed, the length is not enough"},
      {"NoAlpha", [&] { std::filesystem::remove(m_skinB.Host("bitmap/icons/ok.alpha")); },
       "read " + b + "bitmap\\icons\\ok.alpha failed"},
      {"NotABitmap", [&] { m_skinB.Bytes("bitmap/icons/ok.bmp", std::string(80, 'x')); },
       b + "bitmap\\icons\\ok.bmp is not a valid bitmap"},
      {"NoBitmap", [&] { std::filesystem::remove(m_skinB.Host("bitmap/icons/ok.bmp")); },
       "QimbaReadFile " + b + "bitmap\\icons\\ok.bmp failed"},
  };
  for (const Damage& damage : damages) {
    // Writes skin B anew so the damages do not add up. Without it NotABitmap would still lack the
    // alpha file that NoAlpha removed.
    WriteSkinB(m_skinB);
    damage.apply();
    m_log.NewMessages();
    EXPECT_FALSE(QimbaChangeResDir(m_skinB.Win().c_str())) << damage.name;
    std::vector<std::string> messages = m_log.NewMessages();
    // Needed before the index below: size() is unsigned, so size() - 2 would wrap around with
    // fewer than two lines.
    ASSERT_GE(messages.size(), 2u) << damage.name;
    EXPECT_EQ(damage.message, messages[messages.size() - 2]) << damage.name;
    EXPECT_EQ("change skin load " + b + "bitmap\\icons\\ok.txt failed", messages.back()) << damage.name;
    EXPECT_EQ(0xF800, First565(pOk)) << damage.name;
    // Going back to skin A must work after each failure, and it gives the next round the same
    // starting point.
    ASSERT_TRUE(QimbaChangeResDir(m_skinA.Win().c_str()));
  }
  // A file of another depth than 16 or 32.
  WriteSkinB(m_skinB);
  std::string bmp = qtest::ReadHostFile(m_skinB.Host("bitmap/icons/ok.bmp"));
  // Byte 28 is the low byte of biBitCount: 14 bytes of file header plus offset 14 in the info
  // header. The pixels themselves remain 16-bit.
  bmp[28] = 24;
  m_skinB.Bytes("bitmap/icons/ok.bmp", bmp);
  m_log.NewMessages();
  EXPECT_FALSE(QimbaChangeResDir(m_skinB.Win().c_str()));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_GE(messages.size(), 2u);
  // Either line is accepted, since the pixel data no longer fits the header either. A row of 6
  // pixels takes 12 bytes at 16 bits, but 20 at 24 bits with its padding.
  EXPECT_TRUE(messages[messages.size() - 2] == b + "bitmap\\icons\\ok.bmp is not a 16 or a 32 bitmap" ||
              messages[messages.size() - 2] == b + "bitmap\\icons\\ok.bmp is not a valid bitmap")
      << messages[messages.size() - 2];
  QimbaReleaseBitmap(pOk);
}

TEST_F(ResCacheTest, SkinChangeWithoutAColourTableFailsAtOnceForColours) {
  CQimbaColor* pText = QimbaGetColor(u"text");
  ASSERT_NE(nullptr, pText);
  std::filesystem::remove(m_skinB.Host("color/qimba.color"));
  m_log.NewMessages();
  EXPECT_FALSE(QimbaChangeResDir(m_skinB.Win().c_str()));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("load file " + qtest::U8(m_skinB.Win()) + "color\\qimba.color failed", messages.back());
  EXPECT_EQ(RGB(0x10, 0x20, 0x30), pText->GetColor());
  // The table is tried again from the directory now set.
  m_skinB.Text("color/qimba.color", u"text=A0B0C0\r\nback=000000\r\n");
  CQimbaColor* pBack = QimbaGetColor(u"back");
  ASSERT_NE(nullptr, pBack);
  // Black comes from the table just written to skin B, although the switch to that skin returned
  // FALSE.
  EXPECT_EQ(RGB(0, 0, 0), pBack->GetColor());
  QimbaReleaseColor(pBack);
  QimbaReleaseColor(pText);
}
