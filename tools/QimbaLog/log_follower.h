// Follows a log file while the framework writes it. Lines appended since the
// last poll come out once each. When the log reaches its size limit the
// framework rewrites it with its newest three quarters: the follower then finds
// the last text it gave in the new file and goes on after it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qlog {

enum class poll_result {
  ok,         // the file was read; `lines` has what is new (maybe nothing)
  unreadable, // the file is missing or cannot be read now; `error` says why
  not_a_log,  // the file does not start with the log's byte-order mark
};

class log_follower {
 public:
  explicit log_follower(std::string path);

  // Appends the finished lines that are new since the last poll. `notice` is
  // set when the log was rewritten without the last text given, so that
  // lines between may be missing (the new file is given from its start).
  poll_result poll(std::vector<std::string>& lines, std::string& notice, std::string& error);

 private:
  poll_result read_appended(const std::string& bytes, std::vector<std::string>& lines);
  poll_result read_rewritten(std::vector<std::string>& lines, std::string& notice,
                             std::string& error);
  void take_from(const std::string& bytes, size_t from, size_t base, std::vector<std::string>& lines);

  std::string path_;
  bool started_ = false;
  size_t offset_ = 0;  // file offset after the last line given
  std::string tail_;   // the bytes given last, just before offset_
  size_t pending_size_ = 0;  // size of a rewritten file still waited on, 0 if none
};

}  // namespace qlog
