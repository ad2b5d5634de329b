/*
 * Draws text and a cross straight into a caller's pixel array, with a font held as rows of '#' and
 * '.'. Both drawing functions end in one bounds-checked pixel write, so callers may pass positions
 * partly or wholly outside the picture. The array must hold at least nWidth * nHeight pixels,
 * since the check uses those numbers and not the array's size. Nothing is kept between calls.
 */
#include "Overlay.h"

namespace {

constexpr uint32_t kInk = 0x00FFFF00;
constexpr uint32_t kPaper = 0x00202020;
constexpr int kGlyphWidth = 3;
constexpr int kGlyphHeight = 5;

struct Glyph {
  char c;
  const char* rows[kGlyphHeight];
};

// Each row string needs kGlyphWidth characters, because the drawing loop indexes them without
// looking for the end. The order of entries is free, as the lookup compares the characters one by
// one.
const Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", "###", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", "..#", "..#"}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {"###", "#.#", "###", "#.#", "#.#"}}, {'C', {"###", "#..", "#..", "#..", "###"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}}, {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}}, {'I', {"###", ".#.", ".#.", ".#.", "###"}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {"###", "#.#", "#.#", "#.#", "###"}}, {'P', {"###", "#.#", "###", "#..", "#.."}},
    {'Q', {"###", "#.#", "#.#", "###", "..#"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {"###", "#..", "###", "..#", "###"}}, {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'W', {"#.#", "#.#", "###", "###", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {',', {"...", "...", "...", ".#.", "#.."}},
    {'.', {"...", "...", "...", "...", ".#."}}, {':', {"...", ".#.", "...", ".#.", "..."}},
    {'-', {"...", "...", "###", "...", "..."}}, {' ', {"...", "...", "...", "...", "..."}},
};

const Glyph* find_glyph(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  // Lower-case letters end here too, as the table has none.
  return nullptr;
}

// The signs are tested before the index is formed, since a negative x would otherwise land in the
// row above.
void put(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, uint32_t v) {
  if (x >= 0 && y >= 0 && x < nWidth && y < nHeight) rPicture[(size_t)y * nWidth + x] = v;
}

void fill(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, int cx, int cy,
          uint32_t v) {
  for (int j = y; j < y + cy; ++j)
    for (int i = x; i < x + cx; ++i) put(rPicture, nWidth, nHeight, i, j, v);
}

}  // namespace

void DrawOverlayText(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, int nSize,
                     const std::string& strText) {
  // A character takes its glyph's width plus one empty column, so nSize 2 gives a step of 8
  // pixels.
  const int nAdvance = (kGlyphWidth + 1) * nSize;
  // The box goes first, or it would cover the letters. It leaves a margin of one font pixel on all
  // sides: three characters at (4, 4) with nSize 2 give a box from (2, 2), 26 wide and 14 high,
  // around glyphs that cover x 4 to 25 and y 4 to 13.
  fill(rPicture, nWidth, nHeight, x - nSize, y - nSize, (int)strText.size() * nAdvance + nSize,
       (kGlyphHeight + 2) * nSize, kPaper);
  for (size_t i = 0; i < strText.size(); ++i) {
    const Glyph* pGlyph = find_glyph(strText[i]);
    // An unknown character keeps its place as a gap, because positions come from the index i.
    if (pGlyph == nullptr) continue;
    const int gx = x + (int)i * nAdvance;
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int col = 0; col < kGlyphWidth; ++col)
        if (pGlyph->rows[row][col] == '#')
          fill(rPicture, nWidth, nHeight, gx + col * nSize, y + row * nSize, nSize, nSize, kInk);
  }
}

void DrawOverlayCross(std::vector<uint32_t>& rPicture, int nWidth, int nHeight, int x, int y, int nArm) {
  // Each line is 2 * nArm + 1 pixels long, so nArm 4 gives 9.
  for (int d = -nArm; d <= nArm; ++d) {
    put(rPicture, nWidth, nHeight, x + d, y, kInk);
    put(rPicture, nWidth, nHeight, x, y + d, kInk);
  }
}
