// Colour handles: by ID through the cache, own values, black for what is
// missing, and references taken by copies.
#include "HandleFixture.h"
#include "QimbaLoadColor.h"
#include "QimbaLoadKind.h"
#include "support/BreakCatcher.h"

using namespace handletest;

// Pins down when CQimbaLoadColor takes and gives up its reference on a cached colour. A handle
// made from an ID stores just the ID until GetColor fetches the entry that CachedColors counts;
// Clean, the destructor or a switch to an own value gives it back. The cases therefore check the
// count between steps, and the fixture's TearDown wants zero once the handles local to the test
// body are gone.
TEST_F(HandleTest, ColourByIdIsFetchedOnFirstUseAndGivenBackOnClean) {
  CQimbaLoadColor color(u"text");
  EXPECT_EQ(QIMBA_LOAD_KIND_RES, color.GetKind());
  EXPECT_EQ(0, CachedColors());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), color.GetColor());
  EXPECT_EQ(1, CachedColors());
  EXPECT_NE(nullptr, color.GetBrush());
  color.Clean();
  EXPECT_EQ(0, CachedColors());
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, color.GetKind());
  EXPECT_EQ(RGB(0, 0, 0), color.GetColor());
}

TEST_F(HandleTest, MissingColourIsBlackAndLoggedAtEveryUse) {
  CQimbaLoadColor color(u"nothere");
  EXPECT_EQ(RGB(0, 0, 0), color.GetColor());
  EXPECT_EQ(RGB(0, 0, 0), color.GetColor());
  EXPECT_EQ((std::vector<std::string>{"load color id nothere failed, use black",
                                      "load color id nothere failed, use black"}),
            m_log.NewMessages());
  // Once the table has the ID the handle finds it.
  m_skinA.Text("color/qimba.color", u"text=112233\r\nnothere=010101\r\n");
  // The miss is not remembered by the handle, so the same object succeeds after the reload. The
  // text holds hex pairs: 010101 gives RGB(1, 1, 1).
  ASSERT_TRUE(QimbaChangeResDir(m_skinA.Win().c_str()));
  EXPECT_EQ(RGB(1, 1, 1), color.GetColor());
}

TEST_F(HandleTest, CopiesOfAColourHandleTakeReferencesOfTheirOwn) {
  CQimbaLoadColor source(u"text");
  CQimbaLoadColor* pFirst = new CQimbaLoadColor(source);
  CQimbaLoadColor* pSecond = new CQimbaLoadColor;
  *pSecond = source;
  // source is never asked for its colour and holds no reference, so deleting both copies and
  // releasing pShared is enough to reach 0.
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), pFirst->GetColor());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), pSecond->GetColor());
  CQimbaColor* pShared = QimbaGetColor(u"text");
  // Two handles and this Get: three references on one object.
  delete pFirst;
  EXPECT_EQ(1, CachedColors());
  delete pSecond;
  EXPECT_EQ(1, CachedColors());
  QimbaReleaseColor(pShared);
  EXPECT_EQ(0, CachedColors());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(HandleTest, OwnColourIsCopiedAsAValue) {
  CQimbaLoadColor own(RGB(9, 8, 7));
  CQimbaLoadColor copy(own);
  EXPECT_EQ(QIMBA_LOAD_KIND_OWN, copy.GetKind());
  EXPECT_EQ(RGB(9, 8, 7), copy.GetColor());
  own.SetColor(RGB(1, 2, 3));
  EXPECT_EQ(RGB(9, 8, 7), copy.GetColor());
  // An ID in another letter case keeps the fetched colour.
  CQimbaLoadColor byId(u"text");
  byId.GetColor();
  byId.SetColor(u"TEXT");
  EXPECT_EQ(1, CachedColors());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), byId.GetColor());
  // An own value must drop the cached reference at once. It was the last one, so the count falls
  // from 1 to 0.
  byId.SetColor(RGB(5, 5, 5));
  EXPECT_EQ(0, CachedColors());
  EXPECT_EQ(RGB(5, 5, 5), byId.GetColor());
}

TEST_F(HandleTest, ColourHandleFollowsASkinChange) {
  CQimbaLoadColor color(u"text");
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), color.GetColor());
  ASSERT_TRUE(QimbaChangeResDir(m_skinB.Win().c_str()));
  EXPECT_EQ(RGB(0x44, 0x55, 0x66), color.GetColor());
}

TEST_F(HandleTest, ColourHandleMisuseIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CQimbaLoadColor color;
  color.SetColor((const WCHAR*)NULL);
  color.SetColor(u"");
  CQimbaLoadColor& same = color;
  color = same;
  color.DoCopy(same);
  // The null ID, the empty ID, the self-assignment and the self-copy break once each: 4.
  EXPECT_EQ(4, breaks.Count());
  EXPECT_EQ(RGB(0, 0, 0), color.GetColor());
}
