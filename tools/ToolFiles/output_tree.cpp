/*
 * Walks a relative path one folder at a time with descriptor-relative calls and creates files in
 * the folder it reaches. After open has set the root, folder_of yields a folder descriptor and a
 * last name, which fit create_tree_file; the descriptor that returns goes to finish_tree_file,
 * which closes it. The tree object keeps ownership of the folder descriptors and caches the last
 * one below the root.
 */
#include "output_tree.h"

#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace qtool {

namespace {

// Opens (creating when missing) the folder name inside parent_fd without
// following a link; a link found there is removed and a folder made instead.
int enter_folder(int parent_fd, const std::string& name) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parent_fd, name.c_str(), flags);
  if (fd >= 0) return fd;
  if (errno == ENOENT) {
    // EEXIST is tolerated because the folder may have appeared since the failed open; the second
    // open still refuses a link.
    if (mkdirat(parent_fd, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    return openat(parent_fd, name.c_str(), flags);
  }
  struct stat st;
  // ENOTDIR also comes back for a plain file, so the entry itself is examined and only a link is
  // removed. A plain file stays and makes the call fail.
  if ((errno == ELOOP || errno == ENOTDIR) && fstatat(parent_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(st.st_mode)) {
    if (unlinkat(parent_fd, name.c_str(), 0) != 0) return -1;
    if (mkdirat(parent_fd, name.c_str(), 0777) != 0) return -1;
    return openat(parent_fd, name.c_str(), flags);
  }
  return -1;
}

}  // namespace

int create_tree_file(int dir_fd, const std::string& name) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(dir_fd, name.c_str(), flags, 0666);
  if (fd >= 0 || errno != EEXIST) return fd;
  struct stat st;
  mode_t keep = 0;
  if (fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) keep = st.st_mode & 0777;
  if (unlinkat(dir_fd, name.c_str(), 0) != 0) return -1;
  // O_EXCL makes this fail if the name has reappeared since the unlink. With umask 022 an old mode
  // of 0664 is created as 0644, and the fchmod below restores 0664.
  fd = openat(dir_fd, name.c_str(), flags, keep != 0 ? keep : 0666);
  // The umask may have taken bits the old file had.
  if (fd >= 0 && (keep & creation_mask()) != 0 && fchmod(fd, keep) != 0) {
    const int saved = errno;
    close(fd);
    unlinkat(dir_fd, name.c_str(), 0);
    errno = saved;
    return -1;
  }
  return fd;
}

bool finish_tree_file(int dir_fd, const std::string& name, int fd, const void* data, size_t size) {
  bool ok = write_all(fd, data, size);
  int saved = errno;
  // The descriptor is closed even after a failed write, but the write's errno, saved above, is the
  // one reported.
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlinkat(dir_fd, name.c_str(), 0);
    errno = saved;
  }
  return ok;
}

output_tree::~output_tree() {
  close_current();
  if (m_root_fd >= 0) close(m_root_fd);
}

void output_tree::close_current() {
  if (m_current_fd >= 0) close(m_current_fd);
  m_current_fd = -1;
  m_current.clear();
}

bool output_tree::open(const std::string& root) {
  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  m_root_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return m_root_fd >= 0;
}

bool output_tree::folder_of(const std::string& relative_path, int& dir_fd, std::string& name,
                            std::string& failed_dir) {
  const size_t slash = relative_path.find_last_of('/');
  name = slash == std::string::npos ? relative_path : relative_path.substr(slash + 1);
  if (slash == std::string::npos) {
    dir_fd = m_root_fd;
    return true;
  }
  const std::string folder = relative_path.substr(0, slash);
  // Items come sorted by name: most share the folder of the one before.
  if (m_current_fd >= 0 && folder == m_current) {
    dir_fd = m_current_fd;
    return true;
  }
  // Dropping the cache before the walk means a failure midway leaves no stale folder to match on
  // the next call.
  close_current();
  int fd = m_root_fd;
  size_t start = 0;
  // For "a/b" the parts are [0,1) and [2,3); start then becomes 4, past the size of 3, and the
  // loop ends.
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const int next = enter_folder(fd, folder.substr(start, end - start));
    // Each intermediate folder is closed once its child has been tried, while the root stays open
    // for later calls. The errno of a failed enter_folder must survive that close.
    if (fd != m_root_fd) {
      const int saved = errno;
      close(fd);
      errno = saved;
    }
    if (next < 0) {
      failed_dir = folder.substr(0, end);
      return false;
    }
    fd = next;
    start = end + 1;
  }
  m_current_fd = fd;
  m_current = folder;
  dir_fd = fd;
  return true;
}

}  // namespace qtool
