/*
 * Holds the one event list the painting layers share, beside their class registrations.
 */
#include "support/LayeredWndFixture.h"

namespace layeredwnd {

std::vector<std::string> g_events;
QIMBA_DYNCREATE_END(CPaintLayer)
QIMBA_DYNCREATE_END(CPaintDlg)

}  // namespace layeredwnd
