/*
 * Defines the one event log the tests compare against, and completes the fixtures' dynamically
 * created classes.
 */
#include "ControlFixture.h"

namespace layeredwnd {
std::vector<std::string> g_events;
QIMBA_DYNCREATE_END(CPaintLayer)
QIMBA_DYNCREATE_END(CPaintDlg)
}  // namespace layeredwnd

namespace controltest {
QIMBA_DYNCREATE_END(CNotifyLayer)
QIMBA_DYNCREATE_END(CSelfButton)
QIMBA_DYNCREATE_END(CSelfStatic)
}  // namespace controltest
