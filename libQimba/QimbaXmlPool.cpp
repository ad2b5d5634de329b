#include "QimbaXmlPool.h"

#include "inner/MVDebug.h"

namespace {

// Released blocks of every pool, newest first. Plain zero-initialised data:
// no constructor or destructor runs, so documents destroyed during static
// destruction still find it intact. A spin guard keeps the list whole should
// documents ever be loaded on two threads at once; it is taken once per block
// fetched and once per pool released, never per element.
struct CQimbaXmlKeptBlocks {
  CMvPlex* pHead;
  UINT nCount;
  LONG nGuard;
};
CQimbaXmlKeptBlocks g_keptBlocks;

void LockKept() {
  while (0 != InterlockedExchange(&g_keptBlocks.nGuard, 1)) Sleep(0);
}

void UnlockKept() { InterlockedExchange(&g_keptBlocks.nGuard, 0); }

CMvPlex* TakeKeptBlock() {
  LockKept();
  CMvPlex* pBlock = g_keptBlocks.pHead;
  if (NULL != pBlock) {
    g_keptBlocks.pHead = pBlock->pNext;
    --g_keptBlocks.nCount;
  }
  UnlockKept();
  return pBlock;
}

// Keeps what the bound allows of the chain and frees the rest.
void KeepBlocks(CMvPlex* pChain) {
  LockKept();
  while (NULL != pChain && g_keptBlocks.nCount < XML_POOL_KEEP_BLOCKS) {
    CMvPlex* pNext = pChain->pNext;
    pChain->pNext = g_keptBlocks.pHead;
    g_keptBlocks.pHead = pChain;
    ++g_keptBlocks.nCount;
    pChain = pNext;
  }
  UnlockKept();
  CMvPlex::FreeChain(pChain);
}

}  // namespace

CQimbaXmlPool::CQimbaXmlPool(UINT cbSlot)
    : m_cbSlot(cbSlot < sizeof(void*) ? static_cast<UINT>(sizeof(void*)) : cbSlot),
      m_nBlockSlots(0),
      m_nBlocks(0),
      m_pBlocks(NULL),
      m_pFree(NULL),
      m_pNext(NULL),
      m_pEnd(NULL) {
  // Slots keep the alignment of pointers.
  m_cbSlot = (m_cbSlot + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
  m_nBlockSlots = static_cast<UINT>((XML_POOL_BLOCK_BYTES - sizeof(CMvPlex)) / m_cbSlot);
  MV_ASSERT(m_nBlockSlots > 0);
}

void CQimbaXmlPool::FreeAll() {
  if (NULL != m_pBlocks) KeepBlocks(m_pBlocks);
  m_pBlocks = NULL;
  m_nBlocks = 0;
  m_pFree = NULL;
  m_pNext = NULL;
  m_pEnd = NULL;
}

UINT CQimbaXmlPool::GetKeptBlockCount() {
  LockKept();
  UINT nCount = g_keptBlocks.nCount;
  UnlockKept();
  return nCount;
}

BOOL CQimbaXmlPool::Grow() {
  if (0 == m_nBlockSlots) return FALSE;
  CMvPlex* pBlock = TakeKeptBlock();
  if (NULL == pBlock) {
    // The same layout as a CMvPlex chain, at the one size every pool shares.
    pBlock = static_cast<CMvPlex*>(malloc(XML_POOL_BLOCK_BYTES));
    if (NULL == pBlock) return FALSE;
  }
  pBlock->pNext = m_pBlocks;
  m_pBlocks = pBlock;
  ++m_nBlocks;
  m_pNext = static_cast<BYTE*>(pBlock->data());
  m_pEnd = m_pNext + static_cast<size_t>(m_nBlockSlots) * m_cbSlot;
  return TRUE;
}
