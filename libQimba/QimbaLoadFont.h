// A font held by a layer or style: either a font ID, resolved through the font
// cache at the first GetFont and given back when the handle changes or goes, or
// a logical font of its own. A missing font is the system font.
#pragma once

#include <windows.h>

class CQimbaFont;

class CQimbaLoadFont {
 public:
  // The system font.
  CQimbaLoadFont();
  explicit CQimbaLoadFont(const WCHAR* pFontID);
  // Takes the logical font of hFont.
  explicit CQimbaLoadFont(HFONT hFont);
  explicit CQimbaLoadFont(const LOGFONTW& logFont);
  CQimbaLoadFont(const CQimbaLoadFont& rhs);
  CQimbaLoadFont& operator=(const CQimbaLoadFont& rhs);
  ~CQimbaLoadFont();

  // The same ID in any letter case keeps what is loaded.
  void SetFontFromRes(const WCHAR* pFontID);
  void SetFontFromHFONT(HFONT hFont);
  void SetFont(const LOGFONTW& logFont);
  // The native font in use; by ID the font is fetched on first use, the
  // system font (logged) while it is missing. Owned by the font object.
  HFONT GetFont();
  // The logical font in use, fetched like GetFont.
  void GetLogFont(LOGFONTW* pLogFont);
  void Clean();
  void DoCopy(const CQimbaLoadFont& rhs);

  int GetKind() const;
  const WCHAR* GetResID() const;

 private:
  struct Data;
  Data* GetData() const;
  CQimbaFont* GetFontInUse();
  void TakeHFont(HFONT hFont, const WCHAR* pFailMessage);

  Data* m_pData;
};
