// Reader of a font description: a key=value document whose keys set the
// fields of a logical font; missing keys keep the system font's values.
#pragma once

#include <windows.h>

class CReadFontConfInfo {
 public:
  CReadFontConfInfo();
  virtual ~CReadFontConfInfo();
  CReadFontConfInfo(const CReadFontConfInfo&) = delete;
  CReadFontConfInfo& operator=(const CReadFontConfInfo&) = delete;

  // FALSE, with the system font's values, when the file cannot be read.
  BOOL LoadFontConfFile(const WCHAR* pFontConfFile);
  void Clean();
  // Copies the logical font out; FALSE (and nothing copied) before a load.
  BOOL GetLogFont(LOGFONTW* pLogFont) const;

 private:
  struct Data;
  Data* GetData() const;

  Data* m_pData;
};
