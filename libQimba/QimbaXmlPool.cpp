#include "QimbaXmlPool.h"

CQimbaXmlPool::CQimbaXmlPool(UINT cbSlot, UINT nBlockSlots)
    : m_cbSlot(cbSlot < sizeof(void*) ? static_cast<UINT>(sizeof(void*)) : cbSlot),
      m_nBlockSlots(nBlockSlots),
      m_pBlocks(NULL),
      m_pFree(NULL),
      m_pNext(NULL),
      m_pEnd(NULL) {
  // Slots keep the alignment of pointers.
  m_cbSlot = (m_cbSlot + sizeof(void*) - 1) / sizeof(void*) * sizeof(void*);
}

void CQimbaXmlPool::FreeAll() {
  CMvPlex::FreeChain(m_pBlocks);
  m_pBlocks = NULL;
  m_pFree = NULL;
  m_pNext = NULL;
  m_pEnd = NULL;
}

BOOL CQimbaXmlPool::Grow() {
  CMvPlex* pBlock = CMvPlex::AllocBlock(&m_pBlocks, m_nBlockSlots, m_cbSlot);
  if (NULL == pBlock) return FALSE;
  m_pNext = static_cast<BYTE*>(pBlock->data());
  m_pEnd = m_pNext + static_cast<size_t>(m_nBlockSlots) * m_cbSlot;
  return TRUE;
}
