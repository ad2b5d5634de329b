/*
 * Turns a font request into an ordered chain of faces, as fontconfig sorts them, and finds for a
 * character the first face that has a glyph for it. A chain is built once per distinct request and
 * kept, even when it is empty. Lookups walk the chain, open font files only when a face is really
 * asked, and remember what they found. None of this shared state is locked on the lookup path, so
 * callers must hold text_mutex(); the clean-up at exit takes it itself.
 */
#include "font_resolve.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace qhost {
namespace {

constexpr size_t kMaxCharEntries = 65536;

// bInit records that start-up was tried, so a failure is not repeated; bOk records that it worked.
// Chains are never removed, which lets font instances keep plain pointers to them.
struct chain_registry {
  bool bInit = false;
  bool bOk = false;
  std::map<std::string, std::unique_ptr<font_chain>> chains;
};

// Never deleted, so release_fontconfig can still use it at exit.
chain_registry& chains() {
  static chain_registry* s_pRegistry = new chain_registry;
  return *s_pRegistry;
}

// The pitch is tested before the family, so a fixed-pitch roman font (0x11) gives "monospace", not
// "serif".
const char* generic_family(uint8_t nPitchAndFamily) {
  const int nFamily = nPitchAndFamily & 0xF0;
  if ((nPitchAndFamily & 0x03) == 1 || nFamily == 0x30) return "monospace";  // FIXED_PITCH, FF_MODERN
  if (nFamily == 0x10) return "serif";                                         // FF_ROMAN
  return "sans-serif";
}

// Only ASCII letters are folded, so "Arial" and "ARIAL" share a chain. The newline keeps a name
// ending in digits apart from the weight: bold italic Arial with pitch and family 34 gives
// "arial", a newline, then "700i34".
std::string key_of(const font_request& r) {
  std::string k;
  for (char c : r.strFamily) k += (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
  k += '\n';
  k += std::to_string(r.nWeight);
  k += r.bItalic ? 'i' : 'r';
  k += std::to_string(r.nPitchAndFamily);
  return k;
}

// On failure the chain simply stays without faces, and each lookup in it finds nothing.
void build(font_chain& rChain, const font_request& r) {
  FcPattern* pat = FcPatternCreate();
  if (pat == nullptr) return;
  if (!r.strFamily.empty())
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(r.strFamily.c_str()));
  // The generic family after the name: what a missing face falls back to.
  FcPatternAddString(pat, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>(generic_family(r.nPitchAndFamily)));
  FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(r.nWeight));
  FcPatternAddInteger(pat, FC_SLANT, r.bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Fontconfig expects both substitutions to be applied before a pattern is sorted.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  // FcTrue trims the list: fonts that add no characters to those before them are left out.
  FcFontSet* set = FcFontSort(nullptr, pat, FcTrue, nullptr, &result);
  FcPatternDestroy(pat);
  if (set == nullptr) return;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* pFile = nullptr;
    // Skipped fonts take no slot, so a slot number counts kept faces and is not a position in the
    // set.
    if (FcPatternGetString(p, FC_FILE, 0, &pFile) != FcResultMatch) continue;
    chain_face f;
    f.strPath = reinterpret_cast<const char*>(pFile);
    FcPatternGetInteger(p, FC_INDEX, 0, &f.nIndex);
    FcChar8* pFamily = nullptr;
    if (FcPatternGetString(p, FC_FAMILY, 0, &pFamily) == FcResultMatch)
      f.strFamily = reinterpret_cast<const char*>(pFamily);
    int nWeight = FC_WEIGHT_REGULAR, nSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_WEIGHT, 0, &nWeight);
    FcPatternGetInteger(p, FC_SLANT, 0, &nSlant);
    // A request for 700 answered by a regular face is emboldened; a demibold face is left as it
    // is. Likewise an oblique face is not slanted again.
    f.bSynthBold = r.nWeight >= 600 && nWeight < FC_WEIGHT_DEMIBOLD;
    f.bSynthItalic = r.bItalic && nSlant == FC_SLANT_ROMAN;
    // The copy holds its own reference, which keeps the charset alive after the set is destroyed
    // below; release_fontconfig gives it back.
    FcCharSet* pCharset = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &pCharset) == FcResultMatch)
      f.pCharset = FcCharSetCopy(pCharset);
    rChain.faces.push_back(std::move(f));
  }
  FcFontSetDestroy(set);
}

// Fontconfig's state is handed back at exit: left alone, parts of its
// configuration are reported as leaks. Chains keep their faces; a character
// they have not met yet is looked up in the faces directly from then on.
void release_fontconfig() {
  std::lock_guard<std::mutex> guard(text_mutex());
  chain_registry& r = chains();
  for (auto& entry : r.chains)
    for (chain_face& f : entry.second->faces) {
      // Charsets are released before FcFini. Clearing the pointer makes lookup_uncached skip the
      // charset test.
      if (f.pCharset != nullptr) FcCharSetDestroy(static_cast<FcCharSet*>(f.pCharset));
      f.pCharset = nullptr;
    }
  if (r.bOk) FcFini();
  r.bOk = false;
}

// The charset is asked first because it rules a face out without opening its file. Glyph 0 is
// FreeType's missing glyph, so the search goes on; in the final {0, 0} the zero glyph means "not
// found" and the slot says nothing.
glyph_ref lookup_uncached(font_chain& rChain, uint32_t nChar) {
  for (size_t i = 0; i < rChain.faces.size(); ++i) {
    const chain_face& f = rChain.faces[i];
    if (f.pCharset != nullptr && !FcCharSetHasChar(static_cast<FcCharSet*>(f.pCharset), nChar))
      continue;
    face_entry* e = chain_entry(rChain, (uint16_t)i);
    if (e == nullptr) continue;
    const FT_UInt nGlyph = FT_Get_Char_Index(e->face, nChar);
    if (nGlyph != 0) return {(uint16_t)i, nGlyph};
  }
  return {0, 0};
}

}  // namespace

font_chain& resolve_font(const font_request& rRequest) {
  chain_registry& r = chains();
  if (!r.bInit) {
    r.bInit = true;
    r.bOk = FcInit() == FcTrue;
    if (r.bOk) std::atexit(release_fontconfig);
  }
  const std::string strKey = key_of(rRequest);
  auto it = r.chains.find(strKey);
  if (it != r.chains.end()) return *it->second;
  auto pChain = std::make_unique<font_chain>();
  if (r.bOk) build(*pChain, rRequest);
  // Taken before the move; the chain itself stays where it is, so the reference remains valid.
  font_chain& rChain = *pChain;
  r.chains.emplace(strKey, std::move(pChain));
  return rChain;
}

face_entry* chain_entry(font_chain& rChain, uint16_t nSlot) {
  if (nSlot >= rChain.faces.size()) return nullptr;
  chain_face& f = rChain.faces[nSlot];
  // Marked before opening, so a file that fails is remembered as null and not tried again.
  if (!f.bOpened) {
    f.bOpened = true;
    f.pEntry = open_face(f.strPath, f.nIndex);
    if (f.pEntry != nullptr) FT_Select_Charmap(f.pEntry->face, FT_ENCODING_UNICODE);
  }
  return f.pEntry;
}

// The first character below 128 fills the whole ASCII table. Others go through the map, which
// remembers misses too.
glyph_ref chain_lookup(font_chain& rChain, uint32_t nChar) {
  if (nChar < 128) {
    if (!rChain.bAsciiReady) {
      for (uint32_t c = 0; c < 128; ++c) rChain.ascii[c] = lookup_uncached(rChain, c);
      rChain.bAsciiReady = true;
    }
    return rChain.ascii[nChar];
  }
  auto it = rChain.chars.find(nChar);
  if (it != rChain.chars.end()) return it->second;
  const glyph_ref ref = lookup_uncached(rChain, nChar);
  // Bounded: text that runs through more characters than this starts over.
  if (rChain.chars.size() >= kMaxCharEntries) rChain.chars.clear();
  rChain.chars.emplace(nChar, ref);
  return ref;
}

}  // namespace qhost
