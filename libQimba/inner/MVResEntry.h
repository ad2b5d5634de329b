// One entry of a resource cache: the shared object, which the cache owns, and
// the number of Gets not yet matched by a Release.
#pragma once

#include <windows.h>

template <class T>
struct CMvResEntry {
  T* m_pObject;
  LONG m_nRefCount;
};
