// Drawing on an X server's root window for the capture tests, kept apart
// from the test sources because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <cstddef>
#include <string>

namespace xdraw {

struct Box {
  int x, y, w, h;
  unsigned r, g, b;
};

// Fills the boxes, in order, on the root window of the named display with
// pixel values built from the TrueColor visual's masks (8-bit channels cut to
// the visual's widths). False when the display cannot be opened.
bool draw_boxes(const std::string& strDisplay, const Box* pBoxes, size_t nCount);

}  // namespace xdraw
