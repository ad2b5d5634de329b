// A shared font of the font cache: a logical font and the native font made
// from it on first use. The cache updates it in place on a skin change.
#pragma once

#include <windows.h>

class CQimbaFont {
 public:
  // Starts with the system font's logical font.
  CQimbaFont();
  // Copies take the logical font only and make their own native font.
  CQimbaFont(const CQimbaFont& fontSrc);
  CQimbaFont& operator=(const CQimbaFont& fontSrc);
  virtual ~CQimbaFont();

  void GetLogFont(LOGFONTW* pLogFont) const;
  // A different logical font drops the native font; an equal one changes nothing.
  void SetLogFont(const LOGFONTW& logFont);
  // Created with CreateFontIndirectW on first use; owned by this object.
  HFONT GetHFont();

  // All numeric fields equal and the face names equal as strings.
  static BOOL IsSameLogFont(const LOGFONTW& logFont1, const LOGFONTW& logFont2);

 private:
  struct Data;
  Data* GetData() const;
  void DeleteHFont();

  Data* m_pData;
};
