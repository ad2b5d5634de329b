// Resource-pack reading: the head (header checks, deciphering, the item table)
// and every item the table names (bounds, allocation limits, decompression).
#include <windows.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "inner/MVPackedFile.h"
#include "qhost/hostctl.h"

namespace {

// The reader goes through the file system, so each input becomes a file,
// removed when the run ends.
struct PackFilePath {
  std::string path = "/tmp/fuzz_PackFile_" + std::to_string((long)getpid()) + ".pack";
  ~PackFilePath() { std::remove(path.c_str()); }
};

const std::string& PackPath() {
  static const PackFilePath s_path;
  return s_path.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  FILE* pFile = std::fopen(PackPath().c_str(), "wb");
  if (pFile == nullptr) return 0;
  std::fwrite(pData, 1, nSize, pFile);
  std::fclose(pFile);

  std::u16string packPath = qhost::utf8_to_utf16(PackPath().c_str());
  CMvPackedFile packedFile(reinterpret_cast<const WCHAR*>(packPath.c_str()));
  if (packedFile.Load(NULL)) {
    for (int i = 0; i < packedFile.GetItemCount(); ++i) {
      DWORD nFileSize = 0;
      BYTE* pContent = packedFile.ReadItem(packedFile.GetItem(i)->pName, &nFileSize, NULL);
      delete[] pContent;
    }
    DWORD nFileSize = 0;
    delete[] packedFile.ReadItem(TEXT("no\\such\\item"), &nFileSize, NULL);
  }
  return 0;
}
