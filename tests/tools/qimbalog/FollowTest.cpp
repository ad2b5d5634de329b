// Following a log: appended lines come once each, also across the
// framework's own trimming of the file, and a rewritten file is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "inner/MVLog.h"
#include "log_follower.h"
#include "support/LogCapture.h"
#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

// One poll that must succeed; its lines.
std::vector<std::string> Poll(qlog::log_follower& follower, std::string* pNotice = nullptr) {
  std::vector<std::string> lines;
  std::string notice, error;
  EXPECT_EQ(qlog::poll_result::ok, follower.poll(lines, notice, error)) << error;
  if (pNotice != nullptr) *pNotice = notice;
  else EXPECT_EQ("", notice);
  return lines;
}

std::string Log(const std::u16string& text) { return qtest::Utf16Bytes(text); }

TEST(LogFollower, GivesEachAppendedLineOnceWhenItIsFinished) {
  qtest::ScratchDir dir;
  const std::string path = dir.Host("a.qimbalog");
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"first\r\nsecond\r\nthi")));
  qlog::log_follower follower(path);

  EXPECT_EQ((std::vector<std::string>{"first", "second"}), Poll(follower));
  EXPECT_EQ(std::vector<std::string>{}, Poll(follower));
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"first\r\nsecond\r\nthird\r\nfou")));
  EXPECT_EQ(std::vector<std::string>{"third"}, Poll(follower));
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"first\r\nsecond\r\nthird\r\nfourth\r\nfifth\r\n")));
  EXPECT_EQ((std::vector<std::string>{"fourth", "fifth"}), Poll(follower));
}

// The framework keeps its newest three quarters once the log reaches its
// limit; polled between writes, no line is lost or given twice.
TEST(LogFollower, FollowsTheFrameworksLogAcrossItsTrims) {
  qtest::LogCapture log(4096);
  ASSERT_TRUE(log.IsOpen());
  MvWriteLogA(MV_LOG_ERROR, "line %d", 0);
  qlog::log_follower follower(log.FilePath());
  std::vector<std::string> given = Poll(follower);
  size_t nTrims = 0;
  size_t nLastSize = log.Bytes().size();
  for (int i = 1; i < 300; ++i) {
    MvWriteLogA(MV_LOG_ERROR, "line %d of the followed log", i);
    if (i % 7 == 0) {
      for (const std::string& line : Poll(follower)) given.push_back(line);
    }
    size_t nSize = log.Bytes().size();
    if (nSize < nLastSize) ++nTrims;
    nLastSize = nSize;
  }
  for (const std::string& line : Poll(follower)) given.push_back(line);

  EXPECT_GE(nTrims, 3u);
  ASSERT_EQ(300u, given.size());
  EXPECT_NE(std::string::npos, given[0].find("error: line 0"));
  for (int i = 1; i < 300; ++i) {
    EXPECT_NE(std::string::npos, given[i].find("error: line " + std::to_string(i) + " of"))
        << given[i];
  }
}

// A file rewritten without the text given last: the follower waits for the
// file to stop changing, then gives it from its start with a notice.
TEST(LogFollower, TellsWhenTheLogWasRewrittenPastWhatItGave) {
  qtest::ScratchDir dir;
  const std::string path = dir.Host("a.qimbalog");
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"old one\r\nold two\r\n")));
  qlog::log_follower follower(path);
  Poll(follower);

  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"ew one\r\n")));
  std::string notice;
  EXPECT_EQ(std::vector<std::string>{}, Poll(follower, &notice));
  EXPECT_EQ("", notice);
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"ew one\r\nnew two\r\n")));
  EXPECT_EQ(std::vector<std::string>{}, Poll(follower, &notice));
  EXPECT_EQ((std::vector<std::string>{"ew one", "new two"}), Poll(follower, &notice));
  EXPECT_EQ("the log was rewritten past the last line shown; lines may be missing", notice);
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"ew one\r\nnew two\r\nnew three\r\n")));
  EXPECT_EQ(std::vector<std::string>{"new three"}, Poll(follower));
}

TEST(LogFollower, WaitsForALogThatGoesAwayAndRefusesOneThatIsNoLog) {
  qtest::ScratchDir dir;
  const std::string path = dir.Host("a.qimbalog");
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"one\r\n")));
  qlog::log_follower follower(path);
  Poll(follower);
  ASSERT_EQ(0, std::remove(path.c_str()));

  std::vector<std::string> lines;
  std::string notice, error;
  EXPECT_EQ(qlog::poll_result::unreadable, follower.poll(lines, notice, error));
  EXPECT_EQ("cannot read " + path + ": No such file or directory", error);
  // Made again by the framework: the same text, then more.
  ASSERT_TRUE(qtest::WriteHostFile(path, Log(u"one\r\ntwo\r\n")));
  EXPECT_EQ(std::vector<std::string>{"two"}, Poll(follower));

  ASSERT_TRUE(qtest::WriteHostFile(path, "plain text\n"));
  EXPECT_EQ(qlog::poll_result::not_a_log, follower.poll(lines, notice, error));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
