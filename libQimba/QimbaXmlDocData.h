// The private record of CQimbaXmlDoc, shared with CQimbaXmlElem's editing code.
#pragma once

#include <windows.h>

#include "QimbaXmlElem.h"
#include "QimbaXmlPool.h"
#include "QimbaXmlUnitMasks.h"
#include "inner/QimbaHTList.h"

#define XML_MAX_STACK 32

struct CQimbaXmlStackEntry {
  CQimbaXmlElem* pElem;
  WCHAR* pTagName;
  // Code units of the tag name, set while parsing.
  size_t nTagNameLen;
};

class CQimbaXmlDocData {
 public:
  CQimbaXmlDocData();

  CQimbaXmlElem* m_pRootElem;
  WCHAR* m_pMemXmlStr;  // owned, zero-terminated
  int m_nMemXmlStr;     // code units, terminator included
  BOOL m_bLoaded;
  WCHAR m_strPath[MAX_PATH];
  BOOL m_bKeepComment;
  // Open elements while parsing, elements still to close while saving.
  CQimbaXmlStackEntry m_Stack[XML_MAX_STACK];
  int m_nStack;
  // Every item of the document in the order of its start tag.
  CQimbaHTList m_AccessList;
  // Length of the text in m_pMemXmlStr up to its first terminator.
  size_t m_nTextLen;
  // End of the text while a parse runs.
  WCHAR* m_pParseEnd;
  // The text's unit masks, made while the text is copied or when the parse
  // starts, and dropped when it ends.
  CQimbaXmlUnitMasks m_UnitMasks;
  // m_UnitMasks while a parse runs, when they could be built; null otherwise.
  const CQimbaXmlUnitMasks* m_pUnitMasks;
  CQimbaXmlPool m_ElemPool;
  CQimbaXmlPool m_AttrPool;
  // Set once an edit stores a heap copy in an element or attribute; until
  // then every string lies in the text buffer and dropping the pools frees
  // the whole tree without visiting it.
  BOOL m_bHasCopies;

  BOOL IsInText(const WCHAR* p) const {
    UINT_PTR nAddr = reinterpret_cast<UINT_PTR>(p);
    UINT_PTR nBegin = reinterpret_cast<UINT_PTR>(m_pMemXmlStr);
    return NULL != m_pMemXmlStr && nAddr >= nBegin &&
           nAddr < reinterpret_cast<UINT_PTR>(m_pMemXmlStr + m_nMemXmlStr);
  }
  // Frees a string unless it lies in the text buffer.
  void FreeString(WCHAR* p) const {
    if (NULL != p && !IsInText(p)) delete[] p;
  }
};
