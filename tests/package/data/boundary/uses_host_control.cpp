/*
 * Calls into qhost/hostctl.h, so it compiles only where that header is reachable.
 */
#include <windows.h>

#include "qhost/hostctl.h"

void UseManualClock() { qhost::use_manual_clock(true); }
