/*
 * Converts names between file paths and pack items in both directions. item_name_of makes the
 * stored form of a path when a pack is built, output_path_of turns a stored name back into a path
 * or refuses it, and printable_name gives a form for messages and listings. The functions share no
 * state.
 */
#include "pack_names.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "QimbaPackFormat.h"
#include "qhost/hostctl.h"

namespace qpack {

std::string to_utf8(const std::u16string& text) {
  return qhost::utf16_to_utf8(text.c_str(), text.size());
}

std::string printable_name(const std::u16string& name) {
  // Runs without control characters are converted whole, so surrogate pairs stay together. The
  // extra turn at i == size flushes the last run: a, tab, b gives a, then \x09, then b.
  std::string text;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); ++i) {
    const char16_t c = i < name.size() ? name[i] : u' ';
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    if (!control && i < name.size()) continue;
    text += to_utf8(name.substr(start, i - start));
    if (control && i < name.size()) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", (unsigned)c);
      text += escaped;
    }
    start = i + 1;
  }
  return text;
}

bool item_name_of(const std::string& relative_path, std::u16string& name, std::string& error) {
  name = qhost::utf8_to_utf16(relative_path.c_str());
  // Bytes that are not valid UTF-8 do not survive the trip to UTF-16 and back, so the comparison
  // finds them.
  if (to_utf8(name) != relative_path) {
    error = "the file name " + relative_path + " is not valid UTF-8";
    return false;
  }
  if (name.size() >= MV_PACK_MAX_NAME) {
    error = "the name " + relative_path + " is " + std::to_string(name.size()) +
            " code units long; names must be shorter than " + std::to_string(MV_PACK_MAX_NAME);
    return false;
  }
  std::vector<WCHAR> buffer(name.begin(), name.end());
  buffer.push_back(0);
  _wcslwr(buffer.data());
  for (WCHAR& c : buffer) {
    if (c == u'/') c = u'\\';
  }
  name.assign(buffer.data());
  return true;
}

bool output_path_of(const std::u16string& name, std::string& relative_path) {
  if (name.empty() || name[0] == u'\\' || name[0] == u'/') return false;
  if (name.size() >= 2 && name[1] == u':') return false;
  std::u16string path;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of(u"\\/", start);
    if (end == std::u16string::npos) end = name.size();
    std::u16string part = name.substr(start, end - start);
    if (part.empty() || part == u"." || part == u"..") return false;
    if (!path.empty()) path += u'/';
    path += part;
    start = end + 1;
  }
  relative_path = to_utf8(path);
  return true;
}

}  // namespace qpack
