// The root of the framework's object classes and the run-time class registry
// that stands in for the language's type information: objects are tested for
// kind and created by class name.
//
// Declaring a registered class: BEGIN opens the class body, END follows the
// class's closing brace (it defines the registrar of this translation unit):
//
//   class CQimbaLayer : public CQimbaObject {
//     QIMBA_DYNCREATE_BEGIN(CQimbaLayer, CQimbaObject)
//    public:
//     CQimbaLayer();
//     ...
//   };
//   QIMBA_DYNCREATE_END(CQimbaLayer)
//
// QIMBA_DYNCREATE_* makes the class creatable by name (it needs a default
// constructor); QIMBA_DYNAMIC_BEGIN / QIMBA_DYNAMIC_END register it for kind
// tests only (abstract classes), and creating it by name fails with a message.
// BEGIN leaves the access at public. The base argument is the direct base class
// (the registry links follow the language's bases). A registered class cannot
// be copy-constructed implicitly: a copy constructor of its own gets the right
// class name from the naming member.
#pragma once

#include <new>

#include <windows.h>

#include "inner/MVDycClassInfo.h"

// The wide literal of a class identifier: QIMBA_CLASS_NAME(CQimbaDlg) is u"CQimbaDlg".
#define QIMBA_CLASS_NAME(cls) TEXT(#cls)

class CQimbaObject {
 public:
  CQimbaObject();
  // A copy names itself after its own class, not after the source's.
  CQimbaObject(const CQimbaObject&);
  CQimbaObject& operator=(const CQimbaObject&) { return *this; }
  virtual ~CQimbaObject();

  // pClassName must outlive the object (a literal of static storage).
  void SetClassName(const WCHAR* pClassName);
  const WCHAR* GetClassName() const { return m_pClassName; }
  // TRUE when the object's class is pBaseClassName or derives from it.
  BOOL IsKindOf(const WCHAR* pBaseClassName) const;

  static CQimbaObject* QimbaDycCreate();
  static MvDycCreateFunc QimbaDycFactory() { return &CQimbaObject::QimbaDycCreate; }
  static const WCHAR* QimbaDycClassName() { return QIMBA_CLASS_NAME(CQimbaObject); }
  // "0" marks the root.
  static const WCHAR* QimbaDycBaseClassName() { return QIMBA_CLASS_NAME(0); }

 private:
  const WCHAR* m_pClassName;
};

// A new object of the named class (the caller deletes it), or null.
CQimbaObject* QimbaCreateObject(const WCHAR* pClassName);

// The factory of every kind-of-only class: logs that the class cannot be
// created and returns null.
CQimbaObject* MvDycKindOfOnlyFactory();

// Registers a class when it is constructed (during static initialisation).
// The same class registered twice in a row by the same name pointer is skipped.
class CMvDycRegistrar {
 public:
  CMvDycRegistrar(MvDycCreateFunc pFunc, const WCHAR* pClassName, const WCHAR* pBaseClassName);
};

// The naming member of a registered class. It is constructed after the base
// part, so the class name ends up as that of the most-derived registered class.
class CMvDycClassNamer {
 public:
  CMvDycClassNamer(CQimbaObject* pObject, const WCHAR* pClassName) {
    pObject->SetClassName(pClassName);
  }
  CMvDycClassNamer(const CMvDycClassNamer&) = delete;
  CMvDycClassNamer& operator=(const CMvDycClassNamer&) { return *this; }
};

#define QIMBA_DYC_DECLARE_(cls, base, factory)                                            \
 public:                                                                                 \
  static MvDycCreateFunc QimbaDycFactory() { return factory; }                            \
  static const WCHAR* QimbaDycClassName() { return QIMBA_CLASS_NAME(cls); }               \
  static const WCHAR* QimbaDycBaseClassName() { return QIMBA_CLASS_NAME(base); }          \
                                                                                         \
 private:                                                                                \
  [[no_unique_address]] CMvDycClassNamer m_QimbaDycClassNamer{this, QIMBA_CLASS_NAME(cls)}; \
                                                                                         \
 public:

#define QIMBA_DYC_REGISTRAR_(cls)                                                          \
  [[maybe_unused]] static const CMvDycRegistrar s_QimbaDycRegistrar_##cls(                \
      cls::QimbaDycFactory(), cls::QimbaDycClassName(), cls::QimbaDycBaseClassName());

#define QIMBA_DYNCREATE_BEGIN(cls, base)                                                 \
 public:                                                                                 \
  static CQimbaObject* QimbaDycCreate() { return new (std::nothrow) cls; }                \
  QIMBA_DYC_DECLARE_(cls, base, &cls::QimbaDycCreate)
#define QIMBA_DYNCREATE_END(cls) QIMBA_DYC_REGISTRAR_(cls)

#define QIMBA_DYNAMIC_BEGIN(cls, base) QIMBA_DYC_DECLARE_(cls, base, &MvDycKindOfOnlyFactory)
#define QIMBA_DYNAMIC_END(cls) QIMBA_DYC_REGISTRAR_(cls)

QIMBA_DYNCREATE_END(CQimbaObject)
