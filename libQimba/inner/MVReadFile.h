// Reads whole files for the framework, from disk or from a resource pack.
#pragma once

#include <windows.h>

// The whole content of pFilePath in a new buffer (delete[]), its byte count in
// *lpFileSize. A path that names no file on disk is looked up in the resource
// pack it runs through ("...\ui.pack\bitmap\ok.bmp"), deciphered with pPassword
// (may be null). On failure: null, *lpFileSize 0, one error line in the log.
BYTE* QimbaReadFile(const WCHAR* pFilePath, DWORD* lpFileSize, const WCHAR* pPassword);
