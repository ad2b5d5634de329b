// Bytes as a bitmap description beside a small 16-bit bitmap with its alpha
// file, loaded new and reloaded into both depths, and as a font description.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QimbaFont.h"
#include "QimbaGenericBitmap.h"
#include "inner/MVBitmapConfLoad.h"
#include "inner/MVBmpFile.h"
#include "inner/MVFontConfLoad.h"
#include "qhost/hostctl.h"

namespace {

// The path is built on the first call and kept; the process ID in it keeps parallel runs apart.
// The fixture, each input's desc.txt and the exit cleanup all use it.
const std::string& Dir() {
  static const std::string dir = "/tmp/qimba_fuzz_resdesc_" + std::to_string(getpid());
  return dir;
}

void RemoveFiles() {
  for (const char* name : {"/desc.txt", "/a.bmp", "/a.alpha"}) std::remove((Dir() + name).c_str());
  // rmdir removes only an empty directory, so the files must go first.
  rmdir(Dir().c_str());
}

std::u16string Wide(const std::string& path) { return qhost::utf8_to_utf16(path.c_str()); }

void MakeFixture() {
  mkdir(Dir().c_str(), 0700);
  // BMP rows are padded to 4 bytes: 3 pixels of 2 bytes make 6, padded to 8, so each of the 3 rows
  // takes 4 WORDs.
  std::vector<WORD> pixels(4 * 3, 0xF81F);
  Save565BmpFile(Wide(Dir() + "/a.bmp").c_str(), pixels.data(), 3, 3);
  FILE* pAlpha = fopen((Dir() + "/a.alpha").c_str(), "wb");
  if (pAlpha != nullptr) {
    const unsigned char alpha[12] = {0, 10, 20, 30, 40, 50, 60, 63, 1, 2, 3, 4};
    fwrite(alpha, 1, sizeof(alpha), pAlpha);
    fclose(pAlpha);
  }
  atexit(RemoveFiles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  // The comma expression runs MakeFixture once, on the first input; later inputs rewrite only
  // desc.txt.
  static const bool bReady = (MakeFixture(), true);
  (void)bReady;
  const std::u16string desc = Wide(Dir() + "/desc.txt");
  FILE* pFile = fopen((Dir() + "/desc.txt").c_str(), "wb");
  if (pFile == nullptr) return 0;
  fwrite(pData, 1, nSize, pFile);
  fclose(pFile);

  // The caller owns the returned bitmap; deleting NULL does nothing.
  delete MvLoadBitmapFromConfFile(desc.c_str());
  CQimba565Bitmap bitmap565;
  CQimba32Bitmap bitmap32;
  MvLoadBitmapFromConfFile(&bitmap565, desc.c_str());
  MvLoadBitmapFromConfFile(&bitmap32, desc.c_str());
  delete MvLoadFontFromConfFile(desc.c_str());
  return 0;
}
