// Every example of docs/guide.md is part of a real file; each XML file (and
// the demo's other layout) loads: its dialog names registered layer classes and styles its style file
// has, every style and animation of a style file loads, without a log line.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <cstring>
#include <string>
#include <vector>

#include "DemoPaths.h"
#include "QimbaObject.h"
#include "QimbaSetup.h"
#include "QimbaStyle.h"
#include "QimbaWndAnimate.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
#include "inner/MVStyleFile.h"
#include "support/LogCapture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

namespace {

// The root has no closing slash: each path built from it puts a "/" before the relative part.
const std::string kSource = QIMBA_SOURCE_DIR;

// A dialog by its window directory (relative to the source tree) and name.
struct GuideDialog {
  const char* pWndDir;
  const char* pName;
};

const GuideDialog kDialogs[] = {
    {"docs/guide/hello", "CHelloDlg"},
    {"examples/QimbaDemo/wnd", "CDemoHomeDlg"},
    {"examples/QimbaDemo/wnd", "CDemoSettingsDlg"},
    {"examples/QimbaDemo/wnd-800x480", "CDemoHomeDlg"},
    {"examples/QimbaDemo/wnd-800x480", "CDemoSettingsDlg"},
};

// Settings files: root attributes only.
const char* const kSettingsFiles[] = {"examples/QimbaDemo/qimba16.xml", "examples/QimbaDemo/qimba32.xml"};

std::u16string Win(const std::string& strRel) { return qtest::ToWinPath(kSource + "/" + strRel); }

std::string U8(const WCHAR* p) { return NULL == p ? std::string() : qtest::U8(std::u16string(p)); }

// The text of a UTF-16 file with its byte-order mark, line ends as LF.
std::string FileText(const std::string& strRel) {
  const std::string strBytes = qtest::ReadHostFile(kSource + "/" + strRel);
  // Only the little-endian mark FF FE is accepted. A file too short or with another start gives an
  // empty string, which the guide test reports as its own failure.
  if (strBytes.size() < 2 || (unsigned char)strBytes[0] != 0xFF || (unsigned char)strBytes[1] != 0xFE) return "";
  std::u16string str;
  // Starts behind the mark and joins two bytes to a unit, the low one first: 41 00 becomes 0x0041.
  // A single byte left at the end is dropped.
  for (size_t i = 2; i + 1 < strBytes.size(); i += 2)
    str += (char16_t)((unsigned char)strBytes[i] | (unsigned char)strBytes[i + 1] << 8);
  std::string strText;
  // GuideBlocks ends each line with LF alone, so a CR left here would make the search for a block
  // of several lines fail.
  for (char c : qtest::U8(str))
    if (c != '\r') strText += c;
  return strText;
}

class GuideFilesTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes googletest skip the test body, so the tests can rely on a started
  // library and an open log.
  void SetUp() override {
    ASSERT_TRUE(m_log.IsOpen());
    WCHAR szResDir[MAX_PATH];
    const std::u16string strSkins = Win("examples/skins/");
    // The skin folder has to suit the depth the library reports, so the depth is asked for and not
    // written down here.
    ASSERT_TRUE(DemoResDir(strSkins.c_str(), DEMO_SKIN_DAY, FALSE, QimbaGetBitsPixel(), szResDir, MAX_PATH));
    WCHAR szLang[MAX_PATH];
    ASSERT_TRUE(DemoLangFile(strSkins.c_str(), DEMO_LANG_EN, szLang, MAX_PATH));
    ASSERT_TRUE(QimbaInit(GetModuleHandleW(NULL), Win("examples/QimbaDemo/wnd/").c_str(), szResDir, szLang, TRUE));
  }
  qtest::LogCapture m_log;
};

// Checks each layer element below pElem: its class and its style names.
void CheckLayers(const CQimbaXmlElem* pElem, CMvStyleFile& styles, const std::string& strWhere) {
  static const WCHAR* const kStyleAttrs[] = {TEXT("style"), TEXT("common.style"), TEXT("down.style"),
                                             TEXT("focus.style"), TEXT("drag.style")};
  // Walks the siblings of one level and calls itself for the children of each. strName grows into
  // a path on the way down, so a failure tells which of several layers of one name it means.
  for (const CQimbaXmlElem* p = pElem->GetFirstChild(); NULL != p; p = p->GetNextSibling()) {
    const std::string strName = strWhere + "/" + U8(p->GetAttr(TEXT("name")));
    const WCHAR* pType = p->GetAttr(TEXT("type"));
    // A failed ASSERT returns from this call only: the remaining siblings of this level are
    // skipped, while the caller goes on with its own next element.
    ASSERT_NE(nullptr, pType) << strName;
    // The test owns the created object; the pointer deletes it at the end of each turn, also when
    // an ASSERT returns early.
    std::unique_ptr<CQimbaObject> pObject(QimbaCreateObject(pType));
    ASSERT_NE(nullptr, pObject) << strName << " " << U8(pType);
    EXPECT_TRUE(pObject->IsKindOf(TEXT("CQimbaLayer"))) << strName;
    for (const WCHAR* pAttr : kStyleAttrs) {
      const WCHAR* pStyle = p->GetAttr(pAttr);
      // A style attribute may be missing, but one that is present must name a style the file has.
      if (NULL == pStyle) continue;
      CQimbaStyle style;
      EXPECT_TRUE(styles.GetStyleData(pStyle, &style)) << strName << " " << U8(pAttr) << "=" << U8(pStyle);
    }
    CheckLayers(p, styles, strName);
  }
}

TEST_F(GuideFilesTest, EveryDialogAndStyleFileLoadsWhole) {
  for (const GuideDialog& d : kDialogs) {
    const std::string strBase = std::string(d.pWndDir) + "/" + d.pName;
    SCOPED_TRACE(strBase);
    CMvStyleFile styles;
    ASSERT_TRUE(styles.LoadStyleFile(Win(strBase + ".style.xml").c_str()));
    // Every style of the file loads, and every animation is made.
    CQimbaXmlDoc styleDoc;
    // The same file is read a second time as plain XML, because the tag names below "style" and
    // "animate" are the list of names to ask the style object for.
    ASSERT_TRUE(styleDoc.LoadXmlFile(Win(strBase + ".style.xml").c_str()));
    const CQimbaXmlElem* pStyles = styleDoc.GetRootElem()->FindChild(TEXT("style"));
    ASSERT_NE(nullptr, pStyles);
    for (const CQimbaXmlElem* p = pStyles->GetFirstChild(); NULL != p; p = p->GetNextSibling()) {
      CQimbaStyle style;
      EXPECT_TRUE(styles.GetStyleData(p->GetTagName(), &style)) << U8(p->GetTagName());
    }
    const CQimbaXmlElem* pAnimates = styleDoc.GetRootElem()->FindChild(TEXT("animate"));
    // A style file without an "animate" element passes: the loop then starts at NULL. The "style"
    // element, in contrast, is required above.
    for (const CQimbaXmlElem* p = NULL != pAnimates ? pAnimates->GetFirstChild() : NULL; NULL != p;
         p = p->GetNextSibling()) {
      std::unique_ptr<CQimbaWndAnimate> pAnimate(styles.GetWndAnimate(p->GetTagName()));
      EXPECT_NE(nullptr, pAnimate) << U8(p->GetTagName());
    }
    // The dialog file: a body, and layers of registered classes and known styles.
    CQimbaXmlDoc dlg;
    ASSERT_TRUE(dlg.LoadXmlFile(Win(strBase + ".dlg.xml").c_str()));
    const CQimbaXmlElem* pBody = dlg.GetRootElem()->FindChild(TEXT("body"));
    ASSERT_NE(nullptr, pBody);
    EXPECT_NE(nullptr, pBody->GetAttr(TEXT("windowrect")));
    CQimbaStyle bodyStyle;
    EXPECT_TRUE(styles.GetStyleData(pBody->GetAttr(TEXT("style")), &bodyStyle));
    CheckLayers(pBody, styles, U8(pBody->GetAttr(TEXT("name"))));
  }
  for (const char* pFile : kSettingsFiles) {
    CQimbaXmlDoc doc;
    ASSERT_TRUE(doc.LoadXmlFile(Win(pFile).c_str())) << pFile;
    EXPECT_NE(nullptr, doc.GetRootElem()->GetAttr(TEXT("bitspixel"))) << pFile;
  }
  // Stands after all the loading so that a line logged for any of the files counts. The message is
  // evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(m_log.Lines().empty()) << m_log.Lines().front();
}

// The guide's fenced blocks of XML, C++ and CMake, each with the file named
// (in backticks) last on the nearest line above it that names one.
struct GuideBlock {
  std::string strFile;
  std::string strText;
  // The line of the opening fence, counted from 1, for the trace of a failure.
  int nLine;
};

// Reads the guide once, line by line, either inside a block or outside. The last file name seen
// outside stays in force until another replaces it, so several blocks in a row can belong to one
// file. Fences must match the whole line, and a block still open at the end of the guide is not
// returned.
std::vector<GuideBlock> GuideBlocks() {
  static const char* const kFences[] = {"```xml", "```cpp", "```cmake"};
  static const char* const kEndings[] = {".xml`", ".cpp`", "CMakeLists.txt`"};
  std::ifstream in(kSource + "/docs/guide.md");
  std::vector<GuideBlock> blocks;
  std::string strLine, strFile;
  int nLine = 0;
  bool bInBlock = false;
  GuideBlock block;
  while (std::getline(in, strLine)) {
    ++nLine;
    if (bInBlock) {
      if (strLine == "```") {
        blocks.push_back(block);
        bInBlock = false;
      } else {
        block.strText += strLine + "\n";
      }
      // Lines of a block are never searched for names, so an example that mentions a file does not
      // change the file of the next block.
      continue;
    }
    for (const char* pFence : kFences) {
      if (strLine == pFence) {
        block = GuideBlock{strFile, "", nLine};
        bInBlock = true;
      }
    }
    size_t nBest = std::string::npos, nBestEnd = 0;
    for (const char* pEnding : kEndings) {
      const size_t nAt = strLine.rfind(pEnding);
      // The rightmost ending wins, whichever kind it is: a line naming first an .xml and then a
      // .cpp file gives the .cpp file.
      if (nAt != std::string::npos && (nBest == std::string::npos || nAt > nBest)) {
        nBest = nAt;
        // Points at the closing backtick. For a line that is just a.xml in backticks, the ending
        // is found at 2 and has 5 characters, so this is 6; the opening backtick is at 0 and the
        // name is the 5 characters between them.
        nBestEnd = nAt + strlen(pEnding) - 1;
      }
    }
    if (nBest != std::string::npos) {
      const size_t nStart = strLine.rfind('`', nBest);
      if (nStart != std::string::npos) strFile = strLine.substr(nStart + 1, nBestEnd - nStart - 1);
    }
  }
  return blocks;
}

TEST_F(GuideFilesTest, EveryExampleOfTheGuideIsInAFileThatTheTestsLoadOrBuild) {
  // These two are built into the guide's program; the files that the other test loads are added
  // from the same tables it uses, so the two tests cannot drift apart.
  std::set<std::string> used = {"docs/guide/hello/main.cpp", "docs/guide/hello/CMakeLists.txt"};
  for (const GuideDialog& d : kDialogs) {
    used.insert(std::string(d.pWndDir) + "/" + d.pName + ".dlg.xml");
    used.insert(std::string(d.pWndDir) + "/" + d.pName + ".style.xml");
  }
  for (const char* pFile : kSettingsFiles) used.insert(pFile);
  const std::vector<GuideBlock> blocks = GuideBlocks();
  // Without a lower bound, a guide that cannot be opened would give no blocks and the loop would
  // pass without checking anything.
  EXPECT_GE(blocks.size(), 9u);
  for (const GuideBlock& b : blocks) {
    SCOPED_TRACE("docs/guide.md:" + std::to_string(b.nLine) + " " + b.strFile);
    EXPECT_EQ(1u, used.count(b.strFile)) << "an example that no test loads or builds";
    const bool bXml = b.strFile.size() > 4 && b.strFile.substr(b.strFile.size() - 4) == ".xml";
    // XML files are decoded from UTF-16 to compare with the guide's text; other files are compared
    // as they are read.
    const std::string strText = bXml ? FileText(b.strFile) : qtest::ReadHostFile(kSource + "/" + b.strFile);
    ASSERT_FALSE(strText.empty()) << (bXml ? "not a UTF-16 file with a byte-order mark" : "no such file");
    // The block must occur in one piece, with the same indentation and the line end after its last
    // line.
    EXPECT_NE(std::string::npos, strText.find(b.strText)) << "the example is not in the file:\n" << b.strText;
  }
}

}  // namespace
