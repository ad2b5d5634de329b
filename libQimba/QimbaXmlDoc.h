// A UTF-16 XML document: parsed in place from a file or a string into a tree of
// elements, edited, and written back. Strict and small: no entities, no CDATA,
// no text content, at most 32 levels, "#include_xml" lines spliced before parsing.
#pragma once

#include <windows.h>

class CQimbaXmlAttr;
class CQimbaXmlElem;
class CQimbaXmlDocData;

class CQimbaXmlDoc {
 public:
  CQimbaXmlDoc();
  virtual ~CQimbaXmlDoc();
  CQimbaXmlDoc(const CQimbaXmlDoc&) = delete;
  CQimbaXmlDoc& operator=(const CQimbaXmlDoc&) = delete;

  BOOL LoadXmlFile(const WCHAR* pFilePath, BOOL bKeepComment = FALSE);
  BOOL LoadXmlStr(const WCHAR* pXmlStr, BOOL bKeepComment = FALSE);
  void Clean();
  BOOL IsLoaded() const;
  // Path of the loaded file; empty when the document did not come from a file.
  const WCHAR* GetPath() const;

  CQimbaXmlElem* GetRootElem() const;
  CQimbaXmlElem* CreateRootElem(const WCHAR* pStrRootTag);
  BOOL AddXmlDeclaration();
  // First item of the document (element, comment or declaration), or null.
  CQimbaXmlElem* GetFirstItem() const;
  CQimbaXmlElem* GetNextItem(CQimbaXmlElem* pItem) const;

  BOOL SaveXmlFile(const WCHAR* pFilePath);
  BOOL Save();
  // The new string is the caller's (delete[]).
  BOOL SaveToString(WCHAR** pNewXmlString);
  BOOL SaveElemToString(WCHAR** pNewXmlString, CQimbaXmlElem* pXmlElem);
  // Code units of SaveToString's text, terminator included; 0 when it cannot be written.
  int GetSaveLength();

  void DeleteElem(CQimbaXmlElem* pDelElem);

 private:
  friend class CQimbaXmlElem;

  CQimbaXmlDocData* GetData() const;
  void CleanElems();
  void FreeText();
  BOOL ExpandIncludes();
  BOOL ReadIncludeFile(const WCHAR* pIncludeFilePath, WCHAR** ppFileBuf, DWORD* nBufLen);
  void TrimTail();
  BOOL ParseXml(WCHAR* pStrXml);
  BOOL ParseXmlTag(WCHAR* pXmlTag, WCHAR** pNext);
  // The pieces of ParseXmlTag; pGt is the tag's ">".
  BOOL ParseEndTag(WCHAR* pXmlTag, WCHAR* pGt, WCHAR** pNext);
  BOOL ParseStartTag(WCHAR* pXmlTag, WCHAR* pGt, BOOL bEmpty, WCHAR** pNext);
  BOOL AttachToParent(CQimbaXmlElem* pElem, BOOL bEmpty);
  BOOL PushOpenElem(CQimbaXmlElem* pElem, WCHAR* pTagName, size_t nTagNameLen);
  // The tags of the common forms, read in one forward pass: "<name a='v' ...>"
  // or "/>" with nothing unusual, and "</name>" closing the open element
  // exactly. FALSE, having written, allocated and logged nothing, for any
  // other tag, which ParseXmlTag then reads.
  BOOL ParsePlainStartTag(WCHAR* pXmlTag, WCHAR** pNext);
  BOOL ParsePlainEndTag(WCHAR* pXmlTag, WCHAR** pNext);
  static WCHAR* FindNameEnd(WCHAR* p, WCHAR* pEnd);
  // *pbReported tells whether a failure already logged a code of its own.
  // pContentEnd is the terminator written over ">" or "/" that ends the content.
  CQimbaXmlElem* HandleXmlTagContent(WCHAR* pStrTagName, WCHAR* pStrTagContent, BOOL bHasContent,
                                     WCHAR* pContentEnd, BOOL* pbReported);
  static WCHAR* CutAttr(WCHAR* p, WCHAR* pContentEnd, WCHAR** ppName, size_t* pnNameLen, WCHAR** ppValue,
                        const char** ppCode);
  void ReportSyntaxError(const char* pFunction, const char* pCode);
  template <class SINK>
  BOOL WalkSave(CQimbaXmlElem* pStart, SINK& sink);
  BOOL CountSave(CQimbaXmlElem* pStart, int* pnLength);
  void DeleteItem(CQimbaXmlElem* pItem);

  // Elements and attributes live in the document's pools; null when out of memory.
  CQimbaXmlElem* NewElem(int type);
  void FreeElem(CQimbaXmlElem* pElem);
  CQimbaXmlAttr* NewAttr();
  void FreeAttr(CQimbaXmlAttr* pAttr);

  // Strings of elements and attributes either lie in the text buffer or are
  // heap copies; only the copies are freed.
  BOOL IsInText(const WCHAR* p) const;
  void FreeString(WCHAR* p) const;

  CQimbaXmlDocData* m_pData;
};
