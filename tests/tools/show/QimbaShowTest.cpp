/*
 * Runs the QimbaShow tool as a child process on a small virtual display and checks which pixels it
 * changed. The fixture creates the display, opens it in the test process as well and paints it
 * with a marker colour; the tool finds the same display through the QIMBA_DISPLAY variable. Input
 * bitmaps are built in memory by MakeBmp, so a test can compute the expected colour of a pixel
 * from the same function that made it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "qhost/display.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

const char* const kTool = QIMBA_BINARY_DIR "/tools/QimbaShow/QimbaShow";

void Put16(std::string& rBytes, uint16_t n) {
  rBytes.push_back(static_cast<char>(n & 0xFF));
  rBytes.push_back(static_cast<char>(n >> 8));
}

// Little-endian, as BMP stores its fields. Negative numbers would come out in two's complement.
void Put32(std::string& rBytes, uint32_t n) {
  for (int i = 0; i < 4; ++i) rBytes.push_back(static_cast<char>(n >> (8 * i)));
}

// A bottom-up BMP of 16-bit 565 pixels (BI_BITFIELDS) or 32-bit pixels
// (BI_RGB); pixel(x, y) counts y from the top.
template <typename Pixel>
std::string MakeBmp(int nWidth, int nHeight, int nBits, Pixel pixel) {
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 16 bits are 80 bits, (80 + 31) / 32 * 4
  // = 12 bytes, two of them padding.
  const int nStride = (nWidth * nBits + 31) / 32 * 4;
  // The pixels start at 54, or at 66 for 16 bits, where three 4-byte colour masks follow the info
  // header.
  const uint32_t nOffset = 14 + 40 + (nBits == 16 ? 12 : 0);
  std::string bytes = "BM";
  Put32(bytes, nOffset + nStride * nHeight);
  Put32(bytes, 0);
  Put32(bytes, nOffset);
  Put32(bytes, 40);
  Put32(bytes, nWidth);
  Put32(bytes, nHeight);
  Put16(bytes, 1);
  Put16(bytes, static_cast<uint16_t>(nBits));
  Put32(bytes, nBits == 16 ? 3 : 0);
  Put32(bytes, nStride * nHeight);
  // Horizontal and vertical resolution, colours used and important colours, all left at zero.
  for (int i = 0; i < 4; ++i) Put32(bytes, 0);
  if (nBits == 16) {
    Put32(bytes, 0xF800);
    Put32(bytes, 0x07E0);
    Put32(bytes, 0x001F);
  }
  // The bottom row is stored first, so y runs downwards to keep pixel(x, y) counting from the top.
  for (int y = nHeight - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < nWidth; ++x) {
      if (nBits == 16) Put16(row, static_cast<uint16_t>(pixel(x, y)));
      else Put32(row, pixel(x, y));
    }
    row.resize(nStride, '\0');
    bytes += row;
  }
  return bytes;
}

class ShowRun : public testing::Test {
 protected:
  // Makes a display of 16 x 8 pixels at 16 bits. It has to be created before it can be opened, and
  // each later step relies on the one before, hence the ASSERTs. The marker 0x1234 shows
  // afterwards which pixels the tool left alone.
  void SetUp() override {
    m_strDisplay = m_dir.Host("display");
    std::string strError;
    ASSERT_TRUE(qhost::create_virtual_display(m_strDisplay, 16, 8, 16, strError)) << strError;
    m_pDisplay = qhost::open_display(("virtual:" + m_strDisplay).c_str(), nullptr, strError);
    ASSERT_TRUE(m_pDisplay) << strError;
    Fill(0x1234);
  }

  void Fill(uint16_t c) {
    for (int y = 0; y < m_pDisplay->height(); ++y)
      for (int x = 0; x < m_pDisplay->width(); ++x) At(x, y) = c;
  }

  // The row offset is applied to the pointer from pixels() before the cast; after it, the same
  // number would count in 16-bit units. Coordinates are not checked against the display's size.
  uint16_t& At(int x, int y) {
    return reinterpret_cast<uint16_t*>(m_pDisplay->pixels() + y * m_pDisplay->stride())[x];
  }

  // Passes the same display name that SetUp opened, so the tool draws where At reads.
  qtest::ProgramResult Show(const std::vector<std::string>& args) {
    return qtest::RunProgram(kTool, args, {{"QIMBA_DISPLAY", "virtual:" + m_strDisplay}});
  }

  qtest::ScratchDir m_dir;
  std::string m_strDisplay;
  // Declared last and so destroyed first: this reference to the display is dropped before the
  // scratch folder object goes away.
  std::shared_ptr<qhost::display> m_pDisplay;
};

TEST_F(ShowRun, AnOpaqueImageLandsAtItsPositionAndIsClipped) {
  // All 15 pixels get different values, so a shifted, mirrored or upside-down picture cannot pass.
  auto pixel = [](int x, int y) { return static_cast<uint32_t>(0x0841 * (x + 1) + 0x20 * y); };
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("img.bmp"), MakeBmp(5, 3, 16, pixel)));

  // At 13,6 on a 16 x 8 display only 3 columns and 2 rows of the 5 x 3 picture fit. The loop
  // checks the whole display, so pixels wrapped to another row would show.
  qtest::ProgramResult result = Show({m_dir.Host("img.bmp"), "13", "6"});
  ASSERT_EQ(0, result.nExitCode) << result.strErrors;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      bool bInside = x >= 13 && y >= 6;
      uint16_t expected = bInside ? static_cast<uint16_t>(pixel(x - 13, y - 6)) : 0x1234;
      ASSERT_EQ(expected, At(x, y)) << x << "," << y;
    }
  }
}

TEST_F(ShowRun, ThirtyTwoBitImagesAreConvertedToTheDisplay) {
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("img.bmp"),
                                   MakeBmp(2, 2, 32, [](int, int) { return 0x00FF8000u; })));
  // Without a position the picture lands at 0,0, so 1,1 is its last pixel and 2,2 the first one
  // diagonally outside.
  ASSERT_EQ(0, Show({m_dir.Host("img.bmp")}).nExitCode);
  // 888 to 565 drops the low bits.
  EXPECT_EQ((0xFF >> 3) << 11 | (0x80 >> 2) << 5, At(1, 1));
  EXPECT_EQ(0x1234, At(2, 2));
}

TEST_F(ShowRun, TheAlphaCompanionBlendsAsixteenBitImage) {
  // Left column fully transparent, right column fully opaque white.
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("img.bmp"),
                                   MakeBmp(2, 1, 16, [](int x, int) { return x ? 0xFFFFu : 0u; })));
  // The tool finds this file by the bitmap's name; it is not on the command line. It holds one
  // byte per pixel, and the length is given because the first byte is zero.
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("img.alpha"), std::string("\x00\x3F", 2)));
  ASSERT_EQ(0, Show({m_dir.Host("img.bmp"), "4", "4"}).nExitCode);
  // The left source pixel is black, so the marker survives only if its alpha is honoured.
  EXPECT_EQ(0x1234, At(4, 4));
  EXPECT_EQ(0xFFFF, At(5, 4));
}

struct FailureCase {
  std::vector<std::string> args;
  int nExitCode;
  const char* pMessage;
};

// Wrong arguments exit with 2 and unusable files with 1. The good bitmap is refused as well,
// because its alpha file has 1 byte for 4 pixels.
TEST_F(ShowRun, BadArgumentsAndFilesAreRefusedClearly) {
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("text.bmp"), "not an image at all, not a bitmap"));
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("good.bmp"), MakeBmp(2, 2, 16, [](int, int) { return 7u; })));
  ASSERT_TRUE(qtest::WriteHostFile(m_dir.Host("good.alpha"), std::string("\x3F", 1)));  // too short
  const FailureCase kCases[] = {
      {{}, 2, "usage"},
      {{m_dir.Host("good.bmp"), "3"}, 2, "usage"},
      {{m_dir.Host("good.bmp"), "3", "x"}, 2, "usage"},
      {{m_dir.Host("good.bmp"), "1", "2", "3"}, 2, "usage"},
      {{m_dir.Host("missing.bmp")}, 1, "cannot open"},
      {{m_dir.Host("text.bmp")}, 1, "not a 16- or 32-bit BMP"},
      {{m_dir.Host("good.bmp")}, 1, "not a 16- or 32-bit BMP"},
      {{m_dir.HostPath()}, 1, "cannot open"},
  };
  for (const FailureCase& c : kCases) {
    qtest::ProgramResult result = Show(c.args);
    EXPECT_EQ(c.nExitCode, result.nExitCode) << result.strErrors;
    EXPECT_NE(std::string::npos, result.strErrors.find(c.pMessage)) << result.strErrors;
  }
  // Checked after all the cases, so a single refused run that drew at the origin would be noticed.
  EXPECT_EQ(0x1234, At(0, 0)) << "nothing drawn";
}

}  // namespace
