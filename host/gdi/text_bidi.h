// The Unicode bidirectional algorithm through FriBidi: embedding levels of a
// paragraph, and the visual order of a line's runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qhost {

// Levels of pChars[0, nCount) (even: left to right, odd: right to left) for
// a paragraph of the given base direction. Text with no right-to-left
// character in a left-to-right paragraph is all level 0 without asking FriBidi.
void paragraph_levels(const uint32_t* pChars, size_t nCount, bool bRightToLeft,
                      std::vector<uint8_t>& rLevels);

// True when the character is whitespace in the algorithm's sense (rule L1
// returns whitespace at the end of a line to the paragraph level).
bool is_bidi_whitespace(uint32_t nChar);

// Rule L2 on runs in logical order with their levels: the order to show them
// in, left to right, as indices into the runs.
void visual_run_order(const std::vector<uint8_t>& rRunLevels, std::vector<size_t>& rOrder);

}  // namespace qhost
