// Puts a BMP file on the display through the framework's bitmap objects and a
// display device context, the way an image viewer for a framebuffer does.
#pragma once

#include <windows.h>

enum ShowResult {
  SHOW_OK = 0,
  SHOW_NO_FILE,      // the file cannot be opened
  SHOW_BAD_IMAGE,    // not a 16- or 32-bit BMP the framework reads (or a bad .alpha file)
  SHOW_NO_DISPLAY,   // no display to draw on
  SHOW_DRAW_FAILED,
};

// Draws the image with its top-left corner at (x, y). A 16-bit image with a
// ".alpha" companion, and a 32-bit image when bPixelAlpha is set, are blended
// onto what the display shows; other images are copied.
ShowResult ShowBitmap(const WCHAR* pFilePath, int x, int y, BOOL bPixelAlpha);
