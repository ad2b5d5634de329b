/*
 * Copies style names into fixed buffers and looks up the scroll bar a part sits in.
 */
#include "controls/ScrollStyleName.h"

#include "controls/QimbaScroll.h"

void MvCopyScrollStyleName(WCHAR (&szDst)[64], const WCHAR* pSrc) {
  if (NULL == pSrc) return;
  wcsncpy(szDst, pSrc, 63);
  // wcsncpy adds no terminator when pSrc fills all 63 units.
  szDst[63] = 0;
}

CQimbaScroll* MvGetParentScroll(CQimbaLayer* pLayer) {
  CQimbaLayer* pParent = pLayer->GetParent();
  if (NULL == pParent || !pParent->IsKindOf(TEXT("CQimbaScroll"))) return NULL;
  return static_cast<CQimbaScroll*>(pParent);
}
