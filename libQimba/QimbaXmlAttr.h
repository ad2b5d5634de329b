// One attribute of an XML element: name and value, both zero-terminated, linked
// into its element's attribute list.
#pragma once

#include <windows.h>

class CQimbaXmlAttr {
 public:
  CQimbaXmlAttr() : pName(NULL), pValue(NULL), m_pPreAttr(NULL), m_pNextAttr(NULL) {}

  const WCHAR* GetName() const { return pName; }
  const WCHAR* GetValue() const { return pValue; }

  // Both point into the document's text buffer or are heap copies made by an
  // edit; the owning element frees only the copies.
  WCHAR* pName;
  WCHAR* pValue;
  // Links of the element's attribute list.
  CQimbaXmlAttr* m_pPreAttr;
  CQimbaXmlAttr* m_pNextAttr;
};
