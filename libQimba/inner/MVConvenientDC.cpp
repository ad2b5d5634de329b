/*
 * Creates the memory DC in the constructor, asserts success and deletes it on destruction.
 */
#include "inner/MVConvenientDC.h"

#include "inner/MVDebug.h"

CMvConvenientDC::CMvConvenientDC(HDC hDC) : m_hDC(CreateCompatibleDC(hDC)) { MV_ASSERT(0 != m_hDC); }

CMvConvenientDC::~CMvConvenientDC() {
  if (m_hDC != NULL) DeleteDC(m_hDC);
  m_hDC = NULL;
}
