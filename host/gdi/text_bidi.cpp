#include "text_bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace qhost {
namespace {

// The first right-to-left letters (Hebrew) start at U+0590; below it, and in
// the ranges with no right-to-left character, a left-to-right paragraph needs
// no reordering.
bool may_be_right_to_left(uint32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x200E && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

void paragraph_levels(const uint32_t* pChars, size_t nCount, bool bRightToLeft,
                      std::vector<uint8_t>& rLevels) {
  rLevels.assign(nCount, bRightToLeft ? 1 : 0);
  if (nCount == 0) return;
  if (!bRightToLeft && std::none_of(pChars, pChars + nCount, may_be_right_to_left)) return;
  std::vector<FriBidiCharType> types(nCount);
  std::vector<FriBidiBracketType> brackets(nCount);
  std::vector<FriBidiLevel> levels(nCount);
  const FriBidiChar* p = reinterpret_cast<const FriBidiChar*>(pChars);
  fribidi_get_bidi_types(p, (FriBidiStrIndex)nCount, types.data());
  fribidi_get_bracket_types(p, (FriBidiStrIndex)nCount, types.data(), brackets.data());
  FriBidiParType base = bRightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), (FriBidiStrIndex)nCount,
                                          &base, levels.data()) == 0)
    return;  // out of memory: the base direction throughout
  for (size_t i = 0; i < nCount; ++i) rLevels[i] = (uint8_t)levels[i];
}

bool is_bidi_whitespace(uint32_t nChar) {
  const FriBidiCharType t = fribidi_get_bidi_type(nChar);
  return t == FRIBIDI_TYPE_WS || t == FRIBIDI_TYPE_BS || t == FRIBIDI_TYPE_SS ||
         FRIBIDI_IS_EXPLICIT_OR_BN(t) || FRIBIDI_IS_ISOLATE(t);
}

void visual_run_order(const std::vector<uint8_t>& rLevels, std::vector<size_t>& rOrder) {
  const size_t n = rLevels.size();
  rOrder.resize(n);
  for (size_t i = 0; i < n; ++i) rOrder[i] = i;
  if (n < 2) return;
  uint8_t nHighest = 0, nLowestOdd = 255;
  for (uint8_t l : rLevels) {
    nHighest = std::max(nHighest, l);
    if (l & 1) nLowestOdd = std::min(nLowestOdd, l);
  }
  // From the highest level down to the lowest odd one, each maximal sequence
  // at that level or above is reversed.
  for (int nLevel = nHighest; nLevel >= (int)nLowestOdd && nLevel > 0; --nLevel) {
    size_t i = 0;
    while (i < n) {
      if (rLevels[rOrder[i]] < nLevel) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < n && rLevels[rOrder[j]] >= nLevel) ++j;
      std::reverse(rOrder.begin() + (ptrdiff_t)i, rOrder.begin() + (ptrdiff_t)j);
      i = j;
    }
  }
}

}  // namespace qhost
