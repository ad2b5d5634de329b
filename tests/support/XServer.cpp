/*
 * Looks programs up on PATH, keeps an Xvfb child running for the life of an object, and decodes
 * xwd dumps into pixels. The Xvfb constructor blocks until the server reports its display number
 * through a pipe or fails to. ReadXwd needs no server, only the dump file.
 */
#include "support/XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace qtest {

std::string FindProgram(const char* pName) {
  const char* pPath = std::getenv("PATH");
  std::string strPath = pPath ? pPath : "/usr/bin:/bin";
  size_t nStart = 0;
  while (nStart <= strPath.size()) {
    size_t nEnd = strPath.find(':', nStart);
    if (nEnd == std::string::npos) nEnd = strPath.size();
    const std::string strCandidate = strPath.substr(nStart, nEnd - nStart) + "/" + pName;
    if (access(strCandidate.c_str(), X_OK) == 0) return strCandidate;
    // After the last entry this is one past the size, which ends the loop.
    nStart = nEnd + 1;
  }
  return "";
}

Xvfb::Xvfb(const std::string& strProgram, const char* pScreen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    close(fds[0]);
    // The server must not hold the caller's output open after the caller ends.
    const int nNull = open("/dev/null", O_WRONLY);
    dup2(nNull, 1);
    dup2(nNull, 2);
    // The write end stays open across execl, so the server only needs its number.
    const std::string strFd = std::to_string(fds[1]);
    execl(strProgram.c_str(), "Xvfb", "-displayfd", strFd.c_str(), "-screen", "0", pScreen, "-nolisten",
          "tcp", "-noreset", (char*)nullptr);
    _exit(127);
  }
  // While the parent held its own write end, a server that died early would not give end of file,
  // and the loop below would sit out its timeout.
  close(fds[1]);
  // The server writes its display number once it accepts clients.
  std::string strNumber;
  // Each byte may take up to 30 seconds. Newline, end of file or timeout ends the number: "5\n"
  // gives ":5".
  pollfd p = {fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') strNumber += c;
  close(fds[0]);
  if (!strNumber.empty()) m_strName = ":" + strNumber;
}

Xvfb::~Xvfb() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}

std::vector<COLORREF> ReadXwd(const std::string& strPath, int& rWidth, int& rHeight) {
  std::ifstream in(strPath, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The i-th 32-bit word of the header, most significant byte first whatever the order of the
  // pixel bytes.
  auto card = [&](size_t i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(b.data()) + 4 * i;
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
  };
  // The last word read, card(19), ends at byte 80, so 100 bytes cover the header fields used.
  if (b.size() < 100) return {};
  const uint32_t nHeader = card(0), nFormat = card(2), nWidth = card(4), nHeight = card(5);
  const uint32_t nByteOrder = card(7), nBits = card(11), nLine = card(12);
  const uint32_t masks[3] = {card(14), card(15), card(16)};
  const uint32_t nColours = card(19);
  // The pixels follow the header and a colour table of 12 bytes per entry.
  const size_t nData = nHeader + 12 * (size_t)nColours;
  if (nFormat != 2 || (nBits != 16 && nBits != 32) || b.size() < nData + (size_t)nLine * nHeight) return {};
  // A zero mask would keep the search for its lowest set bit from ending.
  for (uint32_t nMask : masks)
    if (nMask == 0) return {};
  std::vector<COLORREF> out;
  for (uint32_t y = 0; y < nHeight; ++y)
    for (uint32_t x = 0; x < nWidth; ++x) {
      const unsigned char* p =
          reinterpret_cast<const unsigned char*>(b.data()) + nData + y * nLine + x * (nBits / 8);
      uint32_t v = 0;
      // Order 0 puts the least significant byte first: bytes 34 12 give 0x1234.
      for (uint32_t k = 0; k < nBits / 8; ++k)
        v |= (uint32_t)p[k] << (nByteOrder == 0 ? 8 * k : 8 * (nBits / 8 - 1 - k));
      unsigned c[3];
      for (int i = 0; i < 3; ++i) {
        int shift = 0, bits = 0;
        while (!(masks[i] >> shift & 1)) ++shift;
        while (masks[i] >> (shift + bits) & 1) ++bits;
        const unsigned raw = (v >> shift) & ((1u << bits) - 1);
        // Repeating the top bits below keeps full scale full: 31 of 5 bits gives 248 | 7 = 255,
        // and 63 of 6 bits gives 252 | 3 = 255.
        c[i] = bits == 8 ? raw : bits == 6 ? (raw << 2 | raw >> 4) : (raw << 3 | raw >> 2);
      }
      out.push_back(RGB(c[0], c[1], c[2]));
    }
  // The caller's sizes are set only on success.
  rWidth = (int)nWidth;
  rHeight = (int)nHeight;
  return out;
}

}  // namespace qtest
