// Paths inside the resource directory: the directory, a sub-directory such as
// "bitmap\" and a name, in a buffer of MAX_PATH code units.
#pragma once

#include <windows.h>

// The message of every cache used before a resource directory is set.
#define MV_NO_RES_DIR_MESSAGE TEXT("please set the resource directory use QimbaInit or QimbaChangeResDir")

// TRUE when a resource directory is set; otherwise logs MV_NO_RES_DIR_MESSAGE.
BOOL MvCheckResDir();
// Resource directory + pSubDir + pName into pPath. FALSE, after a log line,
// when the path would not fit.
BOOL MvBuildResPath(WCHAR* pPath, const WCHAR* pSubDir, const WCHAR* pName);
