// Configuration documents: key=value lines, comments, sections, escapes and
// the messages of bad files.
#include <gtest/gtest.h>

#include <string>

#include "inner/MVConfDoc.h"
#include "support/BreakCatcher.h"
#include "support/HostFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

class ConfDocTest : public ::testing::Test {
 protected:

  BOOL Load(const std::u16string& text, BOOL bConfOption = FALSE) {
    // Utf16Bytes puts the byte order mark in front of the text: even an empty text loads, while a
    // file without a mark is refused.
    qtest::WriteHostFile(m_dir.Host("c.conf"), qtest::Utf16Bytes(text));
    m_path = qtest::U16(m_dir.Host("c.conf"));
    return m_conf.LoadFile(m_path.c_str(), bConfOption);
  }
  std::string Value(const char16_t* pKey) {
    const WCHAR* p = m_conf.GetValue(pKey);
    return p ? qtest::U8(p) : "<none>";
  }
  std::string PathU8() const { return m_dir.Host("c.conf"); }

  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
  std::u16string m_path;
  CMvConfDoc m_conf;
};

TEST_F(ConfDocTest, OnlyTheMarkLoadsWithoutKeys) {
  ASSERT_TRUE(Load(u""));
  EXPECT_TRUE(m_conf.IsLoaded());
  EXPECT_EQ("<none>", Value(u"a"));
}

// The first equals sign splits a line, so "other=x=y" has the value "x=y". Blanks before the key,
// around the equals sign and at the start of the value are dropped, but those at the end of the
// value stay. Comments, sections and blank lines give no key, and the last line needs no line
// break.
TEST_F(ConfDocTest, ReadsEveryKindOfLine) {
  ASSERT_TRUE(Load(u"; a comment = not a key\r\n"
                   u"[section]\r\n"
                   u"\r\n"
                   u"   \t\r\n"
                   u" key = value\r\n"
                   u"\tother=x=y\r\n"
                   u"trail= ends in a blank \r\n"
                   u"empty=\r\n"
                   u"  ;indented comment\r\n"
                   u"last=1"));
  EXPECT_EQ("value", Value(u"key"));
  EXPECT_EQ("x=y", Value(u"other"));
  EXPECT_EQ("ends in a blank ", Value(u"trail"));
  EXPECT_EQ("", Value(u"empty"));
  EXPECT_EQ("1", Value(u"last"));
  EXPECT_EQ("<none>", Value(u"[section]"));
  EXPECT_EQ("<none>", Value(u"; a comment"));
  EXPECT_EQ("<none>", Value(u"KEY"));  // keys compare exactly
}

TEST_F(ConfDocTest, CrLfAndLfGiveTheSameValues) {
  ASSERT_TRUE(Load(u"a=1\r\nb = two words\r\nc=3\r\n"));
  std::string a = Value(u"a"), b = Value(u"b"), c = Value(u"c");
  // A loaded document refuses another load, so it has to be emptied before the second text.
  m_conf.Clean();
  ASSERT_TRUE(Load(u"a=1\nb = two words\nc=3\n"));
  EXPECT_EQ(a, Value(u"a"));
  EXPECT_EQ(b, Value(u"b"));
  EXPECT_EQ(c, Value(u"c"));
  EXPECT_EQ("two words", b);
}

TEST_F(ConfDocTest, LaterDuplicateWins) {
  ASSERT_TRUE(Load(u"k=first\nk=second\n"));
  EXPECT_EQ("second", Value(u"k"));
}

// A key written in digits can be looked up by its number. The second key is the largest 32-bit
// unsigned value, which would go wrong if the number were handled as signed.
TEST_F(ConfDocTest, NumberKeysAreFoundByNumber) {
  ASSERT_TRUE(Load(u"7=seven\n4294967295=max\n"));
  EXPECT_EQ("seven", qtest::U8(m_conf.GetValue(7u)));
  EXPECT_EQ("max", qtest::U8(m_conf.GetValue(4294967295u)));
  EXPECT_EQ(nullptr, m_conf.GetValue(8u));
}

TEST_F(ConfDocTest, EscapesOnlyWithTheOption) {
  // The file text of the second value is two backslashes, then \n, \r, \t and a dot, which decode
  // to five characters.
  ASSERT_TRUE(Load(u"t=a\\tb\nall=\\\\\\n\\r\\t.\n", TRUE));
  EXPECT_EQ("a\tb", Value(u"t"));
  EXPECT_EQ("\\\n\r\t.", Value(u"all"));
  m_conf.Clean();
  // Without the option a backslash is plain text, so even \x loads, which is an error when the
  // option is set.
  ASSERT_TRUE(Load(u"t=a\\tb\nx=a\\xb\n", FALSE));
  EXPECT_EQ("a\\tb", Value(u"t"));
  EXPECT_EQ("a\\xb", Value(u"x"));
}

TEST_F(ConfDocTest, BackslashInTheKeyIsNoEscape) {
  ASSERT_TRUE(Load(u"a\\b=plain\n", TRUE));
  EXPECT_EQ("plain", Value(u"a\\b"));
}

struct BadLineCase {
  const char16_t* pText;
  BOOL bConfOption;
  const char* pMessage;  // %s is the file's path
};

// ConfDocTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ConfDocBadLineTest : public ConfDocTest, public ::testing::WithParamInterface<BadLineCase> {};

// A bad line is reported twice, first by the parser with its reason and then by LoadFile with the
// path, and the document stays unloaded.
TEST_P(ConfDocBadLineTest, FailsTheWholeLoad) {
  const BadLineCase& c = GetParam();
  EXPECT_FALSE(Load(c.pText, c.bConfOption));
  EXPECT_FALSE(m_conf.IsLoaded());
  std::string message = c.pMessage;
  // The text must contain %s, because replace throws when find returns npos.
  message.replace(message.find("%s"), 2, PathU8());
  EXPECT_TRUE(m_log.Contains(message + "\r\n")) << m_log.Text();
  EXPECT_TRUE(m_log.Contains("CMvConfDoc::LoadFile, Parse " + PathU8() + " fail")) << m_log.Text();
}

// The valid first line of the first case does not save the load. Codes 2 and 3 stand for a key
// with a blank inside and for an empty key, in both parsers. In the last case the blanks and the
// second equals sign belong to a value and are accepted, so it is the following line, which has no
// equals sign, that fails.
INSTANTIATE_TEST_SUITE_P(
    Messages, ConfDocBadLineTest,
    ::testing::Values(
        BadLineCase{u"good=1\nno equals here\n", FALSE, "CMvConfDoc::ParseStr, PrePareLine(%s) fail"},
        BadLineCase{u"two words = x\n", FALSE, "CMvConfDoc::ParseLineNoSlash, Parse %s fail 2"},
        BadLineCase{u"=x\n", FALSE, "CMvConfDoc::ParseLineNoSlash, Parse %s fail 3"},
        BadLineCase{u"two words = x\\n\n", TRUE, "CMvConfDoc::ParseLineWithSlash, Parse %s fail 2"},
        BadLineCase{u" = \\t\n", TRUE, "CMvConfDoc::ParseLineWithSlash, Parse %s fail 3"},
        BadLineCase{u"k=a\\xb\n", TRUE, "CMvConfDoc::ParseLineWithSlash, Parse %s fail, \\x is not valid"},
        BadLineCase{u"k=a\\t\\q", TRUE, "CMvConfDoc::ParseLineWithSlash, Parse %s fail, \\q is not valid"},
        BadLineCase{u"k=two words = x\\n\nbad\\", TRUE, "CMvConfDoc::ParseStr, PrePareLine(%s) fail"}));

// The character after the backslash is the carriage return, which is no known escape. The line is
// not joined with the next one. The expected text stops at the backslash, before that control
// character.
TEST_F(ConfDocTest, BackslashAtTheEndOfALineIsInvalid) {
  EXPECT_FALSE(Load(u"k=abc\\\r\nnext=1\n", TRUE));
  EXPECT_TRUE(m_log.Contains("CMvConfDoc::ParseLineWithSlash, Parse " + PathU8() + " fail, \\"));
}

struct BadFileCase {
  const char* pName;
  // A std::string can hold zero bytes, but a literal would be cut at the first one, so cases with
  // zeros pass their length.
  std::string bytes;
  std::string message;  // %s is the path
};

class ConfDocBadFileTest : public ConfDocTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(ConfDocBadFileTest, IsRefused) {
  const BadFileCase& c = GetParam();
  // The bytes go to disk as given, with no mark added.
  qtest::WriteHostFile(m_dir.Host(c.pName), c.bytes);
  std::u16string path = qtest::U16(m_dir.Host(c.pName));
  EXPECT_FALSE(m_conf.LoadFile(path.c_str()));
  EXPECT_FALSE(m_conf.IsLoaded());
  std::string message = c.message;
  message.replace(message.find("%s"), 2, m_dir.Host(c.pName));
  EXPECT_TRUE(m_log.Contains(message + "\r\n")) << m_log.Text();
}

// The length is tested before the mark: 0, 1 and 5 bytes fail as too short or odd, and the last
// two cases have an even length but do not begin with FF FE. The literal of odd.conf is split
// because the hex escape would otherwise take in the letter a.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfDocBadFileTest,
    ::testing::Values(
        BadFileCase{"empty.conf", "", "CMvConfDoc::LoadFile, %s is not a valid UNICODE file, the length is 0"},
        BadFileCase{"one.conf", "\xFF", "CMvConfDoc::LoadFile, %s is not a valid UNICODE file, the length is 1"},
        BadFileCase{"odd.conf", std::string("\xFF\xFE" "a\0=", 5),
                    "CMvConfDoc::LoadFile, %s is not a valid UNICODE file, the length is 5"},
        BadFileCase{"nomark.conf", std::string("a\0=\0b\0", 6),
                    "CMvConfDoc::LoadFile %s is not a valid UNICODE format file"},
        BadFileCase{"bigendian.conf", std::string("\xFE\xFF\0a\0=\0b", 8),
                    "CMvConfDoc::LoadFile %s is not a valid UNICODE format file"}));

// A file that cannot be read is reported through the read call, not as a malformed document.
TEST_F(ConfDocTest, MissingFileReportsTheRead) {
  std::u16string path = qtest::U16(m_dir.Host("none.conf"));
  EXPECT_FALSE(m_conf.LoadFile(path.c_str()));
  EXPECT_TRUE(m_log.Contains("CMvConfDoc::LoadFile, Call QimbaReadFile " + m_dir.Host("none.conf") + " fail"));
}

// The second file is valid, so only the loaded state can be the reason for its refusal. After
// Clean the same file loads.
TEST_F(ConfDocTest, LoadingTwiceKeepsTheFirstContent) {
  ASSERT_TRUE(Load(u"a=1\n"));
  std::u16string other = qtest::U16(m_dir.Host("other.conf"));
  qtest::WriteHostFile(m_dir.Host("other.conf"), qtest::Utf16Bytes(u"a=2\n"));
  EXPECT_FALSE(m_conf.LoadFile(other.c_str()));
  EXPECT_TRUE(m_log.Contains("CMvConfDoc::LoadFile(" + m_dir.Host("other.conf") + "), already loaded"));
  EXPECT_EQ("1", Value(u"a"));
  m_conf.Clean();
  EXPECT_FALSE(m_conf.IsLoaded());
  ASSERT_TRUE(m_conf.LoadFile(other.c_str()));
  EXPECT_EQ("2", Value(u"a"));
}

TEST_F(ConfDocTest, LookupsBeforeLoadingAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  EXPECT_EQ(nullptr, m_conf.GetValue(u"a"));
  EXPECT_EQ(nullptr, m_conf.GetValue(1u));
  ASSERT_TRUE(Load(u"a=1\n"));
  EXPECT_EQ(nullptr, m_conf.GetValue(static_cast<const WCHAR*>(nullptr)));
  // Two lookups before loading and one with a null key make three breaks.
  EXPECT_EQ(3, breaks.Count());
  EXPECT_FALSE(m_conf.LoadFile(nullptr));
  EXPECT_TRUE(m_log.Contains("check(NULL != pFilePath)fail"));
}

TEST_F(ConfDocTest, ManyKeysAreAllFound) {
  std::u16string text;
  for (int i = 0; i < 5000; ++i) {
    std::string line = std::to_string(i) + "=v" + std::to_string(i) + "\r\n";
    // The line holds only ASCII characters, so widening it byte by byte gives correct UTF-16.
    text += std::u16string(line.begin(), line.end());
  }
  ASSERT_TRUE(Load(text));
  // A step of 7 samples 715 of the 5000 keys, from 0 to 4998, spread over the whole range.
  for (UINT i = 0; i < 5000; i += 7) EXPECT_EQ("v" + std::to_string(i), qtest::U8(m_conf.GetValue(i)));
}

// The text mixes valid and broken lines. It is cut after each character and then has each
// character replaced in turn, with both option settings. Most results may be success or failure;
// what counts is that parsing ends and stays within the text.
TEST_F(ConfDocTest, BadBytesNeverCrash) {
  std::u16string rich = u"; c\r\n[s]\r\nkey = va\\tlue \r\n=\r\n\\\r\n a b = c\r\nx=\\";
  const char16_t replacements[] = {u'=', u'\\', u'\n', u'\r', u';', u'[', u' ', u'\0', u'\xD800'};
  for (BOOL bOption : {FALSE, TRUE}) {
    for (size_t n = 0; n <= rich.size(); ++n) {
      // A new document per round is needed, since one that had loaded would refuse the next file.
      CMvConfDoc conf;
      qtest::WriteHostFile(m_dir.Host("p.conf"), qtest::Utf16Bytes(rich.substr(0, n)));
      std::u16string path = qtest::U16(m_dir.Host("p.conf"));
      BOOL bLoaded = conf.LoadFile(path.c_str(), bOption);
      // For each cut the returned result and the stored state must agree, so a failed load cannot
      // leave a document that claims to be loaded.
      EXPECT_EQ(bLoaded, conf.IsLoaded());
    }
    for (size_t i = 0; i < rich.size(); ++i) {
      for (char16_t c : replacements) {
        std::u16string text = rich;
        text[i] = c;
        CMvConfDoc conf;
        qtest::WriteHostFile(m_dir.Host("m.conf"), qtest::Utf16Bytes(text));
        std::u16string path = qtest::U16(m_dir.Host("m.conf"));
        conf.LoadFile(path.c_str(), bOption);
      }
    }
  }
}

}  // namespace
