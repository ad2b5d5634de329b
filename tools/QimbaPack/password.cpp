/*
 * Collects the password bytes from the named file or the environment, strips a line ending from
 * file input only, and accepts the text only if converting it to UTF-16 and back reproduces it
 * exactly.
 */
#include "password.h"

#include <cstdio>
#include <cstdlib>

#include "qhost/hostctl.h"

namespace qpack {

namespace {
bool to_utf16(const std::string& text, std::u16string& result) {
  result = qhost::utf8_to_utf16(text.c_str());
  // Invalid UTF-8 would silently become U+FFFD and give another key.
  return qhost::utf16_to_utf8(result.c_str(), result.size()) == text &&
         text.find('\0') == std::string::npos;
}
}  // namespace

bool read_password(const char* pPasswordFile, std::u16string& password, std::string& error) {
  password.clear();
  std::string text;
  if (pPasswordFile != nullptr) {
    FILE* file = std::fopen(pPasswordFile, "rb");
    if (file == nullptr) {
      error = std::string("cannot read the password file ") + pPasswordFile;
      return false;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) text.append(buffer, n);
    // fread returns 0 both at the end and on an error; without this check a password cut short
    // would be used.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
      error = std::string("cannot read the password file ") + pPasswordFile;
      return false;
    }
    // The order matters: "abc\r\n" becomes "abc", while "abc\n\n" keeps one line feed.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (const char* pEnv = std::getenv("QIMBA_PACK_PASSWORD")) {
    text = pEnv;
  }
  if (!to_utf16(text, password)) {
    error = "the password is not valid UTF-8 text";
    return false;
  }
  return true;
}

}  // namespace qpack
