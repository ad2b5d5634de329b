/*
 * Reads two optional attributes of an effect's element; one that is absent counts as success and
 * leaves the output as it was, so the caller sets its default beforehand.
 */
#include "inner/MVAniAttr.h"

#include "QimbaXmlElem.h"
#include "inner/MVLog.h"

BOOL MvReadAniDirection(CQimbaXmlElem* pElem, const MvAniKeyword* pKeywords, int nKeywords,
                        const WCHAR* pClassName, int* pnDirection) {
  const WCHAR* pValue = pElem->GetAttr(TEXT("direction"));
  if (NULL == pValue) return TRUE;
  for (int i = 0; i < nKeywords; ++i) {
    if (0 == _wcsicmp(pValue, pKeywords[i].pKeyword)) {
      *pnDirection = pKeywords[i].nDirection;
      return TRUE;
    }
  }
  MvWriteLogW(MV_LOG_ERROR, TEXT("%s::Init, the direction %s is not valid"), pClassName, pValue);
  return FALSE;
}

BOOL MvReadAniFrameLength(CQimbaXmlElem* pElem, const WCHAR* pClassName, int* pnFrameLength) {
  const WCHAR* pValue = pElem->GetAttr(TEXT("frame-length"));
  if (NULL == pValue) return TRUE;
  *pnFrameLength = (int)_wtol(pValue);
  // _wtol gives 0 for text without a leading number, so "abc" fails here while "12x" passes as 12;
  // the output is overwritten even on failure.
  if (*pnFrameLength < 1) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("%s::Init, the frame-length %s is not valid"), pClassName, pValue);
    return FALSE;
  }
  return TRUE;
}
