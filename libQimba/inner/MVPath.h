// Path helpers. Paths are UTF-16 in Windows form, at most 259 code units plus the
// terminator; a backslash and a slash both separate components, and the paths
// this module builds use backslashes. Input that would not fit in 260 units is
// refused with the failure value, never written past a buffer.
#pragma once

#include <windows.h>

#define MV_MAX_PATH MAX_PATH

// TRUE for the two separators of a path component.
inline BOOL MvIsPathSeparator(WCHAR c) { return c == TEXT('\\') || c == TEXT('/'); }

// The directory of the running executable, ending with a separator. pExePath
// holds MV_MAX_PATH units; it is left empty when the path cannot be read.
void MvGetExePath(WCHAR* pExePath);

// Resolves pInputPath against pBaseDir (the executable's directory when null)
// into pRealPath (MV_MAX_PATH units): absolute input is returned unchanged, "."
// and ".." components are resolved. pRealPath is left empty when the result
// would not fit.
void MvGetRealPath(WCHAR* pRealPath, const WCHAR* pInputPath, const WCHAR* pBaseDir);

// Cuts pFilePath after its last separator. FALSE, and no change, without one.
BOOL MvGetDirPathFromFilePath(WCHAR* pFilePath);

// Creates every missing level of the directory pMakeDir. TRUE when it exists.
BOOL MvMakeDir(const WCHAR* pMakeDir);
