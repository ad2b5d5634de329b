// Device contexts: memory contexts holding a selected bitmap, and display
// contexts drawing on the current display's framebuffer.
#include <windows.h>

#include "objects.h"

namespace qhost {
namespace {
// Compares without regard to ASCII case by folding a-z to capitals. The terminating zero is
// compared too, so "DISP" fails at i = 4 and "DISPLAY1" at i = 7, and neither string is read past
// its end. p must not be null.
bool is_display_driver(LPCWSTR p) {
  static const char kName[] = "DISPLAY";
  for (int i = 0;; ++i) {
    WCHAR c = p[i];
    if (c >= 'a' && c <= 'z') c = (WCHAR)(c - 'a' + 'A');
    if (c != (WCHAR)kName[i]) return false;
    if (c == 0) return true;
  }
}
}  // namespace

// With no pClip the context covers the whole display with its origin at (0, 0).
HDC gdi_create_display_dc(std::unique_ptr<dc_clip_source> pClip) {
  // A new context starts a frame or a capture: on a display recreated since.
  follow_current_display();
  std::shared_ptr<display> pDisplay = current_display();
  if (!pDisplay) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return NULL;
  }
  dc_object* p = new dc_object;
  // Shared ownership keeps this display alive as long as the context, even if current_display()
  // later returns another one.
  p->pDisplay = pDisplay;
  p->pClip = std::move(pClip);
  p->hBrush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  p->hFont = (HFONT)GetStockObject(SYSTEM_FONT);
  HGDIOBJ h = gdi_add(p);
  if (h == NULL) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return (HDC)h;
}

// Fills rTarget afresh for each drawing call. A null pVisible means unclipped, while an empty list
// means that nothing is visible. On false, rTarget may already be partly overwritten.
bool gdi_resolve_dc(HDC hdc, dc_target& rTarget) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  if (p == nullptr) return false;
  if (p->pDisplay) {
    const display& d = *p->pDisplay;
    rTarget.pDisplay = p->pDisplay;
    rTarget.bWritable = d.writable();
    rTarget.surf.width = d.width();
    rTarget.surf.height = d.height();
    // Any depth other than 16 is treated as 32-bit pixels.
    rTarget.surf.format = d.bits_per_pixel() == 16 ? pixel_format::rgb565 : pixel_format::bgra8888;
    rTarget.surf.stride = (int32_t)d.stride();
    rTarget.surf.top_down = true;
    rTarget.surf.pixels = d.pixels();
    if (p->pClip) {
      const dc_clip& clip = p->pClip->current();
      rTarget.nOriginX = clip.origin.x;
      rTarget.nOriginY = clip.origin.y;
      // Borrowed, not copied: the pointer holds only as long as the clip source keeps this list.
      rTarget.pVisible = &clip.visible;
    } else {
      rTarget.nOriginX = rTarget.nOriginY = 0;
      rTarget.pVisible = nullptr;
    }
    return true;
  }
  rTarget.pDisplay.reset();
  rTarget.bWritable = true;
  rTarget.nOriginX = rTarget.nOriginY = 0;
  rTarget.pVisible = p->bClipped ? &p->clip : nullptr;
  // A memory context resolves only if its selected bitmap does.
  return gdi_resolve_bitmap(p->hBitmap, rTarget.surf);
}

}  // namespace qhost

using namespace qhost;

// hdc is only validated; nothing is taken from it, so NULL gives the same kind of context.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc != NULL && gdi_find_as<dc_object>(hdc, object_kind::dc) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  HBITMAP hDefault = gdi_default_bitmap();
  if (hDefault == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  dc_object* p = new dc_object;
  p->hBitmap = hDefault;
  p->hBrush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  p->hFont = (HFONT)GetStockObject(SYSTEM_FONT);
  HGDIOBJ h = gdi_add(p);
  if (h == NULL) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  return (HDC)h;
}

HDC CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszOutput, const void* lpInitData) {
  (void)lpszDevice;
  (void)lpszOutput;
  (void)lpInitData;
  // The null test must come first, since is_display_driver reads the string at once.
  if (lpszDriver == NULL || !is_display_driver(lpszDriver)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return NULL;
  }
  return gdi_create_display_dc();
}

BOOL DeleteDC(HDC hdc) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The handles are read from p, so the counts have to be dropped before the context is removed.
  // This lets a bitmap selected here be selected into another context.
  for (HGDIOBJ h : {(HGDIOBJ)p->hBitmap, (HGDIOBJ)p->hBrush, (HGDIOBJ)p->hFont})
    if (gdi_object* o = gdi_find(h)) --o->selections;
  gdi_remove(hdc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  gdi_object* o = gdi_find(hObject);
  if (p == nullptr || o == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  // Each case below sets this or returns; a new object kind must do the same, because the swap
  // dereferences it.
  HGDIOBJ* pSlot = nullptr;
  switch (o->kind) {
    case object_kind::bitmap:
      // A display context has no bitmap; a bitmap is in one context at a time.
      if (p->pDisplay) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
      }
      pSlot = reinterpret_cast<HGDIOBJ*>(&p->hBitmap);
      // Reselecting the current bitmap must return here, or its own selection count would make the
      // next test refuse it.
      if (*pSlot == hObject) return hObject;
      // A bitmap selected in one context has a count above 0 and is refused by a second until the
      // first lets it go. Stock bitmaps are exempt.
      if (!o->stock && o->selections > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
      }
      break;
    case object_kind::brush:
      pSlot = reinterpret_cast<HGDIOBJ*>(&p->hBrush);
      break;
    case object_kind::font:
      pSlot = reinterpret_cast<HGDIOBJ*>(&p->hFont);
      break;
    case object_kind::dc:
      SetLastError(ERROR_INVALID_HANDLE);
      return NULL;
  }
  // If the same brush or font is selected again, its count goes down and up and ends unchanged.
  HGDIOBJ hPrevious = *pSlot;
  if (gdi_object* prev = gdi_find(hPrevious)) --prev->selections;
  ++o->selections;
  *pSlot = hObject;
  return hPrevious;
}

// Repeated calls can only shrink the clip: (0, 0, 100, 100) followed by (50, 50, 200, 200) leaves
// (50, 50, 100, 100).
int IntersectClipRect(HDC hdc, int nLeft, int nTop, int nRight, int nBottom) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A window's context is clipped by the window manager alone.
  if (p->pDisplay) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  const RECT rcNew = {nLeft, nTop, nRight, nBottom};
  RECT rcCurrent = rcNew;
  if (p->bClipped) {
    // An empty clip stays empty, and there is no clip[0] to read.
    if (p->clip.empty()) return NULLREGION;
    rcCurrent = p->clip[0];
  }
  RECT rcLeft;
  const bool bAny = IntersectRect(&rcLeft, &rcCurrent, &rcNew) != FALSE;
  // Set even when nothing is left, so that an empty list is not mistaken for an unclipped context.
  p->bClipped = true;
  p->clip.assign(bAny ? 1 : 0, rcLeft);
  return bAny ? SIMPLEREGION : NULLREGION;
}

int GetDeviceCaps(HDC hdc, int nIndex) {
  dc_object* p = gdi_find_as<dc_object>(hdc, object_kind::dc);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Answered before the display lookup, so it works without a display.
  if (nIndex == PLANES) return 1;
  // Memory contexts answer for the device they are compatible with: the display.
  std::shared_ptr<display> pDisplay = p->pDisplay ? p->pDisplay : current_display();
  if (!pDisplay) return 0;
  switch (nIndex) {
    case HORZRES:
      return pDisplay->width();
    case VERTRES:
      return pDisplay->height();
    case BITSPIXEL:
      return pDisplay->bits_per_pixel();
    default:
      return 0;
  }
}
