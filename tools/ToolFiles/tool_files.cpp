/*
 * Reads whole regular files and replaces files by way of a temporary one in the same folder.
 * replace_file shows the full order: open_parent_dir, then open, write and commit on a
 * replacing_file, with each step run only if the one before succeeded. Failures are reported
 * through errno, so cleanup calls save and restore it.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qtool {

namespace {

// What a file created with fopen gets: 0666 less the process's umask.
mode_t new_file_mode() { return (mode_t)(0666 & ~creation_mask()); }

// A short random suffix: the temporary name must not be guessable in advance.
std::string random_suffix() {
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof(bytes), 0) != (ssize_t)sizeof(bytes)) {
    static unsigned counter = 0;
    const unsigned value = (unsigned)getpid() * 2654435761u + ++counter;
    std::memcpy(bytes, &value, sizeof(value));
  }
  char text[sizeof(bytes) * 2 + 1];
  // Each byte becomes two digits, 0x0a giving "0a"; the size of 3 leaves room for the terminator,
  // which the next pass overwrites. Six bytes make 12 characters.
  for (size_t i = 0; i < sizeof(bytes); ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  return text;
}

void close_keeping_errno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

}  // namespace

// The mask is read once and cached, so a later umask change in the process goes unnoticed here.
unsigned creation_mask() {
  // umask can only be read by setting it; the tools are single-threaded when this first runs.
  static const unsigned mask = [] {
    const mode_t old = umask(0);
    umask(old);
    return (unsigned)old;
  }();
  return mask;
}

bool open_regular_input(const std::string& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  // The type is checked on the open descriptor rather than the path, so the file checked is the
  // one that will be read.
  const bool stated = fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    const int reason = stated ? EINVAL : errno;
    close(fd);
    fd = -1;
    errno = reason;
    return false;
  }
  // Regular files never block; the flag only mattered for the open.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return true;
}

std::string input_error(const std::string& path, int error_number) {
  if (error_number == EINVAL) return path + " is not a regular file";
  return "cannot read " + path + ": " + std::strerror(error_number);
}

bool read_all(int fd, std::string& data, size_t max_size, bool& too_large) {
  data.clear();
  too_large = false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    data.append(buffer, (size_t)n);
    // The limit is tested after appending, so data can exceed max_size by up to one buffer. The
    // result is still true then, and callers must look at too_large as well.
    if (data.size() > max_size) {
      too_large = true;
      return true;
    }
  }
}

bool write_all(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied to keep a stale value from being
      // reported.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= (size_t)n;
  }
  return true;
}

replacing_file::~replacing_file() { discard(); }

// Reusing the object first drops any uncommitted temporary file, while m_dir_fd still names the
// folder it lies in.
bool replacing_file::open(int dir_fd, const std::string& name) {
  discard();
  m_dir_fd = dir_fd;
  m_name = name;
  // A file being replaced keeps its permissions, as it did when rewritten in place.
  mode_t mode = new_file_mode();
  struct stat st;
  if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    mode = st.st_mode & 0777;
  // Only a name collision is worth another random suffix; other errors would recur, so they end
  // the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_temp_name = "." + random_suffix() + ".tmp";
    m_fd = openat(dir_fd, m_temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd >= 0) break;
    if (errno != EEXIST) break;
  }
  if (m_fd < 0) {
    m_temp_name.clear();
    return false;
  }
  // The temporary file starts as 0600 and gets its final mode here, before any content is written.
  // fchmod ignores the umask, which new_file_mode has already taken into account.
  if (mode != 0600 && fchmod(m_fd, mode) != 0) {
    discard();
    return false;
  }
  return true;
}

bool replacing_file::commit() {
  if (m_fd < 0) {
    errno = EBADF;
    return false;
  }
  const int fd = m_fd;
  // Cleared before the close so that the destructor can't close the same descriptor number again,
  // whatever the outcome.
  m_fd = -1;
  if (close(fd) != 0 || renameat(m_dir_fd, m_temp_name.c_str(), m_dir_fd, m_name.c_str()) != 0) {
    const int saved = errno;
    unlinkat(m_dir_fd, m_temp_name.c_str(), 0);
    m_temp_name.clear();
    errno = saved;
    return false;
  }
  // With the name empty, a later discard has nothing to unlink.
  m_temp_name.clear();
  return true;
}

void replacing_file::discard() {
  if (m_fd >= 0) close_keeping_errno(m_fd);
  m_fd = -1;
  if (!m_temp_name.empty()) {
    const int saved = errno;
    unlinkat(m_dir_fd, m_temp_name.c_str(), 0);
    errno = saved;
  }
  m_temp_name.clear();
}

bool open_parent_dir(const std::string& path, int& dir_fd, std::string& name) {
  const size_t slash = path.find_last_of('/');
  // "x" gives ".", "/x" gives "/" and "a/b/x" gives "a/b". A path ending in a slash leaves an
  // empty name and is refused below.
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..") {
    errno = EISDIR;
    return false;
  }
  dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return dir_fd >= 0;
}

bool replace_file(const std::string& path, const void* data, size_t size) {
  int dir_fd = -1;
  std::string name;
  if (!open_parent_dir(path, dir_fd, name)) return false;
  bool ok = false;
  {
    // The inner scope destroys the file object first, because its cleanup unlinks relative to
    // dir_fd, which must still be open.
    replacing_file file;
    ok = file.open(dir_fd, name) && file.write(data, size) && file.commit();
  }
  close_keeping_errno(dir_fd);
  return ok;
}

}  // namespace qtool
