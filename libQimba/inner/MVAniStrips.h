// The effects that move or reveal whole strips of the two images (barn door,
// slide, come, go) describe each direction as data: a list of strips, each a
// band of columns or rows of the from or the to image placed at a column or
// row of the mixed bitmap. A band spans the whole working rectangle the other
// way. One routine draws any direction's strips.
#pragma once

#include <windows.h>

#include "inner/MVAniAttr.h"

class CQimbaGenericBitmap;

// A column (or row) of the working rectangle: its left (top) edge, its middle
// (left of centre for odd sizes) or its right (bottom) edge, exclusive, moved
// by nSign times the frame's distance.
enum MvAniEdge { MV_ANI_EDGE_START, MV_ANI_EDGE_MID, MV_ANI_EDGE_END };
struct MvAniPos {
  MvAniEdge eEdge;
  int nSign;  // -1, 0 or 1
};

// Columns (rows) first .. last, exclusive, of one image, placed at 'at'.
struct MvAniStrip {
  BOOL bToImage;
  MvAniPos first;
  MvAniPos last;
  MvAniPos at;
};

// One direction of an effect. The strips are copied in order, each of them a
// check named after the drawing ("bTemp1", "bTemp2", ...).
struct MvAniDirection {
  int nDirection;
  const char* pDrawingName;  // the method the failed checks name, e.g. "DrawLeft"
  BOOL bRows;                // bands of rows, the distance over the height
  BOOL bHalf;                // the distance covers half the width or height
  int nStrips;
  MvAniStrip strips[4];
};

// An effect drawn from strips: its name in messages, its direction keywords
// and its directions.
struct MvAniStripEffect {
  const char* pClassName;
  const WCHAR* pWideClassName;
  const MvAniKeyword* pKeywords;
  int nKeywords;
  const MvAniDirection* pDirections;
  int nDirections;
};

// The effect's entry for nDirection; null when it draws no such direction.
const MvAniDirection* MvFindAniDirection(const MvAniStripEffect& rEffect, int nDirection);

// The pixels the direction's strips travel over the working rectangle.
int MvAniStripDistance(const MvAniDirection& rDirection, const RECT& rcWork);

// Copies the strips for distance s into pMixed; a failed copy is a failed
// check of pClassName's drawing.
BOOL MvAniDrawStrips(const char* pClassName, const MvAniDirection& rDirection, CQimbaGenericBitmap* pMixed,
                     CQimbaGenericBitmap* pFrom, CQimbaGenericBitmap* pTo, int s, const RECT& rcWork);

// Shorthands for the tables.
constexpr MvAniPos kAniStart{MV_ANI_EDGE_START, 0};
constexpr MvAniPos kAniStartPlus{MV_ANI_EDGE_START, 1};
constexpr MvAniPos kAniMid{MV_ANI_EDGE_MID, 0};
constexpr MvAniPos kAniMidMinus{MV_ANI_EDGE_MID, -1};
constexpr MvAniPos kAniMidPlus{MV_ANI_EDGE_MID, 1};
constexpr MvAniPos kAniEnd{MV_ANI_EDGE_END, 0};
constexpr MvAniPos kAniEndMinus{MV_ANI_EDGE_END, -1};
constexpr BOOL kAniFrom = FALSE;
constexpr BOOL kAniTo = TRUE;
