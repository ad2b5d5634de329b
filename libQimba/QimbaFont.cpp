/*
 * Keeps a logical font together with a native font that is made from it on demand. Changes of the
 * description go through SetLogFont, which drops the native font, and the next GetHFont builds a
 * new one, so the two never disagree.
 */
#include "QimbaFont.h"

#include "inner/MVDebug.h"
#include "inner/MVSystemFont.h"

struct CQimbaFont::Data {
  LOGFONTW m_logFont;
  // NULL means not made yet, or dropped since the last change.
  HFONT m_hFont = NULL;
};

CQimbaFont::CQimbaFont() : m_pData(new Data()) { MvGetSystemLogFont(&GetData()->m_logFont); }

CQimbaFont::CQimbaFont(const CQimbaFont& fontSrc) : m_pData(new Data()) {
  GetData()->m_logFont = fontSrc.GetData()->m_logFont;
}

CQimbaFont& CQimbaFont::operator=(const CQimbaFont& fontSrc) {
  // Going through SetLogFont keeps this object's native font when both descriptions are equal.
  if (this != &fontSrc) SetLogFont(fontSrc.GetData()->m_logFont);
  return *this;
}

CQimbaFont::~CQimbaFont() {
  DeleteHFont();
  delete m_pData;
}

CQimbaFont::Data* CQimbaFont::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

// Handles that GetHFont returned earlier are dead after this, so callers should fetch the handle
// anew and not store it.
void CQimbaFont::DeleteHFont() {
  Data* pData = GetData();
  if (NULL != pData->m_hFont) DeleteObject(pData->m_hFont);
  pData->m_hFont = NULL;
}

void CQimbaFont::GetLogFont(LOGFONTW* pLogFont) const {
  if (!MV_CHECK(NULL != pLogFont)) return;
  *pLogFont = GetData()->m_logFont;
}

void CQimbaFont::SetLogFont(const LOGFONTW& logFont) {
  if (IsSameLogFont(GetData()->m_logFont, logFont)) return;
  GetData()->m_logFont = logFont;
  DeleteHFont();
}

HFONT CQimbaFont::GetHFont() {
  Data* pData = GetData();
  // If creation fails the field stays NULL, and the next call tries again.
  if (NULL == pData->m_hFont) pData->m_hFont = CreateFontIndirectW(&pData->m_logFont);
  return pData->m_hFont;
}

BOOL CQimbaFont::IsSameLogFont(const LOGFONTW& logFont1, const LOGFONTW& logFont2) {
  // Compared field by field, because bytes after a face name's terminator may differ between equal
  // fonts.
  return logFont1.lfHeight == logFont2.lfHeight && logFont1.lfWidth == logFont2.lfWidth &&
         logFont1.lfEscapement == logFont2.lfEscapement && logFont1.lfOrientation == logFont2.lfOrientation &&
         logFont1.lfWeight == logFont2.lfWeight && logFont1.lfItalic == logFont2.lfItalic &&
         logFont1.lfUnderline == logFont2.lfUnderline && logFont1.lfStrikeOut == logFont2.lfStrikeOut &&
         logFont1.lfCharSet == logFont2.lfCharSet && logFont1.lfOutPrecision == logFont2.lfOutPrecision &&
         logFont1.lfClipPrecision == logFont2.lfClipPrecision && logFont1.lfQuality == logFont2.lfQuality &&
         logFont1.lfPitchAndFamily == logFont2.lfPitchAndFamily &&
         // Face names may fill all 32 units without a terminator.
         0 == wcsncmp(logFont1.lfFaceName, logFont2.lfFaceName, LF_FACESIZE);
}
