// The capture tool: copies the whole display into a bitmap of the framework's
// depth as many times as asked and writes each copy beside the executable as
// qimba_<stamp>_<index>.bmp.
#pragma once

#include <windows.h>

// Captures nCount times (at least 1); nSecond is parsed from the command line
// but not used. FALSE when there is no display or no bitmap of the
// framework's depth can be made, so nothing was captured; a failed copy or
// save does not stop the run (a failed copy writes no file).
BOOL CaptureScreen(int nCount, int nSecond);

// The executable's full path cut after its last backslash (kept); the whole
// path when it has none. pAppDir has room for MAX_PATH units.
void GetAppDirectory(WCHAR* pAppDir);

// One copy of the display into the bitmap: display and memory device contexts
// are made and deleted around it, as for every capture. FALSE when the
// display could not be read (the reason is on standard error).
BOOL CopyDisplayInto(HBITMAP hBitmap, int nWidth, int nHeight);

// Builds the path of one capture file into pPath (MAX_PATH units).
// FALSE when it would not fit.
BOOL FormatCapturePath(WCHAR* pPath, const WCHAR* pAppDir, DWORD dwStamp, int nIndex);
