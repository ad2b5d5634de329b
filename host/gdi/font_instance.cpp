// The step from a logical font to its faces, size and cell metrics, taken
// the first time text is drawn or measured with it.
#include <cmath>
#include <mutex>

#include "font.h"

#include FT_TRUETYPE_TABLES_H

#include "glyph_cache.h"
#include "qhost/hostctl.h"
#include "qhost/textctl.h"

namespace qhost {
namespace {

// Heights beyond this are clamped: no screen of this host is taller, and it
// keeps the 26.6 arithmetic far from overflowing.
constexpr LONG kMaxPixels = 2048;
constexpr LONG kDefaultEm = 16;

LONG clamp_pixels(LONG n) {
  return n > kMaxPixels ? kMaxPixels : n;
}

LONG magnitude(LONG n) {
  // -LONG_MIN does not exist; anything that large is clamped anyway.
  return n < 0 ? (n < -kMaxPixels ? kMaxPixels : -n) : n;
}

int32_t round_to_int(double v) {
  return (int32_t)std::lround(v);
}

void compute_metrics(font_instance& r, const LOGFONTW& lf) {
  face_entry* e = chain_entry(*r.pChain, 0);
  FT_Face face = e != nullptr ? e->face : nullptr;
  const LONG nHeight = lf.lfHeight;
  const LONG nPixels = nHeight == 0 ? kDefaultEm : clamp_pixels(magnitude(nHeight));
  font_metrics& m = r.metrics;
  if (face == nullptr || !e->scalable) {
    // No face at all, or a bitmap face: its strike's metrics, or plain guesses.
    r.y26 = r.x26 = nPixels * 64;
    if (face != nullptr && activate_size(*e, r.x26, r.y26)) {
      m.nAscent = (int32_t)(face->size->metrics.ascender >> 6);
      m.nDescent = (int32_t)((-face->size->metrics.descender) >> 6);
    } else {
      m.nAscent = (int32_t)(nPixels * 4 / 5);
      m.nDescent = (int32_t)nPixels - m.nAscent;
    }
    m.nHeight = m.nAscent + m.nDescent;
    m.nAveCharWidth = (int32_t)nPixels / 2;
    m.nMaxCharWidth = (int32_t)nPixels;
    m.nUnderlineOffset = m.nDescent > 1 ? 1 : 0;
    m.nStrikeOffset = m.nAscent / 3;
    return;
  }
  const double nUpem = face->units_per_EM > 0 ? face->units_per_EM : 2048;
  double nA = face->ascender, nD = -face->descender;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
    nA = os2->usWinAscent;
    nD = os2->usWinDescent;
  }
  if (nA + nD <= 0) {
    nA = nUpem * 0.8;
    nD = nUpem * 0.2;
  }
  double nEm;  // pixels
  if (nHeight > 0) {
    // The cell is asked for: the em follows from the face's proportions.
    nEm = nPixels * nUpem / (nA + nD);
    m.nHeight = (int32_t)nPixels;
    m.nAscent = round_to_int(nPixels * nA / (nA + nD));
    m.nDescent = m.nHeight - m.nAscent;
  } else {
    nEm = (double)nPixels;
    m.nAscent = (int32_t)std::ceil(nA * nEm / nUpem - 1e-6);
    m.nDescent = (int32_t)std::ceil(nD * nEm / nUpem - 1e-6);
    m.nHeight = m.nAscent + m.nDescent;
  }
  r.y26 = round_to_int(nEm * 64);
  if (r.y26 < 64) r.y26 = 64;
  const double nScaleY = r.y26 / 64.0 / nUpem;
  r.x26 = r.y26;
  if (lf.lfWidth > 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
    r.x26 = round_to_int(clamp_pixels(lf.lfWidth) * 64.0 * nUpem / os2->xAvgCharWidth);
    if (r.x26 < 64) r.x26 = 64;
    if (r.x26 > kMaxPixels * 64 * 4) r.x26 = kMaxPixels * 64 * 4;
  }
  const double nScaleX = r.x26 / 64.0 / nUpem;
  m.nInternalLeading = m.nHeight - round_to_int(nEm);
  if (m.nInternalLeading < 0) m.nInternalLeading = 0;
  const double nGap = face->height - (face->ascender - face->descender);
  m.nExternalLeading = nGap > 0 ? round_to_int(nGap * nScaleY) : 0;
  m.nAveCharWidth = os2 != nullptr && os2->xAvgCharWidth > 0
                        ? round_to_int(os2->xAvgCharWidth * nScaleX)
                        : round_to_int(nEm / 2);
  m.nMaxCharWidth = round_to_int((face->bbox.xMax - face->bbox.xMin) * nScaleX);
  // FreeType gives the centre of the underline stem; the drawing wants its top.
  m.nUnderlineThickness = round_to_int(face->underline_thickness * nScaleY);
  if (m.nUnderlineThickness < 1) m.nUnderlineThickness = 1;
  m.nUnderlineOffset =
      round_to_int(-face->underline_position * nScaleY) - m.nUnderlineThickness / 2;
  if (m.nUnderlineOffset + m.nUnderlineThickness > m.nDescent)
    m.nUnderlineOffset = m.nDescent - m.nUnderlineThickness;
  if (m.nUnderlineOffset < 0) m.nUnderlineOffset = 0;
  if (os2 != nullptr && os2->yStrikeoutSize > 0) {
    m.nStrikeThickness = round_to_int(os2->yStrikeoutSize * nScaleY);
    m.nStrikeOffset = round_to_int(os2->yStrikeoutPosition * nScaleY);
  } else {
    m.nStrikeThickness = m.nUnderlineThickness;
    m.nStrikeOffset = round_to_int(nEm * 0.3);
  }
  if (m.nStrikeThickness < 1) m.nStrikeThickness = 1;
}

}  // namespace

font_instance* font_instance_of(font_object* p) {
  if (p->pInstance) return p->pInstance.get();
  const LOGFONTW& lf = p->log;
  font_request req;
  size_t nLen = 0;
  while (nLen < LF_FACESIZE && lf.lfFaceName[nLen] != 0) ++nLen;
  req.strFamily = utf16_to_utf8(lf.lfFaceName, nLen);
  req.nWeight = lf.lfWeight <= 0 ? FW_NORMAL : (lf.lfWeight > 1000 ? 1000 : (int)lf.lfWeight);
  req.bItalic = lf.lfItalic != 0;
  req.nPitchAndFamily = lf.lfPitchAndFamily;
  auto pInstance = std::make_unique<font_instance>();
  pInstance->pChain = &resolve_font(req);
  pInstance->bMono = lf.lfQuality == NONANTIALIASED_QUALITY;
  compute_metrics(*pInstance, lf);
  p->pInstance = std::move(pInstance);
  return p->pInstance.get();
}

namespace {

// A field (family, file) of the face that draws nChar in the font; empty when
// the handle is not a font or no face has the character.
std::string face_field(HFONT hFont, uint32_t nChar, std::string chain_face::*pField) {
  std::lock_guard<std::mutex> guard(text_mutex());
  font_object* pFont = gdi_find_as<font_object>(hFont, object_kind::font);
  if (pFont == nullptr) return std::string();
  font_instance* p = font_instance_of(pFont);
  const glyph_ref ref = chain_lookup(*p->pChain, nChar);
  if (ref.nGlyph == 0) return std::string();
  return p->pChain->faces[ref.nSlot].*pField;
}

}  // namespace

std::string font_face_family(HFONT hFont, uint32_t nChar) {
  return face_field(hFont, nChar, &chain_face::strFamily);
}

std::string font_face_file(HFONT hFont, uint32_t nChar) {
  return face_field(hFont, nChar, &chain_face::strPath);
}

}  // namespace qhost
