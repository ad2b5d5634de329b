// Line-break opportunities by the Unicode line-breaking rules (libunibreak):
// between ideographs, after spaces and hyphens, never inside a word or before
// closing punctuation; Thai between the words libthai finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qhost {

// rAllowed[i]: a line may end after pChars[i] (the last entry is always set).
void line_break_opportunities(const uint32_t* pChars, size_t nCount,
                              std::vector<uint8_t>& rAllowed);

}  // namespace qhost
