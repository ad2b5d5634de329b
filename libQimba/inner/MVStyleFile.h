// The reader of a dialog's style file: named styles under the root's "style"
// element, parsed into style objects on first request and kept, and named
// window animations under "animate", created anew at every request through
// the class registry. A style may start as a copy of an earlier style of the
// same file ("overwrite") and change only what it names.
#pragma once

#include <windows.h>

class CQimbaStyle;
class CQimbaWndAnimate;
class CQimbaXmlElem;

class CMvStyleFile {
 public:
  CMvStyleFile();
  virtual ~CMvStyleFile();
  CMvStyleFile(const CMvStyleFile&) = delete;
  CMvStyleFile& operator=(const CMvStyleFile&) = delete;

  // Cleans first; FALSE (unloaded) when the document does not load.
  BOOL LoadStyleFile(const WCHAR* pStyleFile);
  // Deletes every kept style; copies handed out stay valid.
  void Clean();
  BOOL IsLoaded() const;

  // *pStyle becomes a copy of the named style (values and marks); a style that
  // fails leaves *pStyle untouched.
  BOOL GetStyleData(const WCHAR* pStyleName, CQimbaStyle* pStyle);
  // A new animation made from the named element, named pName; the caller owns it.
  CQimbaWndAnimate* GetWndAnimate(const WCHAR* pName);
  BOOL DoesHaveAnimate(const WCHAR* pName);

  // Styles parsed and kept so far.
  int GetCachedStyleCount() const;

 private:
  struct Data;
  Data* GetData() const;

  CQimbaStyle* ReadStyleFromFile(const WCHAR* pStyleName);
  BOOL LoadStyle(CQimbaStyle* pNewStyle, CQimbaXmlElem* pStyleElem);
  int GetStyleNameIndex(const WCHAR* pStyleName) const;
  CQimbaXmlElem* GetAnimateElem(const WCHAR* pAnimateName);
  // The index of the style that nIndex's element overwrites, -1 when it names
  // none; -2 (logged) when that base is missing or does not stand earlier.
  int GetBaseIndex(int nIndex) const;
  // Parses the element at nIndex, whose base is already kept, and keeps it.
  CQimbaStyle* ReadOneStyle(int nIndex);
  BOOL IsCached(const WCHAR* pStyleName) const;

  Data* m_pData;
};
