/*
 * Sorts a constant alpha into a blend level and finds the kernel table for a pixel depth and
 * kernel set; neither function keeps any state.
 */
#include "inner/MVPixelOps.h"

#include "inner/MVDebug.h"

namespace qimba {

// Levels 1 to 3 reach 8 either side of 64, 128 and 192: 60 gives 1, 55 gives 5.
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
  if (nBitsPixel != 16 && nBitsPixel != 32) return NULL;
  const BOOL b16 = nBitsPixel == 16;
  if (eSet == MV_KERNELS_REFERENCE) return b16 ? MvGetReferenceKernels565() : MvGetReferenceKernels32();
  if (eSet == MV_KERNELS_FAST) {
    // Widest set first; a null result moves on to the next narrower one.
    const MvPixelKernels* p = b16 ? MvGetAvx512Kernels565() : MvGetAvx512Kernels32();
    if (p == NULL) p = b16 ? MvGetAvx2Kernels565() : MvGetAvx2Kernels32();
    if (p == NULL) p = b16 ? MvGetSse2Kernels565() : MvGetSse2Kernels32();
    if (p != NULL) return p;
  }
  return b16 ? MvGetPortableKernels565() : MvGetPortableKernels32();
}

}  // namespace qimba
