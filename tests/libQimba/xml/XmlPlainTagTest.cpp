// Start and end tags of the common forms are read in one pass from masks of
// the whole text; every other form goes to the general tag reader. Both must
// give the same tree and the same error codes: unusual forms close to the
// common ones, tags cut at every place, and names and values at every place
// around the 64-unit windows of the masks.
#include <algorithm>
#include <string>
#include <vector>

#include "QimbaXmlString.h"
#include "QimbaXmlUnitMasks.h"
#include "XmlTestFixture.h"

namespace {

// "tag[name=value|...](children)" of an element and its subtree.
std::string Dump(CQimbaXmlElem* pElem) {
  std::string text = qtest::U8(std::u16string(pElem->GetTagName())) + "[";
  for (CQimbaXmlAttr* p = pElem->GetFirstAttr(); p; p = pElem->GetNextAttr(p)) {
    text += qtest::U8(std::u16string(p->GetName())) + "=" + qtest::U8(std::u16string(p->GetValue())) + "|";
  }
  text += "]";
  if (pElem->GetChildCount() > 0) {
    text += "(";
    for (CQimbaXmlElem* p = pElem->GetFirstChild(); p; p = pElem->GetNextChild(p)) text += Dump(p);
    text += ")";
  }
  return text;
}

// The masks hold, for 64 units from any place, what a test of one unit at a
// time tells, with every unit from the end of the text on set; high units
// whose low byte is ">" or a quote must not pass for them. So do the masks
// made while copying a text (of the copy, which holds the same units), and
// those of a text cut shorter afterwards. Every builder the machine can run
// is checked, not only the one it picks.
TEST(XmlUnitMasks, MatchTheUnitByUnitTestsFromEveryPlace) {
  const CQimbaXmlUnitMasks::Builder kBuilders[] = {
      CQimbaXmlUnitMasks::BUILDER_FAST, CQimbaXmlUnitMasks::BUILDER_AVX2, CQimbaXmlUnitMasks::BUILDER_SSE2,
      CQimbaXmlUnitMasks::BUILDER_UNITS};
  const WCHAR kUnits[] = {u'a', u'>', u'"', u'\'', u'=', u' ', u'0', u'<', 0xFF3E, 0x3E00, 0xFF22, 0x8000, 0xFFFF, u'?'};
  auto Check = [](const CQimbaXmlUnitMasks& masks, const WCHAR* pText, size_t nLength) {
    for (size_t nAt = 0; nAt <= nLength; ++nAt) {
      unsigned long long nLow = 0;
      unsigned long long nQuote = 0;
      for (size_t k = 0; k < 64; ++k) {
        const bool bPast = nAt + k >= nLength;
        const WCHAR c = bPast ? 0 : pText[nAt + k];
        if (bPast || c <= u'>') nLow |= 1ull << k;
        if (bPast || c == u'"' || c == u'>') nQuote |= 1ull << k;
      }
      ASSERT_EQ(nLow, masks.LowFrom(pText + nAt)) << nLength << " " << nAt;
      ASSERT_EQ(nQuote, masks.QuoteFrom(pText + nAt)) << nLength << " " << nAt;
    }
  };
  for (CQimbaXmlUnitMasks::Builder eBuilder : kBuilders) {
    SCOPED_TRACE(eBuilder);
    if (!CQimbaXmlUnitMasks::HasBuilder(eBuilder)) {
      CQimbaXmlUnitMasks masks;
      const WCHAR kText[] = u"a>b";
      EXPECT_FALSE(masks.Build(kText, 3, eBuilder));
      EXPECT_FALSE(masks.IsBuiltFor(kText, 3));
      continue;
    }
    unsigned nState = 12345;
    for (size_t nLength = 0; nLength <= 200; ++nLength) {
      std::vector<WCHAR> text(nLength + 1, 0);
      for (size_t i = 0; i < nLength; ++i) {
        nState = nState * 1103515245u + 12345u;
        text[i] = kUnits[(nState >> 16) % (sizeof(kUnits) / sizeof(kUnits[0]))];
      }
      CQimbaXmlUnitMasks masks;
      ASSERT_TRUE(masks.Build(text.data(), nLength, eBuilder));
      ASSERT_TRUE(masks.IsBuiltFor(text.data(), nLength));
      Check(masks, text.data(), nLength);

      std::vector<WCHAR> copy(nLength + 1, u'x');
      ASSERT_TRUE(masks.BuildCopy(copy.data(), text.data(), nLength, eBuilder));
      EXPECT_TRUE(std::equal(text.begin(), text.begin() + nLength, copy.begin())) << nLength;
      EXPECT_EQ(u'x', copy[nLength]);  // nothing written past the units copied
      ASSERT_TRUE(masks.IsBuiltFor(copy.data(), nLength));
      Check(masks, copy.data(), nLength);

      const size_t nCut = nLength - nLength / 3 - (nLength % 7 == 0 ? nLength / 2 : 0);
      masks.CutAt(nCut);
      ASSERT_TRUE(masks.IsBuiltFor(copy.data(), nCut));
      Check(masks, copy.data(), nCut);
    }
  }
}

// The unit loop runs everywhere; SSE2 wherever the build has it (every
// x86-64 one), so a machine with AVX2 still checks the narrower builder.
TEST(XmlUnitMasks, TheNarrowBuildersRunWhereTheyWereBuilt) {
  EXPECT_TRUE(CQimbaXmlUnitMasks::HasBuilder(CQimbaXmlUnitMasks::BUILDER_FAST));
  EXPECT_TRUE(CQimbaXmlUnitMasks::HasBuilder(CQimbaXmlUnitMasks::BUILDER_UNITS));
#if defined(__SSE2__)
  EXPECT_TRUE(CQimbaXmlUnitMasks::HasBuilder(CQimbaXmlUnitMasks::BUILDER_SSE2));
#endif
}

// Long texts are measured 32 units at a time from a 64-byte boundary: every
// start within such a group and every length around the group size.
TEST(XmlString, LongLengthsMatchWcslenFromEveryStart) {
  std::vector<WCHAR> buffer(32 + 300 + 1);
  for (size_t nOffset = 0; nOffset < 32; ++nOffset) {
    for (size_t nLength = 0; nLength <= 300; ++nLength) {
      std::fill(buffer.begin(), buffer.end(), static_cast<WCHAR>(0x8000));
      buffer[nOffset + nLength] = 0;
      EXPECT_EQ(nLength, MvXmlStringLength(buffer.data() + nOffset)) << nOffset << " " << nLength;
    }
  }
}

struct LoadCase {
  const char16_t* pText;
  const char* pTree;
};

TEST_F(XmlTest, FormsBesideThePlainOnesLoadAsTheGeneralReaderReadsThem) {
  const LoadCase kCases[] = {
      {u"<e a='1'b=\"2\"/>", "e[a=1|b=2|]"},
      {u"<e x\"y='1'/>", "e[x\"y=1|]"},
      {u"<h1 xml:lang=\"de\" data-x=\"y\" n2=\"3\"/>", "h1[xml:lang=de|data-x=y|n2=3|]"},
      {u"<a\u0001b c='1'/>", "a\u0001b[c=1|]"},
      {u"<e a=\"&amp;\" b='x&' c=\"&\"/>", "e[a=&amp;|b=x&|c=&|]"},
      {u"<e a=\"it's\" b='say \"hi\"' c=\"<b\"/>", "e[a=it's|b=say \"hi\"|c=<b|]"},
      {u"<e\r\n\ta=\"1\"\r\n/>", "e[a=1|]"},
      {u"<e />", "e[]"},
      {u"<e a=\"1\" ></E >", "e[a=1|]"},
      {u"<a/ x='1'></a/ >", "a/[x=1|]"},
      {u"<r><a/b/><c/d x=\"/\"></c/d></r>", "r[](a/b[]c/d[x=/|])"},
      {u"<r a=\"\"><s b=''></s></r>", "r[a=|](s[b=|])"},
      {u"<\u00C4 \u00E4=\"1\" \u212A='2'></\u00E4>", "\u00C4[\u00E4=1|\u212A=2|]"},
  };
  for (const LoadCase& c : kCases) {
    ASSERT_TRUE(m_doc.LoadXmlStr(c.pText)) << U8(c.pText);
    EXPECT_EQ(c.pTree, Dump(m_doc.GetRootElem())) << U8(c.pText);
    m_doc.Clean();
  }
}

struct FailCase {
  const char16_t* pText;
  const char* pCode;  // the first code logged
};

TEST_F(XmlTest, FormsBesideThePlainOnesFailWithTheirCodes) {
  const FailCase kCases[] = {
      {u"<r><e a=\"1</r>", "HandleXmlTagContent, () syntax error 028"},
      {u"<e a='1\"/>", "HandleXmlTagContent, () syntax error 028"},
      {u"<r><e a=\"1\" / ></r>", "ParseXmlTag, () syntax error 015"},
      {u"<a/ x='1'></a/>", "ParseXmlTag, () syntax error 026"},
      {u"<e a=\"1\"b/>", "ParseXmlTag, () syntax error 021"},
      {u"<e a=1/>", "ParseXmlTag, () syntax error 021"},
      {u"<e a= />", "HandleXmlTagContent, () syntax error 027"},
      {u"<e a/>", "ParseXmlTag, () syntax error 021"},
      {u"<e =\"1\"/>", "ParseXmlTag, () syntax error 021"},
      {u"<e a=\"1\" A='2'/>", "HandleXmlTagContent, () syntax error 029"},
      {u"<e=x/>", "ParseXmlTag, () syntax error 020"},
      {u"<e=x></e>", "ParseXmlTag, () syntax error 014"},
      {u"<r><e></r>", "ParseXmlTag, () syntax error 025"},
      {u"<r/></r>", "ParseXmlTag, () syntax error 024"},
      {u"<r/><s a=\"1\"/>", "ParseXmlTag, () syntax error 022"},
      {u"<r></r><s a=\"1\"></s>", "ParseXmlTag, () syntax error 016"},
      {u"<e a=\"1\">", "ParseXmlTag, () syntax error 018"},
      {u"<e a=\"1\"", "ParseXmlTag, () syntax error 012"},
      {u"<r><e a=\"1\"/>x</r>", "ParseXml, () syntax error 010"},
  };
  for (const FailCase& c : kCases) {
    m_log.Clear();
    EXPECT_FALSE(m_doc.LoadXmlStr(c.pText)) << U8(c.pText);
    std::vector<std::string> messages = m_log.NewMessages();
    ASSERT_FALSE(messages.empty()) << U8(c.pText);
    EXPECT_NE(std::string::npos, messages[0].find(c.pCode)) << U8(c.pText) << ": " << messages[0];
    m_doc.Clean();
  }
}

// A plain tag cut after every unit, inside a root that stays open or closed.
TEST_F(XmlTest, PlainTagCutAtEveryPlaceFailsWithItsCode) {
  const std::u16string tag = u"<e a=\"1\" b='2'/>";
  // The code logged first for each length of the cut tag, 1 to 15.
  const char* kCodes[] = {"018", "018", "015", "015", "015", "028", "028", "015",
                          "015", "015", "015", "028", "028", "015", "015"};
  ASSERT_EQ(tag.size() - 1, sizeof(kCodes) / sizeof(kCodes[0]));
  for (size_t n = 1; n < tag.size(); ++n) {
    const std::u16string text = u"<r>" + tag.substr(0, n) + u"</r>";
    m_log.Clear();
    EXPECT_FALSE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
    std::vector<std::string> messages = m_log.NewMessages();
    ASSERT_FALSE(messages.empty()) << U8(text.c_str());
    EXPECT_NE(std::string::npos, messages[0].find(std::string("syntax error ") + kCodes[n - 1]))
        << U8(text.c_str()) << ": " << messages[0];
    m_doc.Clean();
  }
}

// Names and values of every length around a window, starting at every place
// in a word of the masks, in both quotes; long values reach into the next
// window and beyond.
TEST_F(XmlTest, NamesAndValuesAroundTheMaskWindowsLoadWhole) {
  const size_t kLengths[] = {1, 2, 31, 62, 63, 64, 65, 130};
  for (size_t nPad = 0; nPad < 64; ++nPad) {
    for (size_t nName : kLengths) {
      for (size_t nValue : kLengths) {
        const char16_t quote = 0 == (nPad + nName) % 2 ? u'"' : u'\'';
        const std::u16string name(nName, u'n');
        const std::u16string value(nValue - 1, u'v');
        const std::u16string text = std::u16string(nPad, u' ') + u"<t" + name + u" " + name + u"=" + quote +
                                    value + quote + u" z=\"1\"><c " + name + u"='" + value + u"'/></t" +
                                    name + u">";
        ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
        CQimbaXmlElem* pRoot = m_doc.GetRootElem();
        EXPECT_EQ(u"t" + name, std::u16string(pRoot->GetTagName()));
        EXPECT_EQ(value, std::u16string(pRoot->GetAttr(name.c_str()))) << nPad << " " << nName << " " << nValue;
        EXPECT_EQ(std::u16string(u"1"), std::u16string(pRoot->GetAttr(u"z")));
        ASSERT_EQ(1, pRoot->GetChildCount());
        EXPECT_EQ(value, std::u16string(pRoot->GetFirstChild()->GetAttr(name.c_str())));
        m_doc.Clean();
      }
    }
  }
}

// A text that ends inside a tag near the end of a mask word: nothing is
// read past the terminator (the address checker sees every read), and the
// code is the one for a tag without its ">" (or for too short a rest).
TEST_F(XmlTest, TagCutAtTheEndOfTheTextNearAWordEnd) {
  const FailCase kTails[] = {
      {u"<e", "ParseXml, () syntax error 001"},
      {u"<e a", "ParseXmlTag, () syntax error 012"},
      {u"<e a=", "ParseXmlTag, () syntax error 012"},
      {u"<e a=\"", "ParseXmlTag, () syntax error 012"},
      {u"<e a=\"1", "ParseXmlTag, () syntax error 012"},
      {u"<e a=\"1\"", "ParseXmlTag, () syntax error 012"},
      {u"<e a=\"1\"/", "ParseXmlTag, () syntax error 012"},
      {u"</r x", "ParseXmlTag, () syntax error 012"},
  };
  // The tails end on every place of the word ending at unit 64, and early.
  for (size_t nPad : {0, 1, 2, 3, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64}) {
    for (const FailCase& c : kTails) {
      const std::u16string text = u"<r>" + std::u16string(nPad, u' ') + c.pText;
      m_log.Clear();
      EXPECT_FALSE(m_doc.LoadXmlStr(text.c_str())) << U8(text.c_str());
      std::vector<std::string> messages = m_log.NewMessages();
      ASSERT_FALSE(messages.empty()) << U8(text.c_str());
      EXPECT_NE(std::string::npos, messages[0].find(c.pCode)) << U8(text.c_str()) << ": " << messages[0];
      m_doc.Clean();
    }
  }
}

}  // namespace
