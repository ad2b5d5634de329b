// GDI: bitmaps, device contexts, blits, brushes, fonts.
//
// Device-context coordinates are top-down (y = 0 is the top row) whatever the
// storage order of the bitmap. Every drawing call clips to its destination and
// its source surface. Pixel formats: 16-bit RGB565 (BI_BITFIELDS F800/07E0/001F)
// and 32-bit BI_RGB (bytes blue, green, red, alpha). 565 to 888 replicates the
// high bits (r8 = r5 << 3 | r5 >> 2, g8 = g6 << 2 | g6 >> 4); 888 to 565 drops
// the low bits; conversions and fills write alpha 0, 32-to-32 copies keep it.
#pragma once

#include "wintypes.h"

// Colours
#define RGB(r, g, b) \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

// Bitmap records. They have their Win32 layouts for this pointer size.
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
#define BI_BITFIELDS 3L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

// Brushes
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Alpha blending
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

static_assert(sizeof(RGBQUAD) == 4 && sizeof(BITMAPINFOHEADER) == 40, "Win32 record sizes");
static_assert(sizeof(BITMAPINFO) == 44 && sizeof(BITMAPFILEHEADER) == 14, "Win32 record sizes");
static_assert(sizeof(BLENDFUNCTION) == 4, "Win32 record sizes");
static_assert(sizeof(BITMAP) == 16 + 4 + sizeof(void*) + (sizeof(void*) == 8 ? 4 : 0),
              "Win32 record sizes");
static_assert(sizeof(LOGBRUSH) == 8 + sizeof(ULONG_PTR), "Win32 record sizes");

// Stock objects. SYSTEM_FONT and DEFAULT_GUI_FONT are described in wintext.h.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define SYSTEM_FONT 13

// Raster operations
#define SRCCOPY 0x00CC0020u
#define PATCOPY 0x00F00021u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// GetDeviceCaps indexes
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14

// Objects
BOOL DeleteObject(HGDIOBJ hObject);
int GetObjectW(HGDIOBJ hObject, int cbBuffer, LPVOID lpvObject);
HGDIOBJ GetStockObject(int fnObject);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);

// Bitmaps. Only NULL is accepted for hSection; the pixels start zeroed.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits,
                         HANDLE hSection, DWORD dwOffset);

// Device contexts. CreateDCW knows the driver "DISPLAY" only.
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCW(LPCWSTR lpszDriver, LPCWSTR lpszDevice, LPCWSTR lpszOutput, const void* lpInitData);
BOOL DeleteDC(HDC hdc);
int GetDeviceCaps(HDC hdc, int nIndex);
// Memory contexts only: drawing is kept inside the rectangle, and inside any
// earlier one. Returns NULLREGION or SIMPLEREGION, or 0 (ERROR) with the last
// error set for a handle that is no memory context.
#define NULLREGION 1
#define SIMPLEREGION 2
int IntersectClipRect(HDC hdc, int nLeft, int nTop, int nRight, int nBottom);

// Brushes
HBRUSH CreateSolidBrush(COLORREF crColor);

// Blits. Extents of zero or less draw nothing (BitBlt) and succeed; StretchBlt
// and the transparent blits mirror when source and destination extents differ
// in sign.
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc,
            int nXSrc, int nYSrc, DWORD dwRop);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest,
                int nHeightDest, HDC hdcSrc, int nXOriginSrc, int nYOriginSrc, int nWidthSrc,
                int nHeightSrc, DWORD dwRop);
// Windows CE: hSrc is a device context or a bitmap; pixels equal to the key
// colour, compared in the source's format, are left out.
BOOL TransparentImage(HDC hdcDest, LONG DstX, LONG DstY, LONG DstCx, LONG DstCy, HANDLE hSrc,
                      LONG SrcX, LONG SrcY, LONG SrcCx, LONG SrcCy, COLORREF TransparentColor);
BOOL TransparentBlt(HDC hdcDest, int xoriginDest, int yoriginDest, int wDest, int hDest,
                    HDC hdcSrc, int xoriginSrc, int yoriginSrc, int wSrc, int hSrc,
                    UINT crTransparent);

COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);
COLORREF SetPixel(HDC hdc, int X, int Y, COLORREF crColor);

// Fonts and text
#include "wintext.h"
