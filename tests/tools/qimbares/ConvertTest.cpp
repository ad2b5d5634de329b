// QimbaRes convert: every PNG colour type and bit depth, interlaced or not,
// at both depths; each result, drawn with per-pixel alpha onto a background,
// matches the PNG composited onto it within the rounding of the formats.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "QimbaGenericBitmap.h"
#include "support/BitmapTestFiles.h"
#include "support/PackFixture.h"
#include "support/ScratchDir.h"

using namespace pngtest;

namespace {

std::string ToolPath() { return std::string(QIMBA_BINARY_DIR) + "/tools/QimbaRes/QimbaRes"; }

// colorType is the PNG code: 0 gray, 2 RGB, 3 palette, 4 gray with alpha, 6 RGBA. With trns set,
// Build gives a palette an alpha per entry, and makes one colour of a gray or RGB image
// transparent; it has no effect on types 4 and 6.
struct ConvertCase {
  const char* name;
  int colorType;
  int bitDepth;
  bool interlace;
  bool trns;
};

// A repeatable scatter of values from 0 to 2^bitDepth - 1. The unsigned product wraps at 32 bits,
// and its low byte is dropped because the lowest bits of such a product repeat in short cycles.
// Sample(0, 0, 0, 8) is 58, and at 4 bits the same pixel gives 58 % 16 = 10.
uint32_t Sample(int x, int y, int k, int bitDepth) {
  uint32_t h = (uint32_t)(x * 37 + y * 71 + k * 53 + 11) * 2654435761u;
  return (h >> 8) % (1u << bitDepth);
}

// 16-bit samples round to the nearest value: 128 gives 0 and 129 gives 1. For 1, 2, 4 and 8 bits
// the division has no remainder, as 255 is a multiple of 1, 3, 15 and 255; a 2-bit 2 becomes 510 /
// 3 = 170.
uint8_t To8(uint32_t sample, int bitDepth) {
  if (bitDepth == 16) return (uint8_t)((sample * 255 + 32767) / 65535);
  return (uint8_t)(sample * 255 / ((1u << bitDepth) - 1));
}

// The PNG of a case and the straight 8-bit RGBA it stands for.
PngSpec Build(const ConvertCase& c, int width, int height, std::vector<uint8_t>& rgba) {
  PngSpec image;
  image.width = width;
  image.height = height;
  image.colorType = c.colorType;
  image.bitDepth = c.bitDepth;
  image.interlace = c.interlace;
  const int channels = ChannelsOf(c.colorType);
  // The palette has an entry for each index the bit depth can express, so no sample points past
  // its end. For the other colour types the count is 0 and the loop does nothing.
  const int entries = c.colorType == 3 ? std::min(256, 1 << c.bitDepth) : 0;
  for (int i = 0; i < entries; ++i) {
    // The casts wrap at 256, and the odd factors keep all 256 entries distinct in each channel.
    // Entry 3 is (87, 0, 200) with alpha 36.
    image.palette.push_back((uint8_t)(i * 29));
    image.palette.push_back((uint8_t)(i * 83 + 7));
    image.palette.push_back((uint8_t)(i * 151 + 3));
    if (c.trns) image.trns.push_back((uint8_t)(i * 97 + 1));
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t s[4];
      for (int k = 0; k < channels; ++k) s[k] = Sample(x, y, k, c.bitDepth);
      if (c.colorType == 3) s[0] %= (uint32_t)entries;
      for (int k = 0; k < channels; ++k) image.samples.push_back((uint16_t)s[k]);
    }
  }
  // The colour keyed by tRNS for gray and RGB is the first pixel's.
  if (c.trns && (c.colorType == 0 || c.colorType == 2)) {
    // A tRNS key takes two bytes per channel, high byte first, whatever the bit depth. For 8-bit
    // samples the first byte is therefore 0.
    for (int k = 0; k < channels; ++k) {
      image.trns.push_back((uint8_t)(image.samples[k] >> 8));
      image.trns.push_back((uint8_t)image.samples[k]);
    }
  }
  // This pass starts only when samples is complete: the key colour comes from it, and a later
  // push_back could move the storage that s points into.
  for (int p = 0; p < width * height; ++p) {
    const uint16_t* s = &image.samples[(size_t)p * channels];
    uint8_t r, g, b, a = 255;
    switch (c.colorType) {
      case 0:
        r = g = b = To8(s[0], c.bitDepth);
        // The key is compared at full depth, before To8. Two 16-bit grays that round to the same
        // 8-bit value are still different colours here, and only the one equal to the key turns
        // transparent.
        if (c.trns && s[0] == image.samples[0]) a = 0;
        break;
      case 2:
        r = To8(s[0], c.bitDepth), g = To8(s[1], c.bitDepth), b = To8(s[2], c.bitDepth);
        if (c.trns && s[0] == image.samples[0] && s[1] == image.samples[1] && s[2] == image.samples[2]) a = 0;
        break;
      case 3:
        r = image.palette[s[0] * 3], g = image.palette[s[0] * 3 + 1], b = image.palette[s[0] * 3 + 2];
        if (c.trns) a = image.trns[s[0]];
        break;
      case 4:
        r = g = b = To8(s[0], c.bitDepth);
        a = To8(s[1], c.bitDepth);
        break;
      default:
        r = To8(s[0], c.bitDepth), g = To8(s[1], c.bitDepth), b = To8(s[2], c.bitDepth);
        a = To8(s[3], c.bitDepth);
        break;
    }
    rgba.insert(rgba.end(), {r, g, b, a});
  }
  return image;
}

bool AnyTransparent(const std::vector<uint8_t>& rgba) {
  // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
  for (size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return true;
  }
  return false;
}

class Convert : public ::testing::TestWithParam<ConvertCase> {};

}  // namespace

TEST_P(Convert, DrawnWithAlphaMatchesThePngComposited) {
  const ConvertCase& c = GetParam();
  // The odd width gives the 16-bit rows a padding pixel and makes rows of 1-, 2- and 4-bit samples
  // end inside a byte. Both sides exceed 8, so an interlaced image has pixels in each of the seven
  // passes.
  const int width = 13, height = 9;
  std::vector<uint8_t> rgba;
  PngSpec image = Build(c, width, height, rgba);
  qtest::ScratchDir dir;
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("in.png"), [&] {
    std::string png = EncodePng(image);
    return std::vector<BYTE>(png.begin(), png.end());
  }()));
  const bool transparent = AnyTransparent(rgba);
  // 16-bit samples are rounded to 8 bits once more.
  const double slack = c.bitDepth == 16 ? 1.0 : 0.0;
  // What the blends lose by their formulas, in channel units: the 32-bit one
  // weighs the background by (255 - a) / 256 and cuts, on a rounded
  // premultiplied colour (2.5); the 16-bit one has 64 alpha steps and weighs
  // by (63 - a) / 64 and cuts, on rounded 5- and 6-bit colours (3).
  const double tolerance[2] = {3.0, 2.5};
  // The three channels differ, so a swap of red and blue shows up wherever the background shines
  // through.
  const COLORREF crBack = RGB(200, 60, 120);

  for (int depth : {16, 32}) {
    SCOPED_TRACE(depth);
    const std::string name = "out" + std::to_string(depth);
    qtest::ProgramResult run = qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host(name + ".bmp"),
                                               "--depth", std::to_string(depth)});
    ASSERT_EQ(0, run.nExitCode) << run.strErrors;
    const bool alphaFile = qtest::HostFileExists(dir.Host(name + ".alpha"));
    // A 565 pixel has no room for alpha, so transparency needs a second file at 16 bits. At 32
    // bits no such file may appear, even for a transparent image.
    EXPECT_EQ(depth == 16 && transparent, alphaFile);
    const std::u16string bmpPath = qtest::ToWinPath(dir.Host(name + ".bmp"));
    const std::u16string alphaPath = qtest::ToWinPath(dir.Host(name + ".alpha"));
    // At 16 bits the flag follows the alpha file; at 32 bits it follows the image, because there
    // is no file to tell.
    CQimbaGenericBitmap* pSrc = QimbaLoadBmpFromFile(bmpPath.c_str(), depth == 16 ? alphaFile : transparent,
                                                     alphaFile ? alphaPath.c_str() : NULL);
    ASSERT_NE(nullptr, pSrc);
    EXPECT_EQ(depth, pSrc->GetBitsPixel());
    // The sizes are asserted, not just expected, because the blend and the pixel loops below rely
    // on them.
    ASSERT_EQ(width, pSrc->GetWidth());
    ASSERT_EQ(height, pSrc->GetHeight());

    CQimbaGenericBitmap* pBack = QimbaCreateBitmapObject(depth);
    ASSERT_TRUE(pBack->CreateDIB(width, height));
    ASSERT_TRUE(pBack->FillColor(crBack, NULL));
    const LPBYTE pBackBits = pBack->GetData()->pBmpBits;
    // Rows are padded to four bytes. At 16 bits 13 pixels take the room of 14; at 32 bits a row
    // needs no padding.
    const int rowPixels = depth == 16 ? (width + 1) & ~1 : width;
    // The background as the bitmap holds it, per channel.
    double back[3];
    // The background is read back from the first pixel instead of worked out from crBack, so
    // whatever the fill lost in going to 5 and 6 bits is not charged to the blend.
    if (depth == 16) {
      const WORD w = ((const WORD*)pBackBits)[0];
      back[0] = w >> 11, back[1] = (w >> 5) & 63, back[2] = w & 31;
    } else {
      back[0] = pBackBits[2], back[1] = pBackBits[1], back[2] = pBackBits[0];
    }
    if (transparent) {
      // The constant alpha of 255 leaves the source's own alpha as the only weight.
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      ASSERT_TRUE(pBack->AlphaBlend(0, 0, width, height, pSrc, 0, 0, blend));
    } else {
      ASSERT_TRUE(pBack->BitBlt(0, 0, width, height, pSrc, 0, 0, SRCCOPY));
    }

    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The bitmap holds its bottom row first, while rgba starts at the top. Pixel (0, 0) is at
        // 8 * 14 = 112 at 16 bits and at 8 * 13 = 104 at 32 bits.
        const size_t at = (size_t)(height - 1 - y) * rowPixels + x;
        const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
        const double a = p[3] / 255.0;
        double got[3];
        double max[3] = {255, 255, 255};
        if (depth == 16) {
          const WORD w = ((const WORD*)pBackBits)[at];
          got[0] = w >> 11, got[1] = (w >> 5) & 63, got[2] = w & 31;
          max[0] = 31, max[1] = 63, max[2] = 31;
        } else {
          got[0] = pBackBits[at * 4 + 2], got[1] = pBackBits[at * 4 + 1], got[2] = pBackBits[at * 4];
        }
        for (int k = 0; k < 3; ++k) {
          // The straight colour is scaled to the channel's range and mixed by alpha. At 32 bits, a
          // red of 100 with alpha 51 over 200 gives 100 * 0.2 + 200 * 0.8 = 180. For an opaque
          // pixel the background term drops out, which also fits the plain BitBlt.
          const double expected = p[k] / 255.0 * max[k] * a + back[k] * (1 - a);
          const double diff = std::fabs(got[k] - expected);
          // The comparison picks tolerance 3.0 for 16 bits and 2.5 for 32. Slack is scaled to the
          // channel, about 0.12 for one of 5 bits, and the tiny last term absorbs floating-point
          // error.
          ASSERT_LE(diff, tolerance[depth == 32] + slack * max[k] / 255.0 + 1e-9)
              << "pixel " << x << "," << y << " channel " << k << " alpha " << (int)p[3];
        }
      }
    }
    delete pBack;
    delete pSrc;
  }
}

// PNG allows fewer than 8 bits only for gray and palette images, and 16 bits not for palettes. The
// names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Convert,
    ::testing::Values(ConvertCase{"Gray1", 0, 1, false, false}, ConvertCase{"Gray2Interlaced", 0, 2, true, false},
                      ConvertCase{"Gray4KeyedByTrns", 0, 4, false, true}, ConvertCase{"Gray8", 0, 8, false, false},
                      ConvertCase{"Gray16Interlaced", 0, 16, true, false},
                      ConvertCase{"Gray16KeyedByTrns", 0, 16, false, true}, ConvertCase{"Rgb8", 2, 8, false, false},
                      ConvertCase{"Rgb8KeyedByTrnsInterlaced", 2, 8, true, true},
                      ConvertCase{"Rgb16", 2, 16, false, false}, ConvertCase{"Palette1", 3, 1, false, false},
                      ConvertCase{"Palette2WithAlpha", 3, 2, false, true},
                      ConvertCase{"Palette4Interlaced", 3, 4, true, false},
                      ConvertCase{"Palette8WithAlpha", 3, 8, false, true},
                      ConvertCase{"GrayAlpha8", 4, 8, false, false},
                      ConvertCase{"GrayAlpha16Interlaced", 4, 16, true, false},
                      ConvertCase{"Rgba8", 6, 8, false, false}, ConvertCase{"Rgba8Interlaced", 6, 8, true, false},
                      ConvertCase{"Rgba16", 6, 16, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertFiles, OpaqueImageRemovesAStaleAlphaFile) {
  qtest::ScratchDir dir;
  ConvertCase transparentCase{"", 6, 8, false, false}, opaqueCase{"", 2, 8, false, false};
  // The order matters: the transparent image has to leave o.alpha behind so that the opaque one,
  // written to the same output, has something to remove.
  for (const ConvertCase* c : {&transparentCase, &opaqueCase}) {
    std::vector<uint8_t> rgba;
    std::string png = EncodePng(Build(*c, 4, 4, rgba));
    ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("in.png"), std::vector<BYTE>(png.begin(), png.end())));
    // No depth is given, and the alpha file expected from the first run shows that the default is
    // 16 bits. The upper-case extension must still be replaced to form o.alpha.
    qtest::ProgramResult run = qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host("o.BMP")});
    ASSERT_EQ(0, run.nExitCode) << run.strErrors;
    EXPECT_EQ(c == &transparentCase, qtest::HostFileExists(dir.Host("o.alpha")));
  }
}

// The 16-bit file has the layout of the framework's own writer: 70-byte
// headers, BI_BITFIELDS 565, rows padded to four bytes, bottom row first.
TEST(ConvertFiles, WritesTheFrameworksBmpLayout) {
  qtest::ScratchDir dir;
  PngSpec image;
  image.width = 3;
  image.height = 2;
  image.colorType = 2;
  image.samples = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 8, 4, 8};
  std::string png = EncodePng(image);
  ASSERT_TRUE(qtest::WriteAllBytes(dir.Host("in.png"), std::vector<BYTE>(png.begin(), png.end())));
  ASSERT_EQ(0, qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host("o.bmp")}).nExitCode);
  std::vector<BYTE> bmp = qtest::ReadAllBytes(dir.Host("o.bmp"));
  // A row is 3 * 2 = 6 bytes, padded to 8, and there are two rows.
  ASSERT_EQ(70u + 16u, bmp.size());
  EXPECT_EQ(70, bmp[10]);
  EXPECT_EQ(3, bmp[30]);  // BI_BITFIELDS
  // Words are stored low byte first.
  auto word = [&bmp](size_t at) { return (unsigned)(bmp[at] | bmp[at + 1] << 8); };
  // Bottom row first: white, black, (8, 4, 8) -> 565 (1, 1, 1), then the pad.
  EXPECT_EQ(0xFFFFu, word(70));
  EXPECT_EQ(0x0000u, word(72));
  // 8 >> 3, 4 >> 2 and 8 >> 3 are all 1, so the word is 2048 + 32 + 1 = 0x0821. It is the smallest
  // nonzero value in every channel and shows a misplaced shift.
  EXPECT_EQ(0x0821u, word(74));
  // The top row starts at 70 + 8 = 78, after the padded bottom row: red, green, blue.
  EXPECT_EQ(0xF800u, word(78));
  EXPECT_EQ(0x07E0u, word(80));
  EXPECT_EQ(0x001Fu, word(82));
  // An independent decoder reads it as the same picture.
  if (qtest::IndependentDecoderAvailable(qtest::DECODER_PILLOW)) {
    int w = 0, h = 0;
    std::vector<BYTE> decoded;
    ASSERT_TRUE(qtest::DecodeWithIndependentTool(qtest::DECODER_PILLOW, dir.Host("o.bmp"), &w, &h, &decoded));
    ASSERT_EQ(3, w);
    ASSERT_EQ(2, h);
    // Decoders widen 5 bits differently: 31 becomes 248 by a plain shift and 255 by scaling. The
    // bound accepts both.
    EXPECT_GE(decoded[0], 247);  // top left red
    EXPECT_LE(decoded[1], 8);
  }
}
