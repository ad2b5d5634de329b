// What only a process of its own shows: the caches before any resource
// directory is set, and the report of objects still held at exit.
#include <cstdlib>

#include "ResCacheFixture.h"
#include "inner/MVLog.h"
#include "support/PackFixture.h"
#include "support/HostFiles.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

using namespace rescachetest;

namespace {

const char kChildLogDir[] = "QIMBA_RESCACHE_CHILD_LOG";
const char kChildResDir[] = "QIMBA_RESCACHE_CHILD_RES";

// Runs one child test of this program and returns the messages of its log.
std::vector<std::string> RunChild(const std::string& filter, const qtest::ScratchDir& logDir,
                                  const std::string& resDir) {
  qtest::ProgramResult run = qtest::RunProgram(
      {"/proc/self/exe", "--gtest_filter=" + filter},
      // The child keeps what it did not release on purpose.
      {std::string(kChildLogDir) + "=" + logDir.HostPath(), std::string(kChildResDir) + "=" + resDir,
       "ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(0, run.nExitCode) << run.strOutput << run.strErrors;
  std::u16string text =
      qtest::Utf16FromBytes(qtest::ReadHostFile(logDir.Host(qtest::ExecutableName() + ".qimbalog")));
  std::vector<std::string> messages;
  std::string utf8 = qtest::U8(text);
  for (size_t start = 0, end; (end = utf8.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = utf8.substr(start, end - start);
    size_t at = line.find("error: ");
    messages.push_back(at == std::string::npos ? line : line.substr(at + 7));
  }
  return messages;
}

// In the child: the log goes where the parent reads it.
bool InChild() {
  const char* pLogDir = std::getenv(kChildLogDir);
  if (pLogDir == nullptr) return false;
  MvOpenLogFile(qtest::ToWinPath(pLogDir).c_str(), 512000);
  return true;
}

}  // namespace

TEST(ResCacheChild, WithoutResourceDirectory) {
  if (!InChild()) GTEST_SKIP() << "run by ResCacheExit";
  EXPECT_EQ(nullptr, QimbaGetBitmap(u"a.txt"));
  EXPECT_EQ(nullptr, QimbaGetFont(u"a.font"));
  EXPECT_EQ(nullptr, QimbaGetColor(u"a"));
  EXPECT_FALSE(MvGetGVar()->GetBitmapResLoader()->ReloadAll());
}

TEST(ResCacheChild, KeepsWhatItTook) {
  if (!InChild()) GTEST_SKIP() << "run by ResCacheExit";
  SetResDir(qtest::ToWinPath(std::getenv(kChildResDir)));
  CQimbaGenericBitmap* pOk = QimbaGetBitmap(u"icons/ok.txt");
  ASSERT_NE(nullptr, pOk);
  QimbaGetBitmap(u"icons\\ok.txt");
  ASSERT_NE(nullptr, QimbaGetFont(u"big.font"));
  ASSERT_NE(nullptr, QimbaGetColor(u"text"));
  CQimbaColor* pBack = QimbaGetColor(u"back");
  QimbaReleaseColor(pBack);
}

TEST(ResCacheExit, CachesWithoutResourceDirectoryAskForOne) {
  qtest::ScratchDir logDir;
  std::vector<std::string> messages = RunChild("ResCacheChild.WithoutResourceDirectory", logDir, "");
  const std::string ask = "please set the resource directory use QimbaInit or QimbaChangeResDir";
  EXPECT_EQ((std::vector<std::string>{ask, ask, ask, ask}), messages);
}

TEST(ResCacheExit, ObjectsStillHeldAreReportedAtExit) {
  qtest::ScratchDir dir;
  qtest::ResTree skin(dir, "skin");
  WriteSkinA(skin);
  qtest::ScratchDir logDir;
  std::vector<std::string> messages = RunChild("ResCacheChild.KeepsWhatItTook", logDir, skin.Host(""));
  // The colour cache goes first, then the fonts, then the bitmaps.
  EXPECT_EQ((std::vector<std::string>{
                "text is not released, reference count is 1. call QimbaReleaseColor to release",
                "big.font is not released, reference count is 1. call QimbaReleaseFont to release",
                "icons\\ok.txt is not released, reference count is 2. call QimbaReleaseBitmap to release"}),
            messages);
}
