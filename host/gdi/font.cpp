// CreateFontIndirectW, the stock fonts and GetObjectW of a font: the font
// objects alone, which need no face. What a font becomes when text is drawn
// or measured is font_instance.cpp's, so that a program that never draws text
// links neither FreeType nor fontconfig.
#include "font.h"

#include <cstring>
#include <mutex>

namespace qhost {
namespace {

LOGFONTW stock_log(LONG nHeight) {
  LOGFONTW lf = {};
  lf.lfHeight = nHeight;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  static const char kFace[] = "DejaVu Sans";
  for (size_t i = 0; i < sizeof(kFace); ++i) lf.lfFaceName[i] = (WCHAR)kFace[i];
  return lf;
}

}  // namespace

font_object* dc_font(const dc_object* pDc) {
  if (font_object* p = gdi_find_as<font_object>(pDc->hFont, object_kind::font)) return p;
  return gdi_find_as<font_object>(GetStockObject(SYSTEM_FONT), object_kind::font);
}

int gdi_font_get_object(gdi_object* pFont, int cbBuffer, LPVOID lpvObject) {
  if (lpvObject == NULL) return (int)sizeof(LOGFONTW);
  if (cbBuffer < (int)sizeof(LOGFONTW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpvObject, &static_cast<font_object*>(pFont)->log, sizeof(LOGFONTW));
  return (int)sizeof(LOGFONTW);
}

HGDIOBJ gdi_stock_font(int fnObject) {
  static HGDIOBJ s_hSystem = NULL, s_hGui = NULL;
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    for (HGDIOBJ* ph : {&s_hSystem, &s_hGui}) {
      font_object* p = new font_object;
      p->stock = true;
      p->log = stock_log(ph == &s_hSystem ? -16 : -14);
      *ph = gdi_add(p);
    }
  });
  if (fnObject == SYSTEM_FONT) return s_hSystem;
  if (fnObject == DEFAULT_GUI_FONT) return s_hGui;
  return NULL;
}

}  // namespace qhost

using namespace qhost;

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
  if (lplf == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  font_object* p = new font_object;
  p->log = *lplf;
  // The face name is a fixed buffer: one without terminator keeps 31 units.
  size_t nLen = 0;
  while (nLen < LF_FACESIZE && p->log.lfFaceName[nLen] != 0) ++nLen;
  if (nLen == LF_FACESIZE) p->log.lfFaceName[LF_FACESIZE - 1] = 0;
  HGDIOBJ h = gdi_add(p);
  if (h == NULL) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return (HFONT)h;
}
