// Opening files in a folder that other users can write: a symbolic link that
// someone else planted there is not followed; and an open that created a file
// and then lost a race for it leaves no empty file behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"

namespace {

constexpr uid_t kStranger = 4321;

struct LinkCase {
  const char* what;
  mode_t folderMode;
  bool strangersLink;  // the link belongs to another user (else to this one)
  bool followed;
};

// Lays out FOLDER (mode as given) holding "link" -> "../victim"; the victim
// holds "precious".
class PlantedLink : public ::testing::Test {
 protected:
  bool Plant(const LinkCase& c) {
    const std::string strFolder = m_dir.Host(c.what);
    if (mkdir(strFolder.c_str(), 0700) != 0) return false;
    qtest::WriteHostFile(Victim(), "precious");
    const std::string strLink = strFolder + "/link";
    if (symlink(Victim().c_str(), strLink.c_str()) != 0) return false;
    if (c.strangersLink && lchown(strLink.c_str(), kStranger, kStranger) != 0) return false;
    return chmod(strFolder.c_str(), c.folderMode) == 0;
  }
  std::string Victim() const { return m_dir.Host("victim"); }
  std::u16string Link(const LinkCase& c) const { return m_dir.Win(std::string(c.what) + "/link"); }

  qtest::ScratchDir m_dir;
};

TEST_F(PlantedLink, IsFollowedOnlyWhereTheProtectedSymlinksRuleAllows) {
  if (geteuid() != 0) GTEST_SKIP() << "planting another user's link needs root";
  const LinkCase cases[] = {
      {"shared-sticky-strangers-link", 01777, true, false},
      {"shared-sticky-own-link", 01777, false, true},
      {"shared-not-sticky-strangers-link", 0777, true, true},
      {"private-strangers-link", 0755, true, true},
  };
  // The dispositions that write through a path, and a plain read.
  const struct {
    DWORD dwAccess, dwDisposition;
  } opens[] = {{GENERIC_WRITE, CREATE_ALWAYS},
               {GENERIC_WRITE, OPEN_ALWAYS},
               {GENERIC_WRITE, TRUNCATE_EXISTING},
               {GENERIC_READ, OPEN_EXISTING}};
  for (const LinkCase& c : cases) {
    ASSERT_TRUE(Plant(c)) << c.what;
    for (const auto& o : opens) {
      qtest::WriteHostFile(Victim(), "precious");
      SetLastError(0);
      HANDLE h = CreateFileW(Link(c).c_str(), o.dwAccess, 0, nullptr, o.dwDisposition, 0, nullptr);
      const DWORD dwError = GetLastError();
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
      EXPECT_EQ(c.followed, h != INVALID_HANDLE_VALUE) << c.what << " " << o.dwDisposition;
      if (!c.followed) {
        EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, dwError) << c.what;
        EXPECT_EQ("precious", qtest::ReadHostFile(Victim())) << c.what << " " << o.dwDisposition;
      }
    }
  }
}

TEST_F(PlantedLink, TheFolderOwnersLinkIsFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root";
  const LinkCase c = {"strangers-folder", 01777, true, true};
  ASSERT_TRUE(Plant(c));
  ASSERT_EQ(0, chown(m_dir.Host(c.what).c_str(), kStranger, kStranger));
  HANDLE h = CreateFileW(Link(c).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
}

// Two processes create the same new file at once with no sharing, round
// after round. Share checks that see each other can fail both opens; the
// one that created the file must then not leave it behind, empty.
TEST(CreateRace, TheLoserLeavesNoEmptyFile) {
  constexpr int kRounds = 400;
  qtest::ScratchDir dir;
  auto* pTurn = static_cast<std::atomic<int>*>(mmap(nullptr, 2 * sizeof(std::atomic<int>),
                                                    PROT_READ | PROT_WRITE,
                                                    MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(MAP_FAILED, (void*)pTurn);
  new (pTurn) std::atomic<int>[2]{};
  pid_t children[2];
  for (int nChild = 0; nChild < 2; ++nChild) {
    children[nChild] = fork();
    if (children[nChild] != 0) continue;
    for (int i = 0; i < kRounds; ++i) {
      // Both start each round together.
      pTurn[nChild].store(i + 1);
      while (pTurn[1 - nChild].load() < i + 1) sched_yield();
      const std::u16string strPath = dir.Win("capture-" + std::to_string(i));
      HANDLE h = CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      if (h == INVALID_HANDLE_VALUE) continue;
      DWORD dwWritten = 0;
      WriteFile(h, "x", 1, &dwWritten, nullptr);
      CloseHandle(h);
    }
    _exit(0);
  }
  for (pid_t pid : children) {
    int nStatus = 0;
    ASSERT_EQ(pid, waitpid(pid, &nStatus, 0));
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
  }
  int nEmpty = 0, nWritten = 0;
  for (int i = 0; i < kRounds; ++i) {
    struct stat st;
    if (stat(dir.Host("capture-" + std::to_string(i)).c_str(), &st) != 0) continue;
    if (st.st_size == 0) ++nEmpty; else ++nWritten;
  }
  EXPECT_EQ(0, nEmpty);
  EXPECT_GT(nWritten, 0);
  munmap(pTurn, 2 * sizeof(std::atomic<int>));
}

}  // namespace
