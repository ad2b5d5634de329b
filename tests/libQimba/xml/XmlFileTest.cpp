// Documents read from files: the byte-order mark, the messages of bad files,
// and "#include_xml" lines.
#include <filesystem>
#include <string>

#include "XmlTestFixture.h"

namespace {

// Writes documents into the host directory m_dir, loads them with LoadXmlFile and checks either
// the resulting tree or the messages gathered in m_log. A file passes the checks on length and
// byte-order mark, then has its include lines replaced by the named files, and is then parsed; the
// tests follow a load through each of these stages and pin what a failure at each one logs.
// WriteXml takes document text, while WriteHostFile takes exact bytes for the cases where length
// or mark matters. A document that has loaded refuses another load until Clean is called.
TEST_F(XmlTest, LoadsAFileAndKeepsItsPath) {
  std::u16string path = WriteXml("doc.xml", u"<?xml version=\"1.0\"?>\r\n<a x=\"1\">\r\n\t<b/>\r\n</a>\r\n");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_EQ(qtest::U8(path), U8(m_doc.GetPath()));
  EXPECT_EQ("1", U8(m_doc.GetRootElem()->GetAttr(u"x")));
  EXPECT_EQ(1, m_doc.GetRootElem()->GetChildCount());
}

struct BadFileCase {
  const char* pName;
  // Built with an explicit length, because the bytes hold NULs that would end a plain C string
  // early.
  std::string bytes;
  const char* pMessage;  // follows "CQimbaXmlDoc::LoadXmlFile, " with the path spliced at %s
};

class XmlBadFileTest : public XmlTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(XmlBadFileTest, IsRefusedWithItsMessage) {
  const BadFileCase& c = GetParam();
  qtest::WriteHostFile(m_dir.Host(c.pName), c.bytes);
  std::u16string path = qtest::U16(m_dir.Host(c.pName));
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  // A refused file leaves the document empty, with no items from a partial parse.
  EXPECT_FALSE(m_doc.IsLoaded());
  EXPECT_EQ(nullptr, m_doc.GetFirstItem());
  std::string message = c.pMessage;
  // Each message must contain "%s": without it find gives npos and replace throws
  // std::out_of_range.
  message.replace(message.find("%s"), 2, m_dir.Host(c.pName));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlFile, " + message)) << m_log.Text();
}

// The rows also fix the order of the checks. three.xml is both short and odd but gets the length
// message, so the minimum of 4 is tested before oddness. utf8.xml has exactly 4 bytes, passes both
// length tests and is refused for lacking the mark. syntax.xml gets as far as the parser, so its
// message carries code 030.
INSTANTIATE_TEST_SUITE_P(
    ByteOrderMarkAndLength, XmlBadFileTest,
    ::testing::Values(
        BadFileCase{"bom_only.xml", std::string("\xFF\xFE", 2), "the length of %s is less than 4"},
        BadFileCase{"three.xml", std::string("\xFF\xFE<", 3), "the length of %s is less than 4"},
        BadFileCase{"odd.xml", std::string("\xFF\xFE<\0a", 5),
                    "the length of %s is odd number, not a UNICODE file"},
        BadFileCase{"big_endian.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10),
                    "%s is not a UNICODE file"},
        BadFileCase{"utf8.xml", std::string("<a/>", 4), "%s is not a UNICODE file"},
        BadFileCase{"syntax.xml", qtest::Utf16Bytes(u"<a><b></a>"), "(%s) syntax error 030"}));

TEST_F(XmlTest, MissingFileReportsTheRead) {
  // The file is never written, so the failure comes from the read itself and the message names the
  // full path.
  std::u16string path = qtest::U16(m_dir.Host("absent.xml"));
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlFile, QimbaReadFile " + m_dir.Host("absent.xml") +
                             " fail"));
}

TEST_F(XmlTest, SyntaxErrorInAFileNamesItThreeTimes) {
  std::u16string path = WriteXml("bad.xml", u"<a b=\"1></a>");
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  // The parentheses hold the path of the file being loaded; for documents loaded from strings they
  // are empty.
  std::string where = "(" + m_dir.Host("bad.xml") + ") syntax error ";
  // The unclosed quote is reported from the inside out: 028 by the attribute reader, 009 by the
  // parse loop, 030 by the file loader.
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::HandleXmlTagContent, " + where + "028"));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::ParseXml, " + where + "009"));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlFile, " + where + "030"));
  // The path is not kept after a failed load, although the messages logged during it could name
  // it.
  EXPECT_EQ(u"", std::u16string(m_doc.GetPath()));
}

TEST_F(XmlTest, LoadingAFileTwiceNeedsClean) {
  std::u16string path = WriteXml("doc.xml", u"<a/>");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  // Even the same path is refused while a document is loaded; there is no silent reload.
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlFile, can not load " + m_dir.Host("doc.xml") +
                             ", call clean first"));
}

TEST_F(XmlTest, NullPathIsACheckFailure) {
  qtest::BreakCatcher breaks;
  EXPECT_FALSE(m_doc.LoadXmlFile(nullptr));
  EXPECT_EQ(1, breaks.Count());
  EXPECT_TRUE(m_log.Contains("check(NULL != pFilePath)fail"));
}

TEST_F(XmlTest, TooLongPathIsRefused) {
  // The name alone has 300 characters, so the path is over that length wherever the directory
  // lies. The file does not exist, yet the message is about the length and not about a failed
  // read.
  std::u16string path = qtest::U16(m_dir.Host(std::string(300, 'x')));
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_FALSE(m_doc.IsLoaded());
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::LoadXmlFile, the path is too long"));
}

// ---- includes ----

TEST_F(XmlTest, IndentedIncludeLineIsReplacedByTheFile) {
  // An included file need not be a document of its own: this one has two elements side by side and
  // no common root.
  WriteXml("part.xml", u"<b/>\r\n<c/>");
  // Blanks and tabs may stand before the include word, between it and the quoted name, and after
  // the name up to the line break.
  std::u16string path = WriteXml("main.xml", u"<a>\r\n  \t#include_xml  \"part.xml\" \t\r\n<d/>\r\n</a>");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  // b and c come from part.xml and d from main.xml, in the order of the spliced text.
  ASSERT_EQ(3, pRoot->GetChildCount());
  EXPECT_EQ("b", U8(pRoot->GetFirstChild()->GetTagName()));
  EXPECT_EQ("c", U8(pRoot->GetFirstChild()->GetNextSibling()->GetTagName()));
  EXPECT_EQ("d", U8(pRoot->GetLastChild()->GetTagName()));
}

TEST_F(XmlTest, IncludesAtTheStartAndTheEndOfTheText) {
  WriteXml("head.xml", u"<?xml version=\"1.0\"?>");
  WriteXml("tail.xml", u"<z/>");
  std::u16string path =
      WriteXml("main.xml", u"#include_xml \"head.xml\"\n<a>\n#include_xml \"tail.xml\"\n</a>\n");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  // The declaration from head.xml is the first item, so the splice at the very first character is
  // parsed like text written there.
  EXPECT_EQ(XML_ELEM_DECLARATION, m_doc.GetFirstItem()->GetType());
  EXPECT_EQ("z", U8(m_doc.GetRootElem()->GetFirstChild()->GetTagName()));
}

TEST_F(XmlTest, IncludeLineWithoutLineBreakAtTheEnd) {
  WriteXml("root.xml", u"<r/>");
  // The end of the text closes an include line just as a line break does.
  std::u16string path = WriteXml("main.xml", u"<!-- lead -->\n#include_xml \"root.xml\"");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_EQ("r", U8(m_doc.GetRootElem()->GetTagName()));
}

TEST_F(XmlTest, IncludeInTheMiddleOfALineStaysText) {
  WriteXml("part.xml", u"<b/>");
  // Only blanks may precede the include word on its line. Here c does, so the line stays, and text
  // after a child element is error 010.
  std::u16string path = WriteXml("main.xml", u"<a>\n<c/> #include_xml \"part.xml\"\n</a>");
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("syntax error 010"));
}

TEST_F(XmlTest, IncludeLinesThatDoNotMatchStayText) {
  // Each is left alone, then skipped as text right after the start tag of a.
  const char16_t* const pCases[] = {
      u"<a>\n#include_xml part.xml\n<b/></a>",        // no quotes
      u"<a>\n#include_xml \"\"\n<b/></a>",            // empty name
      u"<a>\n#include_xml \"part.xml\" x\n<b/></a>",  // text after the name
      u"<a>\n#include_xml \"part.xml\"\r<b/></a>",    // CR without LF
  };
  // The file exists with an element p, so a wrongly expanded line would show p as the first child
  // instead of b.
  WriteXml("part.xml", u"<p/>");
  for (const char16_t* pText : pCases) {
    // Each pass loads successfully, so the next one would be refused without this.
    m_doc.Clean();
    std::u16string path = WriteXml("main.xml", pText);
    ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str())) << U8(pText) << m_log.Text();
    EXPECT_EQ("b", U8(m_doc.GetRootElem()->GetFirstChild()->GetTagName())) << U8(pText);
  }
}

TEST_F(XmlTest, IncludeResolvesAgainstTheIncludingFile) {
  std::filesystem::create_directories(m_dir.Host("sub/parts"));
  WriteXml("sub/parts/p.xml", u"<p/>");
  WriteXml("up.xml", u"<u/>");
  // Names are relative to the folder of main.xml: "parts/p.xml" becomes sub/parts/p.xml, and
  // "../up.xml" climbs out of sub to the file beside it.
  std::u16string path =
      WriteXml("sub/main.xml", u"<a>\n#include_xml \"parts/p.xml\"\n#include_xml \"../up.xml\"\n</a>");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str())) << m_log.Text();
  EXPECT_NE(nullptr, m_doc.GetRootElem()->FindChild(u"p"));
  EXPECT_NE(nullptr, m_doc.GetRootElem()->FindChild(u"u"));
}

TEST_F(XmlTest, MissingIncludeFailsTheLoad) {
  std::u16string path = WriteXml("main.xml", u"<a>\n#include_xml \"none.xml\"\n</a>");
  // An include that cannot be read fails the whole load; the line is not left behind as text.
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_FALSE(m_doc.IsLoaded());
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::ReadIncludeFile, QimbaReadFile " + m_dir.Host("none.xml") +
                             " fail"))
      << m_log.Text();
}

struct BadIncludeCase {
  std::string bytes;
  // Holds the whole message with its function name, since the spacing after the comma differs
  // between the two kinds.
  const char* pMessage;
};

class XmlBadIncludeTest : public XmlTest, public ::testing::WithParamInterface<BadIncludeCase> {};

TEST_P(XmlBadIncludeTest, FailsTheLoad) {
  qtest::WriteHostFile(m_dir.Host("inc.xml"), GetParam().bytes);
  std::u16string path = WriteXml("main.xml", u"<a>\n#include_xml \"inc.xml\"\n</a>");
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  std::string message = GetParam().pMessage;
  message.replace(message.find("%s"), 2, m_dir.Host("inc.xml"));
  EXPECT_TRUE(m_log.Contains(message)) << m_log.Text();
}

// An odd length gives message 1, with the mark (3 bytes) or without it (1 byte). The last row has
// 8 bytes, so it passes that test and gets message 2 for the missing mark.
INSTANTIATE_TEST_SUITE_P(
    OddOrUnmarked, XmlBadIncludeTest,
    ::testing::Values(
        BadIncludeCase{std::string("\xFF", 1), "CQimbaXmlDoc::ReadIncludeFile, %s is not a UNICODE file 1"},
        BadIncludeCase{std::string("\xFF\xFE<", 3),
                       "CQimbaXmlDoc::ReadIncludeFile, %s is not a UNICODE file 1"},
        BadIncludeCase{std::string("<\0b\0/\0>\0", 8),
                       "CQimbaXmlDoc::ReadIncludeFile,%s is not a UNICODE file 2"}));

TEST_F(XmlTest, IncludeOfOnlyAMarkRemovesTheLine) {
  // These two bytes are refused as a main file, which needs at least 4, but are accepted as an
  // include with empty text.
  qtest::WriteHostFile(m_dir.Host("mark.xml"), std::string("\xFF\xFE", 2));
  // The include line follows b on purpose: if it stayed in the text it would be error 010, so a
  // successful load shows that it was removed.
  std::u16string path = WriteXml("main.xml", u"<a><b/>\n#include_xml \"mark.xml\"\n</a>");
  EXPECT_TRUE(m_doc.LoadXmlFile(path.c_str())) << m_log.Text();
}

TEST_F(XmlTest, EmptyIncludeLeavesTheLineInTheText) {
  // With zero bytes there is not even a mark, and unlike the file holding only a mark, the line is
  // kept. It stands after b, where text is error 010.
  qtest::WriteHostFile(m_dir.Host("empty.xml"), std::string());
  std::u16string path = WriteXml("main.xml", u"<a><b/>\n#include_xml \"empty.xml\"\n</a>");
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("syntax error 010")) << m_log.Text();
}

TEST_F(XmlTest, IncludesDoNotNestSoASelfIncludeEnds) {
  // The spliced copy of the file still holds its include line, which is then
  // just text where no text may be.
  std::u16string path = WriteXml("self.xml", u"<!-- s -->\n#include_xml \"self.xml\"\n");
  // After one splice the text has the comment twice and then the include line, which lies outside
  // any element.
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("syntax error 010"));

  // Two files including each other: each is spliced once.
  m_doc.Clean();
  WriteXml("ping.xml", u"<ping/>\n#include_xml \"pong.xml\"\n");
  WriteXml("pong.xml", u"<pong/>\n#include_xml \"ping.xml\"\n");
  std::u16string main = WriteXml("main.xml", u"<a>\n#include_xml \"ping.xml\"\n</a>");
  // Only the line in main.xml is replaced. The line for pong.xml that came with ping.xml stays as
  // text after the ping element, so the load fails instead of going round.
  EXPECT_FALSE(m_doc.LoadXmlFile(main.c_str()));
}

TEST_F(XmlTest, IncludedTextIsNotScannedAgain) {
  // The included file's own include line is text right after the start tag of
  // a, which is skipped; only one level is spliced.
  WriteXml("outer.xml", u"<a>\n#include_xml \"inner.xml\"\n<o/></a>");
  WriteXml("inner.xml", u"<i/>");
  std::u16string path = WriteXml("main.xml", u"#include_xml \"outer.xml\"\n");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str())) << m_log.Text();
  // A missing i shows that inner.xml was not spliced; the o below shows that the rest of outer.xml
  // was parsed past the leftover line.
  EXPECT_EQ(nullptr, m_doc.GetRootElem()->FindChild(u"i"));
  EXPECT_NE(nullptr, m_doc.GetRootElem()->FindChild(u"o"));
}

TEST_F(XmlTest, StringsDoNotExpandIncludes) {
  WriteXml("part.xml", u"<b/>");
  EXPECT_FALSE(m_doc.LoadXmlStr(u"<a/>\n#include_xml \"part.xml\"\n"));
}

}  // namespace
