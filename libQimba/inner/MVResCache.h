// The map shared by the bitmap, font and colour caches: IDs to reference-
// counted entries, the release by object, and the report of entries still held
// when the cache goes at process exit.
#pragma once

#include <windows.h>

#include <new>

#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVMapStringToType.h"
#include "inner/MVResEntry.h"

template <class T>
class CMvResCache {
 public:
  // pNotFoundMessage: logged when a released object is in no entry.
  // pLeakMessage: "%s ... %d ...", logged with the ID and count of each entry
  // still held at destruction.
  CMvResCache(const WCHAR* pNotFoundMessage, const WCHAR* pLeakMessage)
      : m_map(10), m_pNotFoundMessage(pNotFoundMessage), m_pLeakMessage(pLeakMessage) {}
  ~CMvResCache();
  CMvResCache(const CMvResCache&) = delete;
  CMvResCache& operator=(const CMvResCache&) = delete;

  // The cached object of pID with one more reference; null when none is cached.
  T* AddRef(const WCHAR* pID);
  // Caches pObject under pID with one reference. On failure the object is
  // deleted and the result is null.
  T* Insert(const WCHAR* pID, T* pObject);
  void Release(T* pObject);
  int GetCount() const { return m_map.GetCount(); }

  // Calls fnReload(ID, object) for every entry; TRUE only if every call did.
  template <class F>
  BOOL ForEach(F fnReload);

 private:
  typedef CMvResEntry<T>* EntryPtr;

  CMvMapStringToType<EntryPtr> m_map;
  const WCHAR* m_pNotFoundMessage;
  const WCHAR* m_pLeakMessage;
};

template <class T>
CMvResCache<T>::~CMvResCache() {
  MvPos pos = m_map.GetStartPosition();
  while (NULL != pos) {
    const WCHAR* pID = NULL;
    EntryPtr pEntry = NULL;
    m_map.GetNextAssoc(pos, pID, pEntry);
    // The object may still be in use by whoever did not release it, so it
    // is reported and left alone.
    MvWriteLogW(MV_LOG_ERROR, m_pLeakMessage, pID, (int)pEntry->m_nRefCount);
    delete pEntry;
  }
  m_map.RemoveAll();
}

template <class T>
T* CMvResCache<T>::AddRef(const WCHAR* pID) {
  EntryPtr pEntry = NULL;
  if (!m_map.Lookup(pID, pEntry)) return NULL;
  InterlockedIncrement(&pEntry->m_nRefCount);
  return pEntry->m_pObject;
}

template <class T>
T* CMvResCache<T>::Insert(const WCHAR* pID, T* pObject) {
  EntryPtr pEntry = new (std::nothrow) CMvResEntry<T>;
  MV_ASSERT(NULL != pEntry);
  if (NULL == pEntry || !m_map.SetAt(pID, pEntry, TRUE)) {
    delete pEntry;
    delete pObject;
    return NULL;
  }
  pEntry->m_pObject = pObject;
  pEntry->m_nRefCount = 0;
  InterlockedIncrement(&pEntry->m_nRefCount);
  return pObject;
}

template <class T>
void CMvResCache<T>::Release(T* pObject) {
  MvPos pos = m_map.GetStartPosition();
  while (NULL != pos) {
    const WCHAR* pID = NULL;
    EntryPtr pEntry = NULL;
    m_map.GetNextAssoc(pos, pID, pEntry);
    if (pEntry->m_pObject != pObject) continue;
    if (0 == InterlockedDecrement(&pEntry->m_nRefCount)) {
      m_map.RemoveKey(pID);
      delete pEntry->m_pObject;
      delete pEntry;
    }
    return;
  }
  MvWriteLogW(MV_LOG_ERROR, m_pNotFoundMessage);
}

template <class T>
template <class F>
BOOL CMvResCache<T>::ForEach(F fnReload) {
  BOOL bResult = TRUE;
  MvPos pos = m_map.GetStartPosition();
  while (NULL != pos) {
    const WCHAR* pID = NULL;
    EntryPtr pEntry = NULL;
    m_map.GetNextAssoc(pos, pID, pEntry);
    if (!fnReload(pID, pEntry->m_pObject)) bResult = FALSE;
  }
  return bResult;
}
