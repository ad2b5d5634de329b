// QimbaLog --follow as a program: what it prints as a log grows and is trimmed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/Program.h"
#include "support/ScratchDir.h"

namespace {

const char* const kTool = QIMBA_BINARY_DIR "/tools/QimbaLog/QimbaLog";

// The tool following a file, its standard output on a pipe; stopped at the end.
class FollowingTool {
 public:
  explicit FollowingTool(const std::string& strPath) {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (0 == m_pid) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      execl(kTool, kTool, strPath.c_str(), "--follow", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    m_fd = fds[0];
  }
  ~FollowingTool() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_fd >= 0) close(m_fd);
  }

  // What it printed up to and including strText. Waiting is bounded only so
  // that a broken tool fails the test instead of hanging it.
  std::string ReadThrough(const std::string& strText) {
    while (m_strPending.find(strText) == std::string::npos) {
      pollfd pfd = {m_fd, POLLIN, 0};
      if (poll(&pfd, 1, 60000) <= 0) break;
      char buffer[256];
      ssize_t n = read(m_fd, buffer, sizeof(buffer));
      if (n <= 0) break;
      m_strPending.append(buffer, static_cast<size_t>(n));
    }
    const size_t nAt = m_strPending.find(strText);
    if (nAt == std::string::npos) return m_strPending;
    std::string strDone = m_strPending.substr(0, nAt + strText.size());
    m_strPending.erase(0, nAt + strText.size());
    return strDone;
  }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  std::string m_strPending;
};

TEST(QimbaLogFollow, PrintsLinesAsTheyComeAndAfterATrimGoesOnWhereItWas) {
  qtest::ScratchDir dir;
  const std::string strPath = dir.Host("a.qimbalog");
  ASSERT_TRUE(qtest::WriteHostFile(strPath, qtest::Utf16Bytes(u"10:00:00 2026-01-01  error: one\r\n")));
  FollowingTool tool(strPath);
  EXPECT_EQ("10:00:00 2026-01-01  error: one\n", tool.ReadThrough("one\n"));

  ASSERT_TRUE(qtest::WriteHostFile(strPath, qtest::Utf16Bytes(u"10:00:00 2026-01-01  error: one\r\n"
                                                                   u"10:00:01 2026-01-01  error: two\r\n")));
  EXPECT_EQ("10:00:01 2026-01-01  error: two\n", tool.ReadThrough("two\n"));

  // Trimmed as the framework does: a tail of what was there, then new lines.
  ASSERT_TRUE(qtest::WriteHostFile(strPath, qtest::Utf16Bytes(u"01-01  error: one\r\n"
                                                                   u"10:00:01 2026-01-01  error: two\r\n"
                                                                   u"10:00:02 2026-01-01  error: three\r\n")));
  EXPECT_EQ("10:00:02 2026-01-01  error: three\n", tool.ReadThrough("three\n"));
}

}  // namespace
