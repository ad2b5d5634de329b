// The X11 capture source against a real X server (Xvfb), checked pixel by
// pixel against what was drawn and against xwd's dump of the same screen.
#include <windows.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "XDraw.h"

namespace {

using displaytest::ScopedDisplay;

std::string find_program(const char* pName) {
  const char* pPath = std::getenv("PATH");
  std::string strPath = pPath ? pPath : "/usr/bin:/bin";
  size_t nStart = 0;
  while (nStart <= strPath.size()) {
    size_t nEnd = strPath.find(':', nStart);
    if (nEnd == std::string::npos) nEnd = strPath.size();
    const std::string strCandidate = strPath.substr(nStart, nEnd - nStart) + "/" + pName;
    if (access(strCandidate.c_str(), X_OK) == 0) return strCandidate;
    nStart = nEnd + 1;
  }
  return "";
}

// An Xvfb server on a display number it picks itself (-displayfd); -noreset
// keeps the drawing of a client that has gone.
class Xvfb {
 public:
  Xvfb(const std::string& strProgram, const char* pScreen) {
    int fds[2];
    if (pipe(fds) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      close(fds[0]);
      const int nNull = open("/dev/null", O_WRONLY);
      dup2(nNull, 2);
      const std::string strFd = std::to_string(fds[1]);
      execl(strProgram.c_str(), "Xvfb", "-displayfd", strFd.c_str(), "-screen", "0", pScreen,
            "-nolisten", "tcp", "-noreset", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts clients.
    std::string strNumber;
    pollfd p = {fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') strNumber += c;
    close(fds[0]);
    if (!strNumber.empty()) m_strName = ":" + strNumber;
  }
  ~Xvfb() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  const std::string& name() const { return m_strName; }

 private:
  pid_t m_pid = -1;
  std::string m_strName;
};

using xdraw::Box;
const Box kBoxes[] = {{0, 0, 64, 48, 0x10, 0x20, 0x30},  {3, 4, 20, 10, 0xFF, 0x00, 0x00},
                      {30, 2, 9, 30, 0x00, 0xFF, 0x00},  {5, 30, 50, 7, 0x00, 0x00, 0xFF},
                      {60, 44, 4, 4, 0xFF, 0xFF, 0xFF},  {40, 20, 6, 6, 0x81, 0x42, 0xC3}};

// The colour the last box covering the pixel has, as the X server holds it
// at the depth (high bits kept) and as the capture gives it (replicated up).
COLORREF expected_at(int x, int y, int nDepth) {
  COLORREF cr = 0;
  for (const Box& b : kBoxes)
    if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) cr = RGB(b.r, b.g, b.b);
  return nDepth == 16 ? displaytest::as_stored(cr, 16) : cr;
}

// The pixels of an xwd dump (ZPixmap, 16 or 32 bits per pixel, TrueColor),
// as COLORREFs, or empty when the file is not of that kind.
std::vector<COLORREF> read_xwd(const std::string& strPath, int& rWidth, int& rHeight) {
  std::ifstream in(strPath, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto card = [&](size_t i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + 4 * i;
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  };
  if (b.size() < 100) return {};
  const uint32_t nHeader = card(0), nFormat = card(2), nWidth = card(4), nHeight = card(5);
  const uint32_t nByteOrder = card(7), nBits = card(11), nLine = card(12);
  const uint32_t masks[3] = {card(14), card(15), card(16)};
  const uint32_t nColours = card(19);
  const size_t nData = nHeader + 12 * (size_t)nColours;
  if (nFormat != 2 || (nBits != 16 && nBits != 32) || b.size() < nData + (size_t)nLine * nHeight) return {};
  std::vector<COLORREF> out;
  for (uint32_t y = 0; y < nHeight; ++y)
    for (uint32_t x = 0; x < nWidth; ++x) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + nData + y * nLine + x * (nBits / 8);
      uint32_t v = 0;
      for (uint32_t k = 0; k < nBits / 8; ++k)
        v |= (uint32_t)p[k] << (nByteOrder == 0 ? 8 * k : 8 * (nBits / 8 - 1 - k));
      unsigned c[3];
      for (int i = 0; i < 3; ++i) {
        int shift = 0, bits = 0;
        while (!(masks[i] >> shift & 1)) ++shift;
        while (masks[i] >> (shift + bits) & 1) ++bits;
        const unsigned raw = (v >> shift) & ((1u << bits) - 1);
        c[i] = bits == 8 ? raw : bits == 6 ? (raw << 2 | raw >> 4) : (raw << 3 | raw >> 2);
      }
      out.push_back(RGB(c[0], c[1], c[2]));
    }
  rWidth = (int)nWidth;
  rHeight = (int)nHeight;
  return out;
}

class X11Source : public ::testing::TestWithParam<int> {};

TEST_P(X11Source, CapturesTheScreenExactlyAndRefusesWrites) {
  const std::string strXvfb = find_program("Xvfb");
  if (strXvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  const int nDepth = GetParam();
  Xvfb server(strXvfb, nDepth == 16 ? "64x48x16" : "64x48x24");
  ASSERT_FALSE(server.name().empty()) << "Xvfb did not start";
  ASSERT_TRUE(xdraw::draw_boxes(server.name(), kBoxes, sizeof(kBoxes) / sizeof(kBoxes[0])));

  ScopedDisplay display("x11:" + server.name(), nullptr);
  EXPECT_EQ(64, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(48, GetSystemMetrics(SM_CYSCREEN));
  HDC hScreen = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  ASSERT_NE(nullptr, hScreen);
  EXPECT_EQ(32, GetDeviceCaps(hScreen, BITSPIXEL));

  // The whole screen into a 32-bit bitmap (one large read) ...
  HDC hMem = CreateCompatibleDC(hScreen);
  HBITMAP hbm = displaytest::make_dib(64, 48, 32, NULL);
  HGDIOBJ hOld = SelectObject(hMem, hbm);
  ASSERT_TRUE(BitBlt(hMem, 0, 0, 64, 48, hScreen, 0, 0, SRCCOPY));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(expected_at(x, y, nDepth), GetPixel(hMem, x, y)) << x << "," << y;
  // ... and single pixels straight from the screen (small reads).
  for (const Box& b : kBoxes)
    EXPECT_EQ(expected_at(b.x, b.y, nDepth), GetPixel(hScreen, b.x, b.y));

  // The same pixels as xwd dumps them.
  const std::string strXwd = find_program("xwd");
  if (!strXwd.empty()) {
    const std::string strDump = displaytest::unique_path("dump.xwd");
    const std::string strCommand =
        strXwd + " -root -silent -display " + server.name() + " -out " + strDump;
    ASSERT_EQ(0, std::system(strCommand.c_str()));
    int w = 0, h = 0;
    const std::vector<COLORREF> dump = read_xwd(strDump, w, h);
    unlink(strDump.c_str());
    ASSERT_EQ(64, w);
    ASSERT_EQ(48, h);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x)
        ASSERT_EQ(dump[(size_t)y * 64 + x], GetPixel(hMem, x, y)) << x << "," << y;
  }

  // A capture source takes no drawing.
  RECT rc = {0, 0, 4, 4};
  EXPECT_FALSE(FillRect(hScreen, &rc, (HBRUSH)GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ((DWORD)ERROR_ACCESS_DENIED, GetLastError());
  EXPECT_FALSE(BitBlt(hScreen, 0, 0, 4, 4, hMem, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(hScreen, 0, 0, 4, 4, NULL, 0, 0, BLACKNESS));
  EXPECT_EQ((COLORREF)-1, SetPixel(hScreen, 0, 0, 0));

  SelectObject(hMem, hOld);
  DeleteObject(hbm);
  DeleteDC(hMem);
  DeleteDC(hScreen);
}

INSTANTIATE_TEST_SUITE_P(Depths, X11Source, ::testing::Values(16, 24));

}  // namespace
