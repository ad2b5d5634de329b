// One record of the class registry: the class's factory and its base's record.
#pragma once

#include <windows.h>

class CQimbaObject;

// A factory returns a new object of its class (the caller owns it) or null.
typedef CQimbaObject* (*MvDycCreateFunc)();

class CMvDycClassInfo {
 public:
  CMvDycClassInfo() : m_pBaseClassInfo(0), m_pFunc(0) {}

  // Null for a root class.
  CMvDycClassInfo* m_pBaseClassInfo;
  // Null while the class has only been named as somebody's base.
  MvDycCreateFunc m_pFunc;
};
