// Opening the files a tool reads and replacing the files it writes, so that a
// FIFO or device cannot hang it, a link planted at a temporary name is never
// followed, and a failed write leaves the old file (or none) rather than half
// of a new one.
#pragma once

#include <cstddef>
#include <string>

namespace qtool {

// Opens path for reading; false with errno set (EINVAL for anything that is not
// a regular file) when it cannot be had. Opened without blocking first, so a
// FIFO without a writer is refused instead of waited for.
bool open_regular_input(const std::string& path, int& fd);

// The reason of a failed open_regular_input: "PATH is not a regular file" or
// "cannot read PATH: <strerror>".
std::string input_error(const std::string& path, int error_number);

// Reads the whole of a regular file opened by open_regular_input, at most
// max_size bytes (more sets too_large and stops); false on a read error.
bool read_all(int fd, std::string& data, size_t max_size, bool& too_large);

// The process's umask: the permission bits a created file loses.
unsigned creation_mask();

// Writes every byte, retrying short writes; false with errno set.
bool write_all(int fd, const void* data, size_t size);

// A file that replaces name in the folder dir_fd when committed: written to a
// fresh temporary name beside it (created exclusively, never through a link),
// given the old file's permissions or those of a new file, and renamed over
// name. Until commit succeeds the temporary file is removed on destruction.
class replacing_file {
 public:
  replacing_file() = default;
  ~replacing_file();
  replacing_file(const replacing_file&) = delete;
  replacing_file& operator=(const replacing_file&) = delete;

  // dir_fd stays owned by the caller and must outlive this object.
  bool open(int dir_fd, const std::string& name);
  bool write(const void* data, size_t size) { return write_all(m_fd, data, size); }
  // Closes (a failed close is a failed write) and renames; false with errno set.
  bool commit();
  // Drops the temporary file.
  void discard();

 private:
  int m_dir_fd = -1;
  int m_fd = -1;
  std::string m_name;
  std::string m_temp_name;
};

// The folder holding path opened for openat-style calls (O_DIRECTORY), and the
// last component of path in name; false with errno set.
bool open_parent_dir(const std::string& path, int& dir_fd, std::string& name);

// Writes bytes as the whole new content of path through a replacing_file.
bool replace_file(const std::string& path, const void* data, size_t size);

}  // namespace qtool
