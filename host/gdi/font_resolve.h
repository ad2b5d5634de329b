// From a logical font's face name, weight, slant and pitch to the faces that
// draw it: fontconfig's sorted list, best match first, each later face used
// for the characters the earlier ones lack. Runs under text_mutex().
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "font_face.h"

namespace qhost {

struct font_request {
  std::string strFamily;  // UTF-8; empty: the generic family of the pitch and family
  int nWeight = 400;      // OpenType scale
  bool bItalic = false;
  uint8_t nPitchAndFamily = 0;
};

struct chain_face {
  std::string strPath;
  int nIndex = 0;
  std::string strFamily;
  void* pCharset = nullptr;  // the face's FcCharSet, null when fontconfig gave none
  bool bSynthBold = false;   // bold asked, face not bold: embolden
  bool bSynthItalic = false; // italic asked, face upright: shear
  bool bOpened = false;
  face_entry* pEntry = nullptr;
};

// Where a character comes from: a face of the chain and its glyph index.
struct glyph_ref {
  uint16_t nSlot = 0;
  uint32_t nGlyph = 0;
};

struct font_chain {
  std::vector<chain_face> faces;
  std::unordered_map<uint32_t, glyph_ref> chars;
  glyph_ref ascii[128];  // the characters below 128, looked up once
  bool bAsciiReady = false;
};

// The chain for a request, built once per distinct request and kept.
font_chain& resolve_font(const font_request& rRequest);

// The face of a slot, opened on first use; null when it cannot be opened.
face_entry* chain_entry(font_chain& rChain, uint16_t nSlot);

// The first face of the chain that maps the character; a character no face
// has is glyph 0 (the missing-glyph box) of the first face.
glyph_ref chain_lookup(font_chain& rChain, uint32_t nChar);

}  // namespace qhost
