// QimbaRes on hostile inputs and an unlucky disk: a FIFO is refused instead of
// waited for, a PNG whose text chunk claims gigabytes costs nothing, a large
// image converts in memory near its own size, a failed allocation is an error
// and a full disk leaves the old outputs whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PngWriter.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

using namespace pngtest;

namespace {

std::string ToolPath() { return std::string(QIMBA_BINARY_DIR) + "/tools/QimbaRes/QimbaRes"; }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// An RGBA picture of the size, deflated row by row (so that this process
// stays small: a child's peak memory counts what it shares before its exec): a
// gradient whose left half is translucent, so that a 16-bit conversion writes
// an alpha file too.
std::string LargePng(int width, int height) {
  z_stream z = {};
  deflateInit(&z, 6);
  std::string deflated, row((size_t)width * 4 + 1, '\0');
  char buffer[65536];
  for (int y = 0; y <= height; ++y) {
    for (int x = 0; y < height && x < width; ++x) {
      char* p = &row[1 + (size_t)x * 4];
      p[0] = (char)x;
      p[1] = (char)y;
      p[2] = (char)(x ^ y);
      p[3] = (char)(x < width / 2 ? 128 : 255);
    }
    z.next_in = reinterpret_cast<Bytef*>(&row[0]);
    z.avail_in = y < height ? (uInt)row.size() : 0;
    const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof(buffer);
      deflate(&z, flush);
      deflated.append(buffer, sizeof(buffer) - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  const std::string header = Be32(width) + Be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  return kSignature + Chunk("IHDR", header) + Chunk("IDAT", deflated) + Chunk("IEND", "");
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

struct FifoCase {
  const char* name;
  std::vector<std::string> args;  // $F is the FIFO, $D the scratch folder
};

class QimbaResFifo : public ::testing::TestWithParam<FifoCase> {};

// A FIFO without a writer made the tool wait for ever.
TEST_P(QimbaResFifo, IsRefusedAsNotARegularFile) {
  qtest::ScratchDir dir;
  ASSERT_EQ(0, mkfifo(dir.Host("fifo").c_str(), 0600));
  std::vector<std::string> argv = {ToolPath()};
  for (std::string arg : GetParam().args) {
    if (arg == "$F") arg = dir.Host("fifo");
    else if (arg.rfind("$D/", 0) == 0) arg = dir.Host(arg.substr(3));
    argv.push_back(arg);
  }
  qtest::ProgramResult r = qtest::RunProgram(argv);
  EXPECT_EQ(2, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find(dir.Host("fifo") + " is not a regular file")) << r.strErrors;
  EXPECT_EQ((std::vector<std::string>{"fifo"}), Entries(dir.HostPath()));
}

INSTANTIATE_TEST_SUITE_P(Commands, QimbaResFifo,
                         ::testing::Values(FifoCase{"Convert", {"convert", "$F", "$D/out.bmp"}},
                                           FifoCase{"Describe", {"describe", "$F", "-o", "$D/out.txt"}}),
                         [](const ::testing::TestParamInfo<FifoCase>& info) { return std::string(info.param.name); });

// 44 bytes: a header and a text chunk that claims 2 GiB. libpng allocated and
// cleared the 2 GiB before finding the file ends.
TEST(QimbaResMemory, TextChunkBombAllocatesNothing) {
  qtest::ScratchDir dir;
  const std::string header = Be32(1) + Be32(1) + std::string("\x08\x06\x00\x00\x00", 5);
  const std::string bomb = kSignature + Chunk("IHDR", header) + Be32(0x7FFFFFFF) + "tEXtabc";
  ASSERT_EQ(44u, bomb.size());
  qtest::WriteHostFile(dir.Host("bomb.png"), bomb);
  qtest::ProgramResult r = qtest::RunProgram({ToolPath(), "convert", dir.Host("bomb.png"), dir.Host("out.bmp")});
  EXPECT_EQ(2, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find("is damaged")) << r.strErrors;
  EXPECT_LT(r.nPeakKb, 128 * 1024) << "peak memory of a 44-byte file";
  EXPECT_FALSE(qtest::HostFileExists(dir.Host("out.bmp")));
}

// A 4096 x 4096 picture: its decoded pixels are 64 MiB. The conversion held
// three or four copies of the picture at once; now the decoded pixels and a row.
TEST(QimbaResMemory, LargeImageConvertsNearItsOwnSize) {
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("large.png"), LargePng(4096, 4096));
  for (const char* depth : {"16", "32"}) {
    qtest::ProgramResult r =
        qtest::RunProgram({ToolPath(), "convert", dir.Host("large.png"), dir.Host("out.bmp"), "--depth", depth});
    ASSERT_EQ(0, r.nExitCode) << r.strErrors;
    EXPECT_LT(r.nPeakKb, 112 * 1024) << "depth " << depth;
  }
  struct stat st;
  ASSERT_EQ(0, stat(dir.Host("out.bmp").c_str(), &st));
  EXPECT_EQ(58 + 4096 * 4096 * 4, st.st_size);
}

// Under an address-space limit the large picture still converts, and one the
// limit cannot hold is refused with the tool's message and exit code instead
// of an abort by an uncaught exception.
TEST(QimbaResMemory, AllocationFailureIsAnError) {
  if (kAddressSanitizer)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: RLIMIT_AS cannot be used with it";
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("large.png"), LargePng(4096, 4096));
  const std::vector<std::string> argv = {ToolPath(), "convert", dir.Host("large.png"), dir.Host("out.bmp")};
  // 112 MiB for 48 MiB of output: the copies the conversion held ended in an
  // uncaught std::bad_alloc up to about 150 MiB.
  qtest::ProgramResult fits = qtest::RunLimitedProgram(argv, {{RLIMIT_AS, 112ull << 20}});
  EXPECT_EQ(0, fits.nExitCode) << fits.strErrors;

  qtest::ProgramResult tight = qtest::RunLimitedProgram(argv, {{RLIMIT_AS, 48ull << 20}});
  EXPECT_EQ(3, tight.nExitCode) << tight.strErrors;
  EXPECT_NE(std::string::npos, tight.strErrors.find("out of memory")) << tight.strErrors;
}

// When the disk fills, the half-written bitmap and alpha file are not left in
// place of the old ones, and no temporary file remains.
TEST(QimbaResFiles, FullDiskLeavesTheOldOutputsWhole) {
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("in.png"), LargePng(200, 200));
  qtest::WriteHostFile(dir.Host("out/pic.bmp"), "old bitmap");
  qtest::WriteHostFile(dir.Host("out/pic.alpha"), "old alpha");
  for (unsigned long long limit : {1000ull, 50000ull, 80000ull}) {
    qtest::ProgramResult r = qtest::RunLimitedProgram(
        {ToolPath(), "convert", dir.Host("in.png"), dir.Host("out/pic.bmp")}, {{RLIMIT_FSIZE, limit}});
    EXPECT_EQ(4, r.nExitCode) << limit;
    EXPECT_NE(std::string::npos, r.strErrors.find("cannot write " + dir.Host("out/pic."))) << r.strErrors;
    EXPECT_EQ((std::vector<std::string>{"pic.alpha", "pic.bmp"}), Entries(dir.Host("out"))) << limit;
    EXPECT_TRUE(qtest::ReadHostFile(dir.Host("out/pic.bmp")) == "old bitmap") << limit;
    EXPECT_TRUE(qtest::ReadHostFile(dir.Host("out/pic.alpha")) == "old alpha") << limit;
  }
  ASSERT_EQ(0, qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host("out/pic.bmp")}).nExitCode);
  EXPECT_EQ(70u + 200 * 200 * 2, qtest::ReadHostFile(dir.Host("out/pic.bmp")).size());
  EXPECT_EQ(200u * 200, qtest::ReadHostFile(dir.Host("out/pic.alpha")).size());
}

// Links planted at the output names were written through, into the victim's
// own files; the outputs now replace the links.
TEST(QimbaResFiles, OutputsReplaceLinksPlantedAtTheirNames) {
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("in.png"), LargePng(4, 4));
  qtest::WriteHostFile(dir.Host("victim"), "mine");
  for (const char* name : {"pic.bmp", "pic.alpha", "pic.txt"})
    ASSERT_EQ(0, symlink(dir.Host("victim").c_str(), dir.Host(name).c_str()));
  qtest::ProgramResult converted =
      qtest::RunProgram({ToolPath(), "convert", dir.Host("in.png"), dir.Host("pic.bmp")});
  ASSERT_EQ(0, converted.nExitCode) << converted.strErrors;
  qtest::ProgramResult described =
      qtest::RunProgram({ToolPath(), "describe", dir.Host("pic.bmp"), "-o", dir.Host("pic.txt")});
  ASSERT_EQ(0, described.nExitCode) << described.strErrors;
  EXPECT_EQ("mine", qtest::ReadHostFile(dir.Host("victim")));
  struct stat st;
  for (const char* name : {"pic.bmp", "pic.alpha", "pic.txt"}) {
    ASSERT_EQ(0, lstat(dir.Host(name).c_str(), &st)) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
  EXPECT_EQ(70u + 4 * 4 * 2, qtest::ReadHostFile(dir.Host("pic.bmp")).size());
}
