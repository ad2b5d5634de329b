// Font objects behind HFONT: the logical font as given, and what it becomes
// on first use: the chain of faces, the size and the cell metrics.
#pragma once

#include <windows.h>

#include <memory>

#include "font_resolve.h"
#include "glyph_cache.h"
#include "objects.h"

namespace qhost {

struct font_metrics {
  int32_t nAscent = 0;
  int32_t nDescent = 0;
  int32_t nHeight = 0;           // the cell: ascent + descent
  int32_t nInternalLeading = 0;  // cell minus em
  int32_t nExternalLeading = 0;
  int32_t nAveCharWidth = 0;
  int32_t nMaxCharWidth = 0;
  int32_t nUnderlineOffset = 0;  // top of the underline, below the baseline
  int32_t nUnderlineThickness = 1;
  int32_t nStrikeOffset = 0;     // top of the strike-out line, above the baseline
  int32_t nStrikeThickness = 1;
};

struct font_instance {
  font_chain* pChain = nullptr;
  int32_t x26 = 0;  // pixel size, 26.6
  int32_t y26 = 0;
  bool bMono = false;
  font_metrics metrics;
  glyph_memo ascii[128];  // the glyphs of the characters below 128
};

struct font_object : gdi_object {
  font_object() : gdi_object(object_kind::font) {}
  LOGFONTW log = {};
  std::unique_ptr<font_instance> pInstance;  // made on first use
};

// The instance of a font, made on first use. Call under text_mutex().
font_instance* font_instance_of(font_object* pFont);

// The font a device context draws with: its selected font, or the system
// font when it holds none.
font_object* dc_font(const dc_object* pDc);

}  // namespace qhost
