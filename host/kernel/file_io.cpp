// Reading, writing, seeking and querying open files, and closing handles.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "errno_map.h"
#include "file_object.h"
#include "qhost/winbase.h"
#include "qhost/winerror.h"

namespace {

BOOL fail(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

// A synchronous handle given an OVERLAPPED reads or writes at its offset.
bool seek_to_overlapped(int fd, const OVERLAPPED* pOverlapped) {
  // Without an OVERLAPPED the transfer goes on from the descriptor's current position.
  if (pOverlapped == nullptr) return true;
  // OffsetHigh 1 and Offset 0x10 give 0x100000010. An offset with the top bit set turns negative
  // as off_t, and lseek refuses it. The seek moves the handle's own position, which then advances
  // with the transfer.
  off_t nOffset = static_cast<off_t>((static_cast<uint64_t>(pOverlapped->OffsetHigh) << 32) | pOverlapped->Offset);
  return lseek(fd, nOffset, SEEK_SET) >= 0;
}

// 100-nanosecond intervals since 1601-01-01, the Win32 file time.
FILETIME to_file_time(const struct timespec& time) {
  constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
  // One second is 10,000,000 ticks and one tick 100 ns, so 1970-01-01 00:00:00 becomes
  // 116444736000000000.
  int64_t nTicks = (static_cast<int64_t>(time.tv_sec) + kSecondsFrom1601To1970) * 10000000LL + time.tv_nsec / 100;
  // FILETIME is unsigned, so a time before 1601 is held at 0 instead of wrapping to a far future
  // date.
  if (nTicks < 0) nTicks = 0;
  FILETIME result;
  result.dwLowDateTime = static_cast<DWORD>(nTicks);
  result.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(nTicks) >> 32);
  return result;
}

}  // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped) {
  // Cleared before the checks, so that a call refused early reports 0 bytes.
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  // lookup_file has already set ERROR_INVALID_HANDLE.
  if (pFile == nullptr) return FALSE;
  // A null buffer is accepted only for a zero count, and the byte count pointer may be left out
  // only with an OVERLAPPED.
  if ((lpBuffer == nullptr && nNumberOfBytesToRead != 0) || (lpNumberOfBytesRead == nullptr && lpOverlapped == nullptr))
    return fail(ERROR_INVALID_PARAMETER);
  // The access asked for at opening decides, not the descriptor: CreateFileW opens a write-only
  // handle O_RDWR where it can, so read() itself would succeed.
  if (!pFile->can_read()) return fail(ERROR_ACCESS_DENIED);
  if (!seek_to_overlapped(pFile->fd(), lpOverlapped)) return fail(qhost::win32_error_from_errno(errno));

  // Read until the count is reached or the file ends; at the end TRUE with 0.
  BYTE* pBytes = static_cast<BYTE*>(lpBuffer);
  DWORD nDone = 0;
  BOOL bResult = TRUE;
  while (nDone < nNumberOfBytesToRead) {
    // read may return less than was asked for, and Linux moves at most 0x7FFFF000 bytes in one
    // call, so a large request takes several passes.
    ssize_t n = read(pFile->fd(), pBytes + nDone, nNumberOfBytesToRead - nDone);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      bResult = fail(qhost::win32_error_from_errno(errno));
      break;
    }
    if (n == 0) break;
    nDone += static_cast<DWORD>(n);
  }
  // Set after an error too, so the caller learns how many bytes arrived before it.
  if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = nDone;
  return bResult;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped) {
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  if (pFile == nullptr) return FALSE;
  if ((lpBuffer == nullptr && nNumberOfBytesToWrite != 0) ||
      (lpNumberOfBytesWritten == nullptr && lpOverlapped == nullptr))
    return fail(ERROR_INVALID_PARAMETER);
  if (!pFile->can_write()) return fail(ERROR_ACCESS_DENIED);
  if (!seek_to_overlapped(pFile->fd(), lpOverlapped)) return fail(qhost::win32_error_from_errno(errno));

  const BYTE* pBytes = static_cast<const BYTE*>(lpBuffer);
  DWORD nDone = 0;
  BOOL bResult = TRUE;
  while (nDone < nNumberOfBytesToWrite) {
    ssize_t n = write(pFile->fd(), pBytes + nDone, nNumberOfBytesToWrite - nDone);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing is treated as a failure, otherwise the loop could spin forever.
    // It sets no errno, hence the fixed code.
    if (n <= 0) {
      bResult = fail(n < 0 ? qhost::win32_error_from_errno(errno) : ERROR_WRITE_FAULT);
      break;
    }
    nDone += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = nDone;
  return bResult;
}

// Works out the absolute position from base and distance and checks it before the one lseek that
// moves anything, so a refused call leaves the position where it was.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod) {
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  if (pFile == nullptr) return INVALID_SET_FILE_POINTER;

  // Without the high part the distance is a signed 32-bit value.
  int64_t nDistance = lDistanceToMove;
  // Both halves pass through uint32_t so that the low half is not sign-extended over the high one.
  // High -1 with low -16 gives -16; high 0 with low 0x80000000 means 2 GiB forward, while the same
  // low value without a high part means 2 GiB back.
  if (lpDistanceToMoveHigh != nullptr)
    nDistance = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*lpDistanceToMoveHigh)) << 32) |
                                     static_cast<uint32_t>(lDistanceToMove));

  int64_t nBase;
  if (dwMoveMethod == FILE_BEGIN) {
    nBase = 0;
  } else if (dwMoveMethod == FILE_CURRENT) {
    // Moving by 0 only reads the current position.
    nBase = lseek(pFile->fd(), 0, SEEK_CUR);
  } else if (dwMoveMethod == FILE_END) {
    struct stat info;
    // -1 leads to the same errno check as a failed lseek above.
    nBase = fstat(pFile->fd(), &info) == 0 ? info.st_size : -1;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (nBase < 0) {
    SetLastError(qhost::win32_error_from_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }

  int64_t nPosition;
  // Signed overflow is undefined in C++, so the sum is checked as it is made; a huge distance from
  // the end of a file could exceed 64 bits.
  if (__builtin_add_overflow(nBase, nDistance, &nPosition)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (nPosition < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  // A caller without the high part cannot receive a position beyond 32 bits.
  if (lpDistanceToMoveHigh == nullptr && nPosition > 0xFFFFFFFFLL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  // A position past the end is accepted, and the file does not grow until something is written
  // there.
  if (lseek(pFile->fd(), nPosition, SEEK_SET) < 0) {
    SetLastError(qhost::win32_error_from_errno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  // The high part is written only on success; on failure the caller's distance stays in it.
  if (lpDistanceToMoveHigh != nullptr) *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(nPosition) >> 32);
  // The low part may itself be 0xFFFFFFFF: callers tell by the last error.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(nPosition);
}

// Returns the low 32 bits and hands the rest to lpFileSizeHigh. Without that pointer a 5 GiB file
// yields just 0x40000000.
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  if (pFile == nullptr) return INVALID_FILE_SIZE;
  struct stat info;
  if (fstat(pFile->fd(), &info) != 0) {
    SetLastError(qhost::win32_error_from_errno(errno));
    return INVALID_FILE_SIZE;
  }
  uint64_t nSize = static_cast<uint64_t>(info.st_size);
  if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(nSize >> 32);
  // A low part of 0xFFFFFFFF equals INVALID_FILE_SIZE, so the cleared last error is what marks
  // success.
  SetLastError(NO_ERROR);
  return static_cast<DWORD>(nSize);
}

BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime) {
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  if (pFile == nullptr) return FALSE;
  struct statx info;
  // statx is used because struct stat carries no birth time; AT_EMPTY_PATH makes it query the
  // descriptor itself. stx_mask then tells whether the file system supplied one.
  if (statx(pFile->fd(), "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
    return fail(qhost::win32_error_from_errno(errno));
  auto to_timespec = [](const struct statx_timestamp& t) {
    struct timespec result;
    result.tv_sec = t.tv_sec;
    result.tv_nsec = t.tv_nsec;
    return result;
  };
  // Without a recorded birth time the last change stands in for creation.
  bool bHasBirth = (info.stx_mask & STATX_BTIME) != 0;
  if (lpCreationTime != nullptr) *lpCreationTime = to_file_time(to_timespec(bHasBirth ? info.stx_btime : info.stx_ctime));
  if (lpLastAccessTime != nullptr) *lpLastAccessTime = to_file_time(to_timespec(info.stx_atime));
  if (lpLastWriteTime != nullptr) *lpLastWriteTime = to_file_time(to_timespec(info.stx_mtime));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  qhost::file_object* pFile = qhost::lookup_file(hFile);
  if (pFile == nullptr) return FALSE;
  if (!pFile->can_write()) return fail(ERROR_ACCESS_DENIED);
  // fdatasync waits for the data and the metadata needed to read it back, such as a new size, but
  // may leave the timestamps for later.
  if (fdatasync(pFile->fd()) != 0) return fail(qhost::win32_error_from_errno(errno));
  return TRUE;
}

// The descriptor is closed by file_object's destructor, so nothing here calls close itself.
BOOL CloseHandle(HANDLE hObject) { return qhost::close_object(hObject) ? TRUE : FALSE; }
