#include "inner/MVPlex.h"

#include "inner/MVDebug.h"

CMvPlex* CMvPlex::AllocBlock(CMvPlex** ppHead, UINT nMax, UINT cbElement) {
  MV_ASSERT(NULL != ppHead);
  MV_ASSERT(nMax > 0);
  MV_ASSERT(cbElement > 0);
  if (NULL == ppHead || 0 == nMax || 0 == cbElement) return NULL;

  // Block sizes are kept within 32 bits, as on the device, so that a product
  // that would wrap there is refused here too instead of allocating too little.
  ULONGLONG nBytes = (ULONGLONG)nMax * cbElement;
  if (nBytes > 0xFFFFFFFFull - sizeof(CMvPlex)) return NULL;

  CMvPlex* pBlock = (CMvPlex*)malloc(sizeof(CMvPlex) + (size_t)nBytes);
  if (NULL == pBlock) return NULL;
  pBlock->pNext = *ppHead;
  *ppHead = pBlock;
  return pBlock;
}

void CMvPlex::FreeChain(CMvPlex* pHead) {
  while (NULL != pHead) {
    CMvPlex* pNext = pHead->pNext;
    free(pHead);
    pHead = pNext;
  }
}
