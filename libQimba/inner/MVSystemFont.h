// The logical font of the system's default font, the default of every font
// description and font handle.
#pragma once

#include <windows.h>

// GetObjectW of the stock SYSTEM_FONT; all zeros if the host cannot give it.
void MvGetSystemLogFont(LOGFONTW* pLogFont);
