#include "text_shape.h"

#include <hb-ft.h>
#include <hb.h>

#include <unordered_map>

namespace qhost {
namespace {

struct shaper {
  hb_buffer_t* pBuffer = nullptr;
  std::unordered_map<uint32_t, hb_font_t*> fonts;  // by face id; faces live until exit
};

shaper& the_shaper() {
  static shaper* s_pShaper = new shaper;
  if (s_pShaper->pBuffer == nullptr) s_pShaper->pBuffer = hb_buffer_create();
  return *s_pShaper;
}

// HarfBuzz's own OpenType functions on the face's tables: positions scale
// linearly with the size and do not depend on the face's active FreeType size.
hb_font_t* font_of(shaper& s, face_entry& e) {
  auto it = s.fonts.find(e.id);
  if (it != s.fonts.end()) return it->second;
  hb_face_t* pFace = hb_ft_face_create_referenced(e.face);
  hb_font_t* pFont = hb_font_create(pFace);
  hb_face_destroy(pFace);
  s.fonts.emplace(e.id, pFont);
  return pFont;
}

// A face without outlines (a bitmap strike) has no tables to shape with: its
// characters map one to one, advanced by their rendered glyphs.
void map_plainly(font_instance& f, uint16_t nSlot, face_entry& e, const uint32_t* p, size_t n,
                 bool bRtl, std::vector<shaped_glyph>& rOut) {
  const size_t nFirst = rOut.size();
  for (size_t i = 0; i < n; ++i) {
    shaped_glyph g;
    g.nGlyph = FT_Get_Char_Index(e.face, p[i]);
    g.nCluster = (uint32_t)i;
    if (const glyph_bitmap* b = glyph_get(*f.pChain, {nSlot, g.nGlyph}, f.x26, f.y26, f.bMono))
      g.nAdvance26 = b->nAdvance * 64;
    rOut.push_back(g);
  }
  if (bRtl)
    for (size_t a = nFirst, b = rOut.size(); a + 1 < b; ++a, --b) std::swap(rOut[a], rOut[b - 1]);
}

}  // namespace

void shape_run(font_instance& rFont, uint16_t nSlot, const uint32_t* pChars, size_t nCount,
               bool bRightToLeft, uint32_t nScript, std::vector<shaped_glyph>& rOut) {
  face_entry* e = chain_entry(*rFont.pChain, nSlot);
  if (e == nullptr || nCount == 0) return;
  if (!e->scalable) {
    map_plainly(rFont, nSlot, *e, pChars, nCount, bRightToLeft, rOut);
    return;
  }
  shaper& s = the_shaper();
  hb_font_t* pFont = font_of(s, *e);
  hb_font_set_scale(pFont, rFont.x26, rFont.y26);
  hb_buffer_t* b = s.pBuffer;
  hb_buffer_clear_contents(b);
  hb_buffer_add_utf32(b, pChars, (int)nCount, 0, (int)nCount);
  hb_buffer_set_direction(b, bRightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (nScript != 0) hb_buffer_set_script(b, (hb_script_t)nScript);
  hb_buffer_guess_segment_properties(b);
  hb_shape(pFont, b, nullptr, 0);
  unsigned int nGlyphs = 0;
  const hb_glyph_info_t* pInfo = hb_buffer_get_glyph_infos(b, &nGlyphs);
  const hb_glyph_position_t* pPos = hb_buffer_get_glyph_positions(b, nullptr);
  // An emboldened face is wider by its stroke, as its rendered advances are.
  const int32_t nBold26 =
      rFont.pChain->faces[nSlot].bSynthBold
          ? 64 * (((rFont.y26 / 24 + 32) >> 6) < 1 ? 1 : ((rFont.y26 / 24 + 32) >> 6))
          : 0;
  for (unsigned int i = 0; i < nGlyphs; ++i) {
    shaped_glyph g;
    g.nGlyph = pInfo[i].codepoint;
    g.nCluster = pInfo[i].cluster;
    g.nAdvance26 = pPos[i].x_advance + (pPos[i].x_advance != 0 ? nBold26 : 0);
    g.nOffsetX26 = pPos[i].x_offset;
    g.nOffsetY26 = pPos[i].y_offset;
    rOut.push_back(g);
  }
}

uint32_t char_script(uint32_t nChar) {
  static hb_unicode_funcs_t* s_pFuncs = hb_unicode_funcs_get_default();
  const hb_script_t script = hb_unicode_script(s_pFuncs, nChar);
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
    return 0;
  return (uint32_t)script;
}

}  // namespace qhost
