/*
 * Puts argument checks in front of the operations of CQimbaLoadFont, which do the actual work; a
 * refused argument leaves the held font unchanged.
 */
#include "QimbaFontCtrl.h"

#include "inner/MVDebug.h"

CQimbaFontCtrl& CQimbaFontCtrl::operator=(const CQimbaFontCtrl& rhs) {
  // Self-assignment counts as a caller's mistake here and is reported by the check.
  if (!MV_CHECK(this != &rhs)) return *this;
  CQimbaLoadFont::operator=(rhs);
  return *this;
}

void CQimbaFontCtrl::SetFontFromRes(const WCHAR* pFontID) {
  if (!MV_CHECK(NULL != pFontID)) return;
  // An empty ID is refused just like a null one.
  if (!MV_CHECK(0 != pFontID[0])) return;
  CQimbaLoadFont::SetFontFromRes(pFontID);
}

void CQimbaFontCtrl::SetFontFromHFONT(HFONT hFont) {
  if (!MV_CHECK(NULL != hFont)) return;
  CQimbaLoadFont::SetFontFromHFONT(hFont);
}

void CQimbaFontCtrl::SetFont(const LOGFONTW* pLogFont) {
  if (!MV_CHECK(NULL != pLogFont)) return;
  CQimbaLoadFont::SetFont(*pLogFont);
}

void CQimbaFontCtrl::DoCopy(const CQimbaFontCtrl& rhs) {
  if (!MV_CHECK(this != &rhs)) return;
  CQimbaLoadFont::DoCopy(rhs);
}
