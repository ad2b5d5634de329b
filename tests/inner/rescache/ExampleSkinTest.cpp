// The sample skins under examples/skins load through the caches, from their
// directories and from their pack, and a change between them goes in place.
#include "ResCacheFixture.h"
#include "inner/MVLanguage.h"

using namespace rescachetest;

namespace {

// Starts from the source directory compiled into the program, so the tests do not depend on the
// working directory.
std::u16string Examples(const char* pRelPath) {
  return qtest::ToWinPath(std::string(QIMBA_SOURCE_DIR) + "/examples/skins/" + pRelPath);
}

// What a sample bitmap must report after loading. keyed means that it has a transparent colour,
// and a constantAlpha of -1 means that it has none.
struct ExampleBitmap {
  const char16_t* id;
  int depth;
  bool perPixelAlpha;
  bool keyed;
  int constantAlpha;
};

// Every skin in the test is held to this one table, so a sample bitmap must keep its depth and
// kind of transparency in all of them. The IDs mix both separators on purpose.
const ExampleBitmap kBitmaps[] = {
    {u"bg.txt", 16, false, false, -1},      {u"button/normal.txt", 16, true, false, -1},
    {u"button\\pressed.txt", 16, true, false, -1}, {u"key_disc.txt", 16, false, true, -1},
    {u"glass.txt", 16, false, false, 160},  {u"icon32.txt", 32, true, false, -1},
    {u"panel32.txt", 32, false, false, -1}, {u"key32.txt", 32, false, true, -1},
    {u"fade32.txt", 32, false, false, 96},
};

}  // namespace

TEST_F(ResCacheTest, ExampleSkinsLoadAndChangeInPlace) {
  // "night" has to stay last: the second half of the test takes its objects from the directory
  // that is current when the loop ends.
  for (const char* skin : {"day", "packed/day.pack", "night"}) {
    SCOPED_TRACE(skin);
    ASSERT_TRUE(SetResDir(Examples(skin)));
    for (const ExampleBitmap& b : kBitmaps) {
      CQimbaGenericBitmap* pBitmap = QimbaGetBitmap(b.id);
      ASSERT_NE(nullptr, pBitmap) << qtest::U8(b.id);
      EXPECT_EQ(b.depth, pBitmap->GetBitsPixel());
      EXPECT_EQ(b.perPixelAlpha, pBitmap->HasPerPixelAlpha() != FALSE);
      COLORREF crTrans = 0;
      EXPECT_EQ(b.keyed, pBitmap->GetTransColor(&crTrans) != FALSE);
      if (b.keyed) {
        EXPECT_EQ(RGB(255, 0, 255), crTrans);
      }
      int nAlpha = -1;
      pBitmap->GetConstantAlpha(&nAlpha);
      EXPECT_EQ(b.constantAlpha, nAlpha);
      // Released inside the loop, so the next skin starts with an empty cache and loads each
      // bitmap anew instead of reloading a held one.
      QimbaReleaseBitmap(pBitmap);
    }
    for (const char16_t* font : {u"title.font", u"body.font", u"small.font"}) {
      CQimbaFont* pFont = QimbaGetFont(font);
      ASSERT_NE(nullptr, pFont);
      EXPECT_EQ(std::u16string(u"DejaVu Sans"), LogFontOf(pFont).lfFaceName);
      QimbaReleaseFont(pFont);
    }
    for (const char16_t* color : {u"text", u"text_inverse", u"back", u"highlight", u"border", u"disabled"}) {
      CQimbaColor* pColor = QimbaGetColor(color);
      EXPECT_NE(nullptr, pColor);
      QimbaReleaseColor(pColor);
    }
  }
  // Covers all three skins at once, since nothing in the loop reads the log.
  EXPECT_TRUE(m_log.NewMessages().empty());

  // Held across a change from night to day, everything takes the day look.
  CQimbaGenericBitmap* pBg = QimbaGetBitmap(u"bg.txt");
  CQimbaFont* pTitle = QimbaGetFont(u"title.font");
  CQimbaColor* pBack = QimbaGetColor(u"back");
  ASSERT_TRUE(pBg && pTitle && pBack);
  // Copied by value, because the change below may replace the pixels behind pBg.
  const WORD wNight = First565(pBg);
  EXPECT_EQ(-26, LogFontOf(pTitle).lfHeight);
  EXPECT_EQ(RGB(0x14, 0x18, 0x30), pBack->GetColor());
  // The three pointers stay valid across the change and are read again without a new Get. The
  // title goes from a height of -26 to -24.
  EXPECT_TRUE(QimbaChangeResDir(Examples("day").c_str()));
  EXPECT_NE(wNight, First565(pBg));
  EXPECT_EQ(-24, LogFontOf(pTitle).lfHeight);
  EXPECT_EQ(RGB(0xF0, 0xF8, 0xFF), pBack->GetColor());
  QimbaReleaseBitmap(pBg);
  QimbaReleaseFont(pTitle);
  QimbaReleaseColor(pBack);
}

TEST_F(ResCacheTest, ExampleLanguagesHoldTheSameIds) {
  CMvLanguage* pLanguage = MvGetGVar()->GetLanguage();
  for (const char16_t* id : {u"title", u"ok", u"cancel", u"brightness", u"volume", u"skin", u"language", u"about"}) {
    // Both languages are loaded for each ID, and each text is copied before the next switch, so no
    // comparison uses a pointer from a language already replaced.
    ASSERT_TRUE(pLanguage->SetLanguage(Examples("lang/en.lang").c_str(), TRUE));
    // GetString gives null for an unknown ID, and a string must not be built from null. The
    // placeholder turns that case into an ordinary failed comparison that names the ID.
    const std::u16string english = pLanguage->GetString(id) ? pLanguage->GetString(id) : u"<none>";
    ASSERT_TRUE(pLanguage->SetLanguage(Examples("lang/ru.lang").c_str(), TRUE));
    const std::u16string russian = pLanguage->GetString(id) ? pLanguage->GetString(id) : u"<none>";
    EXPECT_NE(u"<none>", english) << qtest::U8(id);
    EXPECT_NE(u"<none>", russian) << qtest::U8(id);
  }
  // The loop ends with the Russian file loaded, so this reads from it. The expected text has a
  // real line break between its two lines.
  EXPECT_EQ(std::u16string(u"\u041E \u043F\u0440\u043E\u0433\u0440\u0430\u043C\u043C\u0435\n\u0412\u0435\u0440\u0441\u0438\u044F 2.0"),
            pLanguage->GetString(u"about"));
}
