#include "QimbaXmlString.h"

#include "inner/MVDebug.h"

WCHAR* MvXmlAllocString(size_t nCodeUnits) {
  WCHAR* pString = new (std::nothrow) WCHAR[nCodeUnits];
  MV_ASSERT(NULL != pString);
  return pString;
}

WCHAR* MvXmlCopyString(const WCHAR* pString) {
  size_t nLength = wcslen(pString);
  WCHAR* pCopy = MvXmlAllocString(nLength + 1);
  if (NULL != pCopy) {
    for (size_t i = 0; i <= nLength; ++i) pCopy[i] = pString[i];
  }
  return pCopy;
}
