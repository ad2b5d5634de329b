/*
 * Implements lookup and editing for one item of the document tree. Two structures stay in step:
 * each element's child list gives the tree, and the document's item list threads elements and
 * comments in document order. Inserts link a new element into both, while a comment made here
 * joins the item list alone and is found as the item just before its element. Names and values are
 * either spans of the loaded text or separate copies, so edits overwrite in place where the text
 * has room and allocate otherwise. Memory goes back through the document that owns the element.
 */
#include "QimbaXmlElem.h"

#include "QimbaXmlDoc.h"
#include "QimbaXmlDocData.h"
#include "QimbaXmlString.h"
#include "inner/MVDebug.h"

// Releases the attributes and the element's own strings. Children are not touched, and neither are
// the links neighbours hold to this element.
CQimbaXmlElem::~CQimbaXmlElem() {
  // The attribute list goes with the element, so its links need no undoing.
  CQimbaXmlDocData* pData = m_pXmlDoc->m_pData;
  for (CQimbaXmlAttr* pAttr = GetFirstAttr(); NULL != pAttr;) {
    // Read first, because the pool's Free writes its free-list link over the start of the slot.
    CQimbaXmlAttr* pNext = pAttr->m_pNextAttr;
    pData->FreeString(pAttr->pName);
    pData->FreeString(pAttr->pValue);
    // Attributes live in pool slots, and the pool's Free runs no destructor, so it is called by
    // hand.
    pAttr->~CQimbaXmlAttr();
    pData->m_AttrPool.Free(pAttr);
    pAttr = pNext;
  }
  pData->FreeString(m_pTagName);
  pData->FreeString(m_pText);
}

CQimbaXmlDoc* CQimbaXmlElem::GetXmlDoc() const {
  MV_CHECK(NULL != m_pXmlDoc);
  return m_pXmlDoc;
}

const WCHAR* CQimbaXmlElem::GetTagName() const {
  MV_CHECK(NULL != m_pTagName);
  return m_pTagName;
}

// ---- attributes ----

const WCHAR* CQimbaXmlElem::GetAttr(const WCHAR* pAttrName) const {
  if (!MV_CHECK(NULL != pAttrName)) return NULL;
  for (CQimbaXmlAttr* pAttr = GetFirstAttr(); pAttr != NULL; pAttr = GetNextAttr(pAttr)) {
    // The caller gets the stored pointer, not a copy: a later SetAttr or RemoveAttr on this name
    // can overwrite or release it.
    if (0 == _wcsicmp(pAttr->pName, pAttrName)) return pAttr->pValue;
  }
  return NULL;
}

CQimbaXmlAttr* CQimbaXmlElem::GetFirstAttr() const {
  return static_cast<CQimbaXmlAttr*>(m_AttrList.GetHead());
}

CQimbaXmlAttr* CQimbaXmlElem::GetNextAttr(CQimbaXmlAttr* pAttr) const {
  if (!MV_CHECK(NULL != pAttr)) return NULL;
  return static_cast<CQimbaXmlAttr*>(m_AttrList.GetNext(pAttr));
}

int CQimbaXmlElem::GetAttrCount() const { return m_AttrList.GetCount(); }

BOOL CQimbaXmlElem::SetAttr(const WCHAR* pAttrName, const WCHAR* pAttrValue) {
  if (!MV_CHECK(NULL != pAttrName && NULL != pAttrValue)) return FALSE;
  if (!MV_CHECK(0 != pAttrName[0])) return FALSE;
  m_pXmlDoc->GetData()->m_bHasCopies = TRUE;

  for (CQimbaXmlAttr* pAttr = GetFirstAttr(); pAttr != NULL; pAttr = GetNextAttr(pAttr)) {
    if (0 != _wcsicmp(pAttr->pName, pAttrName)) continue;
    // The caller passed the stored value back. Going on would have wcscpy copy a string onto
    // itself.
    if (pAttr->pValue == pAttrValue) return TRUE;
    // Room is judged by the present length, not the original one. "1024" in the text can become
    // "80" in place, but setting "1024" again then takes a copy.
    if (m_pXmlDoc->IsInText(pAttr->pValue) && wcslen(pAttr->pValue) >= wcslen(pAttrValue)) {
      wcscpy(pAttr->pValue, pAttrValue);
      return TRUE;
    }
    // Copied before the old value is released, so a failed allocation leaves the attribute as it
    // was.
    WCHAR* pCopy = MvXmlCopyString(pAttrValue);
    if (NULL == pCopy) return FALSE;
    m_pXmlDoc->FreeString(pAttr->pValue);
    pAttr->pValue = pCopy;
    return TRUE;
  }

  CQimbaXmlAttr* pAttr = m_pXmlDoc->NewAttr();
  if (NULL == pAttr) return FALSE;
  pAttr->pName = MvXmlCopyString(pAttrName);
  pAttr->pValue = MvXmlCopyString(pAttrValue);
  // Either copy may have failed. The attribute is not linked yet, so dropping the strings and the
  // slot undoes everything.
  if (NULL == pAttr->pName || NULL == pAttr->pValue) {
    delete[] pAttr->pName;
    delete[] pAttr->pValue;
    m_pXmlDoc->FreeAttr(pAttr);
    return FALSE;
  }
  // Linked only once both strings exist, since the searches hand pName to _wcsicmp without a null
  // test.
  m_AttrList.AddTail(pAttr);
  return TRUE;
}

BOOL CQimbaXmlElem::RemoveAttr(const WCHAR* pAttrName) {
  if (!MV_CHECK(NULL != pAttrName)) return FALSE;
  for (CQimbaXmlAttr* pAttr = GetFirstAttr(); pAttr != NULL; pAttr = GetNextAttr(pAttr)) {
    if (0 != _wcsicmp(pAttr->pName, pAttrName)) continue;
    m_AttrList.Remove(pAttr);
    m_pXmlDoc->FreeString(pAttr->pName);
    m_pXmlDoc->FreeString(pAttr->pValue);
    m_pXmlDoc->FreeAttr(pAttr);
    return TRUE;
  }
  return FALSE;
}

// ---- children ----

CQimbaXmlElem* CQimbaXmlElem::FindChild(const WCHAR* pChildName) const {
  if (!MV_CHECK(NULL != pChildName)) return NULL;
  for (CQimbaXmlElem* pChild = GetFirstChild(); pChild != NULL; pChild = pChild->m_pNextSibling) {
    if (0 == _wcsicmp(pChild->m_pTagName, pChildName)) return pChild;
  }
  return NULL;
}

// Walks down one level per part, taking the first child that matches, with no backtracking to a
// later one of the same name. An empty part gives null, so "", "/a", "a//b" and "a/" all fail.
CQimbaXmlElem* CQimbaXmlElem::FindByPath(const WCHAR* pStrTree) const {
  if (!MV_CHECK(NULL != pStrTree)) return NULL;
  const CQimbaXmlElem* pElem = this;
  const WCHAR* pPart = pStrTree;
  for (;;) {
    const WCHAR* pPartEnd = pPart;
    while (*pPartEnd != 0 && *pPartEnd != '/') ++pPartEnd;
    size_t nPart = pPartEnd - pPart;
    if (0 == nPart) return NULL;

    const CQimbaXmlElem* pFound = NULL;
    for (CQimbaXmlElem* pChild = pElem->GetFirstChild(); pChild != NULL;
         pChild = pChild->m_pNextSibling) {
      // The prefix must also be the whole tag: for the part "ab", the tag "abc" passes the first
      // test but has 'c' at index 2 instead of the terminator.
      if (0 == _wcsnicmp(pChild->m_pTagName, pPart, nPart) && 0 == pChild->m_pTagName[nPart]) {
        pFound = pChild;
        break;
      }
    }
    if (NULL == pFound) return NULL;
    pElem = pFound;
    if (0 == *pPartEnd) return const_cast<CQimbaXmlElem*>(pElem);
    pPart = pPartEnd + 1;
  }
}

int CQimbaXmlElem::GetChildCount() const { return m_ChildList.GetCount(); }

CQimbaXmlElem* CQimbaXmlElem::GetFirstChild() const {
  return static_cast<CQimbaXmlElem*>(m_ChildList.GetHead());
}

CQimbaXmlElem* CQimbaXmlElem::GetLastChild() const {
  return static_cast<CQimbaXmlElem*>(m_ChildList.GetTail());
}

CQimbaXmlElem* CQimbaXmlElem::GetPrevChild(CQimbaXmlElem* pCurElem) const {
  if (!MV_CHECK(NULL != pCurElem)) return NULL;
  return pCurElem->m_pPreSibling;
}

CQimbaXmlElem* CQimbaXmlElem::GetNextChild(CQimbaXmlElem* pCurElem) const {
  if (!MV_CHECK(NULL != pCurElem)) return NULL;
  return pCurElem->m_pNextSibling;
}

CQimbaXmlElem* CQimbaXmlElem::GetSubtreeLast() {
  CQimbaXmlElem* pLast = this;
  while (!pLast->m_ChildList.IsEmpty()) pLast = pLast->GetLastChild();
  return pLast;
}

// Sets tag, level and parent but links the element into neither list; the callers must do both.
CQimbaXmlElem* CQimbaXmlElem::NewChild(const WCHAR* pNewTagName) {
  CQimbaXmlElem* pNew = m_pXmlDoc->NewElem(XML_ELEM_NORMAL);
  if (NULL == pNew) return NULL;
  m_pXmlDoc->GetData()->m_bHasCopies = TRUE;
  pNew->m_pTagName = MvXmlCopyString(pNewTagName);
  if (NULL == pNew->m_pTagName) {
    m_pXmlDoc->FreeElem(pNew);
    return NULL;
  }
  pNew->m_nLevel = m_nLevel + 1;
  pNew->m_pParent = this;
  return pNew;
}

CQimbaXmlElem* CQimbaXmlElem::InsertChildBefore(CQimbaXmlElem* pBeforeThis,
                                                const WCHAR* pNewTagName) {
  if (!MV_CHECK(NULL != pNewTagName && 0 != pNewTagName[0])) return NULL;
  if (NULL != pBeforeThis && !MV_CHECK(pBeforeThis->m_pParent == this)) return NULL;
  if (!MV_CHECK(XML_ELEM_NORMAL == m_type)) return NULL;

  CQimbaHTList& accessList = m_pXmlDoc->GetData()->m_AccessList;
  CQimbaXmlElem* pNew = NewChild(pNewTagName);
  if (NULL == pNew) return NULL;
  if (NULL != pBeforeThis) {
    accessList.InsertBefore(pBeforeThis, pNew);
  } else if (m_ChildList.IsEmpty()) {
    accessList.InsertAfter(this, pNew);
  } else {
    // With no reference the new element goes in front of the present first child.
    accessList.InsertBefore(GetFirstChild(), pNew);
  }
  // Must follow the item list step, where IsEmpty and GetFirstChild have to see the children
  // without pNew.
  m_ChildList.InsertBefore(pBeforeThis, pNew);
  return pNew;
}

CQimbaXmlElem* CQimbaXmlElem::InsertChildAfter(CQimbaXmlElem* pAfterThis,
                                               const WCHAR* pNewTagName) {
  if (!MV_CHECK(NULL != pNewTagName && 0 != pNewTagName[0])) return NULL;
  if (NULL != pAfterThis && !MV_CHECK(pAfterThis->m_pParent == this)) return NULL;
  if (!MV_CHECK(XML_ELEM_NORMAL == m_type)) return NULL;

  CQimbaHTList& accessList = m_pXmlDoc->GetData()->m_AccessList;
  CQimbaXmlElem* pNew = NewChild(pNewTagName);
  if (NULL == pNew) return NULL;
  // Document order: behind everything the reference (or this element) holds.
  CQimbaXmlElem* pSubtreeLast = (NULL != pAfterThis ? pAfterThis : this)->GetSubtreeLast();
  // With children a (holding a1) and b, inserting after a gives the item order a, a1, new, b. A
  // null reference puts the new element behind the whole subtree.
  accessList.InsertAfter(pSubtreeLast, pNew);
  // Done last: were pNew already a child, GetSubtreeLast could return pNew itself.
  m_ChildList.InsertAfter(pAfterThis, pNew);
  return pNew;
}

BOOL CQimbaXmlElem::RemoveChild(CQimbaXmlElem* pChildElem) {
  if (!MV_CHECK(NULL != pChildElem && pChildElem->m_pParent == this)) return FALSE;
  m_ChildList.Remove(pChildElem);
  pChildElem->m_pParent = NULL;
  m_pXmlDoc->DeleteItem(pChildElem);
  return TRUE;
}

// ---- comments ----

CQimbaXmlElem* CQimbaXmlElem::GetCommentBefore() const {
  // The previous item may also be the parent or the deepest last item of a preceding sibling,
  // hence the type test.
  CQimbaXmlElem* pPre = m_pAccessPre;
  return (NULL != pPre && XML_ELEM_COMMENT == pPre->m_type) ? pPre : NULL;
}

void CQimbaXmlElem::SetComment(const WCHAR* pStrComment) {
  if (!MV_CHECK(NULL != pStrComment)) return;
  static const WCHAR szOpen[] = TEXT("<!--");
  static const WCHAR szClose[] = TEXT("-->");
  size_t nComment = wcslen(pStrComment);
  // The opening and closing marks add 4 and 3 units: "abc" needs 10, an empty comment 7.
  size_t nText = 4 + nComment + 3;
  m_pXmlDoc->GetData()->m_bHasCopies = TRUE;

  // Text kept in place is a span of the buffer without a terminator of its
  // own, so it is rewritten code unit by code unit and never past its end.
  CQimbaXmlElem* pComment = GetCommentBefore();
  WCHAR* pText = NULL;
  if (NULL != pComment && m_pXmlDoc->IsInText(pComment->m_pText) &&
      static_cast<size_t>(pComment->m_pTextEnd - pComment->m_pText + 1) >= nText) {
    pText = pComment->m_pText;
  } else {
    pText = MvXmlAllocString(nText + 1);
    if (NULL == pText) return;
    pText[nText] = 0;
  }
  for (size_t i = 0; i < 4; ++i) pText[i] = szOpen[i];
  for (size_t i = 0; i < nComment; ++i) pText[4 + i] = pStrComment[i];
  for (size_t i = 0; i < 3; ++i) pText[4 + nComment + i] = szClose[i];

  if (NULL == pComment) {
    pComment = m_pXmlDoc->NewElem(XML_ELEM_COMMENT);
    if (NULL == pComment) {
      if (!m_pXmlDoc->IsInText(pText)) delete[] pText;
      return;
    }
    m_pXmlDoc->GetData()->m_AccessList.InsertBefore(this, pComment);
  } else if (pText != pComment->m_pText) {
    m_pXmlDoc->FreeString(pComment->m_pText);
  }
  pComment->m_pText = pText;
  // The end pointer addresses the final ">" itself, so a 10-unit comment ends at pText + 9,
  // matching the + 1 in the room test.
  pComment->m_pTextEnd = pText + nText - 1;
}

void CQimbaXmlElem::RemoveComment() {
  CQimbaXmlElem* pComment = GetCommentBefore();
  // Takes away one comment per call; of two in a row, the one nearer the element goes.
  if (NULL != pComment) m_pXmlDoc->DeleteItem(pComment);
}
