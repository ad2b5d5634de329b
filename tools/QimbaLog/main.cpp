// QimbaLog: prints a framework log file (UTF-16LE with its byte-order mark,
// CR LF lines) as UTF-8 lines.
//
//   QimbaLog FILE [--follow]
//
// With --follow it goes on printing lines as they are appended, also across
// the framework's trimming of the log, until it is stopped.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "log_follower.h"
#include "log_text.h"

namespace {

// How often a followed log is looked at.
constexpr std::chrono::milliseconds kFollowInterval(200);

int fail(const std::string& message) {
  std::fprintf(stderr, "QimbaLog: %s\n", message.c_str());
  return 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: QimbaLog FILE [--follow]\n"
               "Prints a framework log (FILE.qimbalog, UTF-16) as UTF-8 lines; --follow keeps\n"
               "printing the lines appended to it.\n");
  return 2;
}

std::string not_a_log(const std::string& path) {
  return path + " is not a framework log: a log is UTF-16LE and starts with the byte-order mark FF FE";
}

void print(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

int print_once(const std::string& path) {
  std::string bytes, error;
  if (!qlog::read_bytes(path, 0, bytes, error)) return fail(error);
  if (!qlog::starts_with_mark(bytes)) return fail(not_a_log(path));
  std::vector<std::string> lines;
  qlog::take_lines(bytes, qlog::kMarkSize, true, lines);
  print(lines);
  return 0;
}

int follow(const std::string& path) {
  qlog::log_follower follower(path);
  bool started = false;
  for (;;) {
    std::vector<std::string> lines;
    std::string notice, error;
    qlog::poll_result result = follower.poll(lines, notice, error);
    if (result == qlog::poll_result::not_a_log) return fail(not_a_log(path));
    // A log that goes away while followed is waited for: the program that
    // writes it makes it again.
    if (result == qlog::poll_result::unreadable && !started) return fail(error);
    started = true;
    if (!notice.empty()) std::fprintf(stderr, "QimbaLog: %s\n", notice.c_str());
    print(lines);
    std::this_thread::sleep_for(kFollowInterval);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  bool follow_on = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--follow") {
      follow_on = true;
    } else if (arg.empty() || arg[0] == '-' || !path.empty()) {
      return usage();
    } else {
      path = arg;
    }
  }
  if (path.empty()) return usage();
  return follow_on ? follow(path) : print_once(path);
}
