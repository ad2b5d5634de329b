#include "text_breaks.h"

#include <linebreak.h>

#include <mutex>

namespace qhost {

void line_break_opportunities(const uint32_t* pChars, size_t nCount,
                              std::vector<uint8_t>& rAllowed) {
  static std::once_flag s_once;
  std::call_once(s_once, init_linebreak);
  std::vector<char> breaks(nCount);
  set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(pChars), nCount, nullptr, breaks.data());
  rAllowed.resize(nCount);
  for (size_t i = 0; i < nCount; ++i)
    rAllowed[i] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
  if (nCount > 0) rAllowed[nCount - 1] = 1;
}

}  // namespace qhost
