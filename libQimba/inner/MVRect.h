// A RECT with arithmetic: no state of its own, so it converts to and from RECT
// freely. Intersection and equality are the platform's. Widths and heights are
// computed without overflow: the 64-bit forms are exact, the 32-bit forms
// saturate at the LONG range.
#pragma once

#include <windows.h>

class CMvRect : public RECT {
 public:
  CMvRect() { left = top = right = bottom = 0; }
  CMvRect(LONG l, LONG t, LONG r, LONG b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  CMvRect(const RECT& rc) : RECT(rc) {}
  CMvRect& operator=(const RECT& rc) {
    static_cast<RECT&>(*this) = rc;
    return *this;
  }

  LONGLONG Width64() const { return static_cast<LONGLONG>(right) - left; }
  LONGLONG Height64() const { return static_cast<LONGLONG>(bottom) - top; }
  LONG Width() const { return Saturate(Width64()); }
  LONG Height() const { return Saturate(Height64()); }

  // This = rc1 ∩ rc2; FALSE and empty when they do not meet.
  BOOL IntersectRect(const RECT& rc1, const RECT& rc2) { return ::IntersectRect(this, &rc1, &rc2); }
  BOOL EqualRect(const RECT& rc) const { return ::EqualRect(this, &rc); }
  bool operator==(const RECT& rc) const { return EqualRect(rc) != FALSE; }
  // Two value types compare without a conversion, so C++20's reversed
  // candidates cannot make the comparison ambiguous.
  bool operator==(const CMvRect& rc) const { return EqualRect(rc) != FALSE; }
  bool operator!=(const RECT& rc) const { return !(*this == rc); }
  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  void SetRectEmpty() { ::SetRectEmpty(this); }

  static LONG Saturate(LONGLONG n) {
    if (n > 0x7FFFFFFFLL) return 0x7FFFFFFF;
    if (n < -0x80000000LL) return static_cast<LONG>(-0x7FFFFFFF - 1);
    return static_cast<LONG>(n);
  }
};
