/*
 * Does set arithmetic on lists of rectangles that must not overlap. Adding first subtracts the new
 * rectangle from the list and then appends it, which keeps the pieces disjoint. Subtracting and
 * intersecting build a new list and swap it in.
 */
#include "region.h"

namespace qhost {

namespace {
constexpr size_t kMaxPieces = 48;
}

void region_subtract(rect_list& rList, const RECT& rcCut) {
  if (IsRectEmpty(&rcCut)) return;
  rect_list out;
  out.reserve(rList.size() + 4);
  // Cutting {2, 2, 8, 8} out of {0, 0, 10, 10} leaves {0, 0, 10, 2}, {0, 8, 10, 10}, {0, 2, 2, 8}
  // and {8, 2, 10, 8}.
  for (const RECT& r : rList) {
    RECT overlap;
    if (!IntersectRect(&overlap, &r, &rcCut)) {
      out.push_back(r);
      continue;
    }
    // Bands above and below the overlap, then the pieces left and right of it.
    if (r.top < overlap.top) out.push_back({r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back({r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left) out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
      out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
  }
  rList.swap(out);
}

void region_add(rect_list& rList, const RECT& rcAdd) {
  if (IsRectEmpty(&rcAdd)) return;
  region_subtract(rList, rcAdd);
  rList.push_back(rcAdd);
  if (rList.size() > kMaxPieces) {
    const RECT rcAll = region_bounds(rList);
    // rcAll is computed before the list is overwritten; one rectangle is trivially disjoint.
    rList.assign(1, rcAll);
  }
}

void region_intersect(rect_list& rList, const RECT& rcLimit) {
  rect_list out;
  out.reserve(rList.size());
  for (const RECT& r : rList) {
    RECT part;
    if (IntersectRect(&part, &r, &rcLimit)) out.push_back(part);
  }
  rList.swap(out);
}

void region_offset(rect_list& rList, int dx, int dy) {
  for (RECT& r : rList) OffsetRect(&r, dx, dy);
}

RECT region_bounds(const rect_list& rList) {
  RECT rcAll = {0, 0, 0, 0};
  for (const RECT& r : rList) UnionRect(&rcAll, &rcAll, &r);
  return rcAll;
}

}  // namespace qhost
