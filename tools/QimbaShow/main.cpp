// QimbaShow FILE.bmp [X Y] [--alpha]: shows a BMP on the display.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <windows.h>

#include "ShowBitmap.h"
#include "qhost/hostctl.h"

namespace {

void PrintUsage() {
  std::fprintf(stderr,
               "usage: QimbaShow FILE.bmp [X Y] [--alpha]\n"
               "  Puts a 16- or 32-bit BMP on the display (QIMBA_DISPLAY) with its top-left\n"
               "  corner at X, Y (default 0 0). A 16-bit image is blended with its FILE.alpha\n"
               "  companion when there is one; --alpha blends a 32-bit image with the alpha\n"
               "  of its pixels.\n");
}

// strtol reports a range error only by setting errno and never clears it, hence the reset before
// the call. The whole text must be a number: "12" and "-5" pass, while "" (nothing read) and
// "12px" (text left over) fail. The int limits matter where long is wider than int. On failure
// rValue is left as it was.
bool ParseCoordinate(const char* pText, int& rValue) {
  char* pEnd = nullptr;
  errno = 0;
  long nValue = std::strtol(pText, &pEnd, 10);
  if (pEnd == pText || *pEnd != 0 || errno != 0 || nValue < INT_MIN || nValue > INT_MAX) return false;
  rValue = static_cast<int>(nValue);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* pFile = nullptr;
  const char* pCoordinates[2] = {nullptr, nullptr};
  int nCoordinates = 0;
  bool bPixelAlpha = false;
  // Options may stand anywhere among the arguments. The first other argument is the file and the
  // next two are coordinates, so "-5" can be given as a position; one more argument ends with the
  // usage text and exit code 2.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--alpha") == 0) {
      bPixelAlpha = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintUsage();
      return 0;
    } else if (pFile == nullptr) {
      pFile = argv[i];
    } else if (nCoordinates < 2) {
      pCoordinates[nCoordinates++] = argv[i];
    } else {
      PrintUsage();
      return 2;
    }
  }
  int x = 0, y = 0;
  // X and Y come together or not at all: a lone coordinate is refused, and with none both stay 0.
  if (pFile == nullptr || nCoordinates == 1 ||
      (nCoordinates == 2 && (!ParseCoordinate(pCoordinates[0], x) || !ParseCoordinate(pCoordinates[1], y)))) {
    PrintUsage();
    return 2;
  }

  std::error_code error;
  std::string strAbsolute = std::filesystem::absolute(pFile, error).string();
  std::u16string strPath = qhost::utf8_to_utf16(strAbsolute.c_str());
  // The size does not count the closing null, so at most MAX_PATH - 1 characters pass and the null
  // still fits within MAX_PATH.
  if (error || strPath.size() >= MAX_PATH) {
    std::fprintf(stderr, "QimbaShow: %s: path too long\n", pFile);
    return 1;
  }

  switch (ShowBitmap(strPath.c_str(), x, y, bPixelAlpha ? TRUE : FALSE)) {
    case SHOW_OK:
      return 0;
    case SHOW_NO_FILE:
      std::fprintf(stderr, "QimbaShow: %s: cannot open the file\n", pFile);
      return 1;
    case SHOW_BAD_IMAGE:
      std::fprintf(stderr,
                   "QimbaShow: %s: not a 16- or 32-bit BMP image (or its .alpha file is damaged)\n",
                   pFile);
      return 1;
    case SHOW_NO_DISPLAY:
      std::fprintf(stderr, "QimbaShow: no display to draw on (see QIMBA_DISPLAY)\n");
      return 1;
    case SHOW_DRAW_FAILED:
      std::fprintf(stderr, "QimbaShow: drawing %s on the display failed\n", pFile);
      return 1;
  }
  // Reached only when ShowBitmap returns a value that has no case above.
  return 1;
}
