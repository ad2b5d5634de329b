// GDI objects behind their handles. A handle is a slot number with a
// generation and a tag, never a pointer, so a stale or made-up handle is
// recognised and refused instead of being followed.
#pragma once

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "surface.h"
#include "qhost/display.h"

namespace qhost {

enum class object_kind : uint8_t { bitmap, brush, dc, font };

struct gdi_object {
  explicit gdi_object(object_kind eKind) : kind(eKind) {}
  virtual ~gdi_object() = default;
  object_kind kind;
  bool stock = false;
  int selections = 0;  // device contexts that have it selected
};

struct bitmap_object : gdi_object {
  bitmap_object() : gdi_object(object_kind::bitmap) {}
  ~bitmap_object() override;
  surface surf;
  BITMAPINFOHEADER header = {};
  DWORD masks[3] = {};
  void* allocation = nullptr;
};

struct brush_object : gdi_object {
  brush_object() : gdi_object(object_kind::brush) {}
  LOGBRUSH log = {};
};

// Where a window's device context draws, in display pixels: the position of
// the context's (0, 0) and the disjoint rectangles it may draw on.
struct dc_clip {
  POINT origin = {0, 0};
  std::vector<RECT> visible;
};
// Keeps a context's clip up to date while windows move (the window manager's
// side of a window device context).
class dc_clip_source {
 public:
  virtual ~dc_clip_source() = default;
  virtual const dc_clip& current() = 0;
};

struct dc_object : gdi_object {
  dc_object() : gdi_object(object_kind::dc) {}
  std::shared_ptr<display> pDisplay;  // set for display device contexts
  std::unique_ptr<dc_clip_source> pClip;  // set for window device contexts
  HBITMAP hBitmap = NULL;             // memory device contexts
  // Memory contexts after IntersectClipRect: the one rectangle left to draw
  // on, none when nothing is.
  bool bClipped = false;
  std::vector<RECT> clip;
  HBRUSH hBrush = NULL;
  HFONT hFont = NULL;
  // Text state: black on white, OPAQUE.
  COLORREF crText = 0x000000;
  COLORREF crBk = 0xFFFFFF;
  int nBkMode = 2;
};

// The table of live objects. Lookups return null for handles that are not
// live objects of the asked kind.
HGDIOBJ gdi_add(gdi_object* pObject);
gdi_object* gdi_find(HGDIOBJ hObject);
template <typename T>
T* gdi_find_as(HGDIOBJ hObject, object_kind eKind) {
  gdi_object* p = gdi_find(hObject);
  return p != nullptr && p->kind == eKind ? static_cast<T*>(p) : nullptr;
}
// Removes and frees the object; false when the handle is not live.
bool gdi_remove(HGDIOBJ hObject);

// Fonts, kept with the text renderer: GetObjectW of a font, and the stock
// fonts (null for any other index).
int gdi_font_get_object(gdi_object* pFont, int cbBuffer, LPVOID lpvObject);
HGDIOBJ gdi_stock_font(int fnObject);

// The stock bitmap that a new memory device context holds (1 x 1, 32 bits).
HBITMAP gdi_default_bitmap();

// A device context for the current display; null with the last error set
// when no display can be opened. With pClip it is a window's context, drawing
// only where the source says.
HDC gdi_create_display_dc(std::unique_ptr<dc_clip_source> pClip = nullptr);

// What a device context draws on. For a display it is the framebuffer, kept
// alive by pDisplay; bWritable is false for capture sources.
// For a window context, the origin and the visible rectangles (valid for the
// call that resolved it); drawing in logical coordinates lands at (x + nOriginX,
// y + nOriginY) and only inside those rectangles.
struct dc_target {
  surface surf;
  std::shared_ptr<display> pDisplay;
  bool bWritable = true;
  int32_t nOriginX = 0;
  int32_t nOriginY = 0;
  const std::vector<RECT>* pVisible = nullptr;  // null: the whole surface
  display_write writing;  // a destination's write, open while the target lives
};
// The bounding box of what one call drew, in surface pixels.
struct written_box {
  int32_t nLeft = INT32_MAX, nTop = INT32_MAX, nRight = INT32_MIN, nBottom = INT32_MIN;
  void add(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    nLeft = (int32_t)std::min<int64_t>(nLeft, x0);
    nTop = (int32_t)std::min<int64_t>(nTop, y0);
    nRight = (int32_t)std::max<int64_t>(nRight, x1);
    nBottom = (int32_t)std::max<int64_t>(nBottom, y1);
  }
  bool empty() const { return nLeft >= nRight || nTop >= nBottom; }
};
// Tells the target's display (if any) what was drawn on it; false, with the
// last error set, when the display was lost under the write (its file shrank).
inline bool finish_display_write(const dc_target& rTarget, const written_box& rBox) {
  if (!rTarget.pDisplay || rBox.empty()) return true;
  rTarget.pDisplay->mark_area_written(rBox.nLeft, rBox.nTop, rBox.nRight - rBox.nLeft,
                                      rBox.nBottom - rBox.nTop);
  if (!rTarget.pDisplay->lost()) return true;
  SetLastError(ERROR_WRITE_FAULT);
  return false;
}

// Calls f(part) for each rectangle of the surface that drawing on the target
// may touch, in surface pixels.
template <typename F>
void for_each_part(const dc_target& rTarget, F&& f) {
  const RECT all = {0, 0, rTarget.surf.width, rTarget.surf.height};
  if (rTarget.pVisible == nullptr) {
    f(all);
    return;
  }
  // Kept inside the surface even when the display changed under the window.
  for (const RECT& r : *rTarget.pVisible) {
    RECT part;
    if (IntersectRect(&part, &r, &all)) f(static_cast<const RECT&>(part));
  }
}
bool gdi_resolve_dc(HDC hdc, dc_target& rTarget);
// The surface of a bitmap; false for anything but a live bitmap.
bool gdi_resolve_bitmap(HBITMAP hBitmap, surface& rSurface);

}  // namespace qhost
