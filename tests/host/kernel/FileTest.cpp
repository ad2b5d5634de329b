/*
 * Runs the Win32 file calls against real files on the Linux host. Each test works in its own
 * ScratchDir: it prepares files with host calls or WriteHostFile, acts through handles opened on
 * dir.Win paths, and checks the result through the matching dir.Host path. Last-error checks come
 * straight after the call under test, because a later call may replace the code. The FilePointer
 * tests share a fixture that holds one open ten-byte file, while the other tests open their own
 * handles.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <windows.h>

#include <vector>

#include <ctime>
#include <string>

#include "support/HostFiles.h"
#include "qhost/hostctl.h"
#include "support/ScratchDir.h"

namespace {

using qtest::ReadHostFile;
using qtest::WriteHostFile;

// The default share mode of 0 refuses a second reader or writer while the handle is open, so a
// test that needs two handles on one file at once has to pass share flags.
HANDLE Open(const std::u16string& path, DWORD dwAccess, DWORD dwDisposition, DWORD dwShare = 0) {
  return CreateFileW(path.c_str(), dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(File, CreationDispositions) {
  struct Case {
    DWORD dwDisposition;
    // When true, f.txt holds "old" before the call.
    bool bExists;
    bool bOpens;
    // Checked after successful opens too: CREATE_ALWAYS and OPEN_ALWAYS return a valid handle and
    // still report ERROR_ALREADY_EXISTS when the file was there.
    DWORD dwError;
    const char* pContentAfter;  // null: the file does not exist
  };
  // The final content separates dispositions that otherwise look alike. On an existing file
  // CREATE_ALWAYS and OPEN_ALWAYS give the same handle result and the same error, but the first
  // leaves "" and the second leaves "old".
  const Case kCases[] = {
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
  };
  for (const Case& c : kCases) {
    // A new directory for each row keeps a file created by one row from turning a later "missing"
    // row into an "existing" one.
    qtest::ScratchDir dir;
    if (c.bExists) WriteHostFile(dir.Host("f.txt"), "old");
    // With this marker in place, an ERROR_SUCCESS row passes only if CreateFileW itself resets the
    // last error.
    SetLastError(12345);
    HANDLE h = Open(dir.Win("f.txt"), GENERIC_READ | GENERIC_WRITE, c.dwDisposition);
    std::string label = "disposition " + std::to_string(c.dwDisposition) + (c.bExists ? " existing" : " missing");
    EXPECT_EQ(c.bOpens, h != INVALID_HANDLE_VALUE) << label;
    EXPECT_EQ(c.dwError, GetLastError()) << label;
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    // A null pointer must not reach the string comparison in the other branch. Here access() shows
    // that the failed open created nothing.
    if (c.pContentAfter == nullptr) {
      EXPECT_NE(0, access(dir.Host("f.txt").c_str(), F_OK)) << label;
    } else {
      EXPECT_EQ(c.pContentAfter, ReadHostFile(dir.Host("f.txt"))) << label;
    }
  }
}

TEST(File, OpenErrors) {
  qtest::ScratchDir dir;
  mkdir(dir.Host("sub").c_str(), 0777);
  WriteHostFile(dir.Host("plain"), "x");
  struct Case {
    std::u16string path;
    DWORD dwAccess;
    DWORD dwDisposition;
    DWORD dwError;
  };
  // A missing folder, or a plain file used as one, gives ERROR_PATH_NOT_FOUND; the table above
  // expects ERROR_FILE_NOT_FOUND when just the last name is missing. A directory gives
  // ERROR_ACCESS_DENIED. TRUNCATE_EXISTING without GENERIC_WRITE is an invalid parameter, and so
  // are 0 and 6, which lie on either side of the valid dispositions 1 to 5.
  const Case kCases[] = {
      {dir.Win("missing\\f.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {dir.Win("missing\\f.txt"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
      {dir.Win("plain\\f.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
      {dir.Win("sub"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
      {dir.Win("sub"), GENERIC_WRITE, OPEN_ALWAYS, ERROR_ACCESS_DENIED},
      {dir.Win("plain"), GENERIC_READ, TRUNCATE_EXISTING, ERROR_INVALID_PARAMETER},
      {dir.Win("plain"), GENERIC_READ, 0, ERROR_INVALID_PARAMETER},
      {dir.Win("plain"), GENERIC_READ, 6, ERROR_INVALID_PARAMETER},
      {u"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
  };
  for (const Case& c : kCases) {
    // Neighbouring rows expect the same code, so without this reset a row could pass on the error
    // left by the one before.
    SetLastError(0);
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(c.path, c.dwAccess, c.dwDisposition)) << qhost::utf16_to_utf8(c.path.c_str());
    EXPECT_EQ(c.dwError, GetLastError()) << qhost::utf16_to_utf8(c.path.c_str());
  }
  // One row asked to truncate this file with read access alone, so the content proves that the
  // refusal came before any truncation.
  EXPECT_EQ("x", ReadHostFile(dir.Host("plain")));

  SetLastError(0);
  // A null path is a bad parameter, unlike the empty path in the table, which counts as a path
  // that was not found.
  EXPECT_EQ(INVALID_HANDLE_VALUE, CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}

TEST(File, ReadOnlyFileRefusesWriting) {
  // Root may write to a file whatever its mode bits say, so the first open below would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  qtest::ScratchDir dir;
  WriteHostFile(dir.Host("ro"), "x");
  chmod(dir.Host("ro").c_str(), 0444);
  EXPECT_EQ(INVALID_HANDLE_VALUE, Open(dir.Win("ro"), GENERIC_WRITE, OPEN_EXISTING));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  // Reading still works, which ties the refusal above to the requested access and not to the path.
  HANDLE h = Open(dir.Win("ro"), GENERIC_READ, OPEN_EXISTING);
  EXPECT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
}

// An ordinary blocking open of a FIFO for reading waits until some writer opens it. No writer
// exists here, so such an open would hang the test instead of failing it.
TEST(File, PipeIsRefusedWithoutBlocking) {
  qtest::ScratchDir dir;
  ASSERT_EQ(0, mkfifo(dir.Host("fifo").c_str(), 0666));
  EXPECT_EQ(INVALID_HANDLE_VALUE, Open(dir.Win("fifo"), GENERIC_READ, OPEN_EXISTING));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
}

TEST(File, WriteThenReadBack) {
  qtest::ScratchDir dir;
  HANDLE h = Open(dir.Win("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD n = 99;
  EXPECT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(11u, n);
  EXPECT_TRUE(FlushFileBuffers(h));
  // The handle is still open, so this shows that the bytes reach the host file without waiting for
  // CloseHandle.
  EXPECT_EQ("hello world", ReadHostFile(dir.Host("data.bin")));

  // Offset 6 is the "w" of "world", so 11 - 6 = 5 bytes are left for the 16-byte read that
  // follows.
  EXPECT_EQ(6u, SetFilePointer(h, 6, nullptr, FILE_BEGIN));
  // ReadFile adds no terminator; the zero fill supplies the one EXPECT_STREQ needs after five
  // bytes.
  char sz[16] = {};
  EXPECT_TRUE(ReadFile(h, sz, sizeof(sz), &n, nullptr));
  EXPECT_EQ(5u, n) << "a read past the end returns what there is";
  EXPECT_STREQ("world", sz);
  // A value other than 0 shows that the call stores the count itself at the end of the file.
  n = 99;
  EXPECT_TRUE(ReadFile(h, sz, sizeof(sz), &n, nullptr));
  EXPECT_EQ(0u, n) << "at the end of the file: TRUE and nothing read";

  // A synchronous handle with an OVERLAPPED reads at its offset.
  OVERLAPPED overlapped = {};
  // Offset 2 of "hello world" starts "llo". The read also moves the handle's own pointer, from 11
  // to 2 + 3 = 5, as the SetFilePointer check below shows.
  overlapped.Offset = 2;
  EXPECT_TRUE(ReadFile(h, sz, 3, nullptr, &overlapped));
  EXPECT_EQ(0, memcmp(sz, "llo", 3));
  EXPECT_EQ(5u, SetFilePointer(h, 0, nullptr, FILE_CURRENT));

  // A null buffer is accepted because the count is 0; BadArgumentsFailCleanly covers the same call
  // with a count of 4.
  EXPECT_TRUE(WriteFile(h, nullptr, 0, &n, nullptr));
  EXPECT_EQ(0u, n);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(File, AccessIsCheckedPerHandle) {
  qtest::ScratchDir dir;
  WriteHostFile(dir.Host("f"), "abc");
  // Each open must share what the other one asks for, so both handles pass both flags.
  HANDLE hRead = Open(dir.Win("f"), GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  HANDLE hWrite = Open(dir.Win("f"), GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_NE(INVALID_HANDLE_VALUE, hRead);
  ASSERT_NE(INVALID_HANDLE_VALUE, hWrite);
  char sz[4];
  // Starting from 7, the later check for 0 shows that a refused read clears the count.
  DWORD n = 7;
  EXPECT_FALSE(ReadFile(hWrite, sz, 3, &n, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ(0u, n);
  EXPECT_FALSE(WriteFile(hRead, "x", 1, &n, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  // Flushing needs write access, so the read handle is refused here as well.
  EXPECT_FALSE(FlushFileBuffers(hRead));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  CloseHandle(hRead);
  CloseHandle(hWrite);
}

TEST(File, BadArgumentsFailCleanly) {
  qtest::ScratchDir dir;
  HANDLE h = Open(dir.Win("f"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD n;
  char sz[4];
  EXPECT_FALSE(ReadFile(h, nullptr, 4, &n, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // Without an OVERLAPPED the count pointer is required. WriteThenReadBack passes null for it
  // together with an OVERLAPPED, and that read succeeds.
  EXPECT_FALSE(ReadFile(h, sz, 4, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_FALSE(WriteFile(h, nullptr, 4, &n, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_FALSE(WriteFile(h, "x", 1, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  // A count far beyond the file's size reads only what the file has.
  WriteFile(h, "abc", 3, &n, nullptr);
  // The write left the pointer at 3, so the read has to start again from 0. A result of 3 bytes
  // also shows that the refused writes above stored nothing: a stray "x" would have made it 4.
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  std::vector<char> large(1 << 20);
  EXPECT_TRUE(ReadFile(h, large.data(), static_cast<DWORD>(large.size()), &n, nullptr));
  EXPECT_EQ(3u, n);
  CloseHandle(h);
}

TEST(File, BadAndClosedHandlesAreRefused) {
  qtest::ScratchDir dir;
  HANDLE hClosed = Open(dir.Win("f"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(INVALID_HANDLE_VALUE, hClosed);
  // The loop below relies on this handle being closed, so a failed close ends the test here.
  ASSERT_TRUE(CloseHandle(hClosed));
  int nNotAHandle = 0;
  // The four values are null, the failure value, an address that was never a handle, and a handle
  // already closed. The loop opens no file, since a new handle might take over the closed one's
  // value.
  for (HANDLE h : {HANDLE(nullptr), INVALID_HANDLE_VALUE, HANDLE(&nNotAHandle), hClosed}) {
    DWORD n = 5;
    char sz[4];
    FILETIME time;
    SetLastError(0);
    EXPECT_FALSE(ReadFile(h, sz, 4, &n, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
    EXPECT_EQ(0u, n);
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));
    EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(h, 0, nullptr, FILE_BEGIN));
    EXPECT_EQ(INVALID_FILE_SIZE, GetFileSize(h, nullptr));
    EXPECT_FALSE(GetFileTime(h, &time, &time, &time));
    EXPECT_FALSE(FlushFileBuffers(h));
    // The calls above may have left ERROR_INVALID_HANDLE behind, so the code is cleared to make
    // CloseHandle report its own.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());
  }
}

// Gives each test a fresh file "0123456789", open for reading and writing with the pointer at 0. A
// failed assertion in SetUp skips the test body, but TearDown still runs.
class FilePointer : public testing::Test {
 protected:
  void SetUp() override {
    WriteHostFile(m_dir.Host("ten"), "0123456789");
    m_hFile = Open(m_dir.Win("ten"), GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    ASSERT_NE(INVALID_HANDLE_VALUE, m_hFile);
  }
  void TearDown() override { CloseHandle(m_hFile); }
  // Moving by 0 from the current place returns the position and changes nothing. No high part is
  // passed, so this works only while the position fits in 32 bits.
  DWORD Position() { return SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT); }

  qtest::ScratchDir m_dir;
  // Closed in TearDown, and therefore before the destructor of m_dir runs.
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
};

TEST_F(FilePointer, MovesFromEachOrigin) {
  struct Case {
    LONG lDistance;
    DWORD dwMethod;
    DWORD dwExpected;
  };
  // The rows share one handle, so their order matters: 3, then 3 + 2 = 5, then 10 - 2 = 8, then 8
  // - 8 = 0, then 20.
  const Case kCases[] = {
      {3, FILE_BEGIN, 3}, {2, FILE_CURRENT, 5}, {-2, FILE_END, 8}, {-8, FILE_CURRENT, 0}, {20, FILE_BEGIN, 20},
  };
  for (const Case& c : kCases) {
    // Success has to set NO_ERROR, because INVALID_SET_FILE_POINTER can also be the low half of a
    // valid position and the last error tells the two apart.
    SetLastError(12345);
    EXPECT_EQ(c.dwExpected, SetFilePointer(m_hFile, c.lDistance, nullptr, c.dwMethod));
    EXPECT_EQ(static_cast<DWORD>(NO_ERROR), GetLastError());
  }
  EXPECT_EQ(10u, GetFileSize(m_hFile, nullptr)) << "moving past the end does not grow the file";
}

TEST_F(FilePointer, NegativeTargetFailsAndStays) {
  SetFilePointer(m_hFile, 3, nullptr, FILE_BEGIN);
  // 3 - 20 = -17 lies before the start of the file, so the move fails and the pointer stays at 3.
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(m_hFile, -20, nullptr, FILE_CURRENT));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(m_hFile, -1, nullptr, FILE_BEGIN));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
  EXPECT_EQ(3u, Position());
  // Origins run from 0 (FILE_BEGIN) to 2 (FILE_END), so 3 is not a valid method.
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(m_hFile, 0, nullptr, 3));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(3u, Position());
}

TEST_F(FilePointer, HighPartMovesBeyondFourGigabytes) {
  // High 1 and low 5 make 4294967296 + 5 = 4294967301. On return lHigh holds the high half of the
  // new position.
  LONG lHigh = 1;
  SetLastError(12345);
  EXPECT_EQ(5u, SetFilePointer(m_hFile, 5, &lHigh, FILE_BEGIN));
  EXPECT_EQ(1, lHigh);
  EXPECT_EQ(static_cast<DWORD>(NO_ERROR), GetLastError());
  // Without the high part a position beyond 32 bits cannot be reported.
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(m_hFile, 0, nullptr, FILE_CURRENT));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

  // High and low together form one signed 64-bit distance: -1 from the end.
  lHigh = -1;
  // 10 - 1 = 9 fits in the low half, so lHigh comes back as 0.
  EXPECT_EQ(9u, SetFilePointer(m_hFile, -1, &lHigh, FILE_END));
  EXPECT_EQ(0, lHigh);
  // High -1 with low 0 is -4294967296, which is negative from the start of the file; the pointer
  // stays at 9.
  lHigh = -1;
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(m_hFile, 0, &lHigh, FILE_BEGIN));
  EXPECT_EQ(static_cast<DWORD>(ERROR_NEGATIVE_SEEK), GetLastError());
  EXPECT_EQ(9u, Position());
}

TEST_F(FilePointer, WritingAtThePointerOverwrites) {
  DWORD n;
  // Two bytes added at offset 10 make the size 12, and the later "X" at offset 1 replaces the "1"
  // without moving the bytes after it.
  SetFilePointer(m_hFile, 0, nullptr, FILE_END);
  EXPECT_TRUE(WriteFile(m_hFile, "ab", 2, &n, nullptr));
  SetFilePointer(m_hFile, 1, nullptr, FILE_BEGIN);
  EXPECT_TRUE(WriteFile(m_hFile, "X", 1, &n, nullptr));
  EXPECT_EQ("0X23456789ab", ReadHostFile(m_dir.Host("ten")));
  // The marker shows that GetFileSize stores a high half even when it is 0.
  DWORD dwHigh = 77;
  EXPECT_EQ(12u, GetFileSize(m_hFile, &dwHigh));
  EXPECT_EQ(0u, dwHigh);
}

TEST(File, FileTimesAreWin32FileTimes) {
  qtest::ScratchDir dir;
  time_t before = time(nullptr);
  HANDLE h = Open(dir.Win("t"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD n;
  WriteFile(h, "x", 1, &n, nullptr);
  time_t after = time(nullptr);
  FILETIME creation, access, write;
  ASSERT_TRUE(GetFileTime(h, &creation, &access, &write));
  // Each output is optional, and leaving out all three still succeeds.
  EXPECT_TRUE(GetFileTime(h, nullptr, nullptr, nullptr));
  // A FILETIME counts 100-nanosecond ticks from 1601, so ten million make a second, and
  // 11644473600 seconds lie between 1601 and 1970. For example, 116444736000000000 ticks become
  // Unix time 0.
  auto to_unix = [](const FILETIME& t) {
    uint64_t nTicks = (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<time_t>(nTicks / 10000000u - 11644473600u);
  };
  for (const FILETIME& t : {creation, write}) {
    // One second of slack on each side allows for small differences between the file's time stamps
    // and time().
    EXPECT_GE(to_unix(t), before - 1);
    EXPECT_LE(to_unix(t), after + 1);
  }
  CloseHandle(h);
}

}  // namespace
