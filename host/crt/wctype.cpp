// Character classes and case mapping of UTF-16 units: ASCII, Latin-1, Latin
// Extended-A, basic Greek and Cyrillic, which covers the texts the framework
// compares without regard to case.
#include "qhost/wincrt.h"

namespace {

bool is_latin_ext_a_upper(WCHAR c) {
  // Latin Extended-A alternates upper/lower case pairs, with the run
  // U+0139..U+0148 and U+0179..U+017E shifted by one.
  if (c >= 0x0100 && c <= 0x0137) return (c & 1) == 0;
  if (c >= 0x0139 && c <= 0x0148) return (c & 1) == 1;
  if (c >= 0x014A && c <= 0x0177) return (c & 1) == 0;
  if (c >= 0x0179 && c <= 0x017E) return (c & 1) == 1;
  return false;
}

bool is_latin_ext_a_lower(WCHAR c) {
  if (c >= 0x0101 && c <= 0x0137) return (c & 1) == 1;
  if (c >= 0x013A && c <= 0x0148) return (c & 1) == 0;
  if (c >= 0x014B && c <= 0x0177) return (c & 1) == 1;
  if (c >= 0x017A && c <= 0x017E) return (c & 1) == 0;
  return false;
}

}  // namespace

WCHAR towlower(WCHAR c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 0x20) : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<WCHAR>(c + 0x20);
  if (c == 0x0178) return 0x00FF;
  if (is_latin_ext_a_upper(c)) return static_cast<WCHAR>(c + 1);
  if (c >= 0x0391 && c <= 0x03AB && c != 0x03A2) return static_cast<WCHAR>(c + 0x20);
  if (c >= 0x0410 && c <= 0x042F) return static_cast<WCHAR>(c + 0x20);
  if (c >= 0x0400 && c <= 0x040F) return static_cast<WCHAR>(c + 0x50);
  return c;
}

WCHAR towupper(WCHAR c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - 0x20) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<WCHAR>(c - 0x20);
  if (c == 0x00FF) return 0x0178;
  if (is_latin_ext_a_lower(c)) return static_cast<WCHAR>(c - 1);
  // Final sigma U+03C2 has no capital of its own: it maps to U+03A3.
  if (c == 0x03C2) return 0x03A3;
  if (c >= 0x03B1 && c <= 0x03CB) return static_cast<WCHAR>(c - 0x20);
  if (c >= 0x0430 && c <= 0x044F) return static_cast<WCHAR>(c - 0x20);
  if (c >= 0x0450 && c <= 0x045F) return static_cast<WCHAR>(c - 0x50);
  return c;
}

int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

int iswxdigit(WCHAR c) {
  return iswdigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int iswspace(WCHAR c) {
  if (c == u' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  switch (c) {
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return 1;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

int iswalpha(WCHAR c) {
  if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return 1;
  if (c == 0xAA || c == 0xB5 || c == 0xBA || c == 0xDF) return 1;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  return towlower(c) != c || towupper(c) != c;
}
