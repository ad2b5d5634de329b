// Framework set-up: initialisation, the settings every part of the framework
// shares (directories, screen size and depth, pack password), the log file,
// and the framework's version.
#pragma once

#include <windows.h>

// Stores the instance handle and the window and resource directories (made
// absolute against the executable's directory) and loads the language file.
// FALSE only for a null argument or a directory too long for 259 code units.
BOOL QimbaInit(HINSTANCE hInstance, const WCHAR* pWndDir, const WCHAR* pResDir,
               const WCHAR* pLangFilePath, BOOL bConfOption);
// The handle QimbaInit stored; before QimbaInit the check fails.
HINSTANCE QimbaGetInstanceHandle(void);

// A new resource directory; every cached bitmap, font and colour is reloaded
// from it. TRUE when all three reloads succeeded.
BOOL QimbaChangeResDir(const WCHAR* pResDir);
// A new language file; every live string handle is updated.
BOOL QimbAChangeLanguage(const WCHAR* pLangFilePath, BOOL bConfOption);

// The screen settings, fixed on the first call of any of them: the root
// attributes width, height and bitspixel of qimba.xml beside the executable,
// else the display's (16 bits, 480 x 272 where there is no display).
int QimbaGetBitsPixel(void);
int QimbaGetScreenWidth(void);
int QimbaGetScreenHeight(void);

// The window directory, ending with a backslash; empty before QimbaInit.
const WCHAR* QimbaGetWndDir(void);

// The framework-wide password of resource packs, passed to every file read;
// null unless one was set. Setting stores a copy (null stores null).
void QimbaSetPackPassword(const WCHAR* pPassword);
const WCHAR* QimbaGetPackPassword(void);

// Moves the log into the directory pLogFilePath with the given size limit.
// 0, and nothing done, when either argument is null or zero.
BOOL QimbaSetLogFile(const WCHAR* pLogFilePath, DWORD nMaxLogFileSize);

// TRUE exactly for the unbounded rectangle {-65535, -65535, 65535, 65535}.
BOOL QimbaIsRectLarge(const RECT* lpRect);

// Writes "2.0.0.0" into pVersionStr (at least 16 code units).
void QimbaGetVerString(WCHAR* pVersionStr);
