// QimbaReadFile served from packs made by QimbaPack: the marker in either
// separator form, lower-casing of the item path, and the framework password.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "QimbaSetup.h"
#include "inner/MVReadFile.h"
#include "qhost/hostctl.h"
#include "support/LogCapture.h"
#include "support/PackFixture.h"

using namespace qpacktest;

namespace {

std::u16string Wide(const std::string& text) { return qhost::utf8_to_utf16(text.c_str()); }

// Turns a host path into the form with backslashes throughout, the leading one included.
std::u16string WinForm(const std::string& text) {
  std::u16string path = Wide(text);
  for (char16_t& c : path) {
    if (c == u'/') c = u'\\';
  }
  return path;
}

// The content, or "<null>" after checking that the size was reset to 0.
std::string ReadThrough(const std::u16string& path, const WCHAR* pPassword) {
  // Any value but 0 will do; it makes the check below show that a failed read resets the size.
  DWORD nSize = 777;
  BYTE* pContent = QimbaReadFile(path.c_str(), &nSize, pPassword);
  if (pContent == NULL) {
    EXPECT_EQ(0u, nSize);
    return "<null>";
  }
  std::string content(reinterpret_cast<char*>(pContent), nSize);
  // The buffer belongs to the caller and was allocated as an array.
  delete[] pContent;
  return content;
}

// Gives each test its own folder with the pack res/UI.pack, made without a password. File and
// folder names mix upper and lower case on purpose, so that lookups depend on the lower-casing.
class ReadFileFromPack : public ::testing::Test {
 protected:
  void SetUp() override {
    qtest::WriteHostFile(m_tmp.Host("src/bitmap/ok.bmp"), "ok from the pack");
    qtest::WriteHostFile(m_tmp.Host("src/Font/Big.font"), std::string(70000, 'b'));
    // The folder has to exist before the pack is written into it.
    std::filesystem::create_directories(m_tmp.Host("res"));
    qtest::ProgramResult created = CreatePack(m_tmp.Host("res/UI.pack"), m_tmp.Host("src"));
    // A fatal failure in SetUp keeps the test body from running, so no test reads a pack that was
    // not made.
    ASSERT_EQ(0, created.nExitCode) << created.strErrors;
  }
  qtest::ScratchDir m_tmp;
  qtest::LogCapture m_log;
};

}  // namespace

struct PathCase {
  const char* name;
  const char* suffix;  // after the temporary directory, '/' for the Linux form
  bool windowsForm;    // the whole path with backslashes
  const char* content;
};

// Adds the parameter to the plain fixture, which the TEST_F tests below use without one.
class ReadFileFromPackPath : public ReadFileFromPack,
                             public ::testing::WithParamInterface<PathCase> {};

// Each form must lead to the same item: backslashes, slashes, a mix of both around the marker, and
// an item path in another case.
TEST_P(ReadFileFromPackPath, FindsTheItem) {
  const PathCase& c = GetParam();
  const std::string path = m_tmp.HostPath() + c.suffix;
  std::u16string wide = c.windowsForm ? WinForm(path) : Wide(path);
  EXPECT_EQ(c.content, ReadThrough(wide, NULL));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ReadFileFromPackPath,
    ::testing::Values(
        PathCase{"Backslashes", "/res/UI.pack/bitmap/ok.bmp", true, "ok from the pack"},
        PathCase{"LinuxSlashes", "/res/UI.pack/bitmap/ok.bmp", false, "ok from the pack"},
        PathCase{"SlashAfterTheMarker", "/res/UI.pack\\bitmap/ok.bmp", false, "ok from the pack"},
        PathCase{"ItemInAnyCase", "/res/UI.pack/BITMAP\\Ok.Bmp", false, "ok from the pack"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadFileFromPack, ReadsALargeItemWhole) {
  // 70000 bytes is more than a 16-bit size could express. The item was packed as Font/Big.font and
  // is asked for in lower case.
  EXPECT_EQ(std::string(70000, 'b'), ReadThrough(Wide(m_tmp.Host("res/UI.pack/font/big.font")), NULL));
}

TEST_F(ReadFileFromPack, UpperCaseMarkerIsNoMarker) {
  // Renaming the file makes sure that it exists under the upper-case name; the read then fails
  // because of the marker and not because of a missing file.
  ASSERT_EQ(0, std::rename((m_tmp.Host("res/UI.pack")).c_str(), (m_tmp.Host("res/UI.PACK")).c_str()));
  const std::string path = m_tmp.Host("res/UI.PACK/bitmap/ok.bmp");
  EXPECT_EQ("<null>", ReadThrough(Wide(path), NULL));
  ASSERT_FALSE(m_log.Messages().empty());
  // This message shows the path as it was passed in, with its case and slashes unchanged.
  EXPECT_EQ(path + " is not a valid packed file path", m_log.Messages().back());
}

TEST_F(ReadFileFromPack, MissingItemIsLogged) {
  EXPECT_EQ("<null>", ReadThrough(Wide(m_tmp.Host("res/UI.pack/bitmap/none.bmp")), NULL));
  ASSERT_FALSE(m_log.Messages().empty());
  std::string lowered = m_tmp.Host("res/ui.pack");
  // The message gives the pack by its lower-cased path, so the temporary folder's part is lowered
  // as well. The item appears in its stored form, with a backslash.
  for (char& ch : lowered) ch = (char)std::tolower((unsigned char)ch);
  EXPECT_EQ("Can not find the item bitmap\\none.bmp in " + lowered, m_log.Messages().back());
}

// The framework's password is what every reader passes; a pack made with a
// password is refused until the right one is set.
TEST_F(ReadFileFromPack, WithAndWithoutThePassword) {
  qtest::WriteHostFile(m_tmp.Host("pw"), "Sesame");
  ASSERT_EQ(0, CreatePack(m_tmp.Host("res/locked.pack"), m_tmp.Host("src"), m_tmp.Host("pw")).nExitCode);
  const std::u16string path = Wide(m_tmp.Host("res/locked.pack/bitmap/ok.bmp"));

  // The password is shared by the whole process, so the test starts from a known state and clears
  // it again at the end.
  QimbaSetPackPassword(NULL);
  // The second pass shows that a refused pack is tried afresh and logs its own line; the first
  // failure leaves nothing behind that counts as loaded.
  for (int i = 0; i < 2; ++i) {
    size_t nBefore = m_log.Messages().size();
    // QimbaReadFile gets the password as an argument, so the test passes the framework's current
    // one explicitly.
    EXPECT_EQ("<null>", ReadThrough(path, QimbaGetPackPassword()));
    ASSERT_EQ(nBefore + 1, m_log.Messages().size());
    EXPECT_NE(std::string::npos, m_log.Messages().back().find("failed, wrong password?"));
  }
  QimbaSetPackPassword(u"Sesame");
  EXPECT_EQ(std::u16string(u"Sesame"), QimbaGetPackPassword());
  EXPECT_EQ("ok from the pack", ReadThrough(path, QimbaGetPackPassword()));
  // The pack has just been read with the right password. A changed one must still be refused, so
  // the loaded table may not answer for it.
  QimbaSetPackPassword(u"other");
  EXPECT_EQ("<null>", ReadThrough(path, QimbaGetPackPassword()));
  QimbaSetPackPassword(NULL);
  EXPECT_EQ(NULL, QimbaGetPackPassword());
  // The pack without a password reads with none.
  EXPECT_EQ("ok from the pack", ReadThrough(Wide(m_tmp.Host("res/UI.pack/bitmap/ok.bmp")), NULL));
}
