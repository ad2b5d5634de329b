// A growable array of plain values, zeroed as it grows. With an automatic
// growth step the capacity grows by an eighth of the size, 4 to 1024 elements.
#pragma once

#include <windows.h>

#include "inner/MVDebug.h"

template <class TYPE>
class CMvArray {
 public:
  CMvArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
  ~CMvArray() { free(m_pData); }
  CMvArray(const CMvArray&) = delete;
  CMvArray& operator=(const CMvArray&) = delete;

  int GetSize() const { return m_nSize; }
  // A negative nGrowBy keeps the current step. FALSE when nNewSize is negative
  // or no memory could be had; the array is then unchanged.
  BOOL SetSize(int nNewSize, int nGrowBy = -1);

  TYPE GetAt(int nIndex) const {
    MV_ASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize) return TYPE();
    return m_pData[nIndex];
  }
  void SetAt(int nIndex, TYPE newElement) {
    MV_ASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_pData[nIndex] = newElement;
  }
  TYPE& ElementAt(int nIndex);
  // The elements in use, null when there are none.
  const TYPE* GetData() const { return m_pData; }

  // FALSE when the array could not grow to hold nIndex.
  BOOL SetAtGrow(int nIndex, TYPE newElement);
  // The new element's index, -1 when the array could not grow.
  int Add(TYPE newElement) { return SetAtGrow(m_nSize, newElement) ? m_nSize - 1 : -1; }

 protected:
  TYPE* m_pData;
  int m_nSize;
  int m_nMaxSize;
  int m_nGrowBy;
};

template <class TYPE>
TYPE& CMvArray<TYPE>::ElementAt(int nIndex) {
  MV_ASSERT(nIndex >= 0 && nIndex < m_nSize);
  if (nIndex < 0 || nIndex >= m_nSize) {
    // Past a failed assertion: a scratch element keeps the store off the heap.
    static TYPE s_discarded;
    s_discarded = TYPE();
    return s_discarded;
  }
  return m_pData[nIndex];
}

template <class TYPE>
BOOL CMvArray<TYPE>::SetSize(int nNewSize, int nGrowBy) {
  MV_ASSERT(nNewSize >= 0);
  if (nNewSize < 0) return FALSE;

  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;

  if (0 == nNewSize) {
    free(m_pData);
    m_pData = NULL;
    m_nSize = m_nMaxSize = 0;
  } else if (NULL == m_pData) {
    int nAllocSize = (m_nGrowBy > nNewSize) ? m_nGrowBy : nNewSize;
    m_pData = (TYPE*)malloc((size_t)nAllocSize * sizeof(TYPE));
    if (NULL == m_pData) return FALSE;
    memset((void*)m_pData, 0, (size_t)nAllocSize * sizeof(TYPE));
    m_nSize = nNewSize;
    m_nMaxSize = nAllocSize;
  } else if (nNewSize <= m_nMaxSize) {
    if (nNewSize > m_nSize)
      memset((void*)(m_pData + m_nSize), 0, (size_t)(nNewSize - m_nSize) * sizeof(TYPE));
    m_nSize = nNewSize;
  } else {
    int nStep = m_nGrowBy;
    if (0 == nStep) {
      nStep = m_nSize / 8;
      nStep = (nStep < 4) ? 4 : ((nStep > 1024) ? 1024 : nStep);
    }
    // In 64 bits: a step past the top of the int range is capped there.
    LONGLONG nGrown = (LONGLONG)m_nMaxSize + nStep;
    int nNewMax = (nGrown > 0x7FFFFFFF) ? 0x7FFFFFFF : (int)nGrown;
    if (nNewSize > nNewMax) nNewMax = nNewSize;
    MV_ASSERT(nNewMax >= m_nMaxSize);

    TYPE* pNewData = (TYPE*)malloc((size_t)nNewMax * sizeof(TYPE));
    if (NULL == pNewData) return FALSE;
    memcpy((void*)pNewData, (const void*)m_pData, (size_t)m_nSize * sizeof(TYPE));
    MV_ASSERT(nNewSize > m_nSize);
    memset((void*)(pNewData + m_nSize), 0, (size_t)(nNewMax - m_nSize) * sizeof(TYPE));
    free(m_pData);
    m_pData = pNewData;
    m_nSize = nNewSize;
    m_nMaxSize = nNewMax;
  }
  return TRUE;
}

template <class TYPE>
BOOL CMvArray<TYPE>::SetAtGrow(int nIndex, TYPE newElement) {
  MV_ASSERT(nIndex >= 0);
  // The last int index cannot be grown to: its size would not fit an int.
  if (nIndex < 0 || nIndex == 0x7FFFFFFF) return FALSE;
  if (nIndex >= m_nSize && !SetSize(nIndex + 1, -1)) return FALSE;
  m_pData[nIndex] = newElement;
  return TRUE;
}
