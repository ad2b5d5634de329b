// BitBlt, StretchBlt, the transparent blits, FillRect and single pixels:
// argument checks, clipping, then one call of the raster loops.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "clip.h"
#include "objects.h"
#include "raster.h"

namespace qhost {
namespace {

BOOL fail(DWORD dwError) {
  SetLastError(dwError);
  return FALSE;
}

// A destination that can be drawn on: a live context on a writable surface.
bool open_destination(HDC hdc, dc_target& rTarget) {
  if (!gdi_resolve_dc(hdc, rTarget)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (!rTarget.bWritable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  rTarget.writing.begin(rTarget.pDisplay.get());
  return true;
}

// A source given as a device context, or (bAllowBitmap) as a bitmap.
bool open_source(HANDLE hSrc, bool bAllowBitmap, dc_target& rSource) {
  if (gdi_resolve_dc((HDC)hSrc, rSource)) return true;
  rSource.pDisplay.reset();
  rSource.nOriginX = rSource.nOriginY = 0;
  rSource.pVisible = nullptr;
  if (bAllowBitmap && gdi_resolve_bitmap((HBITMAP)hSrc, rSource.surf)) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Capture sources read the screen for the part that is about to be used.
bool prepare_read(const dc_target& rSource, int x, int y, int w, int h) {
  if (rSource.pDisplay && !rSource.pDisplay->refresh(x, y, w, h)) {
    SetLastError(ERROR_READ_FAULT);
    return false;
  }
  return true;
}

// The fills among the raster operations, as a pixel of the destination's
// format. bDraw is false for PATCOPY with a hollow brush.
enum class rop_class { copy, fill, unsupported };
rop_class classify(DWORD dwRop, HDC hdcDest, const surface& dst, uint32_t& rPixel, bool& rDraw) {
  rDraw = true;
  switch (dwRop) {
    case SRCCOPY:
      return rop_class::copy;
    case BLACKNESS:
      rPixel = 0;
      return rop_class::fill;
    case WHITENESS:
      rPixel = colorref_to_pixel(dst.format, RGB(255, 255, 255));
      return rop_class::fill;
    case PATCOPY: {
      dc_object* p = gdi_find_as<dc_object>(hdcDest, object_kind::dc);
      brush_object* b = p ? gdi_find_as<brush_object>(p->hBrush, object_kind::brush) : nullptr;
      if (b == nullptr || b->log.lbStyle == BS_NULL) {
        rDraw = false;
      } else {
        rPixel = colorref_to_pixel(dst.format, b->log.lbColor);
      }
      return rop_class::fill;
    }
    default:
      return rop_class::unsupported;
  }
}

BOOL fill_clipped(const dc_target& rTarget, int64_t x, int64_t y, int64_t cx, int64_t cy,
                  uint32_t nPixel) {
  x += rTarget.nOriginX;
  y += rTarget.nOriginY;
  written_box box;
  for_each_part(rTarget, [&](const RECT& r) {
    clip_span sx, sy;
    if (!clip_fill_range(x, cx, r.left, r.right, sx) ||
        !clip_fill_range(y, cy, r.top, r.bottom, sy))
      return;
    raster_fill(rTarget.surf, sx.dst, sy.dst, sx.len, sy.len, nPixel);
    box.add(sx.dst, sy.dst, (int64_t)sx.dst + sx.len, (int64_t)sy.dst + sy.len);
  });
  return finish_display_write(rTarget, box) ? TRUE : FALSE;
}

// When a blit reads the buffer it writes and cannot do so in place (scaled,
// keyed, or split into several visible parts), it reads a copy of the source
// block instead.
surface detach(const surface& src, int x0, int y0, int w, int h, std::vector<uint8_t>& rStore) {
  surface copy;
  copy.width = w;
  copy.height = h;
  copy.format = src.format;
  copy.stride = dib_stride(w, src.bpp());
  copy.top_down = true;
  rStore.assign((size_t)copy.stride * h, 0);
  copy.pixels = rStore.data();
  raster_copy(copy, 0, 0, src, x0, y0, w, h);
  return copy;
}

// A virtual display that other processes draw on is read as one frame: rows
// nTop to nTop + nRows - 1 are copied whole into rStore, and rFrom becomes
// that copy, starting at row nTop. A process reading the display it draws on
// reads it in place.
bool read_whole_frame(const dc_target& rSrc, const dc_target& rDst, int32_t nTop, int32_t nRows,
                      surface& rFrom, std::vector<uint8_t>& rStore) {
  if (!rSrc.pDisplay || rSrc.pDisplay->device() != display_device::virtual_file ||
      rSrc.pDisplay == rDst.pDisplay)
    return true;
  rStore.resize((size_t)rSrc.surf.stride * (size_t)nRows);
  std::string strError;
  if (!rSrc.pDisplay->copy_rows(nTop, nRows, rStore.data(), strError)) {
    std::fprintf(stderr, "qimba display: %s\n", strError.c_str());
    SetLastError(ERROR_READ_FAULT);
    return false;
  }
  rFrom = rSrc.surf;
  rFrom.height = nRows;
  rFrom.pixels = rStore.data();
  return true;
}

// Copies the w x h block at (nFromX, nFromY) of from to (xd, yd) of the
// destination, into every visible part.
void copy_block(const dc_target& rDst, int32_t xd, int32_t yd, int32_t w, int32_t h,
                const surface& from, int32_t nFromX, int32_t nFromY, raster_key key,
                written_box& rBox) {
  for_each_part(rDst, [&](const RECT& r) {
    clip_span sx, sy;
    if (!clip_copy_range(xd, w, r.left, r.right, nFromX, from.width, sx) ||
        !clip_copy_range(yd, h, r.top, r.bottom, nFromY, from.height, sy))
      return;
    if (key.bOn)
      raster_copy_keyed(rDst.surf, sx.dst, sy.dst, from, sx.src, sy.src, sx.len, sy.len,
                        key.nValue);
    else
      raster_copy(rDst.surf, sx.dst, sy.dst, from, sx.src, sy.src, sx.len, sy.len);
    rBox.add(sx.dst, sy.dst, (int64_t)sx.dst + sx.len, (int64_t)sy.dst + sy.len);
  });
}

// The bands a capture source reads, each copied into the destination as it
// comes: no copy of the whole screen is made on the way.
class band_copy : public band_sink {
 public:
  band_copy(const dc_target& rDst, const clip_span& bx, const clip_span& by, pixel_format eFormat,
            raster_key key)
      : m_rDst(rDst), m_bx(bx), m_by(by), m_eFormat(eFormat), m_key(key) {}
  void take_band(int nTop, int nRows, const uint8_t* pRows, ptrdiff_t nRowBytes) override {
    surface band;
    band.width = m_bx.len;
    band.height = nRows;
    band.format = m_eFormat;
    band.stride = (int32_t)nRowBytes;
    band.top_down = true;
    band.pixels = const_cast<uint8_t*>(pRows);
    copy_block(m_rDst, m_bx.dst, m_by.dst + nTop, m_bx.len, nRows, band, 0, 0, m_key, m_box);
  }
  const written_box& box() const { return m_box; }

 private:
  const dc_target& m_rDst;
  clip_span m_bx, m_by;
  pixel_format m_eFormat;
  raster_key m_key;
  written_box m_box;
};

// A 1:1 (keyed) copy in surface coordinates, into every visible part.
BOOL copy_parts(const dc_target& rDst, int64_t xd, int64_t yd, int64_t w, int64_t h,
                const dc_target& rSrc, int64_t xs, int64_t ys, raster_key key) {
  // The whole copy clipped to both surfaces gives the source block to read.
  clip_span bx, by;
  if (!clip_copy_axis(xd, w, rDst.surf.width, xs, rSrc.surf.width, bx) ||
      !clip_copy_axis(yd, h, rDst.surf.height, ys, rSrc.surf.height, by))
    return TRUE;
  if (rSrc.pDisplay) {
    band_copy bands(rDst, bx, by, rSrc.surf.format, key);
    const band_read eRead = rSrc.pDisplay->read_bands(bx.src, by.src, bx.len, by.len, bands);
    if (eRead == band_read::failed) {
      SetLastError(ERROR_READ_FAULT);
      return FALSE;
    }
    if (eRead == band_read::done) return finish_display_write(rDst, bands.box()) ? TRUE : FALSE;
  }
  if (!prepare_read(rSrc, bx.src, by.src, bx.len, by.len)) return FALSE;
  surface from = rSrc.surf;
  int32_t nFromX = bx.src, nFromY = by.src;
  std::vector<uint8_t> store;
  const bool bSplit = rDst.pVisible != nullptr && rDst.pVisible->size() > 1;
  if (rSrc.surf.pixels == rDst.surf.pixels && (key.bOn || bSplit)) {
    from = detach(rSrc.surf, bx.src, by.src, bx.len, by.len, store);
    nFromX = nFromY = 0;
  } else {
    if (!read_whole_frame(rSrc, rDst, by.src, by.len, from, store)) return FALSE;
    if (from.pixels != rSrc.surf.pixels) nFromY = 0;
  }
  written_box box;
  copy_block(rDst, bx.dst, by.dst, bx.len, by.len, from, nFromX, nFromY, key, box);
  return finish_display_write(rDst, box) ? TRUE : FALSE;
}

// The common body of StretchBlt and the transparent blits, in logical
// coordinates of both contexts.
BOOL scaled_blit(const dc_target& rDst, int64_t xd, int64_t yd, int64_t wd, int64_t hd,
                 const dc_target& rSrc, int64_t xs, int64_t ys, int64_t ws, int64_t hs,
                 raster_key key) {
  xd += rDst.nOriginX;
  yd += rDst.nOriginY;
  xs += rSrc.nOriginX;
  ys += rSrc.nOriginY;
  // Same size without mirroring is a plain (keyed) copy.
  if (wd == ws && hd == hs && wd > 0 && hd > 0)
    return copy_parts(rDst, xd, yd, wd, hd, rSrc, xs, ys, key);
  int32_t nDstX, nDstY;
  std::vector<int32_t> xmap, ymap;
  if (!clip_scaled_axis(xd, wd, rDst.surf.width, xs, ws, rSrc.surf.width, nDstX, xmap) ||
      !clip_scaled_axis(yd, hd, rDst.surf.height, ys, hs, rSrc.surf.height, nDstY, ymap))
    return TRUE;
  const auto [x0, x1] = std::minmax_element(xmap.begin(), xmap.end());
  const auto [y0, y1] = std::minmax_element(ymap.begin(), ymap.end());
  const int nSrcX = *x0, nSrcY = *y0, nSrcW = *x1 - *x0 + 1, nSrcH = *y1 - *y0 + 1;
  if (!prepare_read(rSrc, nSrcX, nSrcY, nSrcW, nSrcH)) return FALSE;
  const int w = (int)xmap.size(), h = (int)ymap.size();
  surface from = rSrc.surf;
  std::vector<uint8_t> store;
  if (rSrc.surf.pixels == rDst.surf.pixels) {
    from = detach(rSrc.surf, nSrcX, nSrcY, nSrcW, nSrcH, store);
    for (int32_t& v : xmap) v -= nSrcX;
    for (int32_t& v : ymap) v -= nSrcY;
  } else {
    if (!read_whole_frame(rSrc, rDst, nSrcY, nSrcH, from, store)) return FALSE;
    if (from.pixels != rSrc.surf.pixels)
      for (int32_t& v : ymap) v -= nSrcY;
  }
  written_box box;
  for_each_part(rDst, [&](const RECT& r) {
    const int32_t nLeft = std::max<int32_t>(nDstX, r.left);
    const int32_t nRight = std::min<int32_t>(nDstX + w, r.right);
    const int32_t nTop = std::max<int32_t>(nDstY, r.top);
    const int32_t nBottom = std::min<int32_t>(nDstY + h, r.bottom);
    if (nRight <= nLeft || nBottom <= nTop) return;
    raster_sample(rDst.surf, nLeft, nTop, nRight - nLeft, nBottom - nTop, from,
                  xmap.data() + (nLeft - nDstX), ymap.data() + (nTop - nDstY), key);
    box.add(nLeft, nTop, nRight, nBottom);
  });
  return finish_display_write(rDst, box) ? TRUE : FALSE;
}

BOOL transparent(HDC hdcDest, int64_t xd, int64_t yd, int64_t wd, int64_t hd, HANDLE hSrc,
                 bool bAllowBitmap, int64_t xs, int64_t ys, int64_t ws, int64_t hs,
                 COLORREF crKey) {
  dc_target dst, src;
  if (!open_destination(hdcDest, dst)) return FALSE;
  if (!open_source(hSrc, bAllowBitmap, src)) return FALSE;
  raster_key key;
  key.bOn = true;
  key.nValue = key_of(src.surf.format, crKey);
  return scaled_blit(dst, xd, yd, wd, hd, src, xs, ys, ws, hs, key);
}

// A logical point as a surface pixel inside the context's visible parts.
bool visible_point(const dc_target& rTarget, int x, int y, POINT& rPoint) {
  const int64_t px = (int64_t)x + rTarget.nOriginX, py = (int64_t)y + rTarget.nOriginY;
  bool bInside = false;
  for_each_part(rTarget, [&](const RECT& r) {
    bInside = bInside || (px >= r.left && px < r.right && py >= r.top && py < r.bottom);
  });
  rPoint.x = (LONG)px;
  rPoint.y = (LONG)py;
  return bInside;
}

}  // namespace
}  // namespace qhost

using namespace qhost;

BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc,
            int nYSrc, DWORD dwRop) {
  dc_target dst;
  if (!open_destination(hdcDest, dst)) return FALSE;
  uint32_t nPixel = 0;
  bool bDraw;
  switch (classify(dwRop, hdcDest, dst.surf, nPixel, bDraw)) {
    case rop_class::unsupported:
      return fail(ERROR_INVALID_PARAMETER);
    case rop_class::fill:
      return !bDraw || fill_clipped(dst, nXDest, nYDest, nWidth, nHeight, nPixel);
    case rop_class::copy:
      break;
  }
  dc_target src;
  if (!open_source(hdcSrc, false, src)) return FALSE;
  return copy_parts(dst, (int64_t)nXDest + dst.nOriginX, (int64_t)nYDest + dst.nOriginY, nWidth,
                    nHeight, src, (int64_t)nXSrc + src.nOriginX, (int64_t)nYSrc + src.nOriginY,
                    raster_key());
}

BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                int nHeightSrc, DWORD dwRop) {
  dc_target dst;
  if (!open_destination(hdcDest, dst)) return FALSE;
  uint32_t nPixel = 0;
  bool bDraw;
  switch (classify(dwRop, hdcDest, dst.surf, nPixel, bDraw)) {
    case rop_class::unsupported:
      return fail(ERROR_INVALID_PARAMETER);
    case rop_class::fill: {
      int64_t x = nXOriginDest, y = nYOriginDest, cx = nWidthDest, cy = nHeightDest;
      if (cx < 0) x += cx, cx = -cx;
      if (cy < 0) y += cy, cy = -cy;
      return !bDraw || fill_clipped(dst, x, y, cx, cy, nPixel);
    }
    case rop_class::copy:
      break;
  }
  dc_target src;
  if (!open_source(hdcSrc, false, src)) return FALSE;
  return scaled_blit(dst, nXOriginDest, nYOriginDest, nWidthDest, nHeightDest, src, nXOriginSrc,
                     nYOriginSrc, nWidthSrc, nHeightSrc, raster_key());
}

BOOL TransparentImage(HDC hdcDest, LONG DstX, LONG DstY, LONG DstCx, LONG DstCy, HANDLE hSrc,
                      LONG SrcX, LONG SrcY, LONG SrcCx, LONG SrcCy, COLORREF TransparentColor) {
  return transparent(hdcDest, DstX, DstY, DstCx, DstCy, hSrc, true, SrcX, SrcY, SrcCx, SrcCy,
                     TransparentColor);
}

BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                    HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                    UINT crTransparent) {
  return transparent(hdcDest, xoriginDest, yoriginDest, wDest, hDest, hdcSrc, false, xoriginSrc,
                     yoriginSrc, wSrc, hSrc, crTransparent);
}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  if (lprc == NULL) return fail(ERROR_INVALID_PARAMETER);
  dc_target dst;
  if (!open_destination(hDC, dst)) return FALSE;
  brush_object* b = gdi_find_as<brush_object>(hbr, object_kind::brush);
  if (b == nullptr) return fail(ERROR_INVALID_HANDLE);
  if (b->log.lbStyle == BS_NULL) return TRUE;
  return fill_clipped(dst, lprc->left, lprc->top, (int64_t)lprc->right - lprc->left,
                      (int64_t)lprc->bottom - lprc->top,
                      colorref_to_pixel(dst.surf.format, b->log.lbColor));
}

COLORREF GetPixel(HDC hdc, int nXPos, int nYPos) {
  dc_target src;
  if (!gdi_resolve_dc(hdc, src)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return CLR_INVALID;
  }
  POINT pt;
  if (!visible_point(src, nXPos, nYPos, pt)) return CLR_INVALID;
  if (!prepare_read(src, pt.x, pt.y, 1, 1)) return CLR_INVALID;
  return pixel_to_colorref(src.surf.format, src.surf.get(pt.x, pt.y));
}

COLORREF SetPixel(HDC hdc, int X, int Y, COLORREF crColor) {
  dc_target dst;
  if (!open_destination(hdc, dst)) return (COLORREF)-1;
  POINT pt;
  if (!visible_point(dst, X, Y, pt)) return (COLORREF)-1;
  const uint32_t nPixel = colorref_to_pixel(dst.surf.format, crColor);
  dst.surf.put(pt.x, pt.y, nPixel);
  written_box box;
  box.add(pt.x, pt.y, pt.x + 1, pt.y + 1);
  if (!finish_display_write(dst, box)) return (COLORREF)-1;
  // The colour the pixel really took.
  return pixel_to_colorref(dst.surf.format, nPixel);
}
