// A doubly linked list of copied values. Nodes come from CMvPlex blocks and
// are recycled through a free list; an emptied list holds no blocks. TYPE is
// plain data (pointers or small records of pointers).
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"
#include "inner/MVPlex.h"
#include "inner/MVPos.h"

template <class TYPE>
class CMvList {
 protected:
  // While a node is free only pNext has meaning: it links the free list.
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  // nBlockSize is the number of nodes per block and must be positive. No block is taken until the
  // first insertion.
  explicit CMvList(int nBlockSize = 10);
  ~CMvList();
  CMvList(const CMvList&) = delete;
  CMvList& operator=(const CMvList&) = delete;

  int GetCount() const { return m_nCount; }
  BOOL IsEmpty() const { return 0 == m_nCount; }
  // A position is the node's address, so it holds until that node is removed or the list is
  // emptied.
  MvPos GetHeadPosition() const { return (MvPos)m_pNodeHead; }

  // The data at rPosition; rPosition moves to the next node (null after the tail).
  TYPE& GetNext(MvPos& rPosition) {
    // rPosition must not be null. It is advanced before the data is handed out, so a loop that
    // kept the old position may remove that node and go on.
    CNode* pNode = (CNode*)rPosition;
    rPosition = (MvPos)pNode->pNext;
    return pNode->data;
  }
  TYPE& GetAt(MvPos position) { return ((CNode*)position)->data; }
  MvPos FindIndex(int nIndex) const;

  // Each returns the new node's handle, null when no memory could be had.
  MvPos AddHead(const TYPE& newElement);
  MvPos AddTail(const TYPE& newElement);
  // A null position appends at the tail.
  MvPos InsertAfter(MvPos position, const TYPE& newElement);

  void RemoveAt(MvPos position);
  TYPE RemoveTail();
  void RemoveAll();

 protected:
  CNode* m_pNodeHead;
  CNode* m_pNodeTail;
  int m_nCount;
  CNode* m_pNodeFree;
  // Owns the memory of all nodes, in use or free; the other node pointers only point into these
  // blocks.
  CMvPlex* m_pBlockChain;
  int m_nBlockSize;

  // Sets the new node's own links and the count. The caller must still point the neighbours, or
  // head and tail, at it.
  CNode* NewNode(CNode* pPrev, CNode* pNext, const TYPE& newElement);
  void FreeNode(CNode* pNode);
};

template <class TYPE>
CMvList<TYPE>::CMvList(int nBlockSize)
    : m_pNodeHead(NULL),
      m_pNodeTail(NULL),
      m_nCount(0),
      m_pNodeFree(NULL),
      m_pBlockChain(NULL),
      m_nBlockSize(nBlockSize) {
  MV_ASSERT(nBlockSize > 0);
}

template <class TYPE>
CMvList<TYPE>::~CMvList() {
  RemoveAll();
  MV_ASSERT(m_nCount == 0);
}

template <class TYPE>
void CMvList<TYPE>::RemoveAll() {
  // Runs no destructors on the data. Every node pointer, the free list included, is dropped
  // together with the blocks, since it would otherwise point into released memory.
  m_nCount = 0;
  m_pNodeHead = NULL;
  m_pNodeTail = NULL;
  m_pNodeFree = NULL;
  CMvPlex::FreeChain(m_pBlockChain);
  m_pBlockChain = NULL;
}

template <class TYPE>
typename CMvList<TYPE>::CNode* CMvList<TYPE>::NewNode(CNode* pPrev, CNode* pNext,
                                                     const TYPE& newElement) {
  if (NULL == m_pNodeFree) {
    // With a block size of 10 the first insertion takes a block and the eleventh takes another, if
    // nothing was removed in between.
    CMvPlex* pNewBlock = CMvPlex::AllocBlock(&m_pBlockChain, (UINT)m_nBlockSize, sizeof(CNode));
    if (NULL != pNewBlock) {
      // Pushed last to first, so the block's first node is taken first.
      CNode* pNode = (CNode*)pNewBlock->data() + (m_nBlockSize - 1);
      // For a block of three, nodes 2, 1 and 0 are pushed in turn, leaving the free list as 0, 1,
      // 2.
      for (int i = m_nBlockSize - 1; i >= 0; --i, --pNode) {
        pNode->pNext = m_pNodeFree;
        m_pNodeFree = pNode;
      }
    }
  }
  MV_ASSERT(m_pNodeFree != NULL);
  // Nothing has been counted or linked yet, so a failed insertion leaves the list as it was.
  if (NULL == m_pNodeFree) return NULL;

  CNode* pNode = m_pNodeFree;
  m_pNodeFree = m_pNodeFree->pNext;
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  m_nCount++;
  MV_ASSERT(m_nCount > 0);
  pNode->data = newElement;
  return pNode;
}

template <class TYPE>
void CMvList<TYPE>::FreeNode(CNode* pNode) {
  // Overwrites pNext, so the node must already be unlinked from its neighbours.
  pNode->pNext = m_pNodeFree;
  m_pNodeFree = pNode;
  m_nCount--;
  MV_ASSERT(m_nCount >= 0);
  // An emptied list holds no blocks.
  if (0 == m_nCount) RemoveAll();
}

template <class TYPE>
MvPos CMvList<TYPE>::AddHead(const TYPE& newElement) {
  // In an empty list the old head is null, and the new node becomes both head and tail.
  CNode* pNewNode = NewNode(NULL, m_pNodeHead, newElement);
  if (NULL == pNewNode) return NULL;
  if (NULL != m_pNodeHead)
    m_pNodeHead->pPrev = pNewNode;
  else
    m_pNodeTail = pNewNode;
  m_pNodeHead = pNewNode;
  return (MvPos)pNewNode;
}

template <class TYPE>
MvPos CMvList<TYPE>::AddTail(const TYPE& newElement) {
  CNode* pNewNode = NewNode(m_pNodeTail, NULL, newElement);
  if (NULL == pNewNode) return NULL;
  if (NULL != m_pNodeTail)
    m_pNodeTail->pNext = pNewNode;
  else
    m_pNodeHead = pNewNode;
  m_pNodeTail = pNewNode;
  return (MvPos)pNewNode;
}

template <class TYPE>
MvPos CMvList<TYPE>::InsertAfter(MvPos position, const TYPE& newElement) {
  if (NULL == position) return AddTail(newElement);

  CNode* pOldNode = (CNode*)position;
  CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
  if (NULL == pNewNode) return NULL;
  if (NULL != pOldNode->pNext) {
    pOldNode->pNext->pPrev = pNewNode;
  } else {
    MV_ASSERT(pOldNode == m_pNodeTail);
    m_pNodeTail = pNewNode;
  }
  pOldNode->pNext = pNewNode;
  return (MvPos)pNewNode;
}

template <class TYPE>
void CMvList<TYPE>::RemoveAt(MvPos position) {
  CNode* pOldNode = (CNode*)position;
  MV_ASSERT(NULL != pOldNode);
  if (NULL == pOldNode) return;

  // Head and tail are tested separately because a sole node is both: each end then becomes null
  // and no neighbour is touched.
  if (pOldNode == m_pNodeHead)
    m_pNodeHead = pOldNode->pNext;
  else
    pOldNode->pPrev->pNext = pOldNode->pNext;
  if (pOldNode == m_pNodeTail)
    m_pNodeTail = pOldNode->pPrev;
  else
    pOldNode->pNext->pPrev = pOldNode->pPrev;
  FreeNode(pOldNode);
}

template <class TYPE>
TYPE CMvList<TYPE>::RemoveTail() {
  MV_ASSERT(m_pNodeTail != 0);
  if (NULL == m_pNodeTail) return TYPE();

  CNode* pOldNode = m_pNodeTail;
  // Copied out before FreeNode, which releases the node's block when this was the last element.
  TYPE returnValue = pOldNode->data;
  m_pNodeTail = pOldNode->pPrev;
  if (NULL != m_pNodeTail)
    m_pNodeTail->pNext = NULL;
  else
    m_pNodeHead = NULL;
  FreeNode(pOldNode);
  return returnValue;
}

template <class TYPE>
MvPos CMvList<TYPE>::FindIndex(int nIndex) const {
  // Walks from the head, so the cost grows with the index: 0 is the head and 2 follows two links.
  // An index outside the list gives null.
  if (nIndex < 0 || nIndex >= m_nCount) return NULL;
  CNode* pNode = m_pNodeHead;
  while (nIndex--) pNode = pNode->pNext;
  return (MvPos)pNode;
}
