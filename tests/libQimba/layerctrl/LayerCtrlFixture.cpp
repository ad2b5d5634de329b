/*
 * Defines the two shared recording vectors and completes the test classes' dynamic creation.
 */
#include "LayerCtrlFixture.h"

namespace ctrltest {

std::vector<DrawCall> g_draws;
std::vector<std::string> g_deleted;

QIMBA_DYNCREATE_END(CCtrlTestLayer)
QIMBA_DYNCREATE_END(CCtrlTestDlg)

}  // namespace ctrltest
