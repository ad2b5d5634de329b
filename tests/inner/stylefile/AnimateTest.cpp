// Window animations of a style file: created by class name from their element
// at every request, initialised from it and named as requested.
#include "QimbaWndAnimate.h"
#include "StyleFileFixture.h"
#include "support/BreakCatcher.h"

using namespace stylefiletest;

// Asks a style file for window animations and checks the object returned, or NULL with the logged
// reason. GetWndAnimate finds the named element inside the animate element, creates an object of
// the class in its type attribute, checks its kind and runs Init on it. Objects are not cached, so
// the caller owns each one and deletes it. Element names match in any case here, unlike the names
// of styles.
TEST_F(StyleFileTest, AnimationIsCreatedFromItsTypeAndNamedAsAsked) {
  ASSERT_TRUE(Load(u"<ANIMATE><in type='CQimbaBlendAni' frame-count='5' rect='0,0,100,50'/></ANIMATE>"));
  EXPECT_TRUE(m_file.DoesHaveAnimate(u"in"));
  EXPECT_TRUE(m_file.DoesHaveAnimate(u"IN"));
  EXPECT_FALSE(m_file.DoesHaveAnimate(u"out"));
  CQimbaWndAnimate* pFirst = m_file.GetWndAnimate(u"IN");
  ASSERT_NE(nullptr, pFirst);
  EXPECT_TRUE(pFirst->IsKindOf(u"CQimbaBlendAni"));
  // The object takes the spelling of the request, not that of the element.
  EXPECT_EQ(std::u16string(u"IN"), pFirst->GetName());
  EXPECT_EQ(5, pFirst->GetFrameCount());
  RECT rc;
  pFirst->GetRect(&rc);
  EXPECT_TRUE(SameRect(RECT{0, 0, 100, 50}, rc));
  // A new object at every request.
  CQimbaWndAnimate* pSecond = m_file.GetWndAnimate(u"in");
  ASSERT_NE(nullptr, pSecond);
  EXPECT_NE(pFirst, pSecond);
  delete pFirst;
  delete pSecond;
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(StyleFileTest, AnimationFailuresAreLoggedAndGiveNull) {
  // The elements fail at different steps: no type, an unknown class, a class of the wrong kind, an
  // abstract class and a failing Init. An empty type counts as missing.
  ASSERT_TRUE(Load(
      u"<animate><notype frame-count='3'/><emptytype type=''/><unknown type='CQimbaNoSuchAni'/>"
      u"<object type='CQimbaObject'/><abstract type='CQimbaWndAnimate'/>"
      u"<badrect type='CQimbaBlendAni' rect='10,20,100'/></animate>"));
  const struct {
    const char16_t* pName;
    std::vector<std::string> tail;
  } cases[] = {
      {u"missing", {"Can not load missing element  in style file", "Can not load animate item missing"}},
      {u"notype", {"Load animate notype failed, can not find type attribute"}},
      {u"emptytype", {"Load animate emptytype failed, can not find type attribute"}},
      {u"unknown", {"Load animate unknown failed, can not create object from type: CQimbaNoSuchAni"}},
      {u"object", {"Load animate object failed, the type CQimbaObject is not a kind of CQimbaWndAnimate"}},
      {u"abstract", {"Load animate abstract failed, can not create object from type: CQimbaWndAnimate"}},
      {u"badrect", {"Load animate badrect failed, call pNewAnimate->Init failed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(qtest::U8(c.pName));
    EXPECT_EQ(nullptr, m_file.GetWndAnimate(c.pName));
    std::vector<std::string> messages = m_log.NewMessages();
    // The registry adds lines of its own before ours.
    ASSERT_GE(messages.size(), c.tail.size());
    // The cast makes the offset signed for the iterator arithmetic, and the size check above keeps
    // the start inside the vector.
    EXPECT_EQ(c.tail, std::vector<std::string>(messages.end() - (long)c.tail.size(), messages.end()));
  }
}

TEST_F(StyleFileTest, AnimationsNeedALoadedFileAndAnAnimateElement) {
  EXPECT_EQ(nullptr, m_file.GetWndAnimate(u"in"));
  EXPECT_FALSE(m_file.DoesHaveAnimate(u"in"));
  // One line for two calls: DoesHaveAnimate answers FALSE without logging.
  EXPECT_EQ((std::vector<std::string>{"CMvStyleFile::GetWndAnimate failed, the xml file is not loaded"}),
            m_log.NewMessages());
  ASSERT_TRUE(Load(u"<style/>"));
  EXPECT_FALSE(m_file.DoesHaveAnimate(u"in"));
  EXPECT_TRUE(m_log.NewMessages().empty());
  EXPECT_EQ(nullptr, m_file.GetWndAnimate(u"in"));
  EXPECT_EQ((std::vector<std::string>{"Can not load animate element in style file", "Can not load animate item in"}),
            m_log.NewMessages());

  // A null or empty name is treated as a caller's mistake: each of the four calls raises a break
  // besides giving NULL or FALSE.
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, m_file.GetWndAnimate(NULL));
  EXPECT_EQ(nullptr, m_file.GetWndAnimate(u""));
  EXPECT_FALSE(m_file.DoesHaveAnimate(NULL));
  EXPECT_FALSE(m_file.DoesHaveAnimate(u""));
  EXPECT_EQ(4, breaks.Count());
}
