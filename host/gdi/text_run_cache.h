// Laid-out texts, kept so that drawing the same string again in the same font
// and format shapes nothing: keyed by the text, the font's faces and size, and
// the format (with the width only where wrapping or ellipses use it). Least
// recently used layouts go first. Runs under text_mutex(); a layout returned
// stays valid until the next lookup.
#pragma once

#include "text_layout.h"

namespace qhost {

text_layout& cached_layout(font_instance& rFont, const WCHAR* pText, size_t nUnits,
                           const text_format& rFormat);

}  // namespace qhost
