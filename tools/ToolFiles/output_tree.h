// A folder tree written by a tool from outside input (an unpacked pack): every
// folder below the root is entered with O_NOFOLLOW, so a symbolic link already
// in the tree (planted, or left by an older run) is replaced by a real folder
// instead of leading the writes elsewhere.
#pragma once

#include <cstddef>
#include <string>

namespace qtool {

// Creates name in dir_fd afresh, as tar does: whatever is there (a file, or a
// link, which is never followed) is removed first and the new file created
// exclusively, with the old file's permissions when it was one. -1 with errno set.
int create_tree_file(int dir_fd, const std::string& name);

// Writes the whole content of a file made by create_tree_file and closes it;
// on a failed write or close the partial file is removed. false with errno set.
bool finish_tree_file(int dir_fd, const std::string& name, int fd, const void* data, size_t size);

class output_tree {
 public:
  output_tree() = default;
  ~output_tree();
  output_tree(const output_tree&) = delete;
  output_tree& operator=(const output_tree&) = delete;

  // The root is created when missing (with its parents) and then trusted as given.
  bool open(const std::string& root);

  // The folder of relative_path ('/' separators, no "." or ".." parts) opened
  // below the root, created as needed; name receives the last part. The folder
  // stays open until the next call. false with errno set, failed_dir naming the
  // folder (relative to the root) that could not be had.
  bool folder_of(const std::string& relative_path, int& dir_fd, std::string& name, std::string& failed_dir);

 private:
  void close_current();

  int m_root_fd = -1;
  int m_current_fd = -1;  // the folder of the last call, when not the root
  std::string m_current;  // its relative path
};

}  // namespace qtool
