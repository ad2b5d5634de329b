// The language table: the texts of the current language file by text ID, and
// every live string handle, which a successful language load marks for a new
// lookup.
#pragma once

#include <windows.h>

class CQimbaLoadString;

class CMvLanguage {
 public:
  CMvLanguage();
  virtual ~CMvLanguage();
  CMvLanguage(const CMvLanguage&) = delete;
  CMvLanguage& operator=(const CMvLanguage&) = delete;

  // Loads pLangFilePath (relative to the executable's directory) with the
  // escape option bConfOption. On failure the table is empty and the string
  // handles keep their texts; on success every handle is marked dirty.
  BOOL SetLanguage(const WCHAR* pLangFilePath, BOOL bConfOption);
  // The path given to the last successful SetLanguage; empty before one.
  const WCHAR* GetLanguageFilePath() const;

  // Null when no language is loaded or the ID is missing.
  const WCHAR* GetString(const WCHAR* pTextResID) const;
  const WCHAR* GetString(UINT nTextResID) const;

  void AddLoadStringItem(CQimbaLoadString* pLoadStringItem);
  void DelLoadStringItem(CQimbaLoadString* pLoadStringItem);
  int GetLoadStringCount() const;

 private:
  struct Data;
  Data* GetData() const;

  Data* m_pData;
};
