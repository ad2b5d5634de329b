/*
 * Checks the screen capture tool from the outside: a copy of it runs in a scratch directory
 * against a virtual display or an Xvfb server, and the bitmaps it leaves there are found by name
 * and compared byte by byte with what was painted. The fixture supplies the steps in order: name
 * the display, create it, paint it, run the tool, collect the files. The last tests call the copy
 * and path functions directly in this process, where a shrunken display or an overlong directory
 * is easy to set up.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CaptureScreen.h"
#include "QimbaGenericBitmap.h"
#include "qhost/display.h"
#include "support/Program.h"
#include "support/ScratchDir.h"
#include "support/XDraw.h"
#include "support/XServer.h"

namespace {

const char* const kTool = QIMBA_BINARY_DIR "/tools/QimbaCaptureScreen/QimbaCaptureScreen";

// The stamp stays text so that its padding can be checked; the index is a number so that files
// sort by value.
struct CaptureFile {
  std::string strName;
  std::string strStamp;
  int nIndex;
};

// A copy of the capture tool in a scratch directory (captures land beside the
// executable) with a virtual display of its own.
class CaptureRun : public testing::Test {
 protected:
  // Only chooses the display's file name. A test that needs the virtual display calls MakeDisplay,
  // and the others point the tool elsewhere.
  void SetUp() override {
    m_strTool = m_dir.Host("QimbaCaptureScreen");
    ASSERT_TRUE(qtest::CopyHostFile(kTool, m_strTool));
    m_strDisplay = m_dir.Host("display");
  }

  void MakeDisplay(int nWidth, int nHeight, int nBitsPixel) {
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(m_strDisplay, nWidth, nHeight, nBitsPixel, strError))
        << strError;
  }

  // Opens the same display file the tool will open, so a test can paint what the tool then
  // captures.
  std::shared_ptr<qhost::display> OpenDisplay() {
    std::string strError;
    std::string strSpec = "virtual:" + m_strDisplay;
    return qhost::open_display(strSpec.c_str(), nullptr, strError);
  }

  int Run(const std::vector<std::string>& args) { return RunOn("virtual:" + m_strDisplay, args); }

  // The display reaches the tool through its environment. Standard error is not checked here; a
  // test that needs it calls RunProgram itself.
  int RunOn(const std::string& strDisplay, const std::vector<std::string>& args) {
    qtest::ProgramResult result = qtest::RunProgram(m_strTool, args, {{"QIMBA_DISPLAY", strDisplay}});
    EXPECT_EQ("", result.strOutput) << "the tool prints nothing";
    return result.nExitCode;
  }

  // Lists the captures in the scratch directory, lowest index first, since readdir promises no
  // order. The tool, the display file and qimba.xml do not match the pattern. A directory that
  // cannot be opened gives an empty list.
  std::vector<CaptureFile> Captures() const {
    static const std::regex kName("qimba_(-?[0-9]+)_([0-9]+)\\.bmp");
    std::vector<CaptureFile> files;
    DIR* pDir = opendir(m_dir.HostPath().c_str());
    while (dirent* pEntry = pDir ? readdir(pDir) : nullptr) {
      std::smatch match;
      std::string strName = pEntry->d_name;
      if (std::regex_match(strName, match, kName)) {
        files.push_back({strName, match[1], std::stoi(match[2])});
      }
    }
    if (pDir) closedir(pDir);
    std::sort(files.begin(), files.end(),
              [](const CaptureFile& a, const CaptureFile& b) { return a.nIndex < b.nIndex; });
    return files;
  }

  void WriteSettings(const std::u16string& strXml) {
    ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("qimba.xml"), qtest::Utf16Bytes(strXml)));
  }

  qtest::ScratchDir m_dir;
  std::string m_strTool;
  std::string m_strDisplay;
};

uint32_t Le32(const std::string& bytes, size_t nOffset) {
  uint32_t n = 0;
  // Goes from the highest byte down. The cast to uint8_t matters where char is signed: a byte of
  // 0xF8 would otherwise extend its sign over the upper bits. Bytes 00 F8 00 00 give 0xF800.
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<uint8_t>(bytes[nOffset + i]);
  return n;
}

uint16_t Le16(const std::string& bytes, size_t nOffset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[nOffset]) |
                               static_cast<uint8_t>(bytes[nOffset + 1]) << 8);
}

// The 565 value of a test pattern at (x, y): every channel varies.
uint16_t Pattern565(int x, int y) {
  // At (1, 2) red is 5, green is 5 and blue is 3, which packs to 0x28A3. Because x and y weigh
  // differently in red and green, a shifted or flipped row shows up as a mismatch.
  return static_cast<uint16_t>(((x * 3 + y) & 31) << 11 | ((x + y * 2) & 63) << 5 | ((x ^ y) & 31));
}

// Needs a 16-bit display, as each row is written as uint16_t. Rows are found by the stride, which
// may be more than the width in bytes, and the display is marked once all of them are written.
void PaintPattern(qhost::display& rDisplay) {
  for (int y = 0; y < rDisplay.height(); ++y) {
    uint16_t* pRow = reinterpret_cast<uint16_t*>(rDisplay.pixels() + y * rDisplay.stride());
    for (int x = 0; x < rDisplay.width(); ++x) pRow[x] = Pattern565(x, y);
  }
  rDisplay.mark_written();
}

struct CountCase {
  std::vector<std::string> args;  // joined by single blanks into the command line
  int nExpected;
};

TEST_F(CaptureRun, CommandLinesGiveTheirCaptureCounts) {
  MakeDisplay(32, 8, 16);
  const CountCase kCases[] = {
      {{}, 1},              // empty command line
      {{"3"}, 3},
      {{"0"}, 1},
      {{"-4"}, 1},
      {{"abc"}, 1},
      {{"", "7"}, 1},       // " 7": the first token is empty, 7 is the second number
      {{"5,200"}, 5},       // the comma ends the number inside the token
      {{"5", ",200"}, 5},   // "5 ,200"
      {{"5,", "200"}, 5},   // "5, 200"
  };
  for (const CountCase& c : kCases) {
    std::string strLine;
    for (const std::string& arg : c.args) strLine += (strLine.empty() ? "" : " ") + arg;
    SCOPED_TRACE("command line \"" + strLine + "\"");
    // All cases share one directory, so the files of the case before must go or they would be
    // counted again.
    for (const CaptureFile& file : Captures()) unlink(m_dir.Host(file.strName).c_str());

    EXPECT_EQ(0, Run(c.args));
    std::vector<CaptureFile> files = Captures();
    // Fatal, because files[0] is read below.
    ASSERT_EQ(static_cast<size_t>(c.nExpected), files.size());
    std::set<std::string> stamps;
    for (size_t i = 0; i < files.size(); ++i) {
      // Indexes run from 1 without a gap.
      EXPECT_EQ(static_cast<int>(i + 1), files[i].nIndex);
      EXPECT_EQ(10u, files[i].strStamp.size()) << files[i].strName;
      stamps.insert(files[i].strStamp);
    }
    EXPECT_EQ(1u, stamps.size()) << "one stamp per run";
    EXPECT_NE(std::string::npos, files[0].strName.find("_00001.bmp"));
  }
}

struct MissingDisplayCase {
  const char* pDisplay;  // QIMBA_DISPLAY
  const char* pReason;   // in the tool's standard error
};

// A display that cannot be opened leaves nothing to capture: the run says why
// and fails, without a file and without a break.
TEST_F(CaptureRun, WithoutADisplayTheRunFailsAndSaysWhy) {
  const MissingDisplayCase kCases[] = {
      {"x11:not-a-display-name", "cannot open X display"},
      {"bogus", "names no display"},
      {"fbdev:/nonexistent/fb0", "/nonexistent/fb0"},
  };
  for (const MissingDisplayCase& c : kCases) {
    SCOPED_TRACE(c.pDisplay);
    // Two captures are asked for, so the empty list below shows that not even the first was begun.
    qtest::ProgramResult result = qtest::RunProgram(m_strTool, {"2"}, {{"QIMBA_DISPLAY", c.pDisplay}});
    EXPECT_EQ(1, result.nExitCode);
    EXPECT_NE(std::string::npos, result.strErrors.find(c.pReason)) << result.strErrors;
    EXPECT_EQ(std::string::npos, result.strErrors.find("ASSERTION FAILED")) << result.strErrors;
    EXPECT_TRUE(Captures().empty());
  }
}

TEST_F(CaptureRun, SixteenBitCaptureHoldsTheDisplayPixels) {
  MakeDisplay(37, 5, 16);  // odd width: rows are padded to 32 bits
  std::shared_ptr<qhost::display> pDisplay = OpenDisplay();
  ASSERT_TRUE(pDisplay);
  PaintPattern(*pDisplay);

  ASSERT_EQ(0, Run({}));
  std::vector<CaptureFile> files = Captures();
  ASSERT_EQ(1u, files.size());
  std::string bmp = qtest::ReadHostFile(m_dir.Host(files[0].strName));
  // 14 bytes of file header, 40 of info header and three 4-byte colour masks make 66; the reads
  // below stay within that.
  ASSERT_GE(bmp.size(), 66u);
  EXPECT_EQ("BM", bmp.substr(0, 2));
  EXPECT_EQ(16, Le16(bmp, 28));
  EXPECT_EQ(3u, Le32(bmp, 30)) << "BI_BITFIELDS";
  EXPECT_EQ(37u, Le32(bmp, 18));
  EXPECT_EQ(5u, Le32(bmp, 22)) << "bottom-up";
  EXPECT_EQ(0xF800u, Le32(bmp, 54));
  EXPECT_EQ(0x07E0u, Le32(bmp, 58));
  EXPECT_EQ(0x001Fu, Le32(bmp, 62));
  // The start of the pixels is taken from the header rather than assumed.
  uint32_t nOffset = Le32(bmp, 10);
  // 37 pixels of 16 bits are 592 bits, rounded up to 19 words of 32 bits, or 76 bytes: 74 of
  // pixels and 2 of padding.
  const size_t nStride = (37 * 16 + 31) / 32 * 4;
  ASSERT_EQ(nOffset + nStride * 5, bmp.size());
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 37; ++x) {
      // Rows are stored bottom-up, so display row 0 is the file's row 4.
      size_t nAt = nOffset + (4 - y) * nStride + x * 2;
      ASSERT_EQ(Pattern565(x, y), Le16(bmp, nAt)) << x << "," << y;
    }
  }
}

TEST_F(CaptureRun, SettingsBesideTheToolChooseThirtyTwoBitFiles) {
  MakeDisplay(20, 4, 16);
  std::shared_ptr<qhost::display> pDisplay = OpenDisplay();
  ASSERT_TRUE(pDisplay);
  PaintPattern(*pDisplay);
  // The settings' size is not the capture's: that always comes from the display.
  WriteSettings(u"<qimba width=\"800\" height=\"480\" bitspixel=\"32\"/>");

  ASSERT_EQ(0, Run({"2"}));
  std::vector<CaptureFile> files = Captures();
  ASSERT_EQ(2u, files.size());
  // The second file is read, so the depth and pixels are shown to hold beyond the first capture of
  // a run.
  std::string bmp = qtest::ReadHostFile(m_dir.Host(files[1].strName));
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(32, Le16(bmp, 28));
  EXPECT_EQ(20u, Le32(bmp, 18));
  EXPECT_EQ(4u, Le32(bmp, 22));
  uint32_t nOffset = Le32(bmp, 10);
  // Rows of 32-bit pixels need no padding: 20 * 4 * 4 is 320 bytes.
  ASSERT_EQ(nOffset + 20 * 4 * 4, bmp.size());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 20; ++x) {
      uint16_t c = Pattern565(x, y);
      // The largest values must become 255: 31 gives 248 | 7 and 63 gives 252 | 3. A middle red of
      // 16 gives 128 | 4 = 132. In the file the bytes of a pixel run blue, green, red.
      int r5 = c >> 11, g6 = (c >> 5) & 63, b5 = c & 31;
      size_t nAt = nOffset + ((3 - y) * 20 + x) * 4;
      // 565 to 888 replicates the high bits.
      EXPECT_EQ((b5 << 3) | (b5 >> 2), static_cast<uint8_t>(bmp[nAt])) << x << "," << y;
      EXPECT_EQ((g6 << 2) | (g6 >> 4), static_cast<uint8_t>(bmp[nAt + 1])) << x << "," << y;
      EXPECT_EQ((r5 << 3) | (r5 >> 2), static_cast<uint8_t>(bmp[nAt + 2])) << x << "," << y;
    }
  }
}

TEST_F(CaptureRun, InvalidSettingsFallBackToTheDisplayDepth) {
  // The display's 32 bits differ from the 24 in the settings, so the depth in the file tells which
  // of the two was used.
  MakeDisplay(8, 2, 32);
  WriteSettings(u"<qimba width=\"800\" height=\"480\" bitspixel=\"24\"/>");
  ASSERT_EQ(0, Run({}));
  std::vector<CaptureFile> files = Captures();
  ASSERT_EQ(1u, files.size());
  std::string bmp = qtest::ReadHostFile(m_dir.Host(files[0].strName));
  ASSERT_GE(bmp.size(), 30u);
  EXPECT_EQ(32, Le16(bmp, 28));
}

TEST_F(CaptureRun, AnXScreenCapturedAtThirtyTwoBitsIsWhatXwdRecords) {
  const std::string strXvfb = qtest::FindProgram("Xvfb");
  const std::string strXwd = qtest::FindProgram("xwd");
  if (strXvfb.empty() || strXwd.empty()) GTEST_SKIP() << "Xvfb or xwd is not installed";
  qtest::Xvfb server(strXvfb, "61x33x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  // The first box covers the whole 61 by 33 screen and the last ends exactly at its lower right
  // corner, so the edges are compared too. Three of the colours differ in every channel, which
  // would expose swapped channels.
  const xdraw::Box kBoxes[] = {{0, 0, 61, 33, 0x12, 0x34, 0x56}, {2, 3, 20, 9, 0xFE, 0x01, 0x80},
                               {30, 1, 7, 30, 0x0F, 0xF0, 0x33}, {50, 20, 11, 13, 0xFF, 0xFF, 0xFF}};
  ASSERT_TRUE(xdraw::draw_boxes(server.Name(), kBoxes, sizeof(kBoxes) / sizeof(kBoxes[0])));
  WriteSettings(u"<qimba width=\"61\" height=\"33\" bitspixel=\"32\"/>");

  ASSERT_EQ(0, RunOn("x11:" + server.Name(), {}));
  std::vector<CaptureFile> files = Captures();
  ASSERT_EQ(1u, files.size());
  std::string bmp = qtest::ReadHostFile(m_dir.Host(files[0].strName));

  const std::string strDump = m_dir.Host("screen.xwd");
  // The dump is taken after the capture with no drawing in between, so both record the same
  // screen.
  const std::string strCommand = strXwd + " -root -silent -display " + server.Name() + " -out " + strDump;
  ASSERT_EQ(0, std::system(strCommand.c_str()));
  int nWidth = 0, nHeight = 0;
  std::vector<COLORREF> screen = qtest::ReadXwd(strDump, nWidth, nHeight);
  ASSERT_EQ(61, nWidth);
  ASSERT_EQ(33, nHeight);

  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(32, Le16(bmp, 28));
  uint32_t nOffset = Le32(bmp, 10);
  ASSERT_EQ(nOffset + 61 * 33 * 4, bmp.size());
  for (int y = 0; y < 33; ++y) {
    for (int x = 0; x < 61; ++x) {
      size_t nAt = nOffset + ((32 - y) * 61 + x) * 4;
      // RGB takes red first while the file stores blue first, hence the falling offsets.
      COLORREF crCaptured = RGB(static_cast<uint8_t>(bmp[nAt + 2]), static_cast<uint8_t>(bmp[nAt + 1]),
                                static_cast<uint8_t>(bmp[nAt]));
      ASSERT_EQ(screen[static_cast<size_t>(y) * 61 + x], crCaptured) << x << "," << y;
    }
  }
}

struct PathCase {
  DWORD dwStamp;
  int nIndex;
  const char16_t* pExpected;
};

// A display file that shrank under the capture cannot be copied: the copy
// says so instead of handing on a bitmap that is no picture of the screen.
TEST(CaptureCopy, ADisplayThatShrankIsNoCopy) {
  qtest::ScratchDir dir;
  const std::string strDisplay = dir.Host("display");
  std::string strError;
  ASSERT_TRUE(qhost::create_virtual_display(strDisplay, 16, 8, 16, strError));
  setenv("QIMBA_DISPLAY", ("virtual:" + strDisplay).c_str(), 1);
  // Set after the variable, so that the display is looked up anew under the new name.
  qhost::reset_current_display();
  CQimbaGenericBitmap* pBitmap = QimbaCreateBitmapObject(16);
  ASSERT_NE(nullptr, pBitmap);
  pBitmap->CreateDIB(16, 8);
  HBITMAP hBitmap = pBitmap->GetHBitmap(NULL);
  // This copy must succeed first: it shows that the later refusal comes from the truncation and
  // not from the setup.
  EXPECT_TRUE(CopyDisplayInto(hBitmap, 16, 8));
  std::shared_ptr<qhost::display> pDisplay = qhost::current_display();
  // Cuts the file to nothing while this process still has the display open.
  ASSERT_EQ(0, truncate(strDisplay.c_str(), 0));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(CopyDisplayInto(hBitmap, 16, 8));
  const std::string strOut = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, strOut.find("the virtual display file shrank under this process")) << strOut;
  delete pBitmap;
  // Drops this test's own reference before the current display is reset, and the variable goes
  // last, so later tests do not inherit a display whose scratch directory is gone.
  pDisplay.reset();
  qhost::reset_current_display();
  unsetenv("QIMBA_DISPLAY");
}

// The stamp is unsigned but printed as signed, zero-padded to ten characters with the sign
// included: -42 gives -000000042. Both widths are minimums, so -2147483648 keeps its eleven
// characters and index 123456 its six digits.
TEST(CapturePath, StampAndIndexArePaddedSignedNumbers) {
  const PathCase kCases[] = {
      {123456, 3, u"\\Storage Card\\qimba_0000123456_00003.bmp"},
      {static_cast<DWORD>(-42), 1, u"\\Storage Card\\qimba_-000000042_00001.bmp"},
      {0x80000000u, 1, u"\\Storage Card\\qimba_-2147483648_00001.bmp"},
      {7, 123456, u"\\Storage Card\\qimba_0000000007_123456.bmp"},
  };
  for (const PathCase& c : kCases) {
    WCHAR szPath[MAX_PATH];
    ASSERT_TRUE(FormatCapturePath(szPath, u"\\Storage Card\\", c.dwStamp, c.nIndex));
    EXPECT_EQ(std::u16string(c.pExpected), std::u16string(szPath));
  }
}

TEST(CapturePath, ADirectoryTooDeepForTheNameIsRefused) {
  // The directory has 242 characters and the file name would add 26, which makes 268 and exceeds
  // the 260 of MAX_PATH.
  std::u16string strDir = u"\\" + std::u16string(240, u'd') + u"\\";
  WCHAR szPath[MAX_PATH];
  EXPECT_FALSE(FormatCapturePath(szPath, strDir.c_str(), 1, 1));
}

}  // namespace
