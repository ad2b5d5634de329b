// The simulator's overlay: the display's frame rate and the last input,
// written with a small built-in font (so no font file is needed) over the
// scaled picture, and a cross where the last touch was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes text (upper-case letters, digits, space, ",", ".", ":", "-") at
// (x, y) of a picture nWidth pixels wide, each font pixel nSize pixels
// square, on a dark box; what falls outside the picture is left out.
void DrawOverlayText(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, int nSize,
                     const std::string& strText);

// A cross centred on (x, y) in the picture.
void DrawOverlayCross(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, int nArm);
