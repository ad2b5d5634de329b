// The serialised form: tabs by level, CR LF after every item, closing tags
// from the stack; files with a byte-order mark that other parsers accept.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "XmlTestFixture.h"
#include "support/BreakCatcher.h"
#include "support/HostFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

TEST_F(XmlTest, RootWithAttributeAndChildGivesThreeLines) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a x=\"1\"><b></b></a>"));
  EXPECT_EQ(u"<a x=\"1\">\r\n\t<b/>\r\n</a>\r\n", SaveText());
  // The save length counts the terminating zero: the three lines take 11, 7 and 6 characters, 24
  // in all, so it is 25.
  EXPECT_EQ(static_cast<int>(SaveText().size() + 1), m_doc.GetSaveLength());
}

TEST_F(XmlTest, NestedTreeClosesEveryLevel) {
  // After d at level 3 comes e at level 1, so two end tags, </c> and then </b>, have to be written
  // before it; f then opens a branch again at level 1.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a><b><c><d/></c></b><e/><f><g/></f></a>"));
  EXPECT_EQ(u"<a>\r\n"
            u"\t<b>\r\n"
            u"\t\t<c>\r\n"
            u"\t\t\t<d/>\r\n"
            u"\t\t</c>\r\n"
            u"\t</b>\r\n"
            u"\t<e/>\r\n"
            u"\t<f>\r\n"
            u"\t\t<g/>\r\n"
            u"\t</f>\r\n"
            u"</a>\r\n",
            SaveText());
}

TEST_F(XmlTest, CommentsAndDeclarationsTakeTheLevelOfTheNextElement) {
  // <!--end--> follows </a> in the input but comes out before it with one tab, so a load and a
  // save do not keep the place of a comment behind the root.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<?xml version=\"1.0\"?><a><!--c1--><b/><!--c2--></a><!--end-->", TRUE));
  EXPECT_EQ(u"<?xml version=\"1.0\"?>\r\n"
            u"<a>\r\n"
            u"\t<!--c1-->\r\n"
            u"\t<b/>\r\n"
            u"\t<!--c2-->\r\n"
            u"\t<!--end-->\r\n"
            u"</a>\r\n",
            SaveText());
}

TEST_F(XmlTest, SavesOneElementWithItsSubtree) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a><b k='v'><c/></b><d/></a>"));
  CQimbaXmlElem* pB = m_doc.GetRootElem()->FindChild(u"b");
  WCHAR* pText = NULL;
  // The subtree keeps its level in the document: b starts with one tab, not at the margin, and its
  // sibling d is left out.
  ASSERT_TRUE(m_doc.SaveElemToString(&pText, pB));
  EXPECT_EQ(u"\t<b k=\"v\">\r\n\t\t<c/>\r\n\t</b>\r\n", std::u16string(pText));
  delete[] pText;
}

TEST_F(XmlTest, ACommentCannotStartASave) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<!-- first --><a/>", TRUE));
  // Starts as NULL so that the check below can show that a failed save hands out no array; there
  // is then nothing to free.
  WCHAR* pText = NULL;
  EXPECT_FALSE(m_doc.SaveToString(&pText));
  EXPECT_EQ(nullptr, pText);
  EXPECT_TRUE(m_log.Contains(
      "CQimbaXmlDoc::SaveElemToString, pXmlElem->m_type is XML_ELEM_COMMENT, can not save"));
  // A declaration in front makes the whole document savable.
  ASSERT_TRUE(m_doc.AddXmlDeclaration());
  EXPECT_EQ(u"<?xml version=\"1.0\" encoding=\"unicode\" standalone=\"yes\" ?>\r\n<!-- first -->\r\n<a/>\r\n",
            SaveText());
}

TEST_F(XmlTest, ValueWithDoubleQuotesIsWrittenInSingleQuotes) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a c='say \"hi\"'/>"));
  std::u16string text = SaveText();
  EXPECT_EQ(u"<a c='say \"hi\"'/>\r\n", text);
  // Loading the saved text again shows that the change of quotes leaves the value itself as it
  // was.
  CQimbaXmlDoc again;
  ASSERT_TRUE(again.LoadXmlStr(text.c_str()));
  EXPECT_EQ("say \"hi\"", U8(again.GetRootElem()->GetAttr(u"c")));
}

TEST_F(XmlTest, ValueWithBothQuotesCannotBeSaved) {
  CQimbaXmlElem* pRoot = m_doc.CreateRootElem(u"a");
  // SetAttr takes the value and the refusal comes at saving: whichever quote character went around
  // it, the same one inside would end the value early.
  pRoot->SetAttr(u"v", u"it's \"x\"");
  WCHAR* pText = NULL;
  EXPECT_FALSE(m_doc.SaveToString(&pText));
  EXPECT_EQ(nullptr, pText);
  // A failed save leaves a length of 0, not even the 1 that an empty text has for its terminator.
  EXPECT_EQ(0, m_doc.GetSaveLength());
  EXPECT_TRUE(m_log.Contains("holds both quote characters"));
}

TEST_F(XmlTest, TreeDeeperThanTheStackIsRefused) {
  CQimbaXmlElem* p = m_doc.CreateRootElem(u"e");
  // The root and 32 descendants make 33 elements in one chain. The last has no children and is
  // written as <e/>, so it needs no place on the stack of open elements.
  for (int i = 0; i < 32; ++i) p = p->InsertChildAfter(NULL, u"e");
  WCHAR* pText = NULL;
  ASSERT_TRUE(m_doc.SaveToString(&pText));  // 32 open elements and a leaf
  delete[] pText;
  // Cleared because the array is gone, and the check for nullptr after the failed save would
  // otherwise see the old pointer.
  pText = NULL;
  // The former leaf now has a child and becomes the 33rd open element, one more than the stack
  // holds.
  p->InsertChildAfter(NULL, u"e");
  EXPECT_FALSE(m_doc.SaveToString(&pText));
  EXPECT_EQ(nullptr, pText);
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::SaveElemToString, elements nest deeper than 32 levels"));
}

TEST_F(XmlTest, EmptyDocumentSavesAsEmptyText) {
  // Blank text loads successfully as a document without elements; the length of 1 below is the
  // terminator alone.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"  "));
  EXPECT_EQ(u"", SaveText());
  EXPECT_EQ(1, m_doc.GetSaveLength());
}

TEST_F(XmlTest, SaveFileWritesMarkAndTextAndReloads) {
  std::u16string path = WriteXml("in.xml", u"<a x='1'><b y=\"2\"/><c><d/></c></a>");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  // Taken from memory before the file is written, so that the file's bytes and the reloaded
  // document are both compared with the same text.
  std::u16string expected = SaveText();
  std::u16string out = qtest::U16(m_dir.Host("out.xml"));
  ASSERT_TRUE(m_doc.SaveXmlFile(out.c_str()));
  // Utf16Bytes puts the byte-order mark in front, so this compares the whole file, mark included.
  EXPECT_EQ(qtest::Utf16Bytes(expected), qtest::ReadHostFile(m_dir.Host("out.xml")));

  CQimbaXmlDoc again;
  ASSERT_TRUE(again.LoadXmlFile(out.c_str()));
  WCHAR* pText = NULL;
  ASSERT_TRUE(again.SaveToString(&pText));
  EXPECT_EQ(expected, std::u16string(pText));
  delete[] pText;
}

TEST_F(XmlTest, SaveWritesBackToTheLoadedFile) {
  std::u16string path = WriteXml("doc.xml", u"<a/>");
  ASSERT_TRUE(m_doc.LoadXmlFile(path.c_str()));
  m_doc.GetRootElem()->SetAttr(u"k", u"v");
  // Takes no path: it writes to the one LoadXmlFile was given.
  ASSERT_TRUE(m_doc.Save());
  EXPECT_EQ(qtest::Utf16Bytes(u"<a k=\"v\"/>\r\n"), qtest::ReadHostFile(m_dir.Host("doc.xml")));
}

TEST_F(XmlTest, SaveNeedsALoadedDocumentAndAPath) {
  EXPECT_FALSE(m_doc.Save());
  std::u16string out = qtest::U16(m_dir.Host("never.xml"));
  // A path alone is not enough, since nothing has been loaded yet.
  EXPECT_FALSE(m_doc.SaveXmlFile(out.c_str()));
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a/>"));
  EXPECT_FALSE(m_doc.Save());  // no path: the text did not come from a file
}

TEST_F(XmlTest, SaveIntoAMissingDirectoryFails) {
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a/>"));
  std::u16string out = qtest::U16(m_dir.Host("no/such/dir/out.xml"));
  EXPECT_FALSE(m_doc.SaveXmlFile(out.c_str()));
  EXPECT_TRUE(m_log.Contains("CQimbaXmlDoc::SaveXmlFile, CreateFile"));
}

// A write that does not go through whole is an assertion, then a failure. A
// child process with a file size limit makes the writes short: 1 byte cuts
// the byte-order mark, 2 bytes the text.
TEST_F(XmlTest, ShortWritesAssertAndFail) {
  // Loaded before the fork, so each child starts with its own copy of the finished document.
  ASSERT_TRUE(m_doc.LoadXmlStr(u"<a/>"));
  // pCondition is the text of the assertion expected to fail, searched for in the child's debug
  // output.
  const struct { rlim_t nLimit; const char* pCondition; } cases[] = {
      {1, "dwWrited == sizeof(WORD)"},
      {2, "dwWrited == dwDataLen"},
  };
  for (const auto& c : cases) {
    const std::u16string out = qtest::U16(m_dir.Host("short.xml"));
    // The child's debug output goes into a pipe, which the size limit spares.
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // The limit, the ignored signal and the redirected stderr are settings of a whole process; in
    // a child they end with it and leave the other tests alone.
    const pid_t pid = fork();
    ASSERT_NE(-1, pid);
    if (pid == 0) {
      close(fds[0]);
      dup2(fds[1], 2);
      // By default a write beyond the limit kills the process with SIGXFSZ. With the signal
      // ignored the write returns short or fails, and SaveXmlFile gets to handle it.
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {c.nLimit, c.nLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
      qtest::BreakCatcher breaks;
      const BOOL bSaved = m_doc.SaveXmlFile(out.c_str());
      // Status 0 needs both a failed save and exactly one break. _exit skips the exit handlers and
      // the stdio buffers copied from the parent, and keeps the child from running on into the
      // remaining tests.
      _exit(!bSaved && breaks.Count() == 1 ? 0 : 1);
    }
    // The parent's copy of the write end must be closed, or the read loop would never see the end
    // of the data.
    close(fds[1]);
    std::string strDebug;
    char buf[512];
    // Reads until the child has closed its end, and only then waits for it: a child blocked on a
    // full pipe would never exit.
    for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;) strDebug.append(buf, (size_t)n);
    close(fds[0]);
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    // WIFEXITED comes first because the exit status has a meaning only if the child was not ended
    // by a signal.
    EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << c.pCondition;
    EXPECT_NE(std::string::npos, strDebug.find(c.pCondition)) << strDebug;
  }
}

bool HaveXmllint() { return 0 == std::system("command -v xmllint >/dev/null 2>&1"); }

// xmllint's verdict on a file of the test's directory; its messages go to the test's output.
int Lint(const qtest::ScratchDir& dir, const std::string& name) {
  std::string command = "xmllint --noout '" + dir.Host(name) + "'";
  // This is the raw status from system(): 0 means accepted, but another value is not xmllint's
  // exit code as such.
  return std::system(command.c_str());
}

TEST_F(XmlTest, SavedFileIsWellFormedForXmllint) {
  if (!HaveXmllint()) GTEST_SKIP() << "xmllint is not installed";
  ASSERT_TRUE(m_doc.LoadXmlStr(
      u"<dialog name=\"main\" rect=\"0,0,480,272\"><!-- buttons --><button id='ok' text='OK'/>"
      u"<button id='cancel' text='Cancel \"now\"'><style normal=\"a.bmp\"/></button></dialog>",
      TRUE));
  CQimbaXmlElem* pRoot = m_doc.GetRootElem();
  // Both characters lie in the basic plane and take one code unit each, so the encoding named in
  // the declaration covers them.
  pRoot->InsertChildAfter(NULL, u"static")->SetAttr(u"text", u"\u00e4\u4e2d");
  pRoot->FindChild(u"button")->SetComment(u" the default ");
  ASSERT_TRUE(m_doc.AddXmlDeclaration());
  std::u16string out = qtest::U16(m_dir.Host("lint.xml"));
  ASSERT_TRUE(m_doc.SaveXmlFile(out.c_str()));
  EXPECT_EQ(0, Lint(m_dir, "lint.xml"));

  // Characters beyond the basic plane are surrogate pairs, which the declared
  // encoding name "unicode" (two bytes a character) does not cover: they pass
  // without the declaration, where the byte-order mark decides.
  CQimbaXmlDoc plain;
  // U+1F600 is stored as the pair \xD83D \xDE00.
  ASSERT_TRUE(plain.LoadXmlStr(u"<a b=\"1\"><c d='\U0001F600'/></a>"));
  std::u16string out2 = qtest::U16(m_dir.Host("lint2.xml"));
  ASSERT_TRUE(plain.SaveXmlFile(out2.c_str()));
  EXPECT_EQ(0, Lint(m_dir, "lint2.xml"));
}

}  // namespace
