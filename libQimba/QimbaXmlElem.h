// One item of an XML document: an element with its attributes and children, or
// a comment or declaration kept as raw text. Elements belong to their document.
#pragma once

#include <windows.h>

#include <stddef.h>

#include "QimbaXmlAttr.h"
#include "inner/MVDebug.h"
#include "inner/QimbaHTList.h"

#define XML_ELEM_COMMENT 0
#define XML_ELEM_DECLARATION 1
#define XML_ELEM_NORMAL 2

class CQimbaXmlDoc;

class CQimbaXmlElem {
 public:
  CQimbaXmlElem(const CQimbaXmlElem&) = delete;
  CQimbaXmlElem& operator=(const CQimbaXmlElem&) = delete;

  // Queries. Tag and attribute names compare without regard to letter case.
  CQimbaXmlDoc* GetXmlDoc() const;
  const WCHAR* GetTagName() const;
  CQimbaXmlElem* GetParent() const { return m_pParent; }
  int GetLevel() const { return m_nLevel; }
  int GetType() const { return m_type; }
  // Raw text of a comment or declaration, "<" to ">" both included; null otherwise.
  const WCHAR* GetText() const { return m_pText; }
  const WCHAR* GetTextEnd() const { return m_pTextEnd; }

  const WCHAR* GetAttr(const WCHAR* pAttrName) const;
  CQimbaXmlAttr* GetFirstAttr() const;
  CQimbaXmlAttr* GetNextAttr(CQimbaXmlAttr* pAttr) const;
  int GetAttrCount() const;

  CQimbaXmlElem* FindChild(const WCHAR* pChildName) const;
  // "a/b" names the child b of this element's child a.
  CQimbaXmlElem* FindByPath(const WCHAR* pStrTree) const;
  int GetChildCount() const;
  CQimbaXmlElem* GetFirstChild() const;
  CQimbaXmlElem* GetLastChild() const;
  CQimbaXmlElem* GetPrevChild(CQimbaXmlElem* pCurElem) const;
  CQimbaXmlElem* GetNextChild(CQimbaXmlElem* pCurElem) const;
  CQimbaXmlElem* GetPrevSibling() const { return m_pPreSibling; }
  CQimbaXmlElem* GetNextSibling() const { return m_pNextSibling; }

  // Editing.
  BOOL SetAttr(const WCHAR* pAttrName, const WCHAR* pAttrValue);
  BOOL RemoveAttr(const WCHAR* pAttrName);
  CQimbaXmlElem* InsertChildBefore(CQimbaXmlElem* pBeforeThis, const WCHAR* pNewTagName);
  CQimbaXmlElem* InsertChildAfter(CQimbaXmlElem* pAfterThis, const WCHAR* pNewTagName);
  BOOL RemoveChild(CQimbaXmlElem* pChildElem);
  // The comment right before this element: "<!--" + pStrComment + "-->".
  void SetComment(const WCHAR* pStrComment);
  void RemoveComment();

 private:
  friend class CQimbaXmlDoc;
  // Made and destroyed only by the document (CQimbaXmlDoc::NewElem, FreeElem).
  // Inline: the parser makes one for every start tag.
  CQimbaXmlElem(CQimbaXmlDoc* pXmlDoc, int type)
      : m_nLevel(0),
        m_pTagName(NULL),
        m_AttrList(AttrPreOffset(), AttrNextOffset()),
        m_pText(NULL),
        m_pTextEnd(NULL),
        m_type(type),
        m_pXmlDoc(pXmlDoc),
        m_pParent(NULL),
        m_pAccessPre(NULL),
        m_pAccessNext(NULL),
        m_ChildList(SiblingPreOffset(), SiblingNextOffset()),
        m_pPreSibling(NULL),
        m_pNextSibling(NULL) {
    MV_ASSERT(NULL != pXmlDoc);
  }
  ~CQimbaXmlElem();
  friend class CQimbaXmlDocData;

  // The link offsets of the attribute, child and document item lists.
  static constexpr int AttrPreOffset() { return offsetof(CQimbaXmlAttr, m_pPreAttr); }
  static constexpr int AttrNextOffset() { return offsetof(CQimbaXmlAttr, m_pNextAttr); }
  static constexpr int SiblingPreOffset() { return offsetof(CQimbaXmlElem, m_pPreSibling); }
  static constexpr int SiblingNextOffset() { return offsetof(CQimbaXmlElem, m_pNextSibling); }
  static constexpr int AccessPreOffset() { return offsetof(CQimbaXmlElem, m_pAccessPre); }
  static constexpr int AccessNextOffset() { return offsetof(CQimbaXmlElem, m_pAccessNext); }
  // pChild after this element's last child, without reading the list's offsets.
  void LinkLastChild(CQimbaXmlElem* pChild) {
    m_ChildList.AddTailAt<SiblingPreOffset(), SiblingNextOffset()>(pChild);
  }
  // p after the last item of the document's item list accessList.
  static void LinkLastItem(CQimbaHTList& accessList, CQimbaXmlElem* p) {
    accessList.AddTailAt<AccessPreOffset(), AccessNextOffset()>(p);
  }

  CQimbaXmlElem* NewChild(const WCHAR* pNewTagName);
  // The last item of this element's subtree in the document's item list.
  CQimbaXmlElem* GetSubtreeLast();
  CQimbaXmlElem* GetCommentBefore() const;

  // The fields keep this order; the lists reach their links by offset.
  int m_nLevel;
  WCHAR* m_pTagName;
  CQimbaHTList m_AttrList;
  WCHAR* m_pText;
  WCHAR* m_pTextEnd;
  int m_type;
  CQimbaXmlDoc* m_pXmlDoc;
  CQimbaXmlElem* m_pParent;
  // Links of the document's list of all items.
  CQimbaXmlElem* m_pAccessPre;
  CQimbaXmlElem* m_pAccessNext;
  CQimbaHTList m_ChildList;
  // Links of the parent's child list.
  CQimbaXmlElem* m_pPreSibling;
  CQimbaXmlElem* m_pNextSibling;
};
