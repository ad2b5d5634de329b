// The rectangle functions. Offsets wrap like the 32-bit adds of the platform
// instead of overflowing.
#include <windows.h>

namespace {
// Adds as unsigned numbers, where overflow is defined to wrap: 2147483647 plus 1 becomes
// -2147483648.
LONG wrap_add(LONG a, int b) {
  return (LONG)(uint32_t)((uint32_t)a + (uint32_t)b);
}
// Zero or negative width or height counts as empty, so {5, 5, 5, 9} and an inverted rectangle both
// do.
bool empty(const RECT& rc) {
  return rc.right <= rc.left || rc.bottom <= rc.top;
}
}  // namespace

BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
  if (lprc == NULL) return FALSE;
  lprc->left = xLeft;
  lprc->top = yTop;
  lprc->right = xRight;
  lprc->bottom = yBottom;
  return TRUE;
}

BOOL SetRectEmpty(LPRECT lprc) {
  return SetRect(lprc, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
  if (lprcDst == NULL || lprcSrc == NULL) return FALSE;
  *lprcDst = *lprcSrc;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc) {
  // A null pointer counts as empty, so the answer is TRUE, not an error.
  return lprc == NULL || empty(*lprc);
}

BOOL EqualRect(const RECT* lprc1, const RECT* lprc2) {
  if (lprc1 == NULL || lprc2 == NULL) return FALSE;
  // Only the edges count: two empty rectangles with different coordinates are not equal.
  return lprc1->left == lprc2->left && lprc1->top == lprc2->top &&
         lprc1->right == lprc2->right && lprc1->bottom == lprc2->bottom;
}

BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == NULL || lprcSrc1 == NULL || lprcSrc2 == NULL) return FALSE;
  // The result is built in a local because the destination may be one of the sources.
  RECT rc;
  rc.left = lprcSrc1->left > lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left;
  rc.top = lprcSrc1->top > lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top;
  rc.right = lprcSrc1->right < lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right;
  rc.bottom = lprcSrc1->bottom < lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom;
  // Rectangles that only touch do not intersect: right edge 10 against left edge 10 gives a width
  // of 0, so the destination is zeroed.
  if (empty(*lprcSrc1) || empty(*lprcSrc2) || empty(rc)) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  *lprcDst = rc;
  return TRUE;
}

BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (lprcDst == NULL || lprcSrc1 == NULL || lprcSrc2 == NULL) return FALSE;
  const bool bEmpty1 = empty(*lprcSrc1);
  const bool bEmpty2 = empty(*lprcSrc2);
  if (bEmpty1 && bEmpty2) {
    SetRectEmpty(lprcDst);
    return FALSE;
  }
  // An empty source must not stretch the union. region_bounds relies on this when it starts from
  // {0, 0, 0, 0}: adding {5, 5, 9, 9} gives just that, not a box from the origin.
  if (bEmpty1) {
    *lprcDst = *lprcSrc2;
    return TRUE;
  }
  if (bEmpty2) {
    *lprcDst = *lprcSrc1;
    return TRUE;
  }
  RECT rc;
  rc.left = lprcSrc1->left < lprcSrc2->left ? lprcSrc1->left : lprcSrc2->left;
  rc.top = lprcSrc1->top < lprcSrc2->top ? lprcSrc1->top : lprcSrc2->top;
  rc.right = lprcSrc1->right > lprcSrc2->right ? lprcSrc1->right : lprcSrc2->right;
  rc.bottom = lprcSrc1->bottom > lprcSrc2->bottom ? lprcSrc1->bottom : lprcSrc2->bottom;
  *lprcDst = rc;
  return TRUE;
}

BOOL OffsetRect(LPRECT lprc, int dx, int dy) {
  if (lprc == NULL) return FALSE;
  lprc->left = wrap_add(lprc->left, dx);
  lprc->right = wrap_add(lprc->right, dx);
  lprc->top = wrap_add(lprc->top, dy);
  lprc->bottom = wrap_add(lprc->bottom, dy);
  return TRUE;
}

BOOL InflateRect(LPRECT lprc, int dx, int dy) {
  if (lprc == NULL) return FALSE;
  // The negation is unsigned too, so the lowest int does not overflow. With dx 3, edges 10 and 20
  // become 7 and 23; a negative dx shrinks and may invert the rectangle.
  lprc->left = wrap_add(lprc->left, (int)(0u - (uint32_t)dx));
  lprc->right = wrap_add(lprc->right, dx);
  lprc->top = wrap_add(lprc->top, (int)(0u - (uint32_t)dy));
  lprc->bottom = wrap_add(lprc->bottom, dy);
  return TRUE;
}

BOOL PtInRect(const RECT* lprc, POINT pt) {
  if (lprc == NULL) return FALSE;
  // Right and bottom are exclusive: {0, 0, 10, 10} holds (9, 9) but not (10, 9).
  return pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}
