// Parsing documents from strings: the tree that results and every syntax error.
#include <string>
#include <vector>

#include "XmlTestFixture.h"

namespace {

// Loads documents from strings with LoadXmlStr and checks them in two ways: through the tree links
// (children, parent, attributes) and through the flat item list that GetNextItem walks in document
// order. Failures are checked by the codes in m_log. An error inside a tag is logged first by the
// function that found it and then by ParseXml as 009, while an error outside a tag is logged by
// ParseXml alone. A failed load leaves the document empty, but a successful one must be followed
// by Clean before the next.
TEST_F(XmlTest, LoadsAttributesInBothQuotesAndAnEmptyChild) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a b=\"1\" c='say \"hi\"'><d/></a>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  ASSERT_NE(nullptr, pRoot);
  EXPECT_EQ("a", U8(pRoot->GetTagName()));
  EXPECT_EQ(0, pRoot->GetLevel());
  EXPECT_EQ(2, pRoot->GetAttrCount());
  EXPECT_EQ("1", U8(pRoot->GetAttr(u"b")));
  // Attribute names are looked up without regard to letter case: the text has c.
  EXPECT_EQ("say \"hi\"", U8(pRoot->GetAttr(u"C")));
  ASSERT_EQ(1, pRoot->GetChildCount());
  CQimbaXmlElem* pChild = pRoot->GetFirstChild();
  EXPECT_EQ("d", U8(pChild->GetTagName()));
  EXPECT_EQ(1, pChild->GetLevel());
  EXPECT_EQ(pRoot, pChild->GetParent());
  EXPECT_EQ(0, pChild->GetAttrCount());
}

TEST_F(XmlTest, KeepsAttributeOrderAndAcceptsBlanksAroundEquals) {
  // Covers a tab before a name, blanks around the equals sign, a line break between attributes,
  // and x following the closing quote of y with no blank at all.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<r\tz = '3'\r\n y=\"2\"x=\"1\" >\n</r>"));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  std::vector<std::string> names;
  for (CQimbaXmlAttr* p = pRoot->GetFirstAttr(); p; p = pRoot->GetNextAttr(p)) {
    names.push_back(U8(p->pName) + "=" + U8(p->pValue));
  }
  EXPECT_EQ((std::vector<std::string>{"z=3", "y=2", "x=1"}), names);
}

TEST_F(XmlTest, ClosingTagsMatchWithoutLetterCase) {
  EXPECT_TRUE(m_doc.LoadXmlStr(u"<A><B></b></a>"));
  m_doc.Clean();
  // The end tag is compared with the innermost open element. That is b when </a> arrives, hence
  // 025.
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<a><b></a></b>"));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::ParseXmlTag, () syntax error 025"));
}

TEST_F(XmlTest, TextRightAfterAStartTagIsSkippedElsewhereRefused) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a>some text<b/></a>"));
  EXPECT_EQ(1, m_doc.GetRootElem()->GetChildCount());
  m_doc.Clean();
  // The same text as above, but after a child element, where it is an error and not skipped.
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<a><b/>some text</a>"));
  EXPECT_TRUE(m_log.Contains(
      "CQimbaXmlDoc::ParseXml, () syntax error 010,attention:<a><x></x>err</a> is not supported"));
}

// Gives nDepth start tags followed by as many end tags: Nested(2) is <e><e></e></e>.
std::u16string Nested(int nDepth) {
  std::u16string text;
  for (int i = 0; i < nDepth; ++i) text += u"<e>";
  for (int i = 0; i < nDepth; ++i) text += u"</e>";
  return text;
}

TEST_F(XmlTest, NestsThirtyTwoLevelsNotThirtyThree) {
  ASSERT_TRUE(m_doc.LoadXmlStr(Nested(32).c_str()));
  CQimbaXmlElem* p = m_doc.GetRootElem();
  while (p->GetFirstChild()) p = p->GetFirstChild();
  // Levels count from 0 at the root, so the innermost of 32 elements is at level 31.
  EXPECT_EQ(31, p->GetLevel());
  m_doc.Clean();
  EXPECT_FALSE(m_doc.LoadXmlStr(Nested(33).c_str()));
  EXPECT_TRUE(m_log.Contains("syntax error 017"));
}

TEST_F(XmlTest, CommentsBecomeItemsOnlyWhenKept) {
  const char16_t* pText = u"<?xml version=\"1.0\"?><!-- top --><a><!--in--><b/></a>";
  ASSERT_TRUE(m_doc.LoadXmlStr(pText, FALSE));
  std::vector<int> types;
  for (CQimbaXmlElem* p = m_doc.GetFirstItem(); p; p = m_doc.GetNextItem(p)) types.push_back(p->GetType());
  // The declaration is kept even when comments are not. The list is flat: a and its child b both
  // appear at the same rank.
  EXPECT_EQ((std::vector<int>{XML_ELEM_DECLARATION, XML_ELEM_NORMAL, XML_ELEM_NORMAL}), types);

  m_doc.Clean();
  ASSERT_TRUE(m_doc.LoadXmlStr(pText, TRUE));
  types.clear();
  std::vector<std::string> texts;
  for (CQimbaXmlElem* p = m_doc.GetFirstItem(); p; p = m_doc.GetNextItem(p)) {
    // GetTextEnd points at the last character of the text and not past it, so one is added to form
    // the range.
    types.push_back(p->GetType());
    if (p->GetText()) texts.push_back(qtest::U8(std::u16string(p->GetText(), p->GetTextEnd() + 1)));
  }
  EXPECT_EQ((std::vector<int>{XML_ELEM_DECLARATION, XML_ELEM_COMMENT, XML_ELEM_NORMAL,
                              XML_ELEM_COMMENT, XML_ELEM_NORMAL}),
            types);
  // The texts include their opening and closing marks. a and b add nothing here, because GetText
  // is null for elements.
  EXPECT_EQ((std::vector<std::string>{"<?xml version=\"1.0\"?>", "<!-- top -->", "<!--in-->"}), texts);
  // Comments are never children.
  EXPECT_EQ(1, m_doc.GetRootElem()->GetChildCount());
}

TEST_F(XmlTest, OnlyCommentsAndDeclarationsLoadWithoutRoot) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<?xml a?>\r\n<!-- x -->\r\n\t", TRUE));
  // Success does not imply a root, so callers must test GetRootElem for null.
  EXPECT_EQ(nullptr, m_doc.GetRootElem());
  EXPECT_NE(nullptr, m_doc.GetFirstItem());
}

TEST_F(XmlTest, LoadingTwiceNeedsClean) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a/>"));
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<b/>"));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlStr fail, please call Clean first"));
  // The refused load leaves the first tree untouched.
  EXPECT_EQ("a", U8(m_doc.GetRootElem()->GetTagName()));
  m_doc.Clean();
  EXPECT_FALSE(m_doc.IsLoaded());
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<b/>"));
  EXPECT_EQ("b", U8(m_doc.GetRootElem()->GetTagName()));
}

struct SyntaxCase {
  const char16_t* pText;
  const char* pReporter;
  // A string and not a number, because code 010 is followed by an explanation that belongs to the
  // expected message.
  const char* pCode;
  bool bInTag;  // a tag failed, so ParseXml adds "009"
};

class XmlSyntaxTest : public XmlTest, public ::testing::WithParamInterface<SyntaxCase> {};

TEST_P(XmlSyntaxTest, FailsWithItsCode) {
  const SyntaxCase& c = GetParam();
  EXPECT_FALSE(m_doc.LoadXmlStr(c.pText));
  EXPECT_FALSE(m_doc.IsLoaded());
  EXPECT_EQ(nullptr, m_doc.GetFirstItem());
  std::string expected = std::string("CQimbaXmlDoc::") + c.pReporter + ", () syntax error " + c.pCode;
  // The line break pins the end of the message, so a row cannot pass on a bare code when more text
  // follows it.
  EXPECT_TRUE(m_log.Contains(expected + "\r\n")) << m_log.Text();
  EXPECT_EQ(c.bInTag, m_log.Contains("CQimbaXmlDoc::ParseXml, () syntax error 009")) << m_log.Text();
  // Exactly two messages for an error in a tag and one otherwise, so no other function may report
  // the same error again.
  EXPECT_EQ(c.bInTag ? 2 : 1, m_log.Count("syntax error")) << m_log.Text();
}

// Many mistakes have one code in a start tag and another in a self-closing tag: a missing name is
// 013 or 019, an equals sign in the name 014 or 020, an attribute without value 015 or 021, a
// second root 016 or 022. Code 017 needs 33 nested levels and is tested on its own.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, XmlSyntaxTest,
    ::testing::Values(
        SyntaxCase{u"<a>", "ParseXml", "001", false},
        SyntaxCase{u"<a/><!-->", "ParseXml", "002", false},
        SyntaxCase{u"<!DOCTYPE a><a/>", "ParseXml", "003", false},
        SyntaxCase{u"<!-- never closed <a/>", "ParseXml", "004", false},
        SyntaxCase{u"<a/><?xml>", "ParseXml", "006", false},
        SyntaxCase{u"<?php echo ?><a/>", "ParseXml", "007", false},
        SyntaxCase{u"<?xml version='1.0' <a/>", "ParseXml", "008", false},
        SyntaxCase{u"<a/>x", "ParseXml", "010,attention:<a><x></x>err</a> is not supported", false},
        SyntaxCase{u"<a><b></b>", "ParseXml", "011", false},
        SyntaxCase{u"<a><bcd ef", "ParseXmlTag", "012", true},
        SyntaxCase{u"<a>< x=''></a>", "ParseXmlTag", "013", true},
        SyntaxCase{u"<a=b></a=b>", "ParseXmlTag", "014", true},
        SyntaxCase{u"<a b></a>", "ParseXmlTag", "015", true},
        SyntaxCase{u"<a></a><b></b>", "ParseXmlTag", "016", true},
        SyntaxCase{u"<abc>text", "ParseXmlTag", "018", true},
        SyntaxCase{u"<a>< /></a>", "ParseXmlTag", "019", true},
        SyntaxCase{u"<a=b/>", "ParseXmlTag", "020", true},
        SyntaxCase{u"<a b/>", "ParseXmlTag", "021", true},
        SyntaxCase{u"<a/><b/>", "ParseXmlTag", "022", true},
        SyntaxCase{u"<a></ ></a>", "ParseXmlTag", "023", true},
        SyntaxCase{u"</a>", "ParseXmlTag", "024", true},
        SyntaxCase{u"<a></b>", "ParseXmlTag", "025", true},
        SyntaxCase{u"<a></b/></a>", "ParseXmlTag", "026", true},
        SyntaxCase{u"<a b=></a>", "HandleXmlTagContent", "027", true},
        SyntaxCase{u"<a b=\"1></a>", "HandleXmlTagContent", "028", true},
        SyntaxCase{u"<a x='1' X='2'/>", "HandleXmlTagContent", "029", true}));

// Attribute failures without a code of their own are reported by the tag.
TEST_F(XmlTest, AttributeFailuresWithoutCodeReportTheTagCode) {
  // In turn: an attribute without a value before another one, a value without a name, a value
  // without quotes, and an equals sign followed only by a blank.
  const char16_t* const pCases[] = {u"<a b c='1'></a>", u"<a ='1'></a>", u"<a b=x></a>",
                                    u"<a b = ></a>"};
  for (const char16_t* pText : pCases) {
    // Without this, a code logged by an earlier pass could satisfy a later one. Clean is not
    // needed, since each load fails.
    m_log.Clear();
    EXPECT_FALSE(m_doc.LoadXmlStr(pText)) << U8(pText);
    std::string log = m_log.Text();
    // Either code is accepted; the test does not fix which text gives which.
    bool bTagCode = log.find("syntax error 015") != std::string::npos ||
                    log.find("syntax error 027") != std::string::npos;
    EXPECT_TRUE(bTagCode) << U8(pText) << "\n" << log;
  }
}

TEST_F(XmlTest, ThirtyThreeLevelsReportTheTagThenTheParse) {
  EXPECT_FALSE(m_doc.LoadXmlStr(Nested(33).c_str()));
  std::string log = m_log.Text();
  size_t n017 = log.find("CQimbaXmlDoc::ParseXmlTag, () syntax error 017");
  size_t n009 = log.find("CQimbaXmlDoc::ParseXml, () syntax error 009");
  ASSERT_NE(std::string::npos, n017);
  // Needed before the comparison: npos is the largest size_t, so a missing 009 would otherwise
  // pass as coming later.
  ASSERT_NE(std::string::npos, n009);
  EXPECT_LT(n017, n009);
}

TEST_F(XmlTest, NullOrEmptyStringIsAProgrammingError) {
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(m_doc.LoadXmlStr(nullptr));
  EXPECT_FALSE(m_doc.LoadXmlStr(u""));
  // One break for the null pointer and one for the empty string.
  EXPECT_EQ(2, breaks.Count());
  EXPECT_FALSE(m_doc.IsLoaded());
}

TEST_F(XmlTest, WhitespaceOnlyLoadsEmpty) {
  // Unlike the empty string, blanks alone are a valid document, one without items.
  ASSERT_TRUE(m_doc.LoadXmlStr(u" \r\n\t "));
  EXPECT_EQ(nullptr, m_doc.GetRootElem());
  EXPECT_EQ(nullptr, m_doc.GetFirstItem());
}

}  // namespace
