/*
 * Draws over a connection of its own, opened and closed within the call.
 */
#include "support/XDraw.h"

#include <X11/Xlib.h>

namespace xdraw {
namespace {

// Keeps the channel's top bits and moves them to the mask's place: for 0xF800 the shift is 11 and
// the width 5, so 255 becomes 31 << 11. The mask must be non-zero and at most 8 bits wide.
unsigned long scale(unsigned c, unsigned long nMask) {
  int nShift = 0, nBits = 0;
  while (!(nMask >> nShift & 1)) ++nShift;
  while (nMask >> (nShift + nBits) & 1) ++nBits;
  return (unsigned long)(c >> (8 - nBits)) << nShift;
}

}  // namespace

bool draw_boxes(const std::string& strDisplay, const Box* pBoxes, size_t nCount) {
  Display* d = XOpenDisplay(strDisplay.c_str());
  if (d == nullptr) return false;
  const int s = DefaultScreen(d);
  const Visual* v = DefaultVisual(d, s);
  GC gc = XCreateGC(d, RootWindow(d, s), 0, nullptr);
  for (size_t i = 0; i < nCount; ++i) {
    const Box& b = pBoxes[i];
    XSetForeground(d, gc, scale(b.r, v->red_mask) | scale(b.g, v->green_mask) | scale(b.b, v->blue_mask));
    XFillRectangle(d, RootWindow(d, s), gc, b.x, b.y, (unsigned)b.w, (unsigned)b.h);
  }
  XFreeGC(d, gc);
  // Waits until the server has handled the requests, so a capture made after the return finds the
  // boxes drawn.
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

}  // namespace xdraw
