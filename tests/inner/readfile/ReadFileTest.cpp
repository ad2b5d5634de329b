// Whole-file reads from disk, and the path checks in front of the pack lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "inner/MVReadFile.h"
#include "support/BreakCatcher.h"
#include "support/HostFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

namespace {

// gtest builds a new fixture for each test, so files and log text of one case cannot leak into the
// next.
class ReadFileTest : public ::testing::Test {
 protected:
  qtest::ScratchDir m_dir;
  qtest::LogCapture m_log;
};

TEST_F(ReadFileTest, ReadsTheWholeFile) {
  // The explicit length keeps the embedded zeros, which a plain literal would lose at its first
  // byte: 3 escaped bytes + 5 for "zeros" + 1 zero + 6 for "inside" = 15.
  std::string bytes("\x00\x01\xFFzeros\0inside", 15);
  qtest::WriteHostFile(m_dir.Host("f.bin"), bytes);
  std::u16string path = qtest::U16(m_dir.Host("f.bin"));
  // A preset that is not the right answer, so a size the call never wrote cannot pass. The other
  // tests preset theirs for the same reason.
  DWORD nSize = 77;
  BYTE* pBuf = QimbaReadFile(path.c_str(), &nSize, NULL);
  ASSERT_NE(nullptr, pBuf);
  EXPECT_EQ(bytes.size(), nSize);
  EXPECT_EQ(bytes, std::string(reinterpret_cast<char*>(pBuf), nSize));
  // The caller owns the buffer and frees it with delete[].
  delete[] pBuf;
}

TEST_F(ReadFileTest, EmptyFileGivesABufferOfNoBytes) {
  qtest::WriteHostFile(m_dir.Host("empty"), "");
  std::u16string path = qtest::U16(m_dir.Host("empty"));
  DWORD nSize = 5;
  BYTE* pBuf = QimbaReadFile(path.c_str(), &nSize, NULL);
  // Success with no bytes must differ from failure. Both report a size of 0, so only the pointer
  // tells them apart.
  EXPECT_NE(nullptr, pBuf);
  EXPECT_EQ(0u, nSize);
  delete[] pBuf;
}

TEST_F(ReadFileTest, BothSeparatorsName) {
  qtest::WriteHostFile(m_dir.Host("x.txt"), "x");
  std::u16string path = qtest::U16(m_dir.Host("x.txt"));
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
  DWORD nSize = 0;
  BYTE* pBuf = QimbaReadFile(path.c_str(), &nSize, NULL);
  EXPECT_NE(nullptr, pBuf);
  EXPECT_EQ(1u, nSize);
  delete[] pBuf;
}

// One read that must fail. pMessage has to contain %s: the test replaces the marker without
// checking that it was found, and std::string::replace throws when it was not.
struct FailCase {
  const char* pPath;  // inside the test's directory
  const char* pMessage;  // %s: the path as logged
  const char* pLogged;   // the logged path, inside the test's directory
};

class ReadFileFailTest : public ReadFileTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ReadFileFailTest, LogsAndReturnsNull) {
  // Every case gets the same three entries: a plain directory, a directory named like a pack, and
  // a file named like a pack with other content.
  std::filesystem::create_directories(m_dir.Host("dir"));
  std::filesystem::create_directories(m_dir.Host("dir.pack"));
  qtest::WriteHostFile(m_dir.Host("ui.pack"), "not really a pack");
  const FailCase& c = GetParam();
  std::u16string path = qtest::U16(m_dir.Host(c.pPath));
  DWORD nSize = 99;
  EXPECT_EQ(nullptr, QimbaReadFile(path.c_str(), &nSize, NULL));
  EXPECT_EQ(0u, nSize);
  std::string message = c.pMessage;
  message.replace(message.find("%s"), 2, m_dir.Host(c.pLogged));
  // The line end closes the match. Without it "is not a valid packed file" would also be found in
  // the longer message that ends in "file path".
  EXPECT_TRUE(m_log.Contains(message + "\r\n")) << m_log.Text();
}

// The number in the last case comes from the text written to ui.pack: its bytes 4 to 7 are "real",
// which as a little-endian 32-bit value is 0x6C616572, or 1818322290.
INSTANTIATE_TEST_SUITE_P(
    Messages, ReadFileFailTest,
    ::testing::Values(
        FailCase{"dir", "QimbaReadFile failed, %s is a directory", "dir"},
        FailCase{"absent.xml", "%s is not a valid packed file path", "absent.xml"},
        FailCase{"ui.pack\\", "%s is not a valid packed file path", "ui.pack\\"},
        FailCase{"ui.PACK\\bitmap\\ok.bmp", "%s is not a valid packed file path", "ui.PACK\\bitmap\\ok.bmp"},
        FailCase{"none.pack\\ok.bmp", "%s is not a valid packed file", "none.pack"},
        FailCase{"dir.pack\\ok.bmp", "%s is not a valid packed file", "dir.pack"},
        FailCase{"ui.pack\\Bitmap/OK.bmp", "load %s failed, bad head size 1818322290", "ui.pack"}));

TEST_F(ReadFileTest, AFileOnDiskWinsOverThePack) {
  std::filesystem::create_directories(m_dir.Host("res.pack"));
  qtest::WriteHostFile(m_dir.Host("res.pack/a.txt"), "disk");
  std::u16string path = qtest::U16(m_dir.Host("res.pack\\a.txt"));
  DWORD nSize = 0;
  BYTE* pBuf = QimbaReadFile(path.c_str(), &nSize, NULL);
  ASSERT_NE(nullptr, pBuf);
  EXPECT_EQ(4u, nSize);
  delete[] pBuf;
}

TEST_F(ReadFileTest, TooLongPathIsRefused) {
  // The name alone has 300 characters, so the length of the scratch directory does not affect the
  // result.
  std::u16string path = qtest::U16(m_dir.Host(std::string(300, 'a')));
  DWORD nSize = 1;
  EXPECT_EQ(nullptr, QimbaReadFile(path.c_str(), &nSize, NULL));
  EXPECT_EQ(0u, nSize);
  EXPECT_TRUE(m_log.Contains("QimbaReadFile failed, the path is too long"));
}

TEST_F(ReadFileTest, NullArgumentsAreProgrammingErrors) {
  qtest::BreakCatcher breaks;
  DWORD nSize = 3;
  EXPECT_EQ(nullptr, QimbaReadFile(nullptr, &nSize, NULL));
  EXPECT_EQ(0u, nSize);
  std::u16string path = qtest::U16(m_dir.Host("x"));
  // The file "x" does not exist either, so the null result alone proves little. The second break
  // counted below shows that the null size pointer was caught.
  EXPECT_EQ(nullptr, QimbaReadFile(path.c_str(), nullptr, NULL));
  EXPECT_EQ(2, breaks.Count());
}

}  // namespace
