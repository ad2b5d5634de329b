#include "inner/MVHandleDycInfo.h"

#include <new>

#include "inner/MVDebug.h"
#include "inner/MVLog.h"

CMvHandleDycInfo::CMvHandleDycInfo() : m_mapClassInfo(10) { m_mapClassInfo.InitHashTable(47, TRUE); }

CMvHandleDycInfo::~CMvHandleDycInfo() {
  MvPos pos = m_mapClassInfo.GetStartPosition();
  while (0 != pos) {
    const WCHAR* pName = 0;
    CMvDycClassInfo* pInfo = 0;
    m_mapClassInfo.GetNextAssoc(pos, pName, pInfo);
    delete pInfo;
  }
  m_mapClassInfo.RemoveAll();
}

CMvDycClassInfo* CMvHandleDycInfo::FindOrAddDycClass(const WCHAR* pClassName) {
  CMvDycClassInfo* pInfo = FindDycClass(pClassName);
  if (0 != pInfo) return pInfo;
  pInfo = new (std::nothrow) CMvDycClassInfo;
  MV_ASSERT(0 != pInfo);
  if (0 == pInfo) return 0;
  if (!m_mapClassInfo.SetAt(pClassName, pInfo, FALSE)) {
    delete pInfo;
    return 0;
  }
  return pInfo;
}

void CMvHandleDycInfo::AddDycClass(MvDycCreateFunc pFunc, const WCHAR* pClassName,
                                   const WCHAR* pBaseClassName) {
  MV_ASSERT(0 != pFunc);
  MV_ASSERT(0 != pClassName && 0 != pClassName[0]);
  MV_ASSERT(0 != pBaseClassName && 0 != pBaseClassName[0]);
  if (0 == pFunc || 0 == pClassName || 0 == pClassName[0] || 0 == pBaseClassName ||
      0 == pBaseClassName[0]) {
    return;
  }

  CMvDycClassInfo* pInfo = FindOrAddDycClass(pClassName);
  if (0 == pInfo) return;
  pInfo->m_pFunc = pFunc;
  if (pBaseClassName[0] == TEXT('0')) {
    pInfo->m_pBaseClassInfo = 0;
    return;
  }
  // A base named before its own registration gets an empty record now, which
  // that registration later fills in place.
  pInfo->m_pBaseClassInfo = FindOrAddDycClass(pBaseClassName);
}

CMvDycClassInfo* CMvHandleDycInfo::FindDycClass(const WCHAR* pClassName) const {
  MV_ASSERT(0 != pClassName);
  if (0 == pClassName) return 0;
  CMvDycClassInfo* pInfo = 0;
  if (!m_mapClassInfo.Lookup(pClassName, pInfo)) return 0;
  return pInfo;
}

BOOL CMvHandleDycInfo::IsDycKindOf(const WCHAR* pClassName, const WCHAR* pBaseClassName) const {
  MV_ASSERT(0 != pClassName);
  MV_ASSERT(0 != pBaseClassName);
  if (0 == pClassName || 0 == pBaseClassName) return FALSE;
  if (0 == wcscmp(pClassName, pBaseClassName)) return TRUE;

  const CMvDycClassInfo* pClassInfo = FindDycClass(pClassName);
  const CMvDycClassInfo* pBaseClassInfo = FindDycClass(pBaseClassName);
  MV_ASSERT(pClassInfo);
  MV_ASSERT(pBaseClassInfo);
  if (0 == pClassInfo || 0 == pBaseClassInfo) return FALSE;

  // Records are never replaced, so identity along the chain decides. A chain
  // is never longer than the registry, even when two classes name each other.
  int nSteps = m_mapClassInfo.GetCount();
  for (const CMvDycClassInfo* p = pClassInfo; 0 != p && nSteps >= 0; p = p->m_pBaseClassInfo) {
    if (p == pBaseClassInfo) return TRUE;
    --nSteps;
  }
  return FALSE;
}

CQimbaObject* CMvHandleDycInfo::CreateDycObject(const WCHAR* pClassName) const {
  const CMvDycClassInfo* pInfo = FindDycClass(pClassName);
  // A name known only as somebody's base has no factory: as good as unknown.
  if (0 == pInfo || 0 == pInfo->m_pFunc) {
    MvWriteLogW(MV_LOG_ERROR,
                TEXT("can not create class:%s, check QIMBA_DYNCREATE_BEGIN/ QIMBA_DYNCREATE_END"),
                pClassName);
    return 0;
  }
  return pInfo->m_pFunc();
}
