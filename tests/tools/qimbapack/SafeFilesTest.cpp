// QimbaPack's files: no link planted at a temporary name or in the output tree
// is followed, a FIFO is refused instead of waited for, a damaged pack writes
// nothing, a failed write leaves no partial file, names are printed escaped.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/PackFixture.h"

using namespace qpacktest;

namespace {

// Nested folders, an upper-case name, an empty file; z_last.xml is the last item.
const std::vector<std::pair<std::string, std::string>> kTree = {
    {"Bitmap/OK.bmp", std::string("BM\0\x01\x02\xff", 6)},
    {"bitmap/sub/deep.txt", "deep"},
    {"font/qimba.font", std::string(20000, 'f')},
    {"empty", ""},
    {"Z_last.xml", "<a/>"},
};

void MakeTree(const std::string& dir) {
  for (const auto& [path, content] : kTree) qtest::WriteHostFile(dir + "/" + path, content);
}

qtest::ProgramResult Tool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QimbaPackPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return qtest::RunProgram(argv, {"QIMBA_PACK_PASSWORD="});
}

// QimbaPack with its writes failing past limit bytes, as on a full disk.
qtest::ProgramResult ToolOnAFullDisk(const std::vector<std::string>& args, unsigned long long limit) {
  std::vector<std::string> argv = {QimbaPackPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return qtest::RunLimitedProgram(argv, {{RLIMIT_FSIZE, limit}}, {"QIMBA_PACK_PASSWORD="});
}

// Every entry of the folder and below, links and hidden files included.
std::vector<std::string> Entries(const std::string& dir, const std::string& prefix = "") {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(prefix + name);
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      for (const std::string& inner : Entries(dir + "/" + name, prefix + name + "/")) names.push_back(inner);
    }
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Calls edit with each item record of the deciphered head, in order.
void ForEachRecord(std::vector<uint8_t>& head, const std::function<void(size_t record, bool last)>& edit) {
  const uint32_t count = GetDword(head, 4);
  size_t pos = 16 + 2 * GetDword(head, 12);
  for (uint32_t i = 0; i < count; ++i) {
    edit(pos, i + 1 == count);
    pos += GetDword(head, pos);
  }
}

}  // namespace

// Once written through a fixed name beside the pack: a link planted there made
// the victim's own file receive the pack.
TEST(QimbaPackFiles, CreateIgnoresALinkPlantedAtTheOldTemporaryName) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  qtest::WriteHostFile(tmp.Host("victim"), "mine");
  ASSERT_EQ(0, symlink(tmp.Host("victim").c_str(), tmp.Host("ui.pack.tmp").c_str()));

  qtest::ProgramResult r = CreatePack(tmp.Host("ui.pack"), tmp.Host("src"));
  ASSERT_EQ(0, r.nExitCode) << r.strErrors;
  EXPECT_EQ("mine", qtest::ReadHostFile(tmp.Host("victim")));
  EXPECT_FALSE(IsLink(tmp.Host("ui.pack")));
  EXPECT_EQ(0, Tool({"list", tmp.Host("ui.pack")}).nExitCode);
  // Nothing but the pack is left beside it.
  std::vector<std::string> top;
  for (const std::string& name : Entries(tmp.HostPath())) {
    if (name.find('/') == std::string::npos) top.push_back(name);
  }
  EXPECT_EQ((std::vector<std::string>{"src", "ui.pack", "ui.pack.tmp", "victim"}), top);
}

// Links already in the output folder, to a folder and to a file of the victim,
// are replaced by what the pack holds instead of written through.
TEST(QimbaPackFiles, ExtractReplacesLinksInTheOutputTree) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  ASSERT_EQ(0, mkdir(tmp.Host("victimdir").c_str(), 0700));
  qtest::WriteHostFile(tmp.Host("victim"), "mine");
  ASSERT_EQ(0, mkdir(tmp.Host("out").c_str(), 0700));
  ASSERT_EQ(0, symlink(tmp.Host("victimdir").c_str(), tmp.Host("out/bitmap").c_str()));
  ASSERT_EQ(0, symlink(tmp.Host("victim").c_str(), tmp.Host("out/z_last.xml").c_str()));

  qtest::ProgramResult r = Tool({"extract", tmp.Host("ui.pack"), tmp.Host("out")});
  ASSERT_EQ(0, r.nExitCode) << r.strErrors;
  EXPECT_EQ("mine", qtest::ReadHostFile(tmp.Host("victim")));
  EXPECT_TRUE(Entries(tmp.Host("victimdir")).empty());
  EXPECT_TRUE(IsDirectory(tmp.Host("out/bitmap")));
  EXPECT_FALSE(IsLink(tmp.Host("out/z_last.xml")));
  EXPECT_EQ("<a/>", qtest::ReadHostFile(tmp.Host("out/z_last.xml")));
  EXPECT_EQ("deep", qtest::ReadHostFile(tmp.Host("out/bitmap/sub/deep.txt")));
}

// A file extracted over an old one keeps the old one's permissions, as when it
// was rewritten in place.
TEST(QimbaPackFiles, ExtractKeepsThePermissionsOfAReplacedFile) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  qtest::WriteHostFile(tmp.Host("out/empty"), "old");
  ASSERT_EQ(0, chmod(tmp.Host("out/empty").c_str(), 0640));
  ASSERT_EQ(0, Tool({"extract", tmp.Host("ui.pack"), tmp.Host("out")}).nExitCode);
  struct stat st;
  ASSERT_EQ(0, stat(tmp.Host("out/empty").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  EXPECT_EQ("", qtest::ReadHostFile(tmp.Host("out/empty")));
}

struct FifoCase {
  const char* name;
  std::vector<std::string> args;  // $P is the FIFO, $D the scratch folder
};

class QimbaPackFifo : public ::testing::TestWithParam<FifoCase> {};

// A FIFO without a writer made the tool wait for ever; it is refused at once.
TEST_P(QimbaPackFifo, IsRefusedAsNotARegularFile) {
  qtest::ScratchDir tmp;
  ASSERT_EQ(0, mkfifo(tmp.Host("fifo").c_str(), 0600));
  qtest::WriteHostFile(tmp.Host("src/a.txt"), "a");
  std::vector<std::string> args;
  for (std::string arg : GetParam().args) {
    if (arg == "$P") arg = tmp.Host("fifo");
    else if (arg.rfind("$D/", 0) == 0) arg = tmp.Host(arg.substr(3));
    args.push_back(arg);
  }
  qtest::ProgramResult r = Tool(args);
  EXPECT_EQ(1, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find(tmp.Host("fifo") + " is not a regular file")) << r.strErrors;
  EXPECT_TRUE(qtest::ListHostTree(tmp.Host("out")).empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, QimbaPackFifo,
                         ::testing::Values(FifoCase{"List", {"list", "$P"}},
                                           FifoCase{"Extract", {"extract", "$P", "$D/out"}}),
                         [](const ::testing::TestParamInfo<FifoCase>& info) { return std::string(info.param.name); });

// The last item's data no longer decompresses: the good items before it were
// written, the rest not, and the damage went unnoticed until then.
TEST(QimbaPackFiles, DamagedItemAfterGoodOnesWritesNothing) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  EditPack(tmp.Host("ui.pack"), u"",
           [](std::vector<uint8_t>&, std::vector<uint8_t>&, std::vector<uint8_t>& data) { data.back() ^= 0xFF; });

  qtest::ProgramResult r = Tool({"extract", tmp.Host("ui.pack"), tmp.Host("out")});
  EXPECT_EQ(1, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find("item z_last.xml of " + tmp.Host("ui.pack") +
                                                " does not decompress to its size"))
      << r.strErrors;
  EXPECT_TRUE(Entries(tmp.Host("out")).empty());
}

// An item whose stored bytes lie past the end of the file was listed as if the
// pack were sound; list and extract refuse it.
TEST(QimbaPackFiles, ItemOutsideTheFileIsRefused) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  EditPack(tmp.Host("ui.pack"), u"", [](std::vector<uint8_t>&, std::vector<uint8_t>& head, std::vector<uint8_t>&) {
    ForEachRecord(head, [&](size_t record, bool last) {
      if (last) SetDword(head, record + 16, 0x7FFFFF00u);
    });
  });
  for (const char* command : {"list", "extract"}) {
    std::vector<std::string> args = {command, tmp.Host("ui.pack")};
    if (std::string(command) == "extract") args.push_back(tmp.Host("out"));
    qtest::ProgramResult r = Tool(args);
    EXPECT_EQ(1, r.nExitCode) << command;
    EXPECT_EQ("", r.strOutput) << command;
    EXPECT_NE(std::string::npos, r.strErrors.find("item z_last.xml lies outside " + tmp.Host("ui.pack")))
        << r.strErrors;
  }
  EXPECT_TRUE(Entries(tmp.Host("out")).empty());
}

// When the disk fills, no file is left half-written: the old pack stays as it
// was, an extracted file is removed, and no temporary remains.
TEST(QimbaPackFiles, FullDiskLeavesTheOldFilesWhole) {
  qtest::ScratchDir tmp;
  std::string noise(40000, '\0');
  uint32_t x = 12345;
  for (char& c : noise) c = (char)((x = x * 1103515245u + 12345u) >> 24);
  qtest::WriteHostFile(tmp.Host("src/noise.bin"), noise);
  qtest::WriteHostFile(tmp.Host("src/a.txt"), "a");
  qtest::WriteHostFile(tmp.Host("packs/ui.pack"), "old pack");

  qtest::ProgramResult created =
      ToolOnAFullDisk({"create", tmp.Host("packs/ui.pack"), tmp.Host("src")}, 10000);
  EXPECT_EQ(1, created.nExitCode);
  EXPECT_NE(std::string::npos, created.strErrors.find("cannot write " + tmp.Host("packs/ui.pack")))
      << created.strErrors;
  EXPECT_EQ((std::vector<std::string>{"ui.pack"}), Entries(tmp.Host("packs")));
  EXPECT_EQ("old pack", qtest::ReadHostFile(tmp.Host("packs/ui.pack")));

  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  qtest::WriteHostFile(tmp.Host("out/noise.bin"), "old file");
  qtest::ProgramResult extracted = ToolOnAFullDisk({"extract", tmp.Host("ui.pack"), tmp.Host("out")}, 10000);
  EXPECT_EQ(1, extracted.nExitCode);
  EXPECT_NE(std::string::npos, extracted.strErrors.find("cannot write " + tmp.Host("out/noise.bin")))
      << extracted.strErrors;
  // Like tar, extract replaces what is there: the old file is gone, and the
  // part of the new one that was written is removed again.
  EXPECT_EQ((std::vector<std::string>{"a.txt"}), Entries(tmp.Host("out")));
}

// A name with terminal control characters is printed with them escaped.
TEST(QimbaPackFiles, ListEscapesControlCharacters) {
  qtest::ScratchDir tmp;
  qtest::WriteHostFile(tmp.Host("src/a\x1b[2Jb\x7f.txt"), "x");
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src")).nExitCode);
  qtest::ProgramResult r = Tool({"list", tmp.Host("ui.pack")});
  ASSERT_EQ(0, r.nExitCode) << r.strErrors;
  EXPECT_EQ("a\\x1B[2jb\\x7F.txt\t1\t9\n", r.strOutput);
}
