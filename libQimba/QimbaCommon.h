// Common definitions of the framework's public interface.
#pragma once

#include <windows.h>

// How a window or dialog runs.
#define DLG_RUN_IN_MODELESS 1
#define DLG_RUN_IN_MODAL 2
#define DLG_RUN_NONE 3
