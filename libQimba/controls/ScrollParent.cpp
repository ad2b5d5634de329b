/*
 * Finds the scroll bar a part belongs to by looking one level up, no further.
 */
#include "controls/ScrollParent.h"

#include "controls/QimbaScroll.h"

CQimbaScroll* MvGetParentScroll(CQimbaLayer* pLayer) {
  CQimbaLayer* pParent = pLayer->GetParent();
  if (NULL == pParent || !pParent->IsKindOf(TEXT("CQimbaScroll"))) return NULL;
  return static_cast<CQimbaScroll*>(pParent);
}
