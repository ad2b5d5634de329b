// Objects shared by ID: one object per ID whatever the separators, reference
// counts, destruction on the last release, and releases of unknown objects.
#include "ResCacheFixture.h"
#include "support/BreakCatcher.h"

using namespace rescachetest;

TEST_F(ResCacheTest, SlashesAndBackslashesNameTheSameBitmap) {
  CQimbaGenericBitmap* pSlash = QimbaGetBitmap(u"icons/ok.txt");
  ASSERT_NE(nullptr, pSlash);
  CQimbaGenericBitmap* pBackslash = QimbaGetBitmap(u"icons\\ok.txt");
  EXPECT_EQ(pSlash, pBackslash);
  // GetCount counts objects, not references: two Gets of one ID leave it at 1.
  EXPECT_EQ(1, MvGetGVar()->GetBitmapResLoader()->GetCount());
  EXPECT_TRUE(pSlash->IsKindOf(u"CQimba565Bitmap"));
  EXPECT_EQ(4, pSlash->GetWidth());
  EXPECT_TRUE(pSlash->HasPerPixelAlpha());
  EXPECT_EQ(40, pSlash->GetData()->pAlphaBits[0]);
  // One release for each Get, even though both pointers are the same. Leaving one out would fail
  // the count check in TearDown.
  QimbaReleaseBitmap(pSlash);
  QimbaReleaseBitmap(pBackslash);
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(ResCacheTest, FontLivesUntilItsLastRelease) {
  CQimbaFont* pFirst = QimbaGetFont(u"big.font");
  ASSERT_NE(nullptr, pFirst);
  CQimbaFont* pSecond = QimbaGetFont(u"big.font");
  EXPECT_EQ(pFirst, pSecond);
  // Takes back one of two references. pFirst and pSecond are the same address, so the object must
  // survive for the checks through pSecond.
  QimbaReleaseFont(pFirst);
  // Still cached and usable through the second reference.
  EXPECT_EQ(1, MvGetGVar()->GetFontResLoader()->GetCount());
  EXPECT_EQ(-24, LogFontOf(pSecond).lfHeight);
  EXPECT_EQ(700, LogFontOf(pSecond).lfWeight);
  EXPECT_EQ(std::u16string(u"DejaVu Sans"), LogFontOf(pSecond).lfFaceName);
  EXPECT_NE(nullptr, pSecond->GetHFont());
  QimbaReleaseFont(pSecond);
  EXPECT_EQ(0, MvGetGVar()->GetFontResLoader()->GetCount());
  // A new Get loads a new object.
  CQimbaFont* pThird = QimbaGetFont(u"big.font");
  // The address is not compared with the old one, as a new object may land in the memory just
  // freed.
  ASSERT_NE(nullptr, pThird);
  QimbaReleaseFont(pThird);
}

TEST_F(ResCacheTest, ColoursComeFromTheTable) {
  CQimbaColor* pText = QimbaGetColor(u"text");
  CQimbaColor* pBack = QimbaGetColor(u"back");
  ASSERT_NE(nullptr, pText);
  ASSERT_NE(nullptr, pBack);
  EXPECT_EQ(RGB(0x10, 0x20, 0x30), pText->GetColor());
  EXPECT_EQ(RGB(0xFF, 0xFF, 0xFF), pBack->GetColor());
  EXPECT_NE(nullptr, pText->GetBrush());
  // This Get takes a second reference although its result is only compared, which is why pText is
  // released twice below.
  EXPECT_EQ(pText, QimbaGetColor(u"text"));
  QimbaReleaseColor(pText);
  QimbaReleaseColor(pText);
  QimbaReleaseColor(pBack);
  // Colour IDs are keys as given: no separator turning, exact case.
  EXPECT_EQ(nullptr, QimbaGetColor(u"Text"));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(ResCacheTest, MissingColourIsNullWithoutMessage) {
  EXPECT_EQ(nullptr, QimbaGetColor(u"nothere"));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(ResCacheTest, MissingColourTableIsLoggedAndTriedAgain) {
  std::filesystem::remove(m_skinA.Host("color/qimba.color"));
  // The change reports failure because the colour table is gone, yet the directory is still in
  // force: the message checked below names a path inside it.
  EXPECT_FALSE(SetResDir(m_skinA.Win()));
  m_log.NewMessages();
  // An ID missing from a loaded table gives null silently. Here the table itself is missing, so
  // the Get tries to load it and logs the failure.
  EXPECT_EQ(nullptr, QimbaGetColor(u"text"));
  const std::string path = qtest::U8(m_skinA.Win()) + "color\\qimba.color";
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("load file " + path + " failed", messages.back());
  // The file comes back without another change of directory. The next Get must find it, so a
  // failed load may not be remembered as an empty table.
  m_skinA.Text("color/qimba.color", u"text=010203\r\n");
  CQimbaColor* pText = QimbaGetColor(u"text");
  ASSERT_NE(nullptr, pText);
  EXPECT_EQ(RGB(1, 2, 3), pText->GetColor());
  QimbaReleaseColor(pText);
}

// One kind of object and the message for releasing it. The release step is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct ReleaseCase {
  const char* name;
  void (*release)();
  const char* message;
};

TEST_F(ResCacheTest, ReleasingAnObjectNoCacheHoldsIsLogged) {
  const ReleaseCase cases[] = {
      {"bitmap",
       [] {
         // The object is a local that its own scope destroys. The release must therefore only log
         // and must not delete what it does not find in the cache.
         CQimba565Bitmap bitmap;
         QimbaReleaseBitmap(&bitmap);
       },
       "call QimbaReleaseBitmap Release but pQimbaBitmap not found"},
      {"font",
       [] {
         CQimbaFont font;
         QimbaReleaseFont(&font);
       },
       "call QimbaReleaseFont Release but pQimbaFont not found"},
      {"colour",
       [] {
         CQimbaColor color;
         QimbaReleaseColor(&color);
       },
       "call QimbaReleaseColor Release but pQimbaColor not found"},
  };
  for (const ReleaseCase& c : cases) {
    c.release();
    // Compares the whole list, so a second message would fail too. Reading it also empties it for
    // the next case.
    EXPECT_EQ(std::vector<std::string>{c.message}, m_log.NewMessages()) << c.name;
  }
  // Null is ignored.
  QimbaReleaseBitmap(NULL);
  QimbaReleaseFont(NULL);
  QimbaReleaseColor(NULL);
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(ResCacheTest, NullIdsAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, QimbaGetBitmap(NULL));
  EXPECT_EQ(nullptr, QimbaGetFont(NULL));
  EXPECT_EQ(nullptr, QimbaGetColor(NULL));
  // One break for each Get, so none of the three returned null merely because it found nothing.
  EXPECT_EQ(3, breaks.Count());
}

TEST_F(ResCacheTest, IdsThatDoNotFitAPathAreRefused) {
  // 259 units still fit the ID buffer, but not after the resource directory.
  std::u16string longest(259, u'a');
  // Two limits apply in turn. The ID passes the first, as 259 units and the terminator fill 260,
  // then fails the second once the directory is put in front.
  EXPECT_EQ(nullptr, QimbaGetBitmap(longest.c_str()));
  std::vector<std::string> messages = m_log.NewMessages();
  // Stops here when the log is empty, since the next check reads the first message.
  ASSERT_EQ(1u, messages.size());
  EXPECT_EQ("the path of a resource in " + qtest::U8(m_skinA.Win()) + "bitmap\\ is too long", messages[0]);

  // One unit more is the shortest ID that fails the first limit. The message then names the
  // calling function instead of the directory.
  std::u16string tooLong(260, u'a');
  EXPECT_EQ(nullptr, QimbaGetBitmap(tooLong.c_str()));
  EXPECT_EQ(nullptr, QimbaGetFont(tooLong.c_str()));
  EXPECT_EQ((std::vector<std::string>{"QimbaGetBitmap, the id is longer than 259 characters",
                                      "QimbaGetFont, the id is longer than 259 characters"}),
            m_log.NewMessages());
}
