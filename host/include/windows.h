// The one platform header of the framework: the subset of the Windows CE core
// library that Qimba uses, with Win32 names, sizes and semantics.
#pragma once

#include "qhost/wintypes.h"
#include "qhost/winerror.h"
#include "qhost/wincrt.h"
#include "qhost/winbase.h"
#include "qhost/wingdi.h"
#include "qhost/winuser.h"
