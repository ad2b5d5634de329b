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
  // The length is passed because the bytes hold a NUL. Built from the literal alone, the string
  // would stop after BM with 2 bytes, and the round trip expects a size of 6.
  qtest::WriteHostFile(dir + "/Bitmap/OK.bmp", std::string("BM\0\x01\x02\xff", 6));
  // On a case-sensitive host Bitmap and bitmap are two folders that become one in the pack. The
  // file names below them differ, so nothing collides.
  qtest::WriteHostFile(dir + "/bitmap/sub/deep.txt", "deep");
  qtest::WriteHostFile(dir + "/font/qimba.font", std::string(20000, 'f'));
  qtest::WriteHostFile(dir + "/empty", "");
  qtest::WriteHostFile(dir + "/Z_last.xml", "<a/>");
}

// What the tree must look like after a round trip: lower-cased paths.
std::vector<std::pair<std::string, std::string>> LoweredTree(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files = qtest::ListHostTree(dir);
  for (auto& file : files) {
    // The cast matters for bytes above 0x7F: where char is signed they are negative, and tolower
    // is undefined for negative values other than EOF.
    for (char& c : file.first) c = (char)std::tolower((unsigned char)c);
  }
  // Lowering changes the order, and the lists are compared position by position. By bytes
  // Z_last.xml sorts before bitmap, but z_last.xml sorts after font.
  std::sort(files.begin(), files.end());
  return files;
}

// An empty pwFile means no password option is passed. The variable is set to nothing so that a
// password in the tester's own shell cannot change the result.
qtest::ProgramResult ReadBack(const std::string& pack, const std::string& out, const std::string& pwFile) {
  std::vector<std::string> argv = {"/usr/bin/python3", ReadPackScriptPath(), pack, out};
  if (!pwFile.empty()) {
    argv.push_back("--password-file");
    argv.push_back(pwFile);
  }
  return qtest::RunProgram(argv, {"QIMBA_PACK_PASSWORD="});
}

// A caller that passes env replaces the default list whole, so it has to name QIMBA_PACK_PASSWORD
// itself if the run depends on it.
qtest::ProgramResult Tool(const std::vector<std::string>& args, const std::vector<std::string>& env = {
                                                         "QIMBA_PACK_PASSWORD="}) {
  std::vector<std::string> argv = {QimbaPackPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  return qtest::RunProgram(argv, env);
}

}  // namespace

class QimbaPackRoundTrip : public ::testing::TestWithParam<const char*> {};

// With and without a password, the independent reader deciphers the head,
// finds the layout sound and gets back every file.
TEST_P(QimbaPackRoundTrip, IndependentReaderGetsEveryFile) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  std::string pwFile;
  if (*GetParam() != 0) {
    pwFile = tmp.Host("pw");
    // This password file ends in a newline, while the one in the environment test does not, so
    // both forms are read.
    qtest::WriteHostFile(pwFile, std::string(GetParam()) + "\n");
  }
  qtest::ProgramResult created = CreatePack(tmp.Host("ui.pack"), tmp.Host("src"), pwFile);
  ASSERT_EQ(0, created.nExitCode) << created.strErrors;
  EXPECT_EQ("", created.strOutput);

  qtest::ProgramResult read = ReadBack(tmp.Host("ui.pack"), tmp.Host("out"), pwFile);
  ASSERT_EQ(0, read.nExitCode) << read.strErrors;
  EXPECT_EQ(LoweredTree(tmp.Host("src")), qtest::ListHostTree(tmp.Host("out")));
  // The 16 characters are 13 of name, a tab, the size 6 and a tab. The number after them is left
  // out of the check.
  EXPECT_EQ("bitmap\\ok.bmp\t6\t", read.strOutput.substr(0, 16));

  // list prints what the independent reader saw, in the same order.
  std::vector<std::string> listArgs = {"list", tmp.Host("ui.pack")};
  if (!pwFile.empty()) listArgs.insert(listArgs.end(), {"--password-file", pwFile});
  qtest::ProgramResult listed = Tool(listArgs);
  ASSERT_EQ(0, listed.nExitCode) << listed.strErrors;
  // The outputs are compared byte for byte, so a change to the format of list has to be made in
  // the reader script too.
  EXPECT_EQ(read.strOutput, listed.strOutput);

  // Extraction gets a folder of its own. Into out, it would find the reader's files already there
  // and could pass without writing one.
  std::vector<std::string> extractArgs = {"extract", tmp.Host("ui.pack"), tmp.Host("ex")};
  if (!pwFile.empty()) extractArgs.insert(extractArgs.end(), {"--password-file", pwFile});
  qtest::ProgramResult extracted = Tool(extractArgs);
  ASSERT_EQ(0, extracted.nExitCode) << extracted.strErrors;
  EXPECT_EQ(LoweredTree(tmp.Host("src")), qtest::ListHostTree(tmp.Host("ex")));
}

// The parameter is the password, and an empty one selects the run without a password file. The
// last has spaces and bytes above 0x7F; its hex escapes end where they should because s and r are
// not hex digits.
INSTANTIATE_TEST_SUITE_P(Passwords, QimbaPackRoundTrip,
                         ::testing::Values("", "s3cret", "p\xc3\xa4ss w\xc3\xb6rd long"));

TEST(QimbaPack, EachCreateGivesAFreshStamp) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  ASSERT_EQ(0, CreatePack(tmp.Host("a.pack"), tmp.Host("src")).nExitCode);
  ASSERT_EQ(0, CreatePack(tmp.Host("b.pack"), tmp.Host("src")).nExitCode);
  const std::string a = qtest::ReadHostFile(tmp.Host("a.pack"));
  const std::string b = qtest::ReadHostFile(tmp.Host("b.pack"));
  // The same tree must give the same size. The four bytes at offset 8 must differ even though the
  // packs are made back to back, so a stamp that changed only once a second would often fail here.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a.substr(8, 4), b.substr(8, 4));
}

TEST(QimbaPack, PasswordFromTheEnvironmentAndNeverPrinted) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  const std::string secret = "EnvSecret42";
  qtest::ProgramResult created =
      Tool({"create", tmp.Host("ui.pack"), tmp.Host("src")}, {"QIMBA_PACK_PASSWORD=" + secret});
  ASSERT_EQ(0, created.nExitCode) << created.strErrors;

  // The reader gets the same password through a file, which shows that the variable and the file
  // lead to the same cipher.
  qtest::WriteHostFile(tmp.Host("pw"), secret);
  EXPECT_EQ(0, ReadBack(tmp.Host("ui.pack"), tmp.Host("out"), tmp.Host("pw")).nExitCode);

  // Without it the head does not decipher; no output names the password.
  qtest::ProgramResult wrong = Tool({"list", tmp.Host("ui.pack")});
  EXPECT_EQ(1, wrong.nExitCode);
  EXPECT_NE(std::string::npos, wrong.strErrors.find("wrong password")) << wrong.strErrors;
  qtest::ProgramResult listed = Tool({"list", tmp.Host("ui.pack")}, {"QIMBA_PACK_PASSWORD=" + secret});
  EXPECT_EQ(0, listed.nExitCode);
  for (const qtest::ProgramResult* r : {&created, &wrong, &listed}) {
    EXPECT_EQ(std::string::npos, r->strOutput.find(secret));
    EXPECT_EQ(std::string::npos, r->strErrors.find(secret));
  }
}

TEST(QimbaPack, WrongPasswordIsRefused) {
  qtest::ScratchDir tmp;
  MakeTree(tmp.Host("src"));
  qtest::WriteHostFile(tmp.Host("pw"), "right");
  qtest::WriteHostFile(tmp.Host("bad"), "wrong");
  ASSERT_EQ(0, CreatePack(tmp.Host("ui.pack"), tmp.Host("src"), tmp.Host("pw")).nExitCode);
  for (const char* command : {"list", "extract"}) {
    std::vector<std::string> args = {command, tmp.Host("ui.pack")};
    // The output folder is a positional argument of extract only, and it goes in before the option
    // is appended.
    if (std::string(command) == "extract") args.push_back(tmp.Host("ex"));
    args.insert(args.end(), {"--password-file", tmp.Host("bad")});
    qtest::ProgramResult r = Tool(args);
    EXPECT_EQ(1, r.nExitCode) << command;
    EXPECT_NE(std::string::npos, r.strErrors.find("wrong password")) << r.strErrors;
  }
  EXPECT_TRUE(qtest::ListHostTree(tmp.Host("ex")).empty());
  // The independent reader must fail with this password as well, so the refusal does not rest only
  // on a check inside the tool.
  EXPECT_NE(0, ReadBack(tmp.Host("ui.pack"), tmp.Host("out"), tmp.Host("bad")).nExitCode);
}

TEST(QimbaPack, EmptyDirectoryGivesAnEmptyPack) {
  qtest::ScratchDir tmp;
  // The other tests get their source folder by writing files into it. Here it must exist and stay
  // empty, so it is made directly.
  ASSERT_EQ(0, mkdir((tmp.Host("src")).c_str(), 0700));
  ASSERT_EQ(0, CreatePack(tmp.Host("e.pack"), tmp.Host("src")).nExitCode);
  qtest::ProgramResult listed = Tool({"list", tmp.Host("e.pack")});
  EXPECT_EQ(0, listed.nExitCode) << listed.strErrors;
  EXPECT_EQ("", listed.strOutput);
}

// One refused command line. The scratch folder differs for each test and is not known when the
// cases are listed, so setUp runs inside the test, creates what the case needs and returns the
// arguments.
struct BadInput {
  const char* name;
  std::function<std::vector<std::string>(const qtest::ScratchDir&)> setUp;  // the arguments
  // The cases expect 1 when an input is refused and 2 when the command line itself is wrong and
  // the usage is shown.
  int status;
  const char* message;  // part of the error text
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of BadInput.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }

class QimbaPackRefuses : public ::testing::TestWithParam<BadInput> {};

TEST_P(QimbaPackRefuses, WithAClearError) {
  qtest::ScratchDir tmp;
  std::vector<std::string> args = GetParam().setUp(tmp);
  qtest::ProgramResult r = Tool(args);
  EXPECT_EQ(GetParam().status, r.nExitCode) << r.strErrors;
  EXPECT_NE(std::string::npos, r.strErrors.find(GetParam().message)) << r.strErrors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QimbaPackRefuses,
    ::testing::Values(
        BadInput{"MissingDirectory",
                 [](const qtest::ScratchDir& t) {
                   return std::vector<std::string>{"create", t.Host("x.pack"), t.Host("nothing")};
                 },
                 1, "is not a readable directory"},
        BadInput{"NameTooLong",
                 [](const qtest::ScratchDir& t) {
                   // The name is 150 + 1 + 120 = 271 characters, over the limit of 260. It is
                   // split over a folder and a file because common file systems allow at most 255
                   // bytes for one component.
                   qtest::WriteHostFile(t.Host("src/" + std::string(150, 'd') + "/" + std::string(120, 'f')), "x");
                   return std::vector<std::string>{"create", t.Host("x.pack"), t.Host("src")};
                 },
                 1, "names must be shorter than 260"},
        BadInput{"NamesCollideWhenLowerCased",
                 [](const qtest::ScratchDir& t) {
                   // This needs a case-sensitive file system; elsewhere the second write would
                   // replace the first file and leave nothing to collide.
                   qtest::WriteHostFile(t.Host("src/Ok.bmp"), "1");
                   qtest::WriteHostFile(t.Host("src/ok.bmp"), "2");
                   return std::vector<std::string>{"create", t.Host("x.pack"), t.Host("src")};
                 },
                 1, "have the same name in a pack"},
        BadInput{"MissingPasswordFile",
                 [](const qtest::ScratchDir& t) {
                   // The source is valid, so the password file is the only thing wrong.
                   qtest::WriteHostFile(t.Host("src/a"), "1");
                   return std::vector<std::string>{"create", t.Host("x.pack"), t.Host("src"),
                                                   "--password-file", t.Host("nopw")};
                 },
                 1, "cannot read the password file"},
        BadInput{"PasswordOnTheCommandLine",
                 [](const qtest::ScratchDir& t) {
                   // The source folder is not created, so the option must be rejected before the
                   // folder is looked at, or the status would be 1 instead of 2.
                   return std::vector<std::string>{"create", t.Host("x.pack"), t.Host("src"),
                                                   "--password", "secret"};
                 },
                 2, "usage:"},
        BadInput{"UnknownCommand",
                 [](const qtest::ScratchDir&) { return std::vector<std::string>{"pack", "a", "b"}; }, 2,
                 "usage:"},
        BadInput{"MissingPack",
                 [](const qtest::ScratchDir& t) { return std::vector<std::string>{"list", t.Host("no.pack")}; },
                 1, "cannot read"},
        BadInput{"NotAPack",
                 [](const qtest::ScratchDir& t) {
                   qtest::WriteHostFile(t.Host("x.pack"), "short");
                   return std::vector<std::string>{"list", t.Host("x.pack")};
                 },
                 1, "is not a pack"}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(QimbaPack, UnreadableFileIsRefused) {
  // Permission bits do not stop root, for whom the create would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  qtest::ScratchDir tmp;
  qtest::WriteHostFile(tmp.Host("src/secret.bin"), "x");
  chmod((tmp.Host("src/secret.bin")).c_str(), 0);
  qtest::ProgramResult r = Tool({"create", tmp.Host("x.pack"), tmp.Host("src")});
  EXPECT_EQ(1, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find("cannot read")) << r.strErrors;
}

class QimbaPackExtractRefuses : public ::testing::TestWithParam<const char16_t*> {};

// A pack is outside input: an item name that leaves the output directory stops
// the extraction before anything is written. Each name replaces "aa\evil.txt",
// which has the same length.
TEST_P(QimbaPackExtractRefuses, NamesThatLeaveTheDirectory) {
  qtest::ScratchDir tmp;
  qtest::WriteHostFile(tmp.Host("src/aa/evil.txt"), "evil");
  // A second, harmless item sorts after the bad one. A tool that merely skipped the bad name would
  // still write this one, and the last check would see it.
  qtest::WriteHostFile(tmp.Host("src/b.txt"), "fine");
  ASSERT_EQ(0, CreatePack(tmp.Host("x.pack"), tmp.Host("src")).nExitCode);
  const std::u16string replacement = GetParam();
  // The new name is written over the old one in place, so another length would leave a mixed name
  // or run into the bytes after it.
  ASSERT_EQ(11u, replacement.size());
  EditPack(tmp.Host("x.pack"), u"", [&](std::vector<uint8_t>&, std::vector<uint8_t>& head,
                                    std::vector<uint8_t>&) {
    const std::u16string old = u"aa\\evil.txt";
    // A name is 11 units of two bytes, so 22 bytes must remain for each comparison. Adding to pos,
    // instead of subtracting from the size, also holds for a head shorter than 22 bytes, where the
    // unsigned difference would wrap. If the name were not found, the pack would extract normally
    // and the status check would fail.
    for (size_t pos = 0; pos + 22 <= head.size(); pos += 2) {
      if (std::equal(old.begin(), old.end(), reinterpret_cast<char16_t*>(&head[pos]))) {
        std::copy(replacement.begin(), replacement.end(), reinterpret_cast<char16_t*>(&head[pos]));
      }
    }
  });
  // The output folder lies one level down on purpose: ..\evil.txt would land in out, which is
  // inside the scratch folder and is listed below.
  qtest::ProgramResult r = Tool({"extract", tmp.Host("x.pack"), tmp.Host("out/inner")});
  EXPECT_EQ(1, r.nExitCode);
  EXPECT_NE(std::string::npos, r.strErrors.find("refusing the item name")) << r.strErrors;
  EXPECT_TRUE(qtest::ListHostTree(tmp.Host("out")).empty());
}

// The names cover a parent step at the start and in the middle, a leading separator of either
// kind, a drive letter, a doubled separator and a dot component. The last two would resolve inside
// the folder and are refused all the same.
INSTANTIATE_TEST_SUITE_P(Names, QimbaPackExtractRefuses,
                         ::testing::Values(u"..\\evil.txt", u"\\a\\evil.txt", u"/a/evil.txt",
                                           u"c:\\evil.txt", u"a\\..\\..\\evi", u"a\\\\evil.txt",
                                           u"a\\.\\evil.tx"));
