/*
 * Copies a style name, adding the terminator wcsncpy omits when cutting.
 */
#include "controls/ControlStyleName.h"

void MvCopyStyleName(WCHAR (&szDst)[64], const WCHAR* pSrc) {
  if (NULL == pSrc) return;
  wcsncpy(szDst, pSrc, 63);
  szDst[63] = 0;
}
