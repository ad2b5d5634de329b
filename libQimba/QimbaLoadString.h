// A text by text ID, looked up in the language table at its first use and
// again after every language change. Every live handle is registered with the
// language table, which marks it dirty when another language is loaded.
#pragma once

#include <windows.h>

class CQimbaLoadString {
 public:
  CQimbaLoadString();
  explicit CQimbaLoadString(const WCHAR* pTextResID);
  explicit CQimbaLoadString(UINT nTextResID);
  // A copy takes the ID and looks its text up again.
  CQimbaLoadString(const CQimbaLoadString& rhs);
  CQimbaLoadString& operator=(const CQimbaLoadString& rhs);
  ~CQimbaLoadString();

  // A different ID (compared exactly) is looked up at the next GetString.
  void SetTextResID(const WCHAR* pTextResID);
  void SetTextResID(UINT nTextResID);
  const WCHAR* GetTextResID() const;
  // The text of the ID in the current language; empty when it has none.
  const WCHAR* GetString();
  void MarkDirty();
  BOOL IsDirty() const;
  void DoCopy(const CQimbaLoadString& rhs);

  // Where the language table's list link lives inside the object.
  static int GetLinkOffset();

 private:
  struct Data;
  Data* GetData() const;
  void Register();

  // The language table chains the live handles through this field, which it
  // reaches by its offset only.
  [[maybe_unused]] CQimbaLoadString* m_pNextLoadString;
  Data* m_pData;
};
