// A UTF-16 configuration document of key=value lines, read into a lookup
// table. Lines starting with ";" or "[" are skipped; with the escape option
// values may use \\, \n, \r and \t.
#pragma once

#include <windows.h>

class CMvConfDocData;

class CMvConfDoc {
 public:
  CMvConfDoc();
  virtual ~CMvConfDoc();
  CMvConfDoc(const CMvConfDoc&) = delete;
  CMvConfDoc& operator=(const CMvConfDoc&) = delete;

  BOOL LoadFile(const WCHAR* pFilePath, BOOL bConfOption = FALSE);
  // Null when the key is absent. Keys compare exactly; values stay valid until Clean.
  const WCHAR* GetValue(const WCHAR* key) const;
  // The value of the key written as the decimal number nID.
  const WCHAR* GetValue(UINT nID) const;
  BOOL IsLoaded() const;
  void Clean();

 private:
  struct ParseState;

  CMvConfDocData* GetData() const;
  BOOL ParseStr(WCHAR* pContent, int nLen);
  BOOL PrePareLine(WCHAR* pLine, WCHAR* pEnd, int* pNewValueLen, WCHAR** pNextLine);
  BOOL ParseLineNoSlash(WCHAR* pLine, ParseState& state);
  BOOL ParseLineWithSlash(WCHAR* pLine, ParseState& state);
  BOOL ParseKey(WCHAR* pLine, const WCHAR* pFunction, ParseState& state, WCHAR** ppValue);

  CMvConfDocData* m_pData;
};
