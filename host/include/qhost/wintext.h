// GDI text: logical fonts, text colours and modes, DrawTextW and measuring.
//
// Fonts are resolved through fontconfig and rendered with FreeType.
// lfHeight < 0 is the character (em) height in pixels, > 0 the cell height
// (ascent + descent), 0 the default of 16 pixels of em. lfWeight >= 600 is bold
// (emboldened when the face has no bold), lfItalic slants (sheared when the face
// has no italic), lfUnderline and lfStrikeOut draw lines, NONANTIALIASED_QUALITY
// renders monochrome, every other quality anti-aliased. lfWidth > 0 scales the
// glyphs horizontally to that average character width. Escapement, orientation,
// character set and the precisions are kept but not used. Characters the face
// lacks come from the next system face that has them; text is drawn in logical
// order without shaping (Arabic shows its isolated forms, left to right).
//
// Stock fonts (LOGFONTW values):
//   SYSTEM_FONT       "DejaVu Sans", lfHeight -16, FW_NORMAL, DEFAULT_CHARSET,
//                     DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, other fields 0
//   DEFAULT_GUI_FONT  the same with lfHeight -14
// A new device context holds SYSTEM_FONT, text colour black, background colour
// white and background mode OPAQUE.
//
// Glyph coverage is blended into the target in its own format:
// c = (text * a + dst * (255 - a) + 127) / 255 per channel (5, 6 or 8 bits), so
// full coverage gives the text colour exactly; touched 32-bit pixels get alpha 0
// like every other GDI drawing of this host.
#pragma once

#include "wintypes.h"

#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define FW_REGULAR FW_NORMAL
#define FW_DEMIBOLD FW_SEMIBOLD
#define FW_BLACK FW_HEAVY

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// TEXTMETRICW tmPitchAndFamily bits (TMPF_FIXED_PITCH set means variable pitch).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

#define DEFAULT_GUI_FONT 17

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// DrawTextW formats
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

typedef struct tagLOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;

typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;

static_assert(sizeof(LOGFONTW) == 92, "Win32 record sizes");
static_assert(sizeof(TEXTMETRICW) == 60, "Win32 record sizes");

// The face name is read up to its terminator or LF_FACESIZE units; a name of
// 32 units without terminator keeps its first 31.
HFONT CreateFontIndirectW(const LOGFONTW* lplf);

COLORREF SetTextColor(HDC hdc, COLORREF crColor);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF crColor);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int iBkMode);
int GetBkMode(HDC hdc);

// nCount -1: lpchText is zero-terminated. Otherwise nCount units are read, up
// to the first zero unit. Lines break at CR LF, CR and LF unless
// DT_SINGLELINE; DT_VCENTER and DT_BOTTOM act only with DT_SINGLELINE;
// DT_WORDBREAK breaks at spaces and between ideographs, a word wider than the
// rectangle stays whole. C0 control characters take no room. Returns the
// height of the text (with DT_VCENTER or DT_BOTTOM, the offset from the top of
// the rectangle to the bottom of the text), 0 on failure or for empty text.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int nCount, LPRECT lprc, UINT format);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE lpSize);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);
