// Font handles and the style's font holder: by ID through the cache, own
// logical fonts, native font handles, and the system font for what is missing.
#include "HandleFixture.h"
#include "QimbaFontCtrl.h"
#include "QimbaLoadFont.h"
#include "QimbaLoadKind.h"
#include "inner/MVSystemFont.h"
#include "support/BreakCatcher.h"

using namespace handletest;

namespace {
// Checks which native font CQimbaLoadFont and CQimbaFontCtrl give, telling fonts apart by
// lfHeight: -22 in the first skin, -28 in the second, other values for own fonts, and the system
// height for a fallback. HeightOf reads the height back through GetObjectW and gives 0 for a
// handle that cannot be read, so a dead font fails the comparison with a non-zero height.
// SystemHeight supplies the value expected of a fallback.
LONG HeightOf(HFONT hFont) {
  LOGFONTW logFont;
  if (GetObjectW(hFont, sizeof(LOGFONTW), &logFont) != (int)sizeof(LOGFONTW)) return 0;
  return logFont.lfHeight;
}
LONG SystemHeight() {
  LOGFONTW logFont;
  MvGetSystemLogFont(&logFont);
  return logFont.lfHeight;
}
}  // namespace

TEST_F(HandleTest, FontByIdFollowsASkinChange) {
  CQimbaLoadFont font(u"title.font");
  EXPECT_EQ(-22, HeightOf(font.GetFont()));
  EXPECT_EQ(1, CachedFonts());
  ASSERT_TRUE(QimbaChangeResDir(m_skinB.Win().c_str()));
  EXPECT_EQ(-28, HeightOf(font.GetFont()));
}

TEST_F(HandleTest, MissingFontIsTheSystemFontAndLoggedAtEveryUse) {
  CQimbaLoadFont font(u"none.font");
  EXPECT_EQ(SystemHeight(), HeightOf(font.GetFont()));
  EXPECT_EQ(SystemHeight(), HeightOf(font.GetFont()));
  std::vector<std::string> messages = m_log.NewMessages();
  // Just this text is counted, so other lines in the log do not disturb the check; two calls to
  // GetFont must give two.
  EXPECT_EQ(2, std::count(messages.begin(), messages.end(), "load font id none.font failed use default font"));
}

TEST_F(HandleTest, FontFromANativeHandleGivesTheCachedFontBack) {
  CQimbaLoadFont font(u"title.font");
  ASSERT_NE(nullptr, font.GetFont());
  LOGFONTW logFont;
  MvGetSystemLogFont(&logFont);
  logFont.lfHeight = -17;
  HFONT hFont = CreateFontIndirectW(&logFont);
  ASSERT_NE(nullptr, hFont);
  font.SetFontFromHFONT(hFont);
  // title.font was the one cached font, so taking over a native font has to bring the count to 0
  // at once.
  EXPECT_EQ(0, CachedFonts());
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, font.GetKind());
  EXPECT_EQ(-17, HeightOf(font.GetFont()));
  // The handle's native font is its own, not the one it was given.
  EXPECT_NE(hFont, font.GetFont());
  DeleteObject(hFont);
  // The handle's font has to outlive the one it was made from.
  EXPECT_EQ(-17, HeightOf(font.GetFont()));
}

TEST_F(HandleTest, UnreadableNativeFontFallsBackToTheSystemFont) {
  CQimbaLoadFont bad(reinterpret_cast<HFONT>(0x7777));
  EXPECT_EQ(SystemHeight(), HeightOf(bad.GetFont()));
  CQimbaLoadFont font;
  font.SetFontFromHFONT(reinterpret_cast<HFONT>(0x7777));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_EQ(2u, messages.size());
  // A find result of 0 means the message starts with this text; the error number after it is left
  // open. The constructor and the setter name themselves differently, hence two checks.
  EXPECT_EQ(0u, messages[0].find("GetObject in CQimbaLoadFont(HFONT hFont) failed, GetLastError is "));
  EXPECT_EQ(0u, messages[1].find("GetObject in CQimbaLoadFont::SetFontFromHFONT failed, GetLastError is "));
}

TEST_F(HandleTest, FontCopiesFollowTheSourceKind) {
  CQimbaLoadFont byId(u"title.font");
  CQimbaLoadFont copyById(byId);
  EXPECT_EQ(QIMBA_LOAD_KIND_RES, copyById.GetKind());
  EXPECT_EQ(-22, HeightOf(copyById.GetFont()));
  LOGFONTW logFont;
  MvGetSystemLogFont(&logFont);
  logFont.lfHeight = -40;
  CQimbaLoadFont own(logFont);
  CQimbaLoadFont copyOfOwn;
  copyOfOwn = own;
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, copyOfOwn.GetKind());
  EXPECT_EQ(-40, HeightOf(copyOfOwn.GetFont()));
  EXPECT_NE(own.GetFont(), copyOfOwn.GetFont());
  // Assigning an own font over a font by ID gives the cached font back.
  copyById = own;
  // byId was not asked for its font before this, so the cached entry came through copyById, and
  // the assignment above must have released it for the count to be 0.
  byId.Clean();
  EXPECT_EQ(0, CachedFonts());
  EXPECT_EQ(SystemHeight(), HeightOf(byId.GetFont()));
}

TEST_F(HandleTest, FontHolderChecksItsArguments) {
  qtest::BreakCatcher breaks;
  CQimbaFontCtrl holder;
  holder.SetFontFromRes(NULL);
  holder.SetFontFromRes(u"");
  holder.SetFontFromHFONT(NULL);
  holder.SetFont((const LOGFONTW*)NULL);
  CQimbaFontCtrl& same = holder;
  holder.DoCopy(same);
  // Three null arguments, one empty ID and the self-copy: 3 + 1 + 1 = 5. The holder must still
  // work afterwards.
  EXPECT_EQ(5, breaks.Count());
  holder.SetFontFromRes(u"title.font");
  EXPECT_EQ(-22, HeightOf(holder.GetFont()));
  CQimbaFontCtrl copy(holder);
  EXPECT_EQ(-22, HeightOf(copy.GetFont()));
  holder.Clean();
  // copy has a reference of its own, so the entry survives the Clean of holder.
  EXPECT_EQ(1, CachedFonts());
  copy.Clean();
}
