// QimbaRes refuses what it cannot do with a message and its exit code: bad
// command lines, missing or damaged PNG files, images too large, and outputs
// that cannot be written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PngWriter.h"
#include "support/PackFixture.h"
#include "support/ScratchDir.h"

using namespace pngtest;

namespace {

std::string ToolPath() { return std::string(QIMBA_BINARY_DIR) + "/tools/QimbaRes/QimbaRes"; }

// A 2 x 2 RGBA picture: 4 pixels of 4 channels need the 16 samples.
std::string SmallPng() {
  PngSpec image;
  image.width = 2;
  image.height = 2;
  image.colorType = 6;
  image.samples = std::vector<uint16_t>(16, 128);
  return EncodePng(image);
}

// A command line the tool has to refuse, with the exit code and the text expected on standard
// error.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;  // $D is the scratch directory
  int status;
  const char* message;  // part of standard error
};

class ToolErrors : public ::testing::TestWithParam<ErrorCase> {};

}  // namespace

// Every case gets the full set of input files in a fresh folder, so a row of the table needs only
// its arguments and expected result.
TEST_P(ToolErrors, RefusedWithMessageAndCode) {
  const ErrorCase& c = GetParam();
  qtest::ScratchDir dir;
  const std::string png = SmallPng();
  qtest::WriteHostFile(dir.Host("ok.png"), png);
  qtest::WriteHostFile(dir.Host("text.png"), "just some text, long enough for a signature");
  // The last 20 bytes are the 12-byte IEND chunk, the CRC of IDAT and the 4-byte checksum that
  // ends its zlib stream.
  qtest::WriteHostFile(dir.Host("cut.png"), png.substr(0, png.size() - 20));
  std::string badCrc = png;
  // Offset 29 is 8 bytes of signature, 4 of length, 4 of type and 13 of header data. The header
  // fields themselves stay valid, so only the checksum can give the damage away.
  badCrc[29] ^= 0x55;  // the CRC of IHDR
  qtest::WriteHostFile(dir.Host("crc.png"), badCrc);
  // A valid header of a picture larger than the tool takes, before any pixels.
  std::string header = Be32(20000) + Be32(8) + std::string("\x08\x02\x00\x00\x00", 5);
  // Ten bytes are far too few for 20000 x 8 RGB pixels. The expected answer is still "too large"
  // and not "damaged", so the size has to be judged from the header first.
  qtest::WriteHostFile(dir.Host("huge.png"), std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
                                                 Chunk("IDAT", ZlibStored(std::string(10, '\0'))) +
                                                 Chunk("IEND", ""));
  // The two bytes at offset 28 are the bit count, 0x18 = 24. The lines below set the info header
  // size at 14 to 40, and the width at 18 and height at 22 to 1, leaving the depth as the reason
  // for refusal.
  std::string bmp24 = "BM" + std::string(26, '\0') + std::string("\x18\x00", 2) + std::string(60, '\0');
  bmp24[14] = 40;
  bmp24[18] = 1;
  bmp24[22] = 1;
  qtest::WriteHostFile(dir.Host("rgb24.bmp"), bmp24);

  std::vector<std::string> argv = {ToolPath()};
  for (std::string arg : c.args) {
    // Replaces each $D in the argument. The search restarts from the beginning every time, so it
    // ends only because the scratch path does not itself contain $D.
    for (size_t at; (at = arg.find("$D")) != std::string::npos;) arg.replace(at, 2, dir.HostPath());
    argv.push_back(arg);
  }
  qtest::ProgramResult run = qtest::RunProgram(argv);
  EXPECT_EQ(c.status, run.nExitCode) << run.strErrors;
  EXPECT_NE(std::string::npos, run.strErrors.find(c.message)) << run.strErrors;
  // A refused conversion must not leave an output behind, not even an empty or partial one.
  EXPECT_FALSE(qtest::HostFileExists(dir.Host("out.bmp")));
}

// The exit codes group the failures: 1 for the command line, 2 for an input that is missing,
// damaged or of the wrong format, 3 for a picture that is too large or of an unsupported depth, 4
// for an output that cannot be written. No x.bmp is ever created, so the cases that name it and
// expect 1 also show that options are checked before the file is opened; a missing file would give
// 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolErrors,
    ::testing::Values(
        ErrorCase{"NoCommand", {}, 1, "usage: QimbaRes convert"},
        ErrorCase{"UnknownCommand", {"shrink"}, 1, "unknown command shrink"},
        ErrorCase{"MissingOutput", {"convert", "$D/ok.png"}, 1, "convert takes IN.png OUT.bmp"},
        ErrorCase{"BadDepth", {"convert", "$D/ok.png", "$D/out.bmp", "--depth", "24"}, 1, "--depth is 16 or 32"},
        ErrorCase{"OutputNotBmp", {"convert", "$D/ok.png", "$D/out.png"}, 1, "must end in .bmp"},
        ErrorCase{"MissingInput", {"convert", "$D/none.png", "$D/out.bmp"}, 2, "cannot read"},
        ErrorCase{"NotAPng", {"convert", "$D/text.png", "$D/out.bmp"}, 2, "is not a PNG file"},
        ErrorCase{"Truncated", {"convert", "$D/cut.png", "$D/out.bmp"}, 2, "is damaged"},
        ErrorCase{"BadChecksum", {"convert", "$D/crc.png", "$D/out.bmp"}, 2, "is damaged"},
        ErrorCase{"TooLarge", {"convert", "$D/huge.png", "$D/out.bmp"}, 3, "is too large (20000x8)"},
        ErrorCase{"UnwritableOutput", {"convert", "$D/ok.png", "$D/no/such/dir/out.bmp"}, 4, "cannot write"},
        ErrorCase{"DescribeAPng", {"describe", "$D/ok.png"}, 2, "is not a BMP file"},
        ErrorCase{"DescribeMissing", {"describe", "$D/none.bmp"}, 2, "cannot read"},
        ErrorCase{"Describe24Bit", {"describe", "$D/rgb24.bmp"}, 3, "neither a 16-bit nor a 32-bit"},
        ErrorCase{"DescribeCaZero", {"describe", "$D/x.bmp", "--ca", "0"}, 1, "--ca is a number from 1 to 255"},
        ErrorCase{"DescribeBadTc", {"describe", "$D/x.bmp", "--tc", "red"}, 1, "--tc is RRGGBB"},
        ErrorCase{"DescribeOptionWithoutValue", {"describe", "$D/x.bmp", "-o"}, 1, "-o needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });
