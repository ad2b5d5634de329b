// The framework's log file: the UTF-16LE byte-order mark, then lines that end
// in CR LF. These read its bytes into UTF-8 lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qlog {

// The byte count of the byte-order mark (FF FE) that starts every log.
constexpr size_t kMarkSize = 2;

// The bytes of the file from offset `from` to its end; false with the reason
// in `error` when it cannot be read (missing, a directory, unreadable).
bool read_bytes(const std::string& path, size_t from, std::string& bytes, std::string& error);

// True when the bytes start with the log's byte-order mark.
bool starts_with_mark(const std::string& bytes);

// Appends the lines of bytes from `from` (an even offset) to `lines` in UTF-8,
// without their line ends, and returns the offset after the last line taken.
// A last line without its end is taken only when `take_unfinished` is set; an
// odd trailing byte (half a character) never is.
size_t take_lines(const std::string& bytes, size_t from, bool take_unfinished,
                  std::vector<std::string>& lines);

}  // namespace qlog
