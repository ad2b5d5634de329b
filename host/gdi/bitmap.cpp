// DIB sections and the object calls common to all GDI objects.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "objects.h"

namespace qhost {
namespace {

// Above this a section is refused: the sizes of the screens this host drives
// are far below it, and it keeps every byte offset well inside 32 bits.
constexpr int64_t kMaxSectionBytes = 256 * 1024 * 1024;
constexpr int32_t kMaxSide = 32767;

// A plain 40-byte header has the masks after it; the larger headers carry
// them in their own fields at the same offset.
void masks_of(const BITMAPINFO* pbmi, DWORD* pMasks) {
  std::memcpy(pMasks, reinterpret_cast<const BYTE*>(pbmi) + 40, 3 * sizeof(DWORD));
}

HBITMAP fail(DWORD dwError) {
  SetLastError(dwError);
  return NULL;
}

}  // namespace

HBITMAP gdi_default_bitmap() {
  static HBITMAP s_hBitmap = [] {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 1;
    bmi.bmiHeader.biHeight = 1;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    HBITMAP h = CreateDIBSection(NULL, &bmi, DIB_RGB_COLORS, NULL, NULL, 0);
    if (bitmap_object* p = gdi_find_as<bitmap_object>(h, object_kind::bitmap)) p->stock = true;
    return h;
  }();
  return s_hBitmap;
}

bool gdi_resolve_bitmap(HBITMAP hBitmap, surface& rSurface) {
  bitmap_object* p = gdi_find_as<bitmap_object>(hBitmap, object_kind::bitmap);
  if (p == nullptr) return false;
  rSurface = p->surf;
  return true;
}

}  // namespace qhost

using namespace qhost;

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits,
                         HANDLE hSection, DWORD dwOffset) {
  (void)dwOffset;
  if (ppvBits != NULL) *ppvBits = NULL;
  if (pbmi == NULL) return fail(ERROR_INVALID_PARAMETER);
  if (hdc != NULL && gdi_find_as<dc_object>(hdc, object_kind::dc) == nullptr)
    return fail(ERROR_INVALID_HANDLE);
  if (hSection != NULL) return fail(ERROR_NOT_SUPPORTED);
  if (iUsage != DIB_RGB_COLORS && iUsage != DIB_PAL_COLORS) return fail(ERROR_INVALID_PARAMETER);
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return fail(ERROR_INVALID_PARAMETER);
  if (h.biWidth <= 0 || h.biWidth > kMaxSide || h.biHeight == 0 || h.biHeight < -kMaxSide ||
      h.biHeight > kMaxSide)
    return fail(ERROR_INVALID_PARAMETER);

  pixel_format eFormat;
  DWORD masks[3] = {};
  if (h.biBitCount == 16 && h.biCompression == BI_BITFIELDS) {
    masks_of(pbmi, masks);
    if (masks[0] != 0xF800 || masks[1] != 0x07E0 || masks[2] != 0x001F)
      return fail(ERROR_INVALID_PARAMETER);
    eFormat = pixel_format::rgb565;
  } else if (h.biBitCount == 32 && h.biCompression == BI_RGB) {
    masks[0] = 0x00FF0000;
    masks[1] = 0x0000FF00;
    masks[2] = 0x000000FF;
    eFormat = pixel_format::bgra8888;
  } else if (h.biBitCount == 32 && h.biCompression == BI_BITFIELDS) {
    masks_of(pbmi, masks);
    if (masks[0] != 0x00FF0000 || masks[1] != 0x0000FF00 || masks[2] != 0x000000FF)
      return fail(ERROR_INVALID_PARAMETER);
    eFormat = pixel_format::bgra8888;
  } else {
    // 16-bit BI_RGB is 555, which no surface of this host uses.
    return fail(ERROR_INVALID_PARAMETER);
  }

  const int32_t nWidth = h.biWidth;
  const int32_t nHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  const int32_t nStride = dib_stride(nWidth, h.biBitCount);
  const int64_t nBytes = (int64_t)nStride * nHeight;
  if (nBytes > kMaxSectionBytes) return fail(ERROR_NOT_ENOUGH_MEMORY);

  // Aligned for the row loops; sections start zeroed, as on the platform.
  // calloc hands out fresh pages of a large section without writing them, so
  // a section is first touched by what draws into it.
  void* pAllocation = std::calloc(1, (size_t)nBytes + 63);
  if (pAllocation == nullptr) return fail(ERROR_NOT_ENOUGH_MEMORY);
  void* pPixels = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(pAllocation) + 63) & ~uintptr_t(63));

  bitmap_object* pObject = new bitmap_object;
  pObject->allocation = pAllocation;
  pObject->surf.width = nWidth;
  pObject->surf.height = nHeight;
  pObject->surf.format = eFormat;
  pObject->surf.stride = nStride;
  pObject->surf.top_down = h.biHeight < 0;
  pObject->surf.pixels = static_cast<uint8_t*>(pPixels);
  pObject->header = h;
  pObject->header.biSize = sizeof(BITMAPINFOHEADER);
  pObject->header.biSizeImage = (DWORD)nBytes;
  std::memcpy(pObject->masks, masks, sizeof(masks));
  HGDIOBJ hObject = gdi_add(pObject);
  if (hObject == NULL) return fail(ERROR_NOT_ENOUGH_MEMORY);
  if (ppvBits != NULL) *ppvBits = pPixels;
  return (HBITMAP)hObject;
}

BOOL DeleteObject(HGDIOBJ hObject) {
  gdi_object* p = gdi_find(hObject);
  if (p == nullptr || p->kind == object_kind::dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (p->stock) return TRUE;
  // An object still selected into a device context stays; deleting it would
  // leave the context drawing into freed memory.
  if (p->selections > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return gdi_remove(hObject) ? TRUE : FALSE;
}

int GetObjectW(HGDIOBJ hObject, int cbBuffer, LPVOID lpvObject) {
  gdi_object* p = gdi_find(hObject);
  if (p == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (p->kind) {
    case object_kind::bitmap: {
      const bitmap_object* b = static_cast<const bitmap_object*>(p);
      if (lpvObject == NULL) return (int)sizeof(BITMAP);
      if (cbBuffer < (int)sizeof(BITMAP)) break;
      DIBSECTION ds = {};
      ds.dsBm.bmType = 0;
      ds.dsBm.bmWidth = b->surf.width;
      ds.dsBm.bmHeight = b->surf.height;
      ds.dsBm.bmWidthBytes = b->surf.stride;
      ds.dsBm.bmPlanes = 1;
      ds.dsBm.bmBitsPixel = (WORD)b->surf.bpp();
      ds.dsBm.bmBits = b->surf.pixels;
      ds.dsBmih = b->header;
      std::memcpy(ds.dsBitfields, b->masks, sizeof(ds.dsBitfields));
      if (cbBuffer >= (int)sizeof(DIBSECTION)) {
        std::memcpy(lpvObject, &ds, sizeof(DIBSECTION));
        return (int)sizeof(DIBSECTION);
      }
      std::memcpy(lpvObject, &ds.dsBm, sizeof(BITMAP));
      return (int)sizeof(BITMAP);
    }
    case object_kind::brush: {
      if (lpvObject == NULL) return (int)sizeof(LOGBRUSH);
      if (cbBuffer < (int)sizeof(LOGBRUSH)) break;
      std::memcpy(lpvObject, &static_cast<const brush_object*>(p)->log, sizeof(LOGBRUSH));
      return (int)sizeof(LOGBRUSH);
    }
    case object_kind::font:
      return gdi_font_get_object(p, cbBuffer, lpvObject);
    case object_kind::dc:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return 0;
}

HBRUSH CreateSolidBrush(COLORREF crColor) {
  brush_object* p = new brush_object;
  p->log.lbStyle = BS_SOLID;
  p->log.lbColor = crColor & 0x00FFFFFF;
  HGDIOBJ h = gdi_add(p);
  if (h == NULL) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return (HBRUSH)h;
}

HGDIOBJ GetStockObject(int fnObject) {
  static HGDIOBJ s_brushes[6];
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    static const COLORREF colours[5] = {RGB(255, 255, 255), RGB(192, 192, 192),
                                        RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};
    for (int i = 0; i <= NULL_BRUSH; ++i) {
      brush_object* p = new brush_object;
      p->stock = true;
      p->log.lbStyle = i == NULL_BRUSH ? BS_NULL : BS_SOLID;
      p->log.lbColor = i == NULL_BRUSH ? 0 : colours[i];
      s_brushes[i] = gdi_add(p);
    }
  });
  if (fnObject >= WHITE_BRUSH && fnObject <= NULL_BRUSH) return s_brushes[fnObject];
  if (HGDIOBJ hFont = gdi_stock_font(fnObject)) return hFont;
  // The pens are not stock objects of this host yet.
  SetLastError(ERROR_INVALID_PARAMETER);
  return NULL;
}
