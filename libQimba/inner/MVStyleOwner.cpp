/*
 * Keeps the one pointer to the installed operation table, null until it is set.
 */
#include "inner/MVStyleOwner.h"

namespace {

const MvStyleOwnerOps* s_pStyleOwnerOps = NULL;

}  // namespace

void MvSetStyleOwnerOps(const MvStyleOwnerOps* pOps) { s_pStyleOwnerOps = pOps; }

const MvStyleOwnerOps* MvGetStyleOwnerOps() { return s_pStyleOwnerOps; }
