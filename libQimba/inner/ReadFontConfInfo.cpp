/*
 * Fills a logical font from a key=value document, laid over the values of the system font. Clean
 * writes those base values; LoadFontConfFile then goes through kFontFields and overwrites the
 * fields whose keys are present, with the face name handled apart because it is text. m_bLoaded is
 * set last, and GetLogFont copies nothing out before that.
 */
#include "inner/ReadFontConfInfo.h"

#include <stddef.h>

#include "inner/MVConfDoc.h"
#include "inner/MVDebug.h"
#include "inner/MVLog.h"
#include "inner/MVSystemFont.h"

namespace {

// Each numeric key and the field it sets; 8-bit fields take the number's low byte.
struct FontField {
  const WCHAR* pKey;
  size_t nOffset;
  BOOL bByte;
};

// Offset and flag must match the member: with FALSE the loader writes a whole LONG at the offset,
// which on an 8-bit member would run over its neighbours.
const FontField kFontFields[] = {
    {TEXT("height"), offsetof(LOGFONTW, lfHeight), FALSE},
    {TEXT("width"), offsetof(LOGFONTW, lfWidth), FALSE},
    {TEXT("escapement"), offsetof(LOGFONTW, lfEscapement), FALSE},
    {TEXT("orientation"), offsetof(LOGFONTW, lfOrientation), FALSE},
    {TEXT("weight"), offsetof(LOGFONTW, lfWeight), FALSE},
    {TEXT("italic"), offsetof(LOGFONTW, lfItalic), TRUE},
    {TEXT("underline"), offsetof(LOGFONTW, lfUnderline), TRUE},
    {TEXT("strikeout"), offsetof(LOGFONTW, lfStrikeOut), TRUE},
    {TEXT("charset"), offsetof(LOGFONTW, lfCharSet), TRUE},
    {TEXT("outprecision"), offsetof(LOGFONTW, lfOutPrecision), TRUE},
    {TEXT("clipprecision"), offsetof(LOGFONTW, lfClipPrecision), TRUE},
    {TEXT("quality"), offsetof(LOGFONTW, lfQuality), TRUE},
    {TEXT("pitchandfamily"), offsetof(LOGFONTW, lfPitchAndFamily), TRUE},
};

}  // namespace

struct CReadFontConfInfo::Data {
  LOGFONTW m_logFont;
  BOOL m_bLoaded = FALSE;
};

// Clean gives the font its base values, so the record holds the system font even before a load.
CReadFontConfInfo::CReadFontConfInfo() : m_pData(new Data()) { Clean(); }

CReadFontConfInfo::~CReadFontConfInfo() { delete m_pData; }

CReadFontConfInfo::Data* CReadFontConfInfo::GetData() const {
  MV_ASSERT(NULL != m_pData);
  return m_pData;
}

void CReadFontConfInfo::Clean() {
  MvGetSystemLogFont(&GetData()->m_logFont);
  GetData()->m_bLoaded = FALSE;
}

BOOL CReadFontConfInfo::LoadFontConfFile(const WCHAR* pFontConfFile) {
  if (!MV_CHECK(NULL != pFontConfFile)) return FALSE;
  Clean();
  CMvConfDoc confDoc;
  if (!confDoc.LoadFile(pFontConfFile, FALSE)) {
    MvWriteLogW(MV_LOG_ERROR, TEXT("can not load file %s"), pFontConfFile);
    return FALSE;
  }
  LOGFONTW& logFont = GetData()->m_logFont;
  BYTE* pFields = (BYTE*)&logFont;
  for (const FontField& field : kFontFields) {
    const WCHAR* pValue = confDoc.GetValue(field.pKey);
    if (NULL == pValue) continue;
    // A height of -12 is stored as -12, and a charset of 300 as 44 (300 & 0xFF). Text without a
    // leading number gives 0, not the system font's value.
    long nValue = _wtol(pValue);
    if (field.bByte)
      pFields[field.nOffset] = (BYTE)(nValue & 0xFF);
    else
      *(LONG*)(pFields + field.nOffset) = (LONG)nValue;
  }
  const WCHAR* pFaceName = confDoc.GetValue(TEXT("facename"));
  if (NULL != pFaceName) {
    wcsncpy(logFont.lfFaceName, pFaceName, LF_FACESIZE - 1);
    // wcsncpy writes no terminator when the name has 31 or more characters; longer names are cut
    // to 31.
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  }
  GetData()->m_bLoaded = TRUE;
  return TRUE;
}

BOOL CReadFontConfInfo::GetLogFont(LOGFONTW* pLogFont) const {
  if (!MV_CHECK(NULL != pLogFont)) return FALSE;
  if (!GetData()->m_bLoaded) return FALSE;
  *pLogFont = GetData()->m_logFont;
  return TRUE;
}
