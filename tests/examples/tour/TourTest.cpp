// The demo's tour as the README runs it (scripts/tour-run.sh), with this
// build's programs: the demo on a virtual display of its own, each tour
// script played with QimbaDisplay, each screen captured with
// QimbaCaptureScreen. The captured screens must show what the demo shows at
// that point: the skin's background, the value on the level bar and the
// thumb, the pressed button, the settings panel, the other language.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/BitmapTestFiles.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

// A BMP of 16 (RGB565) or 32 bits, its pixels as colours.
struct Picture {
  int nWidth = 0, nHeight = 0;
  std::vector<COLORREF> pixels;  // top row first

  COLORREF At(int x, int y) const { return pixels[(size_t)y * nWidth + x]; }
};

bool ReadPicture(const std::string& strPath, Picture& rPicture) {
  const std::vector<BYTE> bmp = qtest::ReadAllBytes(strPath);
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') return false;
  auto u32 = [&](size_t o) { return (DWORD)bmp[o] | (DWORD)bmp[o + 1] << 8 | (DWORD)bmp[o + 2] << 16 | (DWORD)bmp[o + 3] << 24; };
  const DWORD nOffset = u32(10);
  const int nWidth = (int)u32(18), nSignedHeight = (int)u32(22), nBits = bmp[28] | bmp[29] << 8;
  const int nHeight = nSignedHeight < 0 ? -nSignedHeight : nSignedHeight;
  if ((nBits != 16 && nBits != 32) || nWidth <= 0 || nHeight <= 0 || nWidth > 4096 || nHeight > 4096) return false;
  const size_t nStride = ((size_t)nWidth * nBits + 31) / 32 * 4;
  if (bmp.size() < nOffset + nStride * nHeight) return false;
  rPicture.nWidth = nWidth;
  rPicture.nHeight = nHeight;
  rPicture.pixels.clear();
  for (int y = 0; y < nHeight; ++y) {
    const BYTE* pRow = bmp.data() + nOffset + nStride * (nSignedHeight > 0 ? nHeight - 1 - y : y);
    for (int x = 0; x < nWidth; ++x) {
      if (16 == nBits) {
        const unsigned v = pRow[2 * x] | pRow[2 * x + 1] << 8;
        const unsigned r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        rPicture.pixels.push_back(RGB(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2));
      } else {
        rPicture.pixels.push_back(RGB(pRow[4 * x + 2], pRow[4 * x + 1], pRow[4 * x]));
      }
    }
  }
  return true;
}

struct Box {
  int x, y, cx, cy;
  bool Holds(int i, int j) const { return i >= x && i < x + cx && j >= y && j < y + cy; }
};

// Places of the 480 x 272 layout (examples/QimbaDemo/README.md).
const Box kSettingsButton = {24, 96, 160, 40};
const Box kSettingsPanel = {60, 36, 360, 200};
const Box kLevelBar = {220, 166, 200, 20};
const Box kTitle = {56, 8, 368, 28};
const int kTrackTop = 84, kThumbSide = 24, kScrollX = 452;

bool SameIn(const Picture& a, const Picture& b, const Box& box) {
  for (int y = box.y; y < box.y + box.cy; ++y)
    for (int x = box.x; x < box.x + box.cx; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

// The pixels outside the box that differ.
int ChangedOutside(const Picture& a, const Picture& b, const Box& box) {
  int n = 0;
  for (int y = 0; y < a.nHeight; ++y)
    for (int x = 0; x < a.nWidth; ++x)
      if (!box.Holds(x, y) && a.At(x, y) != b.At(x, y)) ++n;
  return n;
}

class TourTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    m_result = qtest::RunProgram({std::string(QIMBA_SOURCE_DIR) + "/scripts/tour-run.sh", "--build", QIMBA_BINARY_DIR,
                                  "--out", m_dir.HostPath(), "--depth", std::to_string(GetParam())});
    ASSERT_EQ(0, m_result.nExitCode) << m_result.strOutput << m_result.strErrors;
    const std::string strSkins = std::string(QIMBA_SOURCE_DIR) + "/examples/skins/";
    const std::string strSuffix = 32 == GetParam() ? "32" : "";
    ASSERT_TRUE(ReadPicture(strSkins + "day" + strSuffix + "/bitmap/bg.bmp", m_day));
    ASSERT_TRUE(ReadPicture(strSkins + "night" + strSuffix + "/bitmap/bg.bmp", m_night));
  }

  std::string Shot(const std::string& strName) const {
    return m_dir.Host(std::to_string(GetParam()) + "bpp-" + strName);
  }
  Picture Screen(const std::string& strName) {
    Picture picture;
    EXPECT_TRUE(ReadPicture(Shot(strName) + ".bmp", picture)) << strName;
    EXPECT_EQ(480, picture.nWidth);
    EXPECT_EQ(272, picture.nHeight);
    if (480 != picture.nWidth || 272 != picture.nHeight) picture.pixels.assign(480 * 272, CLR_INVALID);
    return picture;
  }

  // The screen's background is the skin's (it is not stretched at 480 x 272).
  void ExpectBackground(const Picture& screen, const Picture& skin, const std::string& strName) {
    for (int y : {5, 100, 271}) EXPECT_EQ(skin.At(2, y), screen.At(2, y)) << strName << " at y " << y;
  }

  // The home dialog shows the value on the level bar and the thumb.
  void ExpectValue(const Picture& screen, int nValue, const std::string& strName) {
    const int nRow = kLevelBar.y + 5, nFilled = kLevelBar.cx * nValue / 36;
    int nRun = 1;
    while (nRun < kLevelBar.cx && screen.At(kLevelBar.x + nRun, nRow) == screen.At(kLevelBar.x, nRow)) ++nRun;
    EXPECT_EQ(nFilled, nRun) << strName << ": the level bar is not filled to " << nValue << " of 36";
    const int nTop = kTrackTop + 3 * nValue;
    EXPECT_NE(screen.At(kScrollX, nTop - 1), screen.At(kScrollX, nTop)) << strName << ": thumb top";
    EXPECT_EQ(screen.At(kScrollX, nTop), screen.At(kScrollX, nTop + kThumbSide - 1)) << strName;
    EXPECT_NE(screen.At(kScrollX, nTop + kThumbSide - 1), screen.At(kScrollX, nTop + kThumbSide))
        << strName << ": thumb bottom";
  }

  qtest::ScratchDir m_dir;
  qtest::ProgramResult m_result;
  Picture m_day, m_night;
};

TEST_P(TourTest, CapturesEachScreenOfTheTour) {
  const Picture home = Screen("01-home"), arrow = Screen("02-arrow"), page = Screen("03-page"),
                thumb = Screen("04-thumb"), press = Screen("05-press"), settings = Screen("06-settings"),
                skin = Screen("07-skin"), language = Screen("08-language"), back = Screen("09-home");
  // Home, then the scroll bar: arrow (12 -> 15), page (-> 21), thumb drag (-> 6).
  ExpectBackground(home, m_day, "home");
  ExpectValue(home, 12, "home");
  ExpectValue(arrow, 15, "arrow");
  ExpectValue(page, 21, "page");
  ExpectValue(thumb, 6, "thumb");
  EXPECT_EQ(0, ChangedOutside(home, arrow, Box{220, 96, 244, 144})) << "only the value and the scroll bar change";

  // The pressed look changes the button and nothing else.
  EXPECT_FALSE(SameIn(thumb, press, kSettingsButton));
  EXPECT_EQ(0, ChangedOutside(thumb, press, kSettingsButton));

  // The settings dialog over the home dialog, which stays as it was (released).
  EXPECT_FALSE(SameIn(thumb, settings, kSettingsPanel));
  EXPECT_EQ(0, ChangedOutside(thumb, settings, kSettingsPanel));

  // The night skin: its background, the panel redrawn.
  ExpectBackground(skin, m_night, "skin");
  EXPECT_FALSE(SameIn(settings, skin, kSettingsPanel));

  // Russian: the home dialog's title above the panel changes, the skin stays.
  ExpectBackground(language, m_night, "language");
  EXPECT_FALSE(SameIn(skin, language, kTitle));

  // Back on the home dialog: night, Russian, the value kept.
  ExpectBackground(back, m_night, "home at night");
  EXPECT_TRUE(SameIn(language, back, kTitle));
  EXPECT_FALSE(SameIn(language, back, kSettingsPanel));
  ExpectValue(back, 6, "home at night");

  // The PNG files it lists hold the captured pixels (read by ImageMagick).
  for (const char* pName : {"01-home", "06-settings", "09-home"}) {
    EXPECT_NE(std::string::npos, m_result.strOutput.find(Shot(pName) + ".png")) << m_result.strOutput;
    int nWidth = 0, nHeight = 0;
    std::vector<BYTE> rgba;
    ASSERT_TRUE(qtest::DecodeWithIndependentTool(qtest::DECODER_IMAGEMAGICK, Shot(pName) + ".png", &nWidth, &nHeight, &rgba))
        << pName;
    const Picture screen = Screen(pName);
    ASSERT_EQ(480, nWidth);
    ASSERT_EQ(272, nHeight);
    int nDiffering = 0;
    for (size_t i = 0; i < screen.pixels.size(); ++i)
      if (RGB(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]) != screen.pixels[i]) ++nDiffering;
    EXPECT_EQ(0, nDiffering) << pName;
  }
}

TEST(Tour, RefusesBadArgumentsWithItsUsage) {
  const std::string strScript = std::string(QIMBA_SOURCE_DIR) + "/scripts/tour-run.sh";
  struct Case {
    std::vector<std::string> args;
    int nCode;
    const char* pMessage;
  };
  const Case cases[] = {
      {{"--out", "x"}, 2, "--build DIR is missing"},
      {{"--build", QIMBA_BINARY_DIR}, 2, "--out DIR is missing"},
      {{"--build", QIMBA_BINARY_DIR, "--out", "x", "--depth", "24"}, 2, "--depth takes 16 or 32"},
      {{"--frob"}, 2, "unknown argument \"--frob\""},
      {{"--build", "/nonexistent/build", "--out", "x"}, 1, "no build folder \"/nonexistent/build\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {strScript};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const qtest::ProgramResult r = qtest::RunProgram(argv);
    EXPECT_EQ(c.nCode, r.nExitCode) << c.pMessage;
    EXPECT_NE(std::string::npos, r.strErrors.find(c.pMessage)) << r.strErrors;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, TourTest, ::testing::Values(16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
