// The run-time class registry: class name -> record with factory and base.
// Names are borrowed, not copied: every name given here must live as long as
// the process, which the string literals of the class declarations do.
// Records are created once and never replaced, so base links stay valid.
#pragma once

#include <windows.h>

#include "inner/MVDycClassInfo.h"
#include "inner/MVMapStringToType.h"

class CMvHandleDycInfo {
 public:
  CMvHandleDycInfo();
  ~CMvHandleDycInfo();
  CMvHandleDycInfo(const CMvHandleDycInfo&) = delete;
  CMvHandleDycInfo& operator=(const CMvHandleDycInfo&) = delete;

  // Registers or re-registers a class; a base name starting with '0' makes a root.
  void AddDycClass(MvDycCreateFunc pFunc, const WCHAR* pClassName, const WCHAR* pBaseClassName);
  CMvDycClassInfo* FindDycClass(const WCHAR* pClassName) const;
  BOOL IsDycKindOf(const WCHAR* pClassName, const WCHAR* pBaseClassName) const;
  CQimbaObject* CreateDycObject(const WCHAR* pClassName) const;

  // Walks every registered name (in the map's order) with its record.
  MvPos GetStartPosition() const { return m_mapClassInfo.GetStartPosition(); }
  void GetNextDycClass(MvPos& rPos, const WCHAR*& rClassName, CMvDycClassInfo*& rInfo) const {
    m_mapClassInfo.GetNextAssoc(rPos, rClassName, rInfo);
  }

 private:
  // The record of a name, created empty when the name is new; null without memory.
  CMvDycClassInfo* FindOrAddDycClass(const WCHAR* pClassName);

  CMvMapStringToType<CMvDycClassInfo*> m_mapClassInfo;
};
