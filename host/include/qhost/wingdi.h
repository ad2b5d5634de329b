// GDI: bitmaps, device contexts, blits, brushes, fonts.
#pragma once

#include "wintypes.h"
