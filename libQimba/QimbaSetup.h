// Framework set-up: settings shared by every part of the framework.
#pragma once

#include <windows.h>

// The framework-wide password of resource packs, passed to every file read;
// null unless one was set.
const WCHAR* QimbaGetPackPassword(void);
