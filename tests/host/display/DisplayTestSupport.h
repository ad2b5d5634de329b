// Each test selects its own display through the environment: a virtual
// display file of its own under /tmp, removed afterwards, or memory.
#pragma once

#include <windows.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "qhost/display.h"

namespace displaytest {

inline std::string unique_path(const char* pTag) {
  const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string strPath = std::string("/tmp/qimba-display-test-") + std::to_string(getpid()) + "-" +
                        pInfo->test_suite_name() + "-" + pInfo->name() + "-" + pTag;
  // Parameterised tests have slashes in their names.
  for (size_t i = 5; i < strPath.size(); ++i)
    if (strPath[i] == '/') strPath[i] = '_';
  return strPath;
}

// Selects a display for the life of the object and forgets it afterwards.
class ScopedDisplay {
 public:
  ScopedDisplay(const std::string& strSpec, const char* pSize) {
    setenv("QIMBA_DISPLAY", strSpec.c_str(), 1);
    if (pSize != nullptr)
      setenv("QIMBA_DISPLAY_SIZE", pSize, 1);
    else
      unsetenv("QIMBA_DISPLAY_SIZE");
    qhost::reset_current_display();
  }
  ~ScopedDisplay() {
    qhost::reset_current_display();
    unsetenv("QIMBA_DISPLAY");
    unsetenv("QIMBA_DISPLAY_SIZE");
  }
};

// A virtual display file of the test's own.
class VirtualFile {
 public:
  explicit VirtualFile(const char* pTag = "display") : m_strPath(unique_path(pTag)) {
    unlink(m_strPath.c_str());
  }
  ~VirtualFile() { unlink(m_strPath.c_str()); }
  const std::string& path() const { return m_strPath; }
  std::string selection() const { return "virtual:" + m_strPath; }
  std::string contents() const {
    std::ifstream in(m_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string m_strPath;
};

inline HBITMAP make_dib(int nWidth, int nHeight, int nBitsPixel, void** ppBits) {
  struct {
    BITMAPINFOHEADER h;
    DWORD masks[3];
  } info = {{sizeof(BITMAPINFOHEADER), nWidth, nHeight, 1, (WORD)nBitsPixel,
             (DWORD)(nBitsPixel == 16 ? BI_BITFIELDS : BI_RGB), 0, 0, 0, 0, 0},
            {0xF800, 0x07E0, 0x001F}};
  return CreateDIBSection(NULL, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, ppBits,
                          NULL, 0);
}

// The colour a COLORREF takes on a display of the depth, read back.
inline COLORREF as_stored(COLORREF cr, int nBits) {
  if (nBits == 32) return cr;
  const unsigned r = GetRValue(cr) >> 3, g = GetGValue(cr) >> 2, b = GetBValue(cr) >> 3;
  return RGB(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

}  // namespace displaytest
