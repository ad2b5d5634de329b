/*
 * Shifts the hue of a single 565 or 32-bit pixel value by splitting it into a P, Q, S triple,
 * shifting that and packing the result again.
 */
#include "inner/MVHue.h"

#include "inner/MVDebug.h"
#include "inner/MVPixelFormat.h"

using namespace qimba;

WORD QimbaSetHSLOffsetHue565(WORD wColor, int nOffsetHue, int* pnOldHue, int* pnNewHue) {
  // MvShiftHuePQS corrects the hue by 360 only once, which is enough within these limits: 300 +
  // 180 gives 120, and so does -60 - 180.
  if (!MV_CHECK(nOffsetHue >= -180)) return 0;
  if (!MV_CHECK(nOffsetHue <= 180)) return 0;
  int P, Q, S;
  CMvFormat565::ToPQS(wColor, P, Q, S);
  if (!MvShiftHuePQS(P, Q, S, CMvFormat565::HueShiftSign() * nOffsetHue, pnOldHue, pnNewHue)) return wColor;
  return CMvFormat565::FromPQS(wColor, P, Q, S);
}

DWORD QimbaSetHSLOffsetHue32(DWORD dwColor, int nOffsetHue, int* pnOldHue, int* pnNewHue) {
  if (!MV_CHECK(nOffsetHue >= -180)) return 0;
  if (!MV_CHECK(nOffsetHue <= 180)) return 0;
  int P, Q, S;
  CMvFormat32::ToPQS(dwColor, P, Q, S);
  // A grey value has no hue to shift and comes back as it was.
  if (!MvShiftHuePQS(P, Q, S, CMvFormat32::HueShiftSign() * nOffsetHue, pnOldHue, pnNewHue)) return dwColor;
  return CMvFormat32::FromPQS(dwColor, P, Q, S);
}
