// QimbaRes describe: the description of a converted bitmap loads through the
// framework's bitmap cache with the attributes the tool saw and was given.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "PngWriter.h"
#include "QimbaGenericBitmap.h"
#include "QimbaResource.h"
#include "QimbaSetup.h"
#include "support/PackFixture.h"
#include "support/ResTestFiles.h"
#include "support/ScratchDir.h"

using namespace pngtest;

namespace {

// QIMBA_BINARY_DIR has to be a string literal set by the build, since the std::string constructor
// takes it directly.
std::string ToolPath() { return std::string(QIMBA_BINARY_DIR) + "/tools/QimbaRes/QimbaRes"; }

// Samples run through multiples of 17, wrapping at 256 (sample 16 is 272 % 256 = 16). With colour
// type 6 each fourth sample is an alpha, starting 51, 119, 187, so the picture really is
// translucent and the tool has alpha to find.
void WritePng(const std::string& path, int colorType) {
  PngSpec image;
  image.width = 5;
  image.height = 3;
  image.colorType = colorType;
  for (int i = 0; i < 15 * ChannelsOf(colorType); ++i) image.samples.push_back((uint16_t)(i * 17 % 256));
  qtest::WriteHostFile(path, EncodePng(image));
}

}  // namespace

// One conversion and description, with the attributes expected after loading. The options go to
// describe only; convert gets just the depth. QIMBA_INVALID_TRANS_COLOR and -1 stand for a key
// colour or constant alpha that was not given.
struct DescribeCase {
  const char* name;
  int colorType;
  int depth;
  std::vector<std::string> options;
  bool perPixelAlpha;
  COLORREF trans;
  int constantAlpha;
};

class Describe : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(Describe, LoadsThroughTheCache) {
  const DescribeCase& c = GetParam();
  qtest::ScratchDir dir;
  qtest::ResTree skin(dir, "skin");
  skin.Text("color/qimba.color", u"");
  // The bitmap is converted into bitmap/pics, and the tool fails with exit code 4 when the
  // output's folder does not exist, so something has to be placed there first.
  skin.Text("bitmap/pics/readme.txt", u"");
  WritePng(dir.Host("in.png"), c.colorType);
  ASSERT_EQ(0, qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), skin.Host("bitmap/pics/a.bmp"),
                               "--depth", std::to_string(c.depth)})
                   .nExitCode);
  // The description goes one folder above the bitmap, so its source has to be written as the
  // relative path pics\a.bmp.
  std::vector<std::string> argv = {ToolPath(), "describe", skin.Host("bitmap/pics/a.bmp"), "-o",
                                   skin.Host("bitmap/a.txt")};
  argv.insert(argv.end(), c.options.begin(), c.options.end());
  qtest::ProgramResult run = qtest::RunProgram(argv);
  ASSERT_EQ(0, run.nExitCode) << run.strErrors;
  std::string text = qtest::ReadHostFile(skin.Host("bitmap/a.txt"));
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ("\xFF\xFE", text.substr(0, 2));
  // The ten characters of pics\a.bmp take 20 bytes in UTF-16LE. The explicit length is needed
  // because the literal would otherwise end at its first zero byte.
  EXPECT_NE(std::string::npos, text.find(std::string("p\0i\0c\0s\0\\\0a\0.\0b\0m\0p\0", 20)));

  // The skin has to be the resource directory before the lookup, because a.txt is named without
  // its bitmap folder.
  ASSERT_TRUE(QimbaChangeResDir(skin.Win().c_str()));
  CQimbaGenericBitmap* pBitmap = QimbaGetBitmap(u"a.txt");
  ASSERT_NE(nullptr, pBitmap);
  EXPECT_EQ(c.depth, pBitmap->GetBitsPixel());
  EXPECT_EQ(5, pBitmap->GetWidth());
  EXPECT_EQ(c.perPixelAlpha, pBitmap->HasPerPixelAlpha() != FALSE);
  // Both out values start as the "not given" markers of the table, so a getter that leaves its
  // argument untouched matches a case without that attribute.
  COLORREF crTrans = QIMBA_INVALID_TRANS_COLOR;
  pBitmap->GetTransColor(&crTrans);
  EXPECT_EQ(c.trans, crTrans);
  int nAlpha = -1;
  pBitmap->GetConstantAlpha(&nAlpha);
  EXPECT_EQ(c.constantAlpha, nAlpha);
  // Gives back the reference taken by QimbaGetBitmap, after the last use of pBitmap.
  QimbaReleaseBitmap(pBitmap);
}

// The two cases with --tc cover a colour in mixed-case hex digits and the word false, which has to
// load as no key colour at all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Describe,
    ::testing::Values(DescribeCase{"Opaque16", 2, 16, {}, false, QIMBA_INVALID_TRANS_COLOR, -1},
                      DescribeCase{"Alpha16", 6, 16, {}, true, QIMBA_INVALID_TRANS_COLOR, -1},
                      DescribeCase{"Opaque32", 2, 32, {}, false, QIMBA_INVALID_TRANS_COLOR, -1},
                      DescribeCase{"Alpha32", 6, 32, {}, true, QIMBA_INVALID_TRANS_COLOR, -1},
                      DescribeCase{"KeyColourAndConstantAlpha", 2, 16, {"--tc", "FF00ff", "--ca", "128"}, false,
                                   RGB(0xFF, 0, 0xFF), 128},
                      DescribeCase{"NoKeyColour", 6, 32, {"--tc", "false"}, true, QIMBA_INVALID_TRANS_COLOR, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Without -o the description arrives on standard output, and src holds b.bmp without the scratch
// folder's path. The alpha comes from the colour type 6 input, hence pa=true.
TEST(DescribeOutput, StandardOutputNamesTheFileOnly) {
  qtest::ScratchDir dir;
  WritePng(dir.Host("in.png"), 6);
  ASSERT_EQ(0, qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host("b.bmp")}).nExitCode);
  qtest::ProgramResult run = qtest::RunProgram({ToolPath(), "describe", dir.Host("b.bmp")});
  ASSERT_EQ(0, run.nExitCode) << run.strErrors;
  EXPECT_EQ(qtest::U16("src=b.bmp\r\npa=true\r\n"), [&run] {
    std::u16string text;
    // Starts at 2 to skip the byte order mark, then joins byte pairs with the low byte first: 0x73
    // 0x00 gives 's'. The unsigned casts keep bytes from 0x80 up from being sign-extended into the
    // other half.
    for (size_t i = 2; i + 1 < run.strOutput.size(); i += 2)
      text.push_back((char16_t)((unsigned char)run.strOutput[i] | (unsigned char)run.strOutput[i + 1] << 8));
    return text;
  }());
}
