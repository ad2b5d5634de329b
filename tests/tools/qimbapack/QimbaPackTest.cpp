// QimbaPack: packs read back by an independent reader, listing, extraction,
// passwords, and refusal of bad inputs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "support/PackFixture.h"

using namespace qpacktest;

namespace {

// A small tree: nested folders, upper-case names, an empty file, binary bytes,
// and a file that compresses well.
void MakeTree(const std::string& dir) {
  WriteFile(dir + "/Bitmap/OK.bmp", std::string("BM\0\x01\x02\xff", 6));
  WriteFile(dir + "/bitmap/sub/deep.txt", "deep");
  WriteFile(dir + "/font/qimba.font", std::string(20000, 'f'));
  WriteFile(dir + "/empty", "");
  WriteFile(dir + "/Z_last.xml", "<a/>");
}

// What the tree must look like after a round trip: lower-cased paths.
std::vector<std::pair<std::string, std::string>> LoweredTree(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files = ListTree(dir);
  for (auto& file : files) {
    for (char& c : file.first) c = (char)std::tolower((unsigned char)c);
  }
  std::sort(files.begin(), files.end());
  return files;
}

RunResult ReadBack(const std::string& pack, const std::string& out, const std::string& pwFile) {
  std::vector<std::string> argv = {"/usr/bin/python3", ReadPackScriptPath(), pack, out};
  if (!pwFile.empty()) {
    argv.push_back("--password-file");
    argv.push_back(pwFile);
  }
  return Run(argv, {"QIMBA_PACK_PASSWORD="});
}

RunResult Tool(const std::vector<std::string>& args, const std::vector<std::string>& env = {
                                                         "QIMBA_PACK_PASSWORD="}) {
  std::vector<std::string> argv = {QimbaPackPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv, env);
}

}  // namespace

class QimbaPackRoundTrip : public ::testing::TestWithParam<const char*> {};

// With and without a password, the independent reader deciphers the head,
// finds the layout sound and gets back every file.
TEST_P(QimbaPackRoundTrip, IndependentReaderGetsEveryFile) {
  TempDir tmp;
  MakeTree(tmp / "src");
  std::string pwFile;
  if (*GetParam() != 0) {
    pwFile = tmp / "pw";
    WriteFile(pwFile, std::string(GetParam()) + "\n");
  }
  RunResult created = CreatePack(tmp / "ui.pack", tmp / "src", pwFile);
  ASSERT_EQ(0, created.status) << created.err;
  EXPECT_EQ("", created.out);

  RunResult read = ReadBack(tmp / "ui.pack", tmp / "out", pwFile);
  ASSERT_EQ(0, read.status) << read.err;
  EXPECT_EQ(LoweredTree(tmp / "src"), ListTree(tmp / "out"));
  EXPECT_EQ("bitmap\\ok.bmp\t6\t", read.out.substr(0, 16));

  // list prints what the independent reader saw, in the same order.
  std::vector<std::string> listArgs = {"list", tmp / "ui.pack"};
  if (!pwFile.empty()) listArgs.insert(listArgs.end(), {"--password-file", pwFile});
  RunResult listed = Tool(listArgs);
  ASSERT_EQ(0, listed.status) << listed.err;
  EXPECT_EQ(read.out, listed.out);

  std::vector<std::string> extractArgs = {"extract", tmp / "ui.pack", tmp / "ex"};
  if (!pwFile.empty()) extractArgs.insert(extractArgs.end(), {"--password-file", pwFile});
  RunResult extracted = Tool(extractArgs);
  ASSERT_EQ(0, extracted.status) << extracted.err;
  EXPECT_EQ(LoweredTree(tmp / "src"), ListTree(tmp / "ex"));
}

INSTANTIATE_TEST_SUITE_P(Passwords, QimbaPackRoundTrip,
                         ::testing::Values("", "s3cret", "p\xc3\xa4ss w\xc3\xb6rd long"));

TEST(QimbaPack, EachCreateGivesAFreshStamp) {
  TempDir tmp;
  MakeTree(tmp / "src");
  ASSERT_EQ(0, CreatePack(tmp / "a.pack", tmp / "src").status);
  ASSERT_EQ(0, CreatePack(tmp / "b.pack", tmp / "src").status);
  std::string a, b;
  ReadFile(tmp / "a.pack", a);
  ReadFile(tmp / "b.pack", b);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a.substr(8, 4), b.substr(8, 4));
}

TEST(QimbaPack, PasswordFromTheEnvironmentAndNeverPrinted) {
  TempDir tmp;
  MakeTree(tmp / "src");
  const std::string secret = "EnvSecret42";
  RunResult created =
      Tool({"create", tmp / "ui.pack", tmp / "src"}, {"QIMBA_PACK_PASSWORD=" + secret});
  ASSERT_EQ(0, created.status) << created.err;

  WriteFile(tmp / "pw", secret);
  EXPECT_EQ(0, ReadBack(tmp / "ui.pack", tmp / "out", tmp / "pw").status);

  // Without it the head does not decipher; no output names the password.
  RunResult wrong = Tool({"list", tmp / "ui.pack"});
  EXPECT_EQ(1, wrong.status);
  EXPECT_NE(std::string::npos, wrong.err.find("wrong password")) << wrong.err;
  RunResult listed = Tool({"list", tmp / "ui.pack"}, {"QIMBA_PACK_PASSWORD=" + secret});
  EXPECT_EQ(0, listed.status);
  for (const RunResult* r : {&created, &wrong, &listed}) {
    EXPECT_EQ(std::string::npos, r->out.find(secret));
    EXPECT_EQ(std::string::npos, r->err.find(secret));
  }
}

TEST(QimbaPack, WrongPasswordIsRefused) {
  TempDir tmp;
  MakeTree(tmp / "src");
  WriteFile(tmp / "pw", "right");
  WriteFile(tmp / "bad", "wrong");
  ASSERT_EQ(0, CreatePack(tmp / "ui.pack", tmp / "src", tmp / "pw").status);
  for (const char* command : {"list", "extract"}) {
    std::vector<std::string> args = {command, tmp / "ui.pack"};
    if (std::string(command) == "extract") args.push_back(tmp / "ex");
    args.insert(args.end(), {"--password-file", tmp / "bad"});
    RunResult r = Tool(args);
    EXPECT_EQ(1, r.status) << command;
    EXPECT_NE(std::string::npos, r.err.find("wrong password")) << r.err;
  }
  EXPECT_TRUE(ListTree(tmp / "ex").empty());
  EXPECT_NE(0, ReadBack(tmp / "ui.pack", tmp / "out", tmp / "bad").status);
}

TEST(QimbaPack, EmptyDirectoryGivesAnEmptyPack) {
  TempDir tmp;
  ASSERT_EQ(0, mkdir((tmp / "src").c_str(), 0700));
  ASSERT_EQ(0, CreatePack(tmp / "e.pack", tmp / "src").status);
  RunResult listed = Tool({"list", tmp / "e.pack"});
  EXPECT_EQ(0, listed.status) << listed.err;
  EXPECT_EQ("", listed.out);
}

struct BadInput {
  const char* name;
  std::function<std::vector<std::string>(const TempDir&)> setUp;  // the arguments
  int status;
  const char* message;  // part of the error text
};

void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class QimbaPackRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(QimbaPackRefuses, WithAClearError) {
  TempDir tmp;
  std::vector<std::string> args = GetParam().setUp(tmp);
  RunResult r = Tool(args);
  EXPECT_EQ(GetParam().status, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.err.find(GetParam().message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QimbaPackRefuses,
    ::testing::Values(
        BadInput{"MissingDirectory",
                 [](const TempDir& t) {
                   return std::vector<std::string>{"create", t / "x.pack", t / "nothing"};
                 },
                 1, "is not a readable directory"},
        BadInput{"NameTooLong",
                 [](const TempDir& t) {
                   WriteFile(t / ("src/" + std::string(150, 'd') + "/" + std::string(120, 'f')),
                             "x");
                   return std::vector<std::string>{"create", t / "x.pack", t / "src"};
                 },
                 1, "names must be shorter than 260"},
        BadInput{"NamesCollideWhenLowerCased",
                 [](const TempDir& t) {
                   WriteFile(t / "src/Ok.bmp", "1");
                   WriteFile(t / "src/ok.bmp", "2");
                   return std::vector<std::string>{"create", t / "x.pack", t / "src"};
                 },
                 1, "have the same name in a pack"},
        BadInput{"MissingPasswordFile",
                 [](const TempDir& t) {
                   WriteFile(t / "src/a", "1");
                   return std::vector<std::string>{"create", t / "x.pack", t / "src",
                                                   "--password-file", t / "nopw"};
                 },
                 1, "cannot read the password file"},
        BadInput{"PasswordOnTheCommandLine",
                 [](const TempDir& t) {
                   return std::vector<std::string>{"create", t / "x.pack", t / "src",
                                                   "--password", "secret"};
                 },
                 2, "usage:"},
        BadInput{"UnknownCommand",
                 [](const TempDir&) { return std::vector<std::string>{"pack", "a", "b"}; }, 2,
                 "usage:"},
        BadInput{"MissingPack",
                 [](const TempDir& t) { return std::vector<std::string>{"list", t / "no.pack"}; },
                 1, "cannot read"},
        BadInput{"NotAPack",
                 [](const TempDir& t) {
                   WriteFile(t / "x.pack", "short");
                   return std::vector<std::string>{"list", t / "x.pack"};
                 },
                 1, "is not a pack"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(QimbaPack, UnreadableFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir tmp;
  WriteFile(tmp / "src/secret.bin", "x");
  chmod((tmp / "src/secret.bin").c_str(), 0);
  RunResult r = Tool({"create", tmp / "x.pack", tmp / "src"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("cannot read")) << r.err;
}

class QimbaPackExtractRefuses : public ::testing::TestWithParam<const char16_t*> {};

// A pack is outside input: an item name that leaves the output directory stops
// the extraction before anything is written. Each name replaces "aa\evil.txt",
// which has the same length.
TEST_P(QimbaPackExtractRefuses, NamesThatLeaveTheDirectory) {
  TempDir tmp;
  WriteFile(tmp / "src/aa/evil.txt", "evil");
  WriteFile(tmp / "src/b.txt", "fine");
  ASSERT_EQ(0, CreatePack(tmp / "x.pack", tmp / "src").status);
  const std::u16string replacement = GetParam();
  ASSERT_EQ(11u, replacement.size());
  EditPack(tmp / "x.pack", u"", [&](std::vector<uint8_t>&, std::vector<uint8_t>& head,
                                    std::vector<uint8_t>&) {
    const std::u16string old = u"aa\\evil.txt";
    for (size_t pos = 0; pos + 22 <= head.size(); pos += 2) {
      if (std::equal(old.begin(), old.end(), reinterpret_cast<char16_t*>(&head[pos]))) {
        std::copy(replacement.begin(), replacement.end(), reinterpret_cast<char16_t*>(&head[pos]));
      }
    }
  });
  RunResult r = Tool({"extract", tmp / "x.pack", tmp / "out/inner"});
  EXPECT_EQ(1, r.status);
  EXPECT_NE(std::string::npos, r.err.find("refusing the item name")) << r.err;
  EXPECT_TRUE(ListTree(tmp / "out").empty());
}

INSTANTIATE_TEST_SUITE_P(Names, QimbaPackExtractRefuses,
                         ::testing::Values(u"..\\evil.txt", u"\\a\\evil.txt", u"/a/evil.txt",
                                           u"c:\\evil.txt", u"a\\..\\..\\evi", u"a\\\\evil.txt",
                                           u"a\\.\\evil.tx"));
