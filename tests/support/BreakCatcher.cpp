/*
 * Counts DebugBreak calls through a handler that the constructor installs and the destructor swaps
 * back. The count and saved handler are file-level, so use one catcher at a time.
 */
#include "support/BreakCatcher.h"

#include <windows.h>

#include "qhost/hostctl.h"

namespace qtest {
namespace {
int g_nBreaks = 0;
qhost::debug_break_handler g_pPrevious = nullptr;
void CountBreak() { ++g_nBreaks; }
}  // namespace

BreakCatcher::BreakCatcher() {
  g_nBreaks = 0;
  g_pPrevious = qhost::set_debug_break_handler(&CountBreak);
}

BreakCatcher::~BreakCatcher() { qhost::set_debug_break_handler(g_pPrevious); }

int BreakCatcher::Count() const { return g_nBreaks; }

void BreakCatcher::Reset() { g_nBreaks = 0; }

}  // namespace qtest
