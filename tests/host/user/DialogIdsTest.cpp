#include <gtest/gtest.h>

#include <windows.h>

// Applications compare dialog results and WM_COMMAND IDs and key codes with
// these names; their values are the platform's.
TEST(Win32Names, HaveThePlatformValues) {
  struct Case {
    const char* pName;
    int nValue;
    int nExpected;
  };
  const Case kCases[] = {
      {"IDOK", IDOK, 1},         {"IDCANCEL", IDCANCEL, 2}, {"IDABORT", IDABORT, 3},
      {"IDRETRY", IDRETRY, 4},   {"IDIGNORE", IDIGNORE, 5}, {"IDYES", IDYES, 6},
      {"IDNO", IDNO, 7},         {"VK_SHIFT", VK_SHIFT, 0x10}, {"VK_CONTROL", VK_CONTROL, 0x11},
      {"VK_MENU", VK_MENU, 0x12}, {"VK_PRIOR", VK_PRIOR, 0x21}, {"VK_NEXT", VK_NEXT, 0x22},
      {"VK_END", VK_END, 0x23},  {"VK_HOME", VK_HOME, 0x24}, {"VK_INSERT", VK_INSERT, 0x2D},
      {"VK_DELETE", VK_DELETE, 0x2E}, {"VK_F1", VK_F1, 0x70}, {"VK_F12", VK_F12, 0x7B},
  };
  for (const Case& c : kCases) EXPECT_EQ(c.nExpected, c.nValue) << c.pName;
}
