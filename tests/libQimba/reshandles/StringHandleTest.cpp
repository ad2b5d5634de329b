// String handles and the language table: lookups at first use, every live
// handle following a language change, and failed loads that keep the texts.
#include "HandleFixture.h"
#include "QimbaLoadString.h"
#include "inner/MVPath.h"
#include "support/BreakCatcher.h"

using namespace handletest;

namespace {
// Tests CQimbaLoadString against the process-wide language table. A handle keeps an ID and the
// text last fetched; it is dirty until GetString looks the ID up, and a successful language load
// makes it dirty again, while a failed one leaves it its old text. The table outlives a single
// test, so cases that depend on its content load a language, or fail to, before they look anything
// up.
CMvLanguage* Language() { return MvGetGVar()->GetLanguage(); }
const std::u16string kRussianHello = u"\u041F\u0440\u0438\u0432\u0435\u0442";
}  // namespace

TEST_F(HandleTest, EveryLiveStringFollowsALanguageChange) {
  // Nothing loaded yet in this process's table for these handles.
  Language()->SetLanguage(LangPath(u"none.lang").c_str(), FALSE);
  CQimbaLoadString hello(u"hello");
  CQimbaLoadString seven(7u);
  EXPECT_EQ(std::u16string(u"7"), seven.GetTextResID());
  EXPECT_EQ(std::u16string(), hello.GetString());
  // Drops the messages of the failed load and lookup, so that the final check covers just the two
  // good loads.
  m_log.NewMessages();

  ASSERT_TRUE(QimbAChangeLanguage(LangPath(u"en.lang").c_str(), FALSE));
  // The change marks the handle; the new text is fetched by the next GetString, which clears the
  // mark.
  EXPECT_TRUE(hello.IsDirty());
  EXPECT_EQ(std::u16string(u"Hello"), hello.GetString());
  EXPECT_EQ(std::u16string(u"Seven"), seven.GetString());
  EXPECT_FALSE(hello.IsDirty());

  ASSERT_TRUE(QimbAChangeLanguage(LangPath(u"ru.lang").c_str(), FALSE));
  EXPECT_EQ(kRussianHello, hello.GetString());
  EXPECT_EQ(std::u16string(u"\u0421\u0435\u043C\u044C"), seven.GetString());
  EXPECT_EQ(LangPath(u"ru.lang"), Language()->GetLanguageFilePath());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(HandleTest, FailedLanguageLoadKeepsTheTextsAlreadyFetched) {
  ASSERT_TRUE(QimbAChangeLanguage(LangPath(u"en.lang").c_str(), FALSE));
  CQimbaLoadString hello(u"hello");
  EXPECT_EQ(std::u16string(u"Hello"), hello.GetString());
  m_log.NewMessages();
  const std::u16string missing = LangPath(u"missing.lang");
  EXPECT_FALSE(QimbAChangeLanguage(missing.c_str(), FALSE));
  std::vector<std::string> messages = m_log.NewMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ("SetLanguage " + qtest::U8(missing) + " failed", messages.back());
  // The failed load did not make hello dirty, so it answers from its stored text and does not ask
  // the emptied table.
  EXPECT_EQ(std::u16string(u"Hello"), hello.GetString());
  EXPECT_EQ(LangPath(u"en.lang"), Language()->GetLanguageFilePath());
  // The table itself is empty now: a new handle finds nothing.
  CQimbaLoadString other(u"hello");
  EXPECT_EQ(std::u16string(), other.GetString());
  EXPECT_EQ(std::vector<std::string>{"LoadString hello failed"}, m_log.NewMessages());
  // Looked up once: the next call gives the stored empty text silently.
  EXPECT_EQ(std::u16string(), other.GetString());
  EXPECT_TRUE(m_log.NewMessages().empty());
}

TEST_F(HandleTest, EscapesFollowTheOptionOfTheLoad) {
  CQimbaLoadString tab(u"tab");
  ASSERT_TRUE(Language()->SetLanguage(LangPath(u"en.lang").c_str(), FALSE));
  EXPECT_EQ(std::u16string(u"a\\tb"), tab.GetString());
  // The same file again, now with escapes on: the backslash and t in it become one tab character.
  // The handle made before both loads picks up each result.
  ASSERT_TRUE(Language()->SetLanguage(LangPath(u"en.lang").c_str(), TRUE));
  EXPECT_EQ(std::u16string(u"a\tb"), tab.GetString());
  EXPECT_EQ(std::u16string(u"Seven"), Language()->GetString(7u));
  // The table itself gives null for an unknown ID, where a handle gives an empty text.
  EXPECT_EQ(nullptr, Language()->GetString(u"nothere"));
}

TEST_F(HandleTest, InitLoadsTheLanguageRelativeToTheExecutable) {
  WCHAR szExeDir[MAX_PATH];
  MvGetExePath(szExeDir);
  // A relative path against the executable's directory reaches the file.
  std::u16string exeDir = szExeDir;
  std::u16string relative = u"";
  for (size_t i = 0; i < exeDir.size(); ++i)
    if (exeDir[i] == u'\\' && i + 1 < exeDir.size()) relative += u"..\\";
  // Drops the leading separator, so that the path continues from the root just reached.
  relative += LangPath(u"en.lang").substr(1);
  CQimbaLoadString hello(u"hello");
  ASSERT_TRUE(QimbaInit(GetModuleHandleW(NULL), u"wnd", m_skinA.Win().c_str(), relative.c_str(), FALSE));
  EXPECT_EQ(std::u16string(u"Hello"), hello.GetString());
  // QimbaInit succeeds even when the language file does not load.
  EXPECT_TRUE(QimbaInit(GetModuleHandleW(NULL), u"wnd", m_skinA.Win().c_str(), u"nothere.lang", FALSE));
  EXPECT_EQ(std::u16string(u"Hello"), hello.GetString());
}

TEST_F(HandleTest, StringHandlesAreRegisteredForTheirWholeLife) {
  // Taken as a base, because other handles in the process may be registered too.
  const int nBefore = Language()->GetLoadStringCount();
  {
    CQimbaLoadString first(u"hello");
    CQimbaLoadString second(first);
    CQimbaLoadString third;
    third = first;
    // The plain, copy and default constructors register one handle each; the assignment to third
    // adds none, so the sum is 3 and not 4.
    EXPECT_EQ(nBefore + 3, Language()->GetLoadStringCount());
    EXPECT_EQ(std::u16string(u"hello"), third.GetTextResID());
    EXPECT_TRUE(third.IsDirty());
  }
  EXPECT_EQ(nBefore, Language()->GetLoadStringCount());
}

TEST_F(HandleTest, NewIdIsLookedUpAndTheSameIdIsNot) {
  ASSERT_TRUE(QimbAChangeLanguage(LangPath(u"en.lang").c_str(), FALSE));
  CQimbaLoadString text(u"hello");
  EXPECT_EQ(std::u16string(u"Hello"), text.GetString());
  text.SetTextResID(u"hello");
  // Setting the ID it already has keeps the fetched text, so no new lookup is due.
  EXPECT_FALSE(text.IsDirty());
  // IDs compare exactly.
  text.SetTextResID(u"Hello");
  EXPECT_TRUE(text.IsDirty());
  EXPECT_EQ(std::u16string(), text.GetString());
  text.SetTextResID(7u);
  EXPECT_EQ(std::u16string(u"Seven"), text.GetString());
  text.SetTextResID(u"");
  EXPECT_EQ(std::u16string(), text.GetString());
}

TEST_F(HandleTest, StringHandleMisuseIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  CQimbaLoadString text((const WCHAR*)NULL);
  CQimbaLoadString empty(u"");
  text.SetTextResID((const WCHAR*)NULL);
  CQimbaLoadString& same = text;
  text = same;
  EXPECT_FALSE(Language()->SetLanguage(NULL, FALSE));
  // Null and empty ID in the constructors, null in SetTextResID, the self-assignment and the null
  // language path: 5.
  EXPECT_EQ(5, breaks.Count());
  EXPECT_EQ(std::u16string(), text.GetString());
}
