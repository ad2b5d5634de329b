#include "log_follower.h"

#include <utility>

#include "log_text.h"

namespace qlog {
namespace {

// How much of the text last given is looked for in a rewritten log: a line
// or two, time stamps included, which tells it apart from others.
constexpr size_t kTailSize = 256;

// The first even offset at or after `from` where `tail` occurs, or npos.
size_t find_aligned(const std::string& bytes, const std::string& tail, size_t from) {
  for (size_t at = bytes.find(tail, from); at != std::string::npos; at = bytes.find(tail, at + 1)) {
    if (at % 2 == 0) return at;
  }
  return std::string::npos;
}

// The last line of `tail` (which ends with a line end), line end included.
std::string last_line(const std::string& tail) {
  for (size_t at = tail.size() >= 4 ? tail.size() - 4 : 0; at >= 2; at -= 2) {
    if (tail[at] == '\n' && tail[at + 1] == 0) return tail.substr(at + 2);
  }
  return tail;
}

}  // namespace

log_follower::log_follower(std::string path) : path_(std::move(path)) {}

poll_result log_follower::poll(std::vector<std::string>& lines, std::string& notice,
                               std::string& error) {
  if (!started_) {
    std::string bytes;
    if (!read_bytes(path_, 0, bytes, error)) return poll_result::unreadable;
    if (!starts_with_mark(bytes)) return poll_result::not_a_log;
    started_ = true;
    take_from(bytes, kMarkSize, 0, lines);
    return poll_result::ok;
  }
  // The bytes given last and what follows them: unchanged bytes there mean
  // the file only grew.
  std::string bytes;
  if (!read_bytes(path_, offset_ - tail_.size(), bytes, error)) return poll_result::unreadable;
  if (pending_size_ == 0 && bytes.compare(0, tail_.size(), tail_) == 0) {
    return read_appended(bytes, lines);
  }
  return read_rewritten(lines, notice, error);
}

poll_result log_follower::read_appended(const std::string& bytes, std::vector<std::string>& lines) {
  take_from(bytes, tail_.size(), offset_ - tail_.size(), lines);
  return poll_result::ok;
}

poll_result log_follower::read_rewritten(std::vector<std::string>& lines, std::string& notice,
                                         std::string& error) {
  std::string bytes;
  if (!read_bytes(path_, 0, bytes, error)) return poll_result::unreadable;
  // The framework truncates the file, then writes the mark and the kept part.
  if (bytes.size() < kMarkSize) return poll_result::ok;
  if (!starts_with_mark(bytes)) return poll_result::not_a_log;

  // The trim may have cut into the text given last: then its last line still
  // marks the place.
  for (const std::string& mark : {tail_, last_line(tail_)}) {
    const size_t found = find_aligned(bytes, mark, kMarkSize);
    if (found != std::string::npos) {
      pending_size_ = 0;
      take_from(bytes, found + mark.size(), 0, lines);
      return poll_result::ok;
    }
  }
  // The text may not be written yet: wait until the file stops changing.
  if (pending_size_ != bytes.size()) {
    pending_size_ = bytes.size();
    return poll_result::ok;
  }
  pending_size_ = 0;
  notice = "the log was rewritten past the last line shown; lines may be missing";
  take_from(bytes, kMarkSize, 0, lines);
  return poll_result::ok;
}

// Takes the finished lines of bytes (which start at file offset `base`) from
// `from` on, and remembers where they end and their last bytes.
void log_follower::take_from(const std::string& bytes, size_t from, size_t base,
                             std::vector<std::string>& lines) {
  const size_t end = take_lines(bytes, from, false, lines);
  offset_ = base + end;
  const size_t first_text = base < kMarkSize ? kMarkSize - base : 0;
  const size_t tail_begin = end > first_text + kTailSize ? end - kTailSize : first_text;
  tail_ = bytes.substr(tail_begin, end - tail_begin);
}

}  // namespace qlog
