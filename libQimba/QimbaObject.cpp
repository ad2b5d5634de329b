/*
 * Gives objects a class name at run time and passes kind tests and creation by name on to the
 * class registry reached through the global variables. Registrars fill that registry with a
 * factory, a name and a base name per class; IsKindOf then queries it with the object's current
 * name, and QimbaCreateObject has it make a new object.
 */
#include "QimbaObject.h"

#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVHandleDycInfo.h"
#include "inner/MVLog.h"

CQimbaObject::CQimbaObject() : m_pClassName(QIMBA_CLASS_NAME(CQimbaObject)) {}

CQimbaObject::CQimbaObject(const CQimbaObject&) : m_pClassName(QIMBA_CLASS_NAME(CQimbaObject)) {}

CQimbaObject::~CQimbaObject() {}

void CQimbaObject::SetClassName(const WCHAR* pClassName) {
  if (!MV_CHECK(NULL != pClassName)) return;
  if (!MV_CHECK(0 != pClassName[0])) return;
  m_pClassName = pClassName;
}

BOOL CQimbaObject::IsKindOf(const WCHAR* pBaseClassName) const {
  if (!MV_CHECK(NULL != pBaseClassName)) return FALSE;
  if (!MV_CHECK(0 != pBaseClassName[0])) return FALSE;
  // The name set last decides: while a derived object is being constructed, the test sees its base
  // class until the derived naming member has run.
  return MvGetGVar()->GetHandleDycInfo()->IsDycKindOf(GetClassName(), pBaseClassName);
}

CQimbaObject* CQimbaObject::QimbaDycCreate() { return new (std::nothrow) CQimbaObject; }

CQimbaObject* QimbaCreateObject(const WCHAR* pClassName) {
  if (!MV_CHECK(NULL != pClassName)) return NULL;
  if (!MV_CHECK(0 != pClassName[0])) return NULL;
  return MvGetGVar()->GetHandleDycInfo()->CreateDycObject(pClassName);
}

CQimbaObject* MvDycKindOfOnlyFactory() {
  MvWriteLogA(MV_LOG_ERROR,
              "you must use QIMBA_DYNCREATE_BEGIN/QIMBA_DYNCREATE_END for dynamic create "
              "object,not QIMBA_DYNAMIC_BEGIN/QIMBA_DYNAMIC_END.");
  return NULL;
}

CMvDycRegistrar::CMvDycRegistrar(MvDycCreateFunc pFunc, const WCHAR* pClassName,
                                 const WCHAR* pBaseClassName) {
  // Constant-initialised: valid whichever translation unit registers first.
  static const WCHAR* s_pLastClassName = 0;
  // The comparison is by pointer and remembers one name only: registering A, A, B, A hands A, B, A
  // to the registry.
  if (pClassName == s_pLastClassName) return;
  MvGetGVar()->GetHandleDycInfo()->AddDycClass(pFunc, pClassName, pBaseClassName);
  s_pLastClassName = pClassName;
}
