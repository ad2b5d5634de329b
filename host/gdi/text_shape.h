// Shaping with HarfBuzz: one run of characters of one face, one direction and
// one script to glyph indices and positions (joining forms, ligatures,
// kerning, marks), in 26.6 pixels at the font's size. Runs under text_mutex().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "font.h"

namespace qhost {

struct shaped_glyph {
  uint32_t nGlyph = 0;
  uint32_t nCluster = 0;   // index of the run's first character of the cluster
  int32_t nAdvance26 = 0;
  int32_t nOffsetX26 = 0;
  int32_t nOffsetY26 = 0;  // upwards
};

// Shapes pChars[0, nCount) with the face of slot nSlot, in visual order (right
// to left runs come out reversed); clusters count from 0 at pChars. nScript is
// a HarfBuzz script tag, 0 to let HarfBuzz guess it.
void shape_run(font_instance& rFont, uint16_t nSlot, const uint32_t* pChars, size_t nCount,
               bool bRightToLeft, uint32_t nScript, std::vector<shaped_glyph>& rOut);

// The script of a character (a HarfBuzz tag); common and inherited characters
// (spaces, digits, punctuation, marks) give 0.
uint32_t char_script(uint32_t nChar);

}  // namespace qhost
