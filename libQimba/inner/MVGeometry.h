// Rectangle helpers shared by the framework: the unbounded rectangle, the
// rectangle notation of dialog and style files, and the clipping and placing
// that every blit goes through. Coordinates that would leave the 32-bit range
// saturate; nothing overflows.
#pragma once

#include <windows.h>

// The unbounded rectangle, standing for the whole plane.
#define MV_RECT_LARGE_MIN (-65535)
#define MV_RECT_LARGE_MAX 65535

// Alignment flags. Without a horizontal flag: left; without a vertical: top.
// Centring wins over right or bottom on the same axis.
#define MV_ALIGN_HCENTER 1u
#define MV_ALIGN_RIGHT 2u
#define MV_ALIGN_VCENTER 4u
#define MV_ALIGN_BOTTOM 8u

void SetRectLarge(LPRECT lpRect);
BOOL IsRectLarge(const RECT* lpRect);

// Reads "x, y, w, h" (commas or blanks between, a minus sign may join a
// number to the one before) into {x, y, x + w, y + h}. FALSE, lpRect
// untouched, with fewer than four numbers or values beyond the 32-bit range.
BOOL ConvertRectStrToRect(const WCHAR* pRectStr, LPRECT lpRect);

// Clips an unscaled copy of rcSrc onto rcDst (equal sizes) against both clips.
// FALSE, with empty outputs, when nothing is left to copy.
BOOL CalcBitBltRects(RECT& rcFinalDst, RECT& rcFinalSrc, const RECT& rcDstClip,
                     const RECT& rcSrcClip, const RECT& rcDst, const RECT& rcSrc);
// The same for a copy scaled from rcSrc to rcDst.
BOOL CalcStretchBltRects(RECT& rcFinalDst, RECT& rcFinalSrc, const RECT& rcDstClip,
                         const RECT& rcSrcClip, const RECT& rcDst, const RECT& rcSrc);

// Places an image of rcImage's size unscaled inside rcArea by the flags and
// clips: the outputs always have equal sizes.
void CalcAlignBltRects(RECT& rcDst, RECT& rcSrc, const RECT& rcArea, const RECT& rcImage,
                       UINT nFlags);
// The placing alone, without the final clipping.
void CalcAlignRects(RECT& rcDst, RECT& rcSrc, const RECT& rcArea, const RECT& rcImage, UINT nFlags);
// Moves rcMove by the flags relative to rcRef, keeping its size.
void AlignRectInRect(RECT& rcMove, const RECT& rcRef, UINT nFlags);
