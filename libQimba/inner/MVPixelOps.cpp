#include "inner/MVPixelOps.h"

#include "inner/MVDebug.h"

namespace qimba {

int GetAlphaLevel(int nAlpha) {
  MV_ASSERT((nAlpha >= 0) && (nAlpha <= 255));
  if (nAlpha <= 8) return 0;
  if (nAlpha >= 56 && nAlpha <= 72) return 1;
  if (nAlpha >= 120 && nAlpha <= 136) return 2;
  if (nAlpha >= 184 && nAlpha <= 200) return 3;
  if (nAlpha >= 247) return 4;
  return 5;
}

const MvPixelKernels* MvGetPixelKernels(int nBitsPixel, MvKernelSet eSet) {
  if (nBitsPixel == 16) {
    return eSet == MV_KERNELS_REFERENCE ? MvGetReferenceKernels565() : MvGetPortableKernels565();
  }
  if (nBitsPixel == 32) {
    if (eSet == MV_KERNELS_REFERENCE) return MvGetReferenceKernels32();
    if (eSet == MV_KERNELS_FAST && MvGetSse2Kernels32() != NULL) return MvGetSse2Kernels32();
    return MvGetPortableKernels32();
  }
  return NULL;
}

}  // namespace qimba
