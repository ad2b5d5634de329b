/*
 * Defines the hook list both test classes write to, and closes their dynamic-creation macros.
 */
#include "DlgFixture.h"

namespace dlgtest {

std::vector<std::string> g_hooks;

QIMBA_DYNCREATE_END(CDlgTestLayer)
QIMBA_DYNCREATE_END(CDlgTestDlg)

}  // namespace dlgtest
