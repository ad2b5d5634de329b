/*
 * Drives an X server over one Xlib connection that the constructor opens and every other call
 * shares. A test finds a window by its title, then passes that id back to read pixels or to send
 * input. Input goes through the XTest extension, so the server treats it like real device input,
 * and each sending call ends in XSync so that the server has processed it before the call returns.
 * X errors are swallowed, so failure shows in return values.
 */
#include "SimXClient.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace xsim {
namespace {

Display* as_display(void* p) {
  return static_cast<Display*>(p);
}

// Scales one colour channel of a pixel to 8 bits, given a mask with one unbroken run of set bits.
// Mask 0xF800 gives shift 11 and 5 bits, so a full channel of 31 becomes 31 << 3 = 248; the low
// bits are filled with zeros, not replicated. An 8-bit channel passes unchanged and a wider one
// loses its low bits.
unsigned channel(unsigned long v, unsigned long nMask) {
  int nShift = 0, nBits = 0;
  while (!(nMask >> nShift & 1)) ++nShift;
  while (nMask >> (nShift + nBits) & 1) ++nBits;
  const unsigned raw = (unsigned)((v & nMask) >> nShift);
  return nBits >= 8 ? raw >> (nBits - 8) : raw << (8 - nBits);
}

// XGetImage and friends report errors through a handler; a window that is
// gone or not yet viewable is not a failure of the test program.
int ignore_errors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

Client::Client(const std::string& strDisplay) {
  m_pDisplay = XOpenDisplay(strDisplay.c_str());
  // The handler is global to the process, not tied to this connection. Xlib's default handler
  // would end the program on the first error.
  XSetErrorHandler(ignore_errors);
}

Client::~Client() {
  if (m_pDisplay != nullptr) XCloseDisplay(as_display(m_pDisplay));
}

std::string Client::WindowName(unsigned long nWindow) {
  Display* d = as_display(m_pDisplay);
  char* pName = nullptr;
  std::string strName;
  if (XFetchName(d, nWindow, &pName) && pName != nullptr) strName = pName;
  if (pName != nullptr) XFree(pName);
  return strName;
}

unsigned long Client::FindWindow(const std::string& strTitle) {
  Display* d = as_display(m_pDisplay);
  Window root, parent, *pChildren = nullptr;
  unsigned int nChildren = 0;
  unsigned long nFound = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &pChildren, &nChildren)) return 0;
  for (unsigned int i = 0; i < nChildren && nFound == 0; ++i) {
    XWindowAttributes a;
    // A window can vanish between the tree query and this call; it is then skipped like an
    // unmapped one.
    if (!XGetWindowAttributes(d, pChildren[i], &a) || a.map_state != IsViewable) continue;
    // Compares just the first strTitle.size() characters, so a longer name still matches and a
    // shorter one does not.
    if (WindowName(pChildren[i]).compare(0, strTitle.size(), strTitle) == 0) nFound = pChildren[i];
  }
  if (pChildren != nullptr) XFree(pChildren);
  return nFound;
}

bool Client::ReadWindow(unsigned long nWindow, int& rWidth, int& rHeight, std::vector<uint32_t>& rPixels) {
  Display* d = as_display(m_pDisplay);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, nWindow, &a) || a.map_state != IsViewable) return false;
  XImage* pImage = XGetImage(d, nWindow, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (pImage == nullptr) return false;
  // The outputs are written only once the image is in hand, so a failed read leaves the caller's
  // values as they were.
  rPixels.resize((size_t)a.width * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long v = XGetPixel(pImage, x, y);
      rPixels[(size_t)y * a.width + x] = channel(v, a.visual->red_mask) << 16 |
                                         channel(v, a.visual->green_mask) << 8 |
                                         channel(v, a.visual->blue_mask);
    }
  XDestroyImage(pImage);
  rWidth = a.width;
  rHeight = a.height;
  return true;
}

bool Client::MovePointer(unsigned long nWindow, int x, int y) {
  Display* d = as_display(m_pDisplay);
  int nRootX, nRootY;
  Window child;
  // XTest takes root coordinates, so the window's position is resolved at the moment of the move.
  if (!XTranslateCoordinates(d, nWindow, DefaultRootWindow(d), x, y, &nRootX, &nRootY, &child)) return false;
  XTestFakeMotionEvent(d, DefaultScreen(d), nRootX, nRootY, CurrentTime);
  XSync(d, False);
  return true;
}

void Client::Button(bool bDown) {
  Display* d = as_display(m_pDisplay);
  XTestFakeButtonEvent(d, 1, bDown ? True : False, CurrentTime);
  XSync(d, False);
}

bool Client::Click(unsigned long nWindow, int x, int y) {
  if (!MovePointer(nWindow, x, y)) return false;
  Button(true);
  Button(false);
  return true;
}

bool Client::Key(unsigned long nWindow, const char* pKeysym) {
  Display* d = as_display(m_pDisplay);
  const KeyCode nCode = XKeysymToKeycode(d, XStringToKeysym(pKeysym));
  // An unknown keysym name, or a key absent from the keyboard map, stops here before the focus
  // changes.
  if (nCode == 0) return false;
  // Requests on one connection are handled in order, so the focus change comes before the key
  // events.
  XSetInputFocus(d, nWindow, RevertToPointerRoot, CurrentTime);
  XTestFakeKeyEvent(d, nCode, True, CurrentTime);
  XTestFakeKeyEvent(d, nCode, False, CurrentTime);
  XSync(d, False);
  return true;
}

}  // namespace xsim
