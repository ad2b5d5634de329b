// Bad input ends in a clean failure: never a crash, a hang or a read past the
// text (the sanitizer build watches every case).
#include <string>

#include "XmlTestFixture.h"

namespace {

// One short document with a declaration, comments, both quote styles, nesting, text, empty
// elements and CR LF line ends, so the cuts and changes below fall inside many kinds of construct.
const char16_t kRich[] =
    u"<?xml version=\"1.0\"?>\r\n<!-- dialog -->\r\n<dlg a=\"1\" b='2'>\r\n\t<x y=\"z\">text<q/></x>"
    u"\r\n\t<!--c--><e/>\r\n</dlg>\r\n";

TEST_F(XmlTest, EveryPrefixAndTruncationParsesOrFailsCleanly) {
  std::u16string rich(kRich);
  // The empty text is not tried; the last pass, n == rich.size(), loads the whole document.
  for (size_t n = 1; n <= rich.size(); ++n) {
    CQimbaXmlDoc doc;
    std::u16string prefix = rich.substr(0, n);
    BOOL bLoaded = doc.LoadXmlStr(prefix.c_str(), TRUE);
    // The result and the document's own state must agree, whichever way the load ends.
    EXPECT_EQ(bLoaded, doc.IsLoaded());
    if (bLoaded) {
      // Saving walks the tree built from a cut text. The caller owns the array it gets and frees
      // it with delete[], which does nothing for NULL.
      WCHAR* pText = NULL;
      doc.SaveToString(&pText);
      delete[] pText;
    }
  }
}

TEST_F(XmlTest, EverySingleCharacterChangeParsesOrFailsCleanly) {
  std::u16string rich(kRich);
  const char16_t replacements[] = {u'<', u'>', u'/', u'"', u'\'', u'=', u'!', u'?', u'-', u' ', u'x'};
  for (size_t i = 0; i < rich.size(); ++i) {
    for (char16_t c : replacements) {
      std::u16string text = rich;
      text[i] = c;
      CQimbaXmlDoc doc;
      if (doc.LoadXmlStr(text.c_str(), TRUE)) {
        WCHAR* pText = NULL;
        // A loaded document may still refuse to save, for example when a comment comes first, or
        // save as empty text. Where there is text, it has to load again.
        if (doc.SaveToString(&pText) && pText[0] != 0) {
          CQimbaXmlDoc again;
          EXPECT_TRUE(again.LoadXmlStr(pText, TRUE)) << qtest::U8(text);
        }
        delete[] pText;
      }
    }
  }
}

TEST_F(XmlTest, UnterminatedConstructsFail) {
  // The last two cases have a fault besides the surrogates: <a> is never closed, and an x follows
  // the end tag of the root. Unpaired surrogates alone do load, as the next test shows.
  const char16_t* const pCases[] = {
      u"<a><!-- comment without end",
      u"<a b=\"value without end",
      u"<a b='x\"/>",
      u"<a><?xml never closed",
      u"<a",
      u"<a/><",
      u"<<<<<<<<",
      u">>>>",
      u"<a>\xD800",
      u"<a v='\xDC00\xD800'></a>x",
  };
  for (const char16_t* pText : pCases) {
    CQimbaXmlDoc doc;
    EXPECT_FALSE(doc.LoadXmlStr(pText)) << qtest::U8(pText);
  }
}

TEST_F(XmlTest, UnpairedSurrogatesAreKeptAsCodeUnits) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a v='\xD800x\xDC00'/>"));
  EXPECT_EQ(u"\xD800x\xDC00", std::u16string(m_doc.GetRootElem()->GetAttr(u"v")));
}

TEST_F(XmlTest, HugeNestingFailsAtTheLimit) {
  std::u16string text;
  // None of the tags is closed, so the load could fail for that alone; the log line below tells
  // which check stopped it.
  for (int i = 0; i < 100000; ++i) text += u"<e>";
  EXPECT_FALSE(m_doc.LoadXmlStr(text.c_str()));
  EXPECT_TRUE(m_log.Contains("syntax error 017"));
}

TEST_F(XmlTest, ManyAttributesAndSiblingsLoad) {
  std::u16string text = u"<r>";
  for (int i = 0; i < 2000; ++i) {
    text += u"<e";
    // Gives a0='v' to a7='v', eight different names; the digit sum works only while k stays below
    // 10.
    for (int k = 0; k < 8; ++k) text += u" a" + std::u16string(1, u'0' + k) + u"='v'";
    text += u"/>";
  }
  text += u"</r>";
  ASSERT_TRUE(m_doc.LoadXmlStr(text.c_str()));
  EXPECT_EQ(2000, m_doc.GetRootElem()->GetChildCount());
  EXPECT_EQ(8, m_doc.GetRootElem()->GetLastChild()->GetAttrCount());
}

TEST_F(XmlTest, FileWithATruncatedLastCodeUnitIsRefused) {
  // The file holds the mark and 11 code units, 24 bytes, and 23 after the cut.
  std::string bytes = qtest::Utf16Bytes(u"<a v='\xD83D\xDE00'/>");
  bytes.pop_back();  // odd byte count, cut inside the last code unit
  qtest::WriteHostFile(m_dir.Host("cut.xml"), bytes);
  std::u16string path = qtest::U16(m_dir.Host("cut.xml"));
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("is odd number, not a UNICODE file"));
}

TEST_F(XmlTest, FileCutInsideASurrogatePairFailsOrLoadsCleanly) {
  std::u16string text = u"<a v='\xD83D\xDE00'/>";
  // The text has 11 code units and n stops at 10, so the closing > is missing each time. At n = 7
  // the cut falls between \xD83D and \xDE00.
  for (size_t n = 1; n < text.size(); ++n) {
    qtest::WriteHostFile(m_dir.Host("cut.xml"), qtest::Utf16Bytes(text.substr(0, n)));
    std::u16string path = qtest::U16(m_dir.Host("cut.xml"));
    CQimbaXmlDoc doc;
    EXPECT_FALSE(doc.LoadXmlFile(path.c_str()));
  }
}

TEST_F(XmlTest, EmbeddedTerminatorEndsTheText) {
  std::u16string text = u"<a/>";
  // Appended on its own, because += with a literal stops at the first zero and would drop whatever
  // follows it.
  text += u'\0';
  text += u"<b/>";
  qtest::WriteHostFile(m_dir.Host("nul.xml"), qtest::Utf16Bytes(text));
  std::u16string path = qtest::U16(m_dir.Host("nul.xml"));
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_EQ("a", U8(m_doc.GetRootElem()->GetTagName()));
}

}  // namespace
