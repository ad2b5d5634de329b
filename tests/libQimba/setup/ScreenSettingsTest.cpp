// Screen settings from qimba.xml beside the executable, else from the display.
// They are read once per process, so each case copies this test program into
// a fresh directory with its own qimba.xml and runs the copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QimbaSetup.h"
#include "inner/MVGlobalData.h"
#include "support/LogCapture.h"
#include "support/PackFixture.h"

namespace {

// Runs this program as a child of itself to see which screen settings a fresh process settles on.
// RunChild starts the copy with a filter for ScreenSettingsChild.Report and hands it the output
// path, the display and the variant through the environment. Report writes bits, width and height
// to the output file; RunChild reads them back together with the messages in the child's log. The
// two parameterised suites compare both with their tables, one for the getters and one for the
// desktop variant.
const char kChildOutput[] = "QIMBA_SETUP_CHILD_OUTPUT";
// Set: the child reports the desktop variant's settings instead.
const char kChildDesktop[] = "QIMBA_SETUP_CHILD_DESKTOP";

// Works for ASCII: each character becomes a low byte and a zero high byte behind the little-endian
// mark, so <q turns into FF FE 3C 00 71 00.
std::string Utf16File(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

std::string SelfPath() {
  char szPath[4096];
  ssize_t n = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
  // readlink writes no closing zero, so the length has to come from n. On failure the result is
  // empty and the copy in RunChild throws.
  return n > 0 ? std::string(szPath, (size_t)n) : std::string();
}

struct ChildResult {
  std::string values;                 // "bits width height"
  std::vector<std::string> messages;  // of its log file
};

// Runs a copy of this program in dir (which may hold a qimba.xml) on the display.
ChildResult RunChild(const qtest::ScratchDir& dir, const std::string& display,
                     bool bDesktop = false) {
  const std::string copy = dir.Host("setup_child");
  // copy_file throws if the target exists, so a scratch directory serves for one run.
  std::filesystem::copy_file(SelfPath(), copy);
  const std::string output = dir.Host("values.txt");
  qtest::ProgramResult run = qtest::RunProgram(
      {copy, "--gtest_filter=ScreenSettingsChild.Report"},
      {std::string(kChildOutput) + "=" + output, "QIMBA_DISPLAY=" + display,
       "QIMBA_DISPLAY_SIZE=320x240x32", std::string(kChildDesktop) + "=" + (bDesktop ? "1" : "")});
  // A non-fatal check, because the ASSERT macros cannot be used in a function that returns a
  // value. The child's output is streamed to show why it failed.
  EXPECT_EQ(0, run.nExitCode) << run.strOutput << run.strErrors;
  ChildResult result;
  result.values = qtest::ReadHostFile(output);

  std::string log;
  log = qtest::ReadHostFile(dir.Host("setup_child.qimbalog"));
  std::u16string text;
  // Starts behind the two bytes of the mark and joins low and high byte, so 41 00 gives 0x0041.
  // The bound i + 1 leaves out an odd last byte.
  for (size_t i = 2; i + 1 < log.size(); i += 2)
    text += (char16_t)((unsigned char)log[i] | ((unsigned char)log[i + 1] << 8));
  size_t start = 0, end;
  // Takes just the lines closed by CR LF; a tail without one is dropped.
  while ((end = text.find(u"\r\n", start)) != std::u16string::npos) {
    std::u16string line = text.substr(start, end - start);
    // Cuts off what stands before the first colon and space, so a message may contain that pair
    // itself. A line without it is kept whole.
    size_t colon = line.find(u": ");
    std::string message;
    // The cast keeps ASCII as it is and would garble anything else, so expected messages have to
    // be ASCII.
    for (char16_t c : line.substr(colon == std::u16string::npos ? 0 : colon + 2))
      message += (char)c;
    result.messages.push_back(message);
    start = end + 2;
  }
  return result;
}

}  // namespace

// The child's side: reports what the getters give, once settled.
TEST(ScreenSettingsChild, Report) {
  const char* pOutput = std::getenv(kChildOutput);
  // In an ordinary run of the test program the variable is not set and the case is skipped.
  if (pOutput == nullptr) GTEST_SKIP() << "runs only as the child of ScreenSettings tests";
  const char* pDesktop = std::getenv(kChildDesktop);
  // RunChild passes this variable in both modes, empty for the plain one, so being set is not
  // enough: it must also have a value.
  if (pDesktop != nullptr && *pDesktop != 0) {
    // A settings object of its own, settled by the desktop variant; the
    // getters then find it initialised and ask nothing more.
    CMvGlobalData settings;
    settings.InitWin();
    std::ofstream(pOutput) << settings.GetBitsPixel() << " " << settings.GetScreenWidth() << " "
                           << settings.GetScreenHeight();
    return;
  }
  int nBits = QimbaGetBitsPixel();
  int nWidth = QimbaGetScreenWidth();
  int nHeight = QimbaGetScreenHeight();
  std::ofstream(pOutput) << nBits << " " << nWidth << " " << nHeight;
}

// The name field becomes part of the test name, so it must be unique in its table and hold only
// letters, digits or underscores.
struct SettingsCase {
  const char* name;
  const char* xml;      // null: no qimba.xml; "DIR": a directory of that name
  const char* display;  // QIMBA_DISPLAY of the child
  const char* values;   // what the getters give
  const char* message;  // the one message logged, or "" for none
};

class ScreenSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ScreenSettings, FromTheFileElseTheDisplay) {
  const SettingsCase& c = GetParam();
  qtest::ScratchDir dir;
  // The null test comes first because a std::string cannot be built from null. With DIR the path
  // exists but is no file; the expected result equals that of no file, with nothing logged.
  if (c.xml != nullptr && std::string(c.xml) == "DIR")
    std::filesystem::create_directories(dir.Host("qimba.xml"));
  else if (c.xml != nullptr)
    qtest::WriteHostFile(dir.Host("qimba.xml"), Utf16File(c.xml));
  ChildResult result = RunChild(dir, c.display);
  EXPECT_EQ(c.values, result.values);
  if (*c.message == 0) {
    // front() would be undefined on an empty vector, but the streamed part is evaluated only when
    // the check fails, and then there is a message.
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
  } else {
    ASSERT_FALSE(result.messages.empty());
    std::string expected = c.message;
    // %s stands for the settings path, which is known only at run time. The log shows it with
    // backslashes, so /tmp/x/qimba.xml is expected as \tmp\x\qimba.xml.
    size_t at = expected.find("%s");
    if (at != std::string::npos) {
      std::string path = dir.Host("qimba.xml");
      for (char& ch : path) ch = ch == '/' ? '\\' : ch;
      expected.replace(at, 2, path);
    }
    // Compares the last message, so one logged earlier on the way does not matter.
    EXPECT_EQ(expected, result.messages.back());
  }
}

// A fault in the file discards it whole: 24 bits with a good 800 by 480 still gives 32 320 240,
// the size RunChild sets for the display. Width 32768 is refused, and so is 32767 by 32767, while
// 16384 by 4096 at 32 bits, which is 256 MiB of pixels, is accepted. 4294967297 is 2^32 + 1 and
// would wrap to a plausible width of 1 in 32 bits. A good file needs no display; with neither, 16
// 480 272 is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenSettings,
    ::testing::Values(
        SettingsCase{"NoFile", nullptr, "memory", "32 320 240", ""},
        SettingsCase{"FileWins", "<qimba width=\"800\" height=\"480\" bitspixel=\"32\"/>",
                     "memory", "32 800 480", ""},
        SettingsCase{"AnyRootNameAndCase", "<Screen WIDTH=\"640\" Height=\"360\" BitsPixel=\"16\"/>",
                     "memory", "16 640 360", ""},
        SettingsCase{"BitsNeither16Nor32", "<q width=\"800\" height=\"480\" bitspixel=\"24\"/>",
                     "memory", "32 320 240",
                     "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"WidthZero", "<q width=\"0\" height=\"480\" bitspixel=\"16\"/>", "memory",
                     "32 320 240", "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"WidthNotANumber", "<q width=\"wide\" height=\"480\" bitspixel=\"16\"/>",
                     "memory", "32 320 240",
                     "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"WiderThanABitmap", "<q width=\"32768\" height=\"10\" bitspixel=\"16\"/>",
                     "memory", "32 320 240",
                     "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"WidthPast32Bits", "<q width=\"4294967297\" height=\"10\" bitspixel=\"16\"/>",
                     "memory", "32 320 240",
                     "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"MorePixelsThanABitmap",
                     "<q width=\"32767\" height=\"32767\" bitspixel=\"32\"/>", "memory",
                     "32 320 240", "the properties in qimba.xml is invalid, use device proptities"},
        SettingsCase{"LargestBitmap", "<q width=\"16384\" height=\"4096\" bitspixel=\"32\"/>",
                     "memory", "32 16384 4096", ""},
        SettingsCase{"NoBitsPixel", "<q width=\"800\" height=\"480\"/>", "memory", "32 320 240",
                     "qimba.xml, the bitspixel item can't be found, use device proptities"},
        SettingsCase{"NoHeight", "<q width=\"800\" bitspixel=\"16\"/>", "memory", "32 320 240",
                     "qimba.xml, the screen width item or screen height item can't be found, use "
                     "device proptities"},
        SettingsCase{"OnlyAComment", "<!-- no root -->", "memory", "32 320 240",
                     "qimba.xml, the screen width item or screen height item can't be found, use "
                     "device proptities"},
        SettingsCase{"NotXml", "width=800", "memory", "32 320 240",
                     "Load xml file %s failed. use device proptities"},
        SettingsCase{"ADirectory", "DIR", "memory", "32 320 240", ""},
        SettingsCase{"NoDisplay", nullptr, "fbdev:/nonexistent/fb9", "16 480 272",
                     "no display, use m_nBitsPixel = 16, m_nScreenWidth = 480, m_nScreenHeight = "
                     "272"},
        SettingsCase{"FileWithoutDisplay", "<q width=\"800\" height=\"480\" bitspixel=\"32\"/>",
                     "fbdev:/nonexistent/fb9", "32 800 480", ""}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct DesktopCase {
  const char* name;
  const char* xml;      // null: no qimba.xml
  const char* values;   // what the settings give
  const char* message;  // the last message logged, or "" for none
};

class DesktopSettings : public ::testing::TestWithParam<DesktopCase> {};

// Here the file counts item by item. Without bitspixel the sizes 800 and 480 stay and the depth
// falls back to 16; without height the given depth of 32 is lost as well, leaving 16 480 272.
TEST_P(DesktopSettings, FromTheFileElseTheDefaults) {
  const DesktopCase& c = GetParam();
  qtest::ScratchDir dir;
  if (c.xml != nullptr) qtest::WriteHostFile(dir.Host("qimba.xml"), Utf16File(c.xml));
  // The child has a 320 by 240 display, yet no row expects that size, so a query of the display
  // would show up as a failure.
  ChildResult result = RunChild(dir, "memory", true);
  EXPECT_EQ(c.values, result.values);
  if (*c.message == 0) {
    EXPECT_TRUE(result.messages.empty()) << result.messages.front();
  } else {
    ASSERT_FALSE(result.messages.empty());
    EXPECT_EQ(c.message, result.messages.back());
  }
}

// No validation and no display query: whatever the file says stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopSettings,
    ::testing::Values(
        DesktopCase{"NoFile", nullptr, "16 480 272",
                    "Load xml file c:\\qimba.xml failed. use m_nBitsPixel = 16, m_nScreenWidth = "
                    "480, m_nScreenHeight = 272"},
        DesktopCase{"FileWins", "<qimba width=\"800\" height=\"480\" bitspixel=\"32\"/>",
                    "32 800 480", ""},
        DesktopCase{"BitsNotChecked", "<q width=\"800\" height=\"480\" bitspixel=\"24\"/>",
                    "24 800 480", ""},
        DesktopCase{"NoBitsPixelKeepsTheSizes", "<q width=\"800\" height=\"480\"/>", "16 800 480",
                    "the bitspixel item can't be found, use m_nBitsPixel = 16"},
        DesktopCase{"NoHeight", "<q width=\"800\" bitspixel=\"32\"/>", "16 480 272",
                    "the screen width item or screen height item can't be found, use "
                    "m_nScreenWidth = 480, m_nScreenHeight = 272"},
        DesktopCase{"OnlyAComment", "<!-- no root -->", "16 480 272",
                    "the screen width item or screen height item can't be found, use "
                    "m_nScreenWidth = 480, m_nScreenHeight = 272"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A settings file saved as UTF-8 is ignored as before, and the log says what
// it must be.
TEST(ScreenSettingsFile, InUtf8IsToldToBeUtf16WithAMark) {
  qtest::ScratchDir dir;
  // Written as plain bytes and not through Utf16File, so the file has no mark.
  qtest::WriteHostFile(dir.Host("qimba.xml"), "<qimba width=\"800\" height=\"480\" bitspixel=\"16\"/>");
  ChildResult result = RunChild(dir, "memory");
  EXPECT_EQ("32 320 240", result.values);
  const std::string kHint =
      "CQimbaXmlDoc::LoadXmlFile, the file looks like UTF-8: it must be UTF-16 with a byte-order mark";
  // Searched for anywhere in the list, because the hint precedes the message about falling back,
  // which must come last.
  EXPECT_NE(result.messages.end(), std::find(result.messages.begin(), result.messages.end(), kHint));
  // Stops the test before back() is called on an empty vector.
  ASSERT_FALSE(result.messages.empty());
  EXPECT_NE(std::string::npos, result.messages.back().find("use device proptities"));
}
