// Regions as lists of disjoint rectangles: what of a window is visible, and
// what of it waits to be painted.
#pragma once

#include <windows.h>

#include <vector>

namespace qhost {

typedef std::vector<RECT> rect_list;

// Removes rcCut from every rectangle of rList, splitting them as needed.
void region_subtract(rect_list& rList, const RECT& rcCut);
// Adds rcAdd (the overlap with what is there is not counted twice). A list
// that grows past a few dozen pieces collapses into its bounding box, which
// only ever paints more, never less.
void region_add(rect_list& rList, const RECT& rcAdd);
// Keeps only what lies inside rcLimit.
void region_intersect(rect_list& rList, const RECT& rcLimit);
void region_offset(rect_list& rList, int dx, int dy);
// The bounding box; empty for an empty list.
RECT region_bounds(const rect_list& rList);

}  // namespace qhost
