// The open resource packs of the process, one object per pack path. Entries
// are added on first use and live until the process exits.
#pragma once

#include <windows.h>

class CMvPackedFile;

class CMvPackedFileMgr {
 public:
  CMvPackedFileMgr();
  virtual ~CMvPackedFileMgr();
  CMvPackedFileMgr(const CMvPackedFileMgr&) = delete;
  CMvPackedFileMgr& operator=(const CMvPackedFileMgr&) = delete;

  // The pack object for a pack file path (looked up lower-cased), created
  // unloaded if absent. Null when the path is 260 code units or longer.
  CMvPackedFile* GetPackedFile(const WCHAR* pPackPath);

 private:
  struct Data;
  Data* GetData() const;

  Data* m_pData;
};
