/*
 * Checks that share modes decide which opens of one file may exist together, within one process
 * and between two. For the second process the program starts itself again with QHOST_SHARE_CHILD
 * set; that copy opens the file, reports the result through one pipe and holds the file until
 * another pipe closes. ShareChild drives this from the parent: Open starts the copy and waits for
 * its report, and Release lets it go and waits for its exit.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/HostFiles.h"
#include "qhost/hostctl.h"
#include "support/ScratchDir.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

constexpr DWORD kRead = GENERIC_READ;
constexpr DWORD kWrite = GENERIC_WRITE;
constexpr DWORD kBoth = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareRead = FILE_SHARE_READ;
constexpr DWORD kShareWrite = FILE_SHARE_WRITE;
constexpr DWORD kShareBoth = FILE_SHARE_READ | FILE_SHARE_WRITE;

HANDLE OpenShared(const std::u16string& path, DWORD dwAccess, DWORD dwShare, DWORD dwDisposition = OPEN_EXISTING) {
  return CreateFileW(path.c_str(), dwAccess, dwShare, nullptr, dwDisposition, 0, nullptr);
}

// The second process: started as this program with QHOST_SHARE_CHILD set to
// "ACCESS SHARE FD PATH", it opens the file, reports the result on FD, and
// holds the file until its standard input closes.
bool RunAsShareChild() {
  const char* pSpec = getenv("QHOST_SHARE_CHILD");
  // An ordinary test run returns here and goes on to main. With the variable set, the function
  // does not return, since each later path ends in _exit.
  if (pSpec == nullptr) return false;
  unsigned long dwAccess = 0, dwShare = 0;
  int fdReport = -1, nPathStart = 0;
  // %n stores how many characters were read and is not counted in the result, so 3 means success.
  // For "1073741824 1 3 /tmp/f" nPathStart is 15. Taking the rest of the string as the path keeps
  // any spaces in it.
  if (sscanf(pSpec, "%lu %lu %d %n", &dwAccess, &dwShare, &fdReport, &nPathStart) != 3) _exit(2);
  std::u16string path = qhost::utf8_to_utf16(pSpec + nPathStart);
  HANDLE h = OpenShared(path, static_cast<DWORD>(dwAccess), static_cast<DWORD>(dwShare));
  DWORD dwResult = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  // Sends the raw bytes of the DWORD; the parent is the same program and reads them back in the
  // same layout.
  if (write(fdReport, &dwResult, sizeof(dwResult)) != sizeof(dwResult)) _exit(3);
  char c;
  // Blocks until the parent closes its end of the pipe, when read returns 0. The file stays open
  // until then.
  while (read(STDIN_FILENO, &c, 1) > 0) {
  }
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  _exit(0);
}

// The initializer runs before main, so the second process does its work and exits without starting
// any test.
const bool g_bIsChild = RunAsShareChild();

// Starts the second process on a file and ends it when destroyed.
class ShareChild {
 public:
  // The child's CreateFileW result: ERROR_SUCCESS or its error.
  DWORD Open(const std::string& hostPath, DWORD dwAccess, DWORD dwShare) {
    int fdReport[2], fdHold[2];
    // Close-on-exec leaves the child with only the copies made by dup2 below. If it inherited the
    // write end of fdHold, its own standard input would never reach the end and Release would wait
    // forever.
    if (pipe2(fdReport, O_CLOEXEC) != 0 || pipe2(fdHold, O_CLOEXEC) != 0) return 0xFFFFFFFF;
    // The 3 is the descriptor number that the report pipe gets in the child.
    std::string entry = "QHOST_SHARE_CHILD=" + std::to_string(dwAccess) + " " + std::to_string(dwShare) + " 3 " + hostPath;
    std::vector<char*> env;
    for (char** p = environ; *p != nullptr; ++p) env.push_back(*p);
    // env holds bare pointers, so entry has to stay alive and unchanged until posix_spawn has
    // returned.
    env.push_back(entry.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fdHold[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fdReport[1], 3);
    char szExe[] = "/proc/self/exe";
    char* argv[] = {szExe, nullptr};
    int nSpawn = posix_spawn(&m_pid, "/proc/self/exe", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fdHold[0]);
    // With the parent's copy closed, a child that dies before reporting makes the read below
    // return 0 instead of blocking.
    close(fdReport[1]);
    m_fdHold = fdHold[1];
    DWORD dwResult = 0xFFFFFFFF;
    // Waits until the child has tried its open, so after ERROR_SUCCESS the caller knows that the
    // file is held.
    if (nSpawn == 0 && read(fdReport[0], &dwResult, sizeof(dwResult)) != sizeof(dwResult)) dwResult = 0xFFFFFFFF;
    close(fdReport[0]);
    // The process id is not specified after a failed start; -1 makes Release skip the wait.
    if (nSpawn != 0) m_pid = -1;
    return dwResult;
  }

  // Lets the child close the file and exit.
  void Release() {
    // This close is the child's signal to exit and must come before waitpid, or both sides would
    // wait for each other.
    if (m_fdHold >= 0) close(m_fdHold);
    m_fdHold = -1;
    if (m_pid > 0) {
      int nStatus = 0;
      waitpid(m_pid, &nStatus, 0);
      EXPECT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    }
    // Together with the reset of m_fdHold this makes a second Release harmless, as happens when a
    // test calls it and the destructor follows.
    m_pid = -1;
  }

  ~ShareChild() { Release(); }

 private:
  // Open overwrites both fields, so an object has to be released before it is used for another
  // child.
  pid_t m_pid = -1;
  int m_fdHold = -1;
};

TEST(ShareMode, SecondOpenInTheSameProcess) {
  struct Case {
    DWORD dwAccess1, dwShare1, dwAccess2, dwShare2;
    bool bSecondOpens;
    // The source line of the row, so that a failure message points to the case.
    int nLine;
  };
  // A second open succeeds when the first one shares the access it asks for and it shares the
  // access the first one has. In the log file row the writer shares reading and the reader shares
  // both, so both tests pass; when the reader shares only reading, the second test fails.
  const Case kCases[] = {
      {kRead, kShareRead, kRead, kShareRead, true, __LINE__},
      {kRead, kShareRead, kWrite, kShareBoth, false, __LINE__},  // the first does not share writing
      {kWrite, kShareRead, kRead, kShareBoth, true, __LINE__},   // the log file and a reader
      {kWrite, kShareRead, kRead, kShareRead, false, __LINE__},  // the reader does not allow the writer
      {kWrite, kShareRead, kWrite, kShareRead, false, __LINE__},
      {kRead, 0, kRead, kShareBoth, false, __LINE__},
      {kRead, kShareBoth, kWrite, kShareBoth, true, __LINE__},
      {kBoth, kShareBoth, kBoth, kShareBoth, true, __LINE__},
      {kBoth, kShareWrite, kWrite, kShareBoth, true, __LINE__},
      {kBoth, kShareWrite, kRead, kShareBoth, false, __LINE__},
      {0, kShareBoth, kBoth, 0, true, __LINE__},  // an open without access holds nothing
      {kRead, kShareBoth, 0, 0, false, __LINE__},  // but its share mode still binds
  };
  for (const Case& c : kCases) {
    qtest::ScratchDir dir;
    qtest::WriteHostFile(dir.Host("f"), "data");
    HANDLE h1 = OpenShared(dir.Win("f"), c.dwAccess1, c.dwShare1);
    ASSERT_NE(INVALID_HANDLE_VALUE, h1) << "line " << c.nLine;
    SetLastError(0);
    HANDLE h2 = OpenShared(dir.Win("f"), c.dwAccess2, c.dwShare2);
    EXPECT_EQ(c.bSecondOpens, h2 != INVALID_HANDLE_VALUE) << "line " << c.nLine;
    if (h2 != INVALID_HANDLE_VALUE) {
      CloseHandle(h2);
    } else {
      EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError()) << "line " << c.nLine;
    }
    CloseHandle(h1);
    // Closing the first open lifts its restrictions.
    HANDLE h3 = OpenShared(dir.Win("f"), c.dwAccess2, c.dwShare2);
    EXPECT_NE(INVALID_HANDLE_VALUE, h3) << "line " << c.nLine;
    CloseHandle(h3);
  }
}

TEST(ShareMode, AnotherProcessHoldingTheLogBlocksWriters) {
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("app.qimbalog"), "keep");
  ShareChild child;
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), child.Open(dir.Host("app.qimbalog"), kWrite, kShareRead));

  struct Case {
    DWORD dwAccess, dwShare, dwDisposition;
    bool bOpens;
  };
  // The child writes and shares reading, so only a reader that also shares writing gets in. The
  // CREATE_ALWAYS and TRUNCATE_EXISTING rows would empty the file if truncation came before the
  // share check.
  const Case kCases[] = {
      {kWrite, kShareRead, OPEN_ALWAYS, false},
      {kWrite, kShareBoth, OPEN_EXISTING, false},
      {kWrite, kShareBoth, CREATE_ALWAYS, false},
      {kWrite, kShareBoth, TRUNCATE_EXISTING, false},
      {kRead, kShareRead, OPEN_EXISTING, false},
      {kRead, kShareBoth, OPEN_EXISTING, true},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    HANDLE h = OpenShared(dir.Win("app.qimbalog"), c.dwAccess, c.dwShare, c.dwDisposition);
    EXPECT_EQ(c.bOpens, h != INVALID_HANDLE_VALUE) << c.dwDisposition;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    else EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), GetLastError());
  }
  EXPECT_EQ("keep", qtest::ReadHostFile(dir.Host("app.qimbalog"))) << "a refused open truncates nothing";

  // Returns after the child has exited, so the open below does not race with its close.
  child.Release();
  HANDLE h = OpenShared(dir.Win("app.qimbalog"), kWrite, kShareRead);
  EXPECT_NE(INVALID_HANDLE_VALUE, h) << "the file is free once the other process has closed it";
  CloseHandle(h);
}

TEST(ShareMode, AnotherProcessIsRefusedWhileThisOneHoldsTheFile) {
  qtest::ScratchDir dir;
  qtest::WriteHostFile(dir.Host("f"), "x");
  HANDLE h = OpenShared(dir.Win("f"), kRead, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  {
    // The inner scope ends this child before the handle is closed and the second child starts.
    ShareChild child;
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), child.Open(dir.Host("f"), kRead, kShareBoth));
  }
  CloseHandle(h);
  ShareChild child;
  EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), child.Open(dir.Host("f"), kRead, kShareBoth));
}

}  // namespace
