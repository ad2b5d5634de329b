/*
 * Turns a text ID into a string of the current language object and keeps the result until it is
 * marked dirty. Each instance registers with the language object when constructed and leaves it
 * when destroyed. Changing the ID or calling MarkDirty only sets a flag; the lookup waits for the
 * next GetString.
 */
#include "QimbaLoadString.h"

#include <stddef.h>

#include "inner/MVDebug.h"
#include "inner/MVGVar.h"
#include "inner/MVLanguage.h"
#include "inner/MVLog.h"
#include "inner/QuickString.h"

// m_bDirty starts TRUE so that the first GetString with an ID does a lookup.
struct CQimbaLoadString::Data {
  CQuickString<16> m_strResID;
  CQuickString<32> m_strText;
  BOOL m_bDirty = TRUE;
};

namespace {
// Constructors and the destructor use this too, so the global object and its language must exist
// for the whole life of every CQimbaLoadString.
CMvLanguage* Language() { return MvGetGVar()->GetLanguage(); }
}  // namespace

// The byte position of the link pointer inside the object, from which the link can be reached
// given just the object's address.
int CQimbaLoadString::GetLinkOffset() { return (int)offsetof(CQimbaLoadString, m_pNextLoadString); }

void CQimbaLoadString::Register() {
  MV_ASSERT(NULL != m_pData);
  Language()->AddLoadStringItem(this);
}

CQimbaLoadString::CQimbaLoadString() : m_pNextLoadString(NULL), m_pData(new Data()) { Register(); }

CQimbaLoadString::CQimbaLoadString(const WCHAR* pTextResID) : m_pNextLoadString(NULL), m_pData(new Data()) {
  // Comes before the ID check, so that an instance with a rejected ID is registered as well and
  // the destructor has an entry to remove.
  Register();
  if (!MV_CHECK(NULL != pTextResID && 0 != pTextResID[0])) return;
  GetData()->m_strResID.SetString(pTextResID);
}

CQimbaLoadString::CQimbaLoadString(UINT nTextResID) : m_pNextLoadString(NULL), m_pData(new Data()) {
  Register();
  SetTextResID(nTextResID);
}

CQimbaLoadString::CQimbaLoadString(const CQimbaLoadString& rhs) : m_pNextLoadString(NULL), m_pData(new Data()) {
  Register();
  DoCopy(rhs);
}

CQimbaLoadString& CQimbaLoadString::operator=(const CQimbaLoadString& rhs) {
  DoCopy(rhs);
  return *this;
}

CQimbaLoadString::~CQimbaLoadString() {
  // Leaves the language object before m_pData is deleted, because MarkDirty on a listed item would
  // use m_pData.
  Language()->DelLoadStringItem(this);
  delete m_pData;
}

CQimbaLoadString::Data* CQimbaLoadString::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CQimbaLoadString::DoCopy(const CQimbaLoadString& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  // Copies the ID alone. The text is looked up anew, and the link pointer stays untouched because
  // it belongs to this object's own registration.
  GetData()->m_strResID.SetString(rhs.GetTextResID());
  GetData()->m_bDirty = TRUE;
}

void CQimbaLoadString::SetTextResID(const WCHAR* pTextResID) {
  if (!MV_CHECK(NULL != pTextResID)) return;
  Data* pData = GetData();
  // The comparison is case-sensitive, so the same ID in other letter case is stored and looked up
  // again.
  if (0 == wcscmp(pData->m_strResID.GetString(), pTextResID)) return;
  pData->m_strResID.SetString(pTextResID);
  pData->m_bDirty = TRUE;
}

void CQimbaLoadString::SetTextResID(UINT nTextResID) {
  WCHAR szTextResID[16];
  // The largest 32-bit value, 4294967295, takes 10 digits and a terminator, 11 of the 16 elements.
  swprintf(szTextResID, TEXT("%u"), nTextResID);
  SetTextResID(szTextResID);
}

const WCHAR* CQimbaLoadString::GetTextResID() const { return GetData()->m_strResID.GetString(); }

const WCHAR* CQimbaLoadString::GetString() {
  Data* pData = GetData();
  const WCHAR* pTextResID = pData->m_strResID.GetString();
  if (0 == pTextResID[0]) return TEXT("");
  if (pData->m_bDirty) {
    const WCHAR* pText = Language()->GetString(pTextResID);
    if (NULL == pText) {
      MvWriteLogW(MV_LOG_ERROR, TEXT("LoadString %s failed"), pTextResID);
      pData->m_strText.Clear();
    } else {
      pData->m_strText.SetString(pText);
    }
    // Cleared after a failed lookup as well, so a missing ID gives empty text and is logged once,
    // not at every call, until the ID changes or MarkDirty runs.
    pData->m_bDirty = FALSE;
  }
  return pData->m_strText.GetString();
}

void CQimbaLoadString::MarkDirty() { GetData()->m_bDirty = TRUE; }

BOOL CQimbaLoadString::IsDirty() const { return GetData()->m_bDirty; }
