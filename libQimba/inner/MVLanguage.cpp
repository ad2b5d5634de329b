/*
 * Keeps one parsed language document and a list of string handles, linked through a field at a
 * fixed offset inside each handle. SetLanguage replaces the document and then walks the list to
 * mark the handles; both GetString overloads read from the document. A handle added with
 * AddLoadStringItem stays in that walk until DelLoadStringItem takes it out, so it must be taken
 * out before it is destroyed.
 */
#include "inner/MVLanguage.h"

#include "QimbaLoadString.h"
#include "inner/MVConfDoc.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVPath.h"
#include "inner/QimbaHList.h"
#include "inner/QuickString.h"

struct CMvLanguage::Data {
  CQuickString<64> m_strLangFilePath;
  CMvConfDoc m_langDoc;
  CQimbaHList m_loadStrings;
};

CMvLanguage::CMvLanguage() : m_pData(new Data()) {
  // Tells the list where a handle keeps its link, so this must run before the first handle is
  // added.
  GetData()->m_loadStrings.Construct(CQimbaLoadString::GetLinkOffset());
}

CMvLanguage::~CMvLanguage() { delete m_pData; }

CMvLanguage::Data* CMvLanguage::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

BOOL CMvLanguage::SetLanguage(const WCHAR* pLangFilePath, BOOL bConfOption) {
  if (!MV_CHECK(NULL != pLangFilePath)) return FALSE;
  Data* pData = GetData();
  WCHAR szRealPath[MAX_PATH];
  MvGetRealPath(szRealPath, pLangFilePath, NULL);
  // Cleaned before the new path is judged, so even a path that is too long leaves no old texts.
  pData->m_langDoc.Clean();
  // The real-path helper leaves the result empty when it would not fit.
  if (0 == szRealPath[0]) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("CMvLanguage::SetLanguage, the path of the language file is too long"));
    return FALSE;
  }
  if (!pData->m_langDoc.LoadFile(szRealPath, bConfOption)) return FALSE;

  for (void* p = pData->m_loadStrings.GetHead(); NULL != p; p = pData->m_loadStrings.GetNext(p))
    ((CQimbaLoadString*)p)->MarkDirty();
  // Stores the path as the caller gave it, not the resolved one.
  pData->m_strLangFilePath.SetString(pLangFilePath);
  return TRUE;
}

const WCHAR* CMvLanguage::GetLanguageFilePath() const { return GetData()->m_strLangFilePath.GetString(); }

const WCHAR* CMvLanguage::GetString(const WCHAR* pTextResID) const {
  if (!MV_CHECK(NULL != pTextResID)) return NULL;
  const CMvConfDoc& langDoc = GetData()->m_langDoc;
  if (!langDoc.IsLoaded()) return NULL;
  return langDoc.GetValue(pTextResID);
}

const WCHAR* CMvLanguage::GetString(UINT nTextResID) const {
  WCHAR szTextResID[16];
  // IDs are looked up as decimal text: 1024 becomes "1024". The largest UINT has ten digits, so 16
  // units hold any ID and its terminator.
  swprintf(szTextResID, TEXT("%u"), nTextResID);
  return GetString(szTextResID);
}

void CMvLanguage::AddLoadStringItem(CQimbaLoadString* pLoadStringItem) {
  if (!MV_CHECK(NULL != pLoadStringItem)) return;
  GetData()->m_loadStrings.AddHead(pLoadStringItem);
}

void CMvLanguage::DelLoadStringItem(CQimbaLoadString* pLoadStringItem) {
  if (!MV_CHECK(NULL != pLoadStringItem)) return;
  GetData()->m_loadStrings.Remove(pLoadStringItem);
}

int CMvLanguage::GetLoadStringCount() const { return GetData()->m_loadStrings.GetCount(); }
