// The names of the keys that input commands and the simulator know, and
// their virtual-key codes.
#pragma once

#include <windows.h>

#include <string>

// The virtual key of a key name, case-insensitive: the arrows "left", "right",
// "up", "down"; "enter" (or "return"), "escape" (or "esc"), "space", "tab",
// "backspace"; a single letter or digit. FALSE for any other name.
BOOL VirtualKeyFromName(const std::string& strName, UINT& rKey);

// The key names for a usage text: "left, right, ...".
std::string KnownKeyNames();
