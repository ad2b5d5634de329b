// The private record of CQimbaXmlDoc, shared with CQimbaXmlElem's editing code.
#pragma once

#include <windows.h>

#include "QimbaXmlElem.h"
#include "inner/QimbaHTList.h"

#define XML_MAX_STACK 32

struct CQimbaXmlStackEntry {
  CQimbaXmlElem* pElem;
  WCHAR* pTagName;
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
};
