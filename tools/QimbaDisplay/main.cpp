// QimbaDisplay: the display helper of the host.
//   QimbaDisplay info              the selected display's device, size and depth
//   QimbaDisplay create WxHxBPP    makes (or remakes) the virtual display
//   QimbaDisplay clear [RRGGBB]    fills the display with a colour (default black)
// Exit codes: 0 done, 1 failed, 2 bad arguments.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qhost/display.h"

namespace {

int usage(const char* pMessage) {
  if (pMessage != nullptr) std::fprintf(stderr, "QimbaDisplay: %s\n", pMessage);
  std::fprintf(stderr,
               "usage: QimbaDisplay info\n"
               "       QimbaDisplay create WIDTHxHEIGHTxBPP   (BPP 16 or 32)\n"
               "       QimbaDisplay clear [RRGGBB]\n"
               "The display is chosen by QIMBA_DISPLAY (virtual, virtual:PATH, fbdev:/dev/fbN,\n"
               "x11:DISPLAY, memory); a new virtual display takes QIMBA_DISPLAY_SIZE.\n");
  return 2;
}

const char* env(const char* pName) {
  return std::getenv(pName);
}

std::shared_ptr<qhost::display> open_selected() {
  std::string strError;
  std::shared_ptr<qhost::display> pDisplay =
      qhost::open_display(env("QIMBA_DISPLAY"), env("QIMBA_DISPLAY_SIZE"), strError);
  if (!pDisplay) std::fprintf(stderr, "QimbaDisplay: %s\n", strError.c_str());
  return pDisplay;
}

int info() {
  std::shared_ptr<qhost::display> pDisplay = open_selected();
  if (!pDisplay) return 1;
  std::printf("device: %s\nsize: %dx%d\ndepth: %d\n%s\n", pDisplay->name().c_str(),
              pDisplay->width(), pDisplay->height(), pDisplay->bits_per_pixel(),
              pDisplay->writable() ? "access: read-write" : "access: read-only capture source");
  return 0;
}

int create(const char* pSize) {
  int w, h, bpp;
  if (!qhost::parse_display_size(pSize, w, h, bpp))
    return usage("the size must be WIDTHxHEIGHTxBPP, sides 1 to 16384, BPP 16 or 32");
  const char* pSpec = env("QIMBA_DISPLAY");
  std::string strPath;
  if (pSpec == nullptr || pSpec[0] == 0 || std::strcmp(pSpec, "virtual") == 0) {
    strPath = qhost::default_virtual_display_path();
  } else if (std::strncmp(pSpec, "virtual:", 8) == 0 && pSpec[8] != 0) {
    strPath = pSpec + 8;
  } else {
    std::fprintf(stderr, "QimbaDisplay: create makes a virtual display, but QIMBA_DISPLAY is \"%s\"\n",
                 pSpec);
    return 1;
  }
  std::string strError;
  if (!qhost::create_virtual_display(strPath, w, h, bpp, strError)) {
    std::fprintf(stderr, "QimbaDisplay: %s\n", strError.c_str());
    return 1;
  }
  std::printf("created virtual:%s %dx%dx%d\n", strPath.c_str(), w, h, bpp);
  return 0;
}

bool parse_colour(const char* p, COLORREF& rColour) {
  if (*p == '#') ++p;
  if (std::strlen(p) != 6) return false;
  unsigned v = 0;
  for (int i = 0; i < 6; ++i) {
    const char c = p[i];
    unsigned d;
    if (c >= '0' && c <= '9') d = (unsigned)(c - '0');
    else if (c >= 'a' && c <= 'f') d = (unsigned)(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = (unsigned)(c - 'A' + 10);
    else return false;
    v = v << 4 | d;
  }
  rColour = RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
  return true;
}

int clear(const char* pColour) {
  COLORREF cr = RGB(0, 0, 0);
  if (pColour != nullptr && !parse_colour(pColour, cr))
    return usage("the colour must be six hexadecimal digits, RRGGBB");
  std::shared_ptr<qhost::display> pDisplay = open_selected();
  if (!pDisplay) return 1;
  if (!pDisplay->writable()) {
    std::fprintf(stderr, "QimbaDisplay: %s is a read-only capture source\n", pDisplay->name().c_str());
    return 1;
  }
  HDC hdc = CreateDCW(TEXT("DISPLAY"), NULL, NULL, NULL);
  HBRUSH hbr = CreateSolidBrush(cr);
  RECT rc = {0, 0, pDisplay->width(), pDisplay->height()};
  const bool bOk = hdc != NULL && hbr != NULL && FillRect(hdc, &rc, hbr);
  const DWORD dwError = GetLastError();
  DeleteObject(hbr);
  DeleteDC(hdc);
  if (!bOk) {
    std::fprintf(stderr, "QimbaDisplay: cannot fill %s (error %u)\n", pDisplay->name().c_str(),
                 (unsigned)dwError);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(nullptr);
  const std::string strCommand = argv[1];
  if (strCommand == "info" && argc == 2) return info();
  if (strCommand == "create" && argc == 3) return create(argv[2]);
  if (strCommand == "clear" && (argc == 2 || argc == 3)) return clear(argc == 3 ? argv[2] : nullptr);
  if (strCommand == "info" || strCommand == "create" || strCommand == "clear")
    return usage(("wrong number of arguments for " + strCommand).c_str());
  return usage(("unknown command \"" + strCommand + "\"").c_str());
}
