// A 16-bit BMP file and its ".alpha" companion, loaded together from files.
// Input: 4 bytes little-endian, the length of the BMP part (clamped), the BMP
// bytes, then the alpha file's bytes. An accepted bitmap is blended per pixel
// onto another one and rotated, so the alpha array is read throughout.
#include <cstddef>
#include <cstdint>

#include "QimbaGenericBitmap.h"
#include "support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  static qtest::FuzzFiles s_dir;
  if (!s_dir.Ok() || nSize > 1 << 20) return 0;
  const size_t nBmp = qtest::TakeLength(pData, nSize, 4);
  const std::u16string bmpPath = s_dir.Write("image.bmp", pData, nBmp);
  const std::u16string alphaPath = s_dir.Write("image.alpha", pData + nBmp, nSize - nBmp);
  if (bmpPath.empty() || alphaPath.empty()) {
    s_dir.Clear();
    return 0;
  }
  CQimbaGenericBitmap* pBmp = QimbaLoadBmpFromFile(reinterpret_cast<const WCHAR*>(bmpPath.c_str()), TRUE,
                                                   reinterpret_cast<const WCHAR*>(alphaPath.c_str()));
  s_dir.Clear();
  if (pBmp == NULL) return 0;
  const int w = pBmp->GetWidth(), h = pBmp->GetHeight();
  CQimbaGenericBitmap* pDst = QimbaCreateBitmapObject(pBmp->GetBitsPixel());
  if (pDst != NULL && pDst->CreateDIB(w, h)) {
    const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 0, AC_SRC_ALPHA};
    pDst->AlphaBlend(0, 0, w, h, pBmp, 0, 0, bf);
    pDst->AlphaBlend(1, 1, w, h, pBmp, 0, 0, bf);
  }
  CQimbaGenericBitmap* pRotated = NULL;
  if (pBmp->Rotate(1, &pRotated)) delete pRotated;
  delete pDst;
  delete pBmp;
  return 0;
}
