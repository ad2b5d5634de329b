// A file that is not UTF-16 with its byte-order mark gets, besides the
// refusal itself, a line that says what the file must be and what it looks like.
#include <string>

#include "XmlTestFixture.h"
#include "inner/MVConfDoc.h"
#include "support/HostFiles.h"

namespace {

// Used whole in the expected hints, and without its first three characters where a count has to
// match the "the file must be" wording as well.
const std::string kMust = "it must be UTF-16 with a byte-order mark";

struct HintCase {
  const char* pName;
  std::string bytes;
  std::string strHint;  // after "<reader>, "
};

// The two UTF-16 entries give their length because the text holds zero bytes, at which a
// std::string built from a bare literal would stop: four units make 8 bytes, and the mark brings
// the big-endian one to 10. In the Latin-1 entry, E4 followed by a quote is not valid UTF-8, so
// its hint names no likely encoding.
const HintCase kHintCases[] = {
    {"utf8.xml", "<dialog><body/></dialog>", "the file looks like UTF-8: " + kMust},
    {"utf8_odd.xml", "<a/>\r\n<!-- \xC3\xA4 -->", "the file looks like UTF-8: " + kMust},
    {"utf8_mark.xml", "\xEF\xBB\xBF<a/>", "the file looks like UTF-8: " + kMust},
    {"no_mark.xml", std::string("<\0a\0/\0>\0", 8), "the file looks like UTF-16 without a byte-order mark: " + kMust},
    {"big_endian.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10), "the file looks like big-endian UTF-16: " + kMust},
    {"latin1.xml", "<a t='\xE4'/>", "the file must be UTF-16 with a byte-order mark"},
    {"short.xml", "<a", "the file looks like UTF-8: " + kMust},
};

TEST_F(XmlTest, FilesInAnotherEncodingAreToldToBeUtf16WithAMark) {
  for (const HintCase& c : kHintCases) {
    // Emptied for each case, or the count below would include the hints of earlier files.
    m_log.Clear();
    qtest::WriteHostFile(m_dir.Host(c.pName), c.bytes);
    CQimbaXmlDoc doc;
    EXPECT_FALSE(doc.LoadXmlFile(qtest::U16(m_dir.Host(c.pName)).c_str()));
    EXPECT_TRUE(m_log.Contains("error: CQimbaXmlDoc::LoadXmlFile, " + c.strHint + "\r\n")) << c.pName << m_log.Text();
    // The file's own refusal is still there, and only one hint is added.
    EXPECT_TRUE(m_log.Contains(m_dir.Host(c.pName))) << c.pName;
    // Dropping "it " leaves "must be UTF-16 with a byte-order mark", which both wordings of the
    // hint contain, so a second hint of either kind would raise the count to 2.
    EXPECT_EQ(1, m_log.Count(kMust.substr(3))) << c.pName;
  }
}

TEST_F(XmlTest, AFileWithItsMarkOrNothingAtAllGetsNoHint) {
  // A bare mark, a mark followed by half a code unit, and an empty file: all three fail to load,
  // but their encoding is not what is wrong.
  for (const std::string& bytes : {std::string("\xFF\xFE", 2), std::string("\xFF\xFE<", 3), std::string()}) {
    m_log.Clear();
    qtest::WriteHostFile(m_dir.Host("x.xml"), bytes);
    CQimbaXmlDoc doc;
    EXPECT_FALSE(doc.LoadXmlFile(qtest::U16(m_dir.Host("x.xml")).c_str()));
    EXPECT_EQ(0, m_log.Count("byte-order mark")) << m_log.Text();
  }
}

TEST_F(XmlTest, IncludedFilesAndDescriptionsGetTheHintToo) {
  qtest::WriteHostFile(m_dir.Host("part.xml"), "<b/>");
  // The main file has to be readable itself, or the include line would not be reached; the hint
  // then carries the name of the include reader.
  std::u16string path = WriteXml("main.xml", u"<a>\r\n#include_xml \"part.xml\"\r\n</a>");
  EXPECT_FALSE(m_doc.LoadXmlFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::ReadIncludeFile, the file looks like UTF-8: " + kMust));

  // The description reader is a separate class, yet it must log the same wording under its own
  // name.
  qtest::WriteHostFile(m_dir.Host("desc"), "src=a.bmp\r\n");
  CMvConfDoc conf;
  EXPECT_FALSE(conf.LoadFile(qtest::U16(m_dir.Host("desc")).c_str()));
  EXPECT_TRUE(m_log.Contains("CMvConfDoc::LoadFile, the file looks like UTF-8: " + kMust));
}

}  // namespace
