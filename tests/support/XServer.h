// A private X server (Xvfb) for the tests of the X11 capture source, and a
// reader of the screen dumps that xwd writes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <windows.h>

namespace qtest {

// The full path of a program found on PATH, empty when there is none.
std::string FindProgram(const char* pName);

// An Xvfb server on a display number it picks itself (-displayfd); -noreset
// keeps the drawing of a client that has gone. Stopped with the object.
class Xvfb {
 public:
  Xvfb(const std::string& strProgram, const char* pScreen);
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N", empty when the server did not start.
  const std::string& Name() const { return m_strName; }

 private:
  pid_t m_pid = -1;
  std::string m_strName;
};

// The pixels of an xwd dump (ZPixmap, 16 or 32 bits per pixel, TrueColor),
// top row first, as COLORREFs with channels narrower than 8 bits replicated
// up; empty when the file is not of that kind.
std::vector<COLORREF> ReadXwd(const std::string& strPath, int& rWidth, int& rHeight);

}  // namespace qtest
