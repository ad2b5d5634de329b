/*
 * Loads the bytes of a UTF-16LE log and cuts them at line feeds into UTF-8 lines. A caller gets
 * the bytes from read_bytes, tests them with starts_with_mark when they begin at offset 0, then
 * has take_lines split them from an even offset. Nothing is kept between calls: the offset
 * take_lines returns is what lets a caller go on later.
 */
#include "log_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <windows.h>

#include "qhost/hostctl.h"

namespace qlog {
namespace {

// The low byte comes first, so 41 00 gives 0x0041. The unsigned casts stop a byte of 0x80 or more
// from sign-extending over the other one.
char16_t unit_at(const std::string& bytes, size_t offset) {
  return static_cast<char16_t>(static_cast<unsigned char>(bytes[offset]) |
                               static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The UTF-8 text of the units in [begin, end), a CR before the end dropped.
std::string line_text(const std::string& bytes, size_t begin, size_t end) {
  std::u16string units;
  for (size_t at = begin; at < end; at += 2) units.push_back(unit_at(bytes, at));
  if (!units.empty() && units.back() == u'\r') units.pop_back();
  return qhost::utf16_to_utf8(reinterpret_cast<const WCHAR*>(units.data()), units.size());
}

}  // namespace

bool read_bytes(const std::string& path, size_t from, std::string& bytes, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) {
    error = path + " is a directory, not a log file";
    return false;
  }
  // A device or a pipe could be read without end.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = path + " is not a regular file, not a log file";
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  bool ok = from == 0 || std::fseek(file, static_cast<long>(from), SEEK_SET) == 0;
  char buffer[65536];
  size_t n = 0;
  while (ok && (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.append(buffer, n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  ok = ok && std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) error = "cannot read " + path;
  return ok;
}

bool starts_with_mark(const std::string& bytes) {
  return bytes.size() >= kMarkSize && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xFE;
}

size_t take_lines(const std::string& bytes, size_t from, bool take_unfinished,
                  std::vector<std::string>& lines) {
  const size_t whole_end = bytes.size() & ~static_cast<size_t>(1);
  // With FF FE, then a, CR, LF and b, from is 2: the LF at offset 6 gives "a" and moves line_begin
  // to 8. The unfinished b is left and 8 returned, or taken and 10 returned when take_unfinished
  // is set.
  size_t line_begin = from;
  for (size_t at = from; at + 1 < bytes.size(); at += 2) {
    if (unit_at(bytes, at) == u'\n') {
      lines.push_back(line_text(bytes, line_begin, at));
      line_begin = at + 2;
    }
  }
  if (take_unfinished && line_begin < whole_end) {
    lines.push_back(line_text(bytes, line_begin, whole_end));
    line_begin = whole_end;
  }
  return line_begin;
}

}  // namespace qlog
