#include "text_breaks.h"

#include <linebreak.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <mutex>

namespace qhost {
namespace {

bool is_thai(uint32_t c) {
  return c >= 0x0E01 && c <= 0x0E5B;
}

// Thai is written without spaces between words: the line-breaking rules
// leave its runs whole, and libthai's dictionary gives the word boundaries.
void add_thai_word_breaks(const uint32_t* pChars, size_t nCount, std::vector<uint8_t>& rAllowed) {
  static ThBrk* s_pBreaker = th_brk_new(nullptr);
  if (s_pBreaker == nullptr) return;
  std::vector<thwchar_t> run;
  std::vector<int> positions;
  size_t i = 0;
  while (i < nCount) {
    if (!is_thai(pChars[i])) {
      ++i;
      continue;
    }
    size_t e = i;
    while (e < nCount && is_thai(pChars[e])) ++e;
    run.assign(pChars + i, pChars + e);
    run.push_back(0);
    positions.resize(e - i);
    const int n = th_brk_wc_find_breaks(s_pBreaker, run.data(), positions.data(), positions.size());
    for (int k = 0; k < n; ++k)
      if (positions[k] > 0 && (size_t)positions[k] < e - i) rAllowed[i + positions[k] - 1] = 1;
    i = e;
  }
}

}  // namespace

void line_break_opportunities(const uint32_t* pChars, size_t nCount,
                              std::vector<uint8_t>& rAllowed) {
  static std::once_flag s_once;
  std::call_once(s_once, init_linebreak);
  // libunibreak takes U+FFFF for the end of its input (and fails an assertion
  // on one inside it): a replacement character of the same line-break class
  // stands in.
  std::vector<utf32_t> chars(pChars, pChars + nCount);
  for (utf32_t& c : chars)
    if (c == 0xFFFF) c = 0xFFFD;
  std::vector<char> breaks(nCount);
  set_linebreaks_utf32(chars.data(), nCount, nullptr, breaks.data());
  rAllowed.resize(nCount);
  for (size_t i = 0; i < nCount; ++i)
    rAllowed[i] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
  add_thai_word_breaks(pChars, nCount, rAllowed);
  if (nCount > 0) rAllowed[nCount - 1] = 1;
}

}  // namespace qhost
