// Loading a style file, the style cache, names, and inheritance through
// "overwrite": order, missing bases, failing bases and long chains.
#include "QimbaBgColorCtrl.h"
#include "QimbaBgItemCtrl.h"
#include "QimbaDrawTextCtrl.h"
#include "StyleFileFixture.h"
#include "support/BreakCatcher.h"

using namespace stylefiletest;

// Requests styles by name from a loaded XML file and follows how GetStyleData fills them. The
// first request parses the element, keeps the result and gives the caller a copy. With an
// overwrite attribute the base is loaded and kept first, and the style starts from it. A failed
// style is not kept, so it is logged again at the next request. Loading another file or calling
// Clean drops what was kept, which GetCachedStyleCount makes visible.
TEST_F(StyleFileTest, LoadFailsOnAMissingOrBrokenFileAndStaysUnloaded) {
  std::u16string missing = m_wnd.Win() + u"none.style.xml";
  EXPECT_FALSE(m_file.LoadStyleFile(missing.c_str()));
  EXPECT_FALSE(m_file.IsLoaded());
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("CMvStyleFile::LoadStyleFile load xml file " + qtest::U8(missing) + " failed", messages.back());

  // A good file is loaded first, so that the failed load afterwards has a loaded state to clear.
  ASSERT_TRUE(LoadOne(u"<position rect='1,1,1,1'/>"));
  std::u16string broken = Write("broken.style.xml", u"<dialog><style><s></style>");
  EXPECT_FALSE(m_file.LoadStyleFile(broken.c_str()));
  EXPECT_FALSE(m_file.IsLoaded());
  EXPECT_EQ(0, m_file.GetCachedStyleCount());
}

TEST_F(StyleFileTest, ADocumentWithoutRootElementIsRefused) {
  for (const char16_t* pText : {u"<!-- only a comment -->", u"<?xml version='1.0'?>", u"  \r\n"}) {
    SCOPED_TRACE(qtest::U8(pText));
    // Written directly, because Load would put a dialog root around the text.
    std::u16string path = Write("noroot.style.xml", pText);
    EXPECT_FALSE(m_file.LoadStyleFile(path.c_str()));
    EXPECT_FALSE(m_file.IsLoaded());
    std::vector<std::string> messages = m_log.NewMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ("CMvStyleFile::LoadStyleFile load xml file " + qtest::U8(path) + " failed", messages.back());
    EXPECT_FALSE(m_file.DoesHaveAnimate(u"in"));
  }
}

TEST_F(StyleFileTest, AFileWithoutStylesLoadsAndEveryRequestFails) {
  ASSERT_TRUE(Load(u"<other/>"));
  EXPECT_TRUE(m_file.IsLoaded());
  CQimbaStyle style;
  EXPECT_FALSE(m_file.GetStyleData(u"s", &style));
  // A style that cannot be found logs one line, while one that is found but broken logs its cause
  // and then a closing line.
  EXPECT_EQ((std::vector<std::string>{"Load style s failed, can not find"}), m_log.NewMessages());
}

TEST_F(StyleFileTest, AStyleIsParsedOnceAndEveryRequestGetsACopy) {
  ASSERT_TRUE(LoadOne(u"<background color='text'><i id='ok.txt'/></background>"));
  CQimbaStyle first, second;
  ASSERT_TRUE(m_file.GetStyleData(u"s", &first));
  EXPECT_EQ(1, m_file.GetCachedStyleCount());
  ASSERT_TRUE(m_file.GetStyleData(u"s", &second));
  EXPECT_EQ(1, m_file.GetCachedStyleCount());
  // Different list heads show that the items themselves were copied, so emptying the first list
  // leaves the second alone.
  EXPECT_NE(first.GetBgItemCtrl()->GetHead(), second.GetBgItemCtrl()->GetHead());
  first.GetBgItemCtrl()->RemoveAll();
  EXPECT_EQ(1, second.GetBgItemCtrl()->GetCount());
  // Copies outlive the file they came from.
  m_file.Clean();
  EXPECT_FALSE(m_file.IsLoaded());
  EXPECT_EQ(0, m_file.GetCachedStyleCount());
  // The copied item must hold its own claim on the bitmap, since the style kept by the file is
  // gone.
  EXPECT_NE(nullptr, second.GetBgItemCtrl()->GetHead()->GetBitmap());
  EXPECT_EQ(RGB(0x11, 0x22, 0x33), second.GetBgColorCtrl()->GetColor());
  // The second copy gives up its bitmap and colour here. TearDown expects the three loaders to be
  // empty at the end.
  second.GetBgItemCtrl()->RemoveAll();
  second.GetBgColorCtrl()->GetLoadColor()->Clean();
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleFileTest, LoadingAgainDropsTheKeptStyles) {
  ASSERT_TRUE(LoadOne(u"<position rect='1,1,1,1'/>"));
  CQimbaStyle style;
  ASSERT_TRUE(m_file.GetStyleData(u"s", &style));
  // Load writes to the same path again, so styles kept by path would return the old position here.
  ASSERT_TRUE(LoadOne(u"<position rect='2,2,2,2'/>"));
  EXPECT_EQ(0, m_file.GetCachedStyleCount());
  ASSERT_TRUE(m_file.GetStyleData(u"s", &style));
  RECT rc;
  style.GetPosition(&rc);
  // A rect holds left, top, width and height, so 2,2,2,2 ends at 4,4.
  EXPECT_TRUE(SameRect(RECT{2, 2, 4, 4}, rc));
}

TEST_F(StyleFileTest, NamesAreExactAndTheFirstOfTwoCounts) {
  ASSERT_TRUE(Load(u"<STYLE><s><position rect='1,1,1,1'/></s><S><position rect='2,2,2,2'/></S>"
                   u"<s><position rect='3,3,3,3'/></s></STYLE><style><t/></style>"));
  const struct {
    const char16_t* pName;
    // Each rect has its own left value, which tells the elements apart: 1 for s, 2 for S, and 3
    // for the second s, which must not be reached.
    LONG nLeft;
  } cases[] = {{u"s", 1}, {u"S", 2}};
  for (const auto& c : cases) {
    CQimbaStyle style;
    ASSERT_TRUE(m_file.GetStyleData(c.pName, &style));
    RECT rc;
    style.GetPosition(&rc);
    EXPECT_EQ(c.nLeft, rc.left);
  }
  // Only the first "style" element holds styles.
  CQimbaStyle style;
  EXPECT_FALSE(m_file.GetStyleData(u"t", &style));
  EXPECT_EQ((std::vector<std::string>{"Load style t failed, can not find"}), m_log.NewMessages());
}

TEST_F(StyleFileTest, FailedRequestsAreNotRememberedAndLogEveryTime) {
  ASSERT_TRUE(Load(u"<style><bad><position rect='x'/></bad></style>"));
  CQimbaStyle style;
  // Two rounds, with one line for missing and two for bad, make the six lines expected.
  for (int i = 0; i < 2; i++) {
    EXPECT_FALSE(m_file.GetStyleData(u"missing", &style));
    EXPECT_FALSE(m_file.GetStyleData(u"bad", &style));
  }
  EXPECT_EQ((std::vector<std::string>{"Load style missing failed, can not find",
                                      "can not load style bad, x is not a valid rect", "can not load style bad",
                                      "Load style missing failed, can not find",
                                      "can not load style bad, x is not a valid rect", "can not load style bad"}),
            m_log.NewMessages());
  EXPECT_EQ(0, m_file.GetCachedStyleCount());
}

TEST_F(StyleFileTest, OverwriteStartsFromTheBaseAndChangesOnlyWhatItNames) {
  ASSERT_TRUE(Load(
      u"<style>"
      u"<base><position rect='1,2,3,4'/><layout visibility='false'/><text res-id='t'><drawtext rect='1,1,5,5'/></text>"
      u"<background color='0x010203'><a name='a'/><b name='b'/></background></base>"
      u"<one overwrite='base'><background><c name='c'/></background><text><drawtext align='right'/></text></one>"
      u"<colour overwrite='base'><background color='transparent'/></colour>"
      u"<deeper overwrite='one'><layout visibility='true'/></deeper>"
      u"</style>"));
  CQimbaStyle one, colour, deeper;
  ASSERT_TRUE(m_file.GetStyleData(u"one", &one));
  ASSERT_TRUE(m_file.GetStyleData(u"colour", &colour));
  ASSERT_TRUE(m_file.GetStyleData(u"deeper", &deeper));
  EXPECT_TRUE(m_log.NewMessages().empty());
  // Three requests give four styles, because base was kept when one needed it.
  EXPECT_EQ(4, m_file.GetCachedStyleCount());

  // Items of the base are replaced by a background with children.
  ASSERT_EQ(1, one.GetBgItemCtrl()->GetCount());
  EXPECT_EQ(std::u16string(u"c"), one.GetBgItemCtrl()->GetHead()->GetName());
  EXPECT_EQ(RGB(1, 2, 3), one.GetBgColorCtrl()->GetColor());
  // drawtext without rect keeps the base's rectangle; the format is rebuilt.
  RECT rc;
  one.GetDrawTextCtrl()->GetRect(&rc);
  EXPECT_TRUE(SameRect(RECT{1, 1, 6, 6}, rc));
  // The new drawtext starts from no flags, so align='right' alone gives DT_RIGHT, 0x02.
  EXPECT_EQ(0x02u, one.GetDrawTextCtrl()->GetFormat());
  EXPECT_FALSE(one.IsVisible());
  // The mark comes along from the base, although one has no layout of its own.
  EXPECT_TRUE(one.IsVisibleSpecified());
  EXPECT_TRUE(one.IsPositionSpecified());
  EXPECT_EQ(std::u16string(u"t"), one.GetTextID());

  // A background with only a colour keeps the base's items.
  ASSERT_EQ(2, colour.GetBgItemCtrl()->GetCount());
  EXPECT_TRUE(colour.GetBgColorCtrl()->IsTransparent());

  EXPECT_TRUE(deeper.IsVisible());
  // Item c comes from one, and the position checked next from base, two steps back.
  EXPECT_EQ(1, deeper.GetBgItemCtrl()->GetCount());
  deeper.GetPosition(&rc);
  EXPECT_TRUE(SameRect(RECT{1, 2, 4, 6}, rc));
}

TEST_F(StyleFileTest, ABaseMustStandEarlier) {
  // A base must be an earlier element, so each step goes back and a chain cannot loop. With a
  // naming b and b naming a, the request for b goes to a, whose base b stands later, and ends
  // there. The messages run from the style that failed out to the one requested.
  const struct {
    const char16_t* pStyles;
    const char16_t* pRequest;
    std::vector<std::string> messages;
  } cases[] = {
      {u"<a overwrite='a'/>", u"a",
       {"style a can not overwrite a, not right order", "can not load style a"}},
      {u"<a overwrite='b'/><b/>", u"a", {"style a can not overwrite b, not right order", "can not load style a"}},
      {u"<a overwrite='nothere'/>", u"a", {"overwrite: can not find style nothere", "can not load style a"}},
      // Two styles naming each other: the first's base stands later.
      {u"<a overwrite='b'/><b overwrite='a'/>", u"b",
       {"style a can not overwrite b, not right order", "can not load style a", "can not load style b"}},
      // A later duplicate of its own name is no base either.
      {u"<a/><b overwrite='c'/><c/>", u"b", {"style b can not overwrite c, not right order", "can not load style b"}},
      {u"<a><position rect='bad'/></a><b overwrite='a'/><c overwrite='b'/>", u"c",
       {"can not load style a, bad is not a valid rect", "can not load style a", "can not load style b",
        "can not load style c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pStyles));
    ASSERT_TRUE(Load(std::u16string(u"<style>") + c.pStyles + u"</style>"));
    CQimbaStyle style;
    EXPECT_FALSE(m_file.GetStyleData(c.pRequest, &style));
    EXPECT_EQ(c.messages, m_log.NewMessages());
    EXPECT_EQ(0, m_file.GetCachedStyleCount());
  }
}

TEST_F(StyleFileTest, AGoodBaseIsKeptWhenTheStyleOnItFails) {
  ASSERT_TRUE(Load(u"<style><a><position rect='1,1,1,1'/></a><b overwrite='a'><position rect='?'/></b></style>"));
  CQimbaStyle style;
  EXPECT_FALSE(m_file.GetStyleData(u"b", &style));
  EXPECT_EQ((std::vector<std::string>{"can not load style b, ? is not a valid rect", "can not load style b"}),
            m_log.NewMessages());
  // The one kept style is a, which was complete before b failed.
  EXPECT_EQ(1, m_file.GetCachedStyleCount());
  ASSERT_TRUE(m_file.GetStyleData(u"a", &style));
}

TEST_F(StyleFileTest, ALongChainOfBasesLoadsWithoutNesting) {
  // Each style is based on the one before, so a loader that called itself for the base would go
  // thousands of calls deep and could run out of stack.
  const int nStyles = 5000;
  std::u16string styles = u"<style><s0><position rect='0,0,1,1'/></s0>";
  for (int i = 1; i < nStyles; i++) {
    std::u16string name = qtest::U16("s" + std::to_string(i));
    std::u16string base = qtest::U16("s" + std::to_string(i - 1));
    styles += u"<" + name + u" overwrite='" + base + u"'/>";
  }
  styles += u"</style>";
  ASSERT_TRUE(Load(styles));
  CQimbaStyle style;
  // Asking for s4999 alone pulls in the other 4999 styles down to s0, the only one with a rect.
  ASSERT_TRUE(m_file.GetStyleData(qtest::U16("s" + std::to_string(nStyles - 1)).c_str(), &style));
  EXPECT_EQ(nStyles, m_file.GetCachedStyleCount());
  RECT rc;
  style.GetPosition(&rc);
  EXPECT_TRUE(SameRect(RECT{0, 0, 1, 1}, rc));
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleFileTest, RequestsNeedANameAndALoadedFile) {
  qtest::BreakCatcher breaks;
  CQimbaStyle style;
  // The arguments are good, so the break comes from the file not being loaded.
  EXPECT_FALSE(m_file.GetStyleData(u"s", &style));
  EXPECT_EQ(1, breaks.Count());
  ASSERT_TRUE(LoadOne(u""));
  // Clears the first break, so that the four counted below come from the bad arguments alone.
  breaks.Reset();
  EXPECT_FALSE(m_file.GetStyleData(NULL, &style));
  EXPECT_FALSE(m_file.GetStyleData(u"", &style));
  EXPECT_FALSE(m_file.GetStyleData(u"s", NULL));
  EXPECT_FALSE(m_file.LoadStyleFile(NULL));
  EXPECT_EQ(4, breaks.Count());
}
