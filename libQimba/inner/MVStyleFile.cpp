/*
 * Loads an XML style file, indexes the elements under "style", and parses a style only when it is
 * first requested. GetStyleData tries the cache, then ReadStyleFromFile, which walks the overwrite
 * chain and has ReadOneStyle parse from the deepest missing base up. LoadStyle calls GetStyleData
 * again to copy the base, which that order has already put in the cache. Animations share the
 * document but not the cache. The lookups depend on the document and index that LoadStyleFile
 * builds, so it must succeed first.
 */
#include "inner/MVStyleFile.h"

#include <new>

#include "QimbaObject.h"
#include "QimbaStyle.h"
#include "QimbaWndAnimate.h"
#include "QimbaXmlDoc.h"
#include "QimbaXmlElem.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVMapStringToType.h"
#include "inner/MVStyleElemLoad.h"

// Both are negative so that they cannot be taken for an element index. LoadStyle goes on from a
// fresh style on the first and fails on the second.
#define MV_STYLE_NO_BASE (-1)
#define MV_STYLE_BAD_BASE (-2)

struct CMvStyleFile::Data {
  CQimbaXmlDoc m_XmlDoc;
  // Style name -> kept style, names compared exactly.
  CMvMapStringToType<CQimbaStyle*> m_StyleCache{10};
  // The children of the "style" element in document order; they point into
  // the document and live as long as it is loaded.
  CQimbaXmlElem** m_ppStyleElems = NULL;
  // The slots filled, which can be fewer than were allocated, because only normal elements are
  // stored.
  int m_nStyleElemCount = 0;
  // Set as the last step of LoadStyleFile, so a load that stops early leaves the object unloaded.
  BOOL m_bLoaded = FALSE;
};

CMvStyleFile::CMvStyleFile() : m_pData(new (std::nothrow) Data) { MV_CHECK(NULL != m_pData); }

// Clean reaches the data through GetData, whose check would fail on null, so it is skipped when
// the allocation in the constructor failed.
CMvStyleFile::~CMvStyleFile() {
  if (NULL != m_pData) Clean();
  delete m_pData;
}

CMvStyleFile::Data* CMvStyleFile::GetData() const {
  MV_CHECK(NULL != m_pData);
  return m_pData;
}

BOOL CMvStyleFile::IsLoaded() const { return GetData()->m_bLoaded; }

int CMvStyleFile::GetCachedStyleCount() const { return GetData()->m_StyleCache.GetCount(); }

// The cache holds plain pointers, so the styles are deleted before RemoveAll drops the entries
// that lead to them. For the index only the array is freed here, as its elements belong to the
// document.
void CMvStyleFile::Clean() {
  Data* pData = GetData();
  MvPos pos = pData->m_StyleCache.GetStartPosition();
  while (NULL != pos) {
    const WCHAR* pName = NULL;
    CQimbaStyle* pStyle = NULL;
    pData->m_StyleCache.GetNextAssoc(pos, pName, pStyle);
    delete pStyle;
  }
  pData->m_StyleCache.RemoveAll();
  pData->m_XmlDoc.Clean();
  delete[] pData->m_ppStyleElems;
  pData->m_ppStyleElems = NULL;
  pData->m_nStyleElemCount = 0;
  pData->m_bLoaded = FALSE;
}

BOOL CMvStyleFile::LoadStyleFile(const WCHAR* pStyleFile) {
  if (!MV_CHECK(NULL != pStyleFile)) return FALSE;
  Clean();
  Data* pData = GetData();
  // A document of nothing but comments or a declaration loads without a root
  // element; such a file is refused like one that does not load, since an
  // assertion here would end the process on a bad file.
  if (!pData->m_XmlDoc.LoadXmlFile(pStyleFile, FALSE) || NULL == pData->m_XmlDoc.GetRootElem()) {
    pData->m_XmlDoc.Clean();
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvStyleFile::LoadStyleFile load xml file %s failed"), pStyleFile);
    return FALSE;
  }
  CQimbaXmlElem* pRoot = pData->m_XmlDoc.GetRootElem();

  // A file without a "style" element still loads: the index stays empty, every style name is
  // unknown, and animations can still be read.
  CQimbaXmlElem* pStyles = pRoot->FindChild(TEXT("style"));
  int nChildren = (NULL == pStyles) ? 0 : pStyles->GetChildCount();
  if (nChildren > 0) {
    pData->m_ppStyleElems = new (std::nothrow) CQimbaXmlElem*[nChildren];
    if (!MV_CHECK(NULL != pData->m_ppStyleElems)) {
      Clean();
      return FALSE;
    }
    for (CQimbaXmlElem* pChild = pStyles->GetFirstChild(); NULL != pChild; pChild = pChild->GetNextSibling()) {
      if (XML_ELEM_NORMAL != pChild->GetType()) continue;
      // Keeps the writes inside the array should the sibling list yield more elements than
      // GetChildCount reported.
      if (pData->m_nStyleElemCount >= nChildren) break;
      pData->m_ppStyleElems[pData->m_nStyleElemCount++] = pChild;
    }
  }
  pData->m_bLoaded = TRUE;
  return TRUE;
}

// Compares case-sensitively and returns the first match, so of two elements with the same tag name
// the later one is never reached by name.
int CMvStyleFile::GetStyleNameIndex(const WCHAR* pStyleName) const {
  const Data* pData = GetData();
  for (int i = 0; i < pData->m_nStyleElemCount; i++) {
    if (0 == wcscmp(pData->m_ppStyleElems[i]->GetTagName(), pStyleName)) return i;
  }
  return -1;
}

BOOL CMvStyleFile::IsCached(const WCHAR* pStyleName) const {
  CQimbaStyle* pStyle;
  return GetData()->m_StyleCache.Lookup(pStyleName, pStyle);
}

BOOL CMvStyleFile::GetStyleData(const WCHAR* pStyleName, CQimbaStyle* pStyle) {
  if (!MV_CHECK(NULL != pStyleName)) return FALSE;
  if (!MV_CHECK(0 != pStyleName[0])) return FALSE;
  if (!MV_CHECK(NULL != pStyle)) return FALSE;
  if (!MV_CHECK(IsLoaded())) return FALSE;

  CQimbaStyle* pKept = NULL;
  // A miss parses the style and its missing bases. The pointer returned stays owned by the cache,
  // which is why the caller gets a copy.
  if (!GetData()->m_StyleCache.Lookup(pStyleName, pKept)) pKept = ReadStyleFromFile(pStyleName);
  if (NULL == pKept) return FALSE;
  *pStyle = *pKept;
  return TRUE;
}

// With elements a, b, c at 0, 1, 2, c overwriting a gives 0. If a overwrites c, 0 <= 2 refuses it,
// and a style that overwrites itself is refused too, as both indexes are equal.
int CMvStyleFile::GetBaseIndex(int nIndex) const {
  const CQimbaXmlElem* pElem = GetData()->m_ppStyleElems[nIndex];
  const WCHAR* pBaseName = MvGetNonEmptyAttr(pElem, TEXT("overwrite"));
  if (NULL == pBaseName) return MV_STYLE_NO_BASE;

  const WCHAR* pOwnName = pElem->GetTagName();
  int nOwnIndex = GetStyleNameIndex(pOwnName);
  MV_ASSERT(nOwnIndex >= 0);
  int nBaseIndex = GetStyleNameIndex(pBaseName);
  if (nBaseIndex < 0) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("overwrite: can not find style %s"), pBaseName);
    return MV_STYLE_BAD_BASE;
  }
  // Bases stand strictly earlier, so chains of overwrite end and never loop.
  if (nOwnIndex <= nBaseIndex) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("style %s can not overwrite %s, not right order"), pOwnName, pBaseName);
    return MV_STYLE_BAD_BASE;
  }
  return nBaseIndex;
}

// The base is copied whole before the style's own sections are read, so that they change only what
// they name. Reading them first would let the copy wipe them out.
BOOL CMvStyleFile::LoadStyle(CQimbaStyle* pNewStyle, CQimbaXmlElem* pStyleElem) {
  if (!MV_CHECK(NULL != pNewStyle)) return FALSE;
  if (!MV_CHECK(NULL != pStyleElem)) return FALSE;
  const WCHAR* pStyleName = pStyleElem->GetTagName();
  int nIndex = GetStyleNameIndex(pStyleName);
  MV_ASSERT(nIndex >= 0);
  if (nIndex < 0) return FALSE;

  int nBaseIndex = GetBaseIndex(nIndex);
  if (MV_STYLE_BAD_BASE == nBaseIndex) return FALSE;
  // ReadStyleFromFile has already parsed the base, so this is a cache hit and does not start
  // another chain.
  if (nBaseIndex >= 0 && !GetStyleData(GetData()->m_ppStyleElems[nBaseIndex]->GetTagName(), pNewStyle))
    return FALSE;
  return MvLoadStyleSections(pNewStyle, pStyleElem, pStyleName);
}

CQimbaStyle* CMvStyleFile::ReadOneStyle(int nIndex) {
  Data* pData = GetData();
  CQimbaXmlElem* pElem = pData->m_ppStyleElems[nIndex];
  CQimbaStyle* pNewStyle = new (std::nothrow) CQimbaStyle;
  if (!MV_CHECK(NULL != pNewStyle)) return NULL;
  // SetAt runs only after a complete load, so a half-read style never enters the cache. Once it
  // succeeds the cache owns the object; until then it is deleted here.
  if (!LoadStyle(pNewStyle, pElem) || !pData->m_StyleCache.SetAt(pElem->GetTagName(), pNewStyle, TRUE)) {
    delete pNewStyle;
    return NULL;
  }
  return pNewStyle;
}

// Example: big (2) overwrites button (1), which overwrites base (0). A request for big fills
// pChain with 2, 1, 0 and parses 0, then 1, then 2. If base is cached already, the chain is just
// 2, 1.
CQimbaStyle* CMvStyleFile::ReadStyleFromFile(const WCHAR* pStyleName) {
  if (!MV_CHECK(NULL != pStyleName)) return NULL;
  if (!MV_CHECK(0 != pStyleName[0])) return NULL;
  if (!MV_CHECK(IsLoaded())) return NULL;
  Data* pData = GetData();

  int nIndex = GetStyleNameIndex(pStyleName);
  if (nIndex < 0) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load style %s failed, can not find"), pStyleName);
    return NULL;
  }

  // The bases not yet kept, from the requested style down: parsing them from
  // the deepest up keeps every base a map look-up away, so a long chain never
  // nests calls. Indexes fall strictly along the chain, so it fits the array.
  int* pChain = new (std::nothrow) int[pData->m_nStyleElemCount];
  if (!MV_CHECK(NULL != pChain)) return NULL;
  int nDepth = 0;
  pChain[nDepth++] = nIndex;
  BOOL bChainOK = TRUE;
  for (;;) {
    int nBaseIndex = GetBaseIndex(pChain[nDepth - 1]);
    if (MV_STYLE_NO_BASE == nBaseIndex) break;
    if (MV_STYLE_BAD_BASE == nBaseIndex) {
      bChainOK = FALSE;
      break;
    }
    // A kept base already includes everything it took from its own bases, so the walk can stop
    // here.
    if (IsCached(pData->m_ppStyleElems[nBaseIndex]->GetTagName())) break;
    pChain[nDepth++] = nBaseIndex;
  }

  CQimbaStyle* pStyle = NULL;
  // The position in pChain where parsing stopped. It keeps this starting value when the chain
  // itself is bad, so nothing is parsed and each style collected is logged as failed.
  int nFailed = nDepth - 1;
  if (bChainOK) {
    // Ends with nFailed at -1 when all were parsed, and pStyle is then pChain[0], the requested
    // style. If position 1 of the chain 2, 1, 0 fails, elements 1 and 2 are logged while element 0
    // stays cached for later requests.
    for (nFailed = nDepth - 1; nFailed >= 0; nFailed--) {
      pStyle = ReadOneStyle(pChain[nFailed]);
      if (NULL == pStyle) break;
    }
  }
  // A failed base fails every style above it, the base named first.
  for (int i = nFailed; i >= 0; i--)
    MvWriteLogW(MV_LOG_ERROR, TEXT("can not load style %s"), pData->m_ppStyleElems[pChain[i]]->GetTagName());
  delete[] pChain;
  return (nFailed < 0) ? pStyle : NULL;
}

CQimbaXmlElem* CMvStyleFile::GetAnimateElem(const WCHAR* pAnimateName) {
  if (!MV_CHECK(NULL != pAnimateName)) return NULL;
  if (!MV_CHECK(0 != pAnimateName[0])) return NULL;
  if (!MV_CHECK(IsLoaded())) return NULL;
  CQimbaXmlElem* pRoot = GetData()->m_XmlDoc.GetRootElem();
  if (!MV_CHECK(NULL != pRoot)) return NULL;

  CQimbaXmlElem* pAnimates = pRoot->FindChild(TEXT("animate"));
  if (NULL == pAnimates) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not load animate element in style file"));
    return NULL;
  }
  CQimbaXmlElem* pElem = pAnimates->FindChild(pAnimateName);
  if (NULL == pElem) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not load %s element  in style file"), pAnimateName);
    return NULL;
  }
  return pElem;
}

// Nothing is cached: each call looks up the element, creates an object of the class named by its
// "type" attribute and lets Init read the rest. Until it is returned the object belongs to this
// method, so the failure paths after its creation delete it.
CQimbaWndAnimate* CMvStyleFile::GetWndAnimate(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return NULL;
  if (!MV_CHECK(0 != pName[0])) return NULL;
  if (!IsLoaded()) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvStyleFile::GetWndAnimate failed, the xml file is not loaded"));
    return NULL;
  }
  CQimbaXmlElem* pElem = GetAnimateElem(pName);
  if (NULL == pElem) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Can not load animate item %s"), pName);
    return NULL;
  }
  const WCHAR* pType = MvGetNonEmptyAttr(pElem, TEXT("type"));
  if (NULL == pType) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load animate %s failed, can not find type attribute"), pName);
    return NULL;
  }
  CQimbaObject* pObject = QimbaCreateObject(pType);
  if (NULL == pObject) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load animate %s failed, can not create object from type: %s"), pName, pType);
    return NULL;
  }
  // The type name comes from the file and may name a registered class of another kind, so this
  // test has to come before the static_cast.
  if (!pObject->IsKindOf(QIMBA_CLASS_NAME(CQimbaWndAnimate))) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load animate %s failed, the type %s is not a kind of CQimbaWndAnimate"), pName,
                pType);
    delete pObject;
    return NULL;
  }
  CQimbaWndAnimate* pNewAnimate = static_cast<CQimbaWndAnimate*>(pObject);
  if (!pNewAnimate->Init(pElem)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("Load animate %s failed, call pNewAnimate->Init failed"), pName);
    delete pNewAnimate;
    return NULL;
  }
  pNewAnimate->SetName(pName);
  return pNewAnimate;
}

// Stays silent when the animation is missing, unlike GetWndAnimate. TRUE means only that the
// element exists; creating the animation can still fail on its type or in Init.
BOOL CMvStyleFile::DoesHaveAnimate(const WCHAR* pName) {
  if (!MV_CHECK(NULL != pName)) return FALSE;
  if (!MV_CHECK(0 != pName[0])) return FALSE;
  if (!IsLoaded()) return FALSE;
  CQimbaXmlElem* pRoot = GetData()->m_XmlDoc.GetRootElem();
  MV_ASSERT(NULL != pRoot);
  if (NULL == pRoot) return FALSE;
  CQimbaXmlElem* pAnimates = pRoot->FindChild(TEXT("animate"));
  if (NULL == pAnimates) return FALSE;
  return NULL != pAnimates->FindChild(pName);
}
