// Linking a parsed element into the tree and onto the stack of open
// elements, shared by the general and the plain tag readers. Inline: both
// run once for every start tag.
#pragma once

#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlElem.h"

// The element on top of the stack is the parent; without one the element is
// the root, of which there is only one.
inline BOOL CQimbaXmlDoc::AttachToParent(CQimbaXmlElem* pElem, BOOL bEmpty) {
  CQimbaXmlDocData* pData = m_pData;
  CQimbaXmlElem* pParent = pData->m_nStack > 0 ? pData->m_Stack[pData->m_nStack - 1].pElem : NULL;
  if (NULL == pParent) {
    if (NULL != pData->m_pRootElem) {
      ReportSyntaxError("ParseXmlTag", bEmpty ? "022" : "016");
      return FALSE;
    }
    pData->m_pRootElem = pElem;
    return TRUE;
  }
  pElem->m_nLevel = pParent->m_nLevel + 1;
  pElem->m_pParent = pParent;
  pParent->LinkLastChild(pElem);
  return TRUE;
}

inline BOOL CQimbaXmlDoc::PushOpenElem(CQimbaXmlElem* pElem, WCHAR* pTagName, size_t nTagNameLen) {
  CQimbaXmlDocData* pData = m_pData;
  if (pData->m_nStack >= XML_MAX_STACK) {
    ReportSyntaxError("ParseXmlTag", "017");
    return FALSE;
  }
  pData->m_Stack[pData->m_nStack].pElem = pElem;
  pData->m_Stack[pData->m_nStack].pTagName = pTagName;
  pData->m_Stack[pData->m_nStack].nTagNameLen = nTagNameLen;
  ++pData->m_nStack;
  return TRUE;
}
