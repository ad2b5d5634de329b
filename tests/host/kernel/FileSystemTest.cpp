/*
 * Checks the Win32 calls for attributes, directories and deletion against real files in a scratch
 * directory. The fixture lays out the same small tree before each test, through host calls, so the
 * setup does not rely on the code under test. Each test walks a table and compares both the result
 * and the last error. Rows run in order on one tree, so a later row may depend on what an earlier
 * one did.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include "support/HostFiles.h"
#include "support/ScratchDir.h"

namespace {

class FileSystem : public testing::Test {
 protected:
  void SetUp() override {
    mkdir(m_dir.Host("dir").c_str(), 0777);
    mkdir(m_dir.Host("full").c_str(), 0777);
    qtest::WriteHostFile(m_dir.Host("full/inside"), "x");
    qtest::WriteHostFile(m_dir.Host("file"), "x");
    qtest::WriteHostFile(m_dir.Host("readonly"), "x");
    // No write bits for anyone, which is what the attribute test expects to see reported as
    // FILE_ATTRIBUTE_READONLY.
    chmod(m_dir.Host("readonly").c_str(), 0444);
  }
  std::u16string Win(const char* pName) { return m_dir.Win(pName); }

  qtest::ScratchDir m_dir;
};

TEST_F(FileSystem, Attributes) {
  struct Case {
    const char* pName;
    DWORD dwAttributes;
    DWORD dwError;
  };
  // A missing last part gives file not found, but a missing parent, or a plain file used as one,
  // gives path not found.
  const Case kCases[] = {
      {"dir", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"dir\\", FILE_ATTRIBUTE_DIRECTORY, 0},
      {"file", FILE_ATTRIBUTE_ARCHIVE, 0},
      {"readonly", FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 0},
      {"missing", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
      {"missing\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
      {"file\\x", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    // Cleared first, so a row that expects 0 also proves that a successful call leaves the last
    // error alone.
    SetLastError(0);
    EXPECT_EQ(c.dwAttributes, GetFileAttributesW(Win(c.pName).c_str())) << c.pName;
    EXPECT_EQ(c.dwError, GetLastError()) << c.pName;
  }
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(u"\\"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(FileSystem, CreateDirectory) {
  struct Case {
    const char* pName;
    BOOL bResult;
    DWORD dwError;
  };
  // The second row needs the first to have created the directory. A trailing backslash does not
  // change the meaning of a name, and an existing plain file blocks it just as a directory does.
  const Case kCases[] = {
      {"new", TRUE, 0},
      {"new\\", FALSE, ERROR_ALREADY_EXISTS},
      {"dir", FALSE, ERROR_ALREADY_EXISTS},
      {"file", FALSE, ERROR_ALREADY_EXISTS},
      {"missing\\new", FALSE, ERROR_PATH_NOT_FOUND},
      {"file\\new", FALSE, ERROR_PATH_NOT_FOUND},
      {"dir\\nested\\", TRUE, 0},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(c.bResult, CreateDirectoryW(Win(c.pName).c_str(), nullptr)) << c.pName;
    EXPECT_EQ(c.dwError, GetLastError()) << c.pName;
  }
  EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, GetFileAttributesW(Win("dir\\nested").c_str()));
  EXPECT_FALSE(CreateDirectoryW(nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST_F(FileSystem, RemoveDirectory) {
  struct Case {
    const char* pName;
    BOOL bResult;
    DWORD dwError;
  };
  // The repeated row finds the directory already removed by the first one, so these two must keep
  // their order.
  const Case kCases[] = {
      {"dir", TRUE, 0},
      {"dir", FALSE, ERROR_FILE_NOT_FOUND},
      {"full", FALSE, ERROR_DIR_NOT_EMPTY},
      {"file", FALSE, ERROR_DIRECTORY},
      {"missing\\x", FALSE, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(c.bResult, RemoveDirectoryW(Win(c.pName).c_str())) << c.pName;
    EXPECT_EQ(c.dwError, GetLastError()) << c.pName;
  }
  // The failed removal of the full directory must not have deleted its contents.
  EXPECT_EQ(0, access(m_dir.Host("full/inside").c_str(), F_OK));
}

TEST_F(FileSystem, DeleteFile) {
  struct Case {
    const char* pName;
    BOOL bResult;
    DWORD dwError;
  };
  // The second row relies on the first having deleted the file. A directory is refused with access
  // denied, not reported as missing.
  const Case kCases[] = {
      {"file", TRUE, 0},
      {"file", FALSE, ERROR_FILE_NOT_FOUND},
      {"dir", FALSE, ERROR_ACCESS_DENIED},
      {"missing\\x", FALSE, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    SetLastError(0);
    EXPECT_EQ(c.bResult, DeleteFileW(Win(c.pName).c_str())) << c.pName;
    EXPECT_EQ(c.dwError, GetLastError()) << c.pName;
  }
  EXPECT_FALSE(DeleteFileW(nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

}  // namespace
