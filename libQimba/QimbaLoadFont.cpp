/*
 * Supplies a font from the cache by ID or from a logical font kept in the handle, with the system
 * font as the answer when neither is available. GetFont and GetLogFont both go through
 * GetFontInUse, which fetches an ID on demand. Native font handles, logical fonts and copies of
 * own fonts all end in SetFont, which runs Clean before storing the description. Clean gives a
 * cached font back and leaves the handle on its own system font.
 */
#include "QimbaLoadFont.h"

#include "QimbaFont.h"
#include "QimbaLoadKind.h"
#include "QimbaResource.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVSystemFont.h"
#include "inner/QuickString.h"

// m_pFont is either the address of m_ownFont, a font borrowed from the cache, or NULL for an ID
// not fetched yet. Only the borrowed one may go to QimbaReleaseFont, and m_nKind tells them apart.
struct CQimbaLoadFont::Data {
  int m_nKind = QIMBA_LOAD_KIND_OWN;
  CQimbaFont* m_pFont = NULL;
  CQimbaFont m_ownFont;
  CQuickString<32> m_strResID;
};

namespace {
void ResetToSystemFont(CQimbaFont& font) {
  LOGFONTW logFont;
  MvGetSystemLogFont(&logFont);
  font.SetLogFont(logFont);
}
}  // namespace

CQimbaLoadFont::CQimbaLoadFont() : m_pData(new Data()) { GetData()->m_pFont = &GetData()->m_ownFont; }

CQimbaLoadFont::CQimbaLoadFont(const WCHAR* pFontID) : m_pData(new Data()) {
  // Gives the handle a valid font before the check below can return early on a null or empty ID.
  GetData()->m_pFont = &GetData()->m_ownFont;
  if (!MV_CHECK(NULL != pFontID && 0 != pFontID[0])) return;
  SetFontFromRes(pFontID);
}

CQimbaLoadFont::CQimbaLoadFont(HFONT hFont) : m_pData(new Data()) {
  GetData()->m_pFont = &GetData()->m_ownFont;
  if (!MV_CHECK(NULL != hFont)) return;
  TakeHFont(hFont, TEXT("GetObject in CQimbaLoadFont(HFONT hFont) failed, GetLastError is %d"));
}

CQimbaLoadFont::CQimbaLoadFont(const LOGFONTW& logFont) : m_pData(new Data()) { SetFont(logFont); }

CQimbaLoadFont::CQimbaLoadFont(const CQimbaLoadFont& rhs) : m_pData(new Data()) {
  GetData()->m_pFont = &GetData()->m_ownFont;
  DoCopy(rhs);
}

CQimbaLoadFont& CQimbaLoadFont::operator=(const CQimbaLoadFont& rhs) {
  if (!MV_CHECK(this != &rhs)) return *this;
  Clean();
  DoCopy(rhs);
  return *this;
}

CQimbaLoadFont::~CQimbaLoadFont() {
  Clean();
  delete m_pData;
}

CQimbaLoadFont::Data* CQimbaLoadFont::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CQimbaLoadFont::SetFontFromRes(const WCHAR* pFontID) {
  if (!MV_CHECK(NULL != pFontID && 0 != pFontID[0])) return;
  Data* pData = GetData();
  // Clean does not erase m_strResID, so the kind must confirm that the stored ID is the one in
  // use.
  if (QIMBA_LOAD_KIND_RES == pData->m_nKind && 0 == _wcsicmp(pData->m_strResID.GetString(), pFontID)) return;
  Clean();
  pData->m_strResID.SetString(pFontID);
  pData->m_nKind = QIMBA_LOAD_KIND_RES;
  // NULL tells GetFontInUse to fetch. Left at m_ownFont, where Clean put it, the pointer would
  // make the ID resolve to the system font without asking the cache.
  pData->m_pFont = NULL;
}

void CQimbaLoadFont::SetFontFromHFONT(HFONT hFont) {
  if (!MV_CHECK(NULL != hFont)) return;
  TakeHFont(hFont, TEXT("GetObject in CQimbaLoadFont::SetFontFromHFONT failed, GetLastError is %d"));
}

void CQimbaLoadFont::TakeHFont(HFONT hFont, const WCHAR* pFailMessage) {
  LOGFONTW logFont;
  // GetObjectW returns the number of bytes it stored, 92 for a full LOGFONTW, so 0 or a shorter
  // result counts as failure. Only the description is taken; hFont is not kept and remains the
  // caller's to delete.
  if ((int)sizeof(LOGFONTW) != GetObjectW(hFont, sizeof(LOGFONTW), &logFont)) {
    // The error code is read at once, before another call can change it. pFailMessage must hold
    // one integer format for it.
    MvWriteLogW(MV_LOG_ERROR, pFailMessage, (int)GetLastError());
    MvGetSystemLogFont(&logFont);
  }
  SetFont(logFont);
}

void CQimbaLoadFont::SetFont(const LOGFONTW& logFont) {
  // Clean resets m_ownFont to the system font, so the new description has to be set after it.
  Clean();
  GetData()->m_ownFont.SetLogFont(logFont);
}

CQimbaFont* CQimbaLoadFont::GetFontInUse() {
  Data* pData = GetData();
  switch (pData->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      if (NULL == pData->m_pFont) {
        pData->m_pFont = QimbaGetFont(pData->m_strResID.GetString());
        if (NULL == pData->m_pFont)
          MvWriteLogW(MV_LOG_ERROR, TEXT("load font id %s failed use default font"), pData->m_strResID.GetString());
      }
      if (NULL != pData->m_pFont) return pData->m_pFont;
      // Still by ID, so the next use tries the cache again.
      ResetToSystemFont(pData->m_ownFont);
      // m_pFont stays NULL here, which keeps the lookup open and keeps Clean from passing the
      // handle's own font to the cache.
      return &pData->m_ownFont;
    case QIMBA_LOAD_KIND_OWN:
      if (!MV_CHECK(NULL != pData->m_pFont)) return &pData->m_ownFont;
      return pData->m_pFont;
    default:
      MV_CHECK(FALSE);
      return &pData->m_ownFont;
  }
}

// Do not hold on to the result across a change of this handle: Clean gives a cached font back and
// resets the own one.
HFONT CQimbaLoadFont::GetFont() { return GetFontInUse()->GetHFont(); }

void CQimbaLoadFont::GetLogFont(LOGFONTW* pLogFont) {
  if (!MV_CHECK(NULL != pLogFont)) return;
  GetFontInUse()->GetLogFont(pLogFont);
}

void CQimbaLoadFont::Clean() {
  Data* pData = GetData();
  // The release needs the old pointer, so it comes before m_pFont is set to m_ownFont. Setting the
  // kind last leaves the handle ready for a further Clean, which then releases nothing.
  if (QIMBA_LOAD_KIND_RES == pData->m_nKind) QimbaReleaseFont(pData->m_pFont);
  ResetToSystemFont(pData->m_ownFont);
  pData->m_pFont = &pData->m_ownFont;
  pData->m_nKind = QIMBA_LOAD_KIND_OWN;
}

void CQimbaLoadFont::DoCopy(const CQimbaLoadFont& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  const Data* pSrc = rhs.GetData();
  switch (pSrc->m_nKind) {
    case QIMBA_LOAD_KIND_RES:
      SetFontFromRes(pSrc->m_strResID.GetString());
      break;
    case QIMBA_LOAD_KIND_OWN: {
      LOGFONTW logFont;
      // Goes through a LOGFONTW so that the two handles share no font object, and a later change
      // to one leaves the other as it is.
      pSrc->m_ownFont.GetLogFont(&logFont);
      SetFont(logFont);
      break;
    }
    default:
      MV_CHECK(FALSE);
      break;
  }
}

int CQimbaLoadFont::GetKind() const { return GetData()->m_nKind; }

const WCHAR* CQimbaLoadFont::GetResID() const { return GetData()->m_strResID.GetString(); }
