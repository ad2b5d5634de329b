/*
 * Maps key names to virtual-key codes: single characters are computed, longer names are looked up
 * in a table that also supplies the list for messages.
 */
#include "KeyNames.h"

#include <cctype>

namespace {

struct NamedKey {
  const char* pName;
  UINT nKey;
};

const NamedKey kNamedKeys[] = {
    {"left", VK_LEFT},       {"right", VK_RIGHT}, {"up", VK_UP},   {"down", VK_DOWN},
    {"enter", VK_RETURN},    {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},
    {"space", VK_SPACE},     {"tab", VK_TAB},     {"backspace", VK_BACK},
};

// Only a is lowered, so b has to be in lower case, as the table's names are.
bool same_ignoring_case(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i)
    if (std::tolower((unsigned char)a[i]) != b[i]) return false;
  // Both must end together, or "esc" would match "escape".
  return i == a.size() && b[i] == 0;
}

}  // namespace

BOOL VirtualKeyFromName(const std::string& strName, UINT& rKey) {
  // A single character is settled here and does not reach the table.
  if (strName.size() == 1) {
    const char c = strName[0];
    // Letters and digits have their upper-case ASCII code as virtual key.
    if (c >= 'a' && c <= 'z') rKey = (UINT)(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) rKey = (UINT)c;
    else return FALSE;
    return TRUE;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (same_ignoring_case(strName, k.pName)) {
      rKey = k.nKey;
      return TRUE;
    }
  }
  return FALSE;
}

std::string KnownKeyNames() {
  std::string strNames;
  for (const NamedKey& k : kNamedKeys) strNames += std::string(k.pName) + ", ";
  return strNames + "a letter or a digit";
}
