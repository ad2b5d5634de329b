// The font holder of a style: a font handle whose operations check their
// arguments first.
#pragma once

#include "QimbaLoadFont.h"

class CQimbaFontCtrl : public CQimbaLoadFont {
 public:
  CQimbaFontCtrl() {}
  CQimbaFontCtrl(const CQimbaFontCtrl& rhs) : CQimbaLoadFont(rhs) {}
  CQimbaFontCtrl& operator=(const CQimbaFontCtrl& rhs);

  void SetFontFromRes(const WCHAR* pFontID);
  void SetFontFromHFONT(HFONT hFont);
  void SetFont(const LOGFONTW* pLogFont);
  void SetFont(const LOGFONTW& logFont) { CQimbaLoadFont::SetFont(logFont); }
  HFONT GetFont() { return CQimbaLoadFont::GetFont(); }
  void Clean() { CQimbaLoadFont::Clean(); }
  void DoCopy(const CQimbaFontCtrl& rhs);
};
